#pragma once
// The named-bitmap cache: each PNG image of the plug-in's bundle is decoded
// once, by name, and the same bitmap handed to everyone who asks. The cache
// owns the bitmaps; callers borrow them until the name is unloaded or the
// cache stops. A stopped cache's bitmaps are kept for the process's (or the
// module's) life and taken over by the next cache over the same bundle, so
// that a new editor does not decode the art again. User-interface thread only.

#include <map>
#include <set>
#include <string>

class CHfcBmp;

class ResourceManager {
public:
  // The first call makes the cache; every call while it exists counts.
  static bool Initialize();
  // The call that brings the count to 0 deletes the cache; its bitmaps are
  // kept for the next cache over the same bundle (a cache over another
  // bundle deletes them).
  static void Uninitialize();
  static ResourceManager* GetInstance() { return mInstance; }
  // The shared bitmap of that name, or null while no cache exists.
  static CHfcBmp* LoadImageIfRunning(const std::string& name) {
    return mInstance ? mInstance->LoadImage(name) : nullptr;
  }

  // The shared bitmap of that name, or null ("" or no such image). A failed
  // load is not remembered: the next call tries again.
  CHfcBmp* LoadImage(const std::string& name);
  // Deletes the bitmap of that name; the next load decodes it anew.
  void UnloadImage(const std::string& name);
  void UnloadAllImages();
  // Whether the bitmap is one of the cache's and has no pixel short of
  // opaque. Nobody draws into the shared bitmaps, so this is known from the
  // load on: a layer drawing such a picture over itself needs no clearing first.
  bool IsOpaqueImage(const CHfcBmp* bmp) const { return bmp && mOpaque.count(bmp) != 0; }
  static bool IsOpaqueImageIfRunning(const CHfcBmp* bmp) { return mInstance && mInstance->IsOpaqueImage(bmp); }

  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

private:
  ResourceManager();
  ~ResourceManager();

  static ResourceManager* mInstance;
  static int mRefCounter;
  std::string mFolder;  // the resource folder the images were read from
  std::map<std::string, CHfcBmp*> mImages;
  std::set<const CHfcBmp*> mOpaque;
};

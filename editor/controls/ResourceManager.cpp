#include "editor/controls/ResourceManager.h"

#include "foundation/HfcBundle.h"
#include "gui/HfcBmp.h"

#include <filesystem>
#include <system_error>

ResourceManager* ResourceManager::mInstance = nullptr;
int ResourceManager::mRefCounter = 0;

namespace {

// The art decoded by a cache that stopped, for the next cache over the same
// bundle: a host that closes its last instance and makes a new one (a new
// track, a session opened again) finds the pictures decoded. The bitmaps are
// read-only and need no thread or timer; they go when the module is unloaded
// or the process ends.
struct SKeptArt {
  std::string folder;
  std::map<std::string, CHfcBmp*> images;
  std::set<const CHfcBmp*> opaque;

  void Clear() {
    opaque.clear();
    for (auto& named : images) delete named.second;
    images.clear();
  }
  ~SKeptArt() { Clear(); }
};

SKeptArt& KeptArt() {
  static SKeptArt kept;
  return kept;
}

std::string CurrentResourceFolder() {
  const HfcBundleRef bundle = HfcMacGetBundle();
  return bundle ? bundle->ResourceFolder() : std::string();
}

}  // namespace

// Image names resolve inside the plug-in's own bundle. Code that lies in no
// bundle (a folder without resources: a test program, a host that made its
// own bundle current) keeps the bundle already current rather than losing it.
ResourceManager::ResourceManager() {
  HfcBundleRef own = HfcMacBundleCreateForPlugin();
  std::error_code error;
  if (own && std::filesystem::is_directory(own->ResourceFolder(), error)) HfcMacSetBundle(own);
  mFolder = CurrentResourceFolder();
  SKeptArt& kept = KeptArt();
  if (kept.folder == mFolder) {
    mImages.swap(kept.images);
    mOpaque.swap(kept.opaque);
  }
  kept.Clear();
}

ResourceManager::~ResourceManager() {
  SKeptArt& kept = KeptArt();
  kept.Clear();
  kept.folder = mFolder;
  kept.images.swap(mImages);
  kept.opaque.swap(mOpaque);
}

bool ResourceManager::Initialize() {
  if (mRefCounter == 0 && !mInstance) mInstance = new ResourceManager();
  if (!mInstance) return false;
  ++mRefCounter;
  return true;
}

void ResourceManager::Uninitialize() {
  if (mRefCounter <= 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

CHfcBmp* ResourceManager::LoadImage(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto found = mImages.find(name); found != mImages.end()) return found->second;
  auto* bmp = new CHfcBmp();
  if (!bmp->LoadPNG(name.c_str(), nullptr, 0)) {
    delete bmp;
    return nullptr;
  }
  mImages.emplace(name, bmp);
  if (bmp->IsOpaque()) mOpaque.insert(bmp);
  return bmp;
}

void ResourceManager::UnloadImage(const std::string& name) {
  auto found = mImages.find(name);
  if (found == mImages.end()) return;
  mOpaque.erase(found->second);
  delete found->second;
  mImages.erase(found);
}

void ResourceManager::UnloadAllImages() {
  mOpaque.clear();
  while (!mImages.empty()) {
    delete mImages.begin()->second;
    mImages.erase(mImages.begin());
  }
}

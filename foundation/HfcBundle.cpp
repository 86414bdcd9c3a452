/*
 * Derives the plug-in's folders by cutting components off the path of its own loaded image, and
 * keeps a process-wide bundle reference and a directory string behind one lock. The folder queries
 * start from the image path on every call, so they need no bundle set beforehand. An empty string
 * carries failure through each step, and the buffer forms turn it into false.
 */
#include "foundation/HfcBundle.h"

#include "platform/Bundle.h"

#include <cstring>
#include <mutex>

namespace {

// The image path is <bundle>/Contents/<arch>/<name>.so.
constexpr int kComponentsToBundle = 3;
// For an image at /v/a.vst/Contents/x/a.so, dropping two components leaves /v/a.vst/Contents,
// three /v/a.vst and four /v.
constexpr int kComponentsToBundleFolder = 4;
constexpr int kComponentsToContents = 2;

std::mutex g_bundleLock;  // set once at start-up, read by any thread afterwards
HfcBundleRef g_pMacBundle;
std::string g_pCFURLBundleDirectory;

std::string OwnImageWithout(int components) {
  const std::string image = platform::OwnImagePath();
  return image.empty() ? std::string() : platform::RemovePathComponents(image, components);
}

bool CopyPath(const std::string& path, char* buffer, int32_t length) {
  // The path must be shorter than length so its terminating zero fits: 9 characters need a length
  // of 10. On failure the buffer is left untouched.
  if (path.empty() || !buffer || length <= 0 || path.size() >= static_cast<size_t>(length)) return false;
  memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

void HfcMacSetBundle(HfcBundleRef bundle) {
  HfcBundleRef previous;
  {
    std::lock_guard<std::mutex> lock(g_bundleLock);
    previous = std::move(g_pMacBundle);
    g_pMacBundle = std::move(bundle);
  }
  // previous is released here, outside the lock
}

HfcBundleRef HfcMacGetBundle() {
  std::lock_guard<std::mutex> lock(g_bundleLock);
  // The reference is copied under the lock, so a concurrent HfcMacSetBundle cannot release the
  // bundle before the caller holds it.
  return g_pMacBundle;
}

HfcBundleRef HfcMacBundleCreateForPlugin() {
  const std::string folder = OwnImageWithout(kComponentsToBundle);
  if (folder.empty()) return nullptr;
  return std::make_shared<const CHfcBundle>(folder);
}

std::string HfcMacGetBundleURLByID(const char* /*identifier*/) { return std::string(); }

std::string HfcMacGetBundleDirectoryURLByID(const char* identifier) {
  const std::string bundle = HfcMacGetBundleURLByID(identifier);
  return bundle.empty() ? std::string() : platform::RemovePathComponents(bundle, 1);
}

std::string HfcMacGetBundleDirectoryURL() { return OwnImageWithout(kComponentsToBundleFolder); }

bool HfcMacGetBundleDirectory(char* buffer, int32_t length) {
  return CopyPath(HfcMacGetBundleDirectoryURL(), buffer, length);
}

void HfcMacSetBundleDirectoryURL(const std::string& url) {
  std::lock_guard<std::mutex> lock(g_bundleLock);
  g_pCFURLBundleDirectory = url;
}

std::string HfcMacGetBundleResourceDirectoryURL() {
  const std::string contents = OwnImageWithout(kComponentsToContents);
  // Without the empty test a failed lookup would yield the plausible path "/Resources".
  return contents.empty() ? std::string() : contents + "/Resources";
}

bool HfcMacGetBundleResourceDirectory(char* buffer, int32_t length) {
  return CopyPath(HfcMacGetBundleResourceDirectoryURL(), buffer, length);
}

#include "editor/controls/ResourceManager.h"

#include "foundation/HfcBundle.h"
#include "gui/HfcBmp.h"

#include <filesystem>
#include <system_error>

ResourceManager* ResourceManager::mInstance = nullptr;
int ResourceManager::mRefCounter = 0;

// Image names resolve inside the plug-in's own bundle. Code that lies in no
// bundle (a folder without resources: a test program, a host that made its
// own bundle current) keeps the bundle already current rather than losing it.
ResourceManager::ResourceManager() {
  HfcBundleRef own = HfcMacBundleCreateForPlugin();
  std::error_code error;
  if (own && std::filesystem::is_directory(own->ResourceFolder(), error)) HfcMacSetBundle(own);
}

ResourceManager::~ResourceManager() { UnloadAllImages(); }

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

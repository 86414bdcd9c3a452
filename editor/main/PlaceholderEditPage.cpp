/*
 * Loads the shared background image first and gives up before creating the page when the resource
 * manager or the image is missing.
 */
#include "editor/main/PlaceholderEditPage.h"

#include "editor/controls/ResourceManager.h"

bool PlaceholderEditPage::Create(CHfcWindow* window) {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* background = resources ? resources->LoadImage(kBackgroundName) : nullptr;
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

/*
 * Loads the picture on construction, centres it in the layer and paints it over a translucent
 * fill. OnCreate gives the text line the same offset and bitmap that OnRefresh uses, so the text
 * stays on the picture. A click only sets mDone; the layer's owner then destroys and deletes it.
 */
#include "editor/main/AboutLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

namespace {
constexpr const char* kImageName = "Image_About";
constexpr uint32_t kDimColour = 0x80000000;
// Light enough to read on the picture's dark face.
constexpr uint32_t kTextColour = 0xFFB4B8C0;
// The line's box ends 8 pixels inside the picture's right edge and starts as
// far inside its left edge, so that a long version still fits.
constexpr int kTextMargin = 8;
constexpr int kTextTop = 171;
constexpr int kTextHeight = 13;
constexpr int kAlignRight = 2;
constexpr int kAlignTop = 0;
}  // namespace

AboutLayer::AboutLayer(const std::string& productName, const std::string& version)
    : mAboutImage(ResourceManager::GetInstance() ? ResourceManager::GetInstance()->LoadImage(kImageName) : nullptr),
      mProductName(productName),
      mVersion(version) {}

AboutLayer::~AboutLayer() {
  // The text line was built with the picture as its back bitmap, so it goes before the picture is
  // unloaded.
  RemoveAllControls(true);
  if (mAboutImage && ResourceManager::GetInstance()) ResourceManager::GetInstance()->UnloadImage(kImageName);
  mAboutImage = nullptr;
}

int AboutLayer::ImageWidth() const { return mAboutImage ? mAboutImage->GetWidth() : GetWidth(); }
int AboutLayer::ImageHeight() const { return mAboutImage ? mAboutImage->GetHeight() : GetHeight(); }
// A picture 400 wide in a layer 1000 wide starts at (1000 - 400) / 2 = 300; without a picture both
// widths are equal and the offset is 0.
int AboutLayer::ImageLeft() const { return (GetWidth() - ImageWidth()) / 2; }
int AboutLayer::ImageTop() const { return (GetHeight() - ImageHeight()) / 2; }

bool AboutLayer::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  // Only a flag is set, since deleting the layer here would pull it from under its own running
  // handler.
  mDone = true;
  return true;
}

bool AboutLayer::OnCreate() {
  XEControlCreater creater;
  creater.mBackBmp = mAboutImage;
  creater.mOriginX = ImageLeft();
  creater.mOriginY = ImageTop();
  XEStaticText* text = creater.CreateStaticText(kTextMargin, kTextTop, ImageWidth() - 2 * kTextMargin, kTextHeight,
                                                Line(), "FontHelvB11", kTextColour, kAlignRight, kAlignTop, -1);
  if (text) {
    AddControl(text, false);
    text->Show(true);
  }
  return true;
}

bool AboutLayer::OnDestroy() {
  RemoveAllControls(true);
  return ModalLayer::OnDestroy();
}

void AboutLayer::OnRefresh() {
  CHfcOffscreenContext* buffer = GetBuffer();
  if (!IsVisible() || !buffer) return;
  // Cleared first, so that the translucent fill does not build up over the previous refresh.
  buffer->ClearRect(0, 0, GetWidth(), GetHeight());
  buffer->SetBrushColor(kDimColour);
  buffer->FillRect(0, 0, GetWidth(), GetHeight());
  if (mAboutImage) buffer->CopyBmp(ImageLeft(), ImageTop(), ImageWidth(), ImageHeight(), mAboutImage, 0, 0);
  UpdateAllControls();
  CopyToWindow(false);
}

#include "editor/main/ProgressLayer.h"

#include "editor/controls/FontManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

#include <string>

namespace {
// Opaque: the panel's texts behind it must not show through what it says.
constexpr uint32_t kBoxColour = 0xFF202430;
constexpr uint32_t kFrameColour = 0xFF8890A0;
constexpr uint32_t kTextColour = 0xFFE0E4EC;
constexpr uint32_t kBarColour = 0xFF6C8CD0;
constexpr uint32_t kBarTrackColour = 0xFF404652;
constexpr int kInset = 8;
constexpr int kLineHeight = 13;
constexpr int kBarHeight = 6;
}  // namespace

void ProgressLayer::Report(const platform::SShownProgress& progress) {
  if (progress.title == mShown.title && progress.text == mShown.text && progress.percentage == mShown.percentage) {
    return;
  }
  mShown = progress;
  mNeedRefresh = true;
}

void ProgressLayer::OnRefresh() {
  CHfcOffscreenContext* buffer = GetBuffer();
  if (!IsVisible() || !buffer) return;
  const int w = GetWidth(), h = GetHeight();
  buffer->ClearRect(0, 0, w, h);
  buffer->SetBrushColor(kBoxColour);
  buffer->FillRect(0, 0, w, h);
  buffer->SetPenColor(kFrameColour);
  buffer->FrameRect(0, 0, w, h);
  const tagHfcBmpFontInfo* font =
      FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11) : nullptr;
  if (font) {
    // The text's first line is the caption, the second how far it has come.
    const size_t lineEnd = mShown.text.find('\n');
    const std::string lines[2] = {mShown.text.substr(0, lineEnd),
                                  lineEnd == std::string::npos ? std::string() : mShown.text.substr(lineEnd + 1)};
    for (int i = 0; i < 2; ++i) {
      buffer->DrawBmpTextProportional(kInset, kInset + i * kLineHeight, lines[i].c_str(), w - 2 * kInset, font,
                                      kTextColour, false);
    }
  }
  if (mShown.percentage == kNoBar) {
    CopyToWindow(false);
    return;
  }
  const int barTop = h - kInset - kBarHeight, barWidth = w - 2 * kInset;
  buffer->SetBrushColor(kBarTrackColour);
  buffer->FillRect(kInset, barTop, barWidth, kBarHeight);
  buffer->SetBrushColor(kBarColour);
  buffer->FillRect(kInset, barTop, barWidth * mShown.percentage / 100, kBarHeight);
  CopyToWindow(false);
}

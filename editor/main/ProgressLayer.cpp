/*
 * Draws a report either as a progress box with a caption, a second line and a bar, or, when its
 * percentage is kNoBar, as a notice whose height follows its wrapped text. Report stores what
 * changed and only marks the layer for redraw; OnRefresh paints the stored report. Bounds and
 * OnRefresh both wrap a notice through NoticeLines, so the box and its text agree on the number of
 * lines.
 */
#include "editor/main/ProgressLayer.h"

#include "editor/controls/FontManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {
constexpr uint32_t kBarColour = 0xFF6C8CD0;
constexpr uint32_t kBarTrackColour = 0xFF404652;
constexpr int kBarHeight = 6;
// The progress box, in the middle of the page area.
constexpr int kProgressLeft = 246, kProgressTop = 290;
}  // namespace

const tagHfcBmpFontInfo* ProgressLayer::TextFont() {
  return FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11) : nullptr;
}

tagHfcRect ProgressLayer::Bounds(const platform::SShownProgress& progress) {
  if (progress.percentage != kNoBar) {
    return {kProgressLeft, kProgressTop, kProgressLeft + kWidth, kProgressTop + kHeight};
  }
  const int lines = static_cast<int>(NoticeLines(progress.text).size());
  // An empty notice still gets one line: 2 * 8 + 13 = 29 pixels. Five lines take 81; six would
  // take 94 and are held at 84.
  const int height = std::min(kNoticeMaxHeight, 2 * kInset + std::max(lines, 1) * kLineHeight);
  return {kNoticeLeft, kNoticeTop, kNoticeLeft + kNoticeWidth, kNoticeTop + height};
}

std::vector<std::string> ProgressLayer::NoticeLines(const std::string& text) {
  return WrappedLines(text, kNoticeWidth - 2 * kInset);
}

// Fills each line greedily. Reading word by word drops line breaks and repeated spaces, a word
// wider than room stands uncut on its own line, and without a font, when nothing can be measured,
// every word gets its own line.
std::vector<std::string> ProgressLayer::WrappedLines(const std::string& text, int room) {
  const tagHfcBmpFontInfo* font = TextFont();
  std::vector<std::string> lines;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const std::string longer = lines.empty() ? word : lines.back() + " " + word;
    if (!lines.empty() && font && HfcGetBmpTextWidth(font, longer.c_str()) <= room) {
      lines.back() = longer;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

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
  const tagHfcBmpFontInfo* font = TextFont();
  std::vector<std::string> lines;
  if (mShown.percentage == kNoBar) {
    lines = NoticeLines(mShown.text);
  } else {
    // The text's first line is the caption, the second how far it has come.
    const size_t lineEnd = mShown.text.find('\n');
    // Without a line break lineEnd is npos, so the whole text becomes the caption and the second
    // line stays empty.
    lines = {mShown.text.substr(0, lineEnd),
             lineEnd == std::string::npos ? std::string() : mShown.text.substr(lineEnd + 1)};
  }
  if (font) {
    for (size_t i = 0; i < lines.size(); ++i) {
      buffer->DrawBmpTextProportional(kInset, kInset + static_cast<int>(i) * kLineHeight, lines[i].c_str(),
                                      w - 2 * kInset, font, kTextColour, false);
    }
  }
  if (mShown.percentage == kNoBar) {
    CopyToWindow(false);
    return;
  }
  // In a 320 by 64 box the bar starts at 64 - 8 - 6 = 50, below the two text lines, which end at 8
  // + 2 * 13 = 34.
  const int barTop = h - kInset - kBarHeight, barWidth = w - 2 * kInset;
  buffer->SetBrushColor(kBarTrackColour);
  buffer->FillRect(kInset, barTop, barWidth, kBarHeight);
  buffer->SetBrushColor(kBarColour);
  // Painted over the track, so it must come second. The product is taken before the division to
  // keep the fraction: 304 * 50 / 100 = 152.
  buffer->FillRect(kInset, barTop, barWidth * mShown.percentage / 100, kBarHeight);
  CopyToWindow(false);
}

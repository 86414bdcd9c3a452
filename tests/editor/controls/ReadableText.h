#pragma once
// Text as the user reads it. Every caption and static text fits its control
// whole: the framework cuts a text at its control's edge without a sign, so a
// text too long for its control loses its end unseen.
//
// Contrast on a rendered window: the window is drawn twice:
// as it is, and with the ink taken out of every bitmap font's glyph strip
// (the shadows left). A pixel that differs is ink, the pixel of the second
// drawing the background behind it; their contrast (relative luminance, as
// the web's accessibility rules define it) must reach 4.5:1.

#include "editor/controls/FontManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcBmp.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/gui/Contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace texttest {

using guitest::Contrast;
using guitest::Luminance;

constexpr double kLegible = 4.5;

// While it lives every font draws its shadows only.
class CInklessFonts {
public:
  CInklessFonts() {
    FontManager* fonts = FontManager::mInstance;
    if (!fonts) return;
    const char* const names[] = {
        FontManager::FontName_W4H9,     FontManager::FontName_Geneva9,          FontManager::FontName_Geneva9_for_Controls,
        FontManager::FontName_Geneva9_Narrow,
        FontManager::FontName_Geneva10, FontManager::FontName_Geneva10_for_Label, FontManager::FontName_HelvB11,
        FontManager::FontName_HelvB11_Narrow,        FontManager::FontName_HelvB11_Shadow, FontManager::FontName_ArialB12, FontManager::FontName_Mini5,
        FontManager::FontName_HelvB6_Shadow};
    for (const char* name : names) {
      tagHfcBmpFontInfo* font = fonts->GetBmpFontInfo(name);
      if (!font || !font->bmp) continue;
      auto copy = std::make_unique<CHfcBmp>();
      const int w = font->bmp->GetWidth(), h = font->bmp->GetHeight();
      if (!copy->Create(w, h)) continue;
      uint32_t* to = copy->LockPixels();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint32_t p = font->bmp->GetPixel(x, y);
          to[static_cast<size_t>(y) * (copy->GetRowBytes() / 4) + x] = (p >> 24) == 0xFF ? 0u : p;
        }
      }
      copy->UnlockPixels();
      mSwapped.push_back({font, font->bmp});
      font->bmp = copy.get();
      mCopies.push_back(std::move(copy));
    }
  }
  ~CInklessFonts() {
    for (const auto& [font, strip] : mSwapped) font->bmp = strip;
  }
  CInklessFonts(const CInklessFonts&) = delete;
  CInklessFonts& operator=(const CInklessFonts&) = delete;

private:
  std::vector<std::pair<tagHfcBmpFontInfo*, CHfcBmp*>> mSwapped;
  std::vector<std::unique_ptr<CHfcBmp>> mCopies;
};

// Fails the test at the first pixels of text below the contrast, and when the
// window shows no text at all (then the check would prove nothing). `read`
// tells where the user is to read: not behind a veil, nor in a control shown
// inactive.
inline void ExpectLegibleText(const std::function<std::vector<uint32_t>()>& render, int width,
                              const std::function<bool(int x, int y)>& read = nullptr) {
  render();  // a veil drawn over the window settles after its first drawing
  const std::vector<uint32_t> shown = render();
  std::vector<uint32_t> behind;
  {
    CInklessFonts inkless;
    behind = render();
  }
  render();  // leaves the window drawn with its fonts
  ASSERT_EQ(shown.size(), behind.size());
  int ink = 0, faint = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    // The window is opaque to the user: only the colours count.
    if (((shown[i] ^ behind[i]) & 0xFFFFFF) == 0) continue;
    if (read && !read(static_cast<int>(i % width), static_cast<int>(i / width))) continue;
    ++ink;
    const double contrast = Contrast(shown[i], behind[i]);
    if (contrast < kLegible && faint++ < 5) {
      ADD_FAILURE() << "text at " << i % width << "," << i / width << std::hex << ": " << shown[i] << " on "
                    << behind[i] << std::dec << " is " << contrast << ":1";
    }
  }
  EXPECT_GT(ink, 0) << "no text drawn";
  EXPECT_EQ(faint, 0) << "of " << ink << " pixels of text";
}

constexpr double kGraphicStandsOut = 3.0;

// The contrast of a graphic control's marks (an arrow, a switch's face or
// frame) to what is behind them, from the window drawn with the control and
// without it, within its rectangle on the window: the median of the pixels
// it changes, or of those that outline them (a changed pixel beside one it
// leaves or the rectangle's edge), whichever stands out more. A check box
// says what it is by its frame around a face as light as the panel; an arrow
// by its whole body. The median keeps the few blended pixels of the edges
// from counting against it. 0 when it draws nothing.
inline double MarksContrast(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& behind, int width,
                            const tagHfcRect& onWindow) {
  const int left = std::max(onWindow.left, 0), right = std::min(onWindow.right, width);
  const int top = std::max(onWindow.top, 0);
  const int bottom = std::min(onWindow.bottom, static_cast<int>(std::min(shown.size(), behind.size()) / width));
  const auto changed = [&](int x, int y) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    const size_t i = static_cast<size_t>(y) * width + x;
    return ((shown[i] ^ behind[i]) & 0xFFFFFF) != 0;
  };
  std::vector<double> marks, outline;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!changed(x, y)) continue;
      const size_t i = static_cast<size_t>(y) * width + x;
      const double contrast = Contrast(shown[i], behind[i]);
      marks.push_back(contrast);
      if (!changed(x - 1, y) || !changed(x + 1, y) || !changed(x, y - 1) || !changed(x, y + 1)) {
        outline.push_back(contrast);
      }
    }
  }
  const auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return std::max(median(marks), median(outline));
}

// The same for one control of a layer, the window rendered for it.
inline double GraphicContrast(const std::function<std::vector<uint32_t>()>& render, int width,
                              CHfcWindowLayer* layer, CHfcControl* control) {
  const std::vector<uint32_t> shown = render();
  control->Hide(false);
  const std::vector<uint32_t> behind = render();
  control->Show(false);
  render();
  const tagHfcRect& r = control->mRect;
  const int dx = layer->GetRect().left, dy = layer->GetRect().top;
  return MarksContrast(shown, behind, width, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
}

// Everywhere in the window but in the layer's controls that are shown inactive.
inline bool ActiveArea(CHfcWindowLayer* layer, int x, int y) {
  x -= layer->GetRect().left;
  y -= layer->GetRect().top;
  for (const CHfcControl* control : layer->GetControls()) {
    const tagHfcRect& r = control->mRect;
    if (control->mVisible && !control->mEnabled && x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      return false;
    }
  }
  return true;
}

// The window's pixels that are not ActiveArea of one of the layers, as a mask
// of the window's rows, one byte a pixel, 1 where inactive: for a check that
// asks about many pixels.
inline std::vector<char> InactiveAreas(const std::vector<CHfcWindowLayer*>& layers, int width, int height) {
  std::vector<char> inactive(static_cast<size_t>(width) * height, 0);
  for (CHfcWindowLayer* layer : layers) {
    const int dx = layer->GetRect().left, dy = layer->GetRect().top;
    for (const CHfcControl* control : layer->GetControls()) {
      if (!control->mVisible || control->mEnabled) continue;
      const tagHfcRect& r = control->mRect;
      for (int y = std::max(r.top + dy, 0); y < std::min(r.bottom + dy, height); ++y) {
        for (int x = std::max(r.left + dx, 0); x < std::min(r.right + dx, width); ++x) {
          inactive[static_cast<size_t>(y) * width + x] = 1;
        }
      }
    }
  }
  return inactive;
}

// The pixels a text's ink covers from its start: a glyph's cell may end in
// blank columns, which a control may cut unseen.
inline int InkWidth(const tagHfcBmpFontInfo* font, const std::string& text) {
  int pen = 0, right = 0;
  for (const char ch : text) {
    const int c = HfcGlyphIndex(ch);
    for (int x = font->width[c] - 1; x >= 0; --x) {
      bool ink = false;
      for (int y = 0; y < font->cellHeight && !ink; ++y) ink = (font->bmp->GetPixel(x, c * font->cellHeight + y) >> 24) != 0;
      if (!ink) continue;
      right = std::max(right, pen + x + 1);
      break;
    }
    pen += font->advance[c];
  }
  return right;
}

// The first column of a text's ink from its start: a glyph's cell may begin
// with blank columns.
inline int InkStart(const tagHfcBmpFontInfo* font, const std::string& text) {
  int pen = 0;
  for (const char ch : text) {
    const int c = HfcGlyphIndex(ch);
    for (int x = 0; x < font->width[c]; ++x) {
      for (int y = 0; y < font->cellHeight; ++y) {
        if ((font->bmp->GetPixel(x, c * font->cellHeight + y) >> 24) != 0) return pen + x;
      }
    }
    pen += font->advance[c];
  }
  return pen;
}

// The first of the list's choices that its closed box cuts, said; empty when
// the box shows each whole.
inline std::string CutChoice(const XEDropdownList* list) {
  std::string text;
  for (int i = 0; list->GetItemShortText(text, i); ++i) {
    const XEDropdownList::STextLayout layout = list->LayoutText(text);
    const int ink = InkWidth(layout.font, text);
    if (ink > layout.width) {
      return "\"" + text + "\" is " + std::to_string(ink) + " wide in a box with room for " +
             std::to_string(layout.width);
    }
  }
  return {};
}

// Every visible caption and static text of the layer within its control, and
// every choice of its lists within their boxes.
inline void ExpectTextsFit(CHfcWindowLayer* layer) {
  int texts = 0;
  for (CHfcControl* control : layer->GetControls()) {
    if (!control->mVisible) continue;
    if (const auto* list = dynamic_cast<const XEDropdownList*>(control)) {
      EXPECT_EQ("", CutChoice(list)) << "a choice of list " << control->mId << "/" << control->mSubId;
    }
    const tagHfcBmpFontInfo* font = nullptr;
    if (auto* text = dynamic_cast<XEStaticText*>(control)) font = text->GetFont();
    if (auto* caption = dynamic_cast<CHfcCtrlTextSwitch*>(control)) font = caption->GetFont();
    const char* words = font ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    if (!words || !*words) continue;
    ++texts;
    EXPECT_LE(HfcGetBmpTextWidth(font, words), control->mRect.right - control->mRect.left)
        << "\"" << words << "\" is cut at the edge of control " << control->mId << "/" << control->mSubId;
  }
  EXPECT_GT(texts, 0) << "no text to check";
}

}  // namespace texttest

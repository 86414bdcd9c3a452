/*
 * Shows a text notice as a framed box centred on its layer. Report stores the text and asks for a
 * repaint, and Lines turns it into display lines. Box derives its height from those lines and
 * OnRefresh draws them one by one, so both must give each line the same height.
 */
#include "editor/main/InertNoticeLayer.h"

#include "editor/main/ProgressLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

#include <sstream>

void InertNoticeLayer::Report(const std::string& text) {
  if (text == mText) return;
  mText = text;
  mNeedRefresh = true;
}

std::vector<std::string> InertNoticeLayer::Lines() const {
  std::vector<std::string> lines = {kTitle};
  std::istringstream paragraphs(mText);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    lines.emplace_back();
    // The wrap width is 460 - 2 * 14 = 432 pixels, the same width OnRefresh allows when it draws a
    // line.
    for (std::string& line : ProgressLayer::WrappedLines(paragraph, kWidth - 2 * kInset)) lines.push_back(line);
  }
  return lines;
}

tagHfcRect InertNoticeLayer::Box() const {
  int height = 2 * kInset;
  // A title and one paragraph wrapped to two lines give 28 + 15 + 8 + 15 + 15 = 81 pixels.
  for (const std::string& line : Lines()) height += line.empty() ? kParagraphGap : kLineHeight;
  const int left = (GetWidth() - kWidth) / 2, top = (GetHeight() - height) / 2;
  return {left, top, left + kWidth, top + height};
}

bool InertNoticeLayer::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) { return true; }

void InertNoticeLayer::OnRefresh() {
  CHfcOffscreenContext* buffer = GetBuffer();
  if (!IsVisible() || !buffer) return;
  buffer->ClearRect(0, 0, GetWidth(), GetHeight());
  OnDrawBackground(buffer);
  const tagHfcRect box = Box();
  const int w = box.right - box.left, h = box.bottom - box.top;
  buffer->SetBrushColor(ProgressLayer::kBoxColour);
  buffer->FillRect(box.left, box.top, w, h);
  buffer->SetPenColor(ProgressLayer::kFrameColour);
  buffer->FrameRect(box.left, box.top, w, h);
  if (const tagHfcBmpFontInfo* font = ProgressLayer::TextFont()) {
    int y = box.top + kInset;
    for (const std::string& line : Lines()) {
      // An empty line only moves y down by the smaller gap, as Box counted it.
      if (line.empty()) {
        y += kParagraphGap;
        continue;
      }
      buffer->DrawBmpTextProportional(box.left + kInset, y, line.c_str(), w - 2 * kInset, font,
                                      ProgressLayer::kTextColour, false);
      y += kLineHeight;
    }
  }
  CopyToWindow(false);
}

/*
 * Shows text in two ways: a string drawn with a system font into an offscreen buffer and copied
 * out, and a grid of character cells taken from a bitmap strip. Both own a cleared heap buffer
 * made in Create; the setters copy into it and Draw reads it. Before Create and after Destroy that
 * buffer is null, and setters and Draw leave the text and the screen alone.
 */
#include "gui/controls/HfcCtrlTextDisplay.h"

#include "foundation/HfcMemory.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueText.h"

#include <cstring>

namespace {

// The system font fills most of the buffer's height, its baseline near the bottom.
constexpr float kFontShare = 0.75f;
constexpr char kFontName[] = "Helvetica";

// Copies at most size - 1 characters and clears the rest of the buffer.
void CopyText(char* buffer, size_t size, const char* text) {
  // The size has to be at least 1, or size - 1 would wrap round; Create ensures it by refusing a
  // capacity of 0. The text must not lie inside the buffer, which is cleared before the copy.
  const size_t n = strnlen(text, size - 1);
  std::memset(buffer, 0, size);
  std::memcpy(buffer, text, n);
}

}  // namespace

// ---- string display

CHfcCtrlStringDisplay::CHfcCtrlStringDisplay() = default;

CHfcCtrlStringDisplay::~CHfcCtrlStringDisplay() {
  // Destroy nulls mText, so the free that follows does not release it twice.
  if (mCreated) CHfcCtrlStringDisplay::Destroy();
  HfcMemFree(mText);
}

bool CHfcCtrlStringDisplay::Create(tagHfcCtrlStringDisplayParam* p, int id, int sub) {
  if (!p || p->w <= 0 || p->h <= 0 || p->capacity <= 0) return false;
  // Allocated before any member changes, so a failure up to here leaves the earlier text in place.
  char* text = static_cast<char*>(HfcMemAllocClear(static_cast<size_t>(p->capacity)));
  if (!text) return false;
  if (!CHfcControl::Create(p->x, p->y, p->w, p->h, id)) {
    HfcMemFree(text);
    return false;
  }
  mParam = *p;
  mSubId = sub;
  HfcMemFree(mText);
  mText = text;
  mBuffer = std::make_unique<CHfcOffscreenContext>(p->w, p->h);
  mBuffer->SetBrushColor(p->textColor);
  mBuffer->FillRect(0, 0, p->w, p->h);
  mBuffer->SetFont(kFontName, static_cast<float>(p->h) * kFontShare);
  mEnabled = true;
  return true;
}

void CHfcCtrlStringDisplay::Destroy() {
  HfcMemFree(mText);
  mText = nullptr;
  mBuffer.reset();
  CHfcControl::Destroy();
}

void CHfcCtrlStringDisplay::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mBuffer || !mText) return;
  mBuffer->ClearRect(0, 0, mParam.w, mParam.h);
  // Font size and vertical position share one factor: a height of 20 gives 15 for both.
  mBuffer->DrawText(0, static_cast<int>(static_cast<float>(mParam.h) * kFontShare), mText, mParam.capacity);
  mBuffer->CopyToContext(ctx, mRect.left, mRect.top, mParam.w, mParam.h, 0, 0);
}

void CHfcCtrlStringDisplay::StoreText(const char* text, bool redraw) {
  if (!mText) return;
  CopyText(mText, static_cast<size_t>(mParam.capacity), text);
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlStringDisplay::SetFloatValue(float v, bool redraw) {
  CHfcControl::SetFloatValue(v, redraw);
  // The temporary lives until StoreText has copied its text. A small capacity cuts the number:
  // with 5 bytes, 1.5 shows as 1.50.
  StoreText(HfcFloatText(v).text, redraw);
}

void CHfcCtrlStringDisplay::SetIntValue(int v, bool redraw) {
  CHfcControl::SetIntValue(v, redraw);
  StoreText(HfcIntText(v).text, redraw);
}

void CHfcCtrlStringDisplay::SetPtrValue(void* text, bool redraw) {
  if (text) StoreText(static_cast<const char*>(text), redraw);
}

// ---- static character text

const tagHfcCtrlCharStaticTextParam CHfcCtrlCharStaticText::sm_mInitParam = {0, 0, 0, 0, nullptr, nullptr,
                                                                               0, 0, 1, 1, 0, 0};

CHfcCtrlCharStaticText::~CHfcCtrlCharStaticText() {
  if (mCreated) CHfcCtrlCharStaticText::Destroy();
  HfcMemFree(mText);
}

bool CHfcCtrlCharStaticText::Create(tagHfcCtrlCharStaticTextParam* p, int id, int sub) {
  const char* error = nullptr;
  if (!p) {
    error = "pParam is invalid.";
  } else if (!p->m_pBmpChar) {
    error = "m_pBmpChar is invalid.";
  } else if (p->m_iColumns <= 0) {
    error = "m_iColumns is smaller than 0.";
  } else if (p->m_iLines <= 0) {
    error = "m_iLines is smaller than 0.";
  }
  char* text = nullptr;
  if (!error) {
    // Multiplied in 64 bits, so 50000 lines of 50000 columns are refused instead of overflowing.
    const int64_t bytes = static_cast<int64_t>(p->m_iLines) * p->m_iColumns;
    text = bytes <= INT32_MAX ? static_cast<char*>(HfcMemAllocClear(static_cast<size_t>(bytes))) : nullptr;
    if (!text) error = "Failed to allocate memory for text buffer.";
  }
  // Each failure leaves through here, before the old text and record are touched.
  if (error) {
    HfcDebugPrintf("%s", error);
    return false;
  }
  HfcMemFree(mText);
  mText = text;
  mParam = *p;
  // The cells come first because the control's size is built from them: a strip of 8 x 1024 gives
  // cells of 8 x 8, and 4 lines of 20 columns then make 160 x 32.
  if (mParam.cellWidth <= 0) mParam.cellWidth = p->m_pBmpChar->GetWidth();
  if (mParam.cellHeight <= 0) mParam.cellHeight = p->m_pBmpChar->GetHeight() / 128;
  if (mParam.w <= 0) mParam.w = mParam.cellWidth * mParam.m_iColumns;
  if (mParam.h <= 0) mParam.h = mParam.cellHeight * mParam.m_iLines;
  CHfcControl::Create(p->x, p->y, mParam.w, mParam.h, id);
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlCharStaticText::Destroy() {
  HfcMemFree(mText);
  mText = nullptr;
  mParam = sm_mInitParam;
  CHfcControl::Destroy();
}

void CHfcCtrlCharStaticText::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mText || !mParam.m_pBmpChar) return;
  ctx->ClearRect(&mRect);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  for (int line = 0; line < mParam.m_iLines; ++line) {
    for (int column = 0; column < mParam.m_iColumns; ++column) {
      // Every cell is drawn, those after the end of the text with code 0.
      HfcDrawCharCell(ctx, mRect.left + column * mParam.cellWidth, mRect.top + line * mParam.cellHeight,
                      mParam.m_pBmpChar, mParam.cellWidth, mParam.cellHeight,
                      mText[line * mParam.m_iColumns + column]);
    }
  }
}

void CHfcCtrlCharStaticText::SetPtrValue(void* text, bool redraw) {
  if (!mText || !text) return;
  const size_t size = static_cast<size_t>(mParam.m_iLines) * static_cast<size_t>(mParam.m_iColumns);
  // The whole grid may be filled, leaving no terminator, so a reader of GetPtrValue has to stop at
  // lines x columns. In a grid of 2 x 4, ABCDEFGHIJ becomes ABCD above EFGH.
  const size_t n = strnlen(static_cast<const char*>(text), size);
  std::memset(mText, 0, size);
  std::memcpy(mText, text, n);
  if (redraw) mNeedsRedraw = true;
}

/*
 * Keeps the line in mText and, during an edit, the characters being changed in a second buffer,
 * mEdit. A non-null mEdit is what edit mode means here: mouse, character input, blink and drawing
 * branch on it. Int and float values become text through StoreText. EnterEdit copies from mText,
 * the Edit methods change the copy and ConfirmEdit hands it to the listener; ExitEdit, also
 * reached by focus loss and removal from the parent, frees it. Create has to succeed first, since
 * without mText nothing is stored, edited or drawn.
 */
#include "gui/controls/HfcCtrlCharLcd.h"

#include "foundation/HfcMemory.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/controls/HfcStrip.h"
#include "gui/controls/HfcValueText.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr char kCursorCell = 1;

}  // namespace

const tagHfcCtrlCharLcdParam CHfcCtrlCharLcd::sm_mInitParam = {
    0, 0, 1, 1, nullptr, nullptr, 0, 0, 0, 1, 1, 255, 0, 0, 16383, 128, 16, 0.0f, 1.0f, 0.01f, 0.001f};

CHfcCtrlCharLcd::~CHfcCtrlCharLcd() {
  if (mCreated) CHfcCtrlCharLcd::Destroy();
  HfcMemFree(mText);
  HfcMemFree(mEdit);
}

bool CHfcCtrlCharLcd::Create(tagHfcCtrlCharLcdParam* p, int id, int sub) {
  if (!p || !p->strip || p->columns <= 0 || p->lines <= 0) return false;
  // Computed in 64 bits so that large counts cannot wrap before the INT32_MAX test. The extra byte
  // per line leaves room for a terminator: 16 columns and 2 lines take 34 bytes.
  const int64_t bytes = (static_cast<int64_t>(p->columns) + 1) * p->lines;
  char* text = bytes <= INT32_MAX ? static_cast<char*>(HfcMemAllocClear(static_cast<size_t>(bytes))) : nullptr;
  if (!text) return false;
  // The old text goes after the new allocation has succeeded, so a refused Create leaves the
  // control as it was.
  HfcMemFree(mText);
  mText = text;
  mParam = *p;
  mCellWidth = p->strip->GetWidth();
  mCellHeight = p->strip->GetHeight() / 128;
  CHfcControl::Create(p->x, p->y, p->w, p->h > 0 ? p->h : mCellHeight, id);
  SetMinIntValue(p->min, true);
  SetMaxIntValue(p->max, true);
  SetMinFloatValue(p->floatMin);
  SetMaxFloatValue(p->floatMax);
  mSubId = sub;
  mEnabled = true;
  return true;
}

void CHfcCtrlCharLcd::Destroy() {
  HfcMemFree(mText);
  mText = nullptr;
  HfcMemFree(mEdit);
  mEdit = nullptr;
  CHfcControl::Destroy();
}

void CHfcCtrlCharLcd::OnRemoveFromParent(CHfcWindowLayer* layer) {
  ExitEdit();
  CHfcControl::OnRemoveFromParent(layer);
}

// ---- values

void CHfcCtrlCharLcd::StoreText(const char* text, bool redraw) {
  if (!mText) return;
  const size_t columns = static_cast<size_t>(mParam.columns);
  // The text is cut at the column count: with 4 columns, 12345 is stored as 1234. The writes below
  // stop at that count, so the zero that Create left in the byte behind it ends the string.
  const size_t n = strnlen(text, columns);
  std::memset(mText, 0, columns);
  std::memcpy(mText, text, n);
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlCharLcd::SetFloatValue(float v, bool redraw) {
  CHfcControl::SetFloatValue(v, redraw);
  StoreText(HfcFloatText(v).text, redraw);
}

void CHfcCtrlCharLcd::SetIntValue(int v, bool redraw) {
  CHfcControl::SetIntValue(v, redraw);
  StoreText(HfcIntText(v).text, redraw);
}

void CHfcCtrlCharLcd::SetPtrValue(void* text, bool redraw) {
  if (text) StoreText(static_cast<const char*>(text), redraw);
}

// ---- editing

bool CHfcCtrlCharLcd::EnterEdit(int start, int end, bool selectAll) {
  if (!mText || start >= mParam.columns) return false;
  mEditStart = std::max(start, 0);
  mEditEnd = (end >= 0 && end < mParam.columns) ? end : mParam.columns - 1;
  if (!mEdit) {
    mEdit = static_cast<char*>(HfcMemAllocClear(kEditBytes));
    if (!mEdit) return false;
    const size_t stored = static_cast<size_t>(mParam.columns) - static_cast<size_t>(mEditStart);
    // Copies from the edit start to the end of the line, at most 12 characters for 16 columns and
    // start 4. The cap of kEditBytes - 1 leaves the last cleared byte as terminator.
    std::memcpy(mEdit, mText + mEditStart, strnlen(mText + mEditStart, std::min<size_t>(stored, kEditBytes - 1)));
  }
  mSelStart = mEditStart;
  mSelEnd = selectAll ? mEditEnd : mEditStart;
  mCursor = mEditEnd;
  mNeedsRedraw = true;
  return false;
}

// mText is not touched, so what was typed is lost unless the owner has stored it.
void CHfcCtrlCharLcd::ExitEdit() {
  HfcMemFree(mEdit);
  mEdit = nullptr;
  mSelectionActive = false;
  mMouseSelecting = false;
  mNeedsRedraw = true;
}

void CHfcCtrlCharLcd::ConfirmEdit() {
  if (!mEdit) return;
  // The listener gets the edit buffer itself, so it must copy what it wants to keep. The focus
  // release comes second because it can reach ExitEdit through OnHfcKeyLostFocus, which frees that
  // buffer.
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, mEdit);
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
}

void CHfcCtrlCharLcd::SetEditBuf(const char* text) {
  if (!mEdit || !text) return;
  const size_t n = strnlen(text, kEditBytes - 1);
  std::memset(mEdit, 0, kEditBytes);
  std::memcpy(mEdit, text, n);
  mNeedsRedraw = true;
}

void CHfcCtrlCharLcd::RestartBlink() {
  mBlinkCountdown = mBlinkPeriod;
  mBlinkShown = 1;
  mNeedsRedraw = true;
}

void CHfcCtrlCharLcd::SetEditSelect(int a, int b) {
  if (!mEdit) return;
  // Offsets count from the edit start and the end is inclusive. With an edit range of 4 to 9, a 1
  // and b 20 select 5 to 9.
  mSelStart = a < 0 ? mEditStart : mEditStart + a;
  mSelEnd = b < 0 ? mEditEnd : std::min(mEditStart + b, mEditEnd);
  mSelectionActive = true;
  RestartBlink();
}

bool CHfcCtrlCharLcd::GetEditSelect(int* a, int* b) const {
  if (!mEdit || mSelStart == mSelEnd) return false;
  if (a) *a = mSelStart - mEditStart;
  if (b) *b = mSelEnd - mEditStart;
  return true;
}

void CHfcCtrlCharLcd::SetEditCursor(int position) {
  if (!mEdit) return;
  // position counts from the start of the line, unlike the offsets of SetEditSelect. One past the
  // edit end is allowed, and Draw shows no cursor there.
  mCursor = std::min(mEditEnd + 1, std::max(mEditStart, position));
  RestartBlink();
}

void CHfcCtrlCharLcd::EditSetCursorStart() {
  if (!mEdit) return;
  mSelectionActive = false;
  mCursor = mEditStart;
  RestartBlink();
}

void CHfcCtrlCharLcd::EditSetCursorEnd() {
  if (!mEdit) return;
  mSelectionActive = false;
  mCursor = mEditStart + static_cast<int>(strnlen(mEdit, kEditBytes));
  RestartBlink();
}

void CHfcCtrlCharLcd::EditIncrementCursor() {
  if (!mEdit) return;
  int candidate = 0;
  if (mSelectionActive) {
    mSelectionActive = false;
    mSelStart = mSelEnd;
    // The cursor leaves a selection on its far side: with 4 to 6 selected it lands on 7.
    candidate = std::min(mEditEnd + 1, mSelEnd + 1);
  } else {
    candidate = std::min(mEditEnd + 1, mCursor + 1);
  }
  if (candidate == mCursor) return;
  mCursor = std::max(candidate, mEditStart);
  RestartBlink();
}

void CHfcCtrlCharLcd::EditDecrementCursor() {
  if (!mEdit) return;
  int candidate = 0;
  if (mSelectionActive) {
    mSelectionActive = false;
    mSelEnd = mSelStart;
    candidate = mSelStart;
  } else {
    candidate = mCursor - 1;
  }
  candidate = std::max(candidate, mEditStart);
  if (candidate == mCursor) return;
  mCursor = std::min(mEditEnd + 1, candidate);
  RestartBlink();
}

// Callers have checked mEdit. With edit start 4, removing 5 to 6 from abcdef gives from 1 and past
// 3, and moving 4 bytes yields adef; the + 1 carries the terminator along.
void CHfcCtrlCharLcd::RemoveRange(int a, int b) {
  const size_t length = strnlen(mEdit, kEditBytes - 1);
  const size_t from = static_cast<size_t>(std::max(a - mEditStart, 0));
  const size_t past = static_cast<size_t>(std::max(b - mEditStart + 1, 0));
  if (from >= length) return;
  const size_t tail = past < length ? past : length;
  std::memmove(mEdit + from, mEdit + tail, length - tail + 1);
}

void CHfcCtrlCharLcd::EditDelete() {
  if (!mEdit) return;
  if (mSelectionActive) {
    RemoveRange(mSelStart, mSelEnd);
    mCursor = mSelStart;
    mSelectionActive = false;
  } else {
    RemoveRange(mCursor, mCursor);
  }
  mNeedsRedraw = true;
}

void CHfcCtrlCharLcd::EditBackSpace() {
  if (!mEdit) return;
  if (mSelectionActive) {
    EditDelete();
  } else if (mCursor > mEditStart) {
    --mCursor;
    EditDelete();
  }
}

bool CHfcCtrlCharLcd::OnHfcKeyChar(CHfcKey*, int ch, int) {
  if (!mEdit) return true;
  if (mSelectionActive) {
    RemoveRange(mSelStart, mSelEnd);
    mCursor = mSelStart;
    mSelectionActive = false;
  } else {
    // The terminator stays: a character past the buffer's last byte is dropped.
    const int index = mCursor - mEditStart;
    // Seven bits keep the code within the strip's 128 cells.
    if (index >= 0 && index < kEditBytes - 1) mEdit[index] = static_cast<char>(ch & 0x7F);
    EditIncrementCursor();
  }
  mNeedsRedraw = true;
  return true;
}

bool CHfcCtrlCharLcd::OnHfcKeyLostFocus(CHfcKey*) {
  ExitEdit();
  return true;
}

void CHfcCtrlCharLcd::OnIdle(int ms) {
  if (mEdit) {
    mBlinkCountdown -= ms;
    // Catches up after a long gap: with 100 left and a period of 250, 700 ms toggles three times
    // and leaves 150. The period has to stay above 0 or the loop would not end.
    while (mBlinkCountdown < 0) {
      mBlinkShown = !mBlinkShown;
      mNeedsRedraw = true;
      mBlinkCountdown += mBlinkPeriod;
    }
  }
  Update(false, true);
}

// ---- mouse

int CHfcCtrlCharLcd::ColumnAt(int x) const { return (x + mCellWidth / 2) / mCellWidth; }

bool CHfcCtrlCharLcd::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  // This can end an open edit through OnHfcKeyLostFocus, so mEdit is tested after it.
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  SetMouseCapture();
  mDoubleClick = false;
  mDragAnchor = {x, y};
  mDragValue = mLastDragValue = GetIntValue();
  mPressFloat = GetFloatValue();
  if (!mEdit) {
    if (mListener) {
      mListener->OnHfcCtrlBeginEdit(this);
      mListener->OnHfcCtrlIntValueChanged(this, kPressed);
    }
  } else if (mCursor < mEditStart || mCursor > mEditEnd) {
    ExitEdit();
  } else {
    // Kept inside the edit range: edits index the buffer from the edit start.
    mSelectionActive = false;
    // ColumnAt rounds to the nearest cell edge: with cells 8 wide, x 11 gives 1 and x 12 gives 2.
    // mAnchor stays put while OnHfcMouseMove stretches the selection.
    mCursor = mAnchor = ClampToEdit(ColumnAt(x));
    mMouseSelecting = true;
  }
  mNeedsRedraw = true;
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  SetMouseCapture();
  mDoubleClick = true;
  if (mEdit) {
    mSelStart = mEditStart;
    mSelEnd = mEditEnd;
    mSelectionActive = true;
    mMouseSelecting = true;
    RestartBlink();
    return true;
  }
  if (mListener) {
    if (mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
    EnterEdit(0, -1, true);
  }
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlCharLcd::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return false;
  if (mEdit) {
    const int column = ClampToEdit(ColumnAt(x));
    mSelStart = std::min(column, mAnchor);
    mSelEnd = std::max(column, mAnchor);
    mSelectionActive = true;
    mNeedsRedraw = true;
    return true;
  }
  const int step = (mods & kHfcModShift) ? mParam.fineDragStep : mParam.dragStep;
  // Upward raises the value: 3 pixels at step 128 add 384. The sum is taken in 64 bits, and
  // mDragValue keeps running past the control's range, so after an overshoot the mouse has to come
  // back as far before the reported value moves again.
  const int64_t next = static_cast<int64_t>(mDragValue) + static_cast<int64_t>(mDragAnchor.y - y) * step;
  mDragValue = static_cast<int>(std::clamp<int64_t>(next, INT_MIN, INT_MAX));
  const int v = ClipIntValueRange(mDragValue);
  if (v != mLastDragValue) {
    mLastDragValue = v;
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  }
  // Anchoring anew after a move lets Shift change the step in mid-drag without a jump.
  mDragAnchor = {x, y};
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLButtonUp(CHfcMouse*, int x, int, int) {
  if (mEdit) {
    mMouseSelecting = false;
    if (!mDoubleClick) {
      mNeedsRedraw = true;
      if (!mSelectionActive) {
        mCursor = ClampToEdit(ColumnAt(x));
        RestartBlink();
      }
    }
  }
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLostCapture(CHfcMouse*) {
  // Reported from here so that a capture lost without a button release ends the gesture too.
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  return true;
}

// ---- drawing

void CHfcCtrlCharLcd::DrawCells(CHfcDrawContext* ctx, const char* text, int from, int to, int* x, bool* ended) {
  // x and ended run on through the three calls in Draw: a terminator met in one stretch also stops
  // the ones after it.
  for (int i = from; i < to && !*ended; ++i) {
    if (text[i] == '\0') {
      *ended = true;
      return;
    }
    HfcDrawCharCell(ctx, *x, mRect.top, mParam.strip, mCellWidth, mCellHeight, text[i]);
    *x += mCellWidth;
  }
}

void CHfcCtrlCharLcd::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mText || !mParam.strip) return;
  ctx->ClearRect(static_cast<float>(mRect.left), static_cast<float>(mRect.top), static_cast<float>(GetWidth()),
                 static_cast<float>(GetHeight()));
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  int x = mRect.left;
  bool ended = false;
  if (!mEdit) {
    DrawCells(ctx, mText, 0, mParam.columns, &x, &ended);
    return;
  }
  DrawCells(ctx, mText, 0, mEditStart, &x, &ended);
  const int editCells = std::min(mEditEnd - mEditStart + 1, kEditBytes - 1);
  DrawCells(ctx, mEdit, 0, editCells, &x, &ended);
  DrawCells(ctx, mText, mEditEnd + 1, mParam.columns, &x, &ended);
  if (!mSelectionActive && mBlinkShown && mCursor <= mEditEnd) {
    HfcDrawCharCell(ctx, mRect.left + mCursor * mCellWidth, mRect.top, mParam.strip, mCellWidth, mCellHeight,
                    kCursorCell);
  }
}

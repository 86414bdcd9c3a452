/*
 * Keeps one zero-terminated line in a growing heap buffer, edits it at a cursor, draws it and
 * reports to a listener. Characters come in through Input and editing keys through KeyDown; both
 * shift the text with memmove calls that carry the terminator along. The selection is empty while
 * mSelStart and mSelEnd are equal, and the left and right keys treat mCursor as its moving end.
 * SetDrawParameters must supply a font before Draw shows anything, and its cell sizes also help
 * turn a mouse x into a cursor position.
 */
#include "gui/controls/HfcEditTextEngine.h"

#include "foundation/HfcMemory.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>
#include <cstring>

CHfcEditTextEngine::CHfcEditTextEngine(CHfcEditTextEngineListener* listener, uint32_t size) : mListener(listener) {
  const uint32_t capacity = std::max(size, kMinCapacity);
  mBuffer = static_cast<char*>(HfcMemAllocClear(capacity));
  // A failed allocation leaves the capacity at 0, which makes ExtendBuffer ask for kMinCapacity.
  if (mBuffer) mCapacity = capacity;
}

CHfcEditTextEngine::~CHfcEditTextEngine() {
  HfcMemFree(mBuffer);
  HfcMemFree(mFilter);
}

int CHfcEditTextEngine::GetLength() const { return mBuffer ? static_cast<int>(std::strlen(mBuffer)) : 0; }

void CHfcEditTextEngine::NotifyModified() {
  if (mListener) mListener->OnHfcEditTextEngineBufferIsModified(this);
}

void CHfcEditTextEngine::NotifyRedraw() {
  if (mListener) mListener->OnHfcEditTextEngineNeedRedrawn(this);
}

void CHfcEditTextEngine::NotifySelection(int start, int end) {
  if (mListener) mListener->OnHfcEditTextEngineSelectionIsChanged(this, start, end);
  NotifyRedraw();
}

void CHfcEditTextEngine::SetAll(int pos) { mSelStart = mSelEnd = mCursor = pos; }

void CHfcEditTextEngine::SetInputFilter(const char* chars) {
  HfcMemFree(mFilter);
  mFilter = nullptr;
  if (!chars || !*chars) return;
  const size_t n = std::strlen(chars) + 1;
  // A copy is kept, so the caller's string need not outlive the call; if the allocation fails, no
  // filter is set.
  mFilter = static_cast<char*>(HfcMemAlloc(n));
  if (mFilter) std::memcpy(mFilter, chars, n);
}

bool CHfcEditTextEngine::InputFilter(int c) const {
  if (!mFilter) return true;
  for (const char* p = mFilter; *p; ++p) {
    // Reading the filter byte as unsigned lets codes 128 to 255 match where plain char is signed.
    if (static_cast<unsigned char>(*p) == (c & 0xFF)) return true;
  }
  return false;
}

void CHfcEditTextEngine::Input(int c) {
  if (c < 32 || !InputFilter(c)) return;
  // Removing the selection first puts the cursor at its start, where the new character goes.
  if (HasSelection()) DeleteSelection();
  InsertChar(c);
  NotifyModified();
  NotifyRedraw();
}

bool CHfcEditTextEngine::ExtendBuffer() {
  // Doubling a larger capacity would overflow 32 bits.
  if (mCapacity > UINT32_MAX / 2) return false;
  const uint32_t capacity = mCapacity ? mCapacity * 2 : kMinCapacity;
  char* grown = static_cast<char*>(HfcMemRealloc(mBuffer, capacity));
  if (!grown) return false;
  // Clears only the added bytes. The members are set after the reallocation has succeeded, so a
  // failure leaves them as they were.
  std::memset(grown + mCapacity, 0, capacity - mCapacity);
  mBuffer = grown;
  mCapacity = capacity;
  return true;
}

void CHfcEditTextEngine::InsertChar(int c) {
  const int length = GetLength();
  // The new character and the terminator must both fit: with 1024 bytes, a text of 1022 takes one
  // more, while a text of 1023 grows the buffer first.
  if (static_cast<uint32_t>(length) + 1 >= mCapacity && !ExtendBuffer()) return;
  std::memmove(mBuffer + mCursor + 1, mBuffer + mCursor, static_cast<size_t>(length - mCursor) + 1);
  mBuffer[mCursor] = static_cast<char>(c);
  ++mCursor;
}

void CHfcEditTextEngine::DeleteSelection() {
  if (!HasSelection()) return;
  const int length = GetLength();
  // The + 1 moves the terminator too: deleting 2..4 of "abcdef" moves 3 bytes and leaves "abef".
  std::memmove(mBuffer + mSelStart, mBuffer + mSelEnd, static_cast<size_t>(length - mSelEnd) + 1);
  // Collapsed before the reports, so a listener that asks finds positions that fit the shortened
  // text.
  mSelEnd = mCursor = mSelStart;
  NotifyRedraw();
  NotifyModified();
  NotifyRedraw();
  NotifySelection(mSelStart, mSelStart);
}

void CHfcEditTextEngine::KeyDown(int key, int modifiers) {
  switch (key) {
    case 8: OnBackSpace(); break;
    case 13: OnReturn(); break;
    case 27: OnEsc(); break;
    case 28: OnCursorLeft(modifiers); break;
    case 29: OnCursorRight(modifiers); break;
    case 30: OnCursorUp(modifiers); break;
    case 31: OnCursorDown(modifiers); break;
    case 127: OnDelete(); break;
    default: break;
  }
}

void CHfcEditTextEngine::OnReturn() {
  if (mListener) mListener->OnHfcEditTextEngineReturn(this);
}

void CHfcEditTextEngine::OnEsc() {
  if (mListener) mListener->OnHfcEditTextEngineEsc(this);
}

void CHfcEditTextEngine::OnBackSpace() {
  if (HasSelection()) {
    DeleteSelection();
  } else if (mCursor > 0) {
    // Stepping back and then deleting forward removes the character before the cursor.
    --mCursor;
    OnDelete();
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnDelete() {
  if (HasSelection()) {
    DeleteSelection();
  } else {
    const int length = GetLength();
    if (mCursor < length) {
      std::memmove(mBuffer + mCursor, mBuffer + mCursor + 1, static_cast<size_t>(length - mCursor));
      NotifyModified();
      NotifyRedraw();
    }
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorLeft(int modifiers) {
  const bool shift = (modifiers & 1) != 0;
  if (HasSelection()) {
    if (shift) {
      // The cursor tells which end moves: with 2..4 selected, shift-left gives 1..4 from a cursor
      // at 2 and 2..3 from a cursor at 4.
      if (mCursor == mSelStart && mSelStart > 0) {
        --mSelStart;
        --mCursor;
      } else if (mSelEnd > mSelStart) {
        --mSelEnd;
        --mCursor;
      }
    } else {
      mSelEnd = mCursor = mSelStart;
    }
    NotifySelection(mSelStart, mSelEnd);
  } else if (mCursor > 0) {
    if (shift) {
      mSelEnd = mCursor;
      mSelStart = mCursor = mCursor - 1;
      NotifySelection(mSelStart, mSelEnd);
    } else {
      SetAll(mCursor - 1);
    }
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorRight(int modifiers) {
  const bool shift = (modifiers & 1) != 0;
  const int length = GetLength();
  if (HasSelection()) {
    if (shift) {
      // With 2..4 selected in a text of 6, shift-right gives 2..5 from a cursor at 4 and 3..4 from
      // a cursor at 2.
      if (mCursor == mSelEnd && mSelEnd < length) {
        ++mSelEnd;
        ++mCursor;
      } else if (mSelStart < mSelEnd) {
        ++mSelStart;
        ++mCursor;
      }
    } else {
      mSelStart = mCursor = mSelEnd;
    }
    NotifySelection(mSelStart, mSelEnd);
  } else if (mCursor < length) {
    if (shift) {
      mSelStart = mCursor;
      mSelEnd = mCursor = mCursor + 1;
      NotifySelection(mSelStart, mSelEnd);
    } else {
      SetAll(mCursor + 1);
    }
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorUp(int modifiers) {
  if (modifiers & 1) {
    mSelStart = mCursor = 0;
    NotifySelection(0, mSelEnd);
  } else {
    // Read before SetAll empties the selection, so a change is reported only if there was one.
    const bool had = HasSelection();
    SetAll(0);
    if (had) NotifySelection(0, 0);
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorDown(int modifiers) {
  const int length = GetLength();
  if (modifiers & 1) {
    mSelEnd = mCursor = length;
    NotifySelection(mSelStart, length);
  } else {
    const bool had = HasSelection();
    SetAll(length);
    if (had) NotifySelection(length, length);
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::SetText(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  // Doubles until text and terminator fit: 5000 characters take 1024 through 2048 and 4096 to
  // 8192.
  while (mCapacity < length + 1) {
    if (!ExtendBuffer()) return;
  }
  // The clearing also supplies the terminator that memcpy leaves out. The text passed in must not
  // point into this buffer, whose content is gone by now.
  std::memset(mBuffer, 0, mCapacity);
  std::memcpy(mBuffer, text, length);
  const bool had = HasSelection();
  SetAll(static_cast<int>(length));
  NotifyModified();
  NotifyRedraw();
  if (had) NotifySelection(mCursor, mCursor);
}

void CHfcEditTextEngine::SetCursorPosition(int pos) {
  // The length itself is a valid position, after the last character. The selection is not touched.
  if (pos < 0 || pos > GetLength()) return;
  mCursor = pos;
  if (mListener) mListener->OnHfcEditTextEngineCursorPositionIsChanged(this, pos);
  NotifyRedraw();
}

void CHfcEditTextEngine::SetSelection(int start, int end) {
  if (start == mSelStart && end == mSelEnd) return;
  const int length = GetLength();
  // An empty range is refused, so this cannot clear a selection; moving the cursor is left to the
  // caller.
  if (start < 0 || start >= length || start >= end || end > length) return;
  mSelStart = start;
  mSelEnd = end;
  NotifySelection(start, end);
}

void CHfcEditTextEngine::Idle(int) {
  const bool was = IsCursorVisible();
  // Adding the cycle keeps the result from going negative: 0 steps to 480. The cursor then shows
  // for 12 ticks (480 to 260) and hides for 13 (240 to 0).
  mBlink = ((mBlink - kBlinkStep) % kBlinkCycle + kBlinkCycle) % kBlinkCycle;
  if (was != IsCursorVisible()) NotifyRedraw();
}

void CHfcEditTextEngine::SetDrawParameters(CHfcBmp* font, uint32_t selectionColour, uint32_t cursorColour,
                                           int cellWidth, int cellHeight, int columns) {
  mFont = font;
  mSelectionColor = selectionColour;
  mCursorColor = cursorColour;
  mColumns = columns;
  mCellWidth = cellWidth;
  mCellHeight = cellHeight;
  if (font) {
    if (mCellWidth <= 0) mCellWidth = font->GetWidth();
    // The font strip is one column of 128 cells, so a height of 2048 gives 16.
    if (mCellHeight <= 0) mCellHeight = font->GetHeight() / 128;
  }
}

int CHfcEditTextEngine::OffsetOf(int index) const {
  if (!mProportional) return index * mCellWidth;
  if (!mFontInfo) return 0;
  int offset = 0;
  for (int i = 0; i < index && mBuffer[i]; ++i) offset += mFontInfo->advance[HfcGlyphIndex(mBuffer[i])];
  return offset;
}

int CHfcEditTextEngine::AlignShift(int width, int textWidth) const {
  if (!mProportional) return 0;
  // In a field of 100, a text of 60 moves by 40 when right-aligned and by 20 when centred.
  if (mAlignment == 2) return width - textWidth;
  if (mAlignment == 1) return (width - textWidth) / 2;
  return 0;
}

void CHfcEditTextEngine::Draw(CHfcDrawContext* ctx, int x, int y, int width, int) {
  if (!mFont || !ctx || !mBuffer) return;
  // Capping the text width at the field keeps the shift from going negative, so a long text starts
  // at the left edge.
  const int textWidth = std::min(HfcGetBmpTextWidth(mFontInfo, mBuffer), width);
  x += AlignShift(width, textWidth);
  // Filled first, so that the characters are drawn over it.
  if (HasSelection()) DrawSelection(ctx, x, y, width);
  if (mBuffer[0]) DrawCharacters(ctx, x, y, width);
  if (!HasSelection() && IsCursorVisible()) DrawCursor(ctx, x, y, width);
}

void CHfcEditTextEngine::DrawSelection(CHfcDrawContext* ctx, int x, int y, int width) {
  const int left = OffsetOf(mSelStart);
  const int right = std::min(OffsetOf(mSelEnd), width);
  ctx->SetBrushColor(mSelectionColor);
  ctx->FillRect(x + left, y, right - left, mCellHeight);
}

void CHfcEditTextEngine::DrawCharacters(CHfcDrawContext* ctx, int x, int y, int width) {
  if (mProportional) {
    const int maxWidth = std::min(GetLength() * std::min(mCellWidth, width), width);
    ctx->DrawBmpTextProportional(x, y, mBuffer, maxWidth, mFontInfo, mTextColor, false);
    return;
  }
  int left = width;
  for (const char* p = mBuffer; *p && mCellWidth > 0; ++p) {
    const int drawn = std::min(mCellWidth, left);
    // A cell cut by the field's end is drawn only if at least half of it fits: with cells of 8, a
    // width of 20 shows 4 pixels of the third character, a width of 19 none.
    if (drawn >= mCellWidth / 2) ctx->CopyBmp(x, y, drawn, mCellHeight, mFont, 0, HfcGlyphIndex(*p) * mCellHeight);
    left -= mCellWidth;
    if (left <= 0) break;
    x += mCellWidth;
  }
}

void CHfcEditTextEngine::DrawCursor(CHfcDrawContext* ctx, int x, int y, int width) {
  // One pixel left of the character boundary: with cells of 8, index 3 draws at 23 and index 0 at
  // -1.
  const int offset = OffsetOf(mCursor) - 1;
  if (offset >= width) return;
  ctx->SetPenColor(mCursorColor);
  ctx->SetPenWidth(1.0f);
  ctx->MoveTo(x + offset, y);
  ctx->LineTo(x + offset, y + mCellHeight - 1);
}

int CHfcEditTextEngine::MousePositionToCursorPosition(int x) const {
  const int length = GetLength();
  if (!mProportional) {
    if (mCellWidth <= 0) return 0;
    // Half a cell is added to reach the nearest boundary: with cells of 8, x 11 gives 1 and x 12
    // gives 2.
    return std::clamp((x + mCellWidth / 2) / mCellWidth, 0, length);
  }
  const int textWidth = HfcGetBmpTextWidth(mFontInfo, mBuffer);
  const int field = mColumns * mCellWidth;
  // Undoes the shift made by Draw, so mColumns * mCellWidth must equal the width given to Draw.
  // With a field of 100 and a right-aligned text of 60, x 50 becomes 10.
  if (mAlignment == 2) x += textWidth - field;
  if (mAlignment == 1) x -= (field - textWidth) / 2;
  int right = 0;
  for (int i = 0; i < length; ++i) {
    right += mFontInfo ? mFontInfo->advance[HfcGlyphIndex(mBuffer[i])] : 0;
    // A point inside a glyph puts the cursor before it, without the rounding used for fixed cells.
    if (right >= x) return i;
  }
  return length;
}

bool CHfcEditTextEngine::MouseLButtonDown(CHfcMouse*, int x, int, int) {
  const bool had = HasSelection();
  SetCursorPosition(MousePositionToCursorPosition(x));
  mAnchor = mSelStart = mSelEnd = mCursor;
  if (had) NotifySelection(mCursor, mCursor);
  return true;
}

bool CHfcEditTextEngine::MouseMove(CHfcMouse*, int x, int, int) {
  // A negative anchor means that no press is being dragged.
  if (mAnchor < 0) return true;
  const int p = MousePositionToCursorPosition(x);
  SetCursorPosition(p);
  // Ordering the ends lets the drag go either way: from anchor 5 to position 2 it selects 2..5
  // with the cursor at 2.
  SetSelection(std::min(mAnchor, p), std::max(mAnchor, p));
  return true;
}

bool CHfcEditTextEngine::MouseLostCapture(CHfcMouse*) {
  mAnchor = -1;
  return true;
}

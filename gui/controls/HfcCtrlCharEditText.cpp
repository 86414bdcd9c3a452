/*
 * Shows text from a bitmap font in a field that can also hold an integer, changed by dragging or
 * by keys. The three create calls end in CreateCommon, which allocates mText and sets up the
 * engine; mExtended then picks between two sets of mouse rules. While mEditing is set, keys and
 * drawing go to the engine's copy of the text, and mText keeps the old one. An edit ends in a
 * report to the listener or is dropped, and the new text stays only once the owner passes it to
 * SetPtrValue.
 */
#include "gui/controls/HfcCtrlCharEditText.h"

#include "foundation/HfcMemory.h"
#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/controls/HfcDragStep.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEditFocusIndex = 1;
constexpr int kFocusMargin = 3;
// The column a proportional text set against an edge keeps from it.
constexpr int kTextInset = 1;
// A hand that moves this little between press and release still clicks.
constexpr int kClickSlop = 3;

}  // namespace

CHfcCtrlCharEditText::CHfcCtrlCharEditText() : mEngine(new CHfcEditTextEngine(this, 1024)) {}

CHfcCtrlCharEditText::~CHfcCtrlCharEditText() {
  // Destroy can lead back to OnHfcMouseLostCapture, which uses the engine, so the engine has to go
  // last.
  if (mCreated) Destroy();
  FreeText();
  delete mEngine;
}

void CHfcCtrlCharEditText::FreeText() {
  HfcMemFree(mText);
  mText = nullptr;
}

// Reads any record with these field names. The values go in by position, so the list must keep the
// order of SCommon's members.
template <typename Record>
CHfcCtrlCharEditText::SCommon CHfcCtrlCharEditText::CommonOf(const Record& r) {
  return {r.x,         r.y,          r.w,     r.h,          r.font, r.background, r.overlay,
          r.bgX,       r.bgY,        r.cellWidth, r.cellHeight, r.lines, r.characters, r.min,
          r.max,       r.selectionColor, r.backColor};
}

bool CHfcCtrlCharEditText::Create(tagHfcCtrlCharEditTextParam* p, int id, int sub) {
  if (!p) return false;
  mStep = p->step;
  return CreateCommon(CommonOf(*p), EForm::kPlain, id, sub, nullptr);
}

void CHfcCtrlCharEditText::StoreEx(const tagHfcCtrlCharEditTextParamEx& p) {
  mCursorColor = p.cursorColor;
  mDragFactor = p.dragFactor;
  mFineDragFactor = p.fineDragFactor;
  mReserved = p.reserved3;
}

bool CHfcCtrlCharEditText::CreateEx(tagHfcCtrlCharEditTextParamEx* p, int id, int sub) {
  if (!p) return false;
  StoreEx(*p);
  return CreateCommon(CommonOf(*p), EForm::kEx, id, sub, nullptr);
}

bool CHfcCtrlCharEditText::CreateEx2(tagHfcCtrlCharEditTextParamEx2* p, int id, int sub) {
  // Proportional text is measured with the font info.
  if (!p || (p->proportional && !p->fontInfo)) return false;
  StoreEx(*p);
  return CreateCommon(CommonOf(*p), EForm::kEx2, id, sub, p);
}

bool CHfcCtrlCharEditText::CreateCommon(const SCommon& c, EForm form, int id, int sub,
                                        const tagHfcCtrlCharEditTextParamEx2* ex2) {
  // Cleared first, so that a create failing below leaves a control that Draw skips and the
  // destructor does not destroy again.
  mCreated = false;
  FreeText();
  if (!c.font || c.lines <= 0 || c.characters <= 0) return false;
  mFont = c.font;
  mBackground = c.background;
  mOverlay = c.overlay;
  mBgX = c.bgX;
  mBgY = c.bgY;
  mCellWidth = c.cellWidth > 0 ? c.cellWidth : c.font->GetWidth();
  // The font is 128 glyphs in one column: a bitmap 1280 high gives cells 10 high.
  mCellHeight = c.cellHeight > 0 ? c.cellHeight : c.font->GetHeight() / 128;
  mLines = c.lines;
  mCharacters = c.characters;
  mSelectionColor = c.selectionColor;
  mBackgroundColor = c.backColor;
  mProportional = false;
  mFontInfo = nullptr;
  if (ex2) {
    mProportional = ex2->proportional;
    mFontInfo = ex2->fontInfo;
    mTextColor = ex2->textColor;
    if (mFontInfo) mFontInfo->bmp = c.font;
    if (mProportional) mCellWidth = mFontInfo->advance[static_cast<unsigned char>('W')];
  }
  // Computed in 64 bits, since 32 could wrap before the check. 2 lines of 8 characters take 18
  // bytes, cleared, so the text starts empty and ended by a zero.
  const int64_t bytes = static_cast<int64_t>(mLines) * (static_cast<int64_t>(mCharacters) + 1);
  if (bytes > INT32_MAX) return false;
  mText = static_cast<char*>(HfcMemAllocClear(static_cast<size_t>(bytes)));
  if (!mText) return false;
  mEditing = false;

  const int height = c.h > 0 ? c.h : mCellHeight * mLines;
  int width = c.w;
  // The default width differs by form: 8 characters of 10 give 80 in the plain form, 79 when
  // proportional and 81 in the other extended cases.
  if (width <= 0) {
    if (form == EForm::kPlain) {
      width = mCellWidth * mCharacters;
    } else if (mProportional) {
      width = mCharacters * mCellWidth - 1;
    } else {
      width = mCellWidth * mCharacters + 1;
    }
  }
  CHfcControl::Create(c.x, c.y, width, height, id);
  if (form != EForm::kPlain) SetFocusMergin(kFocusMargin);
  mSubId = sub;
  SetMinIntValue(c.min, true);
  SetMaxIntValue(c.max, true);
  if (form == EForm::kPlain) {
    mEngine->SetDrawParameters(mFont, 0xFF3F3F7F, 0xFFFFFFFF, mCellWidth, mCellHeight, mCharacters);
  } else {
    mEngine->SetDrawParameters(mFont, mSelectionColor, mCursorColor, mCellWidth, mCellHeight,
                               form == EForm::kEx2 ? mCharacters : 0);
  }
  if (ex2) {
    mEngine->mProportional = mProportional;
    if (mProportional) {
      mEngine->mFontInfo = mFontInfo;
      mEngine->mTextColor = mTextColor;
    }
  }
  mTakeFocusOnClick = form != EForm::kPlain;
  mExtended = form != EForm::kPlain;
  mEnabled = true;
  mNeedsRedraw = true;
  return true;
}

void CHfcCtrlCharEditText::Destroy() {
  // mEditing goes first: SetFocus can come back through OnKeyLostFocus, which would otherwise
  // commit the unfinished text.
  if (mEditing) {
    mEditing = false;
    SetFocus(-1);
    mNeedsRedraw = true;
  }
  if (CHfcKey::sm_pInstance && CHfcKey::sm_pInstance->GetListener() == static_cast<CHfcKeyListener*>(this)) {
    CHfcKey::sm_pInstance->OnKeyLostFocus();
  }
  FreeText();
  // The base releases focus and capture, which it does only for a created control.
  CHfcControl::Destroy();
}

void CHfcCtrlCharEditText::DrawBackground(CHfcDrawContext* ctx) {
  // Covers the focus rect and not only mRect, so a focus frame drawn earlier is wiped as well.
  const tagHfcRect area = mFocusRect;
  const int w = area.right - area.left, h = area.bottom - area.top;
  ctx->ClearRect(&area);
  if (mBackground) {
    ctx->CopyBmp(area.left, area.top, w, h, mBackground, mBgX, mBgY);
  } else if (mBackgroundColor != 0) {
    ctx->SetBrushColor(mBackgroundColor);
    ctx->FillRect(&area);
  }
  if (mOverlay) {
    if (mEnabled) {
      ctx->CopyBmp(area.left, area.top, w, h, mOverlay, 0, 0);
    } else {
      ctx->CopyBmpAlpha(area.left, area.top, w, h, mOverlay, mDisabledAlpha, 0, 0);
    }
  }
}

void CHfcCtrlCharEditText::DrawText(CHfcDrawContext* ctx) {
  if (!mText) return;
  if (mProportional) {
    const int width = GetWidth();
    const int tw = HfcGetBmpTextWidth(mFontInfo, mText);
    // Set against an edge, the text keeps a column there besides its
    // glyphs' own blank, which a glyph whose ink reaches its cell's end
    // lacks, where the field has the room.
    const int inset = std::clamp(width - tw, 0, kTextInset);
    int x = mRect.left + inset;
    // For a field 60 wide and a text of 50, the text starts 9 from the left edge when set right, 5
    // when centred and 1 otherwise. A text wider than the field gets no inset.
    if (mEngine->mAlignment == 2) x = mRect.right - inset - tw;
    if (mEngine->mAlignment == 1) x = mRect.left + (width - tw) / 2;
    const uint32_t colour = mEnabled ? mTextColor : HfcDisabledTextColour(mTextColor);
    ctx->DrawBmpTextProportional(x, mRect.top, mText, mRect.right - x, mFontInfo, colour, false);
    return;
  }
  const int rowHeight = std::min(mCellHeight, GetHeight());
  for (int line = 0; line < mLines; ++line) {
    for (int i = 0; i < mCharacters; ++i) {
      const int code = HfcGlyphIndex(mText[line * mCharacters + i]);
      const int x = mRect.left + i * mCellWidth, y = mRect.top + line * mCellHeight;
      if (mEnabled) {
        // Glyphs lie one below the other, so index 65 with cells 10 high is copied from row 650.
        ctx->CopyBmp(x, y, mCellWidth, rowHeight, mFont, 0, code * mCellHeight);
      } else {
        ctx->CopyBmpAlpha(x, y, mCellWidth, rowHeight, mFont, mDisabledAlpha, 0, code * mCellHeight);
      }
    }
  }
}

void CHfcCtrlCharEditText::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !mCreated) return;
  DrawBackground(ctx);
  if (mEditing) {
    mEngine->Draw(ctx, mRect.left, mRect.top, GetWidth(), mCellHeight);
  } else {
    DrawText(ctx);
  }
  // Where a double click edits, a click's focus takes only the arrow keys:
  // the frame would promise typing, so it shows while editing only.
  const bool editsOnDoubleClick = mExtended && mDoubleClickEdits;
  if (IsFocused() && (mEditing || !editsOnDoubleClick)) DrawFocus(ctx);
}

void CHfcCtrlCharEditText::Erase(CHfcDrawContext* ctx) {
  if (!ctx) return;
  ctx->ClearRect(&mRect);
  if (mBackground) ctx->CopyBmp(&mRect, mBackground, mBgX, mBgY);
}

void CHfcCtrlCharEditText::OnIdle(int ms) {
  if (mEditing) mEngine->Idle(ms);
  CHfcControl::OnIdle(ms);
}

void CHfcCtrlCharEditText::Hide(bool redraw) {
  CHfcControl::Hide(redraw);
  if (mCreated && redraw) Update(false, true);
}

void CHfcCtrlCharEditText::Disable(bool redraw) {
  CHfcControl::Disable(redraw);
  if (mCreated && redraw) Update(false, true);
}

// Keeps at most mCharacters bytes. The clear removes the tail of a longer old text and leaves the
// closing zero past them untouched; as it comes before the copy, value must not point into mText.
// An edit under way is replaced by the whole new text.
void CHfcCtrlCharEditText::SetPtrValue(void* value, bool redraw) {
  const char* text = static_cast<const char*>(value);
  if (!mText || !text) return;
  const size_t n = strnlen(text, static_cast<size_t>(mCharacters));
  std::memset(mText, 0, static_cast<size_t>(mCharacters));
  std::memcpy(mText, text, n);
  if (mEditing) mEngine->SetText(text);
  if (redraw) mNeedsRedraw = true;
}

// Returns false when an edit is already running, and then leaves its text alone. The focus moves
// before mEditing is set, so a loss of focus reported on the way has nothing to commit. A null
// text means mText, and the cursor goes to the end.
bool CHfcCtrlCharEditText::EnterEdit(const char* text) {
  if (mFocusIndex != kEditFocusIndex) SetFocus(kEditFocusIndex);
  if (mEditing) return false;
  mEditing = true;
  if (text || mText) {
    mEngine->SetText(text ? text : mText);
    mEngine->SetCursorPosition(mEngine->GetLength());
  }
  mNeedsRedraw = true;
  return true;
}

void CHfcCtrlCharEditText::StopEditing() {
  // Cleared before the focus goes, because OnKeyLostFocus could otherwise commit: a second time
  // after Return, and against the user's wish after Esc.
  mEditing = false;
  SetFocus(-1);
  mNeedsRedraw = true;
}

void CHfcCtrlCharEditText::LeaveEdit() { StopEditing(); }

void CHfcCtrlCharEditText::CommitEdit() {
  if (mEditing) OnHfcEditTextEngineReturn(mEngine);
}

void CHfcCtrlCharEditText::EditAllSelected() {
  EnterEdit(mText);
  mEngine->SetSelection(0, mEngine->GetLength());
}

void CHfcCtrlCharEditText::Commit() {
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, const_cast<char*>(mEngine->GetText()));
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {
  Commit();
  if (mEditing) StopEditing();
}

void CHfcCtrlCharEditText::OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {
  if (mEditing) StopEditing();
}

void CHfcCtrlCharEditText::OnKeyLostFocus() {
  // The focus is already going: only the edit mode ends here.
  if (mEditing) {
    mEditing = false;
    mNeedsRedraw = true;
    // With mLeaveOnFocusLoss set, a loss of focus drops the typed text as Esc does; otherwise it
    // commits as Return does.
    if (!mLeaveOnFocusLoss) Commit();
  }
  CHfcMouse::SetCursorById(CHfcMouse::kCursorArrow);
}

void CHfcCtrlCharEditText::SetSelection(int start, int end) {
  if (mEditing) mEngine->SetSelection(start, end);
}

void CHfcCtrlCharEditText::SetSelectionAll() {
  if (mEditing) mEngine->SetSelection(0, mEngine->GetLength());
}

void CHfcCtrlCharEditText::SetCursorPos(int pos, int) { mEngine->SetCursorPosition(pos); }

void CHfcCtrlCharEditText::DeleteSelection() { mEngine->DeleteSelection(); }

// During a drag keys are swallowed, so they cannot change the value under it. While editing, only
// control codes go to the engine from here, as printable characters reach it through OnKeyChar.
// Otherwise 28 and 31 lower the value and 29 and 30 raise it by mStep, up to the limits: at 126 of
// 127 a step of 5 reports 127. The value is not stored here.
bool CHfcCtrlCharEditText::OnKeyDown(int ch, int, int mods) {
  if (HasMouseCapture()) return true;
  if (mEditing) {
    if (ch < 32 || ch == 127) mEngine->KeyDown(ch, mods);
    return true;
  }
  int v = GetIntValue();
  if (ch == 31 || ch == 28) v -= mStep;
  if (ch == 29 || ch == 30) v += mStep;
  v = std::clamp(v, GetMinIntValue(), GetMaxIntValue());
  if (v != GetIntValue() && mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
  return true;
}

bool CHfcCtrlCharEditText::OnKeyRepeat(int ch, int key, int mods) { return OnKeyDown(ch, key, mods); }

bool CHfcCtrlCharEditText::OnKeyChar(int ch) {
  if (!mEditing) return false;
  mEngine->Input(ch);
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  if (!mExtended) {
    mMouseDownCounter = 0;
    if (mTakeFocusOnClick) {
      SetFocus(0);
    } else {
      ReleaseFocus();
    }
    if (mEditing) return true;
    if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
    int def = 0;
    // Comes before the drag value is read, so a drag that follows starts from the default.
    if ((mods & kHfcModCommand) && mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &def)) {
      SetIntValue(def, true);
    }
    mAnchor = {x, y};
    mDragValue = mLastValue = GetIntValue();
    if (mListener) mListener->OnHfcCtrlBeginEdit(this);
    SetMouseCapture();
    return true;
  }
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  mLastDeltaTime = HfcGetSystemTimeMs();
  if (mEditing) {
    mClickPending = false;
    mEngine->MouseLButtonDown(mouse, x, y, mods);
    SetMouseCapture();
    return true;
  }
  mLastValue = GetIntValue();
  mAccumulator = mLastValue;
  mAnchor = mPressPoint = {x, y};
  // Only a field with both flags set opens on a single click; the press merely notes it, as it may
  // still become a drag.
  mClickPending = mClickEdits && mDoubleClickEdits;
  SetMouseCapture();
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus();
  }
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  if (!mExtended) {
    if (mEditing) return true;
    mMouseDownCounter = INT_MAX;
    const int f = (mods & kHfcModShift) ? 1 : mStep;
    // mDragValue is left unclipped and only the report is clipped, so an overshoot has to be
    // dragged back before the value moves again.
    mDragValue = HfcStepDrag(mDragValue, f, mAnchor.y, y);
    const int v = ClipIntValueRange(mDragValue);
    if (v != mLastValue) {
      mLastValue = v;
      if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
    }
    mAnchor = {x, y};
    return true;
  }
  // Measured from the press point, as mAnchor moves with each event: 3 pixels away still counts as
  // a click, 4 does not, even after coming back.
  if (std::abs(x - mPressPoint.x) > kClickSlop || std::abs(y - mPressPoint.y) > kClickSlop) mClickPending = false;
  if (mEditing) {
    mEngine->MouseMove(mouse, x, y, mods);
  } else if (const int d = mAnchor.y - y; d != 0) {
    // Moving up raises the value, and fractions add up between moves: from 10 with a fine factor
    // of 0.25, 3 pixels give 10.75, still 10, and 3 more give 11.5, so 11 is reported.
    mAccumulator += (mods & kHfcModShift) ? d * mFineDragFactor : d * mDragFactor * GetMouseDeltaRatio();
    // Clamped as a double, since converting one outside the range of int is undefined.
    const double clamped =
        std::clamp(std::trunc(mAccumulator), static_cast<double>(GetMinIntValue()), static_cast<double>(GetMaxIntValue()));
    const int v = static_cast<int>(clamped);
    if (v != mLastValue) {
      mLastValue = v;
      mClickPending = false;  // a drag that changed the value is no click
      if (mListener) mListener->OnHfcCtrlIntValueChanged(this, v);
    }
  }
  mAnchor = {x, y};
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) {
  if (!mExtended) {
    if (mEditing) {
      CHfcMouse::SetCursorById(CHfcMouse::kCursorIBeam);
    } else if (mListener) {
      mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods);
    }
    ReleaseMouseCapture();
    return true;
  }
  // Read before the capture goes, since OnHfcMouseLostCapture clears the mark. A listener that
  // returns true keeps the capture held and the edit closed.
  const bool click = mClickPending && !mEditing && HasMouseCapture();
  mClickPending = false;
  if (mListener && mListener->OnHfcCtrlMouseLButtonUp(this, x, y, mods)) return true;
  ReleaseMouseCapture();
  // Opens after the release, because OnKeyDown swallows keys while the capture is held.
  if (click) EditAllSelected();
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  if (!mExtended) {
    if (!mEditing && mListener) return mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods);
    return false;
  }
  if (mListener && mListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, mods)) return true;
  // Without this setting the second press of a pair has to start a drag like the first.
  if (mDoubleClickEdits) {
    EditAllSelected();
    return true;
  }
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlCharEditText::OnHfcMouseLostCapture(CHfcMouse* mouse) {
  if (!mExtended) {
    if (mListener) {
      // Pairs with the begin sent by the plain press; the extended form sends neither.
      mListener->OnHfcCtrlEndEdit(this);
      mListener->OnHfcCtrlMouseLostCapture(this);
    }
    if (mEditing) mEngine->MouseLostCapture(mouse);
    return true;
  }
  mClickPending = false;
  if (mListener) mListener->OnHfcCtrlMouseLostCapture(this);
  mEngine->MouseLostCapture(mouse);
  return true;
}

bool CHfcCtrlCharEditText::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mEditing) return false;
  return mListener && mListener->OnHfcCtrlMouseRButtonDown(this, x, y, mods);
}

bool CHfcCtrlCharEditText::OnMouseLButtonUpInEdit(CHfcMouse*, int, int, int) {
  CHfcMouse::SetCursorById(CHfcMouse::kCursorIBeam);
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlCharEditText::OnMouseLostCaptureEx(CHfcMouse*) {
  if (mListener) mListener->OnHfcCtrlMouseLostCapture(this);
  return true;
}

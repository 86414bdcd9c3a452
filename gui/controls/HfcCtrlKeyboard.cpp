/*
 * Shows a keyboard cut from a strip of eight key pictures and turns mouse presses into note-on and
 * note-off reports. The parameter tables link pixels to notes and notes to key images, and Create
 * checks them once so later code can index them freely. The mouse handlers only report; keys light
 * up when the owner passes notes to SetIntValue, which changes the per-image states. Update and
 * Draw then repaint just the marked images and copy the columns they span.
 */
#include "gui/controls/HfcCtrlKeyboard.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcStrip.h"

#include <algorithm>

namespace {

// One picture for each value of the three state bits, 0 to 7.
constexpr int kImages = 8;

}  // namespace

CHfcCtrlKeyboard::~CHfcCtrlKeyboard() {
  if (mCreated) CHfcCtrlKeyboard::Destroy();
}

// Returns the text of the first problem, or null. The tables are used in place, not copied, so
// they must outlive the control and keep their checked contents.
const char* CHfcCtrlKeyboard::CheckTables(const tagHfcCtrlKeyboardParam& p, int w, int h) const {
  // A count up to kNoNote keeps every valid note index below that marker.
  if (p.noteCount < 0 || p.noteCount > kNoNote || p.imageCount < 0) return "counts out of range.";
  if ((p.imageCount > 0 && !p.imageRects) || (p.noteCount > 0 && !p.notes) || !p.pixelMap) return "table = 0.";
  for (int i = 0; i < p.imageCount; ++i) {
    const tagHfcRect& r = p.imageRects[i];
    if (r.left < 0 || r.right > w || r.left > r.right) return "key image outside the keyboard.";
  }
  for (int n = 0; n < p.noteCount; ++n) {
    const tagHfcCtrlKeyboardNote& e = p.notes[n];
    for (int32_t image : {e.image1, e.image2}) {
      // An image index of -1 means the note has no such image; KeyOn and KeyOff skip it.
      if (image < -1 || image >= p.imageCount) return "note names no key image.";
    }
    if (e.bits < 0 || e.bits > 7) return "state bits out of range.";
  }
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < pixels; ++i) {
    if (p.pixelMap[i] != kNoNote && p.pixelMap[i] >= p.noteCount) return "pixel names no note.";
  }
  return nullptr;
}

bool CHfcCtrlKeyboard::Create(tagHfcCtrlKeyboardParam* p, int id, int sub) {
  const char* error = nullptr;
  int w = 0, h = 0;
  if (!p) {
    error = "pParam = 0.";
  } else if (!p->keys) {
    error = "m_pBmpKeys = 0.";
  } else {
    w = HfcStripSide(p->w, p->keys->GetWidth(), 1);
    h = HfcStripSide(p->h, p->keys->GetHeight(), kImages);
    error = CheckTables(*p, w, h);
  }
  if (error) {
    HfcDebugPrintf("CHfcCtrlKeyboard::Create() - %s", error);
    // A failed Create also tears down whatever keyboard was set up before.
    Destroy();
    return false;
  }
  mParam = *p;
  // The resolved size replaces the requested one because NoteAt uses mParam.w as the row length of
  // the pixel map.
  mParam.w = w;
  mParam.h = h;
  CHfcControl::Create(p->x, p->y, w, h, id);
  mSubId = sub;
  mNoteUnder = mSounding = kNoNote;
  // Every image starts in state 0 and marked, so the first Draw paints the whole set.
  mStates.assign(static_cast<size_t>(p->imageCount), kRedrawMark);
  mEnabled = true;
  return true;
}

// With no states Draw does nothing, and with mCreated cleared SetIntValue and NoteAt return before
// they touch the tables.
void CHfcCtrlKeyboard::Destroy() {
  CHfcControl::Destroy();
  mStates.clear();
  mCreated = false;
}

void CHfcCtrlKeyboard::KeyOn(int note) {
  const tagHfcCtrlKeyboardNote& e = mParam.notes[note];
  for (int32_t image : {e.image1, e.image2}) {
    if (image >= 0) mStates[static_cast<size_t>(image)] |= static_cast<uint32_t>(e.bits) | kRedrawMark;
  }
}

// Clears only this note's bits, so another note sharing the image keeps its own: state 5 with bits
// 4 gives 5 & 3 = 1. If two notes share the same bit, releasing one clears it for both.
void CHfcCtrlKeyboard::KeyOff(int note) {
  const tagHfcCtrlKeyboardNote& e = mParam.notes[note];
  for (int32_t image : {e.image1, e.image2}) {
    if (image < 0) continue;
    uint32_t& state = mStates[static_cast<size_t>(image)];
    state = (state & (static_cast<uint32_t>(e.bits) ^ 7u)) | kRedrawMark;
  }
}

void CHfcCtrlKeyboard::SetIntValue(int v, bool redraw) {
  if (!mCreated) return;
  // The top bit is masked off before the base note is subtracted: with baseNote 36, note 60
  // becomes table index 24. Notes outside the table are ignored.
  const int note = (v & 0x7FFFFFFF) - mParam.baseNote;
  if (note < 0 || note >= mParam.noteCount) return;
  if (v & kKeyDown) {
    KeyOn(note);
  } else {
    KeyOff(note);
  }
  if (redraw) mNeedsRedraw = true;
}

int CHfcCtrlKeyboard::NoteAt(int x, int y) const {
  if (!mCreated || x < 0 || y < 0 || x >= mParam.w || y >= mParam.h) return kNoNote;
  return mParam.pixelMap[static_cast<size_t>(y) * static_cast<size_t>(mParam.w) + static_cast<size_t>(x)];
}

// Returns the table index without the base note, or -1 where there is no key.
int CHfcCtrlKeyboard::GetNoteByPosition(int x, int y) const {
  const int n = NoteAt(x, y);
  return n == kNoNote ? -1 : n;
}

void CHfcCtrlKeyboard::Report(int value) {
  if (mListener) mListener->OnHfcCtrlIntValueChanged(this, value);
}

bool CHfcCtrlKeyboard::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return true;
  const int n = NoteAt(x, y);
  mNoteUnder = n;
  if (n != kNoNote && mListener) {
    mListener->OnHfcCtrlBeginEdit(this);
    Report((mParam.baseNote + n) | kKeyDown);
  }
  mSounding = n;
  return true;
}

bool CHfcCtrlKeyboard::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlKeyboard::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture()) return true;
  const int n = NoteAt(x, y);
  mNoteUnder = n;
  if (n == mSounding) return true;
  // The new note is reported before the old one ends, so the two overlap when the pointer slides
  // between keys. Leaving the keys only ends the old note.
  if (n != kNoNote) Report((mParam.baseNote + n) | kKeyDown);
  if (mSounding != kNoNote) Report(mParam.baseNote + mSounding);
  mSounding = n;
  return true;
}

// Sends no note-off itself; that belongs to OnHfcMouseLostCapture, so a capture lost in another
// way also ends the note.
bool CHfcCtrlKeyboard::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlKeyboard::OnHfcMouseLostCapture(CHfcMouse*) {
  if (!mListener) return true;
  if (mNoteUnder != kNoNote) Report(mParam.baseNote + mNoteUnder);
  mNoteUnder = mSounding = kNoNote;
  mListener->OnHfcCtrlEndEdit(this);
  return true;
}

void CHfcCtrlKeyboard::Update(bool force, bool copyToWindow) {
  // Starts inside out, left at the full width and right at 0, so Draw can widen it with min and
  // max. If nothing is painted it stays that way and the copy is skipped.
  mDirty = {GetWidth(), 0, 0, 0};
  if (force) {
    for (uint32_t& state : mStates) state |= kRedrawMark;
  }
  if (!GetParent()) return;
  if (mVisible) {
    // Returning here leaves mNeedsRedraw set, so a postponed redraw is still pending for a later
    // call.
    if ((!force && !mNeedsRedraw) || WaitsForLayerRedraw(force)) return;
    mNeedsRedraw = false;
    Draw(GetParent()->GetBuffer());
    if (mDirty.left < mDirty.right) {
      // One span covers all painted images: columns 10 to 20 and 40 to 55 are copied as 10 to 55.
      const tagHfcRect r = {mRect.left + mDirty.left, mRect.top, mRect.left + mDirty.right, mRect.bottom};
      GetParent()->CopyToWindow(&r, copyToWindow);
    }
  } else if (mNeedsErase) {
    mNeedsErase = false;
    Erase(GetParent()->GetBuffer());
    GetParent()->CopyToWindow(&mRect, copyToWindow);
  }
}

void CHfcCtrlKeyboard::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || mStates.empty()) return;
  const int h = GetHeight();
  for (size_t i = 0; i < mStates.size(); ++i) {
    uint32_t& state = mStates[i];
    if (!(state & kRedrawMark)) continue;
    // Clearing the mark means a second Draw paints nothing, which is why a forced Update marks
    // every image again.
    state &= ~kRedrawMark;
    const int l = mParam.imageRects[i].left, r = mParam.imageRects[i].right;
    // The state picks the picture's row in the strip: state 5 at height 40 reads from y = 200.
    ctx->CopyBmp(mRect.left + l, mRect.top, r - l, h, mParam.keys, l, static_cast<int>(state & 7u) * h);
    mDirty.left = std::min(mDirty.left, l);
    mDirty.right = std::max(mDirty.right, r);
  }
}

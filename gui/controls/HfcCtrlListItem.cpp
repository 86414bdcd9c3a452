/*
 * Keeps an entry's own copy of its caption and its display state, setting mDirty only when a
 * setter really alters something, so repeating a value leaves the mark as it was. The caption
 * lives in a HfcMemAlloc buffer that the item owns and its destructor frees.
 */
#include "gui/controls/HfcCtrlListItem.h"

#include "foundation/HfcMemory.h"

#include <algorithm>
#include <cstring>

CHfcCtrlListItem::~CHfcCtrlListItem() { HfcMemFree(mCaption); }

void CHfcCtrlListItem::SetCaption(const char* text) {
  if (!text) text = "";
  // strnlen stops at kMaxCaption, so a longer text is cut and needs no terminator within that
  // range.
  const size_t n = strnlen(text, kMaxCaption);
  if (mCaption && std::strlen(mCaption) == n && std::memcmp(mCaption, text, n) == 0) return;
  // The copy is complete before the old buffer goes: a failed allocation keeps the old caption,
  // and text may point into it.
  char* copy = static_cast<char*>(HfcMemAlloc(n + 1));
  if (!copy) return;
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  HfcMemFree(mCaption);
  mCaption = copy;
  mDirty = true;
}

char* CHfcCtrlListItem::GetCaption(char* buffer, int length) const {
  if (!mCaption || !buffer || length <= 0) return nullptr;
  const size_t n = std::min(std::strlen(mCaption), static_cast<size_t>(length - 1));
  std::memcpy(buffer, mCaption, n);
  buffer[n] = '\0';
  return buffer;
}

template <typename T>
void CHfcCtrlListItem::Change(T& member, T value) {
  if (member == value) return;
  member = value;
  mDirty = true;
}

void CHfcCtrlListItem::SetEnabled(bool on) { Change(mEnabled, on); }
void CHfcCtrlListItem::SetVisible(bool on) { Change(mVisible, on); }
void CHfcCtrlListItem::SetSelected(bool on) { Change(mSelected, on); }
void CHfcCtrlListItem::SetHold(bool on) { Change(mHold, on); }
void CHfcCtrlListItem::SetIcon(CHfcBmp* icon) { Change(mIcon, icon); }
void CHfcCtrlListItem::SetDropTarget(bool on) { Change(mDropTarget, on); }

void CHfcCtrlListItem::Assign(const CHfcCtrlListItem& other) {
  if (&other == this) return;
  // Goes through SetCaption so that two items never share a buffer; a missing caption arrives as
  // an empty one.
  SetCaption(other.mCaption ? other.mCaption : "");
  mEnabled = other.mEnabled;
  mVisible = other.mVisible;
  mSelected = other.mSelected;
  mUser1 = other.mUser1;
  mUser2 = other.mUser2;
  mIcon = other.mIcon;
  mIndex = other.mIndex;
  mHold = other.mHold;
  mDropTarget = other.mDropTarget;
  mUser3 = other.mUser3;
  mDirty = true;
}

#pragma once
// One entry of a list control: a caption of at most 256 characters, an
// optional icon, selection, hold and drop-target marks, and three ints for
// the owner. A change of what it shows marks it dirty until its cell is drawn.

#include <cstdint>

class CHfcBmp;

class CHfcCtrlListItem {
public:
  static constexpr int kMaxCaption = 256;

  CHfcCtrlListItem() = default;
  CHfcCtrlListItem(const CHfcCtrlListItem&) = delete;
  CHfcCtrlListItem& operator=(const CHfcCtrlListItem&) = delete;
  ~CHfcCtrlListItem();

  // Cut to kMaxCaption characters; marks dirty only when that differs.
  void SetCaption(const char* text);
  // At most min(length - 1, kMaxCaption) characters, always terminated;
  // null without a caption or room for one.
  char* GetCaption(char* buffer, int length) const;
  const char* Caption() const { return mCaption; }
  void SetEnabled(bool on);
  void SetVisible(bool on);
  void SetSelected(bool on);
  void SetHold(bool on);
  void SetIcon(CHfcBmp* icon);
  void SetDropTarget(bool on);
  // Copies the caption and every other member; marks dirty.
  void Assign(const CHfcCtrlListItem& other);

  bool mEnabled = true;
  bool mVisible = true;
  bool mSelected = false;
  int32_t mUser1 = 0;
  int32_t mUser2 = 0;
  CHfcBmp* mIcon = nullptr;
  bool mDirty = true;
  int32_t mIndex = 0;
  bool mHold = false;
  bool mDropTarget = false;
  int32_t mUser3 = 0;

private:
  template <typename T>
  void Change(T& member, T value);

  char* mCaption = nullptr;
};

#pragma once
// An on-screen piano keyboard drawn from eight whole-keyboard images. A
// pixel map tells the note under each pixel; pressing and dragging plays
// notes legato (the new key's down before the old key's up). Values are
// base note + note index, with 0x80000000 for key down, both in reports and
// in SetIntValue, through which the owner shows notes. Only the key images
// whose state changed are redrawn and copied to the window.

#include "gui/HfcControl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One note's entry: the key images it changes (-1 none) and its state bits
// (0 to 7) in those images.
struct tagHfcCtrlKeyboardNote {
  int32_t image1;
  int32_t image2;
  int32_t bits;
  int32_t reserved;
};

struct tagHfcCtrlKeyboardParam {
  int32_t x, y, w, h;  // w 0: the strip's width; h 0: its height / 8
  CHfcBmp* keys;       // required: eight keyboard images stacked
  int32_t reserved[4];
  int32_t noteCount;
  int32_t imageCount;
  tagHfcRect* imageRects;        // only left and right are read
  tagHfcCtrlKeyboardNote* notes;  // noteCount entries
  unsigned char* pixelMap;        // w x h note indexes, 255: no key
  int32_t baseNote;
};

class CHfcCtrlKeyboard : public CHfcControl {
public:
  static constexpr int kKeyDown = static_cast<int>(0x80000000u);
  static constexpr int kNoNote = 255;
  static constexpr uint32_t kRedrawMark = 0x80000000u;

  ~CHfcCtrlKeyboard() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Update(bool force, bool copyToWindow) override;
  void SetIntValue(int v, bool redraw) override;
  // Refused, with a debug message, for a missing record or strip, and for
  // tables that name images, notes or state bits outside their ranges.
  virtual bool Create(tagHfcCtrlKeyboardParam* param, int id, int sub);

  void KeyOn(int note);
  void KeyOff(int note);
  // -1 outside the control or on no key.
  int GetNoteByPosition(int x, int y) const;
  uint32_t GetImageState(int image) const { return mStates[static_cast<size_t>(image)]; }
  // The horizontal extent the last Draw painted (control-local).
  const tagHfcRect& GetDirtyRange() const { return mDirty; }

private:
  const char* CheckTables(const tagHfcCtrlKeyboardParam& p, int w, int h) const;
  int NoteAt(int x, int y) const;
  void Report(int value);

  tagHfcCtrlKeyboardParam mParam{};
  int mNoteUnder = kNoNote;
  int mSounding = kNoNote;
  std::vector<uint32_t> mStates;
  tagHfcRect mDirty = {0, 0, 0, 0};
};

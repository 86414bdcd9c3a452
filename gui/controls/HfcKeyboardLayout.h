#pragma once
// The on-screen keyboard's layout: 88 keys from A0, one key image per white
// key (52), the note table and the pixel map the keyboard control reads,
// and the eight keyboard images of its strip painted from the same layout.
//
// A white key sets state bit 1 of its own image. A black key lies over the
// edge of two white keys' images and sets one bit in both: 2 for the even
// black keys (counted from the left), 4 for the odd ones, so that the two
// black keys at the edges of one image never share a bit. Frame f of the
// strip shows, in every image, the white key pressed when f has bit 1 and
// each black key's half pressed when f has that key's bit.

#include "gui/controls/HfcCtrlKeyboard.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHfcBmp;

struct tagHfcKeyboardGeometry {
  int32_t whiteWidth, whiteHeight;  // white keys: the keyboard's height
  int32_t blackWidth, blackHeight;  // black width even, below the white width
};

class CHfcKeyboardLayout {
public:
  static constexpr int kKeys = 88;
  static constexpr int kWhiteKeys = 52;
  static constexpr int kFirstNote = 21;  // A0

  // The geometry whose eight images fill a strip of that size: white keys
  // fill its width, black keys five eighths of a white key in both ways.
  static tagHfcKeyboardGeometry GeometryForStrip(int stripWidth, int stripHeight);
  // False for a geometry the layout cannot use.
  bool Build(const tagHfcKeyboardGeometry& geometry);
  // The eight keyboard images stacked, each whiteHeight high.
  std::unique_ptr<CHfcBmp> PaintStrip() const;
  // A record for the keyboard control at (x, y) drawing from strip; the
  // tables stay with this layout, which must outlive the control.
  tagHfcCtrlKeyboardParam Param(int x, int y, CHfcBmp* strip);

  int Width() const { return kWhiteKeys * mGeometry.whiteWidth; }
  int Height() const { return mGeometry.whiteHeight; }
  const std::vector<tagHfcRect>& Images() const { return mImages; }
  const std::vector<tagHfcCtrlKeyboardNote>& Notes() const { return mNotes; }
  const std::vector<unsigned char>& PixelMap() const { return mMap; }
  static bool IsBlack(int note);

private:
  tagHfcKeyboardGeometry mGeometry{};
  std::vector<tagHfcRect> mImages;
  std::vector<tagHfcCtrlKeyboardNote> mNotes;
  std::vector<unsigned char> mMap;
  std::vector<int> mBlackEdge;  // per note: the white edge a black key sits on, else -1
};

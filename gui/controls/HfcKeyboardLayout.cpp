/*
 * Computes a piano keyboard's key rectangles, a map from pixel to note and a matching picture
 * strip. Build must succeed first, since it fills the tables that PaintStrip and Param read. The
 * strip holds eight frames of the whole keyboard, one for each combination of three press bits.
 */
#include "gui/controls/HfcKeyboardLayout.h"

#include "gui/HfcBmp.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFF4F4F4, kWhitePressed = 0xFF9CC8FF, kEdge = 0xFF202020;
constexpr uint32_t kBlack = 0xFF181818, kBlackPressed = 0xFF3C78D0;

}  // namespace

bool CHfcKeyboardLayout::IsBlack(int note) {
  // The remainder counts semitones from C, so the five values below are the sharps; note is an
  // index from the first key.
  const int pc = (kFirstNote + note) % 12;
  return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

tagHfcKeyboardGeometry CHfcKeyboardLayout::GeometryForStrip(int stripWidth, int stripHeight) {
  const int32_t whiteWidth = stripWidth / kWhiteKeys, whiteHeight = stripHeight / 8;
  // Halving and doubling makes the black width even: a white width of 22 gives 13, then 12.
  return {whiteWidth, whiteHeight, whiteWidth * 5 / 8 / 2 * 2, whiteHeight * 5 / 8};
}

bool CHfcKeyboardLayout::Build(const tagHfcKeyboardGeometry& g) {
  // Checked before anything changes, so a refusal keeps the earlier layout. An even black width
  // splits equally around a white edge.
  if (g.whiteWidth <= 0 || g.whiteHeight <= 0 || g.blackWidth <= 0 || g.blackWidth % 2 != 0 ||
      g.blackWidth >= g.whiteWidth || g.blackHeight <= 0 || g.blackHeight >= g.whiteHeight) {
    return false;
  }
  mGeometry = g;
  mImages.clear();
  mNotes.clear();
  mBlackEdge.assign(kKeys, -1);
  for (int i = 0; i < kWhiteKeys; ++i) mImages.push_back({i * g.whiteWidth, 0, (i + 1) * g.whiteWidth, g.whiteHeight});
  int whites = 0, blacks = 0;
  for (int n = 0; n < kKeys; ++n) {
    if (IsBlack(n)) {
      // A black key lies over the white keys on both sides, so the range must begin and end with a
      // white one. Bits 2 and 4 alternate, so the black keys on either side of a white key have
      // different bits.
      mNotes.push_back({whites - 1, whites, blacks % 2 == 0 ? 2 : 4, 0});
      mBlackEdge[static_cast<size_t>(n)] = whites;
      ++blacks;
    } else {
      mNotes.push_back({whites, -1, 1, 0});
      ++whites;
    }
  }
  // White keys first, then the black keys over them.
  const int w = Width(), h = Height(), half = g.blackWidth / 2;
  mMap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<int> whiteNote;
  for (int n = 0; n < kKeys; ++n) {
    if (!IsBlack(n)) whiteNote.push_back(n);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      mMap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<unsigned char>(whiteNote[static_cast<size_t>(x / g.whiteWidth)]);
    }
  }
  for (int n = 0; n < kKeys; ++n) {
    const int edge = mBlackEdge[static_cast<size_t>(n)];
    if (edge < 0) continue;
    for (int y = 0; y < g.blackHeight; ++y) {
      // Centred on the edge: with white width 22 and black width 12, edge 1 covers columns 16 to
      // 27.
      for (int x = edge * g.whiteWidth - half; x < edge * g.whiteWidth + half; ++x) {
        mMap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<unsigned char>(n);
      }
    }
  }
  return true;
}

std::unique_ptr<CHfcBmp> CHfcKeyboardLayout::PaintStrip() const {
  const int w = Width(), h = Height();
  auto strip = std::make_unique<CHfcBmp>();
  if (mMap.empty() || !strip->Create(w, h * 8)) return nullptr;
  uint32_t* pixels = strip->LockPixels();
  // A row may be longer than w pixels, so the stride comes from its bytes, 4 per pixel.
  const int stride = strip->GetRowBytes() / 4;
  for (int frame = 0; frame < 8; ++frame) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int note = mMap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        // Frame 5 is 1 + 4: it shows the white keys pressed and, of the black ones, those with bit
        // 4.
        const bool pressed = (frame & mNotes[static_cast<size_t>(note)].bits) != 0;
        uint32_t colour = 0;
        if (IsBlack(note)) {
          colour = pressed ? kBlackPressed : kBlack;
        } else {
          colour = x % mGeometry.whiteWidth == mGeometry.whiteWidth - 1 ? kEdge : (pressed ? kWhitePressed : kWhite);
        }
        pixels[static_cast<size_t>(frame * h + y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = colour;
      }
    }
  }
  strip->UnlockPixels();
  return strip;
}

tagHfcCtrlKeyboardParam CHfcKeyboardLayout::Param(int x, int y, CHfcBmp* strip) {
  tagHfcCtrlKeyboardParam p{};
  p.x = x, p.y = y, p.keys = strip, p.noteCount = kKeys, p.imageCount = kWhiteKeys;
  // These point into this object's vectors, so they hold only while it lives and until the next
  // successful Build.
  p.imageRects = mImages.data(), p.notes = mNotes.data(), p.pixelMap = mMap.data(), p.baseNote = kFirstNote;
  return p;
}

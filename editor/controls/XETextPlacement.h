#pragma once
// Where the editor's boxes put one line of bitmap text: horizontally by an
// alignment and an offset within a width, vertically within a height.

#include <cstdint>

struct tagHfcBmpFontInfo;

struct SXETextPlacement {
  tagHfcBmpFontInfo* font = nullptr;
  uint32_t colour = 0;
  int hAlign = 0, hOffset = 0, vAlign = 0, vOffset = 0;
};

// Alignment 2 right: the width loses the offset, the text ends there;
// 1 centre: the offset plus half of what is left on both sides of it, when
// anything is; 0 left: at the offset, the width losing it; other: 0.
inline int XETextX(int hAlign, int hOffset, int* width, int textWidth) {
  switch (hAlign) {
    case 2: *width -= hOffset; return *width - textWidth;
    case 1: {
      const int spare = *width - 2 * hOffset - textWidth;
      return hOffset + (spare > 0 ? spare / 2 : 0);
    }
    case 0: *width -= hOffset; return hOffset;
    default: return 0;
  }
}

// 2 bottom, 1 centre, 0 top, each moved by the offset; other: 0.
inline int XETextY(int vAlign, int vOffset, int height, int textHeight) {
  switch (vAlign) {
    case 2: return height - textHeight - vOffset;
    case 1: return (height - textHeight) / 2 + vOffset;
    case 0: return vOffset;
    default: return 0;
  }
}

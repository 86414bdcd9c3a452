#pragma once
// A box drawn narrower than its picture: the picture's left part, then its
// last columns (the frame and the face's shading beside it), so that the
// narrowed box still ends with its frame rather than being cut.

#include <algorithm>

inline constexpr int kXEArtRightEdge = 2;

// copy(x, width, fromX) draws `width` columns of the picture, taken from
// column fromX, at x within the box.
template <typename Copy>
void XEDrawNarrowedArt(int boxWidth, int artWidth, Copy copy) {
  const int edge = boxWidth < artWidth ? std::min(boxWidth, kXEArtRightEdge) : 0;
  copy(0, boxWidth - edge, 0);
  if (edge > 0) copy(boxWidth - edge, edge, artWidth - edge);
}

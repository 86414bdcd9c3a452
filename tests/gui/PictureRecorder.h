#pragma once
// A drawing context that notes each picture drawn on it whole and where its
// corner went, and draws it: a test asks whether a layer drew a picture, be
// its pixels what they may (a picture may show nothing of its own).

#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"

#include <algorithm>
#include <vector>

namespace guitest {

class CPictureRecorder : public CHfcOffscreenContext {
public:
  CPictureRecorder(int width, int height) : CHfcOffscreenContext(width, height) {}

  using CHfcOffscreenContext::CopyBmp;
  void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) override {
    if (bmp && sx == 0 && sy == 0 && w == bmp->GetWidth() && h == bmp->GetHeight()) mDrawn.push_back({bmp, x, y});
    CHfcOffscreenContext::CopyBmp(x, y, w, h, bmp, sx, sy);
  }

  // Whether the picture was drawn whole with its corner at (x, y).
  bool Drew(const CHfcBmp* bmp, int x, int y) const {
    return std::any_of(mDrawn.begin(), mDrawn.end(),
                       [&](const SDrawn& d) { return d.bmp == bmp && d.x == x && d.y == y; });
  }

private:
  struct SDrawn {
    const CHfcBmp* bmp;
    int x, y;
  };
  std::vector<SDrawn> mDrawn;
};

}  // namespace guitest

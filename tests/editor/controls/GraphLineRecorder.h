#pragma once
// A drawing context that keeps every line drawn, with the pen it was drawn
// with, and every bitmap copy, and draws nothing: what a graph drew is read
// back as lines and copies.

#include "gui/HfcDrawContext.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace graphtest {

class CLineRecorder : public CHfcDrawContext {
public:
  struct SLine {
    float x0, y0, x1, y1;
    uint32_t colour;
    float width;
  };
  struct SCopy {
    int x, y, w, h;
    CHfcBmp* bmp;
    int sx, sy;
  };
  CLineRecorder() : CHfcDrawContext(static_cast<const platform::SPixelBuffer*>(nullptr)) {}
  void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) override {
    copies.push_back({x, y, w, h, bmp, sx, sy});
  }
  using CHfcDrawContext::CopyBmp;
  void MoveTo(float x, float y) override { mAt = {x, y}; }
  void LineTo(float x, float y) override {
    lines.push_back({mAt.first, mAt.second, x, y, GetPenColor(), GetPenWidth()});
    mAt = {x, y};
  }
  using CHfcDrawContext::LineTo;
  using CHfcDrawContext::MoveTo;
  // The lines drawn with a pen of this width.
  std::vector<SLine> Width(float w) const { return Where([w](const SLine& l) { return l.width == w; }); }
  // The lines drawn in this colour.
  std::vector<SLine> Colour(uint32_t c) const { return Where([c](const SLine& l) { return l.colour == c; }); }
  template <typename Pred>
  std::vector<SLine> Where(Pred pred) const {
    std::vector<SLine> out;
    for (const SLine& l : lines) {
      if (pred(l)) out.push_back(l);
    }
    return out;
  }

  // The copies from this bitmap.
  std::vector<SCopy> From(const CHfcBmp* bmp) const {
    std::vector<SCopy> out;
    for (const SCopy& c : copies) {
      if (c.bmp == bmp) out.push_back(c);
    }
    return out;
  }

  std::vector<SLine> lines;
  std::vector<SCopy> copies;

private:
  std::pair<float, float> mAt{0, 0};
};

}  // namespace graphtest

#pragma once
// A drawing context that keeps every line drawn, with the pen it was drawn
// with, and draws nothing: what a graph drew is read back as lines.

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
  CLineRecorder() : CHfcDrawContext(static_cast<const platform::SPixelBuffer*>(nullptr)) {}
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

  std::vector<SLine> lines;

private:
  std::pair<float, float> mAt{0, 0};
};

}  // namespace graphtest

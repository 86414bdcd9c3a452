#pragma once
// The editor window fixture with a listener that writes the graphs' value
// records out as their words, and what the graphs drew read back.

#include "tests/editor/controls/EditorControlFixtures.h"

#include <cstdint>
#include <string>

namespace graphtest {

// Reports a graph's value record as "ptr a b c" (its first three words) and
// hovering moves as "move x y"; with `apply` it sets the record back, as
// owners do.
class CGraphRecorder : public ctltest::CRecorder {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl* c, void* p) override {
    const auto* w = static_cast<const int32_t*>(p);
    Add("ptr " + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2]));
    if (apply) c->SetPtrValue(p, true);
  }
  bool OnHfcCtrlMouseMove(CHfcControl*, int x, int y, int) override {
    Add("move " + std::to_string(x) + " " + std::to_string(y));
    return false;
  }
};

class CGraphTest : public edtest::CEditorWindowTest {
protected:
  // Places a made graph and reports it to the graph recorder.
  template <typename Graph>
  Graph* Put(Graph* g) {
    if (Own(g)) g->mListener = &values;
    return g;
  }
  // Draws the control afresh and reads one pixel of the layer.
  uint32_t At(CHfcControl* c, int x, int y) { return Pixel(c, x, y); }
  // Counts the pixels of a rectangle of the layer for which pred holds.
  template <typename Pred>
  int Count(int left, int top, int right, int bottom, Pred pred) {
    int n = 0;
    CHfcBmp* b = layer.GetBuffer()->GetBmp();
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += pred(b->GetPixel(x, y)) ? 1 : 0;
    }
    return n;
  }
  // Draws the control into a cleared layer.
  void Redraw(CHfcControl* c) {
    layer.GetBuffer()->ClearRect(0, 0, kWidth, kHeight);
    c->Update(true, false);
  }

  CGraphRecorder values;
};

}  // namespace graphtest

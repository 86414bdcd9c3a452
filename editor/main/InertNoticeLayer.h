#pragma once
// What the editor of an instance that stands back for another shows: the
// panel veiled, and over its middle a box in the look of the panel's other
// notices saying why the instance does nothing and when it becomes live.
// It takes every click: the panel under it has no instrument to talk to.
// The editor opens it, feeds it and closes it on its idle tick.

#include "editor/shell/ModalLayer.h"
#include "foundation/HfcGeometry.h"

#include <string>
#include <vector>

class InertNoticeLayer : public ModalLayer {
public:
  static constexpr int kWidth = 460, kInset = 14, kLineHeight = 15, kParagraphGap = 8;
  static constexpr const char* kTitle = "This instance is inert";

  // Redraws when it says something else.
  void Report(const std::string& text);
  const std::string& Shown() const { return mText; }
  // The box in the layer, for the text shown.
  tagHfcRect Box() const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  void OnRefresh() override;

private:
  // The title, then the text's paragraphs wrapped to the box, with an empty
  // line between paragraphs.
  std::vector<std::string> Lines() const;

  std::string mText;
};

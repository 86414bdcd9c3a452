#pragma once
// The progress of a long exchange with the instrument, shown in the editor
// while it runs (a connection's synchronisation, the host's song being sent):
// a box over the middle of the panel with the progress window's two-line
// text and its bar; between exchanges, a notice in the same box. It takes no input: the panel stays usable around it. The
// main window opens it, feeds it and closes it on its idle tick, from what
// the progress window shows (platform/ProgressWindow.h).

#include "editor/shell/XELayerBase.h"
#include "platform/ProgressWindow.h"

class ProgressLayer : public XELayerBase {
public:
  static constexpr int kWidth = 320, kHeight = 64;
  // The percentage of a report that is a notice, shown without the bar.
  static constexpr int32_t kNoBar = -1;

  // Redraws when it says something else.
  void Report(const platform::SShownProgress& progress);
  const platform::SShownProgress& Shown() const { return mShown; }

  void OnRefresh() override;

private:
  platform::SShownProgress mShown;
};

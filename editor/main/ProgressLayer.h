#pragma once
// The progress of a long exchange with the instrument, shown in the editor
// while it runs (a connection's synchronisation, the host's song being sent):
// a box over the middle of the panel with the progress window's two-line
// text and its bar. Between exchanges a notice that lasts (what of the host's
// the instrument lacks) stands in a box of its own beside the LCD, where no
// view has a control, its words wrapped to the box. It takes no input: the
// panel stays usable around it. The main window opens it, feeds it and closes
// it on its idle tick, from what the progress window shows
// (platform/ProgressWindow.h).

#include "editor/shell/XELayerBase.h"
#include "foundation/HfcGeometry.h"
#include "platform/ProgressWindow.h"

#include <string>
#include <vector>

struct tagHfcBmpFontInfo;

class ProgressLayer : public XELayerBase {
public:
  static constexpr int kWidth = 320, kHeight = 64;
  // The notice's box: right of the LCD, above the mode tabs.
  static constexpr int kNoticeLeft = 704, kNoticeTop = 4, kNoticeWidth = 104, kNoticeMaxHeight = 84;
  static constexpr int kInset = 8, kLineHeight = 13;
  // The percentage of a report that is a notice, shown without the bar.
  static constexpr int32_t kNoBar = -1;

  // Where the box of the report stands in the window.
  static tagHfcRect Bounds(const platform::SShownProgress& progress);
  // A notice's lines as the box shows them: its words, each line as many as
  // the box holds.
  static std::vector<std::string> NoticeLines(const std::string& text);
  // The same for a box whose lines hold room pixels.
  static std::vector<std::string> WrappedLines(const std::string& text, int room);
  // The boxes' look, which the panel's other notices share. Opaque: the
  // panel's texts behind must not show through what they say.
  static constexpr uint32_t kBoxColour = 0xFF202430;
  static constexpr uint32_t kFrameColour = 0xFF8890A0;
  static constexpr uint32_t kTextColour = 0xFFE0E4EC;
  static const tagHfcBmpFontInfo* TextFont();

  // Redraws when it says something else.
  void Report(const platform::SShownProgress& progress);
  const platform::SShownProgress& Shown() const { return mShown; }

  void OnRefresh() override;

private:
  platform::SShownProgress mShown;
};

// The whole main window as the editor shows it after its first ticks, over
// the simulated instrument, compared with its reference image: the panel's
// picture, its switches, LCD, knobs, keyboard and wheels, and the mode tab
// of the instrument's mode, pixel for pixel.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the reference anew, on purpose only.

#include "tests/editor/main/PanelFixture.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FrontPanelSnapshot = paneltest::PanelTest;

TEST_F(FrontPanelSnapshot, TheWholeMainWindowAfterTheFirstTicks) {
  for (int i = 0; i < 3; ++i) Tick();
  const std::vector<uint32_t> pixels = host.Snapshot();
  guitest::ExpectMatchesReference(pixels, testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight,
                                  PV_EDITORMAIN_REFERENCE_DIR "/front_panel.png", [](int, int) { return false; });
}

}  // namespace

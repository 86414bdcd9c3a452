// The sound browser as the window shows it, compared with its reference
// image: the veil, the tab, the filter switches with a category and a bank
// chosen, the list with a picked sound, its display, OK and Cancel; every
// text on it whole and readable.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the reference anew, on purpose only.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "model/ISection.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/gui/SnapshotCheck.h"

namespace {

using namespace browsertest;

TEST_F(SoundBrowserTest, SnapshotOfTheSoundBrowser) {
  for (int p = 0; p < 40; ++p) Program(0, p)[kProgramCategoryByte] = 4;
  Program(0, 12)[kProgramCategoryByte] = 4 | 1 << 5;
  const char* const subs[] = {"Analog", "Digital", "Pad", "Sweep", "Bell", "Noise", "Sequence", "Other"};
  for (int i = 0; i < 8; ++i) Synth().GetGlobal()->PutParamS(static_cast<int32_t>(0x90000020u + 8 * 4 + i), subs[i]);
  ASSERT_NE(nullptr, Open());
  host.ClickControl(Page()->CategorySwitch(5));
  host.ClickControl(Page()->BankSwitch(1));
  Tick();
  ClickItem(12);
  Tick();
  const std::vector<uint32_t> pixels = host.Snapshot();
  guitest::ExpectMatchesReference(pixels, testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight,
                                  PV_EDITORBROWSERS_REFERENCE_DIR "/sound_browser.png", [](int, int) { return false; });
  // The category names whole, "Strings/Brass/Woodwind" the longest, and
  // every text standing out from what is behind it.
  texttest::ExpectTextsFit(Page());
  texttest::ExpectLegibleText([this] { return host.Snapshot(); }, testsupport::CBrowserPageHost::kWidth);
}

}  // namespace

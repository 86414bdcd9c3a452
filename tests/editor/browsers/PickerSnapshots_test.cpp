// A red picker and a parameter picker as the window shows them, compared
// with their reference images: the veil, the tab, the menu, the list with
// the current value selected (and unaccepted sources dimmed, yet readable),
// the scroll bar and the switches; every text on them whole and standing out
// from what is behind it. The art is antialiased by the 2D library at build time,
// so its pixels may differ a little between library versions.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the references anew, on purpose only.

#include "editor/browsers/CategoryBrowsers.h"
#include "editor/browsers/ParamBrowsers.h"
#include "tests/editor/browsers/PickerFixture.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PickerSnapshots : public pickertest::CPickerTest {
protected:
  // The picker pixel for pixel, and its texts readable (and, where it has
  // captions of its own, whole).
  void ExpectMatches(const char* name, bool captions) {
    const std::vector<uint32_t> pixels = host.Snapshot();
    guitest::ExpectMatchesReference(pixels, testsupport::CBrowserPageHost::kWidth,
                                    testsupport::CBrowserPageHost::kHeight,
                                    std::string(PV_EDITORBROWSERS_REFERENCE_DIR "/") + name,
                                    [](int, int) { return true; });
    if (captions) texttest::ExpectTextsFit(host.Page());
    texttest::ExpectLegibleText([this] { return host.Snapshot(); }, testsupport::CBrowserPageHost::kWidth);
  }
};

TEST_F(PickerSnapshots, AnEffectPickerWithADelayChosen) {
  XESynthLayer probe(f.synth.get());
  probe.PutParamValue(eModeProgPlay, 0xA01, 92);
  ASSERT_TRUE(Open(new EffectBrowser(f.synth.get(), eModeProgPlay, 0xA01, "Select Effect")));
  Choose(Menu(ValuePickerFrame::kIdCategoryMenu), 9);  // "Delay"
  ClickItem(4);
  host.Tick();
  ExpectMatches("effect_picker.png", true);
}

TEST_F(PickerSnapshots, AModulationSourcePicker) {
  XESynthLayer probe(f.synth.get());
  probe.PutParamValue(eModeProgEdit, 0x0108, 9);
  ASSERT_TRUE(Open(new ParamBrowserForAMSSource(f.synth.get(), eModeProgEdit, 0x0108, "Select AMS Source"),
                   pickertest::kParamLayout));
  host.Tick();
  ExpectMatches("ams_source_picker.png", false);
}

}  // namespace

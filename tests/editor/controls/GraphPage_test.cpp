// A page of the editor's graphs, each made by the factory over the page's
// picture and set to values a program might hold, drawn with the generated
// art and compared with the reference image beside this test. The art and
// the graphs' lines are drawn by the 2D library, whose versions may differ a
// little. Set PV_UPDATE_GUI_SNAPSHOTS=1 to write the reference anew, on
// purpose only.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "tests/editor/controls/EditorControlFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GraphPageTest : public edtest::CEditorWindowTest {
protected:
  void SetUp() override {
    edtest::CEditorWindowTest::SetUp();
    background = guitest::MakeBmp(kWidth, kHeight, [](int, int y) { return 0xFFB4BCC8u - (y / 40) * 0x00030303u; });
    layer.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, background.get(), 0, 0);
    factory.mBackBmp = background.get();
    Build();
  }

  void Build() {
    // A filter envelope: attack up, decay, a held sustain, release down.
    CXBCtrlEnvelopeGraph* filter = Own(factory.CreateEnvelopeGraph(10, 10, 1, 1));
    const tagEnvelopeValue shape[6] = {{0, 99, 0},    {1, 198, 40}, {2, 140, 90},
                                       {3, 120, 120}, {4, 120, 60}, {5, 60, 160}};
    for (const tagEnvelopeValue& v : shape) filter->SetEnvelopeValue(&v, true);
    filter->SetActivePoint(2, false);
    // An amplifier envelope.
    CXBCtrlEnvelopeGraph* amp = Own(factory.CreateEnvelopeGraph(170, 10, 2, 2));
    const tagEnvelopeValue amplitude[6] = {{0, 0, 0},     {1, 198, 20}, {2, 150, 70},
                                           {3, 130, 100}, {4, 130, 50}, {5, 0, 120}};
    for (const tagEnvelopeValue& v : amplitude) amp->SetEnvelopeValue(&v, true);
    amp->Disable(true);
    // The filter graphs: low-pass with some resonance, band-pass, a thumbnail.
    CXBCtrlRK07FilterGraph* low = Own(factory.CreateRK07FilterGraph(10, 100, 0xff4e62db, 3));
    const tagFilterValue lowPoint{0, 99 + 60, 2 * 70};
    low->SetFilterValue(&lowPoint, true);
    CXBCtrlRK07FilterGraph* band = Own(factory.CreateRK07FilterGraph(90, 100, 0xffffffff, 4));
    const tagFilterValue bandPoint{0, 99 + 30, 2 * 45};
    band->SetFilterValue(&bandPoint, true);
    band->SetFilterType(2, true);
    CXBCtrlRK07FilterGraph* mini = Own(factory.CreateMiniRK07FilterGraph(170, 100, 5));
    mini->SetFilterValue(&lowPoint, true);
    Own(factory.CreateMiniEnvelopeGraph(230, 100, 0, 6));
    // Key tracking and velocity lanes.
    CXBCtrlKeyTrkGraph* keys = Own(factory.CreateKeyTrkGraph(10, 160, 1, 7));
    const tagKeyTrkValue track[4] = {{0, 36, -40, 0}, {1, 60, 50, 0}, {2, 84, -30, 0}, {3, 0, 99, 0}};
    keys->SetKeyTrkAllValue(track, true);
    CXBCtrlVeloZoneGraph* zones = Own(factory.CreateVeloZoneGraph(340, 10, 8));
    const int bottoms[4] = {100, 70, 40, 1};
    for (int i = 0; i < 4; ++i) {
      tagVeloZoneValue v{};
      v.index = i, v.zoneOn = 1, v.bottomVelocity = bottoms[i], v.xfadeRange = i == 3 ? 0 : 8;
      v.xfadeCurve = i % 2, v.graphTopVelocity = 127, v.graphBottomVelocity = 0, v.oscMode = 1;
      zones->SetVeloZoneValue(&v, true);
    }
  }

  std::vector<uint32_t> Render() {
    for (CHfcControl* c : layer.GetControls()) c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return host.Snapshot();
  }
};

TEST_F(GraphPageTest, PageMatchesTheReference) {
  ASSERT_EQ(owned.size(), 8u) << "every factory call made its graph";
  const std::string reference = std::string(PV_EDITORCONTROLS_REFERENCE_DIR) + "/graph_page.png";
  guitest::ExpectMatchesReference(Render(), kWidth, kHeight, reference, [](int, int) { return true; });
}

}  // namespace

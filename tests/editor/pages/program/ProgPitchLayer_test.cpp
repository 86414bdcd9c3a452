// The Program tab's Pitch page over the simulated instrument: the velocity
// layers of both oscillators bound by their formula, the pitch EG graph tied
// to its points' parameters, the six sub-pages, and edits from the page and
// from the instrument's panel.

#include "tests/editor/pages/program/ProgPageFixture.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/UIFormUtils.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/shell/GraphManagers.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <string>
#include <vector>

namespace {

using namespace progpagetest;

// Adds the two things the tests on this page share: finding the envelope graph and dragging one of
// its points by pixels. Parameter ids follow a fixed layout in which the second oscillator's lie
// 0x1000 above the first's.
class ProgPitchPage : public ProgOnePageTest<ProgPitchLayer, kPitchPage> {
protected:
  // Null when the control is missing or is not an envelope graph. The id 0x10000 lies just past
  // the 16-bit parameter ids: it names the control and no parameter.
  CXBCtrlEnvelopeGraph* Graph() const { return dynamic_cast<CXBCtrlEnvelopeGraph*>(Control(0x10000)); }
  // Drags an envelope point by (dx, dy) pixels, as the user does.
  void DragPoint(int index, int dx, int dy) {
    CXBCtrlEnvelopeGraph* graph = Graph();
    const tagHfcPoint p = graph->GetPoint(index);
    // The point shares its coordinates with mRect, so subtracting the rectangle's corner leaves
    // its offset inside the graph, to which the position from GetParam is added. With mRect.left
    // 100 and p.x 130, the press lands 30 pixels into the graph.
    const int x = graph->GetParam().x - graph->mRect.left + p.x;
    const int y = graph->GetParam().y - graph->mRect.top + p.y;
    Drag(graph, x, y, x + dx, y + dy);
  }
};

TEST_F(ProgPitchPage, EachVelocityLayerOfBothOscillatorsIsBound) {
  for (int osc = 0; osc < 2; ++osc) {
    for (int layer = 0; layer < 4; ++layer) {
      // Six ids per layer, of which the first three are checked. Layer 1 of the second oscillator
      // gives 0x300 + 6 + 0x1000 = 0x1306, so its switch, list and sound box are 0x1306, 0x1307
      // and 0x1308.
      const int base = 0x300 + 6 * layer + 0x1000 * osc;
      const struct {
        int id;
        bool (*isKind)(const CHfcControl*);
      } controls[] = {
          {base, [](const CHfcControl* c) { return dynamic_cast<const CHfcCtrlSwitch*>(c) != nullptr; }},
          {base + 1, [](const CHfcControl* c) { return dynamic_cast<const XEDropdownList*>(c) != nullptr; }},
          {base + 2, [](const CHfcControl* c) { return dynamic_cast<const XESoundSelector*>(c) != nullptr; }},
      };
      for (const auto& row : controls) {
        SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << row.id);
        CHfcControl* control = Control(row.id);
        ASSERT_NE(nullptr, control);
        EXPECT_TRUE(row.isKind(control));
        const SParamIdInfo bound = page->GetParameterIdByControl(control);
        ASSERT_NE(nullptr, bound.section);
        // The id alone would not prove the binding, as the play data uses 0x300 to 0x302 too; the
        // section must be the one that owns the id in program edit.
        EXPECT_EQ(Owner(page, eModeProgEdit, row.id), bound.section);
        EXPECT_EQ(row.id, bound.paramId);
      }
    }
  }
}

TEST_F(ProgPitchPage, ThePitchEGGraphIsTiedToItsPointsParameters) {
  ASSERT_NE(nullptr, Graph());
  // The graph itself is bound to no parameter, because one control stands for several; the
  // manager's id lists make the link instead.
  EXPECT_EQ(SParamIdInfo{}, page->GetParameterIdByControl(Graph()));
  ASSERT_EQ(1u, page->mEnvelopeGraphManagers.size());
  EnvelopeGraphManager* manager = page->mEnvelopeGraphManagers.front();
  EXPECT_EQ(Graph(), manager->mGraph);
  // An entry of -1 means that the point has no such parameter. Point 0 has only a level, point 3
  // only a time (0x105), point 4 neither, and point 5 both.
  const int levels[6] = {0x100, 0x102, 0x104, -1, -1, 0x107};
  const int times[6] = {-1, 0x101, 0x103, 0x105, -1, 0x106};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(levels[i], GraphIdAt(manager->mLevelIds, i)) << "level of point " << i;
    EXPECT_EQ(times[i], GraphIdAt(manager->mTimeIds, i)) << "time of point " << i;
  }
}

TEST_F(ProgPitchPage, TheSixSubPagesComeFromTheirFormsInProgramEdit) {
  // Listed in tab order, which is not numeric order: tab 1 comes from form 1046.
  const int forms[] = {1043, 1046, 1044, 1047, 1045, 1048};
  ASSERT_NE(nullptr, page->mSublevelTab);
  ASSERT_EQ(6, page->mSublevelTab->GetNumberOfPages());
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(testing::Message() << "tab " << t);
    CTabPageLayer* sub = page->mSublevelTab->GetTabPageLayer(t);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(eModeProgEdit, sub->GetTargetMode());
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(forms[t]);
    ASSERT_NE(nullptr, form);
    int bound = 0;
    for (int i = 0; i < form->itemCount; ++i) {
      const UI_FORMINFO& item = form->items[i];
      const int cls = UI_FORM_Utils::GetItemClassInt(item);
      // Items without a parameter and the two special classes are left out of the lookup by
      // parameter id.
      if (item.paramId == -1 || cls == UI_FORM_Utils::kClassKeyTrk || cls == UI_FORM_Utils::kClassVeloZone) continue;
      Z52407::ISection* owner = Owner(sub, eModeProgEdit, item.paramId);
      EXPECT_NE(nullptr, owner) << std::hex << item.paramId;
      std::list<ControlId> controls;
      sub->GetCtrlIdListByParamId(controls, SParamIdInfo{owner, item.paramId});
      EXPECT_FALSE(controls.empty()) << std::hex << item.paramId;
      ++bound;
    }
    // Keeps a form whose items were all skipped from passing unchecked.
    EXPECT_GT(bound, 0);
  }
}

TEST_F(ProgPitchPage, AClickOnALayerSwitchTogglesItOnTheInstrument) {
  PanelChange(page, eModeProgEdit, 0, 0);  // Single: the OSC1 layers take part
  Tick();
  constexpr int kMidHigh = 0x306;
  CHfcControl* layerSwitch = Control(kMidHigh);
  ASSERT_NE(nullptr, layerSwitch);
  // Two rounds cover both directions, and the switch ends where it began. The value is 0 or 1, so
  // 1 - before is its opposite.
  for (int round = 0; round < 2; ++round) {
    const int before = Value(kMidHigh);
    host.ClickControl(layerSwitch);
    Tick();
    EXPECT_EQ(1 - before, Value(kMidHigh));
    EXPECT_EQ(1 - before, InstrumentValue(eModeProgEdit, kMidHigh));
    EXPECT_EQ(1 - before, layerSwitch->GetIntValue());
  }
}

TEST_F(ProgPitchPage, DraggingAnEnvelopePointWritesItsLevelAndTime) {
  // The points far enough apart to be grabbed one by one.
  for (int time : {0x101, 0x103, 0x105}) Put(page, eModeProgEdit, time, 99);
  // With the level at 0 and the time at 99, a drag up and to the left must show as a level above 0
  // and a time below 99.
  Put(page, eModeProgEdit, 0x102, 0);
  Tick();
  // Both belong to point 2, and neither may change when another point is dragged.
  const int level3 = Value(0x104);
  const int time2 = Value(0x103);
  // Point 1: up and to the left.
  DragPoint(1, -6, -10);
  EXPECT_GT(Value(0x102), 0);
  EXPECT_LT(Value(0x101), 99);
  EXPECT_EQ(time2, Value(0x103));
  EXPECT_EQ(Value(0x102), InstrumentValue(eModeProgEdit, 0x102));
  EXPECT_EQ(Value(0x101), InstrumentValue(eModeProgEdit, 0x101));
  // Point 3 has a time only.
  const int before = Value(0x105);
  // The downward 12 pixels have no parameter to go to; only the time may change, and the level of
  // point 2 must stay.
  DragPoint(3, -8, 12);
  EXPECT_NE(before, Value(0x105));
  EXPECT_EQ(Value(0x105), InstrumentValue(eModeProgEdit, 0x105));
  EXPECT_EQ(level3, Value(0x104));
  // Point 4 has no parameter at all.
  const size_t mark = Sent();
  tagEnvelopeValue point4{4, 150, 50};
  // The value goes straight to the page's handler, so the check does not depend on whether the
  // graph lets this point be grabbed.
  page->OnHfcCtrlPtrValueChanged(Graph(), &point4);
  Tick();
  EXPECT_EQ(mark, Sent()) << "nothing was sent";
}

TEST_F(ProgPitchPage, APanelChangeMovesTheControlsAtTheNextTick) {
  PanelChange(page, eModeProgEdit, 0, 0);
  Tick();
  const struct {
    int id;
    int value;
  } changes[] = {{0x300, 1}, {0x301, 1}, {0x30C, 0}, {0x30C, 1}};
  for (const auto& change : changes) {
    SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << change.id);
    CHfcControl* control = Control(change.id);
    ASSERT_NE(nullptr, control);
    const int before = Value(change.id);
    if (before == change.value) continue;
    PanelChange(page, eModeProgEdit, change.id, change.value);
    EXPECT_EQ(before, control->GetIntValue()) << "not before the tick";
    Tick();
    EXPECT_EQ(change.value, control->GetIntValue());
  }
  // The pitch EG's attack level moves its point.
  tagEnvelopeValue before{};
  ASSERT_TRUE(Graph()->GetEnvelopeValue(&before, 1));
  // Picks a level that differs from the present one, so the point has to move.
  const int level = Value(0x102) == 50 ? -50 : 50;
  PanelChange(page, eModeProgEdit, 0x102, level);
  Tick();
  tagEnvelopeValue after{};
  ASSERT_TRUE(Graph()->GetEnvelopeValue(&after, 1));
  // Only a difference is asked for, since the graph may hold the level on another scale than the
  // parameter.
  EXPECT_NE(before.level, after.level);
}

TEST_F(ProgPitchPage, TheMultisampleBoxesOpenTheBrowserOfWhatTheyHold) {
  // Mode 2 stands between the others so that the kind must change both ways: 3, then 0, then 3
  // again.
  for (int mode : {0, 2, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PanelChange(page, eModeProgEdit, 0, mode);
    Tick();
    for (int osc = 0; osc < 2; ++osc) {
      for (int layer = 0; layer < 4; ++layer) {
        auto* box = dynamic_cast<XESoundSelector*>(Control(0x302 + 6 * layer + 0x1000 * osc));
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(mode == 2 ? 0u : 3u, box->GetKind());
      }
    }
  }
  // A press on OSC1's High box (its layer on) opens the browser.
  PanelChange(page, eModeProgEdit, 0, 0);
  Put(page, eModeProgEdit, 0x300, 1);
  Tick();
  host.ClickControl(Control(0x302));
  Tick();
  ASSERT_NE(nullptr, main.GetModalPage());
  // The browser is checked as gone only after the next tick.
  main.GetModalPage()->EndModal();
  Tick();
  EXPECT_EQ(nullptr, main.GetModalPage());
}

TEST_F(ProgPitchPage, TheUtilityMenuOffersCopyEG) {
  // Order counts as well as content; -1 is a separator, and 1003 is the entry that the play page's
  // menu lacks.
  const std::vector<int> expected = {1000, 1001, 1002, 1003, -1, 1007, 1008, -1, 1009, 1010,
                                     -1,   1011, 1012, 1013, 1014, 1017, 1018, 1015, 1016};
  EXPECT_EQ(expected, MenuIdsOf(page));
}

}  // namespace

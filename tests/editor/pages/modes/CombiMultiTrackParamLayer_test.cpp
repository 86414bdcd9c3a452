// The timbre (Combination) and track (SEQ) parameter pages over the
// simulated instrument: the scale box bound to its mode's ids, five
// form-built sub-pages of every timbre's parameters in their lower tab, a
// click sending the exact change and a panel change moving the control,
// and the utility menu.

#include "editor/controls/XEDropdownList.h"
#include "editor/pages/modes/CMultiTrackParamTabPageLayer.h"
#include "editor/pages/modes/CombiMultiTrackParamLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/HfcControl.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <typeinfo>
#include <vector>

namespace modestest {
namespace {

using Main = Z52407BackgroundLayer;
using TrackPage = CombiMultiTrackParamLayer;

constexpr int kTrackParamPage = 2;

struct STrackCase {
  const char* name;
  eMode mode;
  int gui;
  int base;
  int scale[3];
};

class TrackParamPageTest : public ModesPageTest, public ::testing::WithParamInterface<STrackCase> {
protected:
  void SetUp() override {
    ModesPageTest::SetUp();
    InstrumentSelects(GetParam().mode);
    ClickTabPage(GetParam().gui, kTrackParamPage);
    Tick();
    ASSERT_NE(nullptr, ParamPage());
    ASSERT_TRUE(ParamPage()->IsVisible());
  }
  TrackPage* ParamPage() { return dynamic_cast<TrackPage*>(main.GetModeTab(GetParam().gui)->GetTabPageLayer(kTrackParamPage)); }
  CTabControl* Strip() { return ParamPage()->mSublevelTab; }
  void ClickSubTab(int index) {
    host.ClickControl(Strip(), 81 * index + 38, 17);
    Tick();
  }
};

TEST_P(TrackParamPageTest, ScaleBoxEditsItsModesIds) {
  TrackPage* page = ParamPage();
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(GetParam().scale[kind], page->GetParamId(kind));
    auto* list = dynamic_cast<XEDropdownList*>(page->GetControlById(GetParam().scale[kind], 0));
    ASSERT_NE(nullptr, list) << kind;
    EXPECT_EQ(GetParam().scale[kind], page->GetParameterIdByControl(list).paramId);
  }
  EXPECT_EQ(-1, page->GetParamId(3));
  EXPECT_EQ(-1, page->GetParamId(-1));

  // A choice in the scale's key sends it; the panel moves the list.
  host.ChooseInMenus(4);
  host.ClickControl(page->GetControlById(GetParam().scale[1], 0));
  Tick();
  EXPECT_EQ(4, InstrumentValue(GetParam().mode, GetParam().scale[1]));
  PanelSets(GetParam().mode, GetParam().scale[2], 6);
  Tick();
  EXPECT_EQ(6, page->GetControlById(GetParam().scale[2], 0)->GetIntValue());
}

TEST_P(TrackParamPageTest, FiveSubPagesOfEveryTimbresParameters) {
  ASSERT_NE(nullptr, Strip());
  EXPECT_EQ(7, Strip()->mRect.left);
  EXPECT_EQ(63, Strip()->mRect.top);
  ASSERT_EQ(5, Strip()->GetNumberOfPages());
  EXPECT_EQ(0, Strip()->GetActiveIndex());
  for (int i = 0; i < 5; ++i) {
    CTabPageLayer* sub = Strip()->GetTabPageLayer(i);
    EXPECT_EQ(GetParam().mode, sub->GetTargetMode()) << i;
    EXPECT_EQ(800, sub->GetWidth()) << i;
    const bool followsTheSong = GetParam().mode == eModeMulti && i != 1;
    EXPECT_EQ(followsTheSong, typeid(*sub) == typeid(CMultiTrackParamTabPageLayer)) << i;
  }
  // The MIDI filter's first row: each timbre's program-change switch.
  ClickSubTab(3);
  CTabPageLayer* filter = Strip()->GetTabPageLayer(3);
  ASSERT_TRUE(filter->IsVisible());
  for (int t : {0, 2, 15}) {
    const int id = GetParam().base + 0x100 * t + 0x14;
    CHfcControl* box = filter->GetControlById(id, 0);
    ASSERT_NE(nullptr, box) << t;
    EXPECT_EQ(id, filter->GetParameterIdByControl(box).paramId);
    const int before = EditorValue(GetParam().mode, id);
    host.ClickControl(box);
    Tick();
    EXPECT_EQ(1 - before, InstrumentValue(GetParam().mode, id)) << t;
    PanelSets(GetParam().mode, id, before);
    Tick();
    EXPECT_EQ(before, box->GetIntValue()) << t;
  }
}

// The SEQ's sub-pages whose controls depend on the song running take their
// values anew when the sequencer starts; the Pitch sub-page does not.
// A knob of the Filter/Amp sub-page dragged up: the timbre's cutoff offset
// rises, the instrument has exactly what the editor stored, and the panel
// moves the knob back.
TEST_P(TrackParamPageTest, AKnobDragSendsTheTimbresValue) {
  ClickSubTab(2);
  CTabPageLayer* sub = Strip()->GetTabPageLayer(2);
  ASSERT_TRUE(sub->IsVisible());
  const int id = GetParam().base + 0x100 * 4 + 0x3D;
  PanelSets(GetParam().mode, id, 0);
  CHfcControl* knob = sub->GetControlById(id, 0);
  ASSERT_NE(nullptr, knob);
  EXPECT_EQ(id, sub->GetParameterIdByControl(knob).paramId);
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(knob, knob->GetWidth() / 2, knob->GetHeight() / 2, &x, &y);
  host.Press(x, y);
  host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y - 20, 0, 1, 1u});
  host.Release(x, y - 20);
  Tick();
  const int stored = EditorValue(GetParam().mode, id);
  EXPECT_GT(stored, 0);
  EXPECT_EQ(stored, InstrumentValue(GetParam().mode, id));
  PanelSets(GetParam().mode, id, -5);
  Tick();
  EXPECT_EQ(-5, knob->GetIntValue());
}

class SEQTrackParamPageTest : public TrackParamPageTest {};

TEST_P(SEQTrackParamPageTest, SubPagesFollowTheSequencersStart) {
  const struct {
    int subPage;
    int offset;  // a parameter of track 2 on that sub-page
    bool follows;
  } cases[] = {{0, 0x04, true}, {1, 0x0E, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subPage);
    ClickSubTab(c.subPage);
    CTabPageLayer* sub = Strip()->GetTabPageLayer(c.subPage);
    ASSERT_TRUE(sub->IsVisible());
    const int id = GetParam().base + 0x100 + c.offset;
    CHfcControl* control = sub->GetControlById(id, 0);
    ASSERT_NE(nullptr, control);
    // The model changes without a word to anyone.
    Z52407::ISection* section = sub->GetParamSection(eModeMulti, id);
    ASSERT_NE(nullptr, section);
    const int before = section->GetParamI(id);
    const int changed = before == 1 ? 2 : 1;
    section->PutParamIEx(id, changed, 0, eChgSourceEditor);
    const size_t notices = f.recorder.Of("seq").size();
    f.instrument->PanelSend({c.subPage == 0 ? uint8_t{0xFA} : uint8_t{0xFC}});
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.recorder.Of("seq").size() > notices; }));
    Tick();
    EXPECT_EQ(c.follows ? changed : before, control->GetIntValue());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TrackParamPageTest,
    ::testing::Values(STrackCase{"Combination", eModeCombiPlay, Main::kGUICombi, 0x500, {0x103, 0x104, 0x105}},
                      STrackCase{"Multi", eModeMulti, Main::kGUISeq, 0x400, {0x000, 0x001, 0x002}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Modes, SEQTrackParamPageTest,
                         ::testing::Values(STrackCase{"Multi", eModeMulti, Main::kGUISeq, 0x400, {0x000, 0x001, 0x002}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modestest

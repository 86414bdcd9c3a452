// The Program insert-effect page in the main window: its controls and their
// binding, the oscillators' sends it enables, its lower tabs with an effect
// page per insert effect, and which effect pages a change rebuilds.

#include "tests/editor/pages/InsertRoutingFixture.h"
#include "tests/editor/pages/program/ProgFXPageFixture.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "gui/HfcKey.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <string>
#include <vector>

namespace progfxtest {
namespace {

class ProgInsertFXTest : public ProgFXOwnerTest<ProgInsertFXLayer, ProgFXPageTest::kInsertPage> {
protected:
  EffectEditLayer* EffectPage(int i) const override { return page->GetIFXEditLayer(i); }
  EffectEditLayer* IFX(int slot) { return EffectPage(slot); }
};

// Where each control lies on the page and what it is bound to.
TEST_F(ProgInsertFXTest, EachControlLiesAtItsPlaceBoundToItsParameter) {
  struct SBinding {
    int id;
    eMode mode;
    int left, top;
  };
  std::vector<SBinding> bindings;
  for (int k = 1; k <= 5; ++k) {
    bindings.push_back({0x404 + k, kPlay, 200, 29 + 18 * (k - 1)});  // on/off
    bindings.push_back({0x3FF + k, kPlay, 215, 29 + 18 * (k - 1)});  // type
  }
  bindings.push_back({0xF03, kEdit, 569, 45});
  bindings.push_back({0x1F03, kEdit, 569, 63});
  bindings.push_back({0xF04, kEdit, 679, 45});
  bindings.push_back({0x1F04, kEdit, 679, 63});
  bindings.push_back({0x105, kPlay, 539, 104});
  for (const SBinding& b : bindings) {
    SCOPED_TRACE(testing::Message() << std::hex << b.id);
    CHfcControl* control = page->GetControlById(b.id, 0);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(b.left, control->mRect.left);
    EXPECT_EQ(b.top, control->mRect.top);
    const SParamIdInfo bound = page->GetParameterIdByControl(control);
    EXPECT_EQ(page->GetParamSection(b.mode, b.id), bound.section);
    EXPECT_NE(nullptr, bound.section);
    EXPECT_EQ(b.id, bound.paramId);
    EXPECT_EQ(page, control->mListener);
  }
  // The rows' labels are hidden and shown with their switches.
  for (int k = 1; k <= 5; ++k) {
    auto* label = dynamic_cast<XEStaticText*>(page->GetControlById(0x404 + k + kParamLabelIdOffset, 0));
    ASSERT_NE(nullptr, label) << k;
    EXPECT_EQ("IFX" + std::to_string(k), static_cast<const char*>(label->GetPtrValue()));
    // Level with the boxes, its plate ending 2 short of the check box at 200.
    EXPECT_EQ(170, label->mRect.left);
    EXPECT_EQ(198, label->mRect.right);
    EXPECT_EQ(29 + 18 * (k - 1), label->mRect.top);
  }
  auto* graph = dynamic_cast<CXBCtrlFxRoutingGraph*>(page->GetControlById(ProgInsertFXLayer::kRoutingGraphId, 0));
  ASSERT_NE(nullptr, graph);
  EXPECT_EQ(34, graph->mRect.left);
  EXPECT_EQ(27, graph->mRect.top);
  EXPECT_EQ(1u, page->mFxRoutingGraphManagers.size());
}

TEST_F(ProgInsertFXTest, TheLowerTabHoldsBusSelectSetupAndFiveEffectPages) {
  CTabControl* lower = page->mSublevelTab;
  ASSERT_NE(nullptr, lower);
  EXPECT_EQ(7, lower->GetNumberOfPages());
  EXPECT_EQ(0, lower->GetActiveIndex()) << "it opens on the bus select";
  for (int i = 0; i < 2; ++i) {
    CTabPageLayer* form = lower->GetTabPageLayer(i);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(kPlay, form->GetTargetMode());
    EXPECT_FALSE(form->GetControls().empty()) << i;
  }
  EXPECT_NE(nullptr, lower->GetTabPageLayer(0)->GetControlById(0x103, 0)) << "the bus select";
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(IFX(slot), lower->GetTabPageLayer(2 + slot));
    EXPECT_EQ(slot, IFX(slot)->GetFXSlot());
    EXPECT_EQ(kPlay, IFX(slot)->GetTargetMode());
  }
  // A click on the third tab shows IFX1's page, laid out on its first tick.
  Put(kPlay, 0x400, kStereoLimiter);
  ClickLowerTab(page, 2);
  EXPECT_EQ(2, lower->GetActiveIndex());
  EXPECT_TRUE(IFX(0)->IsVisible());
  EXPECT_FALSE(IFX(0)->GetControls().empty());
  EXPECT_FALSE(IFX(0)->IsRebuildRequested());
}

TEST_F(ProgInsertFXTest, ATypeChangeMarksItsSlotAndTheNextOnly) {
  SettleEffectPages(page, 2, 0);
  ASSERT_EQ(std::vector<bool>(5, false), Requested());
  Put(kPlay, 0x401, kStereoLimiter);
  EXPECT_EQ((std::vector<bool>{false, true, true, false, false}), Requested());
  SettleEffectPages(page, 2, 0);
  Put(kPlay, 0x404, kStereoLimiter);
  EXPECT_EQ((std::vector<bool>{false, false, false, false, true}), Requested());
  SettleEffectPages(page, 2, 0);
  // The oscillator section's parameters of the same numbers are LFO ones.
  for (int id = 0x400; id <= 0x404; ++id) Put(kEdit, id, 1);
  EXPECT_EQ(std::vector<bool>(5, false), Requested());
  // Another program: every page.
  page->OnRemoteSynthCurSoundChanged(f.synth.get(), Z52407::SSoundIndex{});
  EXPECT_EQ(std::vector<bool>(5, true), Requested());
}

TEST_F(ProgInsertFXTest, ADoubleSizeIFX1EmptiesIFX2sPageUntilItIsSingleAgain) {
  Put(kPlay, 0x400, kStereoLimiter);
  Put(kPlay, 0x401, kStereoLimiter);
  ClickLowerTab(page, 3);
  ASSERT_FALSE(IFX(1)->GetControls().empty());
  Put(kPlay, 0x400, kDoubleSize);
  Tick();
  EXPECT_TRUE(IFX(1)->GetControls().empty());
  PanelChange(kPlay, 0x400, kStereoLimiter);  // from the instrument this time
  Tick();
  EXPECT_FALSE(IFX(1)->GetControls().empty());
}

// A value being typed into IFX1's page is kept through notices of other
// sections and other slots: only its own type rebuilds the page.
TEST_F(ProgInsertFXTest, AnEditInProgressSurvivesNoticesForOtherSections) {
  Put(kPlay, 0x400, kStereoLimiter);
  ClickLowerTab(page, 2);
  CHfcControl* trim = nullptr;
  for (CHfcControl* c : IFX(0)->GetControls()) {
    if (c->mRect.left == 100 && c->mRect.top == 48) trim = c;
  }
  auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(trim);
  ASSERT_NE(nullptr, bar);
  const int trimId = bar->mId;
  Put(kPlay, trimId, 10);
  Tick();
  host.DoubleClick(IFX(0)->GetRect().left + bar->mRect.left + bar->GetDispX() + 2,
                   IFX(0)->GetRect().top + bar->mRect.top + 4);
  ASSERT_TRUE(bar->IsEditing());
  host.Type("42");
  PanelChange(kEdit, 0x400, 3);  // OSC1 LFO1
  Put(kPlay, 0x404, kStereoLimiter);  // IFX5's type
  Put(kPlay, 0x405, 1);               // IFX1's switch
  Tick();
  Tick();
  ASSERT_TRUE(bar->IsEditing());
  host.Key('\r');
  Tick();
  EXPECT_EQ(42, Value(kPlay, trimId));
  EXPECT_EQ(42, InstrumentValue(kPlay, trimId));
}

// The sends to the master effects apply where the oscillators go to the
// main outputs or nowhere; oscillator 2's only in Double mode; a drum kit's
// own routing takes them all.
TEST_F(ProgInsertFXTest, TheSendsFollowBusSelectOscillatorModeAndDrumKit) {
  const struct {
    int bus, oscMode, useKit;
    bool osc1, osc2;
  } cases[] = {
      {0, 0, 0, true, false}, {0, 1, 0, true, true},  {6, 1, 0, true, true},   {6, 0, 0, true, false},
      {1, 1, 0, false, false}, {5, 1, 0, false, false}, {0, 2, 0, true, false}, {0, 2, 1, false, false},
      {6, 2, 1, false, false}, {0, 1, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bus << " " << c.oscMode << " " << c.useKit);
    Put(kEdit, 0, c.oscMode);
    Put(kPlay, 0x105, c.useKit);
    Put(kPlay, 0x103, c.bus);
    Tick();
    EXPECT_EQ(c.osc1, page->GetControlById(0xF03, 0)->mEnabled);
    EXPECT_EQ(c.osc1, page->GetControlById(0xF04, 0)->mEnabled);
    EXPECT_EQ(c.osc2, page->GetControlById(0x1F03, 0)->mEnabled);
    EXPECT_EQ(c.osc2, page->GetControlById(0x1F04, 0)->mEnabled);
  }
}

TEST_F(ProgInsertFXTest, ClicksSendTheChangeAndThePanelMovesTheControl) {
  CHfcControl* ifx3 = ExpectClickTurnsOn(page, 0x407);
  ASSERT_NE(nullptr, ifx3);
  // A send bar: its bar's left end is 0.
  Put(kEdit, 0, 1);
  Put(kPlay, 0x103, 0);
  Put(kEdit, 0x1F04, 50);
  Tick();
  auto* send = dynamic_cast<CXBCtrlHorizontalValueBar*>(page->GetControlById(0x1F04, 0));
  ASSERT_NE(nullptr, send);
  ASSERT_TRUE(send->mEnabled);
  int barLeft = 0;
  while (barLeft < 96 && !send->IsBarArea(barLeft, 4)) ++barLeft;
  host.ClickControl(send, barLeft, 4);
  Tick();
  EXPECT_EQ(0, Value(kEdit, 0x1F04));
  EXPECT_EQ(0, InstrumentValue(kEdit, 0x1F04));
  // The panel's change shows at the next tick.
  PanelChange(kEdit, 0x1F04, 77);
  EXPECT_EQ(0, send->GetIntValue());
  Tick();
  EXPECT_EQ(77, send->GetIntValue());
  PanelChange(kPlay, 0x407, 0);
  Tick();
  EXPECT_EQ(0, ifx3->GetIntValue());
}

// A type box opens the effect picker for its type, a long list on an effect
// page the parameter picker for its parameter, both through the main window.
TEST_F(ProgInsertFXTest, TheSelectorsOpenTheirPickers) {
  host.ClickControl(page->GetControlById(0x402, 0));
  Tick();
  Tick();
  ASSERT_TRUE(main.IsModalBrowserOpen());
  EXPECT_EQ("Select Effect", main.GetModalPage()->mCaption);
  main.CloseModalBrowser();
  Tick();
  ASSERT_FALSE(main.IsModalBrowserOpen());

  Put(kPlay, 0x400, kStereoLimiter);
  ClickLowerTab(page, 2);
  CHfcControl* source = nullptr;  // the second column's modulation source
  for (CHfcControl* c : IFX(0)->GetControls()) {
    if (c->mRect.left == 296 && c->mRect.top == 48) source = c;
  }
  ASSERT_NE(nullptr, dynamic_cast<XESoundSelector*>(source));
  host.ClickControl(source);
  Tick();
  Tick();
  ASSERT_TRUE(main.IsModalBrowserOpen());
  EXPECT_EQ("Select Parameter", main.GetModalPage()->mCaption);
  main.CloseModalBrowser();
  Tick();
}

// The window closes and opens again while the instrument object lives: the
// closed window's effect pages hear nothing more, the new ones work.
TEST_F(ProgInsertFXTest, NoNoticeReachesTheEffectPagesOfAClosedWindow) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    main.Destroy();
    PanelChange(kPlay, 0x400, round % 2 ? kDoubleSize : kStereoLimiter);
    PanelChange(kPlay, 0xA00, round % 2 ? kStereoLimiter : kDoubleSize);
    f.synth->GetEditBuffer(kPlay)->GetIFX2()->PutParamI(0x600, 1);
    Tick();
    ASSERT_TRUE(main.Create(&host.window));
    main.Show(false);
    InstrumentSelects(eModeProgPlay);
    page = Open<ProgInsertFXLayer>(kInsertPage);
    ASSERT_NE(nullptr, page);
    ClickLowerTab(page, 3);
    EXPECT_EQ(round % 2 == 1, IFX(1)->GetControls().empty());
  }
}

// The routing as the user meets it after a change of effect type: the
// chained outputs on the IFX Setup tab and the type pickers.
class ProgInsertRoutingTest : public insertrouting::TInsertRoutingTest<ProgInsertFXTest> {
protected:
  eMode RoutingMode() const override { return kPlay; }
  int IFXType() const override { return ProgInsertFXLayer::kIFXTypeId; }
  CTabPageLayer* InsertPage() override { return page; }
};

TEST_F(ProgInsertRoutingTest, ADoubleSizeTypeInFrontOfTheTargetFreesTheChainedOutputs) {
  ADoubleSizeTypeInFrontOfTheTargetFreesTheChainedOutputs();
}

TEST_F(ProgInsertRoutingTest, ASingleSizeTypeInFrontOfTheTargetGreysTheChainedOutputs) {
  ASingleSizeTypeInFrontOfTheTargetGreysTheChainedOutputs();
}

TEST_F(ProgInsertRoutingTest, TheTypePickerFollowsTheSizeOfTheEffectBehind) {
  TheTypePickerFollowsTheSizeOfTheEffectBehind();
}

TEST_F(ProgInsertFXTest, TheUtilityMenuListsTheInsertEffectCommands) {
  EXPECT_EQ((std::vector<int>{1000, 1032, 1033, -1, 1007, 1008, -1, 1009, 1010, -1, 1011, 1012, 1013, 1014, 1017,
                              1018, 1015, 1016}),
            progpagetest::MenuIdsOf(page));
}

}  // namespace
}  // namespace progfxtest

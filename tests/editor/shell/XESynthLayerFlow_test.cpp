// A page of bound controls over the real remote-instrument object: every
// edit leaves as the exact parameter change, the instrument's changes reach
// the controls at the next tick, and a hidden page catches up when shown.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISoundSection.h"
#include "platform/RunLoop.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/support/SectionOwner.h"

#include <memory>

namespace {

// Program-play parameters of each kind.
constexpr int kLevel = 0x0414;   // 0..127
constexpr int kSwitch = 0x0405;  // off / on
constexpr int kBus = 0x041E;     // 0..2
constexpr int kAux = 0x0423;     // 0..6, a list

using Change = RecordingRemoteMIDI::ParamChange;

// Fixture with a shown page whose six controls are bound to four parameters of one real instrument
// object. Edits are checked in the link's record of sent changes. Instrument changes go through
// Panel and reach the controls when the page idles or is shown.
class XESynthLayerFlowTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    page = std::make_unique<CTabPageLayer>(&synth, "Page");
    page->SetTargetMode(eModeProgPlay);
    // A failed assertion here leaves SetUp early with the control pointers still null, and the
    // test body is then skipped.
    ASSERT_TRUE(page->Create({kWidth, kHeight, background.get()}, &window));
    page->Show(false);
    knob = Bind(factory.CreateKnob(10, 10, 0, 127, 0, false, 3, 1, false), kLevel);
    box = Bind(factory.CreateCheckBox(60, 10, 2, 0), kSwitch);
    slide = Bind(factory.CreateSlideSwitch(90, 10, "Switch_OscillatorMode", 3, 3), kBus);
    list = Bind(factory.CreateDropdownList(10, 60, 4, 4), kAux);
    field = Bind(factory.CreateTextEdit(10, 90, 114, 13, 5, false), kLevel);
    // The knob, the text field and this bar all share kLevel, so an edit of one must show on the
    // others.
    bar = Bind(factory.CreateHorizontalValueBar(10, 120, 0, 127, 0, 6, false), kLevel);
    // Drops whatever creating and binding recorded, so a test that expects no sent changes starts
    // from an empty record.
    synth.Link().Clear();
  }
  void TearDown() override {
    // The page goes before the base class tears down and while synth, which it was built on, still
    // exists.
    page->Destroy();
    page.reset();
    CSkinnedShellTest::TearDown();
  }
  // Makes the page the control's listener and adds it, then links it to the parameter, and last
  // forces a first update so that the control starts from the parameter's current value.
  template <typename Control>
  Control* Bind(Control* control, int id) {
    EXPECT_NE(nullptr, control);
    control->mListener = page.get();
    page->AddControl(control, false);
    EXPECT_TRUE(page->LinkControlWithParam(control, eModeProgPlay, id));
    page->SynchronizeControlWithParam(control, true);
    return control;
  }
  Z52407::ISection* Section(int id) { return page->GetParamSection(eModeProgPlay, id); }
  // A change on the instrument's panel, delivered as the instrument's are.
  void Panel(int id, int value) {
    // The source argument marks the change as the instrument's own. RunPending then delivers the
    // notice, but the page is not idled, so a test can look at the controls before they move.
    Section(id)->PutParamIEx(id, value, kPutNotify, eChgSourceRemoteParam);
    platform::RunPending();
  }
  Change Last() {
    const auto changes = synth.Link().ParamChanges();
    // With nothing sent the id is 0, which matches none of the bound parameters, so a missing send
    // fails the id check.
    return changes.empty() ? Change{0, 0, 0} : changes.back();
  }
  // Delivers pending notices first, then idles the page so that it applies them. In the other
  // order they would wait for the next idle.
  void Tick() {
    platform::RunPending();
    page->Idle(16);
  }

  CSectionOwner synth;
  std::unique_ptr<CTabPageLayer> page;
  XEKnob* knob = nullptr;
  CHfcCtrlSwitch* box = nullptr;
  CHfcCtrlSlideSwitch* slide = nullptr;
  XEDropdownList* list = nullptr;
  CHfcCtrlCharEditText* field = nullptr;
  CXBCtrlHorizontalValueBar* bar = nullptr;
};

TEST_F(XESynthLayerFlowTest, SectionsAreFoundByModeAndId) {
  EXPECT_NE(nullptr, Section(kLevel));
  // No section answers for these modes, even with an id that is valid in program play.
  for (int mode : {5, 7, 12, 200}) {
    for (int id : {kLevel, 0, -1}) EXPECT_EQ(nullptr, page->GetParamSection(static_cast<eMode>(mode), id)) << mode;
  }
  EXPECT_EQ(-1, page->GetParamValue(static_cast<eMode>(5), kLevel));
  SParamDesc desc{};
  EXPECT_TRUE(page->GetParamDesc(&desc, eModeProgPlay, kBus));
  EXPECT_EQ(2, desc.max);
  EXPECT_EQ(synth.GetGlobal(), page->GetParamSection(eModeGlobal, 0x5400));
}

TEST_F(XESynthLayerFlowTest, EveryEditLeavesAsTheExactParameterChange) {
  const auto sent = [&](auto edit) {
    // Clearing first keeps an earlier change from passing as the result of this edit.
    synth.Link().Clear();
    edit();
    return Last();
  };
  const Change knobEdit = sent([&] { page->OnHfcCtrlIntValueChanged(knob, 77); });
  EXPECT_EQ(kLevel, knobEdit.id);
  EXPECT_EQ(77, knobEdit.value);
  const Change boxEdit = sent([&] {
    // The point (62, 12) lies just inside the check box placed at (60, 10).
    Down(62, 12);
    Up(62, 12);
  });
  EXPECT_EQ(kSwitch, boxEdit.id);
  EXPECT_EQ(1, boxEdit.value);
  EXPECT_EQ(1u, synth.Link().ParamChanges().size());  // the release sends nothing
  const Change slideEdit = sent([&] { page->OnHfcCtrlIntValueChanged(slide, 0); });
  EXPECT_EQ(kBus, slideEdit.id);
  // The slide switch counts from the other end: position 0 of 0..2 sends 2 - 0 = 2.
  EXPECT_EQ(2, slideEdit.value);
  const Change listEdit = sent([&] { page->OnHfcCtrlIntValueChanged(list, 5); });
  EXPECT_EQ(kAux, listEdit.id);
  EXPECT_EQ(5, listEdit.value);
  char typed[] = "12";
  const Change fieldEdit = sent([&] { page->OnHfcCtrlPtrValueChanged(field, typed); });
  EXPECT_EQ(kLevel, fieldEdit.id);
  EXPECT_EQ(12, fieldEdit.value);
  const Change barEdit = sent([&] { page->OnHfcCtrlIntValueChanged(bar, 33); });
  EXPECT_EQ(kLevel, barEdit.id);
  EXPECT_EQ(33, barEdit.value);
  EXPECT_NE(33, bar->GetIntValue());  // the bar waits for the parameter
  Tick();
  // The knob sent 77 and the field 12 earlier, but the bar's 33 was the last put to kLevel.
  EXPECT_EQ(33, knob->GetIntValue());  // every control of the parameter follows
  EXPECT_EQ(33, bar->GetIntValue());
  EXPECT_EQ(1, box->GetIntValue());
  // The parameter's 2 is mirrored back to position 0.
  EXPECT_EQ(0, slide->GetIntValue());
  EXPECT_EQ(5, list->GetIntValue());
}

TEST_F(XESynthLayerFlowTest, APanelChangeMovesTheControlAtTheNextTickNotBefore) {
  Panel(kLevel, 99);
  Panel(kBus, 1);
  // The notice has been delivered by now, yet the control keeps its old value until the page
  // idles.
  EXPECT_NE(99, knob->GetIntValue());
  page->Idle(16);
  EXPECT_EQ(99, knob->GetIntValue());
  EXPECT_EQ(99, bar->GetIntValue());
  EXPECT_STREQ("099", static_cast<const char*>(knob->GetPtrValue()));
  EXPECT_EQ(1, slide->GetIntValue());
  EXPECT_TRUE(synth.Link().ParamChanges().empty());  // nothing echoed back
}

TEST_F(XESynthLayerFlowTest, AHiddenPageCatchesUpOnceShown) {
  page->Hide(false);
  Panel(kLevel, 3);
  Panel(kSwitch, 1);
  Panel(kAux, 4);
  EXPECT_NE(3, knob->GetIntValue());
  page->Show(false);
  // Show alone brings the values in, with no Idle in between.
  EXPECT_EQ(3, knob->GetIntValue());
  EXPECT_EQ(1, box->GetIntValue());
  EXPECT_EQ(4, list->GetIntValue());
  Tick();  // the queued notices change nothing more
  EXPECT_EQ(3, knob->GetIntValue());
}

}  // namespace

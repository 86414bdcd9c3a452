// The panel's own switches (mode select, utility) and the routing of the
// panel controls' notices that has no control of its own concern behind it.

#include "tests/editor/main/RealtimePanelFixture.h"

#include "editor/shell/XEUtilsSynth.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "platform/WindowHost.h"

namespace paneltest {
namespace {

// The main window, noting the mode and utility requests its switches make.
class CNotingPanel : public Z52407BackgroundLayer {
public:
  using Z52407BackgroundLayer::Z52407BackgroundLayer;
  // Passes the request on to the panel after noting it, so a click still goes through the panel's
  // own mode change.
  void OnGUIModeChanged(int guiMode) override {
    notes.push_back("mode " + std::to_string(guiMode));
    Z52407BackgroundLayer::OnGUIModeChanged(guiMode);
  }
  // Notes the switch's value while the request is being handled and does not call the base, so the
  // panel's own handling of it does not run in these tests. A noted value of -1 means the switch
  // was not found.
  void OnUtilitySwitch() override {
    CHfcControl* utility = GetControlById(kUtilitySwitchId, 0);
    notes.push_back("utility, switch " + std::to_string(utility ? utility->GetIntValue() : -1));
  }
  std::vector<std::string> notes;
};

// Puts a second, recording panel on the host window of the base fixture. The fixture's main panel
// is hidden first, so that the clicks go to the recording one.
class PanelSwitchTest : public RealtimePanelTest {
protected:
  void SetUp() override {
    RealtimePanelTest::SetUp();
    main.Hide(false);
    ASSERT_TRUE(panel.Create(&host.window));
    panel.Show(false);
    Tick();
  }
  // The panel goes before the base fixture is taken down, because it was created on the host's
  // window and works on the fixture's synth.
  void TearDown() override {
    panel.Destroy();
    RealtimePanelTest::TearDown();
  }
  CHfcControl* PanelControl(int id, int subId = 0) { return panel.GetControlById(id, subId); }
  // The song of multi mode starts as the instrument reports it.
  void StartSong() {
    // 0xFA is the MIDI Start message. It is sent from the instrument's side, so the pump has to
    // run until the editor's synth object reports the song as running.
    f.instrument->PanelSend({0xFA});
    ASSERT_TRUE(f.Pump([this] { return f.synth->GetSongRunning(); }));
  }
  // The swap leaves the panel's list empty, so the next expectation sees just the requests made
  // since this call.
  std::vector<std::string> TakeNotes() {
    std::vector<std::string> notes;
    notes.swap(panel.notes);
    return notes;
  }

  CNotingPanel panel{&effect, f.synth.get()};
};

// After the first tick the switch of the instrument's mode (program) is lit.
TEST_F(PanelSwitchTest, TheModeSelectAndUtilitySwitchesStandWhereThePanelHasThem) {
  ASSERT_EQ(Z52407BackgroundLayer::kGUIProg, panel.GetGUIMode());
  const struct {
    int id, subId, left, top, value;
  } cases[] = {
      {80128, 0, 365, 20, 0}, {80129, 1, 365, 43, 0}, {80130, 2, 404, 20, 1},
      {80131, 3, 404, 43, 0}, {80175, 0, 404, 67, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CHfcControl* control = PanelControl(c.id, c.subId);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->mRect.left, c.left);
    EXPECT_EQ(control->mRect.top, c.top);
    EXPECT_EQ(control->GetIntValue(), c.value);
    EXPECT_TRUE(control->mVisible);
    EXPECT_EQ(control->mListener, static_cast<CHfcControlListener*>(&panel));
  }
}

TEST_F(PanelSwitchTest, AModeSelectSwitchAsksForItsGUIIndexAndTheUtilitySwitchLightsWhileItsMenuRuns) {
  // Id and sub id rise together: i = 2 clicks 80130 with sub id 2, which asks for mode 2.
  for (int i = 0; i < 4; ++i) host.ClickControl(PanelControl(80128 + i, i));
  host.ClickControl(PanelControl(80175));
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"mode 0", "mode 1", "mode 2", "mode 3", "utility, switch 1"}));
  // The note above caught the value 1 during the request; the switch must be back at 0 once the
  // request has returned.
  EXPECT_EQ(PanelControl(80175)->GetIntValue(), 0);
}

// Clicks are tried in three states: song running in program mode, song running in multi mode, and
// song stopped in multi mode. The middle state alone swallows them, which shows that neither the
// running song nor multi mode is enough by itself.
TEST_F(PanelSwitchTest, WhileTheSongRunsInMultiModeTheModeSelectAndUtilityClicksChangeNothing) {
  // A song that runs only counts in multi mode.
  f.synth->PutMode(eModeMulti);
  Tick();
  StartSong();
  f.synth->PutMode(eModeProgPlay);
  Tick();
  host.ClickControl(PanelControl(80130, 2));
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"mode 2"}));

  f.synth->PutMode(eModeMulti);
  Tick();
  // Start was sent just once, so the running state must have outlived the change to program mode
  // and back. Without it the clicks below would prove nothing.
  ASSERT_TRUE(f.synth->GetSongRunning());
  const eMode before = f.synth->GetMode();
  for (int i = 0; i < 4; ++i) host.ClickControl(PanelControl(80128 + i, i));
  host.ClickControl(PanelControl(80175));
  // An empty list shows that neither request method was reached, which is more than the mode
  // staying the same.
  EXPECT_TRUE(TakeNotes().empty());
  EXPECT_EQ(f.synth->GetMode(), before);
  EXPECT_EQ(PanelControl(80175)->GetIntValue(), 0);

  // 0xFC is the MIDI Stop message. The mode stays multi, so the next clicks get through because of
  // the stop alone.
  f.instrument->PanelSend({0xFC});
  ASSERT_TRUE(f.Pump([this] { return !f.synth->GetSongRunning(); }));
  host.ClickControl(PanelControl(80131, 3));
  host.ClickControl(PanelControl(80175));
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"mode 3", "utility, switch 1"}));
}

// A stand-in for a panel control the routing knows by its id.
class CIdControl : public CHfcControl {
public:
  // It is not created on any window; the tests hand it straight to the panel's listener methods.
  explicit CIdControl(int id) { mId = id, mSubId = 0; }
};

TEST_F(RealtimePanelTest, DoubleClickingTheNameIsRefusedAndTheTempoOnlyWhileTheClockIsExternal) {
  // The results in the table hold for an internal clock, so a fixture that starts with an external
  // one fails here instead of in a table row.
  ASSERT_FALSE(XEUtils::IsClockExternal(f.synth.get()));
  const struct {
    int id;
    bool refused;
  } cases[] = {{80133, true}, {80145, false}, {80132, false}, {80159, false}, {80176, false}};
  for (const auto& c : cases) {
    CIdControl control(c.id);
    EXPECT_EQ(main.OnHfcCtrlMouseLButtonDoubleClick(&control, 1, 1, 0), c.refused) << c.id;
  }
  EXPECT_FALSE(main.OnHfcCtrlMouseLButtonDoubleClick(nullptr, 1, 1, 0));
}

TEST_F(RealtimePanelTest, ADoubleClickOnTheNameNeverStartsTypingOnTheTempoItDoes) {
  auto* name = dynamic_cast<CHfcCtrlCharEditText*>(Control(Z52407BackgroundLayer::kProgramNameId));
  auto* tempo = dynamic_cast<CHfcCtrlCharEditText*>(Control(Z52407BackgroundLayer::kTempoId));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(tempo, nullptr);
  host.DoubleClick(name->mRect.left + 4, name->mRect.top + 4);
  EXPECT_FALSE(name->IsEditing());
  host.DoubleClick(tempo->mRect.left + 4, tempo->mRect.top + 4);
  EXPECT_TRUE(tempo->IsEditing());
}

TEST_F(RealtimePanelTest, TheArrowKeysOfTheFocusedNumberOrNameFieldStepTheProgram) {
  for (int id : {Z52407BackgroundLayer::kProgramNumberId, Z52407BackgroundLayer::kProgramNameId}) {
    SCOPED_TRACE(id);
    CHfcControl* field = Control(id);
    ASSERT_NE(field, nullptr);
    // Both passes begin at program 10, so the second field does not inherit the 9 on which the
    // first one ends.
    f.synth->PutCurSound({0, 10});
    field->SetFocus(0);
    // Each key waits until the instrument has taken the program it sent.
    auto press = [&](uint8_t ch, int32_t key) {
      host.Key(ch, key);
      f.FlushShortMessages();
      Tick();
    };
    // Character 30 steps up, from 10 to 11; the two presses of 31 then go from 11 through 10 to 9.
    press(30, platform::kHostKeyUp);
    EXPECT_EQ(f.synth->GetCurSound(true).program, 11);
    EXPECT_EQ(field->GetIntValue(), 11);
    press(31, platform::kHostKeyDown);
    press(31, platform::kHostKeyDown);
    EXPECT_EQ(f.synth->GetCurSound(true).program, 9);
    EXPECT_EQ(field->GetIntValue(), 9);
    field->ReleaseFocus();
  }
}

// The press gives the first step and the long-press notice the second: up goes 10, 11, 12 and down
// goes 10, 9, 8. The release must not add a third.
TEST_F(RealtimePanelTest, AHeldArrowStepsOnThePressAndOnTheLongPressNotice) {
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    CHfcControl* arrow = Control(direction > 0 ? Z52407BackgroundLayer::kProgramUpId : Z52407BackgroundLayer::kProgramDownId);
    ASSERT_NE(arrow, nullptr);
    f.synth->PutCurSound({0, 10});
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(arrow, 2, 2, &x, &y);
    host.Press(x, y);
    EXPECT_EQ(f.synth->GetCurSound(true).program, 10 + direction);
    f.FlushShortMessages();
    Tick();
    // The press has lasted long enough.
    arrow->UpdateMouseDownCounter(500);
    EXPECT_EQ(f.synth->GetCurSound(true).program, 10 + 2 * direction);
    host.Release(x, y);
    f.FlushShortMessages();
    Tick();
    EXPECT_EQ(f.synth->GetCurSound(true).program, 10 + 2 * direction);
  }
}

TEST_F(RealtimePanelTest, TheArrowKeysOfTheNumberAndNameFieldsStepTheProgram) {
  // A value no step gives: it shows whether the field was set to the step's result.
  constexpr int kUntouched = -77;
  const struct {
    int id, key;
    bool consumed, stepped;
  } cases[] = {
      {80132, 30, true, true},    {80132, 31, true, true},    {80133, 30, true, true},
      {80133, 31, true, true},    {80132, 28, false, false},  {80133, 29, false, false},
      {80132, 'a', false, false}, {80145, 30, false, false},  {80159, 31, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << " key " << c.key);
    CIdControl control(c.id);
    control.SetIntValue(kUntouched, false);
    EXPECT_EQ(main.OnHfcCtrlKeyDown(&control, c.key, 0, 0), c.consumed);
    // A field still at -77 was not set. Key 30 on 80132 is consumed and replaces the value, while
    // key 30 on 80145 does neither.
    EXPECT_EQ(control.GetIntValue() != kUntouched, c.stepped);
  }
  EXPECT_FALSE(main.OnHfcCtrlKeyDown(nullptr, 30, 0, 0));
}

}  // namespace
}  // namespace paneltest

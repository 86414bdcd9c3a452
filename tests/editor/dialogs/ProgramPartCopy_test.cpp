// The oscillator, envelope and LFO copy dialogs against the simulated
// instrument, and through them the frame every utility dialog shares: OK
// runs the command once, Cancel and the veil run nothing (also while a slow
// command runs), an argument outside its control's range is refused with the
// failure box, a silent instrument shows the failure box.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/ProgramPartCopyDialogs.h"
#include "editor/shell/ModalLayer.h"
#include "sections/ProgramLayouts.h"
#include "tests/support/TestTime.h"

#include <optional>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

constexpr uint32_t kOsc1 = 736, kOsc2 = 1116, kOscSize = 380;

class ProgramPartCopyTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    Fill(Program(0, 5), kProgramSize, 77);
    browsertest::SoundBrowserTest::Name(Program(0, 5), "P0-5");
  }
  Bytes Current(uint32_t offset, uint32_t size) { return Image(kCurrentProgramOffset + offset, size); }
  Bytes Stored(int bank, int program, uint32_t offset, uint32_t size) {
    const uint8_t* p = Program(bank, program) + offset;
    return Bytes(p, p + size);
  }
  // A05's oscillator 2 chosen onto oscillator 1.
  void ChooseA5Osc2IntoOsc1() {
    Choose(ProgramPartCopyDialog::kIdBank, 0);
    TypeInto(ProgramPartCopyDialog::kIdProgram, "5");
    Choose(ProgramPartCopyDialog::kIdSource, 1);
    Choose(ProgramPartCopyDialog::kIdDestination, 0);
  }
};

TEST_F(ProgramPartCopyTest, OpensOnTheCurrentProgramWithBothBlockLists) {
  ASSERT_NE(nullptr, Open(new CopyEGBrowser(f.synth.get(), "Copy EG")));
  EXPECT_EQ(15, Dropdown(ProgramPartCopyDialog::kIdBank)->GetItemCount());
  EXPECT_EQ(1, Value(ProgramPartCopyDialog::kIdBank));
  EXPECT_EQ(2, Value(ProgramPartCopyDialog::kIdProgram));
  EXPECT_EQ("002 P1-2", Text(Field(ProgramPartCopyDialog::kIdProgram)).substr(0, 8));
  const std::vector<std::string> egs = {"Pitch EG", "Filter EG (OSC1)", "Amp EG (OSC1)", "Filter EG (OSC2)",
                                        "Amp EG (OSC2)"};
  EXPECT_EQ(egs, Items(ProgramPartCopyDialog::kIdSource));
  EXPECT_EQ(egs, Items(ProgramPartCopyDialog::kIdDestination));
  EXPECT_EQ(0, Value(ProgramPartCopyDialog::kIdSource));
  EXPECT_EQ(0, Value(ProgramPartCopyDialog::kIdDestination));
  // The GM banks are shown but cannot be chosen.
  const std::vector<bool> enabled = MenuEnabled(ProgramPartCopyDialog::kIdBank);
  ASSERT_EQ(15u, enabled.size());
  for (size_t i = 0; i < enabled.size(); ++i) EXPECT_EQ(i < 4, enabled[i]) << i;
  EXPECT_TRUE(Control(UtilityCommandDialog::kIdOK)->mEnabled);
  EXPECT_TRUE(Control(UtilityCommandDialog::kIdCancel)->mEnabled);
  EXPECT_EQ(1, Control(UtilityCommandDialog::kIdCancel)->GetIntValue());
  EXPECT_EQ("Copy EG", Page()->mCaption);
}

TEST_F(ProgramPartCopyTest, AProgramOfAGMBankOpensOnTheFirstBank) {
  Synth().PutCurSound({4, 9});
  f.FlushShortMessages();
  ASSERT_NE(nullptr, Open(new CopyOSCBrowser(f.synth.get(), "Copy Oscillator")));
  EXPECT_EQ(0, Value(ProgramPartCopyDialog::kIdBank));
  EXPECT_EQ((std::vector<std::string>{"OSC1", "OSC2"}), Items(ProgramPartCopyDialog::kIdSource));
}

TEST_F(ProgramPartCopyTest, OKCopiesTheBlockAndSendsTheCurrentProgramOnce) {
  ASSERT_NE(nullptr, Open(new CopyOSCBrowser(f.synth.get(), "Copy Oscillator")));
  ChooseA5Osc2IntoOsc1();
  EXPECT_EQ("005 P0-5", Text(Field(ProgramPartCopyDialog::kIdProgram)).substr(0, 8));
  const Bytes osc2Before = Current(kOsc2, kOscSize);
  const size_t first = f.Mark();
  PressOK();
  PressOK();  // a second press before the page is gone runs nothing
  EXPECT_EQ(Messages{"cur prog"}, Sent(first));
  EXPECT_EQ(Stored(0, 5, kOsc2, kOscSize), Current(kOsc1, kOscSize));
  EXPECT_EQ(osc2Before, Current(kOsc2, kOscSize));
  EXPECT_EQ(Image(kCurrentProgramOffset, kProgramSize), OnInstrument(kCurrentProgramOffset, kProgramSize));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_FALSE(Control(UtilityCommandDialog::kIdOK)->mEnabled);
  EXPECT_EQ(nullptr, Control(UtilityCommandDialog::kIdOK)->mListener);
  Tick();
  EXPECT_FALSE(host.IsOpen()) << "gone after the next tick";
}

TEST_F(ProgramPartCopyTest, CancelAndTheVeilEndTheDialogAfterChoicesWereMade) {
  for (const bool veil : {false, true}) {
    SCOPED_TRACE(veil ? "veil" : "cancel");
    ASSERT_NE(nullptr, Open(new CopyOSCBrowser(f.synth.get(), "Copy Oscillator")));
    ChooseA5Osc2IntoOsc1();
    ExpectEndsQuietly(veil);
  }
}

// The command pauses after it sent the program; the editor's loop may run
// meanwhile. Presses on the veil, on Cancel and on OK, and the main window's
// tick, must neither end the page under the command nor run anything more.
TEST_F(ProgramPartCopyTest, DuringASlowCommandThePageHoldsItsInput) {
  ASSERT_NE(nullptr, Open(new CopyOSCBrowser(f.synth.get(), "Copy Oscillator")));
  ChooseA5Osc2IntoOsc1();
  UtilityCommandDialog* dialog = Page();
  int pauses = 0;
  Messages duringCommand;
  bool openDuringCommand = false, runningDuringCommand = false;
  size_t afterSend = 0;
  Synth().onPause = [&] {
    f.FlushShortMessages();
    if (pauses++ > 0) return;
    afterSend = f.instrument->Received().size();
    PressVeil();
    host.Tick();
    PressCancel();
    PressOK();
    Choose(ProgramPartCopyDialog::kIdSource, 0);
    host.Tick();
    openDuringCommand = host.IsOpen() && host.Page() == dialog;
    runningDuringCommand = dialog->IsRunning();
    duringCommand = Sent(afterSend);
  };
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(1, pauses);
  EXPECT_TRUE(openDuringCommand);
  EXPECT_TRUE(runningDuringCommand);
  EXPECT_EQ(Messages{}, duringCommand);
  EXPECT_EQ(Messages{"cur prog"}, Sent(first));
  EXPECT_EQ(Stored(0, 5, kOsc2, kOscSize), Current(kOsc1, kOscSize)) << "the chosen source, not the later one";
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_FALSE(dynamic_cast<ModalLayer*>(host.Veil())->mInputHeld);
  Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(ProgramPartCopyTest, ASilentInstrumentShowsTheFailureBox) {
  ASSERT_NE(nullptr, Open(new CopyLFOBrowser(f.synth.get(), "Copy LFO")));
  f.instrument->SetSilent(true);
  {
    testsupport::CPassingTimeouts passing(f.testTime->Clock());
    PressOK();
  }
  f.instrument->SetSilent(false);
  EXPECT_EQ(Messages{"Copy LFO Error!"}, Alerts());
  EXPECT_EQ(kProduct, f.alerts.Requests().back().title);
  EXPECT_EQ(platform::EAlertKind::kStop, f.alerts.Requests().back().kind);
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

// A typed number is read without overflow and kept as typed, its low eight
// bits naming the program shown; OK refuses it beyond 127 and runs nothing.
TEST_F(ProgramPartCopyTest, ATypedNumberOutsideItsRangeIsRefusedWithoutRunningTheCommand) {
  struct SCase {
    const char* typed;
    int value;
    const char* shown;
    bool runs;
  };
  const SCase cases[] = {
      {"126", 126, "126 P0-126", true},
      {"127", 127, "127 P0-127", true},
      {"128", 128, "128 ------------------------", false},
      {"300", 300, "044 P0-44", false},
      {"-1", -1, "255 ------------------------", false},
      {"99999999999999999999", 2147483647, "255 ------------------------", false},
      {"x", 0, "000 P0-0", true},
      {" 7th", 7, "007 P0-7", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_NE(nullptr, Open(new CopyEGBrowser(f.synth.get(), "Copy EG")));
    Choose(ProgramPartCopyDialog::kIdBank, 0);
    TypeInto(ProgramPartCopyDialog::kIdProgram, c.typed);
    EXPECT_EQ(c.value, Value(ProgramPartCopyDialog::kIdProgram));
    const std::string shown = Text(Field(ProgramPartCopyDialog::kIdProgram));
    EXPECT_EQ(c.shown, shown.substr(0, std::string(c.shown).size()));
    const size_t alerts = f.alerts.Requests().size();
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(c.runs ? Messages{"cur prog"} : Messages{}, Sent(first));
    EXPECT_EQ(alerts + (c.runs ? 0 : 1), f.alerts.Requests().size());
    if (!c.runs) {
      EXPECT_EQ("Copy EG Error!", f.alerts.Requests().back().message);
    }
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

// Outside the program modes the bank dropdown has no choice: OK refuses it.
TEST_F(ProgramPartCopyTest, OutsideTheProgramModesTheEmptyBankIsRefused) {
  Synth().PutMode(eModeCombiPlay);
  f.FlushShortMessages();
  ASSERT_NE(nullptr, Open(new CopyOSCBrowser(f.synth.get(), "Copy Oscillator")));
  EXPECT_EQ(0, Dropdown(ProgramPartCopyDialog::kIdBank)->GetItemCount());
  EXPECT_EQ(XEDropdownList::kNoItem, Value(ProgramPartCopyDialog::kIdBank));
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(Messages{"Copy OSC Error!"}, Alerts());
}

TEST_F(ProgramPartCopyTest, EveryPairOfBlocksIsOffered) {
  // Copying the pitch EG onto the amp EG of oscillator 2 converts it.
  ASSERT_NE(nullptr, Open(new CopyEGBrowser(f.synth.get(), "Copy EG")));
  Choose(ProgramPartCopyDialog::kIdBank, 0);
  TypeInto(ProgramPartCopyDialog::kIdProgram, "5");
  Choose(ProgramPartCopyDialog::kIdSource, 0);
  Choose(ProgramPartCopyDialog::kIdDestination, 4);
  Bytes expected = Image(kCurrentProgramOffset, kProgramSize);
  reinterpret_cast<Z52407::CHUNK_SINGLEPCMOSC*>(expected.data() + kOsc2)
      ->SetAmpEG(*reinterpret_cast<const Z52407::CHUNK_PITCHEG*>(Program(0, 5) + 668));
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"cur prog"}, Sent(first));
  EXPECT_EQ(expected, Image(kCurrentProgramOffset, kProgramSize));
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace

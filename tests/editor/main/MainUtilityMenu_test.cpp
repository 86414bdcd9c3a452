// The utility menu, scripted: what the menu shows for the page's items, and
// what a chosen item asks, runs and reports, with the utility bracket
// closed on every path.

#include "tests/editor/main/UtilityMenuFixture.h"

#include "model/IGlobalArraySection.h"
#include "model/ISection.h"

#include <functional>
#include <optional>

namespace paneltest {
namespace {

using M = MenuItemInfo;
using Strings = std::vector<std::string>;
using Main = Z52407BackgroundLayer;

// The rename cases write this id in the global section with 4 and 5. Counting from 0, 4 is the
// last of the five preset patterns and 5 the first user pattern, so the two values stand on either
// side of the limit.
constexpr int32_t kSelectedArpPattern = 0x5400;
// The three protect ids have the top bit set, so the literal does not fit a positive int32_t:
// 0x80000205 is 2147484165 unsigned. The cast keeps the bits and gives -2147483131, the form
// PutParamI is passed here.
constexpr int32_t kProgramProtect = static_cast<int32_t>(0x80000205u);
constexpr int32_t kArpPatternProtect = static_cast<int32_t>(0x80000208u);
constexpr int32_t kSongProtect = static_cast<int32_t>(0x80000209u);
constexpr uint8_t kFirstGMBankPosition = 4;  // A-D, then the GM banks
// What follows "Preset data." when a command meets a preset pattern.
const std::string kPresetPatterns =
    "The five preset patterns (UP, DOWN, ALT1, ALT2 and RANDOM) are built in: they cannot be renamed, sent or "
    "received. Select a user pattern, U000 or later.";

// Compares the whole list of lines for each case, so order, separators and greying are checked
// together; a text in square brackets is a greyed line. All Sound Off is expected though no page
// offers it: behind a separator after the page's items, and without one when the page has none.
TEST_F(UtilityMenuTest, WhatTheMenuShows) {
  // The setup is a function, not a value, because it has to run when its case comes up. What it
  // does to the instrument lasts into the next case, so a case that depends on the current sound
  // must choose its own.
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::list<MenuItemInfo> offer;
    Strings shown;
  };
  // The four items in the middle act on the current program. The first and the last do not, and
  // they must stay enabled for a GM bank; this shows that greying goes by item and not by menu.
  const std::list<MenuItemInfo> currentProgram{
      M::kMenuItemInfo_ReceiveProg,     M::kMenuItemInfo_Receive1Prog,     M::kMenuItemInfo_Transmit1Prog,
      M::kMenuItemInfo_ReceiveBankProg, M::kMenuItemInfo_TransmitBankProg, M::kMenuItemInfo_ReceiveAll};
  // The bank cases sit on the edges: position 3 is the last user bank, 4 the first GM bank and 4 +
  // 10 = 14 the last one.
  const Case cases[] = {
      {"an empty page: All Sound Off alone", [] {}, {}, {"All Sound Off"}},
      {"Drum Kit IFX Patch never shown", [] {},
       {M::kMenuItemInfo_Load, M::kMenuItemInfo_DrumKitIFXPatch, M::kMenuItemInfo_Save},
       {"Load...", "Save...", "-", "All Sound Off"}},
      {"each separator its own line", [] {},
       {M::kMenuItemInfo_Load, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator,
        M::kMenuItemInfo_Export},
       {"Load...", "-", "Save...", "-", "Export...", "-", "All Sound Off"}},
      {"a user bank: the current-program items enabled", [this] { f.synth->PutCurSound({3, 10}); }, currentProgram,
       {"Receive All Prog", "Receive Current Prog", "Transmit Current Prog", "Receive Current Prog Bank",
        "Transmit Current Prog Bank", "Receive All", "-", "All Sound Off"}},
      {"a GM bank: the four current-program items greyed",
       [this] { f.synth->PutCurSound({kFirstGMBankPosition, 10}); }, currentProgram,
       {"Receive All Prog", "[Receive Current Prog]", "[Transmit Current Prog]", "[Receive Current Prog Bank]",
        "[Transmit Current Prog Bank]", "Receive All", "-", "All Sound Off"}},
      {"the last GM bank too", [this] { f.synth->PutCurSound({kFirstGMBankPosition + 10, 0}); }, currentProgram,
       {"Receive All Prog", "[Receive Current Prog]", "[Transmit Current Prog]", "[Receive Current Prog Bank]",
        "[Transmit Current Prog Bank]", "Receive All", "-", "All Sound Off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    Offer(c.offer);
    // An index of -1 stands for closing the menu without a choice, so the lines can be read while
    // no command runs.
    OpenMenuAndChoose(-1);
    EXPECT_EQ(MenuShown(), c.shown);
    EXPECT_EQ(Boxes(), Strings{});
    EXPECT_EQ(Bracket(), Strings{});  // nothing chosen: no bracket
    main.Restore();
  }
}

// A command that is reached leaves at least its begin and end, even when it is cancelled or
// refused. An empty bracket here therefore shows that the choice was dropped before any command
// started.
TEST_F(UtilityMenuTest, AGreyedItemCannotBeChosen) {
  f.synth->PutCurSound({kFirstGMBankPosition, 0});
  Offer({M::kMenuItemInfo_Receive1Prog});
  OpenMenuAndChoose(0);
  EXPECT_EQ(Boxes(), Strings{});
  EXPECT_EQ(Bracket(), Strings{});
}

TEST_F(UtilityMenuTest, NoPageOrNoEditPageShowsNoMenu) {
  // Emptied first, so that a line found later can only come from a menu opened by the calls below.
  host.menuItems.clear();
  host.ChooseInMenus(0);
  main.ShowPage(Main::kGUIProg, nullptr);  // the shown tab holds no page
  main.OnUtilitySwitch();
  EXPECT_TRUE(host.menuItems.empty());
  // The page with items now belongs to the Global tab while the Program tab is the one shown. A
  // menu here would mean that the items came from a tab the user does not see.
  Offer({M::kMenuItemInfo_Load}, Main::kGUIGlobal);
  main.ShowPage(Main::kGUIProg, nullptr);  // the shown GUI mode's tab has no page
  main.OnUtilitySwitch();
  EXPECT_TRUE(host.menuItems.empty());
  EXPECT_EQ(Bracket(), Strings{});
}

TEST_F(UtilityMenuTest, AllSoundOffRunsWithoutBracketOrQuestion) {
  Offer({M::kMenuItemInfo_Load});
  // Drops what was played before the choice, as the count below must cover this choice alone.
  effect.played.clear();
  // The index counts separators as lines: Load... is 0, the separator 1 and All Sound Off 2.
  OpenMenuAndChoose(2);  // behind the separator
  EXPECT_EQ(Boxes(), Strings{});
  EXPECT_EQ(Bracket(), Strings{});
  // One message for each MIDI note from 0 to 127. Only the number of messages is checked, not
  // their status or note bytes.
  EXPECT_EQ(effect.played.size(), 128u);  // every note of the panel's path released
}

// Every item that opens a dialog, a browser or the write browser: nothing
// asked, the bracket around the opening only.
TEST_F(UtilityMenuTest, DialogItemsOpenTheirDialogInsideTheBracket) {
  // The item is held by reference, which works because the items are static members of
  // MenuItemInfo and outlive the table.
  struct Case { const MenuItemInfo& item; const char* opened; };
  // Several items may lead to one dialog. The three write items all give Command2, and the rename
  // items differ only in their digit: 1 for the external control setup, 0 for the drum kit and, in
  // the command table further down, 2 for the arpeggio pattern.
  const Case cases[] = {
      {M::kMenuItemInfo_WriteProgram, "Command2"},
      {M::kMenuItemInfo_WriteCombination, "Command2"},
      {M::kMenuItemInfo_WriteMulti, "Command2"},
      {M::kMenuItemInfo_CopyOscillator, "CopyOSC"},
      {M::kMenuItemInfo_CopyEG, "CopyEG"},
      {M::kMenuItemInfo_CopyLFO, "CopyLFO"},
      {M::kMenuItemInfo_CopyFromCombi, "CopyFromCombi"},
      {M::kMenuItemInfo_CopyInsertEffect, "CopyIFX"},
      {M::kMenuItemInfo_SwapInsertEffect, "SwapIFX"},
      {M::kMenuItemInfo_CopyMFXTFX, "CopyMFX"},
      {M::kMenuItemInfo_CopyArpeggiator, "CopyARP"},
      {M::kMenuItemInfo_CopyArpeggioPattern, "CopyArpPattern"},
      {M::kMenuItemInfo_ArpEditInitializeSteps, "InitializeSteps"},
      {M::kMenuItemInfo_ArpEditCopyStep, "CopyStep"},
      {M::kMenuItemInfo_ArpEditRotateStep, "RotateStep"},
      {M::kMenuItemInfo_CopyScale, "CopyScale"},
      {M::kMenuItemInfo_ResetMIDICCAssign, "ResetCCAsgn"},
      {M::kMenuItemInfo_RenameExtControlSetup, "Rename1"},
      {M::kMenuItemInfo_RenameDrumKit, "Rename0"},
      {M::kMenuItemInfo_CopyDrumKit, "CopyDKIT"},
      {M::kMenuItemInfo_CopyKeySetup, "DKitCopyKeySetup"},
      {M::kMenuItemInfo_SwapKeySetup, "DKitSwapKeySetup"},
      {M::kMenuItemInfo_CopyFromSong, "CopyFromSong"},
      {M::kMenuItemInfo_CopyFromProgram, "CopyFromProgram"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.text);
    main.opened.clear();
    Offer({c.item});
    // Marked after the page is offered, so the trace covers the choice alone; it must stay empty,
    // as opening a dialog sends nothing.
    const size_t mark = f.Mark();
    OpenMenuAndChoose(0);
    EXPECT_EQ(main.opened, Strings{c.opened});
    EXPECT_EQ(Boxes(), Strings{});
    EXPECT_EQ(Bracket(), (Strings{"begin", "end"}));
    EXPECT_EQ(f.TraceSince(mark), Strings{});
    main.Restore();
  }
}

// Every command run on the instrument: what is asked and shown, in one table.
TEST_F(UtilityMenuTest, CommandsAskRunAndReport) {
  // The protect flags and the selected pattern are parameters of this section. The setups capture
  // the pointer by value, hence the fatal check before the table is built.
  Z52407::ISection* global = f.synth->GetGlobal();
  ASSERT_NE(global, nullptr);
  // Lives outside the table because the silent case fills it by reference and it must last until
  // the command has given up. The loop empties it after the checks.
  std::optional<testsupport::CPassingTimeouts> passing;  // while the instrument keeps silent
  // The answers are given to the boxes in turn, 1 for OK and 2 for Cancel. They are empty where an
  // error comes before any question or where the item opens a dialog.
  struct Case {
    const char* name;
    std::function<void()> setup;
    const MenuItemInfo& item;
    std::vector<int32_t> answers;
    Strings boxes;
    Strings opened;
  };
  // The table also fixes when a refusal comes. Pattern protect, song protect and renaming a preset
  // stop the command before it asks, so one box shows. A wrong mode, program protect, sending a
  // preset pattern and a timeout turn up only after OK, so the question comes first and the error
  // second. Step numbers are shown from 1: step 11 is asked about as Step 12.
  const Case cases[] = {
      {"a cancelled question runs nothing", [] {}, M::kMenuItemInfo_ReceiveAll, {2},
       {"Receive All? [OK/Cancel]"}, {}},
      {"the step's number in the question", [this] { f.synth->SetCurrentArpStep(11); },
       M::kMenuItemInfo_ArpEditDeleteStep, {2}, {"Delete Step 12? [OK/Cancel]"}, {}},
      {"the first step", [this] { f.synth->SetCurrentArpStep(0); }, M::kMenuItemInfo_ArpEditInsertStep, {2},
       {"Insert Step 1? [OK/Cancel]"}, {}},
      {"pattern protect before the question",
       [global] { global->PutParamI(kArpPatternProtect, 1); }, M::kMenuItemInfo_WriteArpeggioPattern, {},
       {"Write Arpeggio Patterns Error\nWrite Protected. [stop]"}, {}},
      {"pattern protect stops Delete Step", [global] { global->PutParamI(kArpPatternProtect, 1); },
       M::kMenuItemInfo_ArpEditDeleteStep, {}, {"Delete Step Error\nWrite Protected. [stop]"}, {}},
      {"song protect stops Delete Song", [global] { global->PutParamI(kSongProtect, 1); },
       M::kMenuItemInfo_DeleteSong, {}, {"Delete Song Error\nWrite Protected. [stop]"}, {}},
      {"song protect leaves the patterns alone", [global] { global->PutParamI(kSongProtect, 1); },
       M::kMenuItemInfo_WriteArpeggioPattern, {2}, {"Write Arpeggio Patterns? [OK/Cancel]"}, {}},
      {"renaming a preset pattern", [global] { global->PutParamI(kSelectedArpPattern, 4); },
       M::kMenuItemInfo_RenameArpeggioPattern, {},
       {"Rename Arpeggio Pattern Error!\nPreset data.\n" + kPresetPatterns + " [stop]"}, {}},
      {"renaming the first user pattern", [global] { global->PutParamI(kSelectedArpPattern, 5); },
       M::kMenuItemInfo_RenameArpeggioPattern, {}, {}, {"Rename2"}},
      {"a preset pattern refused by the instrument object",
       [this] { f.synth->GetArpPatterns()->PutCurSel(0); }, M::kMenuItemInfo_TransmitCurArpeggioPattern, {1},
       {"Transmit Current Arpeggio Pattern? [OK/Cancel]",
        "Transmit Current Arpeggio Pattern Error\nPreset data.\n" + kPresetPatterns + " [stop]"}, {}},
      {"the wrong mode", [this] { f.synth->PutMode(eModeGlobal); }, M::kMenuItemInfo_ReceiveProg, {1},
       {"Receive All Prog? [OK/Cancel]", "Receive All Prog Error\nMode is Wrong [stop]"}, {}},
      {"program protect refused by the instrument object",
       [this, global] {
         // Bank position 0 is a user bank, which keeps the item enabled; on a GM bank it would be
         // greyed and the protect flag never met.
         f.synth->PutCurSound({0, 0});
         global->PutParamI(kProgramProtect, 1);
       },
       M::kMenuItemInfo_Transmit1Prog, {1},
       {"Transmit Current Prog? [OK/Cancel]", "Transmit Current Prog Error\nWrite Protected. [stop]"}, {}},
      {"a silent instrument", [&] {
         f.instrument->SetSilent(true);
         passing.emplace(f.testTime->Clock());
       }, M::kMenuItemInfo_ReceiveGlobal, {1},
       {"Receive Global Data? [OK/Cancel]", "Receive Global Data Error\nTimeOut [stop]"}, {}},
      {"a command that succeeds shows nothing more", [] {}, M::kMenuItemInfo_TransmitGlobal, {1},
       {"Transmit Global Data? [OK/Cancel]"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.opened.clear();
    c.setup();
    // Queued before the menu opens, because the boxes come up and are answered inside
    // OpenMenuAndChoose.
    for (int32_t answer : c.answers) f.alerts.QueueAnswer(answer);
    Offer({M::kMenuItemInfo_Load, c.item});
    OpenMenuAndChoose(1);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(main.opened, c.opened);
    // Expected alike for a cancelled, refused, timed-out and successful command, so a begin
    // without its end fails on any of these paths.
    EXPECT_EQ(Bracket(), (Strings{"begin", "end"}));
    main.Restore();
    // Back to an unprotected, connected instrument in program mode.
    passing.reset();
    f.instrument->SetSilent(false);
    // The cases share one instrument, so a flag left on would change a later one. The case where
    // song protect leaves the patterns alone expects a question, which pattern protect from two
    // cases earlier would turn into an error.
    global->PutParamI(kArpPatternProtect, 0);
    global->PutParamI(kSongProtect, 0);
    global->PutParamI(kProgramProtect, 0);
    f.synth->PutMode(eModeProgPlay);
  }
}

TEST_F(UtilityMenuTest, ACancelledQuestionSendsNothing) {
  Offer({M::kMenuItemInfo_ReceiveAll});
  f.alerts.QueueAnswer(2);
  // The table shows that Cancel brings up no further box; this trace shows that it sends nothing
  // either.
  const size_t mark = f.Mark();
  OpenMenuAndChoose(0);
  EXPECT_EQ(f.TraceSince(mark), Strings{});
  EXPECT_EQ(Bracket(), (Strings{"begin", "end"}));
}

TEST_F(UtilityMenuTest, TheMessageBoxesCarryTheProductNameAndTheirIcons) {
  Z52407::ISection* global = f.synth->GetGlobal();
  global->PutParamI(kSongProtect, 1);
  Offer({M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_DeleteSong});
  // One answer is enough for two commands: Receive All asks and gets Cancel, while Delete Song is
  // stopped by song protect before it asks.
  f.alerts.QueueAnswer(2);
  OpenMenuAndChoose(0);
  OpenMenuAndChoose(1);
  const auto& requests = f.alerts.Requests();
  // Fatal, since the lines below index both requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].title, "Test Editor");
  EXPECT_EQ(requests[0].kind, platform::EAlertKind::kNote);
  EXPECT_EQ(requests[1].title, "Test Editor");
  EXPECT_EQ(requests[1].kind, platform::EAlertKind::kStop);
}

// A failure without a code of its own gets the plain text: a current program
// of a GM bank is no record the editor can send (a direct call, as the menu
// greys the item).
TEST_F(UtilityMenuTest, AnyOtherFailureGetsThePlainErrorText) {
  f.synth->PutCurSound({kFirstGMBankPosition, 3});
  f.alerts.QueueAnswer(1);
  // The text passed with the id heads both boxes. With no known cause the error ends after the
  // word Error, where a wrong mode would add a second line.
  main.OnRemoteSynthCommand(M::kMenuItemInfo_Transmit1Prog.id, M::kMenuItemInfo_Transmit1Prog.text);
  EXPECT_EQ(Boxes(), (Strings{"Transmit Current Prog? [OK/Cancel]", "Transmit Current Prog Error [stop]"}));
}

// A direct call with an id that has no command does nothing at all.
TEST_F(UtilityMenuTest, IdsWithoutACommandDoNothing) {
  // No answer is queued, and a box of any kind would show up in the list. The id is printed on
  // failure because the loop sets no trace of its own.
  for (int id : {999, 1000, 1035, 1043, 1065, 1068, 1069, 1072, 1073}) {
    main.OnRemoteSynthCommand(id, "Nothing");
    EXPECT_EQ(Boxes(), Strings{}) << id;
  }
}

}  // namespace
}  // namespace paneltest

// The utility menu of each page of the Global tab, used as a user does on a
// virtual X display of the test's own: every item each page offers is
// chosen with a click in the pop-up menu; the dialog it opens is answered
// with its OK switch, a file dialog with a file. A command of the
// instrument reaches the simulated instrument; the global settings and the
// software setup are the editor's own until the global data is transmitted,
// so their dialogs close without a word to the instrument; the auto-load
// file chosen is recorded.

#include "editor/dialogs/ArpPatternDialogs.h"
#include "editor/dialogs/DrumKitDialogs.h"
#include "persist/PersistTypes.h"
#include "sections/SetupRecord.h"
#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "model/IGlobalArraySection.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/UtilityMenuOnX11.h"

namespace globalpagetest {
namespace {

using menutest::EThen;

struct SMenuRow {
  int page;          // of the Global tab
  const char* item;  // the menu text
  EThen then;
  Z52407::FTYPE file = Z52407::FTYPE_NONE;  // what an open dialog is given, written by the editor first
  int choiceId = -1;  // a dialog's control the user sets before OK, and its value
  int choiceValue = 0;
};

constexpr int kSetupPage = 0, kSystemPage = 1, kMIDIPage = 2, kScalePage = 3, kCategoryPage = 4, kKitPage = 5,
              kArpPage = 6;
// The arpeggio editor's commands work on a user pattern.
constexpr int kUserPattern = 5;
// What the copy and swap dialogs are given to work on besides the current one.
constexpr int kOtherKey = 37;
constexpr int kOtherStep = 8;

// The file and transfer items of the pages that edit the global settings.
#define GLOBAL_TAIL(page)                                                        \
  SMenuRow{page, "Load...", EThen::kOpenFile, Z52407::FTYPE_ALLDATA},            \
      SMenuRow{page, "Save...", EThen::kSaveFile},                               \
      SMenuRow{page, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},          \
      SMenuRow{page, "Export...", EThen::kSaveFile},                             \
      SMenuRow{page, "Receive All", EThen::kRuns},                               \
      SMenuRow{page, "Transmit All", EThen::kRuns},                              \
      SMenuRow{page, "Receive Global Data", EThen::kRuns},                       \
      SMenuRow{page, "Transmit Global Data", EThen::kRuns}

const SMenuRow kRows[] = {
    // Software setup
    {kSetupPage, "Save as Default", EThen::kKeeps},
    {kSetupPage, "Load...", EThen::kOpenFile, Z52407::FTYPE_ALLDATA},
    {kSetupPage, "Save...", EThen::kSaveFile},
    {kSetupPage, "Select Auto Load File", EThen::kChooseFile, Z52407::FTYPE_ALLDATA},
    {kSetupPage, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},
    {kSetupPage, "Export...", EThen::kSaveFile},
    {kSetupPage, "Receive All", EThen::kRuns},
    {kSetupPage, "Transmit All", EThen::kRuns},
    // System
    {kSystemPage, "Write Global Setting", EThen::kRuns},
    {kSystemPage, "Reset Controller MIDI Assign", EThen::kDialogKeeps},
    GLOBAL_TAIL(kSystemPage),
    // MIDI
    {kMIDIPage, "Write Global Setting", EThen::kRuns},
    // The renamed set reaches the instrument with the global data that holds it.
    {kMIDIPage, "Rename External Setup", EThen::kDialogOK},
    GLOBAL_TAIL(kMIDIPage),
    // User scales
    {kScalePage, "Write Global Setting", EThen::kRuns},
    {kScalePage, "Copy Scale", EThen::kDialogKeeps},
    GLOBAL_TAIL(kScalePage),
    // Category names
    {kCategoryPage, "Write Global Setting", EThen::kRuns},
    GLOBAL_TAIL(kCategoryPage),
    // Drum kits
    {kKitPage, "Write Drum Kits", EThen::kRuns},
    {kKitPage, "Rename Drum Kit", EThen::kDialogOK},
    {kKitPage, "Copy Drum Kit", EThen::kDialogOK},
    // The dialogs offer the current key (or pattern, or step) as both ends
    // first: the user picks another.
    {kKitPage, "Copy Key Setup", EThen::kDialogOK, Z52407::FTYPE_NONE, CopyKeySetupBrowser::kIdDestination, kOtherKey},
    {kKitPage, "Swap Key Setup", EThen::kDialogOK, Z52407::FTYPE_NONE, SwapKeySetupBrowser::kIdSecond, kOtherKey},
    {kKitPage, "Load...", EThen::kOpenFile, Z52407::FTYPE_ALLDRUMKIT},
    {kKitPage, "Save...", EThen::kSaveFile},
    {kKitPage, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},
    {kKitPage, "Export...", EThen::kSaveFile},
    {kKitPage, "Receive All", EThen::kRuns},
    {kKitPage, "Transmit All", EThen::kRuns},
    {kKitPage, "Receive Drum Kit", EThen::kRuns},
    {kKitPage, "Transmit Drum Kit", EThen::kRuns},
    // Arpeggio patterns
    {kArpPage, "Write Arpeggio Patterns", EThen::kRuns},
    {kArpPage, "Rename Arpeggio Pattern", EThen::kDialogOK},
    {kArpPage, "Copy Arpeggio Pattern", EThen::kDialogOK, Z52407::FTYPE_NONE, CopyArpPatternBrowserLayer::kIdSource,
     kUserPattern + 1},
    {kArpPage, "Load...", EThen::kOpenFile, Z52407::FTYPE_ALLARPPAT},
    {kArpPage, "Save...", EThen::kSaveFile},
    {kArpPage, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},
    {kArpPage, "Export...", EThen::kSaveFile},
    {kArpPage, "Initialize Steps", EThen::kDialogOK},
    {kArpPage, "Copy Step", EThen::kDialogOK, Z52407::FTYPE_NONE, ARPCopyStepsBrowser::kIdDestination, kOtherStep},
    {kArpPage, "Delete Step", EThen::kRuns},
    {kArpPage, "Insert Step", EThen::kRuns},
    {kArpPage, "Rotate Step", EThen::kDialogOK},
    {kArpPage, "Receive All", EThen::kRuns},
    {kArpPage, "Transmit All", EThen::kRuns},
    {kArpPage, "Receive Arpeggio Pattern", EThen::kRuns},
    {kArpPage, "Transmit Arpeggio Pattern", EThen::kRuns},
    {kArpPage, "Receive Current Arpeggio Pattern", EThen::kRuns},
    {kArpPage, "Transmit Current Arpeggio Pattern", EThen::kRuns},
};

class GlobalUtilityMenuOnX11 : public menutest::CUtilityMenuOnX11<GlobalPageTest>,
                               public ::testing::WithParamInterface<SMenuRow> {};

TEST_P(GlobalUtilityMenuOnX11, TheItemChosenInTheMenuRunsItsCommand) {
  const SMenuRow& row = GetParam();
  if (row.page == kArpPage) f.synth->GetArpPatterns()->Select(static_cast<uint32_t>(kUserPattern), 0);
  EditTabPageLayerBase* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowModePage(Z52407BackgroundLayer::kGUIGlobal, row.page, &page));
  std::string path;
  ASSERT_NO_FATAL_FAILURE(DialogFile(row.file, &path));
  f.FlushShortMessages();
  const size_t before = Received();
  ChooseAndAnswer(page, row.item, row.then, path, {row.choiceId, row.choiceValue});
  if (row.then == EThen::kChooseFile) {
    EXPECT_EQ(path, f.synth->GetSetup()->GetParamS(Z52407::setup::kAutoLoadFileName).c_str());
  }
  // What stays the editor's own is not sent.
  if (row.then == EThen::kDialogKeeps || row.then == EThen::kKeeps || row.then == EThen::kChooseFile) {
    f.FlushShortMessages();
    EXPECT_EQ(before, Received());
  }
}

std::string RowName(const ::testing::TestParamInfo<SMenuRow>& info) {
  static constexpr const char* kPageNames[] = {"Setup", "System", "MIDI", "Scale", "Category", "Kit", "Arp"};
  return menutest::CaseName({kPageNames[info.param.page], info.param.item});
}

INSTANTIATE_TEST_SUITE_P(GlobalPages, GlobalUtilityMenuOnX11, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace globalpagetest

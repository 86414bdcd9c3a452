// The utility menu of each page of the Program tab, used as a user does on
// a virtual X display of the test's own: a click on the utility switch
// opens the pop-up menu, a click on an item chooses it; a dialog or the
// write dialog it opens is answered with a click on its OK switch, a file
// dialog with a file. What the command does then reaches the simulated
// instrument (or the file). One row per item the page offers: a page's rows
// are added to the table when the page is built.

#include "editor/dialogs/EffectCopyDialogs.h"
#include "editor/pages/program/ProgEditLayer.h"
#include "persist/PersistTypes.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/UtilityMenuOnX11.h"

namespace {

using namespace progpagetest;
using menutest::EThen;

struct SMenuRow {
  int page;          // in the Program tab
  int subTab;        // the page's lower tab when it matters, else -1
  const char* item;  // the menu text
  EThen then;
  int oscMode = -1;  // the program's oscillator mode the command needs; -1 any
  Z52407::FTYPE file = Z52407::FTYPE_NONE;  // what an open dialog is given, written by the editor first
  int choiceId = -1;  // a dialog's control the user sets before OK, and its value
  int choiceValue = 0;
};

// The LFO, insert-effect and master-effect pages beside the edit pages.
constexpr int kLFOPage = 5, kInsertFXPage = 7, kMasterFXPage = 8;

// The items every Program edit page ends its menu with. The transfers run in
// a progress window that pauses between their messages for the instrument.
#define PROG_EDIT_TAIL(page)                                                                   \
  SMenuRow{page, -1, "Load...", EThen::kOpenFile, -1, Z52407::FTYPE_CURPROG},                  \
      SMenuRow{page, -1, "Save...", EThen::kSaveFile},                                         \
      SMenuRow{page, -1, "Import...", EThen::kOpenFile, -1, Z52407::FTYPE_PCG},                \
      SMenuRow{page, -1, "Export...", EThen::kSaveFile},                                       \
      SMenuRow{page, -1, "Receive All", EThen::kRuns},                                         \
      SMenuRow{page, -1, "Transmit All", EThen::kRuns},                                        \
      SMenuRow{page, -1, "Receive All Prog", EThen::kRuns},                                    \
      SMenuRow{page, -1, "Transmit All Prog", EThen::kRuns},                                   \
      SMenuRow{page, -1, "Receive Current Prog Bank", EThen::kRuns},                           \
      SMenuRow{page, -1, "Transmit Current Prog Bank", EThen::kRuns},                          \
      SMenuRow{page, -1, "Receive Current Prog", EThen::kRuns},                                \
      SMenuRow{page, -1, "Transmit Current Prog", EThen::kRuns}

const SMenuRow kRows[] = {
    // Play
    {kPlayPage, -1, "Write Program...", EThen::kDialogOK},
    {kPlayPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kPlayPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    PROG_EDIT_TAIL(kPlayPage),
    // Basic
    {kBasicPage, -1, "Write Program...", EThen::kDialogOK},
    {kBasicPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kBasicPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kBasicPage, 2, "Copy Arpeggiator", EThen::kDialogOK},
    PROG_EDIT_TAIL(kBasicPage),
    // Pitch
    {kPitchPage, -1, "Write Program...", EThen::kDialogOK},
    {kPitchPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kPitchPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kPitchPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kPitchPage),
    // Filter
    {kFilterPage, -1, "Write Program...", EThen::kDialogOK},
    {kFilterPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kFilterPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kFilterPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kFilterPage),
    // Amp
    {kAmpPage, -1, "Write Program...", EThen::kDialogOK},
    {kAmpPage, -1, "Copy Oscillator", EThen::kDialogOK},
    {kAmpPage, -1, "Swap Oscillator", EThen::kRuns, ProgEditLayer::kDouble},
    {kAmpPage, -1, "Copy EG", EThen::kDialogOK},
    PROG_EDIT_TAIL(kAmpPage),
    // LFOs
    {kLFOPage, -1, "Write Program...", EThen::kDialogOK},
    {kLFOPage, -1, "Copy LFO", EThen::kDialogOK},
    {kLFOPage, -1, "Swap LFO 1&2 of OSC1", EThen::kRuns},
    {kLFOPage, -1, "Swap LFO 1&2 of OSC2", EThen::kRuns, ProgEditLayer::kDouble},
    PROG_EDIT_TAIL(kLFOPage),
    // AMS mixer and key track
    {kAMSPage, -1, "Write Program...", EThen::kDialogOK},
    PROG_EDIT_TAIL(kAMSPage),
    // Insert effects; the swap dialog offers IFX1 with itself first: the user picks IFX2.
    {kInsertFXPage, -1, "Write Program...", EThen::kDialogOK},
    {kInsertFXPage, -1, "Copy Insert Effect", EThen::kDialogOK},
    {kInsertFXPage, -1, "Swap Insert Effect", EThen::kDialogOK, -1, Z52407::FTYPE_NONE,
     SwapIFXBrowserLayer::kIdSecond, 1},
    PROG_EDIT_TAIL(kInsertFXPage),
    // Master effects
    {kMasterFXPage, -1, "Write Program...", EThen::kDialogOK},
    {kMasterFXPage, -1, "Copy MFX/TFX", EThen::kDialogOK},
    PROG_EDIT_TAIL(kMasterFXPage),
};

class ProgUtilityMenuOnX11 : public menutest::CUtilityMenuOnX11<ProgPageTest>,
                             public ::testing::WithParamInterface<SMenuRow> {};

TEST_P(ProgUtilityMenuOnX11, TheItemChosenInTheMenuRunsItsCommand) {
  const SMenuRow& row = GetParam();
  auto* page = ShowPage<EditTabPageLayerBase>(row.page);
  ASSERT_NE(nullptr, page);
  if (row.subTab >= 0) {
    page->SetActiveSublevelTabIndex(row.subTab, false);
    Tick();
    Tick();
  }
  if (row.oscMode >= 0) {
    PanelChange(page, eModeProgEdit, ProgEditLayer::kOSCModeId, row.oscMode);
    Tick();
  }
  std::string path;
  ASSERT_NO_FATAL_FAILURE(DialogFile(row.file, &path));
  ChooseAndAnswer(page, row.item, row.then, path, {row.choiceId, row.choiceValue});
}

std::string RowName(const ::testing::TestParamInfo<SMenuRow>& info) {
  static constexpr struct {
    int page;
    const char* name;
  } kPageNames[] = {{kPlayPage, "Play"},   {kBasicPage, "Basic"},       {kPitchPage, "Pitch"},
                    {kFilterPage, "Filter"}, {kAmpPage, "Amp"},          {kLFOPage, "LFO"},
                    {kAMSPage, "AMS"},       {kInsertFXPage, "InsertFX"}, {kMasterFXPage, "MasterFX"}};
  std::string name = "Page";
  for (const auto& entry : kPageNames) {
    if (entry.page == info.param.page) name = entry.name;
  }
  return menutest::CaseName({name.c_str(), info.param.item});
}

INSTANTIATE_TEST_SUITE_P(ProgramPages, ProgUtilityMenuOnX11, ::testing::ValuesIn(kRows), RowName);

}  // namespace

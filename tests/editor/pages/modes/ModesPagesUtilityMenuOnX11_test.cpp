// The utility menu of each page of the Combination and SEQ tabs, used as a
// user does on a virtual X display of the test's own: every item each page
// offers is chosen with a click in the pop-up menu; the dialog it opens is
// answered with its OK switch, a file dialog with a file, and what the
// command does reaches the simulated instrument (or the file).

#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/dialogs/EffectCopyDialogs.h"
#include "persist/PersistTypes.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/UtilityMenuOnX11.h"

namespace modestest {
namespace {

using menutest::EThen;
using Main = Z52407BackgroundLayer;

struct SMenuRow {
  int tab;           // the mode tab
  int page;          // its page
  const char* item;  // the menu text
  EThen then;
  Z52407::FTYPE file = Z52407::FTYPE_NONE;  // what an open dialog is given, written by the editor first
  int choiceId = -1;  // a dialog's control the user sets before OK, and its value
  int choiceValue = 0;
};

// The song the SEQ copies from: one with data, not the current one.
constexpr int kOtherSong = 1;

enum EPage { kPlay = 0, kCommon, kParams, kZones, kInsertFX, kMasterFX };

// The file and transfer items every page of the tab ends its menu with.
#define COMBI_TAIL(page)                                                                      \
  SMenuRow{Main::kGUICombi, page, "Load...", EThen::kOpenFile, Z52407::FTYPE_CURCOMBI},       \
      SMenuRow{Main::kGUICombi, page, "Save...", EThen::kSaveFile},                           \
      SMenuRow{Main::kGUICombi, page, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},      \
      SMenuRow{Main::kGUICombi, page, "Export...", EThen::kSaveFile},                         \
      SMenuRow{Main::kGUICombi, page, "Receive All", EThen::kRuns},                           \
      SMenuRow{Main::kGUICombi, page, "Transmit All", EThen::kRuns},                          \
      SMenuRow{Main::kGUICombi, page, "Receive All Combi", EThen::kRuns},                     \
      SMenuRow{Main::kGUICombi, page, "Transmit All Combi", EThen::kRuns},                    \
      SMenuRow{Main::kGUICombi, page, "Receive Current Combi Bank", EThen::kRuns},            \
      SMenuRow{Main::kGUICombi, page, "Transmit Current Combi Bank", EThen::kRuns},           \
      SMenuRow{Main::kGUICombi, page, "Receive Current Combi", EThen::kRuns},                 \
      SMenuRow{Main::kGUICombi, page, "Transmit Current Combi", EThen::kRuns}

#define SEQ_TAIL(page)                                                                        \
  SMenuRow{Main::kGUISeq, page, "Load...", EThen::kOpenFile, Z52407::FTYPE_CURSONG},          \
      SMenuRow{Main::kGUISeq, page, "Save...", EThen::kSaveFile},                             \
      SMenuRow{Main::kGUISeq, page, "Import...", EThen::kOpenFile, Z52407::FTYPE_PCG},        \
      SMenuRow{Main::kGUISeq, page, "Export...", EThen::kSaveFile},                           \
      SMenuRow{Main::kGUISeq, page, "Receive All", EThen::kRuns},                             \
      SMenuRow{Main::kGUISeq, page, "Transmit All", EThen::kRuns},                            \
      SMenuRow{Main::kGUISeq, page, "Receive All SEQ", EThen::kRuns},                         \
      SMenuRow{Main::kGUISeq, page, "Transmit All SEQ", EThen::kRuns},                        \
      SMenuRow{Main::kGUISeq, page, "Receive 1 SEQ", EThen::kRuns},                           \
      SMenuRow{Main::kGUISeq, page, "Transmit 1 SEQ", EThen::kRuns}

// The SEQ's own copies, offered by its common, track and zone pages.
#define SEQ_COPIES(page)                                                                      \
  SMenuRow{Main::kGUISeq, page, "Write SEQ...", EThen::kDialogOK},                            \
      SMenuRow{Main::kGUISeq, page, "Copy From Song", EThen::kDialogOK, Z52407::FTYPE_NONE,   \
               CopyFromSongBrowser::kIdSong, kOtherSong},                                      \
      SMenuRow{Main::kGUISeq, page, "GM Initialize", EThen::kRuns},                           \
      SMenuRow{Main::kGUISeq, page, "Copy From Combi", EThen::kDialogOK},                     \
      SMenuRow{Main::kGUISeq, page, "Copy Arpeggiator", EThen::kDialogOK}

const SMenuRow kRows[] = {
    // Combination play
    {Main::kGUICombi, kPlay, "Write Combination...", EThen::kDialogOK},
    {Main::kGUICombi, kPlay, "Initialize Combination", EThen::kRuns},
    {Main::kGUICombi, kPlay, "Copy From Program", EThen::kDialogOK},
    COMBI_TAIL(kPlay),
    // Combination common
    {Main::kGUICombi, kCommon, "Write Combination...", EThen::kDialogOK},
    {Main::kGUICombi, kCommon, "Initialize Combination", EThen::kRuns},
    {Main::kGUICombi, kCommon, "Copy Arpeggiator", EThen::kDialogOK},
    COMBI_TAIL(kCommon),
    // Timbre parameters
    {Main::kGUICombi, kParams, "Write Combination...", EThen::kDialogOK},
    COMBI_TAIL(kParams),
    // Key and velocity zones
    {Main::kGUICombi, kZones, "Write Combination...", EThen::kDialogOK},
    COMBI_TAIL(kZones),
    // Insert effects
    {Main::kGUICombi, kInsertFX, "Write Combination...", EThen::kDialogOK},
    {Main::kGUICombi, kInsertFX, "Copy Insert Effect", EThen::kDialogOK},
    // IFX1 with IFX2: the dialog offers IFX1 with itself first.
    {Main::kGUICombi, kInsertFX, "Swap Insert Effect", EThen::kDialogOK, Z52407::FTYPE_NONE,
     SwapIFXBrowserLayer::kIdSecond, 1},
    COMBI_TAIL(kInsertFX),
    // Master effects
    {Main::kGUICombi, kMasterFX, "Write Combination...", EThen::kDialogOK},
    {Main::kGUICombi, kMasterFX, "Copy MFX/TFX", EThen::kDialogOK},
    COMBI_TAIL(kMasterFX),
    // SEQ play
    {Main::kGUISeq, kPlay, "Write SEQ...", EThen::kDialogOK},
    {Main::kGUISeq, kPlay, "GM Initialize", EThen::kRuns},
    {Main::kGUISeq, kPlay, "Copy From Song", EThen::kDialogOK, Z52407::FTYPE_NONE, CopyFromSongBrowser::kIdSong,
     kOtherSong},
    {Main::kGUISeq, kPlay, "Copy From Combi", EThen::kDialogOK},
    {Main::kGUISeq, kPlay, "Copy From Program", EThen::kDialogOK},
    {Main::kGUISeq, kPlay, "Delete Song", EThen::kRuns},
    SEQ_TAIL(kPlay),
    // SEQ common
    SEQ_COPIES(kCommon),
    SEQ_TAIL(kCommon),
    // Track parameters
    SEQ_COPIES(kParams),
    SEQ_TAIL(kParams),
    // SEQ key and velocity zones
    SEQ_COPIES(kZones),
    SEQ_TAIL(kZones),
    // SEQ insert effects
    {Main::kGUISeq, kInsertFX, "Write SEQ...", EThen::kDialogOK},
    {Main::kGUISeq, kInsertFX, "Copy Insert Effect", EThen::kDialogOK},
    // IFX1 with IFX2: the dialog offers IFX1 with itself first.
    {Main::kGUISeq, kInsertFX, "Swap Insert Effect", EThen::kDialogOK, Z52407::FTYPE_NONE,
     SwapIFXBrowserLayer::kIdSecond, 1},
    SEQ_TAIL(kInsertFX),
    // SEQ master effects
    {Main::kGUISeq, kMasterFX, "Write SEQ...", EThen::kDialogOK},
    {Main::kGUISeq, kMasterFX, "Copy MFX/TFX", EThen::kDialogOK},
    SEQ_TAIL(kMasterFX),
};

class ModesUtilityMenuOnX11 : public menutest::CUtilityMenuOnX11<ModesPageTest>,
                              public ::testing::WithParamInterface<SMenuRow> {};

TEST_P(ModesUtilityMenuOnX11, TheItemChosenInTheMenuRunsItsCommand) {
  const SMenuRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(InstrumentSelects(row.tab == Main::kGUICombi ? eModeCombiPlay : eModeMulti));
  EditTabPageLayerBase* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowModePage(row.tab, row.page, &page));
  std::string path;
  ASSERT_NO_FATAL_FAILURE(DialogFile(row.file, &path));
  // The SEQ has a song with data to copy from.
  if (row.tab == Main::kGUISeq) f.synth->SetMultiEmptyStat(kOtherSong);
  ChooseAndAnswer(page, row.item, row.then, path, {row.choiceId, row.choiceValue});
}

std::string RowName(const ::testing::TestParamInfo<SMenuRow>& info) {
  static constexpr const char* kPageNames[] = {"Play", "Common", "Params", "Zones", "InsertFX", "MasterFX"};
  return menutest::CaseName({info.param.tab == Main::kGUICombi ? "Combi" : "SEQ", kPageNames[info.param.page],
                             info.param.item});
}

INSTANTIATE_TEST_SUITE_P(ModesPages, ModesUtilityMenuOnX11, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace modestest

/*
 * Builds the utility menu for the active page, tracks it and carries out the chosen item.
 * OnUtilitySwitch collects the page's items, TrackUtilityMenu returns the chosen id, and
 * RunUtilityItem sends it to a dialog, a file command or, by default, OnRemoteSynthCommand. That
 * method finds the id in a constant table, checks memory protection, asks the user, fills in the
 * arguments and runs the command. The item's text travels along to word the question and the
 * errors. BeginUtility and EndUtility bracket the run of each item except All Sound Off.
 */
#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "gui/HfcControl.h"
#include "gui/HfcPopupMenu.h"
#include "model/IGlobalArraySection.h"
#include "model/ISection.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <climits>
#include <list>
#include <set>
#include <string>

namespace {

// Global parameters read here.
constexpr int32_t kSelectedArpPattern = 0x5400;
// These ids have the top bit set, so as int32_t they are negative. A test for a row's protect
// switch must compare with 0, as OnRemoteSynthCommand does, and not ask for a positive value.
constexpr int32_t kProtectArpPatterns = static_cast<int32_t>(0x80000208u);
constexpr int32_t kProtectSongs = static_cast<int32_t>(0x80000209u);
constexpr int32_t kFirstUserArpPattern = 5;

// Arguments taken from the instrument when the command runs; every other
// value is passed as it stands.
constexpr int32_t kArgMode = INT_MIN;
// The markers sit at the bottom of the int32_t range, away from the small values the rows pass
// literally. A row that needed one of these numbers as a real argument would have it replaced.
constexpr int32_t kArgBank = INT_MIN + 1;
constexpr int32_t kArgProgram = INT_MIN + 2;
constexpr int32_t kArgPattern = INT_MIN + 3;
constexpr int32_t kAll = -1;

// Ties a menu id to the code and four arguments of ExecCommand. Several ids may share a code and
// differ only in their arguments, as the rows with codes 3 and 4 do.
struct SRemoteCommand {
  int id;
  int32_t code;
  int32_t args[4];
  int32_t protect;  // the Global memory-protect switch read before asking; 0 none
};

// The commands run on the instrument object, by menu id. The copy, swap,
// step and key-setup rows are reached from the menu through their dialogs;
// a direct call runs them with these arguments.
constexpr SRemoteCommand kRemoteCommands[] = {
    {MenuItemInfo::kId_CopyOscillator, 6, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SwapOscillator, 7, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SwapLFO1, 11, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SwapLFO2, 12, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ReceiveAll, 2, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_TransmitAll, 1, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ReceiveProg, 4, {kArgMode, kAll, kAll, 255}, 0},
    {MenuItemInfo::kId_TransmitProg, 3, {kArgMode, kAll, kAll, 255}, 0},
    {MenuItemInfo::kId_Receive1Prog, 4, {kArgMode, kArgBank, kArgProgram, 1}, 0},
    {MenuItemInfo::kId_Transmit1Prog, 3, {kArgMode, kArgBank, kArgProgram, 5}, 0},
    {MenuItemInfo::kId_ReceiveBankProg, 4, {kArgMode, kArgBank, kAll, 255}, 0},
    {MenuItemInfo::kId_TransmitBankProg, 3, {kArgMode, kArgBank, kAll, 255}, 0},
    {MenuItemInfo::kId_ReceiveCombi, 4, {kArgMode, kAll, kAll, 255}, 0},
    {MenuItemInfo::kId_TransmitCombi, 3, {kArgMode, kAll, kAll, 255}, 0},
    {MenuItemInfo::kId_Receive1Combi, 4, {kArgMode, kArgBank, kArgProgram, 1}, 0},
    {MenuItemInfo::kId_Transmit1Combi, 3, {kArgMode, kArgBank, kArgProgram, 5}, 0},
    {MenuItemInfo::kId_ReceiveBankCombi, 4, {kArgMode, kArgBank, kAll, 255}, 0},
    {MenuItemInfo::kId_TransmitBankCombi, 3, {kArgMode, kArgBank, kAll, 255}, 0},
    {MenuItemInfo::kId_ReceiveMulti, 4, {kArgMode, kAll, kAll, 255}, 0},
    {MenuItemInfo::kId_TransmitMulti, 3, {kArgMode, kAll, kAll, 6}, 0},
    {MenuItemInfo::kId_Receive1Multi, 4, {kArgMode, kArgBank, kArgProgram, 255}, 0},
    {MenuItemInfo::kId_Transmit1Multi, 3, {kArgMode, kArgBank, kArgProgram, 6}, 0},
    {MenuItemInfo::kId_InitCombination, 18, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_CopyInsertEffect, 14, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SwapInsertEffect, 15, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ReceiveGlobal, 26, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_TransmitGlobal, 25, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ReceiveDrumKit, 31, {kAll, 0, 0, 0}, 0},
    {MenuItemInfo::kId_TransmitDrumKit, 30, {kAll, 255, 0, 0}, 0},
    {MenuItemInfo::kId_WriteArpeggioPattern, 35, {kArgPattern, 0, 0, 0}, kProtectArpPatterns},
    {MenuItemInfo::kId_ReceiveArpeggioPattern, 37, {kAll, 0, 0, 0}, 0},
    {MenuItemInfo::kId_TransmitArpeggioPattern, 36, {kAll, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ReceiveCurArpeggioPattern, 37, {kArgPattern, 0, 0, 0}, 0},
    {MenuItemInfo::kId_TransmitCurArpeggioPattern, 36, {kArgPattern, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ArpEditInitializeSteps, 39, {0, kArgPattern, 0, 0}, 0},
    {MenuItemInfo::kId_ArpEditCopyStep, 40, {kArgPattern, 0, 0, 0}, 0},
    {MenuItemInfo::kId_ArpEditDeleteStep, 41, {kArgPattern, 0, 0, 0}, kProtectArpPatterns},
    {MenuItemInfo::kId_ArpEditInsertStep, 42, {kArgPattern, 0, 0, 0}, kProtectArpPatterns},
    {MenuItemInfo::kId_ArpEditRotateStep, 43, {kArgPattern, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SaveDefault, 47, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_RestoreData, 48, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_WriteGlobalSetting, 25, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_WriteDrumKit, 29, {kAll, 0, 0, 0}, 0},
    {MenuItemInfo::kId_CopyDrumKit, 32, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_CopyKeySetup, 33, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_SwapKeySetup, 34, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_GMInitialize, 24, {0, 0, 0, 0}, 0},
    {MenuItemInfo::kId_DeleteSong, 22, {0, 0, 0, 0}, kProtectSongs},
};

// Returns the first row with this id, or null when there is none. Ids must stay unique, as a
// second row would never be found.
const SRemoteCommand* FindRemoteCommand(int id) {
  for (const SRemoteCommand& command : kRemoteCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// The utility menu never shows these.
const std::set<int> kHiddenItems{MenuItemInfo::kId_DrumKitIFXPatch};

// Relies on the numeric order of the menu ids: whatever lies between these two is greyed in a GM
// bank, so an id added inside that range is greyed too.
bool IsCurrentSoundItem(int id) {
  return id >= MenuItemInfo::kId_Receive1Prog && id <= MenuItemInfo::kId_TransmitBankProg;
}

}  // namespace

// Unpacks the current sound into bank and program and tests the bank alone. Without an instrument
// the answer is false, which leaves the menu's items enabled.
bool Z52407BackgroundLayer::IsCurrentSoundInGMBank() {
  if (!mSynth) return false;
  const eMode soundMode = mSynth->GetSoundMode();
  Z52407::eBankID bank{};
  int32_t program = 0;
  XEUtils::SoundIndex2BankProg(mSynth->GetCurSound(true), &bank, &program, soundMode);
  return XEUtils::IsGMBank(mSynth, soundMode, bank);
}

// Returns what TrackPopupById reports, or 0 when the menu cannot be created; OnUtilitySwitch takes
// both 0 and -1 as no choice.
int Z52407BackgroundLayer::TrackUtilityMenu(const std::list<MenuItemInfo>& items) {
  CHfcPopupMenu menu;
  if (!menu.Create(0, true)) return 0;
  const bool inGMBank = IsCurrentSoundInGMBank();
  int position = 0;
  for (const MenuItemInfo& item : items) {
    // Skipping before position++ keeps the positions without gaps: with the second of three items
    // hidden, the others go in at 0 and 1.
    if (kHiddenItems.count(item.id)) continue;
    int flags = item.flags;
    if (item.id == MenuItemInfo::kId_Separator) flags = MenuItemInfo::kFlagSeparator;
    else if (IsCurrentSoundItem(item.id) && inGMBank) flags |= MenuItemInfo::kFlagDisabled;
    menu.InsertItem(position++, item.id, item.text.c_str(), static_cast<unsigned>(flags));
  }
  // The menu hangs from the switch's lower left corner.
  int x = GetRect().left;
  // The switch's rectangle is added to the layer's own corner: a layer at left 100 with the switch
  // at left 20 gives x = 120. If the switch is not found, the menu opens at the layer's corner.
  int y = GetRect().top;
  if (CHfcControl* utility = GetControlById(kUtilitySwitchId, 0)) {
    x += utility->mRect.left;
    y += utility->mRect.bottom;
  }
  const int chosen = menu.TrackPopupById(x, y, GetWindow(), 0);
  while (menu.GetNumItems() > 0) menu.DeleteItem(0);
  menu.Destroy();
  return chosen;
}

// Does nothing unless the current GUI mode has a tab control whose active page is an
// EditTabPageLayerBase. The range test guards the index into mModeTabs, and the dynamic_cast gives
// null for a page of another type.
void Z52407BackgroundLayer::OnUtilitySwitch() {
  const int guiMode = GetGUIMode();
  CTabControl* tabs = guiMode >= 0 && guiMode < kGUICount ? mModeTabs[guiMode] : nullptr;
  auto* page = tabs ? dynamic_cast<EditTabPageLayerBase*>(tabs->GetActivePage()) : nullptr;
  if (!page) return;

  std::list<MenuItemInfo> items;
  page->GetMenuItemInfoList(items);
  // The separator is added only after page items, so a page that offers none gets a menu holding
  // All Sound Off alone.
  if (!items.empty()) items.push_back(MenuItemInfo::kMenuItemInfo_Separator);
  items.push_back(MenuItemInfo::kMenuItemInfo_AllSoundOff);

  const int chosen = TrackUtilityMenu(items);
  if (chosen == 0 || chosen == -1) return;

  std::string text;
  for (const MenuItemInfo& item : items) {
    if (item.id == chosen) {
      text = item.text;
      break;
    }
  }

  // Which page the Global tab shows decides what the file commands offer.
  int globalPage = -1;
  // Another tab index, or no Global tab control, leaves -1. The value is worked out whatever mode
  // is showing, and RunUtilityItem passes it on to RunFileCommand alone.
  if (CTabControl* global = mModeTabs[kGUIGlobal]) {
    if (global->GetActiveIndex() == 6) globalPage = 1;  // arpeggio patterns
    else if (global->GetActiveIndex() == 5) globalPage = 0;  // drum kits
  }

  // Handled ahead of the mSynth test and outside the utility bracket, so AllSoundOff is called
  // even without an instrument.
  if (chosen == MenuItemInfo::kId_AllSoundOff) {
    AllSoundOff();
    return;
  }
  if (!mSynth) return;
  mSynth->BeginUtility();
  if (chosen >= MenuItemInfo::kFirstCommandId && chosen <= MenuItemInfo::kLastCommandId) {
    RunUtilityItem(chosen, text, globalPage);
  }
  mSynth->EndUtility(true);
}

// Needs mSynth to be set, since the rename case uses it untested. Cases listed here win over the
// command table: an id with both, such as kId_CopyOscillator, opens its dialog and does not reach
// its row.
void Z52407BackgroundLayer::RunUtilityItem(int id, const std::string& text, int globalPage) {
  switch (id) {
    case MenuItemInfo::kId_WriteProgram:
    case MenuItemInfo::kId_WriteCombination:
    case MenuItemInfo::kId_WriteMulti: PostCommand({XECommand::kOpenWriteBrowser, 0, 0, 0}); break;
    case MenuItemInfo::kId_CopyOscillator: OpenCopyOSCBrowser(); break;
    case MenuItemInfo::kId_CopyEG: OpenCopyEGBrowser(); break;
    case MenuItemInfo::kId_CopyLFO: OpenCopyLFOBrowser(); break;
    case MenuItemInfo::kId_Load:
    case MenuItemInfo::kId_Save:
    case MenuItemInfo::kId_Import:
    case MenuItemInfo::kId_Export:
    case MenuItemInfo::kId_SelectAutoLoadFile: RunFileCommand(id, globalPage); break;
    case MenuItemInfo::kId_CopyFromCombi: OpenCopyFromCombiBrowser(); break;
    case MenuItemInfo::kId_CopyInsertEffect: OpenCopyIFXBrowser(); break;
    case MenuItemInfo::kId_SwapInsertEffect: OpenSwapIFXBrowser(); break;
    case MenuItemInfo::kId_CopyMFXTFX: OpenCopyMFXBrowser(); break;
    case MenuItemInfo::kId_DrumKitIFXPatch: break;
    case MenuItemInfo::kId_CopyArpeggiator: OpenCopyARPBrowser(); break;
    case MenuItemInfo::kId_RenameArpeggioPattern: {
      Z52407::ISection* global = mSynth->GetGlobal();
      // Selection 4 is refused with the reason shown, while 5 opens the rename dialog.
      if (global && global->GetParamI(kSelectedArpPattern) < kFirstUserArpPattern) {
        ShowUtilityError(text + " Error!\n" + XEUtils::PresetPatternReason());
      } else {
        OpenRenameBrowser(2);
      }
      break;
    }
    case MenuItemInfo::kId_CopyArpeggioPattern: OpenCopyArpPatternBrowser(); break;
    case MenuItemInfo::kId_ArpEditInitializeSteps: OpenInitializeStepsBrowser(); break;
    case MenuItemInfo::kId_ArpEditCopyStep: OpenCopyStepBrowser(); break;
    case MenuItemInfo::kId_ArpEditRotateStep: OpenRotateStepBrowser(); break;
    case MenuItemInfo::kId_CopyScale: OpenCopyScaleBrowser(); break;
    case MenuItemInfo::kId_ResetMIDICCAssign: OpenResetCCAsgnBrowser(); break;
    case MenuItemInfo::kId_RenameExtControlSetup: OpenRenameBrowser(1); break;
    case MenuItemInfo::kId_RenameDrumKit: OpenRenameBrowser(0); break;
    case MenuItemInfo::kId_CopyDrumKit: OpenCopyDKITBrowser(); break;
    case MenuItemInfo::kId_CopyKeySetup: OpenDKitCopyKeySetupBrowser(); break;
    case MenuItemInfo::kId_SwapKeySetup: OpenDKitSwapKeySetupBrowser(); break;
    case MenuItemInfo::kId_CopyFromSong: OpenCopyFromSongBrowser(); break;
    case MenuItemInfo::kId_CopyFromProgram: OpenCopyFromProgramBrowser(); break;
    // The instrument's commands; an id without one (1068, 1069) runs nothing.
    default: OnRemoteSynthCommand(id, text); break;
  }
}

// Runs a table command from lookup to error message. An id without a row ends silently, as does a
// declined question; protection and a failed ExecCommand are reported to the user.
void Z52407BackgroundLayer::OnRemoteSynthCommand(int id, const std::string& menuText) {
  const SRemoteCommand* command = FindRemoteCommand(id);
  if (!command || !mSynth) return;
  Z52407::ISection* global = mSynth->GetGlobal();
  Z52407::IGlobalArraySection* patterns = mSynth->GetArpPatterns();

  // A protected memory area refuses before anything is asked.
  if (command->protect != 0 && global && global->GetParamI(command->protect) != 0) {
    ShowUtilityError(menuText + " Error\nWrite Protected.");
    return;
  }
  std::string text = menuText;
  // GetCurStep is shown one higher, so step 0 gives a question ending in "1?". The number stays in
  // text and is handed to CommandErrorText as well.
  if (id == MenuItemInfo::kId_ArpEditDeleteStep || id == MenuItemInfo::kId_ArpEditInsertStep) {
    text.append(1, ' ').append(std::to_string((patterns ? patterns->GetCurStep() : 0) + 1));
  }
  if (!AskUtilityQuestion(text + "?")) return;

  const Z52407::SSoundIndex sound = mSynth->GetCurSound(true);
  int32_t args[4];
  for (int i = 0; i < 4; ++i) {
    // For kId_ReceiveBankProg the row {kArgMode, kArgBank, kAll, 255} becomes the current mode,
    // the current sound's bank, -1 and 255.
    switch (command->args[i]) {
      case kArgMode: args[i] = mSynth->GetMode(); break;
      case kArgBank: args[i] = sound.bank; break;
      case kArgProgram: args[i] = sound.program; break;
      case kArgPattern: args[i] = patterns ? static_cast<int32_t>(patterns->GetCurSel()) : 0; break;
      default: args[i] = command->args[i]; break;
    }
  }
  uint32_t error = 0;
  // Success is silent; on failure the error value is turned into the message together with the
  // text the user was asked about.
  if (mSynth->ExecCommand(command->code, args[0], args[1], args[2], args[3], &error)) return;
  ShowUtilityError(XEUtils::CommandErrorText(text, error));
}

// Only a result of 1 counts as consent; with another result OnRemoteSynthCommand returns before
// reading the arguments.
bool Z52407BackgroundLayer::AskUtilityQuestion(const std::string& question) {
  return HfcMessageBoxForWindow(question.c_str(), GetProductName().c_str(), GetWindow(), kHfcMBTypeOKCancel,
                                kHfcMBIconInformation) == 1;
}

void Z52407BackgroundLayer::ShowUtilityError(const std::string& message) {
  HfcMessageBoxForWindow(message.c_str(), GetProductName().c_str(), GetWindow(), kHfcMBTypeOK, kHfcMBIconStop);
}

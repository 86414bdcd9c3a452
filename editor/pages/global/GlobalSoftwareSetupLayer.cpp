/*
 * Builds the page of the editor's own settings, bound to the setup section, and manages the two
 * MIDI port lists by hand. FillPortList rebuilds a list from the connection state, the ports
 * present and the name remembered in setup; ChoosePort writes the user's choice back to setup as a
 * name. The lists are filled when they are created, when a choice is refused and whenever the
 * connection state changes.
 */
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "foundation/MIDIDevKey.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"
#include "sections/SetupRecord.h"

#include <iterator>
#include <string>

namespace {

namespace setup = Z52407::setup;

// Both texts are shown in the port lists and also searched for by ChoosePort, which tells by them
// the entries that are no choice of a port.
constexpr const char* kNone = "(none)";
constexpr const char* kNotConnected = " (not connected)";

// A check box and its caption on a panel of the page.
struct SCheck {
  int32_t id;
  int x, y;
  const char* label;
  int lx, ly, lw;
};

}  // namespace

GlobalSoftwareSetupLayer::GlobalSoftwareSetupLayer(Z52407::IRemoteSynth* synth) : GlobalPageLayerBase(synth, false) {
  // Has to precede OnCreate: the two-argument PlaceBound binds to the mode in force, and these ids
  // belong to the setup section.
  SetTargetMode(eModeSetup);
}

bool GlobalSoftwareSetupLayer::OnCreate() {
  CreateTotalRecallSettingControls();
  CreateMIDIAudioControls();
  CreateOtherControls();
  return GlobalPageLayerBase::OnCreate();
}

bool GlobalSoftwareSetupLayer::CreateTotalRecallSettingControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h1 = ImageHeight(kHeadingImage);
  const int b = ImageWidth(kPanelImage);
  // The factory is taken by value, so the temporary that AddPanel returns can be passed straight
  // in. The parameter id doubles as the check box's control id.
  auto checks = [this](XEControlCreater creater, std::initializer_list<SCheck> rows) {
    for (const SCheck& row : rows) {
      Label(creater, row.lx, row.ly, row.label, row.lw, 0);
      PlaceBound(creater.CreateCheckBox(row.x, row.y, row.id, 0), row.id);
    }
  };
  auto heading = [this](XEControlCreater creater, const char* text) {
    Label(creater, 5, 5, text, 200, 1);
  };

  // The left column leaves one pixel between its boxes: the one at 25 is 27 high and ends at 52,
  // the next starts at 53 and ends at 53 + 158 = 211, and the next starts at 212.
  heading(AddPanel(9, 5, w / 2 - 1, h1, kHeadingImage), "Total Recall & Data Sync Settings");
  checks(AddPanel(9, 25, b / 2 - 1, 27, kPanelImage), {{setup::kAllSw, 10, 7, "ALL", 28, 7, 60}});
  // The bank switches lie kBankStep apart, so bank C is kProgASw + 2 * kBankStep; their rows are
  // 26 pixels apart.
  checks(AddPanel(9, 53, b / 4 - 1, 158, kPanelImage), {{setup::kProgSw, 10, 7, "PROG", 28, 7, 30},
                                                  {setup::kProgASw, 30, 28, "A", 52, 28, 60},
                                                  {setup::kProgASw + 1 * setup::kBankStep, 30, 54, "B", 52, 54, 60},
                                                  {setup::kProgASw + 2 * setup::kBankStep, 30, 80, "C", 52, 80, 60},
                                                  {setup::kProgASw + 3 * setup::kBankStep, 30, 106, "D", 52, 106, 60}});
  checks(AddPanel(b / 4 + 9, 53, b / 4, 158, kPanelImage), {{setup::kCombiSw, 10, 7, "COMBI", 28, 7, 70},
                                                      {setup::kCombiASw, 30, 28, "A", 52, 28, 30},
                                                      {setup::kCombiASw + 1 * setup::kBankStep, 30, 54, "B", 52, 54, 30},
                                                      {setup::kCombiASw + 2 * setup::kBankStep, 30, 80, "C", 52, 80, 30}});
  checks(AddPanel(9, 212, b / 2 - 1, 27, kPanelImage), {{setup::kMultiSw, 10, 7, "SEQ", 28, 7, 30}});
  checks(AddPanel(9, 240, b / 2 - 1, 27, kPanelImage), {{setup::kDrumkitSw, 10, 7, "Drum Kit", 28, 7, 60}});
  checks(AddPanel(9, 268, b / 2 - 1, 27, kPanelImage), {{setup::kArpPatSw, 10, 7, "Arpeggio Pattern", 28, 7, 130}});

  heading(AddPanel(9, 298, w, h1, kHeadingImage), "Auto Load File");
  XEControlCreater file = AddPanel(9, 318, w, 76, kPanelImage);
  checks(file, {{setup::kAutoLoadData, 10, 10, "Load data file automatically at starting up", 28, 10, 200}});
  Label(file, 28, 35, "Data file:", 68, 0);
  // Created empty; PlaceBound then fills in the file name from setup. It is made directly and not
  // through Label, which would place it without binding it.
  PlaceBound(file.CreateLabel(80, 34, "", 600, 13, 3, 0, 1, setup::kAutoLoadFileName), setup::kAutoLoadFileName);
  return true;
}

bool GlobalSoftwareSetupLayer::CreateMIDIAudioControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h1 = ImageHeight(kHeadingImage);
  const int b = ImageWidth(kPanelImage);
  // The right column starts at half the width plus 11 and is two short of half, so it ends level
  // with the full-width strip: for a picture 800 wide, 411 + 398 = 809 = 9 + 800.
  XEControlCreater title = AddPanel(w / 2 + 11, 55, w / 2 - 2, h1, kHeadingImage);
  Label(title, 5, 5, "MIDI Settings", 200, 1);

  XEControlCreater ports = AddPanel(b / 2 + 11, 75, b / 2 - 2, 220, kPanelImage);
  // Taken right after AddPanel, while the ports panel is still the last container added.
  XEControlContainer* panel = mContainers.back();
  Label(ports, 10, 16, "MIDI IN Port:", 120, 0);
  mMIDIInList = ports.CreateDropdownList(109, 16, 0, kMIDIInListId);
  // Not passed to PlaceBound: the list's value is a position among the ports of the moment, while
  // setup keeps a port name, so the two cannot be linked. Changes reach ChoosePort through the
  // listener instead.
  if (mMIDIInList) {
    AddControl(mMIDIInList, false);
    mMIDIInList->mListener = this;
    mMIDIInList->Enable(false);
    panel->AddControl(mMIDIInList);
    // Works on mMIDIInList, so the member has to be assigned before this call.
    UpdateMIDIInDevice();
    mMIDIInList->Show(false);
  }
  Label(ports, 10, 43, "MIDI OUT Port:", 120, 0);
  mMIDIOutList = ports.CreateDropdownList(109, 43, 0, kMIDIOutListId);
  if (mMIDIOutList) {
    AddControl(mMIDIOutList, false);
    mMIDIOutList->mListener = this;
    mMIDIOutList->Enable(false);
    panel->AddControl(mMIDIOutList);
    UpdateMIDIOutDevice();
    mMIDIOutList->Show(false);
  }
  PlaceBound(ports.CreateCheckBox(10, 70, setup::kPlugInMIDIOut, 0), setup::kPlugInMIDIOut);
  // Two lines: on one the text would run past the page.
  Label(ports, 28, 70, "Send pocketVERSAL's MIDI Out data to the host application", 360, 0);
  Label(ports, 28, 84, "(VST Plug-In only)", 360, 0);
  return true;
}

bool GlobalSoftwareSetupLayer::CreateOtherControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h1 = ImageHeight(kHeadingImage);
  const int b = ImageWidth(kPanelImage);
  XEControlCreater title = AddPanel(w / 2 + 11, 5, w / 2 - 2, h1, kHeadingImage);
  Label(title, 5, 5, "Local Control", 200, 1);
  XEControlCreater local = AddPanel(b / 2 + 11, 25, b / 2 - 2, 27, kPanelImage);
  PlaceBound(local.CreateCheckBox(10, 7, setup::kAutoLocalCtrl, 0), setup::kAutoLocalCtrl);
  Label(local, 28, 7, "Auto Local Control", 100, 0);
  return true;
}

void GlobalSoftwareSetupLayer::UpdateMIDIInDevice() { FillPortList(mMIDIInList, true); }

void GlobalSoftwareSetupLayer::UpdateMIDIOutDevice() { FillPortList(mMIDIOutList, false); }

// Chooses among three cases: a port in use is selected as it is; failing that, the remembered port
// is selected and marked as not connected if it is present; failing that, an extra first entry
// shows the remembered name or that there is none.
void GlobalSoftwareSetupLayer::FillPortList(XEDropdownList* list, bool input) {
  if (!list) return;
  list->DeleteAllItems();
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0);
  MIDIDevKey inputKey(kDevTypeOther, nullptr, nullptr, 0);
  // The output key comes first in this call, the input key second; swapped, each list would show
  // the other direction's port.
  if (mSynth) mSynth->GetMIDIConnectionState(&output, &inputKey, nullptr, nullptr, nullptr);
  const std::string inUse = input ? inputKey.name : output.name;
  const int count = input ? XEUtils::GetMIDIInEntrySize(mSynth) : XEUtils::GetMIDIOutEntrySize(mSynth);
  auto name = [&](int i) { return input ? XEUtils::GetMIDIInName(mSynth, i) : XEUtils::GetMIDIOutName(mSynth, i); };

  int selection = 0;
  int marked = -1;  // the remembered port, present but not in use
  bool first = false;
  std::string firstText;
  if (!inUse.empty()) {
    for (int i = 0; i < count; ++i) {
      // There is no break, so of several ports with the name in use the last is selected; the
      // search for a remembered name below stops at the first.
      if (name(i) == inUse) selection = i;
    }
  } else {
    Z52407::ISection* setupSection = mSynth ? mSynth->GetSetup() : nullptr;
    const std::string remembered =
        setupSection ? setupSection->GetParamS(input ? setup::kMIDIInName : setup::kMIDIOutName) : "";
    // An empty remembered name skips the search, so it cannot match a port without a name.
    for (int i = 0; i < count && marked < 0 && !remembered.empty(); ++i) {
      if (name(i) == remembered) marked = i;
    }
    if (marked >= 0) {
      selection = marked;
    } else {
      // The selection stays 0, which is where the extra entry goes. With ports A and B and C
      // remembered, the list reads "C (not connected)", A, B. In the other two cases there is no
      // extra entry, so port i is item i.
      first = true;
      firstText = remembered.empty() ? kNone : remembered + kNotConnected;
    }
  }
  if (first) list->AddItem(firstText.c_str(), false);
  for (int i = 0; i < count; ++i) {
    const std::string text = i == marked ? name(i) + kNotConnected : name(i);
    list->AddItem(text.c_str(), false);
  }
  list->SetMinIntValue(0, true);
  // Counted from the finished list, extra entry included: two ports and the extra entry give 0 to
  // 2. The range is renewed before the selection is set.
  list->SetMaxIntValue(list->GetItemCount() - 1, true);
  list->SetIntValue(selection, true);
}

void GlobalSoftwareSetupLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The test for null matters because a list that could not be made is null too and would equal a
  // null control.
  if (control && control == mMIDIInList) ChoosePort(mMIDIInList, value, true);
  if (control && control == mMIDIOutList) ChoosePort(mMIDIOutList, value, false);
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalSoftwareSetupLayer::ChoosePort(XEDropdownList* list, int item, bool input) {
  std::string text;
  // Works from the item's text, not its position, since an extra first entry shifts the ports by
  // one. Marked entries end here: stored with its suffix, "C (not connected)" would match no port
  // later, so the name already in setup is kept.
  if (!list->GetItemText(text, item) || text.empty() || text.find(kNone) != std::string::npos ||
      text.find(kNotConnected) != std::string::npos) {
    return;
  }
  // A name of exactly kLongestPortName characters is still accepted.
  if (text.size() > kLongestPortName) {
    // Kept cut, the name would name no port at the next start.
    const std::string message = "The port name \"" + text + "\" is longer than " + std::to_string(kLongestPortName) +
                                " characters and cannot be remembered.";
    HfcMessageBoxForWindow(message.c_str(), XEUtils::mProductName.c_str(), GetWindow(), kHfcMBTypeOK,
                           kHfcMBIconStop);
    // Puts the selection back to the port in use or remembered, since the refused choice is still
    // showing in the list.
    FillPortList(list, input);
    return;
  }
  if (Z52407::ISection* setupSection = mSynth ? mSynth->GetSetup() : nullptr) {
    // Stores the name and leaves the list as it is; the "not connected" marks are renewed when the
    // connection state next changes.
    setupSection->PutParamS(input ? setup::kMIDIInName : setup::kMIDIOutName, text.c_str());
  }
}

void GlobalSoftwareSetupLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  // Unlike the MIDI page's menu, this one offers no transfer of the global data alone, as the page
  // edits setup.
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_SaveDefault, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_SelectAutoLoadFile,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                             MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll});
}

// The arguments are ignored: FillPortList asks the instrument for its present state, and both
// lists are refilled whichever side changed.
void GlobalSoftwareSetupLayer::OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  UpdateMIDIInDevice();
  UpdateMIDIOutDevice();
}

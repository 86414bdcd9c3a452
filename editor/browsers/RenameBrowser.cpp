/*
 * Shows a one-field dialog filled with the name of the selected item, and on OK writes the edited
 * name back and sends it to the instrument. mKind picks the section that holds the items and,
 * later, the transmit command. Text from the field passes through InstrumentName both when it
 * changes and again on OK, so what is stored fits the instrument's limits. The name is put in the
 * section before the command runs, and the dialog closes whether or not the command succeeds.
 */
#include "editor/browsers/RenameBrowser.h"

#include "editor/browsers/BrowserControls.h"
#include "editor/browsers/InstrumentName.h"
#include "editor/controls/XEControlCreater.h"
#include "foundation/HfcMessageBox.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"
#include "sections/ParamRows.h"

namespace {

constexpr int32_t kCmdTransmitDrumKit = 30;   // without a store request
constexpr int32_t kCmdTransmitGlobal = 44;    // the setups live in the global data
constexpr int32_t kCmdTransmitPattern = 36;   // with a store request
constexpr uint32_t kFirstUserPattern = 5;      // 0-4 are the fixed presets

}  // namespace

RenameBrowser::RenameBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& title)
    : CTabPageLayer(synth, title), mKind(kind) {}

Z52407::IGlobalArraySection* RenameBrowser::Section() const {
  switch (mKind) {
    case kKindDrumKit: return mSynth->GetDrumKits();
    case kKindExtControl: return mSynth->GetExtControls();
    case kKindArpPattern: return mSynth->GetArpPatterns();
    // OnOK relies on null here: an unknown kind closes the dialog before a command is chosen for
    // it.
    default: return nullptr;
  }
}

bool RenameBrowser::OnCreate() {
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  browsers::AddLabel(this, factory, 15, 45, 100, "New Name");
  CHfcCtrlCharEditText* field = browsers::Place(
      this, this, factory.CreateTextEdit(37, 63, 164, 16, browsers::kNameCharacters, kIdName, false, 0, 0));
  // A click elsewhere in the dialog keeps what was typed; only Esc drops it.
  if (field) field->mLeaveOnFocusLoss = false;
  Z52407::IGlobalArraySection* section = Section();
  Z52407::IBank* names = section ? section->GetNames() : nullptr;
  // If a link in this chain is missing, the field is not filled and the dialog still opens.
  Z52407::ISound* item = names ? names->GetAt(section->GetSelection().index) : nullptr;
  if (field && item) {
    const std::string name = item->GetName();
    field->SetPtrValue(const_cast<char*>(name.c_str()), false);
  }
  CreateOKSwitch();
  CreateCancelSwitch();
  // mOK and mCancel are null until the two calls above have set them.
  browsers::ArmFootSwitches(mOK, mCancel);
  SetAnswerSwitches(mOK, mCancel);
  return CTabPageLayer::OnCreate();
}

void RenameBrowser::CreateOKSwitch() {
  mOK = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_OK", browsers::kOKSwitchX, kIdOK, 1, false);
}

void RenameBrowser::CreateCancelSwitch() {
  mCancel = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_Cancel", browsers::kCancelSwitchX, kIdCancel,
                                    0, false);
}

void RenameBrowser::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || control->mId != kIdName) return;
  // Writing the cleaned text back shows the user the name that will be stored, cut to 24 bytes and
  // with '?' for unprintable ones.
  const std::string name = browsers::InstrumentName(static_cast<const char*>(data));
  control->SetPtrValue(const_cast<char*>(name.c_str()), true);
}

bool RenameBrowser::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (control && control->mId == kIdOK) OnOK();
  if (control && control->mId == kIdCancel) OnCancel();
  return false;
}

void RenameBrowser::OnOK() {
  // No further press reaches the dialog while it renames.
  for (CHfcCtrlSwitch* sw : {mOK, mCancel}) {
    if (!sw) continue;
    sw->Disable(true);
    sw->mListener = nullptr;
  }
  Z52407::IGlobalArraySection* section = Section();
  CHfcControl* field = GetControlById(kIdName, 0);
  if (!section || !field) {
    EndModal();
    return;
  }
  // The selection is read again instead of being kept from OnCreate, so the preset test, the
  // command and PutCurSel agree on one item.
  const uint32_t index = section->GetSelection().index;
  const int32_t command = mKind == kKindDrumKit      ? kCmdTransmitDrumKit
                          : mKind == kKindExtControl ? kCmdTransmitGlobal
                                                     : kCmdTransmitPattern;
  const std::string name = browsers::InstrumentName(static_cast<const char*>(field->GetPtrValue()));
  // The instrument may have made a preset pattern current since the dialog
  // opened; a preset keeps its name.
  const bool preset = mKind == kKindArpPattern && index < kFirstUserPattern;
  bool renamed = false;
  if (!preset) {
    section->PutParamS(kNameParamId, name.c_str());
    renamed = mSynth->ExecCommand(command, static_cast<int32_t>(index), 0, 0, 0, nullptr);
  }
  // A preset pattern, index 0 to 4, skips the block above and so ends in the same error box as a
  // failed command.
  if (renamed) {
    section->PutCurSel(index);
  } else {
    HfcMessageBoxForWindow("Rename Error!", XEUtils::mProductName.c_str(), nullptr, kHfcMBTypeOK, kHfcMBIconStop);
  }
  EndModal();
}

/*
 * Common base of the modal dialogs that gather a few values and send them to the synth as one
 * command. A subclass places its controls in OnCreate and ends with FinishCreate, which adds OK
 * and Cancel; its Run turns control values into arguments for Exec. OnOK drives the rest: it
 * blocks further input, checks write protection and then ranges, calls Run, reports a failure and
 * closes the dialog either way. mRunning is the shared state that makes the mouse handlers swallow
 * input meanwhile. SourceIndexDialog adds the frame for commands that need a single source number.
 */
#include "editor/dialogs/UtilityCommandDialog.h"

#include "editor/browsers/BrowserControls.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Holds the editor's input while a command runs: the page and the veil
// under it take every press without acting on it.
class CInputHold {
public:
  // The veil is the host tab control's parent, if that is a ModalLayer; without one only the
  // dialog's own flag is set.
  CInputHold(bool& running, CTabControl* host) : mRunning(running) {
    mRunning = true;
    mVeil = host ? dynamic_cast<ModalLayer*>(host->GetParent()) : nullptr;
    if (mVeil) {
      // The earlier state is remembered and put back by the destructor, so a hold that was already
      // in force is not released here.
      mWasHeld = mVeil->mInputHeld;
      mVeil->mInputHeld = true;
    }
  }
  ~CInputHold() {
    if (mVeil) mVeil->mInputHeld = mWasHeld;
    mRunning = false;
  }
  CInputHold(const CInputHold&) = delete;
  CInputHold& operator=(const CInputHold&) = delete;

private:
  // Refers to the dialog's own mRunning, so the hold must not outlive the dialog.
  bool& mRunning;
  ModalLayer* mVeil = nullptr;
  bool mWasHeld = false;
};

}  // namespace

UtilityCommandDialog::UtilityCommandDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                           const SCommand& command)
    : CTabPageLayer(synth, caption), mCommand(command) {}

std::string UtilityCommandDialog::NumberAndName(int number, const std::string& name) {
  char digits[16];
  // Pads to three digits: 7 with the name "Piano" becomes "007 Piano". Larger numbers keep all
  // their digits.
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(digits) + " " + name;
}

// --- Building ------------------------------------------------------------------

XEControlCreater UtilityCommandDialog::Factory() const {
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  return factory;
}

void UtilityCommandDialog::AddLabel(int x, int y, const char* text) {
  XEControlCreater factory = Factory();
  browsers::AddLabel(this, factory, x, y, 100, text);
}

XEDropdownList* UtilityCommandDialog::AddDropdown(int x, int y, int style, int id,
                                                  const std::vector<const char*>& items, int value) {
  XEControlCreater factory = Factory();
  XEDropdownList* dropdown = browsers::Place(this, this, factory.CreateDropdownList(x, y, style, id));
  if (!dropdown) return nullptr;
  for (const char* item : items) dropdown->AddItem(item, false);
  // Set after the items are added, so the value refers to an existing entry; kNoItem leaves
  // nothing chosen.
  dropdown->SetIntValue(value, true);
  return dropdown;
}

CHfcCtrlCharEditText* UtilityCommandDialog::AddNumberField(int x, int y, int width, int height, int characters,
                                                           int id, int min, int max, int value) {
  XEControlCreater factory = Factory();
  constexpr int kRightAligned = 2;
  CHfcCtrlCharEditText* field = browsers::Place(
      this, this, factory.CreateTextEdit(x, y, width, height, characters, id, false, kRightAligned, 0));
  if (!field) return nullptr;
  // A click on the dialog's next control keeps what was typed; only Esc drops it.
  field->mLeaveOnFocusLoss = false;
  // These limits are also what ArgumentsInRange later tests the field against.
  field->SetMinIntValue(min, false);
  field->SetMaxIntValue(max, false);
  field->SetIntValue(value, true);
  return field;
}

// Adds one item per bank of the mode, so an item's position is the bank's index. With flags given,
// GM banks stay visible but cannot be chosen; the array must hold kBankFlags entries, as all of
// them are written whatever the bank count.
void UtilityCommandDialog::FillBanks(XEDropdownList* dropdown, int mode, bool* flags) {
  Z52407::IBankList* banks = mSynth->GetAllSounds(mode);
  const int count = banks ? static_cast<int>(banks->GetCount()) : 0;
  for (int i = 0; i < count; ++i) {
    Z52407::IBank* bank = banks->GetAt(static_cast<uint32_t>(i));
    // A null bank still gets an empty item; skipping it would shift the positions of the banks
    // after it.
    dropdown->AddItem(bank ? bank->GetName().c_str() : "", true);
  }
  if (flags) {
    for (int i = 0; i < kBankFlags; ++i) {
      flags[i] = !XEUtils::IsGMBank(mSynth, static_cast<eMode>(mode), XEUtils::Index2eBankID(i));
    }
    dropdown->SetEnableParameterList(flags, kBankFlags - 1);
  }
}

void UtilityCommandDialog::CreateOKSwitch() {
  mOK = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_OK", browsers::kOKSwitchX, kIdOK, 1, false);
}

void UtilityCommandDialog::CreateCancelSwitch() {
  mCancel = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_Cancel", browsers::kCancelSwitchX, kIdCancel,
                                    0, false);
}

// Both switches must exist before they are armed and registered as the dialog's answers, hence the
// order.
void UtilityCommandDialog::FinishCreate() {
  CreateOKSwitch();
  CreateCancelSwitch();
  browsers::ArmFootSwitches(mOK, mCancel);
  SetAnswerSwitches(mOK, mCancel);
}

// --- Reading ---------------------------------------------------------------------

int UtilityCommandDialog::Value(int id) {
  CHfcControl* control = GetControlById(id, 0);
  // A missing control reads as kNoItem, the same value as a dropdown with no choice.
  return control ? control->GetIntValue() : XEDropdownList::kNoItem;
}

XEDropdownList* UtilityCommandDialog::Dropdown(int id) { return dynamic_cast<XEDropdownList*>(GetControlById(id, 0)); }

CHfcCtrlCharEditText* UtilityCommandDialog::Field(int id) {
  return dynamic_cast<CHfcCtrlCharEditText*>(GetControlById(id, 0));
}

// Checks every control that carries an argument, so that Run is reached only with values the
// controls allow. A dropdown must point at an existing, enabled item; other controls must lie
// within their own minimum and maximum.
bool UtilityCommandDialog::ArgumentsInRange() {
  for (CHfcControl* control : GetControls()) {
    const int id = control->mId;
    // Controls with id -1 and the two foot switches hold no argument.
    if (id == -1 || id == kIdOK || id == kIdCancel) continue;
    const int64_t value = control->GetIntValue();
    if (auto* dropdown = dynamic_cast<XEDropdownList*>(control)) {
      // Dropdown values count from the control's minimum, so that is subtracted to get the item
      // index. The 64-bit type keeps the subtraction from overflowing.
      const int64_t index = value - dropdown->GetMinIntValue();
      if (value == XEDropdownList::kNoItem || index < 0 || index >= dropdown->GetItemCount() ||
          !dropdown->IsItemEnabled(static_cast<int>(index))) {
        return false;
      }
    } else if (value < control->GetMinIntValue() || value > control->GetMaxIntValue()) {
      return false;
    }
  }
  return true;
}

// Keeps the first end of a span from passing the last. With a span of 40 to 50, moving the first
// to 55 yields 50 and moving the last to 35 yields 40; ids that are neither end pass unchanged.
int UtilityCommandDialog::WithinSpan(int id, int value, int firstId, int lastId) {
  if (id == firstId) return std::min(value, Value(lastId));
  if (id == lastId) return std::max(value, Value(firstId));
  return value;
}

// Picks the global parameter that guards what the command writes. A command either names it or
// leaves it to the current sound mode; a result of 0 means OnOK makes no protection check.
int32_t UtilityCommandDialog::ProtectParameter() const {
  if (mCommand.protect != kProtectBySoundMode) return mCommand.protect;
  switch (mSynth->GetSoundMode()) {
    case eModeMulti: return kProtectSongs;
    case eModeCombiPlay:
    case eModeCombiEdit: return kProtectCombinations;
    default: return kProtectPrograms;
  }
}

// --- Running ---------------------------------------------------------------------

bool UtilityCommandDialog::Exec(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t* status) {
  return mSynth->ExecCommand(mCommand.code, a, b, c, d, status);
}

void UtilityCommandDialog::ShowFailure(const char* text) {
  const std::string product = XEUtils::mProductName;
  HfcMessageBoxForWindow(text, product.c_str(), GetWindow(), kHfcMBTypeOK, kHfcMBIconStop);
}

// OK and Cancel act on the press itself. While a command runs, presses are dropped, so neither can
// be triggered a second time.
bool UtilityCommandDialog::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (!control || mRunning) return false;
  if (control->mId == kIdCancel) {
    OnCancel();
  } else if (control->mId == kIdOK) {
    OnOK();
  }
  return false;
}

bool UtilityCommandDialog::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  // Returning true while running ends the handling here, before the base class sees the press; the
  // three handlers below do the same for their events.
  return mRunning || CTabPageLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

bool UtilityCommandDialog::PreMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return mRunning || CTabPageLayer::PreMouseLButtonDoubleClick(mouse, x, y, mods);
}

bool UtilityCommandDialog::PreMouseRButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  return mRunning || CTabPageLayer::PreMouseRButtonDown(mouse, x, y, mods);
}

bool UtilityCommandDialog::PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int mods) {
  return mRunning || CTabPageLayer::PreMouseWheelMoved(mouse, x, y, axis, delta, mods);
}

void UtilityCommandDialog::OnOK() {
  // Guards against a second OK, by key or mouse, while the first is still being carried out.
  if (!IsModal() || mRunning) return;
  if (mOK) mOK->Disable(true);
  if (mCancel) mCancel->Disable(true);
  // With the listeners detached, a value change during the command no longer calls back into this
  // dialog.
  for (CHfcControl* control : GetControls()) control->mListener = nullptr;
  {
    // The hold covers the checks, the command and any failure message. Its block closes before
    // EndModal, so the veil has its former state back by then.
    CInputHold hold(mRunning, mHostTabControl);
    const int32_t protect = ProtectParameter();
    Z52407::ISection* global = protect != 0 ? mSynth->GetGlobal() : nullptr;
    if (global && global->GetParamI(protect) != 0) {
      // A command's own protection text wins; otherwise the failure text gets a second line, such
      // as "Copy Scale Error!" followed by "Write Protected."
      const std::string text =
          mCommand.protectText ? mCommand.protectText : std::string(mCommand.failureText) + "\nWrite Protected.";
      // Run is skipped when the arguments fail the check, and both cases show the same failure
      // text.
      ShowFailure(text.c_str());
    } else if (!ArgumentsInRange() || !Run()) {
      ShowFailure(mCommand.failureText);
    }
  }
  EndModal();
}

// --- One source index ----------------------------------------------------------------

SourceIndexDialog::SourceIndexDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                     const SCommand& command, int kind, int first, int last)
    : UtilityCommandDialog(synth, caption, command), mKind(kind), mFirst(first), mLast(last) {}

bool SourceIndexDialog::OnCreate() {
  AddLabel(15, 45, "From");
  // StartIndex comes from the subclass, so it is asked for here and not during construction.
  AddNumberField(27, 100, 164, 16, 28, kIdSource, mFirst, mLast, StartIndex());
  FinishCreate();
  UpdateSourceSound();
  return CTabPageLayer::OnCreate();
}

void SourceIndexDialog::UpdateSourceSound() {
  CHfcControl* field = GetControlById(kIdSource, 0);
  if (!field) return;
  // The clamp keeps SourceText within mFirst to mLast: with a range of 0 to 47, a value of 60 is
  // looked up as 47. It needs mFirst to be no greater than mLast.
  const std::string text = SourceText(std::clamp(field->GetIntValue(), mFirst, mLast));
  field->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

void SourceIndexDialog::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control || control->mId != kIdSource) return;
  // Stored before the refresh, which reads the index back from the field.
  control->SetIntValue(value, true);
  UpdateSourceSound();
}

/*
 * Shows a form for storing the current sound and sends the write command when it is confirmed.
 * OnCreate fills the controls from the current sound, and the change handlers keep dependent
 * controls in step: a category renews the subcategory names, while a bank or number renews the
 * destination's text. The choices live in the controls themselves, so OnSave reads them back by id
 * through Value. It puts category and name into the sound being edited before it issues the
 * command, which carries only the mode and the destination.
 */
#include "editor/browsers/WriteBrowser.h"

#include "editor/browsers/BrowserControls.h"
#include "editor/browsers/InstrumentName.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "model/ISound.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"
#include "sections/ParamRows.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWriteDropdownStyle = 10;
constexpr int kNumberCharacters = 28;
constexpr int kLastNumber = 127;
constexpr int32_t kCmdWrite = 5;
constexpr uint32_t kStatusTimeout = 0x80000004u;
constexpr uint32_t kStatusProtected = 0xC0000002u;
constexpr uint32_t kStatusWrongBankType = 0xC0000004u;

void Alert(const char* message, int32_t type, int32_t icon) {
  HfcMessageBoxForWindow(message, XEUtils::mProductName.c_str(), nullptr, type, icon);
}

// A status without a case of its own, including the 0 that OnSave starts from, gets the plain
// message.
const char* WriteErrorText(uint32_t status) {
  switch (status) {
    case kStatusTimeout: return "Write Error!\nTimeout.";
    case kStatusProtected: return "Write Error!\nWrite Protected.";
    case kStatusWrongBankType:
      return "Write Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing.";
    default: return "Write Error!";
  }
}

// The decimal number a typed text begins with, as far as it goes; 0 without one.
long LeadingNumber(const char* text) { return text ? std::strtol(text, nullptr, 10) : 0; }

}  // namespace

// The unnamed int is ignored; OnCreate and the handlers ask the instrument for its mode instead.
WriteBrowser::WriteBrowser(Z52407::IRemoteSynth* synth, int, const std::string& title) : CTabPageLayer(synth, title) {}

// A missing control reads the same as a dropdown without a choice. OnSave relies on this in Multi
// mode, where the category controls are never made and both values are skipped.
int WriteBrowser::Value(int id) {
  CHfcControl* control = GetControlById(id, 0);
  return control ? control->GetIntValue() : XEDropdownList::kNoItem;
}

bool WriteBrowser::OnCreate() {
  const Z52407::SSoundIndex current = mSynth->GetCurSound(true);
  const int mode = mSynth->GetSoundMode();
  const bool multi = mode == eModeMulti;
  // All banks start enabled, and the loop further down switches the GM banks off once the bank
  // list is known.
  if (mode == eModeProgPlay) {
    for (bool& enabled : mBankEnabled) enabled = true;
  }
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;

  if (!multi) {
    browsers::AddLabel(this, factory, 15, 45, 100, "1. Select Category");
    if (XEDropdownList* category =
            browsers::Place(this, this, factory.CreateDropdownList(37, 63, kWriteDropdownStyle, kIdCategory))) {
      for (int i = 0; i < browsers::kCategoryCount; ++i) {
        std::string name;
        XEUtils::GetCategoryName(name, mSynth, mode, i, true);
        category->AddItem(name.c_str(), false);
      }
      category->SetIntValue(XEUtils::GetCurSoundCategory(mSynth, mode), false);
    }
    browsers::AddLabel(this, factory, 15, 115, 150, "2. Select SubCategory");
    if (XEDropdownList* sub =
            browsers::Place(this, this, factory.CreateDropdownList(37, 133, kWriteDropdownStyle, kIdSubCategory))) {
      // Reads the dropdown made just above, so the category has to be created and set before the
      // subcategory names can be fetched.
      const int category = Value(kIdCategory);
      for (int i = 0; i < browsers::kCategoryCount; ++i) {
        std::string name;
        XEUtils::GetSubCategoryName(name, mSynth, mode, category, i, true);
        sub->AddItem(name.c_str(), false);
      }
      sub->SetIntValue(XEUtils::GetCurSoundSubCategory(mSynth, mode), false);
    }
  }

  // Without the two category rows everything below moves up by 148: the name from 193 to 45, the
  // destination from 259 to 111.
  const int nameY = multi ? 45 : 193;
  browsers::AddLabel(this, factory, 15, nameY, 100, multi ? "1. New Name" : "3. New Name");
  if (CHfcCtrlCharEditText* name = browsers::Place(
          this, this,
          factory.CreateTextEdit(27, nameY + 18, 164, 16, browsers::kNameCharacters, kIdName, false, 0, 0))) {
    // The user goes on to the destination with a click: what was typed stays.
    name->mLeaveOnFocusLoss = false;
    Z52407::ISoundSection* buffer = mSynth->GetEditBuffer(mode);
    const std::string text = buffer ? buffer->GetParamS(kNameParamId) : std::string();
    name->SetPtrValue(const_cast<char*>(text.c_str()), false);
  }

  const int destinationY = multi ? 111 : 259;
  browsers::AddLabel(this, factory, 15, destinationY, 150,
                     multi ? "2. Destination (Not selectable)" : "4. Choose Destination");
  if (XEDropdownList* bank = browsers::Place(
          this, this, factory.CreateDropdownList(37, destinationY + 18, kWriteDropdownStyle, kIdBank))) {
    // The dropdown stays empty here, so Value gives kNoItem and OnSave writes to bank 0.
    if (multi) {
      bank->mDisabledAlpha = 0.3f;
      bank->Disable(false);
    } else if (Z52407::IBankList* banks = mSynth->GetAllSounds(mode)) {
      const int count = static_cast<int>(banks->GetCount());
      for (int i = 0; i < count; ++i) {
        Z52407::IBank* b = banks->GetAt(static_cast<uint32_t>(i));
        bank->AddItem(b ? b->GetName().c_str() : "", false);
      }
      // The current bank may lie outside the list or be one that cannot be chosen; the dropdown
      // then starts at bank 0.
      bool selectable = current.bank < count;
      if (mode == eModeProgPlay) {
        for (int i = 0; i < count && i < kBankCount; ++i) {
          if (XEUtils::IsGMBank(mSynth, static_cast<eMode>(mode), XEUtils::Index2eBankID(i))) mBankEnabled[i] = false;
        }
        // The second argument is the last index of the table, not its length.
        bank->SetEnableParameterList(mBankEnabled, kBankCount - 1);
        // The bounds test stands before the table lookup so that a bank beyond kBankCount never
        // indexes mBankEnabled.
        selectable = selectable && current.bank < kBankCount && mBankEnabled[current.bank];
      }
      bank->SetIntValue(selectable ? current.bank : 0, false);
    }
  }
  // In Multi mode the field has no listener, so it reports no changes and keeps the number set
  // below.
  if (CHfcCtrlCharEditText* number = browsers::Place(
          this, multi ? nullptr : this,
          factory.CreateTextEdit(27, destinationY + 48, 164, 16, kNumberCharacters, kIdNumber, false, 0, 0))) {
    number->mLeaveOnFocusLoss = false;
    number->SetMinIntValue(0, false);
    number->SetMaxIntValue(kLastNumber, false);
    number->SetIntValue(current.program, false);
    if (multi) {
      number->mDisabledAlpha = 0.8f;
      number->Disable(false);
    }
  }

  CreateSaveSwitch();
  CreateCancelSwitch();
  // Both switches must exist by now, because the next two calls are handed their pointers.
  browsers::ArmFootSwitches(mSave, mCancel);
  SetAnswerSwitches(mSave, mCancel);
  // Needs the bank and number set above; it replaces the bare number in the field with number and
  // program name.
  UpdateDestinationSound();
  return CTabPageLayer::OnCreate();
}

void WriteBrowser::CreateSaveSwitch() {
  mSave = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_OK", browsers::kOKSwitchX, kIdSave, 1, false);
}

void WriteBrowser::CreateCancelSwitch() {
  mCancel = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_Cancel", browsers::kCancelSwitchX, kIdCancel,
                                    0, false);
}

void WriteBrowser::UpdateDestinationSound() {
  CHfcControl* field = GetControlById(kIdNumber, 0);
  if (!field) return;
  // A bank dropdown without a choice (always so in Multi mode) stands for the first bank.
  const int chosen = Value(kIdBank);
  const int bank = chosen == XEDropdownList::kNoItem ? 0 : chosen;
  const int number = field->GetIntValue();
  char digits[8];
  // Numbers are padded to three digits, so program 5 shows as "005" followed by a blank and its
  // name.
  std::snprintf(digits, sizeof digits, "%03d", number);
  const std::string text =
      std::string(digits) + " " +
      XEUtils::GetProgramName(mSynth, static_cast<eMode>(mSynth->GetSoundMode()), static_cast<Z52407::eBankID>(bank),
                              number, false, false);
  // The field keeps its integer value beside this text: OnSave takes the number from the integer,
  // not from what is displayed.
  field->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

void WriteBrowser::UpdateSubCategory() {
  auto* sub = dynamic_cast<XEDropdownList*>(GetControlById(kIdSubCategory, 0));
  if (!sub) return;
  // The position is taken before the items are deleted and set again afterwards, so the third
  // subcategory of one category becomes the third of the next.
  const int position = sub->GetIntValue();
  const int mode = mSynth->GetSoundMode();
  const int category = Value(kIdCategory);
  sub->DeleteAllItems();
  for (int i = 0; i < browsers::kCategoryCount; ++i) {
    std::string name;
    XEUtils::GetSubCategoryName(name, mSynth, mode, category, i, true);
    sub->AddItem(name.c_str(), true);
  }
  sub->SetIntValue(position, true);
}

void WriteBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  switch (control ? control->mId : -1) {
    case kIdCategory: UpdateSubCategory(); break;
    case kIdBank: UpdateDestinationSound(); break;
    case kIdNumber:
      // The number has to be stored first, because UpdateDestinationSound reads it back from the
      // field. The subcategory needs no case here: nothing on the page depends on it, and OnSave
      // reads it directly.
      control->SetIntValue(value, true);
      UpdateDestinationSound();
      break;
    default: break;
  }
}

void WriteBrowser::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  const char* text = static_cast<const char*>(data);
  switch (control ? control->mId : -1) {
    case kIdName: {
      // The typed name goes through InstrumentName and back into the field, so the user sees the
      // form in which it will be stored.
      const std::string name = browsers::InstrumentName(text);
      control->SetPtrValue(const_cast<char*>(name.c_str()), true);
      break;
    }
    case kIdNumber: {
      // A number beyond the destinations is held at the nearest one, so that
      // what is shown is what will be written.
      const long typed = LeadingNumber(text);
      // Typing may leave the program name in the field: "012 Piano" gives 12, read as decimal
      // despite the leading zero. "300" is held at 127, "-4" at 0, and text without a number gives
      // 0.
      control->SetIntValue(static_cast<int>(typed < 0 ? 0 : typed > kLastNumber ? kLastNumber : typed), true);
      UpdateDestinationSound();
      break;
    }
    default: break;
  }
}

bool WriteBrowser::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int) {
  if (!control) return false;
  if (control->mId == kIdCancel) {
    // Cancel acts on the press wherever it falls, while Save also requires the point to lie inside
    // the switch: at a width of 60, x may run from 0 to 59.
    OnCancel();
  } else if (control->mId == kIdSave && x >= 0 && y >= 0 && x < control->GetWidth() && y < control->GetHeight()) {
    OnSave();
  }
  return false;
}

bool WriteBrowser::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int, int, int) {
  return control && control->mId == kIdNumber;
}

// Both early exits come before the first change to the sound, so a missing connection or a
// declined question leaves it as it was. Each path closes the page, a failed write included.
void WriteBrowser::OnSave() {
  const int mode = mSynth->GetSoundMode();
  if (!mSynth->GetConnected()) {
    Alert("Write Error! (no connect)", kHfcMBTypeOK, kHfcMBIconNote);
    EndModal();
    return;
  }
  // The value 1 stands for OK; other answers close the page without writing.
  if (HfcMessageBoxForWindow("Are you sure?", XEUtils::mProductName.c_str(), nullptr, kHfcMBTypeOKCancel,
                             kHfcMBIconNote) != 1) {
    EndModal();
    return;
  }
  const int chosenBank = Value(kIdBank);
  const int bank = chosenBank == XEDropdownList::kNoItem ? 0 : chosenBank;
  const int number = Value(kIdNumber);
  // A dropdown without a choice leaves its parameter as it is.
  if (const int category = Value(kIdCategory); category != XEDropdownList::kNoItem) {
    XEUtils::SetCurSoundCategory(mSynth, mode, category);
  }
  if (const int sub = Value(kIdSubCategory); sub != XEDropdownList::kNoItem) {
    XEUtils::SetCurSoundSubCategory(mSynth, mode, sub);
  }
  if (CHfcControl* field = GetControlById(kIdName, 0); field && mSynth->GetEditBuffer(mode)) {
    // The name is passed through InstrumentName again, so the stored name follows the same rule
    // even if the field reported no change.
    const std::string name = browsers::InstrumentName(static_cast<const char*>(field->GetPtrValue()));
    mSynth->GetEditBuffer(mode)->PutParamS(kNameParamId, name.c_str());
  }
  // Both switches go off before the command is sent and are not turned on again, since the page
  // closes whatever the outcome.
  if (mSave) mSave->Disable(true);
  if (mCancel) mCancel->Disable(true);
  uint32_t error = 0;
  // Bank and number are cut to one byte each; the number's range of 0 to 127 passes unchanged. On
  // failure the status left in error selects the message.
  if (!mSynth->ExecCommand(kCmdWrite, mode, bank & 0xFF, number & 0xFF, 0, &error)) {
    Alert(WriteErrorText(error), kHfcMBTypeOK, kHfcMBIconStop);
  }
  EndModal();
}

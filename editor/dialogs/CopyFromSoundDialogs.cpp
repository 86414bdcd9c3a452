/*
 * Lets the user pick a stored sound by bank and number and passes the choice to Exec. The shared
 * base class builds the source fields, turns a bank position into a bank id and refreshes the
 * displayed name after each edit; the three derived classes add their own options and pack the
 * arguments. The base works from a mode and two control ids given at construction, because the ids
 * differ between the dialogs. AddSource must run before UpdateDestinationSound, which looks the
 * number field up by id.
 */
#include "editor/dialogs/CopyFromSoundDialogs.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/shell/TypedNumber.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/HfcControl.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

CopyFromSoundDialog::CopyFromSoundDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                         const SCommand& command, int mode, int bankId, int numberId)
    : UtilityCommandDialog(synth, caption, command), mMode(mode), mBankId(bankId), mNumberId(numberId) {}

CopyFromProgramBrowser::CopyFromProgramBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : CopyFromSoundDialog(synth, caption, {19, "Copy From Program Error!", kProtectBySoundMode}, eModeProgPlay,
                          kIdBank, kIdProgram) {}

CopyFromCombiBrowser::CopyFromCombiBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : CopyFromSoundDialog(synth, caption, {17, "Copy From Combi Error!", kProtectBySoundMode}, eModeCombiPlay,
                          kIdBank, kIdCombi) {}

// The bank id of -1 leaves out the bank dropdown and makes BankId return 0.
CopyFromSongBrowser::CopyFromSongBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : CopyFromSoundDialog(synth, caption, {23, "Copy From Song Error!", kProtectSongs}, eModeMulti, -1, kIdSong) {}

void CopyFromSoundDialog::AddSource(int number) {
  AddLabel(15, 47, "From");
  if (mBankId >= 0) {
    // Created empty and filled afterwards, so position 0 can be chosen only after FillBanks.
    if (XEDropdownList* bank = AddDropdown(50, 47, kListStyle, mBankId, {}, XEDropdownList::kNoItem)) {
      FillBanks(bank, mMode, nullptr);
      // The list starts at its first bank; just the number is taken over from the caller.
      bank->SetIntValue(0, true);
    }
  }
  AddNumberField(27, 100, 164, 16, 28, mNumberId, 0, kLastNumber, number);
}

int CopyFromSoundDialog::BankId() {
  if (mBankId < 0) return 0;
  const int position = Value(mBankId);
  // Program positions need the conversion because their ids are not the plain list positions; for
  // the other modes the two are the same.
  return mMode == eModeProgPlay ? XEUtils::Index2eBankID(position) : position;
}

// Reads the number and bank back from the controls, so a handler has to store the new value before
// calling this.
void CopyFromSoundDialog::UpdateDestinationSound() {
  CHfcControl* field = GetControlById(mNumberId, 0);
  if (!field) return;
  const int number = field->GetIntValue() & 0xFF;
  const std::string name = XEUtils::GetProgramName(mSynth, static_cast<eMode>(mMode),
                                                   static_cast<Z52407::eBankID>(BankId() & 0xFF), number, false, false);
  const std::string text = NumberAndName(number, name);
  field->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

void CopyFromSoundDialog::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // A bank change is accepted too, since the same number names another sound in another bank.
  if (!control || (control->mId != mNumberId && control->mId != mBankId)) return;
  control->SetIntValue(value, true);
  UpdateDestinationSound();
}

void CopyFromSoundDialog::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || control->mId != mNumberId) return;
  // The parsed number is stored without a range check here.
  control->SetIntValue(TypedNumberOrZero(static_cast<const char*>(data)), true);
  UpdateDestinationSound();
}

// --- From Program -----------------------------------------------------------------

bool CopyFromProgramBrowser::OnCreate() {
  // Starts at the number of the current sound. mSynth is used without a test, so it must be set
  // before the dialog is created.
  AddSource(mSynth->GetCurSound(true).program);
  AddLabel(15, 150, "With FX?");
  AddDropdown(70, 150, kListStyle, kIdWithFX, {"No", "Yes"}, 0);
  AddLabel(15, 200, "With Arp?");
  AddDropdown(70, 200, kListStyle, kIdWithArp, {"No", "Yes"}, 1);
  AddLabel(15, 250, "To Timbre");
  // The positions count from 0, so Timbre 1 is sent as 0 and Timbre 16 as 15.
  AddDropdown(70, 250, kListStyle, kIdTimbre,
              {"Timbre 1", "Timbre 2", "Timbre 3", "Timbre 4", "Timbre 5", "Timbre 6", "Timbre 7", "Timbre 8",
               "Timbre 9", "Timbre 10", "Timbre 11", "Timbre 12", "Timbre 13", "Timbre 14", "Timbre 15", "Timbre 16"},
              0);
  AddLabel(15, 300, "To Arp");
  AddDropdown(70, 300, kListStyle, kIdArp, {"A", "B"}, 0);
  FinishCreate();
  UpdateDestinationSound();
  return CTabPageLayer::OnCreate();
}

bool CopyFromProgramBrowser::Run() {
  const int bank = BankId();
  // A bank position without a valid id ends here, before anything is passed to Exec.
  if (bank < 0) return false;
  // Two values share an argument: the bank above the low 8 bits and the program in the low 7, so
  // bank 3 and program 5 give 3 * 256 + 5 = 773. The last argument is packed the same way; Yes
  // with arpeggiator B gives 257.
  return Exec(bank << 8 | (Value(kIdProgram) & 0x7F), Value(kIdWithFX), Value(kIdTimbre),
              Value(kIdWithArp) << 8 | (Value(kIdArp) & 0x7F));
}

// --- From Combi -------------------------------------------------------------------

bool CopyFromCombiBrowser::OnCreate() {
  AddSource(mSynth->GetCurSound(true).program);
  AddLabel(15, 150, "With FX?");
  AddDropdown(70, 150, kListStyle, kIdWithFX, {"No", "Yes"}, 0);
  AddLabel(15, 210, "Multi Rec?");
  AddDropdown(70, 210, kListStyle, kIdMultiRec, {"No", "Yes"}, 1);
  FinishCreate();
  UpdateDestinationSound();
  return CTabPageLayer::OnCreate();
}

bool CopyFromCombiBrowser::Run() {
  // Nothing is packed here, and the bank position serves directly as the id.
  return Exec(Value(kIdBank), Value(kIdCombi), Value(kIdWithFX), Value(kIdMultiRec));
}

// --- From Song --------------------------------------------------------------------

bool CopyFromSongBrowser::OnCreate() {
  AddSource(0);
  FinishCreate();
  UpdateDestinationSound();
  return CTabPageLayer::OnCreate();
}

bool CopyFromSongBrowser::Run() {
  uint32_t status = 0;
  // The status word is local, so its address is valid during this call alone.
  return Exec(Value(kIdSong), 0, 0, 0, &status);
}

/*
 * Asks for a stored program, one of its blocks and the block to replace, then passes the four
 * values to the synth. The three dialogs differ only in command and block list;
 * ProgramPartCopyDialog does the rest. Bank and program feed the name shown in the number field,
 * so a change to either ends in UpdateFromSoundName, which reads both back from the controls.
 */
#include "editor/dialogs/ProgramPartCopyDialogs.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/shell/TypedNumber.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "sections/IRemoteSynth.h"

#include <utility>

namespace {
// Upper limit given to the number field; ArgumentsInRange compares against it at OK.
constexpr int kLastProgram = 127;
}  // namespace

ProgramPartCopyDialog::ProgramPartCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                             const SCommand& command, std::vector<const char*> blocks)
    : UtilityCommandDialog(synth, caption, command), mBlocks(std::move(blocks)) {}

CopyOSCBrowser::CopyOSCBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : ProgramPartCopyDialog(synth, caption, {6, "Copy OSC Error!"}, {"OSC1", "OSC2"}) {}

// Block positions are the command's arguments, so the order must hold: "Amp EG (OSC1)" is sent as
// 2.
CopyEGBrowser::CopyEGBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : ProgramPartCopyDialog(synth, caption, {9, "Copy EG Error!"},
                            {"Pitch EG", "Filter EG (OSC1)", "Amp EG (OSC1)", "Filter EG (OSC2)", "Amp EG (OSC2)"}) {}

CopyLFOBrowser::CopyLFOBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : ProgramPartCopyDialog(synth, caption, {10, "Copy LFO Error!"},
                            {"LFO1 (OSC1)", "LFO2 (OSC1)", "LFO1 (OSC2)", "LFO2 (OSC2)", "Common LFO"}) {}

bool ProgramPartCopyDialog::OnCreate() {
  const int mode = mSynth->GetSoundMode();
  const Z52407::SSoundIndex current = mSynth->GetCurSound(true);
  AddLabel(15, 47, "From");
  // Outside the program modes there is no program to take from: the bank
  // dropdown stays empty and OK refuses it.
  XEDropdownList* bank = AddDropdown(50, 45, kListStyle, kIdBank, {}, XEDropdownList::kNoItem);
  if (bank && (mode & ~1) == eModeProgPlay) {
    FillBanks(bank, mode, mBankEnabled);
    const int position = current.bank;
    // Starts on the current sound's bank, but falls back to position 0 when that bank lies beyond
    // the list or is a GM bank, whose item FillBanks has disabled.
    bank->SetIntValue(position < bank->GetItemCount() && bank->IsItemEnabled(position) ? position : 0, true);
  }
  AddNumberField(27, 80, 164, 16, 28, kIdProgram, 0, kLastProgram, current.program);
  // Source and destination use the same list, so equal positions name the same block.
  AddDropdown(50, 100, kListStyle, kIdSource, mBlocks, 0);
  AddLabel(15, 202, "To");
  AddDropdown(50, 200, kListStyle, kIdDestination, mBlocks, 0);
  FinishCreate();
  // Must follow the creation of the bank and program controls, since both are read for the lookup.
  UpdateFromSoundName();
  return CTabPageLayer::OnCreate();
}

void ProgramPartCopyDialog::UpdateFromSoundName() {
  CHfcControl* field = GetControlById(kIdProgram, 0);
  if (!field) return;
  const int bank = Value(kIdBank) & 0xFF;
  const int program = field->GetIntValue() & 0xFF;
  // The lookup uses the synth's current sound mode, the same one OnCreate used to fill the banks.
  const std::string name = XEUtils::GetProgramName(mSynth, mSynth->GetSoundMode(), static_cast<Z52407::eBankID>(bank),
                                                   program, false, false);
  const std::string text = NumberAndName(program, name);
  field->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

void ProgramPartCopyDialog::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  switch (control ? control->mId : -1) {
    case kIdProgram:
      // The field has to hold the new number before the name is looked up from it.
      control->SetIntValue(value, true);
      UpdateFromSoundName();
      break;
    case kIdBank: UpdateFromSoundName(); break;
    default: break;
  }
}

void ProgramPartCopyDialog::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || control->mId != kIdProgram) return;
  // The typed text is reduced to a number, and the refresh then replaces it with number and name,
  // as it does after a drag.
  control->SetIntValue(TypedNumberOrZero(static_cast<const char*>(data)), true);
  UpdateFromSoundName();
}

bool ProgramPartCopyDialog::Run() {
  // Source and destination travel as separate arguments here, not packed into one as in
  // SoundPartCopyDialog.
  return Exec(Value(kIdBank), Value(kIdProgram), Value(kIdSource), Value(kIdDestination));
}

/*
 * Lets the user pick a block of a stored sound and sends the choice to the synth as one command.
 * SoundPartCopyDialog builds the controls and, as kind, bank or number change, refills the bank
 * list and then the shown name, which is looked up from the bank and number in the controls.
 * Subclasses supply the block lists, and through UpdateBlocks decide which block dropdowns are
 * enabled. Nothing is copied locally: Run reads the controls again at OK. Swapping two insert
 * effects needs no stored sound, so that dialog derives from the command base directly.
 */
#include "editor/dialogs/EffectCopyDialogs.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/HfcControl.h"
#include "sections/IRemoteSynth.h"

#include <utility>

namespace {


// Shared by the copy destinations and both swap dropdowns. The position in the list is what the
// command receives, so reordering it would change the slot addressed: "IFX3" goes out as 2.
const std::vector<const char*> kInsertEffects = {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"};

void SetEnabled(CHfcControl* control, bool enabled) {
  if (!control) return;
  if (enabled) {
    control->Enable(true);
  } else {
    control->Disable(true);
  }
}

}  // namespace

// --- The copy frame ---------------------------------------------------------------

SoundPartCopyDialog::SoundPartCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                         const SCommand& command, bool kindFromMode,
                                         std::vector<const char*> destinations)
    : UtilityCommandDialog(synth, caption, command), mKindFromMode(kindFromMode),
      mDestinations(std::move(destinations)) {}

// Clearing the lowest bit makes the two mode numbers that differ only there count as one, which
// works only while eModeProgPlay is even.
bool SoundPartCopyDialog::InProgramMode() const { return (mSynth->GetSoundMode() & ~1) == eModeProgPlay; }

bool SoundPartCopyDialog::OnCreate() {
  const Z52407::SSoundIndex current = mSynth->GetCurSound(true);
  int kind = kKindProgram;
  if (mKindFromMode) {
    switch (mSynth->GetSoundMode()) {
      case eModeCombiPlay:
      case eModeCombiEdit: kind = kKindCombination; break;
      case eModeMulti: kind = kKindSong; break;
      default: break;
    }
  }
  AddLabel(15, 45, "From");
  AddDropdown(50, 45, kSwitchStyle, kIdKind, {"Program", "Combination", "Song"}, kind);
  AddDropdown(50, 70, kListStyle, kIdBank, {}, XEDropdownList::kNoItem);
  AddNumberField(27, 100, 164, 16, 28, kIdNumber, 0, kLastNumber, current.program);
  // SourceItems is pure virtual here, so the list is fetched in OnCreate, when the subclass is
  // complete, and not in the constructor.
  AddDropdown(50, 120, kSwitchStyle, kIdSource, SourceItems(), 0);
  AddLabel(15, 220, "To");
  AddDropdown(50, 220, kSwitchStyle, kIdDestination, mDestinations, 0);
  FinishCreate();
  // The order matters: the bank list depends on the kind, and the name lookup reads the bank that
  // UpdateBankList has just chosen.
  UpdateBankList();
  UpdateSourceSound();
  UpdateBlocks();
  return CTabPageLayer::OnCreate();
}

void SoundPartCopyDialog::UpdateBankList() {
  XEDropdownList* bank = Dropdown(kIdBank);
  if (!bank) return;
  const int kind = Value(kIdKind);
  const int chosen = bank->GetIntValue();
  // A bank change also ends up here. Without this early return every pick would refill the list
  // and jump back to position 0. On the first call mLastMode is -1, so the list is filled.
  if (kind == mLastMode && chosen != XEDropdownList::kNoItem && chosen >= 0 && chosen < bank->GetItemCount()) return;
  bank->DeleteAllItems();
  // Drops the flags and the disabled state left by the previous kind; otherwise the GM flags of
  // the program banks would apply to combination banks, and a song's disabled dropdown would stay
  // disabled.
  bank->SetEnableParameterList(nullptr, 0);
  bank->Enable(true);
  switch (kind) {
    case kKindProgram: FillBanks(bank, eModeProgPlay, mBankEnabled); break;
    case kKindCombination: FillBanks(bank, eModeCombiPlay, nullptr); break;
    default:
      // The blank item gives position 0 something to refer to, since ArgumentsInRange refuses a
      // dropdown whose value has no item.
      bank->AddItem(" ", true);
      bank->Disable(true);
      break;
  }
  bank->SetIntValue(0, true);
  mLastMode = kind;
}

void SoundPartCopyDialog::UpdateSourceSound() {
  CHfcControl* field = GetControlById(kIdNumber, 0);
  if (!field) return;
  // Songs keep this default; the other two kinds replace it with their play mode before the
  // lookup.
  int mode = eModeMulti;
  switch (Value(kIdKind)) {
    case kKindProgram: mode = eModeProgPlay; break;
    case kKindCombination: mode = eModeCombiPlay; break;
    default: break;
  }
  const int number = field->GetIntValue() & 0xFF;
  const std::string name = XEUtils::GetProgramName(
      mSynth, static_cast<eMode>(mode), static_cast<Z52407::eBankID>(Value(kIdBank) & 0xFF), number, false, false);
  const std::string text = NumberAndName(number, name);
  field->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

void SoundPartCopyDialog::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  switch (control ? control->mId : -1) {
    case kIdKind:
      UpdateBankList();
      UpdateSourceSound();
      UpdateBlocks();
      break;
    case kIdBank:
      UpdateBankList();
      UpdateSourceSound();
      break;
    case kIdNumber:
      // Stored first, because UpdateSourceSound reads the number back from the field.
      control->SetIntValue(value, true);
      UpdateSourceSound();
      break;
    case kIdSource: UpdateBlocks(); break;
    default: break;
  }
}

bool SoundPartCopyDialog::Run() {
  // Each block position is cut to eight bits and the two share the last argument: source 3 with
  // destination 1 gives 0x0301.
  return Exec(Value(kIdKind), Value(kIdBank), Value(kIdNumber),
              (Value(kIdSource) & 0xFF) << 8 | (Value(kIdDestination) & 0xFF));
}

// --- Effects ----------------------------------------------------------------------

EffectCopyDialog::EffectCopyDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                                   bool kindFromMode, std::vector<const char*> sources,
                                   std::vector<const char*> destinations)
    : SoundPartCopyDialog(synth, caption, command, kindFromMode, std::move(destinations)),
      mSources(std::move(sources)) {}

// Position 0 is the "ALL" entry in both effect dialogs. Disabling the destination only stops the
// user choosing; Run still sends its position.
void EffectCopyDialog::UpdateDestnationFX() { SetEnabled(GetControlById(kIdDestination, 0), Value(kIdSource) != 0); }

// "ALL IFXs" shifts the source positions by one against the destinations: IFX1 is source 1 but
// destination 0.
CopyIFXBrowserLayer::CopyIFXBrowserLayer(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : EffectCopyDialog(synth, caption, {14, "Copy IFX Error!"}, false,
                       {"ALL IFXs", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}, kInsertEffects) {}

// The two lists number the same effect differently: TFX is source 8 and destination 2.
CopyMFXBrowserLayer::CopyMFXBrowserLayer(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : EffectCopyDialog(synth, caption, {16, "Copy MFX/TFX Error!"}, true,
                       {"ALL MFXs & TFX", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "MFX1", "MFX2", "TFX"},
                       {"MFX1", "MFX2", "TFX"}) {}

// --- Arpeggiator --------------------------------------------------------------------

CopyARPBrowserLayer::CopyARPBrowserLayer(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : SoundPartCopyDialog(synth, caption, {13, "Copy ARP Error!"}, true, {"A", "B"}) {}

// The combined entry, position 2, exists only outside the program modes; UpdateDestnationARP tests
// for that position.
std::vector<const char*> CopyARPBrowserLayer::SourceItems() const {
  if (InProgramMode()) return {"A", "B"};
  return {"A", "B", "A & B"};
}

void CopyARPBrowserLayer::UpdateSourceARP() {
  SetEnabled(GetControlById(kIdSource, 0), Value(kIdKind) != kKindProgram);
}

void CopyARPBrowserLayer::UpdateDestnationARP() {
  CHfcControl* destination = GetControlById(kIdDestination, 0);
  if (InProgramMode()) {
    SetEnabled(destination, false);
  } else if (Value(kIdKind) != kKindProgram) {
    // Taking both arpeggiators leaves no single destination to choose. The value must match the
    // place of "A & B" in SourceItems.
    constexpr int kBoth = 2;
    SetEnabled(destination, Value(kIdSource) != kBoth);
  }
}

void CopyARPBrowserLayer::UpdateBlocks() {
  UpdateSourceARP();
  UpdateDestnationARP();
}

// --- Swap Insert Effect -------------------------------------------------------------

SwapIFXBrowserLayer::SwapIFXBrowserLayer(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : UtilityCommandDialog(synth, caption, {15, "Swap IFX Error!"}) {}

bool SwapIFXBrowserLayer::OnCreate() {
  AddLabel(15, 45, "From");
  AddDropdown(50, 45, kSwitchStyle, kIdFirst, kInsertEffects, 0);
  AddLabel(15, 120, "To");
  AddDropdown(50, 120, kSwitchStyle, kIdSecond, kInsertEffects, 0);
  FinishCreate();
  return CTabPageLayer::OnCreate();
}

// Positions count from 0, so exchanging IFX2 and IFX5 sends 1 and 4.
bool SwapIFXBrowserLayer::Run() { return Exec(Value(kIdFirst), Value(kIdSecond)); }

/*
 * Gathers the source and target for three drum kit commands and passes them to Exec. One dialog
 * picks a whole kit by number; the other two share a class that shows either a span of keys with a
 * destination or two single keys, depending on mSpan. Key fields hold numbers but display note
 * names, so each edit stores the value first and then rewrites the text in UpdateSourceSound.
 */
#include "editor/dialogs/DrumKitDialogs.h"

#include "editor/shell/TypedNumber.h"
#include "gui/HfcControl.h"
#include "model/SpecialConverters.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cstdio>

namespace {
// Fields hold keys 0 to 127, while typed numbers run from 1 to 128.
constexpr int kLastKey = 127;
}  // namespace

// --- Copy Drum Kit ---------------------------------------------------------------

CopyDKITBrowserLayer::CopyDKITBrowserLayer(Z52407::IRemoteSynth* synth, int kind, const std::string& caption)
    : SourceIndexDialog(synth, caption, {32, "Copy DrumKit Error!", kProtectDrumKits}, kind, 0, kLastKit) {}

// The program number may lie beyond the kits (up to 127, or 255 without a
// current sound).
int CopyDKITBrowserLayer::StartIndex() { return std::min<int>(mSynth->GetCurSound(true).program, kLastKit); }

std::string CopyDKITBrowserLayer::SourceText(int kit) {
  if (const CStringConverterEnumDKit* names = mSynth->GetDrumKitName()) {
    return names->getat(static_cast<uint32_t>(kit)).c_str();  // the long form, up to its NUL
  }
  char digits[8];
  // Without a name list the kit shows as a three-digit number, 5 as 005.
  std::snprintf(digits, sizeof digits, "%03d", kit);
  return digits;
}

bool CopyDKITBrowserLayer::Run() {
  uint32_t status = 0;
  return Exec(Value(kIdSource), 0, 0, 0, &status);
}

// --- Copy and Swap Key Setup ------------------------------------------------------

KeySetupDialog::KeySetupDialog(Z52407::IRemoteSynth* synth, const std::string& caption, const SCommand& command,
                               bool span)
    : UtilityCommandDialog(synth, caption, command), mSpan(span) {}

// The true selects the span layout with three fields; the swap passes false and gets two.
CopyKeySetupBrowser::CopyKeySetupBrowser(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : KeySetupDialog(synth, caption, {33, "Copy Key Setup Error!", kProtectDrumKits}, true) {}

SwapKeySetupBrowser::SwapKeySetupBrowser(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : KeySetupDialog(synth, caption, {34, "Swap Key Setup Error!", kProtectDrumKits}, false) {}

bool KeySetupDialog::OnCreate() {
  AddLabel(15, 45, mSpan ? "From Key" : "Source 1");
  AddNumberField(80, 45, 40, 13, 4, 0, 0, kLastKey, 0);
  if (mSpan) {
    AddLabel(137, 48, "~");
    AddNumberField(160, 45, 40, 13, 4, 1, 0, kLastKey, 0);
  }
  AddLabel(15, 90, mSpan ? "To Key" : "Source 2");
  // The last field takes id 2 or 1 so that the ids run on from 0 without a gap, which the loop and
  // the range tests over FieldCount() depend on.
  AddNumberField(80, 90, 40, 13, 4, mSpan ? 2 : 1, 0, kLastKey, 0);
  FinishCreate();
  UpdateSourceSound();
  return CTabPageLayer::OnCreate();
}

int KeySetupDialog::Bounded(int id, int value) {
  // Only a span has an order to keep; the two keys of a swap may take any values, so theirs pass
  // unchanged.
  return mSpan ? WithinSpan(id, value, CopyKeySetupBrowser::kIdFirst, CopyKeySetupBrowser::kIdLast) : value;
}

void KeySetupDialog::UpdateSourceSound() {
  for (int id = 0; id < FieldCount(); ++id) {
    if (CHfcControl* field = GetControlById(id, 0)) {
      field->SetPtrValue(const_cast<char*>(XEUtils::GetKeyNoteString(field->GetIntValue())), true);
    }
  }
}

void KeySetupDialog::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control || control->mId < 0 || control->mId >= FieldCount()) return;
  control->SetIntValue(Bounded(control->mId, value), true);
  // Rewrites every field's text from its stored key, not just the edited one.
  UpdateSourceSound();
}

void KeySetupDialog::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || control->mId < 0 || control->mId >= FieldCount()) return;
  const int64_t typed = LeadingNumber(static_cast<const char*>(data)).value_or(0);
  // Typing 61 selects key 60. Text without a number, 0 or anything above 128 leaves the key as it
  // was, and the refresh below puts its note name back over the typed text. The test comes before
  // the cast to int, so a huge number cannot wrap.
  if (typed >= 1 && typed <= kLastKey + 1) {
    control->SetIntValue(Bounded(control->mId, static_cast<int>(typed) - 1), true);
  }
  UpdateSourceSound();
}

// The keys already count from 0 and go out unchanged: first, last and destination for a copy, the
// two sources for a swap.
bool KeySetupDialog::Run() { return mSpan ? Exec(Value(0), Value(1), Value(2)) : Exec(Value(0), Value(1)); }

/*
 * Collects the choices for four arpeggio commands and passes them to Exec from Run. The
 * constructors supply the command record with its error text and protection kind, while the shared
 * base classes carry out the command. OnCreate adds its controls first, then calls FinishCreate
 * and last CTabPageLayer::OnCreate. The step copy also keeps its first and last step in order
 * while they are edited.
 */
#include "editor/dialogs/ArpPatternDialogs.h"

#include "editor/shell/TypedNumber.h"
#include "gui/HfcControl.h"
#include "editor/shell/XEUtilsSynth.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cstdio>
#include <string>

// --- Copy Arpeggio Pattern --------------------------------------------------------

CopyArpPatternBrowserLayer::CopyArpPatternBrowserLayer(Z52407::IRemoteSynth* synth, int kind,
                                                       const std::string& caption)
    : SourceIndexDialog(synth, caption, {38, "Copy Arpeggio Pattern Error!", kProtectArpPatterns}, kind,
                        kFirstUserPattern, kLastPattern) {}

std::string CopyArpPatternBrowserLayer::SourceText(int pattern) {
  return NumberAndName(pattern, XEUtils::GetArpeggioPatternName(mSynth, pattern));
}

// The source index goes out as the field holds it, without the shift by one that the step copy
// needs.
bool CopyArpPatternBrowserLayer::Run() { return Exec(Value(kIdSource)); }

// --- Initialize Steps and Rotate Steps ---------------------------------------------

ArpStepChoiceDialog::ArpStepChoiceDialog(Z52407::IRemoteSynth* synth, const std::string& caption,
                                         const SCommand& command, const char* label, const char* first,
                                         const char* second)
    : UtilityCommandDialog(synth, caption, command), mLabel(label), mFirst(first), mSecond(second) {}

InitializeStepsBrowser::InitializeStepsBrowser(Z52407::IRemoteSynth* synth, int kind, const std::string& caption)
    : ArpStepChoiceDialog(synth, caption, {39, "Initialize Steps Error!", kProtectArpPatterns}, "Init Type", "Empty",
                          "Full"),
      mKind(kind) {}

// Adds a fourth entry to the command record, its own write-protected message.
ARPRotateStepsBrowser::ARPRotateStepsBrowser(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : ArpStepChoiceDialog(synth, caption,
                          {43, "Rotate Arpeggio Step Error!", kProtectArpPatterns,
                           "Rotate Arpeggio Error!\nWrite Protected."},
                          "Direction", "Forward", "Backward") {}

bool ArpStepChoiceDialog::OnCreate() {
  // The three texts are held as bare pointers, so a derived class must pass strings that outlive
  // the dialog, as the literals above do.
  AddLabel(15, 45, mLabel);
  AddDropdown(37, 63, kSwitchStyle, kIdChoice, {mFirst, mSecond}, 0);
  FinishCreate();
  return CTabPageLayer::OnCreate();
}

// Sends the list position: 0 for the first text (Empty, Forward), 1 for the second (Full,
// Backward).
bool ArpStepChoiceDialog::Run() { return Exec(Value(kIdChoice)); }

// --- Copy Step ------------------------------------------------------------------

ARPCopyStepsBrowser::ARPCopyStepsBrowser(Z52407::IRemoteSynth* synth, int, const std::string& caption)
    : UtilityCommandDialog(synth, caption, {40, "Copy Arpeggio Step Error!", kProtectArpPatterns}) {}

bool ARPCopyStepsBrowser::OnCreate() {
  AddLabel(15, 45, "From Step");
  AddNumberField(80, 45, 40, 13, 2, kIdFirst, 1, kSteps, 1);
  AddLabel(137, 48, "~");
  AddNumberField(160, 45, 40, 13, 2, kIdLast, 1, kSteps, 1);
  AddLabel(15, 90, "To Step");
  AddNumberField(80, 90, 40, 13, 2, kIdDestination, 1, kSteps, 1);
  FinishCreate();
  // Has to follow the AddNumberField calls, because it finds the fields by their ids.
  UpdateSourceSound();
  return CTabPageLayer::OnCreate();
}

void ARPCopyStepsBrowser::UpdateSourceSound() {
  for (const int id : {kIdFirst, kIdLast, kIdDestination}) {
    if (CHfcControl* field = GetControlById(id, 0)) {
      char text[16];
      // Pads to two digits, so step 7 reads 07.
      std::snprintf(text, sizeof text, "%02d", field->GetIntValue());
      field->SetPtrValue(text, true);
    }
  }
}

void ARPCopyStepsBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The range test relies on the three ids being consecutive.
  if (!control || control->mId < kIdFirst || control->mId > kIdDestination) return;
  control->SetIntValue(WithinSpan(control->mId, value, kIdFirst, kIdLast), true);
  UpdateSourceSound();
}

void ARPCopyStepsBrowser::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || control->mId < kIdFirst || control->mId > kIdDestination) return;
  // Text without a number counts as 0 and so ends at the field's lower bound.
  const int64_t typed = LeadingNumber(static_cast<const char*>(data)).value_or(0);
  int low = 1, high = kSteps;
  // Each end of the span is bounded by the other: with 5 to 12 set, typing 20 in the first field
  // gives 12 and typing 3 in the second gives 5. The clamp needs low <= high, so it relies on the
  // span being in order already.
  if (control->mId == kIdFirst) high = Value(kIdLast);
  if (control->mId == kIdLast) low = Value(kIdFirst);
  // Clamped in 64 bits before the cast, so a very long number cannot wrap into the valid range.
  const int step = static_cast<int>(std::clamp<int64_t>(typed, low, high));
  control->SetIntValue(step, true);
  const std::string text = std::to_string(step);
  control->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

// Fields 1 to 48 become 0 to 47 for the command.
bool ARPCopyStepsBrowser::Run() { return Exec(Value(kIdFirst) - 1, Value(kIdLast) - 1, Value(kIdDestination) - 1); }

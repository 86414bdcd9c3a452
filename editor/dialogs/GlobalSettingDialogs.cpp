/*
 * Offers two choices that act on global settings and sends each as list positions in one command.
 * In the scale dialog the lists depend on each other: the source decides whether a key can be
 * chosen, and the destination decides whether the stretch tuning can. UpdateFromDDList applies
 * both rules, once after the controls exist and again whenever source or destination changes.
 */
#include "editor/dialogs/GlobalSettingDialogs.h"

#include "editor/controls/XEDropdownList.h"
#include "gui/HfcControl.h"

// --- Copy Scale -----------------------------------------------------------------

CopyScaleBrowser::CopyScaleBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : UtilityCommandDialog(synth, caption, {27, "Copy Scale Error!"}) {}

bool CopyScaleBrowser::OnCreate() {
  for (bool& enabled : mFromEnabled) enabled = true;
  AddLabel(15, 47, "From");
  // The order is fixed by the numbers used elsewhere: 1 and 2 are the pure scales and 9 is
  // kStretch. A new entry also changes kFromCount, which sizes the flags.
  AddDropdown(50, 45, kListStyle, kIdFrom,
              {"Equal Temperament", "Pure Major", "Pure Minor", "Arabic", "Pythagoras", "Werkmeister", "Kirnberger",
               "Slendro", "Pelog", "Stretch", "User Octave Scale 00", "User Octave Scale 01", "User Octave Scale 02",
               "User Octave Scale 03"},
              0);
  AddLabel(15, 80, "Key");
  AddDropdown(50, 80, kListStyle, kIdKey, {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}, 0);
  AddLabel(15, 202, "To");
  AddDropdown(50, 200, kListStyle, kIdTo,
              {"User Octave Scale 00", "User Octave Scale 01", "User Octave Scale 02", "User Octave Scale 03",
               "User All Notes Scale"},
              0);
  FinishCreate();
  UpdateFromDDList();
  return CTabPageLayer::OnCreate();
}

void CopyScaleBrowser::UpdateFromDDList() {
  const int from = Value(kIdFrom);
  if (CHfcControl* key = GetControlById(kIdKey, 0)) {
    if (from == 1 || from == 2) {
      key->Enable(true);
    } else {
      // Run sends the key position even while the dropdown is disabled.
      key->Disable(true);
    }
  }
  mFromEnabled[kStretch] = Value(kIdTo) == kAllNotesScale;
  // The second argument is the last valid index, 13 for the 14 entries, not the count.
  if (XEDropdownList* list = Dropdown(kIdFrom)) list->SetEnableParameterList(mFromEnabled, kFromCount - 1);
}

void CopyScaleBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int) {
  if (control && (control->mId == kIdFrom || control->mId == kIdTo)) UpdateFromDDList();
}

bool CopyScaleBrowser::Run() { return Exec(Value(kIdFrom), Value(kIdKey), Value(kIdTo)); }

// --- Reset Controller MIDI Assign --------------------------------------------------

ResetCCAsgnBrowser::ResetCCAsgnBrowser(Z52407::IRemoteSynth* synth, const std::string& caption)
    : UtilityCommandDialog(synth, caption, {28, "Reset CC Assign Error!"}) {}

bool ResetCCAsgnBrowser::OnCreate() {
  AddLabel(15, 47, "To");
  AddDropdown(50, 45, kListStyle, kIdChoice, {"All Off", "Default Setting"}, 0);
  FinishCreate();
  return CTabPageLayer::OnCreate();
}

// Sends 0 for "All Off" and 1 for "Default Setting".
bool ResetCCAsgnBrowser::Run() { return Exec(Value(kIdChoice)); }

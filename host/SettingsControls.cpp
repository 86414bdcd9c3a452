/*
 * Keeps controls as plain records and holds their values within range. Callers find a control by
 * signature and id, then alter it through the setters, which end in Changed so that a listener
 * sees the new state. Edits to a popup's item list notify nobody; SyncPopup has to follow them to
 * fit the range to the items and report the change.
 */
#include "host/SettingsControls.h"

#include "foundation/TQBException.h"

#include <algorithm>

SettingsControl& CSettingsControls::Add(SettingsControl control) {
  // std::clamp needs its low bound not above its high one; with the inner max, a maximum below the
  // minimum simply yields the minimum.
  control.value = std::clamp(control.value, control.minimum, std::max(control.minimum, control.maximum));
  mControls.push_back(std::move(control));
  return mControls.back();
}

SettingsControl& CSettingsControls::Find(uint32_t signature, int32_t id) {
  for (SettingsControl& control : mControls) {
    if (control.signature == signature && control.id == id) return control;
  }
  // For controls that must exist; FindIfAny returns null for those that may not.
  throw TQBNullException("control", nullptr);
}

const SettingsControl* CSettingsControls::FindIfAny(uint32_t signature, int32_t id) const {
  for (const SettingsControl& control : mControls) {
    if (control.signature == signature && control.id == id) return &control;
  }
  return nullptr;
}

void CSettingsControls::Changed(const SettingsControl& control) const {
  if (mListener) mListener(control);
}

void CSettingsControls::RemoveAllItems(SettingsControl& popup) { popup.items.clear(); }

void CSettingsControls::AppendItem(SettingsControl& popup, const std::string& text) {
  popup.items.push_back({text, true, false});
}

void CSettingsControls::SyncPopup(SettingsControl& popup) const {
  const auto count = static_cast<int32_t>(popup.items.size());
  // Items are numbered from 1. With three items a value of 5 becomes 3 and 0 becomes 1; the check
  // marks stay as they were.
  popup.minimum = count > 0 ? 1 : 0;
  popup.maximum = count;
  popup.value = std::clamp(popup.value, popup.minimum, popup.maximum);
  Changed(popup);
}

void CSettingsControls::SetPopupItem(SettingsControl& popup, int32_t item) const {
  // Passing 0 clears every mark, and SetValue keeps the 0 for a popup.
  for (size_t i = 0; i < popup.items.size(); ++i) popup.items[i].checked = static_cast<int32_t>(i) + 1 == item;
  SetValue(popup, item);
}

void CSettingsControls::EnableItem(SettingsControl& popup, int32_t item, bool enabled) {
  // An item number outside the list is ignored.
  if (item >= 1 && item <= static_cast<int32_t>(popup.items.size())) popup.items[item - 1].enabled = enabled;
}

void CSettingsControls::SetValue(SettingsControl& control, int32_t value) const {
  // A popup may hold no item at all (value 0) even when it has items.
  const int32_t lowest = control.kind == SettingsControlKind::Popup ? 0 : control.minimum;
  control.value = std::clamp(value, lowest, std::max(lowest, control.maximum));
  Changed(control);
}

void CSettingsControls::SetRange(SettingsControl& control, int32_t minimum, int32_t maximum) const {
  control.minimum = minimum;
  control.maximum = maximum;
  control.value = std::clamp(control.value, minimum, std::max(minimum, maximum));
  Changed(control);
}

void CSettingsControls::SetEnabled(SettingsControl& control, bool enabled) const {
  control.enabled = enabled;
  Changed(control);
}

void CSettingsControls::SetVisible(SettingsControl& control, bool visible) const {
  control.visible = visible;
  Changed(control);
}

void CSettingsControls::SetText(SettingsControl& control, const std::string& text) const {
  control.text = text;
  Changed(control);
}

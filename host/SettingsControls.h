#pragma once
// The settings window's controls as a model: each control is found by its
// (signature, id) and holds what the window shows (items with their enabled
// state and check mark, a value and its range, a text, enabled and visible,
// its place in the window and the tab pane it lies on). The window's logic
// works on the model alone; a view draws it and turns clicks into hits.
//
// A popup's value is its chosen item (1-based; 0 when it holds none), its
// range 1..item count, or 0..0 when it has no items.

#include "foundation/HfcGeometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class SettingsControlKind { Tab, Pane, Popup, Slider, Checkbox, StaticText, Button };

struct SettingsPopupItem {
  std::string text;
  bool enabled = true;
  bool checked = false;
};

struct SettingsControl {
  SettingsControlKind kind = SettingsControlKind::StaticText;
  uint32_t signature = 0;
  int32_t id = 0;
  tagHfcRect bounds{};  // in the window's content, right and bottom exclusive
  int32_t pane = 0;     // the tab pane it lies on; 0 on every pane
  bool enabled = true;
  bool visible = true;
  int32_t value = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  std::string text;  // a static text, a button's or a checkbox's caption, a tab's names joined by '\t'
  std::vector<SettingsPopupItem> items;
};

class CSettingsControls {
public:
  // Adds a control; its value is put into its range.
  SettingsControl& Add(SettingsControl control);

  // The control; throws TQBNullException for "control" when there is none.
  SettingsControl& Find(uint32_t signature, int32_t id = 0);
  const SettingsControl* FindIfAny(uint32_t signature, int32_t id = 0) const;
  std::vector<SettingsControl>& All() { return mControls; }
  const std::vector<SettingsControl>& All() const { return mControls; }

  // Called with each control that changed, so that a view redraws it.
  void SetChangeListener(std::function<void(const SettingsControl&)> listener) { mListener = std::move(listener); }
  void Changed(const SettingsControl& control) const;

  // Popups.
  static void RemoveAllItems(SettingsControl& popup);
  static void AppendItem(SettingsControl& popup, const std::string& text);
  // Range 1..count, or 0..0 without items; the value is brought into it
  // (a popup that gains items holds its first).
  void SyncPopup(SettingsControl& popup) const;
  // Chooses the item and puts the check mark on it alone.
  void SetPopupItem(SettingsControl& popup, int32_t item) const;
  static void EnableItem(SettingsControl& popup, int32_t item, bool enabled);

  // Any control: the value, kept within the range.
  void SetValue(SettingsControl& control, int32_t value) const;
  void SetRange(SettingsControl& control, int32_t minimum, int32_t maximum) const;
  void SetEnabled(SettingsControl& control, bool enabled) const;
  void SetVisible(SettingsControl& control, bool visible) const;
  void SetText(SettingsControl& control, const std::string& text) const;

private:
  std::vector<SettingsControl> mControls;
  std::function<void(const SettingsControl&)> mListener;
};

#pragma once
// The settings window on the screen: the controls' model drawn in plain,
// readable controls of our own (dark text on light faces, a disabled text
// greyed but still readable), and presses on them turned into the model's
// hits. A popup opens a pop-up menu of its items under the pointer; a
// slider takes the position pressed and follows the pointer while the button
// is held, each new value a hit; a checkbox toggles.
//
// Main thread only. The view repaints what the model reports as changed on
// the window host's next timer tick or after the input that changed it.

#include "host/SettingsControls.h"
#include "platform/Graphics2D.h"
#include "platform/WindowHost.h"

#include <cstdint>
#include <optional>
#include <utility>

// The window's content size.
constexpr int32_t kSettingsWindowWidth = 520;
constexpr int32_t kSettingsWindowHeight = 312;

// The colours the window is drawn with (0xRRGGBB).
struct SettingsPalette {
  static constexpr uint32_t kWindow = 0xE8E8E8;
  static constexpr uint32_t kPane = 0xF7F7F7;
  static constexpr uint32_t kField = 0xFFFFFF;
  static constexpr uint32_t kFieldDisabled = 0xEDEDED;
  static constexpr uint32_t kTabIdle = 0xD0D0D0;
  static constexpr uint32_t kButton = 0xDCDCDC;
  static constexpr uint32_t kBorder = 0x6B6B6B;
  static constexpr uint32_t kText = 0x141414;
  static constexpr uint32_t kTextDisabled = 0x595959;
  static constexpr uint32_t kAccent = 0x2B5797;
};

// Draws every visible control, or one control's text alone (for checks of
// where the text's ink lies).
void PaintSettingsWindow(const CSettingsControls& controls, platform::CGraphics2D& g);
void PaintSettingsControlText(const SettingsControl& control, platform::CGraphics2D& g, bool clip);
// The face a control's text lies on.
uint32_t SettingsTextBackground(const SettingsControl& control);
uint32_t SettingsTextColour(const SettingsControl& control);

// The visible control a press at (x, y) of the window reaches; null for none
// or for a text, a pane or a disabled control.
SettingsControl* SettingsControlAt(CSettingsControls& controls, int32_t x, int32_t y);

class CSettingsWindowView : public platform::IHostPointerTarget {
public:
  // Draws the model of the settings window (getSettingWindow) in the host
  // and takes its presses.
  explicit CSettingsWindowView(platform::IWindowHost& host);
  ~CSettingsWindowView() override;
  CSettingsWindowView(const CSettingsWindowView&) = delete;
  CSettingsWindowView& operator=(const CSettingsWindowView&) = delete;

  void Paint();
  // A press of the first button at (x, y) of the window, at (globalX,
  // globalY) on the screen.
  void PressAt(int32_t x, int32_t y, int32_t globalX, int32_t globalY);

  void OnHostPointer(const platform::SHostPointerEvent& event) override;
  void OnHostInputHandled() override;

private:
  // The dragged slider's thumb to the window's x: a hit at the press, and
  // at each new value after.
  void SlideTo(int32_t x, bool pressed);
  // Marks the window for a paint, which a one-shot timer brings shortly.
  void RepaintSoon();

  platform::IWindowHost& mHost;
  std::optional<std::pair<uint32_t, int32_t>> mDragged;  // the slider's signature and id while dragged
  uint64_t mTimer = 0;
  bool mDirty = true;
};

#pragma once
// The concrete main window connected to the simulated instrument, with the
// user's hands on the panel's switches and knobs: clicks and drags as the
// window host delivers them, and what the panel asked of the host.

#include "tests/editor/main/PanelFixture.h"

#include "gui/controls/HfcCtrlKnob.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "platform/Vst2Abi.h"

#include <string>
#include <vector>

namespace paneltest {

// Host calls as comparable records.
inline bool operator==(const SHostCall& a, const SHostCall& b) {
  return a.opcode == b.opcode && a.index == b.index && a.opt == b.opt;
}
inline std::ostream& operator<<(std::ostream& out, const SHostCall& c) {
  return out << "{" << c.opcode << ", " << c.index << ", " << c.opt << "}";
}

class RealtimePanelTest : public PanelTest {
protected:
  static constexpr int kKnobA = 0x8011;  // the realtime section's knob 1 on the current page
  static constexpr int kPage = 0x8000;
  static constexpr int kExtCtrl = 0x8021;

  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(f.synth->Connect(false, false));
    Refresh();
    effect.hostCalls.clear();
  }

  // The next tick, and the refresh of the realtime controls that the
  // instrument's notices bring.
  void Refresh() {
    Tick();
    main.UpdateRealtimeControllers();
    Tick();
  }

  Z52407::ISection& Rtc() { return *f.synth->GetRealtimeControl(); }
  CHfcControl* Control(int id, int subId = 0) { return main.GetControlById(id, subId); }
  CHfcCtrlKnob* Knob(int k) {
    return dynamic_cast<CHfcCtrlKnob*>(Control(Z52407BackgroundLayer::kRealtimeKnobFirstId + k));
  }
  CHfcCtrlSwitch* PageSwitch(int page) {
    return dynamic_cast<CHfcCtrlSwitch*>(Control(Z52407BackgroundLayer::kRTSelectSwitchId, page));
  }
  CHfcCtrlSwitch* ExtCtrlSwitch() {
    return dynamic_cast<CHfcCtrlSwitch*>(Control(Z52407BackgroundLayer::kExtCtrlSwitchId));
  }
  std::vector<int> PageSwitchValues() {
    std::vector<int> out;
    for (int page = 0; page < 3; ++page) out.push_back(PageSwitch(page) ? PageSwitch(page)->GetIntValue() : -1);
    return out;
  }
  // The text of label i (0-3 above the knobs, 4-7 below them).
  std::string Label(int i) {
    CHfcControl* label = Control(Z52407BackgroundLayer::kKnobLabelFirstId + i);
    const char* text = label ? static_cast<const char*>(label->GetPtrValue()) : nullptr;
    return text ? text : "(none)";
  }
  std::vector<std::string> KnobLabels() { return {Label(0), Label(1), Label(2), Label(3)}; }

  // Drags the control from its middle by dy pixels (up is negative) in one
  // move, then lets go.
  void Drag(CHfcControl* control, int dy) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, control->GetWidth() / 2, control->GetHeight() / 2, &x, &y);
    host.Press(x, y);
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y + dy, 0, 1, 1u});
    host.Release(x, y + dy);
  }

  std::vector<SHostCall> TakeHostCalls() {
    std::vector<SHostCall> calls;
    calls.swap(effect.hostCalls);
    return calls;
  }
  static SHostCall Begin(int index) { return {platform::vst2::kHostBeginEdit, index, 0.0f}; }
  static SHostCall End(int index) { return {platform::vst2::kHostEndEdit, index, 0.0f}; }
  static SHostCall Automate(int index, float value) { return {platform::vst2::kHostAutomate, index, value}; }
};

}  // namespace paneltest

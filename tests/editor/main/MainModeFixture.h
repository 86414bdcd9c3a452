#pragma once
// The main window over a connected simulated instrument, with the test's
// hands on the mode: the instrument changing its mode on its own panel, the
// notices waited for, what the instrument was sent, and which mode tab the
// window shows.

#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/ModalLayer.h"
#include "gui/HfcControl.h"
#include "tests/editor/main/PanelFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace paneltest {

class MainModeTest : public PanelTest {
protected:
  static constexpr int kTabStride = 81;  // tab width 76 and spacing 5
  static constexpr int kTabRowMiddle = 16;

  void SetUp() override {
    ASSERT_TRUE(f.synth->Connect(false, false));
    PanelTest::SetUp();
  }

  size_t ModeNotices() const { return f.recorder.Of("mode").size(); }

  // Waits for the mode notices after `before` to reach the window, then
  // lets the window handle them and carry out its tabs' switches.
  void Settle(size_t before) {
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return ModeNotices() > before; }));
    Tick();
    Tick();
  }

  // The instrument changes its mode on its own panel.
  void InstrumentSelects(eMode mode) {
    const size_t before = ModeNotices();
    f.instrument->PanelModeChange(mode);
    Settle(before);
    ASSERT_EQ(mode, f.synth->GetMode());
  }

  // The one shown mode tab; -1 when none is, -2 when more than one is.
  int ShownTab() {
    int shown = -1;
    for (int i = 0; i < Z52407BackgroundLayer::kGUICount; ++i) {
      CTabControl* tab = main.GetModeTab(i);
      if (!tab || !tab->mVisible) continue;
      shown = shown == -1 ? i : -2;
    }
    return shown;
  }

  // The page a tab shows, -1 when its active page is not the one shown.
  int ShownPage(int gui) {
    CTabControl* tab = main.GetModeTab(gui);
    CTabPageLayer* page = tab ? tab->GetActivePage() : nullptr;
    return page && page->IsVisible() ? tab->GetActiveIndex() : -1;
  }

  // The mode select switches that exist show the GUI index.
  void ExpectSwitchesShow(int gui) {
    for (int i = 0; i < Z52407BackgroundLayer::kGUICount; ++i) {
      if (CHfcControl* modeSwitch = main.GetControlById(Z52407BackgroundLayer::kModeSelectSwitchId + i, i)) {
        EXPECT_EQ(i == gui ? 1 : 0, modeSwitch->GetIntValue()) << "switch " << i;
      }
    }
  }

  void ClickTabPage(int gui, int page) {
    CTabControl* tab = main.GetModeTab(gui);
    ASSERT_NE(nullptr, tab);
    host.ClickControl(tab, kTabStride * page + kTabStride / 2, kTabRowMiddle);
  }

  // The modes the instrument was asked for since the mark, as trace steps.
  std::vector<std::string> ModesAskedSince(size_t mark) {
    std::vector<std::string> modes;
    for (const std::string& step : f.TraceSince(mark)) {
      if (step.rfind("Mode ", 0) == 0) modes.push_back(step);
    }
    return modes;
  }
};

}  // namespace paneltest

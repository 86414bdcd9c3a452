#pragma once
// The editor's main window over the connected simulated instrument with the
// Program tab's pages made by their rows, and the test's hands on them: a
// page of the Program tab, a click at a page's own coordinates as the window
// host delivers it, the instrument in a mode of the test's choice.

#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "tests/editor/main/MainModeFixture.h"

#include <chrono>
#include <thread>

namespace progpagetest {

class ProgPageTest : public paneltest::MainModeTest {
protected:
  static constexpr int kGUIProg = Z52407BackgroundLayer::kGUIProg;

  CTabControl* ProgTab() { return main.GetModeTab(kGUIProg); }
  template <class TPage>
  TPage* ProgPage(int index) {
    CTabControl* tab = ProgTab();
    return tab ? dynamic_cast<TPage*>(tab->GetTabPageLayer(index)) : nullptr;
  }
  // The Program tab shows its page, the instrument in program edit mode.
  void ShowProgPage(int index) {
    InstrumentSelects(eModeProgEdit);
    ProgTab()->SetActivePageByIndex(index, true);
    Tick();
  }
  void ClickPage(const CHfcWindowLayer* page, int x, int y) {
    host.Click(page->GetRect().left + x, page->GetRect().top + y);
    Tick();
  }
  // The instrument's panel changes a parameter; the model has it once the
  // change arrived, the controls at the page's next tick.
  void PanelChange(eMode mode, int id, int value, CTabPageLayer* page) {
    f.instrument->PanelParamChange(mode, id, value);
    // Test time stands still: a value the model clamps away fails in a
    // couple of real seconds instead of waiting for ever.
    for (int i = 0; i < 2000 && page->GetParamValue(mode, id) != value; ++i) {
      platform::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(value, page->GetParamValue(mode, id)) << std::hex << "parameter 0x" << id;
  }
};

}  // namespace progpagetest

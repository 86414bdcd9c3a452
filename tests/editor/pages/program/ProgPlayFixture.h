#pragma once
// The Program tab's play page as the user meets it: the Program edit pages'
// fixture, with the test's hands on the Program tab, a click at a page's own
// coordinates as the window host delivers it, and the instrument's panel
// changes that the model may clamp away failing in a few real seconds.

#include "tests/editor/pages/program/ProgPageFixture.h"

#include <chrono>
#include <thread>

namespace progpagetest {

class ProgPlayTest : public ProgPageTest {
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
  // Test time stands still: wait in real time for a value the model may
  // clamp away.
  void PanelChange(eMode mode, int id, int value, CTabPageLayer* page) {
    f.instrument->PanelParamChange(mode, id, value);
    for (int i = 0; i < 2000 && page->GetParamValue(mode, id) != value; ++i) {
      platform::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(value, page->GetParamValue(mode, id)) << std::hex << "parameter 0x" << id;
  }
};

}  // namespace progpagetest

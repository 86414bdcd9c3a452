#pragma once
// A Program edit page as the user meets it: the concrete main window over
// the real remote-instrument object and a connected simulated instrument in
// Program edit mode, the page shown as the active page of the Program tab,
// played through the window host and checked against the instrument.

#include "editor/controls/UIFormManager.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/HfcControl.h"
#include "model/ISection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace progpagetest {

// Where the pages lie in the Program tab.
enum EProgPage : int { kPlayPage = 0, kBasicPage = 1, kPitchPage = 2 };

class ProgPageTest : public paneltest::MainModeTest {
protected:
  using Main = Z52407BackgroundLayer;

  // The layout forms are there before the window builds its pages, as the
  // plug-in starts them before it opens an editor.
  ProgPageTest() { UIFormManager::Initialize(); }
  ~ProgPageTest() override { UIFormManager::Uninitialize(); }

  void SetUp() override {
    MainModeTest::SetUp();
    if (HasFatalFailure()) return;
    InstrumentSelects(eModeProgEdit);
  }

  // The page of the Program tab, shown as the active one.
  template <class TPage>
  TPage* ShowPage(int index) {
    CTabControl* tab = main.GetModeTab(Main::kGUIProg);
    if (!tab) return nullptr;
    tab->SetActivePageByIndex(index, false);
    Tick();
    Tick();
    return dynamic_cast<TPage*>(tab->GetTabPageLayer(index));
  }

  // The instrument's own value of a parameter, once everything sent has arrived.
  std::optional<int32_t> InstrumentValue(eMode mode, int id) {
    f.FlushShortMessages();
    return f.instrument->ParamValue(static_cast<uint8_t>(mode), id);
  }

  // How many messages the instrument has received, once everything sent has
  // arrived (the fixture's own probes not counted).
  size_t Sent() {
    f.FlushShortMessages();
    const auto received = f.instrument->Received();
    return static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const auto& m) {
      return !(m.size() == 1 && m[0] == 0xFE);
    }));
  }

  // The user changes a parameter on the instrument's panel; returns once the
  // editor's model holds it (before any idle tick of the page).
  void PanelChange(const XESynthLayer* page, eMode mode, int id, int value) {
    f.instrument->PanelParamChange(static_cast<uint8_t>(mode), id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return page->GetParamValue(mode, id) == value; }))
        << "parameter 0x" << std::hex << id;
  }

  // Sets a value in the editor's model and on the instrument at once.
  void Put(const XESynthLayer* page, eMode mode, int id, int value) {
    page->PutParamValue(mode, id, value);
    Tick();
  }

  // A press at one point of a control, a move to another with the button
  // held, and the release there (control coordinates), with the editor's
  // idle ticks between them as a user's hand leaves time for.
  void Drag(const CHfcControl* control, int x0, int y0, int x1, int y1) {
    int wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, x0, y0, &wx0, &wy0);
    testsupport::CBrowserPageHost::WindowPoint(control, x1, y1, &wx1, &wy1);
    host.Press(wx0, wy0);
    Tick();
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, (wx0 + wx1) / 2, (wy0 + wy1) / 2, 0, 0, 1u});
    Tick();
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, wx1, wy1, 0, 0, 1u});
    Tick();
    host.Release(wx1, wy1);
    Tick();
  }

  // Types a text into a text field as the user does: a double-click opens
  // editing, Return ends it.
  void TypeInto(const CHfcControl* field, const std::string& text) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(field, 6, 5, &x, &y);
    host.DoubleClick(x, y);
    host.Type(text);
    host.Key('\r');
    Tick();
  }

  // The section that owns the parameter in that mode, as the page sees it.
  static Z52407::ISection* Owner(const XESynthLayer* page, eMode mode, int id) {
    return page->GetParamSection(mode, id);
  }
};

}  // namespace progpagetest

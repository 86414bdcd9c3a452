#pragma once
// A Program edit page as the user meets it: the concrete main window over
// the real remote-instrument object and a connected simulated instrument in
// Program edit mode, the page shown as the active page of the Program tab,
// played through the window host and checked against the instrument.

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <algorithm>
#include <initializer_list>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace progpagetest {

// Where the pages lie in the Program tab.
enum EProgPage : int { kPlayPage = 0, kBasicPage = 1, kPitchPage = 2, kFilterPage = 3, kAmpPage = 4, kAMSPage = 6 };

// A control of a page as its layout gives it: its id, the parameter it is
// bound to in the page's mode (-1: none, the page drives it), and the
// caption the page shows for it.
struct SBindingRow {
  int id;
  int boundId;
  const char* caption;
};

// The items every Program edit page ends its menu with.
inline std::vector<int> ProgMenuTail() {
  using M = MenuItemInfo;
  return {M::kId_Separator,   M::kId_Load,           M::kId_Save,         M::kId_Separator,
          M::kId_Import,      M::kId_Export,         M::kId_Separator,    M::kId_ReceiveAll,
          M::kId_TransmitAll, M::kId_ReceiveProg,    M::kId_TransmitProg, M::kId_ReceiveBankProg,
          M::kId_TransmitBankProg, M::kId_Receive1Prog, M::kId_Transmit1Prog};
}

// A page's utility menu as the user reads it: each item's id and text, a
// separator's text "-".
inline std::vector<std::pair<int, std::string>> MenuItemsOf(EditTabPageLayerBase* page) {
  std::list<MenuItemInfo> items;
  page->GetMenuItemInfoList(items);
  std::vector<std::pair<int, std::string>> read;
  for (const MenuItemInfo& item : items) {
    read.emplace_back(item.id, item.id == MenuItemInfo::kId_Separator ? "-" : item.text);
  }
  return read;
}
inline std::vector<int> MenuIdsOf(EditTabPageLayerBase* page) {
  std::vector<int> ids;
  for (const auto& item : MenuItemsOf(page)) ids.push_back(item.first);
  return ids;
}
inline std::vector<std::string> MenuTextsOf(EditTabPageLayerBase* page) {
  std::vector<std::string> texts;
  for (const auto& item : MenuItemsOf(page)) texts.push_back(item.second);
  return texts;
}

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

  // The page of the Program tab at that place; null when there is none.
  CTabPageLayer* ProgPage(int index) const {
    CTabControl* tab = main.GetModeTab(Main::kGUIProg);
    return tab ? tab->GetTabPageLayer(index) : nullptr;
  }

  // The page of the Program tab, shown as the active one.
  template <class TPage>
  TPage* ShowPage(int index) {
    CTabControl* tab = main.GetModeTab(Main::kGUIProg);
    if (!tab) return nullptr;
    tab->SetActivePageByIndex(index, false);
    Tick();
    Tick();
    page = dynamic_cast<EditTabPageLayerBase*>(tab->GetTabPageLayer(index));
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

  // The section of the editor's model that holds the parameter in that
  // mode, whether or not a window is open; null when none does.
  Z52407::ISection* Section(int id, eMode mode = eModeProgEdit) const {
    Z52407::ISoundSection* sound = f.synth->GetEditBuffer(mode);
    Z52407::ISection* found = nullptr;
    return sound && sound->FindSectionByPID(id, &found) ? found : nullptr;
  }
  // The editor's model's value; -1 when no section holds it.
  int Value(int id, eMode mode = eModeProgEdit) const {
    Z52407::ISection* section = Section(id, mode);
    return section ? section->GetParamI(id) : -1;
  }

  // What a wait for a parameter's value waits for, in a failure's message.
  static std::string Describe(const char* what, int id, int value) {
    return (testing::Message() << what << " parameter 0x" << std::hex << id << std::dec << " = " << value)
        .GetString();
  }

  // The user changes a parameter on the instrument's panel; true once the
  // editor's model holds it (before any idle tick of a page).
  bool PanelSends(eMode mode, int id, int value) {
    f.instrument->PanelParamChange(static_cast<uint8_t>(mode), id, value);
    return RemoteSynthFixture::Pump([&] { return Value(id, mode) == value; },
                                    Describe("the editor to take the panel's value", id, value));
  }
  // The same, the model of the page's mode asserted to hold it.
  void PanelChange(const XESynthLayer*, eMode mode, int id, int value) {
    ASSERT_TRUE(PanelSends(mode, id, value)) << "parameter 0x" << std::hex << id;
  }
  // The same in Program edit mode. A value the editor holds already is not
  // sent (its echo could arrive after the test's next edit).
  bool PanelChange(int id, int value) { return Value(id) == value || PanelSends(eModeProgEdit, id, value); }

  // Sets a value in the editor's model and on the instrument at once.
  void Put(const XESynthLayer* on, eMode mode, int id, int value) {
    on->PutParamValue(mode, id, value);
    Tick();
  }
  void Put(int id, int value) { Put(page, eModeProgEdit, id, value); }

  // Whether the editor and the instrument both come to hold the value.
  bool Settles(int id, int value) {
    return RemoteSynthFixture::Pump(
        [&] {
          f.FlushShortMessages();
          return Value(id) == value && f.instrument->ParamValue(eModeProgEdit, id).value_or(-1000) == value;
        },
        Describe("the editor and the instrument to hold", id, value));
  }
  // Waits until the instrument stores the value; what it stores then.
  int InstrumentHolds(int id, int value) {
    RemoteSynthFixture::Pump([&] { return InstrumentValue(eModeProgEdit, id).value_or(-1000) == value; },
                             Describe("the instrument to hold", id, value));
    return InstrumentValue(eModeProgEdit, id).value_or(-1000);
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

  // The user opens the shown page's list and chooses the item from its
  // pop-up menu.
  void Choose(int id, int item) {
    CHfcControl* list = Control(id);
    ASSERT_NE(nullptr, list);
    host.ChooseInMenus(item);
    host.ClickControl(list, 5, 5);
  }

  // The section that owns the parameter in that mode, as the page sees it.
  static Z52407::ISection* Owner(const XESynthLayer* page, eMode mode, int id) {
    return page->GetParamSection(mode, id);
  }

  CHfcControl* Control(int id, int subId = 0) const { return page->GetControlById(id, subId); }
  int BoundId(const CHfcControl* c) const { return c ? page->GetParameterIdByControl(c).paramId : -2; }

  bool Enabled(int id) const {
    CHfcControl* c = Control(id);
    return c && c->mEnabled;
  }
  // The static texts of the shown page, in making order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (CHfcControl* c : page->GetControls()) {
      if (auto* text = dynamic_cast<XEStaticText*>(c)) texts.push_back(static_cast<const char*>(text->GetPtrValue()));
    }
    return texts;
  }
  // The control exists, is listened to by the page, shown and bound as the
  // row gives; its caption is one of the page's texts; its parameter has no
  // label of the page's (the page's captions are its own).
  void ExpectBound(const SBindingRow& row) const {
    SCOPED_TRACE(testing::Message() << std::hex << "control 0x" << row.id);
    CHfcControl* c = Control(row.id);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(row.boundId, BoundId(c));
    EXPECT_EQ(page, c->mListener);
    EXPECT_TRUE(c->mVisible);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), row.caption)) << row.caption;
    EXPECT_EQ(nullptr, Control(row.id + kParamLabelIdOffset));
  }

  // The shown page's lower strip holds that many sub-pages, each in the mode.
  void ExpectSubPages(int count, eMode mode) const {
    ASSERT_NE(nullptr, page->mSublevelTab);
    ASSERT_EQ(count, page->mSublevelTab->GetNumberOfPages());
    for (int i = 0; i < count; ++i) EXPECT_EQ(mode, page->mSublevelTab->GetTabPageLayer(i)->GetTargetMode()) << i;
  }
  // The shown page's menu: its own items, then the Program edit pages' tail.
  void ExpectMenu(std::vector<int> head) const {
    for (int id : ProgMenuTail()) head.push_back(id);
    EXPECT_EQ(head, MenuIdsOf(page));
  }

  // A break key of a keyboard track set from the instrument's panel, and
  // the value the editor and the instrument are to hold after it: offset 0
  // the low key, 1 the center, 2 the high key.
  struct SKeyCase {
    int offset, value, stored;
  };
  // Both tracks (given by their low keys' ids) start at low 40, center 60,
  // high 80 for each case; the instrument sets the case's key, the
  // correction comes back to it, and neither the track's other keys nor the
  // other track move.
  void ExpectKeyTracksKeepOrder(int lowA, int lowB, std::initializer_list<SKeyCase> cases) {
    const int start[3] = {40, 60, 80};
    // From any ordered keys: the ends out of the way, the center, the ends.
    const auto reset = [&](int low) {
      Put(low, 0);
      Put(low + 2, 127);
      Put(low + 1, start[1]);
      Put(low, start[0]);
      Put(low + 2, start[2]);
    };
    reset(lowA);
    reset(lowB);
    for (const int low : {lowA, lowB}) {
      const int other = low == lowA ? lowB : lowA;
      for (const SKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "key 0x" << low + c.offset << std::dec << " = " << c.value);
        f.instrument->PanelParamChange(eModeProgEdit, low + c.offset, c.value);
        EXPECT_TRUE(Settles(low + c.offset, c.stored));
        for (int k = 0; k < 3; ++k) {
          if (k != c.offset) {
            EXPECT_EQ(start[k], Value(low + k)) << "key " << k;
          }
          EXPECT_EQ(start[k], Value(other + k)) << "the other track's key " << k;
        }
        reset(low);
      }
    }
  }

  // The shown page drawn whole into its buffer, as its pixels.
  std::vector<uint32_t> Rendered() {
    page->OnRefresh();
    CHfcBmp* bmp = page->GetBuffer()->GetBmp();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bmp->GetHeight(); ++y) {
      for (int x = 0; x < bmp->GetWidth(); ++x) pixels.push_back(bmp->GetPixel(x, y));
    }
    return pixels;
  }

  // The page ShowPage showed last.
  EditTabPageLayerBase* page = nullptr;
};

// One page of the Program tab shown, as its own class.
template <class TPage, int kIndex>
class ProgOnePageTest : public ProgPageTest {
protected:
  void SetUp() override {
    ProgPageTest::SetUp();
    if (HasFatalFailure()) return;
    page = ShowPage<TPage>(kIndex);
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(page->IsVisible());
  }

  TPage* page = nullptr;
};

}  // namespace progpagetest

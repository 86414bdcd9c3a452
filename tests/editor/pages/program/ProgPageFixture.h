#pragma once
// A Program edit page over the real remote-instrument object connected to
// the simulated instrument, created on a headless window with the build's
// art and the layout forms, shown, and given the editor's idle ticks; the
// test plays the user through the window's pointer and the instrument's
// own panel, and reads what the instrument stores.

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/MenuItemInfo.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "platform/MenuTracker.h"
#include "platform/PopupMenu.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SimulatedInstrument.h"

#include <algorithm>
#include <initializer_list>
#include <list>
#include <string>
#include <memory>
#include <vector>

namespace progpagetest {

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

class ProgPageTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    ASSERT_TRUE(UIFormManager::Initialize());
    platform::SetMenuPresenter(&menus);
    ASSERT_TRUE(synth.ConnectNow());
    platform::RunPending();
    platform::VirtualMidi::Instance().WaitIdle();
  }
  void TearDown() override {
    if (page) page->Destroy();
    page.reset();
    platform::SetMenuPresenter(nullptr);
    UIFormManager::Uninitialize();
    CSkinnedShellTest::TearDown();
  }

  // The page made, created over the window and shown, after one tick.
  template <class TPage>
  TPage* Open() {
    auto made = std::make_unique<TPage>(&synth);
    TPage* raw = made.get();
    EXPECT_TRUE(raw->Create(&window));
    page = std::move(made);
    page->Show(false);
    Tick();
    return raw;
  }

  void Tick() {
    platform::RunPending();
    page->Idle(16);
  }

  int Value(int id) const { return page->GetParamValue(eModeProgEdit, id); }
  // The editor's own write, as another page or the utility would make it.
  void Put(int id, int value) { page->PutParamValue(eModeProgEdit, id, value); }

  // The instrument's panel changes the value; true once the editor holds it.
  // A value the editor holds already is not sent (its echo could arrive
  // after the test's next edit).
  bool PanelChange(int id, int value) {
    if (Value(id) == value) return true;
    instrument.PanelParamChange(eModeProgEdit, id, value);
    return platform::RunUntil([&] { return Value(id) == value; }, 10'000'000);
  }
  // Waits until the instrument stores the value; what it stores then.
  int InstrumentHolds(int id, int value) {
    platform::RunUntil(
        [&] {
          platform::VirtualMidi::Instance().WaitIdle();
          return instrument.ParamValue(eModeProgEdit, id).value_or(-1000) == value;
        },
        5'000'000);
    return instrument.ParamValue(eModeProgEdit, id).value_or(-1000);
  }

  // Whether the editor and the instrument both come to hold the value.
  bool Settles(int id, int value) {
    return platform::RunUntil(
        [&] {
          platform::VirtualMidi::Instance().WaitIdle();
          return Value(id) == value && instrument.ParamValue(eModeProgEdit, id).value_or(-1000) == value;
        },
        5'000'000);
  }

  CHfcControl* Control(int id, int subId = 0) const { return page->GetControlById(id, subId); }
  int BoundId(const CHfcControl* c) const { return c ? page->GetParameterIdByControl(c).paramId : -2; }

  bool Enabled(int id) const {
    CHfcControl* c = Control(id);
    return c && c->mEnabled;
  }
  // The static texts of the page, in making order.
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
    EXPECT_EQ(page.get(), c->mListener);
    EXPECT_TRUE(c->mVisible);
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), row.caption)) << row.caption;
    EXPECT_EQ(nullptr, Control(row.id + kParamLabelIdOffset));
  }
  // The user opens the list and chooses the item from its pop-up menu.
  void Choose(int id, int item) {
    CHfcControl* list = Control(id);
    ASSERT_NE(nullptr, list);
    menus.Play = [item](platform::CMenuTracker& t) {
      int x = 0, y = 0;
      ASSERT_TRUE(t.ItemCentre(0, item, &x, &y));
      t.Pointer({platform::EHostPointerEvent::kMoved, x, y});
      t.Pointer({platform::EHostPointerEvent::kDown, x, y});
      t.Pointer({platform::EHostPointerEvent::kUp, x, y});
    };
    ClickAt(list->mRect.left + 5, list->mRect.top + 5);
  }

  // The page's lower strip holds that many sub-pages, each in the mode.
  void ExpectSubPages(int count, eMode mode) const {
    ASSERT_NE(nullptr, page->mSublevelTab);
    ASSERT_EQ(count, page->mSublevelTab->GetNumberOfPages());
    for (int i = 0; i < count; ++i) EXPECT_EQ(mode, page->mSublevelTab->GetTabPageLayer(i)->GetTargetMode()) << i;
  }
  // The page's menu: its own items, then the Program edit pages' tail.
  void ExpectMenu(std::vector<int> head) const {
    for (int id : ProgMenuTail()) head.push_back(id);
    EXPECT_EQ(head, MenuIds());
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
        instrument.PanelParamChange(eModeProgEdit, low + c.offset, c.value);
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

  std::vector<int> MenuIds() const {
    std::list<MenuItemInfo> items;
    static_cast<EditTabPageLayerBase*>(page.get())->GetMenuItemInfoList(items);
    std::vector<int> ids;
    for (const MenuItemInfo& item : items) ids.push_back(item.id);
    return ids;
  }

  // The page drawn whole into its buffer, as its pixels.
  std::vector<uint32_t> Rendered() {
    page->OnRefresh();
    CHfcBmp* bmp = page->GetBuffer()->GetBmp();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bmp->GetHeight(); ++y) {
      for (int x = 0; x < bmp->GetWidth(); ++x) pixels.push_back(bmp->GetPixel(x, y));
    }
    return pixels;
  }

  // A press at the centre of the control, as the window delivers it.
  void ClickAt(int x, int y) {
    Down(x, y);
    Up(x, y);
  }

  platform::COffscreenMenuPresenter menus{1024, 768};
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  std::unique_ptr<EditTabPageLayerBase> page;
};

}  // namespace progpagetest

#pragma once
// The editor's main window over the connected simulated instrument in
// Global mode, with one of the Global tab's pages shown: the real pages the
// mode tab builds, the user's clicks as the window host delivers them, and
// what the instrument received since a mark.

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "tests/editor/main/MainModeFixture.h"

#include <list>
#include <string>
#include <vector>

namespace globalpagetest {

class GlobalPageTest : public paneltest::MainModeTest {
protected:
  enum EPage { kSetup = 0, kSystem, kMIDI, kUserScale, kCategory, kDrumKit, kArpPattern };

  // The layout forms are there before the window builds its pages.
  void SetUp() override {
    ASSERT_TRUE(UIFormManager::Initialize());
    MainModeTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(InstrumentSelects(eModeGlobal));
  }
  void TearDown() override {
    MainModeTest::TearDown();
    UIFormManager::Uninitialize();
  }

  // The page of the Global tab, shown by a click on its tab.
  template <class TPage>
  TPage* ShowPage(int index) {
    ClickTabPage(Z52407BackgroundLayer::kGUIGlobal, index);
    Tick();
    CTabControl* tab = main.GetModeTab(Z52407BackgroundLayer::kGUIGlobal);
    return tab && tab->GetActiveIndex() == index ? dynamic_cast<TPage*>(tab->GetTabPageLayer(index)) : nullptr;
  }

  // Where a control lies on its page.
  static std::pair<int, int> At(const CHfcControl* control) { return {control->mRect.left, control->mRect.top}; }

  // The text of the label with that key; "" when there is none.
  static std::string TextOf(XELayerBase* page, int id, int subId = 0) {
    auto* label = dynamic_cast<XEStaticText*>(page->GetControlById(id, subId));
    return label ? static_cast<const char*>(label->GetPtrValue()) : "";
  }

  // Whether a label of the page reads the text with its top-left corner there.
  static bool HasLabel(XELayerBase* page, const std::string& text, int x, int y) {
    std::vector<CHfcControl*> controls;
    page->GetControlVec(controls);
    for (CHfcControl* control : controls) {
      auto* label = dynamic_cast<XEStaticText*>(control);
      if (label && text == static_cast<const char*>(label->GetPtrValue()) && At(label) == std::make_pair(x, y)) {
        return true;
      }
    }
    return false;
  }

  // The user's press on a control, then its release, with the ticks between.
  void Press(const CHfcControl* control) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, control->GetWidth() / 2, control->GetHeight() / 2, &x, &y);
    host.Press(x, y);
  }
  void Release(const CHfcControl* control) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, control->GetWidth() / 2, control->GetHeight() / 2, &x, &y);
    host.Release(x, y);
  }
  void Click(const CHfcControl* control) {
    Press(control);
    Release(control);
    Tick();
  }

  // The user types into the field, then commits with Return unless told not to.
  void TypeInto(CHfcCtrlCharEditText* field, const std::string& text, bool commit = true) {
    field->SetFocus(0);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    field->SetSelectionAll();
    host.Type(text);
    if (commit) host.Key(13, platform::kHostKeyReturn);
  }

  // The message boxes shown since the last call, by their text.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    const auto& requests = f.alerts.Requests();
    for (size_t i = mBoxesSeen; i < requests.size(); ++i) out.push_back(requests[i].message);
    mBoxesSeen = requests.size();
    return out;
  }

  // The page's utility-menu entries, a separator as "-".
  static std::vector<std::string> MenuTexts(EditTabPageLayerBase* page) {
    std::list<MenuItemInfo> items;
    page->GetMenuItemInfoList(items);
    std::vector<std::string> texts;
    for (const MenuItemInfo& item : items) texts.push_back(item.id == MenuItemInfo::kId_Separator ? "-" : item.text);
    return texts;
  }

  int GlobalValue(uint32_t id) { return f.synth->GetGlobal()->GetParamI(static_cast<int32_t>(id)); }

private:
  size_t mBoxesSeen = 0;
};

}  // namespace globalpagetest

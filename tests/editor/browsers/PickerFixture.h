#pragma once
// A value picker hosted as the main window hosts it (over the veil that
// leaves the keyboard free, under its tab), against the remote-instrument
// object connected to the simulated instrument, in test time; the test plays
// the user through the window.

#include <gtest/gtest.h>

#include "editor/browsers/ValuePickerFrame.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XEDropdownList.h"
#include "gui/controls/HfcCtrlListItem.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace pickertest {

// The arpeggio pattern of program play (0-644), which several pickers edit.
inline constexpr int kArpPattern = 0x0300;
// Program edit: the oscillator mode (2 drums), and oscillator 1's sample
// switch, mono/stereo choice and multisample (a drum kit in drums).
inline constexpr int kOscMode = 0x0000;
inline constexpr int kOsc1SampleOn = 0x0300;
inline constexpr int kOsc1MonoStereo = 0x0301;
inline constexpr int kOsc1Sample = 0x0302;
// Drum kits, key 0, layer 1: the layer's switch, its sample's mono/stereo
// kind and the sample number.
inline constexpr int kKitLayerSwitch = 0x000D;
inline constexpr int kKitSampleKind = 0x000E;
inline constexpr int kKitSample = 0x000F;

inline const testsupport::SBrowserPageLayout kRedLayout{"Background_RedBrowser", "Tab_RedBrowser", 80170, true};
inline const testsupport::SBrowserPageLayout kParamLayout{"Background_ParamBrowser", "Tab_ParamBrowser", 80171, true};

class CPickerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(f.synth->Connect(false, false));
    ASSERT_TRUE(host.ServicesStarted());
    // A program of the instrument's own: the current program's values are known.
    f.synth->PutCurSound({0, 1});
    f.FlushShortMessages();
    f.recorder.notices.clear();
  }

  // Opens the page with the red or the parameter skin; null when it fails.
  template <typename Page>
  Page* Open(Page* page, const testsupport::SBrowserPageLayout& layout = kRedLayout) {
    picker = page;
    if (!host.Open(page, layout)) {
      ADD_FAILURE() << "the picker did not open";
      picker = nullptr;
      return nullptr;
    }
    host.Tick();
    return page;
  }

  CPVQCtrlList* List() const { return picker->GetList(); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < List()->GetNumItems(); ++i) out.emplace_back(List()->GetItem(i)->Caption());
    return out;
  }
  std::vector<int> Values() const {
    std::vector<int> out;
    for (int i = 0; i < List()->GetNumItems(); ++i) out.push_back(List()->GetItem(i)->mUser1);
    return out;
  }
  // The values of the enabled items.
  std::vector<int> EnabledValues() const {
    std::vector<int> out;
    for (int i = 0; i < List()->GetNumItems(); ++i) {
      if (List()->GetItem(i)->mEnabled) out.push_back(List()->GetItem(i)->mUser1);
    }
    return out;
  }
  int Selected() const { return List()->GetSelectedItemIndex(); }

  // Brings the item into view with the scroll bar's increment switch, as the
  // user would, then clicks its cell.
  void ClickItem(int index, int clicks = 1) {
    ScrollTo(index);
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(List(), 20, CellMiddle(index), &x, &y);
    if (clicks == 2) {
      host.DoubleClick(x, y);
    } else {
      host.Click(x, y);
    }
  }
  int CellMiddle(int index) const {
    const int line = index - List()->GetCurrentLine();
    return (2 * line + 1) * List()->GetHeight() / (2 * List()->GetNumViewLines());
  }
  void ScrollTo(int index) {
    for (int guard = 0; guard < 1000; ++guard) {
      const int line = index - List()->GetCurrentLine();
      if (line >= 0 && line < List()->GetNumViewLines()) return;
      // The wheel: up for a positive turn.
      const int delta = line < 0 ? 1 : -1;
      Wheel(delta);
    }
    ADD_FAILURE() << "item " << index << " never came into view";
  }
  void Wheel(int delta) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(List(), 20, 20, &x, &y);
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y});
    host.screen.Pointer({platform::EHostPointerEvent::kWheel, x, y, 0, 1, 0u, 0u, 1, delta});
  }
  // Opens the dropdown and chooses its item (0 is "ALL").
  void Choose(XEDropdownList* menu, int item) {
    host.ChooseInMenus(item);
    host.ClickControl(menu, 10, 6);
    host.menus.Play = nullptr;
    host.Tick();
  }
  XEDropdownList* Menu(int id) const { return dynamic_cast<XEDropdownList*>(picker->GetControlById(id, 0)); }
  // A press on the veil beside the page.
  void ClickVeil() {
    const tagHfcRect& page = picker->GetRect();
    const int x = page.right + 2 < testsupport::CBrowserPageHost::kWidth ? page.right + 1 : page.left - 2;
    host.Click(x, page.top + 10);
  }
  void ClickOK() { host.ClickControl(picker->GetOKSwitch(), 20, 8); }
  void ClickCancel() { host.ClickControl(picker->GetCancelSwitch(), 20, 8); }

  // The value the instrument last received for the parameter, once
  // everything sent before has arrived.
  std::optional<int32_t> Received(eMode kind, int id) {
    f.FlushShortMessages();
    return f.instrument->ParamValue(kind, id);
  }
  // Only the flush's own sensing arrived since the mark.
  bool NothingSentSince(size_t mark) {
    f.FlushShortMessages();
    const auto received = f.instrument->Received();
    for (size_t i = mark; i < received.size(); ++i) {
      if (received[i] != std::vector<uint8_t>{0xFE}) return false;
    }
    return true;
  }

  // A value as it stands in the editor's image, and the editor's put.
  int Value(eMode mode, int id) { return probe.GetParamValue(mode, id); }
  void Put(eMode mode, int id, int value) { probe.PutParamValue(mode, id, value); }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  ValuePickerFrame* picker = nullptr;
  XESynthLayer probe{f.synth.get()};
};

}  // namespace pickertest

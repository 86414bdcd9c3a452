#pragma once
// A utility command dialog hosted as the main window opens it, over the real
// remote-instrument object and the simulated instrument: the user plays it
// through the window (clicks, pop-up menus, typing, drags), and the test
// reads what the instrument received, the alerts and the image.

#include "tests/editor/browsers/SoundBrowserFixture.h"
#include "tests/editor/dialogs/UtilityDialogCases.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/dialogs/UtilityCommandDialog.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/ISection.h"
#include "model/XEUtils.h"
#include "platform/Alert.h"

#include <string>
#include <vector>

namespace dialogtest {

inline constexpr const char* kProduct = "pocketVERSAL Editor";

class DialogTest : public browsertest::SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    XEUtils::mProductName = kProduct;
    Synth().PutCurSound(kDialogCurrentSound);  // B002, a user program
    f.FlushShortMessages();
    Tick();
    f.recorder.notices.clear();
  }

  // The dialog, created, hosted and ticked once, as the main window opens it.
  template <class Dialog>
  Dialog* Open(Dialog* dialog) {
    if (!host.Open(dialog, {})) return nullptr;
    host.Tick();
    return dialog;
  }
  UtilityCommandDialog* Page() const { return dynamic_cast<UtilityCommandDialog*>(host.Page()); }
  CHfcControl* Control(int id) const { return Page()->GetControlById(id, 0); }
  int Value(int id) const { return Control(id)->GetIntValue(); }
  XEDropdownList* Dropdown(int id) const { return dynamic_cast<XEDropdownList*>(Control(id)); }
  CHfcCtrlCharEditText* Field(int id) const { return dynamic_cast<CHfcCtrlCharEditText*>(Control(id)); }
  static std::string Text(CHfcControl* control) { return static_cast<const char*>(control->GetPtrValue()); }
  // The items of a dropdown's menu and whether each can be chosen.
  std::vector<std::string> Items(int id) {
    std::vector<std::string> out;
    XEDropdownList* dropdown = Dropdown(id);
    for (int i = 0; i < dropdown->GetItemCount(); ++i) {
      std::string text;
      dropdown->GetItemText(text, i);
      out.push_back(text);
    }
    return out;
  }
  std::vector<bool> MenuEnabled(int id) {
    host.ChooseInMenus(-1);
    host.ClickControl(Dropdown(id));
    std::vector<bool> out;
    for (const auto& item : host.menuItems) out.push_back(item.enabled);
    return out;
  }

  // --- The user ---
  void Choose(int id, int item) {
    host.ChooseInMenus(item);
    host.ClickControl(Dropdown(id));
  }
  // Types into the field and commits with Return.
  void TypeInto(int id, const std::string& text) {
    CHfcCtrlCharEditText* field = Field(id);
    field->SetFocus(0);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    field->SetSelectionAll();
    host.Type(text);
    host.Key(13, platform::kHostKeyReturn);
  }
  // A vertical drag on the field with shift held (fine: one step for ten
  // pixels, whatever the speed), up by `steps` (down when negative).
  void Drag(int id, int steps) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(Field(id), 10, 5, &x, &y);
    host.Press(x, y);
    const int to = y - 10 * steps;
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, to, 0, 1, 1u, platform::kHostModShift});
    host.Release(x, to);
  }
  void PressOK() { host.ClickControl(Control(UtilityCommandDialog::kIdOK), 10, 8); }
  void PressCancel() { host.ClickControl(Control(UtilityCommandDialog::kIdCancel), 10, 8); }
  // A press on the darkened area, left of the page.
  void PressVeil() { host.Click(10, 300); }
  // Cancel, or a press on the veil: the page is gone after the next tick,
  // nothing was sent, changed in the image or said.
  void ExpectEndsQuietly(bool veil) {
    const Bytes image = Image(0, Z52407::layout::kImageSize);
    const size_t first = f.Mark();
    if (veil) {
      PressVeil();
    } else {
      PressCancel();
    }
    Tick();
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(Messages{}, Sent(first));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(image == Image(0, Z52407::layout::kImageSize)) << "the image is unchanged";
  }

  // --- What happened ---
  // What the instrument received from `first` on, each SysEx in short words.
  Messages Sent(size_t first) { return SentSince(f, first); }
  Messages Alerts() const {
    Messages out;
    for (const auto& r : f.alerts.Requests()) out.push_back(r.message);
    return out;
  }
  void Protect(int32_t id, int32_t on) { Synth().GetGlobal()->PutParamIEx(id, on, 0, eChgSourceEditor); }
  Bytes Image(uint32_t offset, uint32_t size) {
    const uint8_t* p = Synth().Image().At(offset);
    return Bytes(p, p + size);
  }
  Bytes OnInstrument(uint32_t offset, uint32_t size) { return f.instrument->ReadImage(offset, size); }
  static void Fill(uint8_t* p, uint32_t n, uint8_t seed) { commandtable::Commands::Fill(p, n, seed); }
};

}  // namespace dialogtest

// The nineteen utility dialogs end to end in the main window over the
// connected simulated instrument: a page offers every dialog's item, the
// user presses the panel's utility switch, chooses the item in the pop-up
// menu that hangs from the switch, and presses OK on the dialog the window
// opens; the instrument receives exactly the command's messages, a copied
// block lands in its image, and the dialog is gone after the next tick.

#include "tests/editor/main/UtilityMenuFixture.h"

#include "editor/dialogs/UtilityCommandDialog.h"
#include "tests/editor/dialogs/UtilityDialogCases.h"

#include <iterator>

namespace paneltest {
namespace {

using dialogtest::Bytes;
using dialogtest::Messages;
using dialogtest::SDialogCase;

// Where OK lies on every utility dialog's page.
constexpr int kOKLeft = 140;
constexpr int kOKTop = 385;

class UtilityDialogsFromMenuTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    main.Hide(false);
    ASSERT_TRUE(window.Create(&host.window));
    window.Show(false);
    ASSERT_TRUE(f.synth->Connect(false, false));
    f.synth->PutCurSound(dialogtest::kDialogCurrentSound);
    f.FlushShortMessages();
    Tick();
  }
  void TearDown() override {
    window.Restore();
    window.Destroy();
    PanelTest::TearDown();
  }

  // A page on the tab of the instrument's mode offers every dialog's item,
  // in the table's order.
  void OfferEveryDialog() {
    auto* page = new CMenuTestPage(f.synth.get());
    for (const SDialogCase& d : dialogtest::kUtilityDialogs) page->offer.push_back(*d.item);
    window.ShowPage(window.Z52407BackgroundLayer::GetGUIMode(), page);
  }
  std::vector<std::string> AlertsSince(size_t first) const {
    std::vector<std::string> out;
    const auto& requests = f.alerts.Requests();
    for (size_t i = first; i < requests.size(); ++i) out.push_back(requests[i].message);
    return out;
  }

  CMenuPageWindow window{&effect, f.synth.get()};
};

TEST_F(UtilityDialogsFromMenuTest, EachDialogFromItsMenuItemRunsItsCommandOnOK) {
  const int count = static_cast<int>(std::size(dialogtest::kUtilityDialogs));
  for (int position = 0; position < count; ++position) {
    const SDialogCase& d = dialogtest::kUtilityDialogs[position];
    SCOPED_TRACE(d.item->text);
    dialogtest::EnterDialogCase(*f.synth, d);
    f.FlushShortMessages();
    Tick();
    OfferEveryDialog();
    CHfcControl* utility = window.GetControlById(Z52407BackgroundLayer::kUtilitySwitchId, 0);
    ASSERT_NE(nullptr, utility);
    const size_t alerts = f.alerts.Requests().size();
    const size_t notices = f.recorder.notices.size();
    const size_t first = f.Mark();

    // The press on the switch pops the menu up; the user chooses the item.
    host.menuItems.clear();
    host.ChooseInMenus(position);
    host.ClickControl(utility);
    ASSERT_EQ(static_cast<size_t>(count + 2), host.menuItems.size()) << "the items, a separator, All Sound Off";
    EXPECT_EQ(d.item->text, host.menuItems[static_cast<size_t>(position)].text);
    // The menu's top-left corner lies at the switch's lower left corner, on
    // the screen.
    EXPECT_EQ(host.screen.ClientLeft() + window.GetRect().left + utility->mRect.left, host.menuLeft);
    EXPECT_EQ(host.screen.ClientTop() + window.GetRect().top + utility->mRect.bottom, host.menuTop);
    EXPECT_EQ(0, utility->GetIntValue()) << "the switch is released once the menu has run";
    EXPECT_EQ((std::vector<std::string>{"begin", "end"}), UtilityBracket(f, notices));

    auto* dialog = dynamic_cast<UtilityCommandDialog*>(window.GetModalPage());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(d.caption, dialog->mCaption);
    EXPECT_EQ(d.code, dialog->Command().code);
    Tick();
    CHfcControl* ok = dialog->GetControlById(UtilityCommandDialog::kIdOK, 0);
    ASSERT_NE(nullptr, ok);
    ASSERT_EQ(kOKLeft, ok->mRect.left);
    ASSERT_EQ(kOKTop, ok->mRect.top);

    const Bytes block = dialogtest::MarkCopiedBlock(*f.synth, d);
    if (!block.empty()) {
      EXPECT_NE(block, f.instrument->ReadImage(d.copied.to, d.copied.size)) << "the copy must show";
    }
    host.Click(dialog->GetRect().left + kOKLeft, dialog->GetRect().top + kOKTop);
    EXPECT_EQ(d.sent, dialogtest::SentSince(f, first));
    EXPECT_EQ(d.said ? Messages{d.said} : Messages{}, AlertsSince(alerts));
    if (!block.empty()) {
      const uint8_t* image = f.synth->Image().At(d.copied.to);
      EXPECT_EQ(block, Bytes(image, image + d.copied.size)) << "the editor's image";
      EXPECT_EQ(block, f.instrument->ReadImage(d.copied.to, d.copied.size)) << "the instrument's image";
    }
    Tick();
    EXPECT_FALSE(window.IsModalBrowserOpen()) << "gone after the next tick";
    window.Restore();
  }
}

}  // namespace
}  // namespace paneltest

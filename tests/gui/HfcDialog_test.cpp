/*
 * Drives CHfcDialog through dialogs that are registered as resources and answered by a scripted
 * user instead of a person. The fixture registers a seven-item dialog and an empty one and
 * installs the user. A test then creates a dialog by resource number, queues events and runs the
 * modal loop, which takes them in order. Results are read from the return values and from the
 * platform record behind GetDialogRef. Events must be queued before DoModal, because the call does
 * not return until something ends the loop.
 */
#include "gui/HfcDialog.h"

#include "tests/gui/StandaloneFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::EDialogItemKind;
using platform::SDialogEvent;

constexpr int kSettings = 200;

class DialogTest : public guitest::StandaloneTest {
protected:
  void SetUp() override {
    StandaloneTest::SetUp();
    platform::SDialogDefinition settings;
    settings.title = "Settings";
    // Items are numbered from 1 in this order: OK 1, Cancel 2, Apply 3, Name 4, Volume 5, Label 6,
    // Sync 7. The tests use these bare numbers, so a new item belongs at the end, and even there
    // it would turn 8 into a valid item.
    settings.items = {
        {EDialogItemKind::kButton, "OK"},
        {EDialogItemKind::kButton, "Cancel"},
        {EDialogItemKind::kButton, "Apply"},
        {EDialogItemKind::kEditText, "Name"},
        {EDialogItemKind::kControl, "Volume", 64, 0, 127},
        {EDialogItemKind::kStaticText, "Label"},
        {EDialogItemKind::kCheckBox, "Sync", 1, 0, 1},
    };
    // The drag test's coordinates are worked out from this position.
    settings.left = 100;
    settings.top = 100;
    platform::RegisterDialogResource(kSettings, settings);
    platform::RegisterDialogResource(201, {"Empty", {}});
    platform::SetDialogUser(&user);
  }
  void TearDown() override {
    // The platform holds a pointer to a member of the fixture, so it is cleared before the fixture
    // is destroyed.
    platform::SetDialogUser(nullptr);
    platform::ClearDialogDefinitions();
    StandaloneTest::TearDown();
  }
  platform::CScriptedDialogUser user;
};

TEST_F(DialogTest, ADialogIsMadeOnceFromItsResource) {
  CHfcDialog dialog;
  EXPECT_FALSE(dialog.Create(999, nullptr));
  EXPECT_EQ(dialog.GetDialogRef(), nullptr);
  ASSERT_TRUE(dialog.Create(kSettings, nullptr));
  EXPECT_EQ(dialog.GetDialogRef()->refCon, &dialog);
  EXPECT_EQ(dialog.GetResourceId(), kSettings);
  // 201 is registered, so this fails only because the dialog already exists; the first resource
  // number stays.
  EXPECT_FALSE(dialog.Create(201, nullptr));
  EXPECT_EQ(dialog.GetResourceId(), kSettings);
  EXPECT_TRUE(dialog.Destroy());
  EXPECT_FALSE(dialog.Destroy());
}

TEST_F(DialogTest, TheModalLoopRunsUntilOkOrCancel) {
  CHfcDialog dialog;
  EXPECT_EQ(dialog.DoModal(), 0) << "no dialog";
  ASSERT_TRUE(dialog.Create(kSettings, nullptr));
  // Items 3 and 5 are taken without ending the loop and item 1 ends it, which gives the three
  // events counted below.
  user.QueueItemHit(3);  // Apply keeps the dialog open
  user.QueueItemHit(5);
  user.QueueItemHit(1);
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(user.EventCount(), 3);
  EXPECT_FALSE(dialog.IsModalRunning());

  user.QueueItemHit(2);
  EXPECT_EQ(dialog.DoModal(), 2);
  user.Queue({SDialogEvent::kKeyEscape});
  EXPECT_EQ(dialog.DoModal(), 2) << "Escape is Cancel";
  user.Queue({SDialogEvent::kKeyReturn});
  EXPECT_EQ(dialog.DoModal(), 1) << "Return is OK";
  // Neither queued event is an answer: the items end at 7, and a null event hits nothing. The loop
  // still has to come back with 1, the default item checked below.
  user.QueueItemHit(9);  // no such item: ignored
  user.Queue({SDialogEvent::kNull});
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(dialog.GetDialogRef()->defaultItem, 1);
  EXPECT_EQ(dialog.GetDialogRef()->cancelItem, 2);

  CHfcDialog empty;
  ASSERT_TRUE(empty.Create(201, nullptr));
  EXPECT_EQ(empty.DoModal(), 0) << "a dialog without items cannot be answered";
}

TEST_F(DialogTest, APressInTheTitleBarDragsTheWindow) {
  CHfcDialog dialog;
  ASSERT_TRUE(dialog.Create(kSettings, nullptr));
  // The press is 10 above the window's top of 100 and is dragged from (150, 90) to (170, 140). The
  // window moves by the difference, 20 and 50, from (100, 100) to (120, 150).
  SDialogEvent press{SDialogEvent::kMouseDown, 0, 150, 90, 170, 140};
  user.Queue(press);
  // The window's top is 150 by now, so a press at y 150 is on the first content row. A second move
  // would spoil the 120 and 150 expected below.
  user.Queue({SDialogEvent::kMouseDown, 0, 150, 150, 170, 200});  // in the content: no drag
  user.QueueItemHit(2);
  EXPECT_EQ(dialog.DoModal(), 2);
  EXPECT_EQ(dialog.GetDialogRef()->left, 120);
  EXPECT_EQ(dialog.GetDialogRef()->top, 150);

  SDialogEvent again = press;
  int16_t hit = 0;
  EXPECT_FALSE(dialog.MacModalFilterProc(&again, &hit));
  EXPECT_EQ(again.kind, SDialogEvent::kMouseDown) << "moved away: the press is no longer in the title bar";
  EXPECT_FALSE(dialog.MacModalFilterProc(nullptr, &hit));
}

TEST_F(DialogTest, TitlesAndItemTexts) {
  CHfcDialog dialog;
  char text[16] = "kept";
  EXPECT_FALSE(dialog.SetTitle("x"));
  EXPECT_FALSE(dialog.GetItemText(4, text, sizeof text));
  // The result is 0 without a dialog, for a text item and for a button alike, so it does not show
  // whether a text was set; the item itself has to be looked at.
  EXPECT_EQ(dialog.SetItemText(4, "x"), 0);
  ASSERT_TRUE(dialog.Create(kSettings, nullptr));
  // A title of 300 characters is accepted and cut to 255.
  ASSERT_TRUE(dialog.SetTitle(std::string(300, 't').c_str()));
  EXPECT_EQ(dialog.GetDialogRef()->title.size(), 255u);

  EXPECT_EQ(dialog.SetItemText(4, "Piano"), 0);
  EXPECT_EQ(dialog.SetItemText(1, "Sure"), 0);
  EXPECT_EQ(dialog.GetDialogRef()->Item(1)->text, "OK") << "only text items take a text";
  ASSERT_TRUE(dialog.GetItemText(4, text, sizeof text));
  EXPECT_STREQ(text, "Piano");
  // The buffer limit from both sides: the text needs size 6 with its end.
  struct Case {
    int size;
    const char* got;
  } cases[] = {{7, "Piano"}, {6, "Piano"}, {5, "Pian"}, {1, ""}};
  for (const Case& c : cases) {
    // The filler removes the terminator left by the case before, so the comparison holds only if
    // GetItemText writes its own. With size 5 that leaves room for four characters, "Pian".
    std::memset(text, '?', sizeof text);
    ASSERT_TRUE(dialog.GetItemText(4, text, c.size));
    EXPECT_STREQ(text, c.got) << c.size;
  }
  // A size of 0 and an unknown item both count as success; the unknown item yields an empty text.
  EXPECT_TRUE(dialog.GetItemText(4, text, 0));
  EXPECT_TRUE(dialog.GetItemText(99, text, sizeof text));
  EXPECT_STREQ(text, "");
}

TEST_F(DialogTest, ControlValuesAndTheirLimits) {
  CHfcDialog dialog;
  EXPECT_EQ(dialog.GetItemValue(5), 0);
  EXPECT_FALSE(dialog.SetItemValue(5, 1));
  ASSERT_TRUE(dialog.Create(kSettings, nullptr));
  EXPECT_EQ(dialog.GetItemValue(5), 64);
  EXPECT_EQ(dialog.GetItemValueMin(5), 0);
  EXPECT_EQ(dialog.GetItemValueMax(5), 127);
  EXPECT_EQ(dialog.GetItemValue(7), 1);

  // 100 lies inside both the old limits 0 to 127 and the new ones 10 to 110, so what happens to a
  // value outside its limits is not covered here.
  EXPECT_TRUE(dialog.SetItemValue(5, 100));
  EXPECT_TRUE(dialog.SetItemValueMin(5, 10));
  EXPECT_TRUE(dialog.SetItemValueMax(5, 110));
  EXPECT_EQ(dialog.GetItemValue(5), 100);
  EXPECT_EQ(dialog.GetItemValueMin(5), 10);
  EXPECT_EQ(dialog.GetItemValueMax(5), 110);
  EXPECT_EQ(dialog.GetDialogRef()->drawCount[5], 1) << "only setting the value draws the control";

  // 4 and 6 are text items; 0 and 8 are the numbers just outside the valid 1 to 7. All four read
  // as 0 and refuse a change.
  for (int item : {4, 6, 0, 8}) {
    EXPECT_EQ(dialog.GetItemValue(item), 0) << item;
    EXPECT_EQ(dialog.GetItemValueMax(item), 0) << item;
    EXPECT_FALSE(dialog.SetItemValue(item, 1)) << item;
    EXPECT_FALSE(dialog.SetItemValueMin(item, 1)) << item;
    EXPECT_FALSE(dialog.SetItemValueMax(item, 1)) << item;
  }
  EXPECT_EQ(dialog.DoModeless(), 0);
}

TEST_F(DialogTest, OkAndCancelCommandsEndTheWindowsOwnModalLoop) {
  for (const char* command : {"ok  ", "not!"}) {
    CHfcDialog dialog;
    ASSERT_TRUE(dialog.Create(kSettings, nullptr));
    platform::SHostEvent other = guitest::CommandEvent(platform::FourCC("copy"));
    EXPECT_EQ(CHfcDialog::MacEventHandler(other, &dialog), platform::kEventNotHandledErr);
    // The code is that of OK, but the second argument makes it another kind of event, so the
    // command code alone must not end the dialog.
    platform::SHostEvent status = guitest::CommandEvent(platform::FourCC("ok  "), 2);
    EXPECT_EQ(CHfcDialog::MacEventHandler(status, &dialog), platform::kEventNotHandledErr);

    const platform::CustomEventKind kind = platform::NewCustomEventKind();
    int32_t answer = -1;
    // The command has to arrive while the modal loop runs, so it is sent from a handler whose
    // event is posted before the loop is entered. The answer is stored and checked after the loop,
    // once the handler is removed.
    const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
      platform::SHostEvent e = guitest::CommandEvent(platform::FourCC({command[0], command[1], command[2], command[3], 0}));
      answer = CHfcDialog::MacEventHandler(e, &dialog);
      return true;
    });
    platform::PostCustomEvent(kind, 0);
    platform::RunAppModalLoopForWindow(dialog.GetDialogRef());  // returns once the command ends it
    platform::RemoveCustomEventHandler(handler);
    EXPECT_EQ(answer, platform::kEventNoErr) << command;
  }
  platform::SHostEvent e = guitest::CommandEvent(platform::FourCC("ok  "));
  EXPECT_EQ(CHfcDialog::MacEventHandler(e, nullptr), platform::kEventNotHandledErr);
  CHfcDialog none;
  EXPECT_EQ(none.OnMacEvent(e), platform::kEventNotHandledErr);
}

}  // namespace

// The pop-up menu tracked on a screen of the test's own: the test plays the
// user on the drawn menu with pointer events and keys.

#include "gui/HfcPopupMenu.h"

#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "platform/MenuTracker.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::CMenuTracker;
using platform::EHostPointerEvent;

// The fields after the position keep their defaults here. The wheel event in the long-menu test
// needs more of them, so it is written out in full there.
void Send(CMenuTracker& t, EHostPointerEvent kind, int x, int y) { t.Pointer({kind, x, y}); }

// Moves onto the item and clicks it.
void Click(CMenuTracker& t, size_t panel, int item) {
  // ItemCentre fails for an item that is scrolled out of view. The assertion then returns from
  // this helper alone, so the calling script carries on without the click.
  int x = 0, y = 0;
  ASSERT_TRUE(t.ItemCentre(panel, item, &x, &y)) << "panel " << panel << " item " << item;
  // The move has to come first: a release with no real move before it counts as the end of the
  // click that opened the menu, and chooses nothing.
  Send(t, EHostPointerEvent::kMoved, x, y);
  Send(t, EHostPointerEvent::kDown, x, y);
  Send(t, EHostPointerEvent::kUp, x, y);
}

// The point is on the 1024 by 768 screen but far from menus opened near its top left corner. A
// menu tracked near the lower right could cover it, and the press would then no longer fall
// outside.
void ClickOutside(CMenuTracker& t) {
  Send(t, EHostPointerEvent::kDown, 1000, 700);
  Send(t, EHostPointerEvent::kUp, 1000, 700);
}

// The presenter is global to the platform, while the screen belongs to one test. Googletest builds
// a fresh fixture for each test, so the menu starts uncreated and the track count starts at 0.
class HfcPopupMenuTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetMenuPresenter(&screen); }
  // Takes the pointer back before the fixture, and the screen inside it, is destroyed.
  void TearDown() override { platform::SetMenuPresenter(nullptr); }

  // A menu of three items "One", "Two", "Three" with ids 1 to 3.
  void MakeThree() {
    // An assertion that fails in this helper ends the helper and not the test, so later
    // expectations may then run on an incomplete menu.
    ASSERT_TRUE(menu.Create(0, false));
    const char* texts[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(menu.InsertItem(i, i + 1, texts[i], 0));
  }

  // A tracking call runs the Play script on the drawn menu before it returns, so Play must be set
  // first. If the script ends with the menu still open, the call reports that nothing was chosen.
  platform::COffscreenMenuPresenter screen{1024, 768};
  CHfcPopupMenu menu;
};

// TrackPopupById returns the id of the chosen item and 0 for no choice, so an item meant to be
// recognised by its id needs one other than 0.
TEST_F(HfcPopupMenuTest, ItemsInOrderAndTrackingById) {
  MakeThree();
  EXPECT_EQ(menu.GetNumItems(), 3);
  char text[16];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menu.GetItemId(i), i + 1);
  ASSERT_TRUE(menu.GetItemText(2, text, sizeof text));
  EXPECT_STREQ(text, "Three");

  // Items are clicked by zero-based position: position 1 is "Two", whose id is 2.
  screen.Play = [](CMenuTracker& t) { Click(t, 0, 1); };
  EXPECT_EQ(menu.TrackPopupById(50, 60, nullptr, 0), 2);
  screen.Play = [](CMenuTracker& t) { ClickOutside(t); };
  EXPECT_EQ(menu.TrackPopupById(50, 60, nullptr, 0), 0) << "dismissed";
  screen.Play = [](CMenuTracker& t) { t.Key(platform::kHostKeyEscape); };
  EXPECT_EQ(menu.TrackPopupById(50, 60, nullptr, 0), 0);

  // The id is the item's value, whatever its position.
  ASSERT_TRUE(menu.SetItemId(1, 42));
  screen.Play = [](CMenuTracker& t) { Click(t, 0, 1); };
  EXPECT_EQ(menu.TrackPopupById(50, 60, nullptr, 0), 42);
}

// The last argument of TrackPopupById counts items from 1, and 0 anchors none of them. The
// expectations sit in the Play scripts because the panels exist while the menu is being tracked.
TEST_F(HfcPopupMenuTest, PlacementOfTheMenu) {
  MakeThree();
  // Item number 0: the menu's top-left corner at the point.
  screen.Play = [](CMenuTracker& t) {
    EXPECT_EQ(t.Panels()[0].left, 50);
    EXPECT_EQ(t.Panels()[0].top, 60);
  };
  menu.TrackPopupById(50, 60, nullptr, 0);
  // Item number 3 (the third item) under the point.
  screen.Play = [](CMenuTracker& t) {
    int x = 0, y = 0;
    // Item number 3 is position 2 in the tracker, which counts from 0.
    ASSERT_TRUE(t.ItemCentre(0, 2, &x, &y));
    EXPECT_EQ(y, 300);
    EXPECT_EQ(t.Panels()[0].highlighted, 2) << "the pointer rests on it";
  };
  menu.TrackPopupById(200, 300, nullptr, 3);
  // Near the screen's corner the whole menu stays on the screen.
  screen.Play = [](CMenuTracker& t) {
    const CMenuTracker::SPanel& p = t.Panels()[0];
    // Only 4 pixels remain to the right of the point and 3 below it, so the panel is shifted until
    // its edges meet 1024 and 768 exactly.
    EXPECT_EQ(p.left + p.width, 1024);
    EXPECT_EQ(p.top + p.height, 768);
  };
  menu.TrackPopupById(1020, 765, nullptr, 0);
  EXPECT_EQ(screen.TrackCount(), 3);
}

// Unlike the form by id, TrackPopup takes a zero-based position to anchor and returns the position
// chosen. Position 0 is a valid choice, so a dismissed menu gives -1.
TEST_F(HfcPopupMenuTest, TrackPopupPutsThePositionUnderTheWindowPoint) {
  MakeThree();
  // A window of 300 by 200 whose origin lies at (100, 50) on the screen. The window point (10, 40)
  // thus becomes (110, 90).
  platform::COffscreenWindowHost host(300, 200, 100, 50);
  CHfcWindow window;
  window.SetNativeWindow(&host);
  screen.Play = [](CMenuTracker& t) {
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, 2, &x, &y));
    EXPECT_EQ(y, 50 + 40) << "window point made global";
    // Across, the point sets the panel's left edge; down, it sets the centre of the anchored item.
    EXPECT_EQ(t.Panels()[0].left, 100 + 10);
    Click(t, 0, 2);
  };
  EXPECT_EQ(menu.TrackPopup(10, 40, &window, 2), 2);
  screen.Play = [](CMenuTracker& t) { ClickOutside(t); };
  EXPECT_EQ(menu.TrackPopup(10, 40, &window, 2), -1);
  // Without a window the point is global.
  screen.Play = [](CMenuTracker& t) {
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, 0, &x, &y));
    EXPECT_EQ(y, 40);
    Click(t, 0, 0);
  };
  // The cast selects the overload: a bare nullptr would fit both the CHfcWindow pointer and the
  // void pointer.
  EXPECT_EQ(menu.TrackPopup(10, 40, static_cast<CHfcWindow*>(nullptr), 0), 0);
  // The host belongs to the test, so the window lets go of it before the two are destroyed.
  window.SetNativeWindow(nullptr);
}

// Separators take up a position and carry an id like other items. Positions 1 to 3 are the ones
// that cannot be chosen, which leaves "Plain" at 0 and "Last" at 4.
TEST_F(HfcPopupMenuTest, SeparatorsAndDisabledItemsCannotBeChosen) {
  ASSERT_TRUE(menu.Create(0, false));
  ASSERT_TRUE(menu.InsertItem(0, 1, "Plain", 0));
  ASSERT_TRUE(menu.InsertItem(1, 2, "-", CHfcPopupMenu::kItemSeparator));
  ASSERT_TRUE(menu.InsertItem(2, 3, "Off", CHfcPopupMenu::kItemDisabled));
  ASSERT_TRUE(menu.InsertItem(3, 4, "-", CHfcPopupMenu::kItemSeparator | CHfcPopupMenu::kItemDisabled));
  ASSERT_TRUE(menu.InsertItem(4, 5, "Last", 0));
  // The enabled state follows the disabled flag alone, so IsItemEnabled does not tell whether an
  // item can be chosen: this separator is enabled and still refuses the click.
  EXPECT_TRUE(menu.IsItemEnabled(1)) << "a separator is only a separator";
  EXPECT_FALSE(menu.IsItemEnabled(2));
  EXPECT_FALSE(menu.IsItemEnabled(3));
  for (int item : {1, 2, 3}) {
    // The number is captured by value because the script is stored in the screen and runs later,
    // inside the tracking call.
    screen.Play = [item](CMenuTracker& t) {
      Click(t, 0, item);
      EXPECT_FALSE(t.Done()) << "item " << item << " leaves the menu open";
      EXPECT_EQ(t.Panels()[0].highlighted, -1);
    };
    EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), 0) << item;
    EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<void*>(nullptr), 0), -1) << item;
  }
  // The keys step over them.
  screen.Play = [](CMenuTracker& t) {
    // The first press goes from no highlight to position 0. The second passes over 1, 2 and 3 and
    // lands on 4.
    t.Key(platform::kHostKeyDown);
    t.Key(platform::kHostKeyDown);
    EXPECT_EQ(t.Panels()[0].highlighted, 4);
    t.Key(platform::kHostKeyDown);
    EXPECT_EQ(t.Panels()[0].highlighted, 4) << "the last stays";
    t.Key(platform::kHostKeyReturn);
  };
  EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), 5);
  // An item enabled again can be chosen.
  ASSERT_TRUE(menu.EnableItem(2, true));
  // Position 2 is "Off" with id 3, the item that refused the click in the loop above.
  screen.Play = [](CMenuTracker& t) { Click(t, 0, 2); };
  EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 0), 3);
}

// Such a menu is opened by a press whose release still reaches the tracker. If that release chose
// the item under the pointer, the menu would close again at once.
TEST_F(HfcPopupMenuTest, TheOpeningClickReleasedInPlaceLeavesTheMenuOpen) {
  MakeThree();
  screen.Play = [](CMenuTracker& t) {
    // Item number 2 was asked for, so position 1 is centred on the point and highlighted before
    // any event arrives.
    EXPECT_EQ(t.Panels()[0].highlighted, 1) << "the second item lies under the point";
    Send(t, EHostPointerEvent::kUp, 100, 100);  // the press that opened the menu ends
    EXPECT_FALSE(t.Done());
    // Three pixels off the opening point in both directions is still within the tolerance, so the
    // next release is again taken as part of the opening click.
    Send(t, EHostPointerEvent::kMoved, 103, 97);  // a tremble is no move
    Send(t, EHostPointerEvent::kUp, 103, 97);
    EXPECT_FALSE(t.Done());
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, 2, &x, &y));
    // This move is long enough to count. The release then chooses the item although the tracker
    // saw no press, and the call returns id 3.
    Send(t, EHostPointerEvent::kMoved, x, y);  // press, drag and release
    Send(t, EHostPointerEvent::kUp, x, y);
    EXPECT_TRUE(t.Done());
  };
  EXPECT_EQ(menu.TrackPopupById(100, 100, nullptr, 2), 3);
  // A release away from every item after a move chooses nothing and keeps it open.
  screen.Play = [](CMenuTracker& t) {
    // A press outside closes the menu, but a bare release outside does not. The script therefore
    // ends with the menu open and the call returns 0.
    Send(t, EHostPointerEvent::kMoved, 600, 600);
    Send(t, EHostPointerEvent::kUp, 600, 600);
    EXPECT_FALSE(t.Done());
  };
  EXPECT_EQ(menu.TrackPopupById(100, 100, nullptr, 2), 0);
}

TEST_F(HfcPopupMenuTest, SubMenus) {
  MakeThree();
  CHfcPopupMenu sub;
  // The first argument is the menu's own id. TrackPopup reports it with a choice made in this
  // sub-menu.
  ASSERT_TRUE(sub.Create(7, false));
  ASSERT_TRUE(sub.InsertItem(0, 71, "Alpha", 0));
  ASSERT_TRUE(sub.InsertItem(1, 72, "Beta", 0));
  ASSERT_TRUE(menu.SetSubMenu(1, &sub));
  EXPECT_EQ(menu.GetSubMenu(1), nullptr);
  EXPECT_FALSE(menu.SetSubMenu(3, &sub)) << "no such item";
  // The sub-menu already hangs below the menu, so this would close a loop. The next line tries the
  // shortest loop, a menu below itself.
  EXPECT_FALSE(sub.SetSubMenu(0, &menu)) << "the menu would hold itself";
  EXPECT_FALSE(menu.SetSubMenu(0, &menu));

  // Builds a script that rests on position 1 of the main menu, which opens the sub-menu as panel
  // 1, and then clicks the given position in that panel.
  auto viaSub = [](int item) {
    return [item](CMenuTracker& t) {
      int x = 0, y = 0;
      ASSERT_TRUE(t.ItemCentre(0, 1, &x, &y));
      Send(t, EHostPointerEvent::kMoved, x, y);
      // This has to be an assertion: without a second panel, the lines below would index past the
      // end of the list.
      ASSERT_EQ(t.Panels().size(), 2u) << "the sub-menu opens";
      // The sub-menu opens on the right and may overlap its parent by up to 2 pixels.
      EXPECT_GE(t.Panels()[1].left, t.Panels()[0].left + t.Panels()[0].width - 2);
      Click(t, 1, item);
    };
  };
  screen.Play = viaSub(1);
  EXPECT_EQ(menu.TrackPopupById(10, 10, nullptr, 0), 72) << "the id wherever the item lies";
  screen.Play = viaSub(0);
  // The result is 458752: id 7 in the bits above the lower 16, and position 0 of "Alpha" below
  // them.
  EXPECT_EQ(menu.TrackPopup(10, 10, static_cast<CHfcWindow*>(nullptr), -1), 7 << 16) << "the sub-menu's id above";
  screen.Play = [](CMenuTracker& t) { Click(t, 0, 1); };
  EXPECT_EQ(menu.TrackPopupById(10, 10, nullptr, 0), 0) << "an item with a sub-menu is not chosen itself";

  // Keys: right opens the sub-menu, left closes it.
  screen.Play = [](CMenuTracker& t) {
    // Two presses reach position 1, the item with the sub-menu. Reopened by the right key, the
    // sub-menu starts at "Alpha" again, so one more press down and Return give "Beta" with id 72.
    t.Key(platform::kHostKeyDown);
    t.Key(platform::kHostKeyDown);
    t.Key(platform::kHostKeyRight);
    ASSERT_EQ(t.Panels().size(), 2u);
    EXPECT_EQ(t.Panels()[1].highlighted, 0);
    t.Key(platform::kHostKeyLeft);
    EXPECT_EQ(t.Panels().size(), 1u);
    t.Key(platform::kHostKeyRight);
    t.Key(platform::kHostKeyDown);
    t.Key(platform::kHostKeyReturn);
  };
  EXPECT_EQ(menu.TrackPopupById(10, 10, nullptr, 0), 72);

  // At the screen's right edge the sub-menu opens to the left.
  screen.Play = [](CMenuTracker& t) {
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, 1, &x, &y));
    Send(t, EHostPointerEvent::kMoved, x, y);
    ASSERT_EQ(t.Panels().size(), 2u);
    EXPECT_LT(t.Panels()[1].left, t.Panels()[0].left);
  };
  // The main panel is pushed flush against the right edge, which leaves no room on that side.
  menu.TrackPopupById(1020, 10, nullptr, 0);

  // The item keeps the sub-menu even when its object destroys it.
  EXPECT_TRUE(sub.Destroy());
  screen.Play = viaSub(0);
  EXPECT_EQ(menu.TrackPopupById(10, 10, nullptr, 0), 71);
  // A null sub-menu detaches the old one, and the item then answers with its own id 2.
  ASSERT_TRUE(menu.SetSubMenu(1, nullptr));
  screen.Play = [](CMenuTracker& t) { Click(t, 0, 1); };
  EXPECT_EQ(menu.TrackPopupById(10, 10, nullptr, 0), 2) << "an ordinary item again";
}

TEST_F(HfcPopupMenuTest, ItemOperations) {
  // The two insertions below make the ids 9, 1, 2, 3, 10 at positions 0 to 4, and the later lines
  // count on that order.
  MakeThree();
  ASSERT_TRUE(menu.InsertItem(0, 9, "Save/As (1) ^2 <B !x", 0)) << "meta characters of other menus";
  ASSERT_TRUE(menu.InsertItem(99, 10, "End", 0)) << "appended";
  EXPECT_EQ(menu.GetNumItems(), 5);
  char text[32];
  ASSERT_TRUE(menu.GetItemText(0, text, sizeof text));
  EXPECT_STREQ(text, "Save/As (1) ^2 <B !x") << "kept literally";
  EXPECT_EQ(menu.GetItemId(4), 10);
  EXPECT_EQ(menu.GetItemId(5), 0) << "beyond the last item";
  EXPECT_EQ(menu.GetItemId(-1), 0);
  EXPECT_FALSE(menu.SetItemId(5, 1));

  // The buffer must hold the text and its NUL: "End" needs 4 bytes.
  EXPECT_FALSE(menu.GetItemText(4, text, 3));
  EXPECT_TRUE(menu.GetItemText(4, text, 4));
  EXPECT_TRUE(menu.GetItemText(4, text, 5));
  // An item with empty text also makes GetItemText return false, so false does not prove that the
  // position is empty. The item is deleted again to restore the positions.
  ASSERT_TRUE(menu.InsertItem(0, 11, "", 0));
  EXPECT_FALSE(menu.GetItemText(0, text, sizeof text)) << "no text";
  EXPECT_TRUE(menu.DeleteItem(0));

  // Position 1 is "One", moved there by the item inserted in front of it.
  EXPECT_TRUE(menu.RenameItem(1, "Uno"));
  ASSERT_TRUE(menu.GetItemText(1, text, sizeof text));
  EXPECT_STREQ(text, "Uno");
  // Four items remain after this, at positions 0 to 3, so deleting at 4 must fail.
  EXPECT_TRUE(menu.DeleteItem(0));
  EXPECT_FALSE(menu.DeleteItem(4));
  EXPECT_EQ(menu.GetNumItems(), 4);

  EXPECT_TRUE(menu.CheckItem(1, true));
  EXPECT_TRUE(menu.IsItemChecked(1));
  EXPECT_FALSE(menu.IsItemChecked(0));
  EXPECT_TRUE(menu.CheckAllItems(true));
  EXPECT_TRUE(menu.IsItemChecked(3));
  EXPECT_TRUE(menu.CheckAllItems(false));
  EXPECT_FALSE(menu.IsItemChecked(1));
  EXPECT_TRUE(menu.EnableAllItems(false));
  EXPECT_FALSE(menu.IsItemEnabled(0));
  EXPECT_TRUE(menu.EnableItem(0, true));
  EXPECT_TRUE(menu.IsItemEnabled(0));
  EXPECT_FALSE(menu.EnableItem(9, true));
  EXPECT_FALSE(menu.IsItemEnabled(9));
}

// A menu object starts without a menu, and Destroy brings it back to that state. Until Create
// succeeds, the calls below fail or return 0 and show nothing.
TEST_F(HfcPopupMenuTest, CreateOnceAndWithoutAMenu) {
  CHfcPopupMenu none;
  char text[8];
  EXPECT_FALSE(none.Destroy());
  EXPECT_FALSE(none.InsertItem(0, 1, "x", 0));
  EXPECT_FALSE(none.GetItemText(0, text, sizeof text));
  EXPECT_FALSE(none.EnableAllItems(true));
  EXPECT_FALSE(none.CheckAllItems(true));
  EXPECT_EQ(none.GetNumItems(), 0);
  EXPECT_EQ(none.GetItemId(0), 0);
  EXPECT_FALSE(none.SetSubMenu(0, nullptr));
  EXPECT_FALSE(none.Load(128));
  EXPECT_FALSE(none.LoadFromNib("main", "Menu"));
  EXPECT_EQ(none.TrackPopupById(0, 0, nullptr, 0), 0);
  // With no menu the position forms return 0, where a dismissed menu returns -1.
  EXPECT_EQ(none.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0);
  EXPECT_EQ(none.TrackPopup(0, 0, static_cast<void*>(nullptr), 0), 0);
  EXPECT_EQ(screen.TrackCount(), 0) << "nothing is shown";

  MakeThree();
  EXPECT_FALSE(menu.Create(0, false));
  EXPECT_EQ(menu.GetNumItems(), 3) << "the menu is left alone";
  EXPECT_TRUE(menu.Destroy());
  EXPECT_EQ(menu.GetNumItems(), 0);
  EXPECT_TRUE(menu.Create(3, true)) << "again after Destroy";
}

// A listener that notes losing the capture.
struct SCaptureHolder : CHfcMouseListener {
  // Counts the notices, so the test can tell how often the capture was really taken away.
  bool OnHfcMouseLostCapture(CHfcMouse*) override {
    ++lost;
    return false;
  }
  int lost = 0;
};

TEST_F(HfcPopupMenuTest, TrackingReleasesTheMouseCapture) {
  // Creates the single mouse object that the checks reach through sm_pInstance. Uninitialize at
  // the end removes it, so later tests do not find it.
  ASSERT_TRUE(CHfcMouse::Initialize(true));
  SCaptureHolder holder;
  platform::COffscreenWindowHost host(100, 100);
  CHfcWindow window;
  window.SetNativeWindow(&host);
  MakeThree();
  // The window forms release the capture before the menu shows.
  screen.Play = [&](CMenuTracker&) { EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr); };
  // The capture has to be taken anew in both passes, because the tracking call before has released
  // it.
  for (int form = 0; form < 2; ++form) {
    CHfcMouse::sm_pInstance->SetCapture(&holder, &window);
    if (form == 0) menu.TrackPopup(0, 0, &window, 0);
    else menu.TrackPopupById(0, 0, &window, 0);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  }
  // The plain form releases it after, with or without a menu.
  screen.Play = [&](CMenuTracker&) { EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), &holder); };
  CHfcMouse::sm_pInstance->SetCapture(&holder, &window);
  menu.TrackPopup(0, 0, static_cast<void*>(nullptr), 0);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  CHfcPopupMenu none;
  CHfcMouse::sm_pInstance->SetCapture(&holder, &window);
  // There is no menu to show, so the script does not run, yet the capture is released all the
  // same.
  none.TrackPopup(0, 0, static_cast<void*>(nullptr), 0);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  // Two window forms, the plain form with a menu and the plain form without one: one notice for
  // each call.
  EXPECT_EQ(holder.lost, 4);
  window.SetNativeWindow(nullptr);
  CHfcMouse::Uninitialize();
}

TEST_F(HfcPopupMenuTest, PaintsTheHighlightAndTheTexts) {
  MakeThree();
  // Gives the first item the check mark that the last loop looks for. The highlight goes to the
  // second item, which leaves the first and third on the plain background.
  menu.CheckItem(0, true);
  screen.Play = [](CMenuTracker& t) {
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, 1, &x, &y));
    Send(t, EHostPointerEvent::kMoved, x, y);
    const CMenuTracker::SPanel& p = t.Panels()[0];
    // One 32-bit value per pixel with no gap between rows. The row length of width * 4 bytes
    // passed to Paint must match, or the lookup below would read the wrong pixels.
    std::vector<uint32_t> pixels(static_cast<size_t>(p.width * p.height));
    t.Paint(0, {pixels.data(), p.width, p.height, p.width * 4, true});
    auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py * p.width + px)]; };
    const int rowOf1 = p.itemTops[1] + CMenuTracker::kItemHeight / 2;
    const int rowOf2 = p.itemTops[2] + CMenuTracker::kItemHeight / 2;
    // Three pixels from the right edge is inside the border and to the right of the columns
    // searched for text, so the sample shows pure background.
    EXPECT_EQ(at(p.width - 3, rowOf1), 0xFF3468C0u) << "the highlighted item";
    EXPECT_EQ(at(p.width - 3, rowOf2), 0xFFF2F2F2u) << "a plain item";
    EXPECT_EQ(at(0, 0), 0xFF808080u) << "the border";
    int dark = 0;
    // The row 10 pixels below the item's top crosses the letters. The plain background ends in
    // 0xF2, above the limit of 0x80, so it is not counted as dark.
    for (int px = 22; px < p.width - 24; ++px) dark += (at(px, p.itemTops[2] + 10) & 0xFF) < 0x80;
    EXPECT_GT(dark, 0) << "the text of the third item";
    int mark = 0;
    // The mark is drawn to the left of the text, so columns 4 to 17 are searched over the full
    // height of the first item.
    for (int px = 4; px < 18; ++px) {
      for (int py = p.itemTops[0]; py < p.itemTops[0] + CMenuTracker::kItemHeight; ++py) mark += (at(px, py) & 0xFF) < 0x80;
    }
    EXPECT_GT(mark, 0) << "the check mark of the first item";
  };
  menu.TrackPopupById(10, 10, nullptr, 0);
}

TEST(HfcPopupMenuHeadless, WithoutAScreenNothingIsChosen) {
  testsupport::CScopedEnvironment environment;
  environment.Unset("DISPLAY");
  environment.Unset("WAYLAND_DISPLAY");
  // With no presenter set, tracking falls back to the platform's own display, which cannot be
  // found once both variables are unset. The calls must then report no choice, 0 and -1, instead
  // of waiting for a user.
  platform::SetMenuPresenter(nullptr);
  CHfcPopupMenu menu;
  ASSERT_TRUE(menu.Create(0, false));
  ASSERT_TRUE(menu.InsertItem(0, 5, "Only", 0));
  testing::internal::CaptureStderr();
  EXPECT_EQ(menu.TrackPopupById(0, 0, nullptr, 1), 0);
  EXPECT_EQ(menu.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
}

}  // namespace

namespace {

// Builds the platform's menu structure directly, so the tests below drive the tracker without a
// CHfcPopupMenu or a presenter.
platform::SPopupMenu Numbered(int count) {
  platform::SPopupMenu menu;
  for (int i = 0; i < count; ++i) {
    platform::SPopupItem item;
    item.text = "Item " + std::to_string(i);
    menu.items.push_back(item);
  }
  return menu;
}

// A menu taller than the screen scrolls inside it: the anchored item under the
// point, arrows at the ends, the wheel and the keys move the items.
TEST(HfcPopupMenuLong, ATallMenuScrollsInsideTheScreen) {
  const platform::SPopupMenu menu = Numbered(200);
  constexpr int kScreenH = 480;
  // The tracker takes the point, the zero-based item to anchor there and the screen's size. Item
  // 150 of 200 leaves hidden items on both sides, so both arrows must show.
  CMenuTracker t(menu, 100, 240, 150, 640, kScreenH);
  // A reference, so the checks below see the panel as it stands after each event. The scroll
  // values to compare with are copied out for the same reason.
  const CMenuTracker::SPanel& p = t.Panels()[0];
  EXPECT_GE(p.top, 0);
  EXPECT_LE(p.top + p.height, kScreenH) << "the whole panel is on the screen";
  EXPECT_TRUE(p.CanScrollUp());
  EXPECT_TRUE(p.CanScrollDown());
  int x = 0, y = 0;
  ASSERT_TRUE(t.ItemCentre(0, 150, &x, &y));
  EXPECT_EQ(y, 240) << "the anchored item stays under the point";
  EXPECT_EQ(p.highlighted, 150);

  // The pointer on the lower arrow scrolls while it rests there, to the end and no further.
  const int32_t before = p.scroll;
  Send(t, EHostPointerEvent::kMoved, x, p.top + p.height - 2);
  t.Tick();
  EXPECT_EQ(p.scroll, before + CMenuTracker::kScrollStep);
  // The count of 4000 merely keeps a panel that fails to reach its end from looping for ever.
  for (int i = 0; i < 4000 && p.CanScrollDown(); ++i) t.Tick();
  EXPECT_EQ(p.scroll, p.contentHeight - p.height);
  t.Tick();
  EXPECT_EQ(p.scroll, p.contentHeight - p.height);
  ASSERT_TRUE(t.ItemCentre(0, 199, &x, &y)) << "the last item shows at the end";
  EXPECT_FALSE(t.ItemCentre(0, 0, &x, &y)) << "the first does not";

  // A notch of the wheel up moves three items; the keys keep their item in view.
  const int32_t atEnd = p.scroll;
  t.Pointer({EHostPointerEvent::kWheel, 110, 200, 0, 1, 0, 0, 1, 1});
  EXPECT_EQ(p.scroll, atEnd - 3 * CMenuTracker::kItemHeight);
  // From any of the 200 items at most 199 presses reach the top. The spare ones show that the
  // highlight stays at 0 and does not wrap round.
  for (int i = 0; i < 200; ++i) t.Key(platform::kHostKeyUp);
  EXPECT_EQ(p.highlighted, 0);
  EXPECT_EQ(p.scroll, 0);
  EXPECT_TRUE(t.ItemCentre(0, 0, &x, &y));
  Click(t, 0, 0);
  EXPECT_EQ(t.Choice().item, 0);
}

// Tries both sides of the limit: two borders and 23 items fill the first screen exactly, and the
// second is one pixel too low.
TEST(HfcPopupMenuLong, AMenuThatFitsDoesNotScroll) {
  const platform::SPopupMenu menu = Numbered(23);
  CMenuTracker fits(menu, 10, 10, -1, 640, 2 * CMenuTracker::kBorder + 23 * CMenuTracker::kItemHeight);
  EXPECT_EQ(fits.Panels()[0].height, fits.Panels()[0].contentHeight);
  EXPECT_FALSE(fits.Panels()[0].CanScrollDown());
  CMenuTracker oneShort(menu, 10, 10, -1, 640, 2 * CMenuTracker::kBorder + 23 * CMenuTracker::kItemHeight - 1);
  EXPECT_TRUE(oneShort.Panels()[0].CanScrollDown());
}

}  // namespace

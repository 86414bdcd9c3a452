// The browsers' list from the factory: the arrow keys in both flow orders,
// Return, hold mode, the mouse, and the cells read from the composed pixels.
// The listener applies each select request, as the browsers do.

#include "editor/controls/PVQCtrlList.h"

#include "tests/editor/controls/EditorControlFixtures.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using ctltest::Log;

// Stands in for a browser. The list asks for a selection change through its listener, so the
// selected index the tests read after a key or a click depends on this class setting the item
// itself. Select requests and unhandled keys become readable log lines. Other events go to the
// base recorder, which logs them in forms such as "event 1 0".
class CListRecorder : public ctltest::CRecorder {
public:
  bool OnHfcCtrlEvent(CHfcControl* c, int event, int argument, void* data) override {
    if (event == CHfcCtrlList::kEventSelect) {
      auto* item = static_cast<CHfcCtrlListItem*>(data);
      // Sets the flag on the item the request carries; a nonzero argument means on. Without this
      // the log would still fill, but the arrow key tests would find the selection unmoved.
      item->SetSelected(argument != 0);
      c->mNeedsRedraw = true;
      Add("select " + std::to_string(item->mIndex) + (argument ? " on" : " off"));
      return false;
    }
    if (event == CHfcCtrlList::kEventKey) {
      const auto* key = static_cast<const tagHfcCtrlListKeyParam*>(data);
      Add("key " + std::to_string(argument) + " " + std::to_string(key->code) + " " + std::to_string(key->value));
      return false;
    }
    return CRecorder::OnHfcCtrlEvent(c, event, argument, data);
  }
};

class PVQCtrlListTest : public edtest::CEditorWindowTest {
protected:
  // 3 columns × 4 lines of 40 × 12 pixels; `count` items "0", "1", ...
  CPVQCtrlList* List(int count, bool columnMajor, int scheme = 0) {
    CPVQCtrlList* list = Own(factory.CreateListControl(10, 10, 120, 48, scheme, 3, 4, columnMajor, 3));
    EXPECT_NE(list, nullptr);
    for (int i = 0; i < count; ++i) list->AddItem()->SetCaption(std::to_string(i).c_str());
    list->mListener = &lrec;
    list->SetFocus(0);
    return list;
  }
  void Key(uint8_t ch, int32_t code = 0) { host.Key(platform::EHostKeyEvent::kDown, ch, code, 0); }
  // Writes the flags directly, without a select request, so the log stays empty. An index that
  // matches no item, such as -1, clears the selection.
  static void Select(CPVQCtrlList* list, int index) {
    for (int i = 0; i < list->GetNumItems(); ++i) list->GetItem(i)->SetSelected(i == index);
  }
  CListRecorder lrec;
};

TEST_F(PVQCtrlListTest, FactoryRecordBySchemeAndRefusals) {
  CPVQCtrlList* list = List(0, false, 1);
  EXPECT_EQ(list->mRect.left, 10) << "placed without the origin";
  EXPECT_TRUE(list->GetProportional());
  EXPECT_EQ(list->GetFont(), Font("FontGeneva9ForControls"));
  EXPECT_EQ(list->GetTextColor(), 0xffffffffu);
  EXPECT_EQ(list->mFocusColor, 0u);
  EXPECT_FLOAT_EQ(list->mDisabledAlpha, 0.25f);
  // Schemes 0, 1 and 2 are used in these tests; 3 and -1 lie just outside them on either side.
  EXPECT_EQ(factory.CreateListControl(10, 10, 120, 48, 3, 3, 4, false, 3), nullptr);
  EXPECT_EQ(factory.CreateListControl(10, 10, 120, 48, -1, 3, 4, false, 3), nullptr);
  EXPECT_EQ(factory.CreateListControl(10, 10, 120, 48, 0, 0, 4, false, 3), nullptr) << "no columns";
  EXPECT_EQ(factory.CreateListControl(10, 10, 120, 48, 0, 3, 0, false, 3), nullptr) << "no lines";
  EXPECT_EQ(factory.CreateListControl(10, 10, 0, 48, 0, 3, 4, false, 3), nullptr);
  CPVQCtrlList bare;
  EXPECT_FALSE(bare.CreateEx(nullptr, 1, 0));
}

// Each case starts from a selection (-1 none) and presses one key.
struct SKeyCase {
  bool columnMajor;
  int selected;
  // 28 is left, 29 right, 30 up and 31 down.
  int key;
  int picked;  // -1: unhandled
};

// Row-major: left and right by one, up and down by a line (3 items).
// Column-major: left and right by a column (4 items), up and down by one.
TEST_F(PVQCtrlListTest, ArrowKeysInBothFlowOrders) {
  // With 10 items, row-major 4 goes up to 1 and down to 7. A move past either end leaves the
  // selection alone: down from 7 would be 10, and column-major right from 7 would be 11. With
  // nothing selected, right and down both pick item 0.
  const SKeyCase cases[] = {
      {false, -1, 29, 0}, {false, -1, 31, 0}, {false, 4, 28, 3},  {false, 4, 29, 5},  {false, 4, 30, 1},
      {false, 4, 31, 7},  {false, 0, 28, 0},  {false, 9, 29, 9},  {false, 1, 30, 1},  {false, 8, 31, 8},
      {false, 7, 31, 7},  {true, 5, 28, 1},   {true, 5, 29, 9},   {true, 5, 30, 4},   {true, 5, 31, 6},
      {true, 2, 28, 2},   {true, 7, 29, 7},   {true, 0, 30, 0},   {true, 9, 31, 9},   {false, 4, 65, -1},
  };
  for (const SKeyCase& c : cases) {
    CPVQCtrlList* list = List(10, c.columnMajor);
    Select(list, c.selected);
    Key(static_cast<uint8_t>(c.key));
    const int now = list->GetSelectedItemIndex();
    if (c.picked < 0) {
      EXPECT_EQ(now, c.selected);
      // An unhandled key reaches the listener with the selected index, the character and the value
      // 0, for example "key 4 65 0".
      EXPECT_EQ(lrec.Take(), Log{"key " + std::to_string(c.selected) + " " + std::to_string(c.key) + " 0"});
    } else {
      EXPECT_EQ(now, c.picked) << (c.columnMajor ? "column-major " : "row-major ") << c.selected << " key " << c.key;
      // Empties the log, so that a later case that compares it exactly does not see these
      // requests.
      lrec.Take();
    }
    // The next case builds its list at the same place, so this one goes first.
    list->Destroy();
  }
}

TEST_F(PVQCtrlListTest, UpAndDownSkipDisabledItemsLeftAndRightDoNot) {
  CPVQCtrlList* list = List(12, false);
  list->SetItemEnabled(4, false);
  list->SetItemEnabled(7, false);
  Select(list, 1);
  Key(31);
  // Down adds 3 until it meets an enabled item: 1, 4, 7, 10. Up walks the same way back.
  EXPECT_EQ(list->GetSelectedItemIndex(), 10) << "over 4 and 7";
  Key(30);
  EXPECT_EQ(list->GetSelectedItemIndex(), 1);
  Select(list, 3);
  Key(29);  // onto the disabled 4: refused by the select request
  EXPECT_EQ(list->GetSelectedItemIndex(), 3);
  // The edge stops the skipping: 1 from 4 is all there is above.
  list->SetItemEnabled(1, false);
  // Items 4 and 7 are still disabled, so up passes 7 and 4 and arrives at 1. Another step would be
  // -2, so the walk ends there.
  Select(list, 10);
  Key(30);
  EXPECT_EQ(list->GetSelectedItemIndex(), 10) << "the last position reached, 1, is disabled";
}

TEST_F(PVQCtrlListTest, ReturnConfirmsTheSelectionOrGoesOnUnhandled) {
  CPVQCtrlList* list = List(5, false);
  Key(13);
  EXPECT_EQ(lrec.Take(), Log{"key -1 13 0"});
  Select(list, 2);
  Key(13);
  // The selected item is switched off and on again before the Enter event. In "event 2 2" the
  // first number is the event and the second the item. The extra parentheses keep the macro from
  // splitting the list at its commas.
  EXPECT_EQ(lrec.Take(), (Log{"select 2 off", "select 2 on", "event 2 2"}));
  list->SetItemEnabled(2, false);
  Key(13);
  EXPECT_EQ(lrec.Take(), Log{}) << "a disabled item: no request, no Enter";
}

TEST_F(PVQCtrlListTest, KeyBeyondTheShownLinesAsksToScroll) {
  // 3 columns by 4 lines show items 0 to 11, so down from 10 lands on 13, in the fifth line.
  CPVQCtrlList* list = List(20, false);
  Select(list, 10);
  Key(31);
  // The scroll request, event 4 with the item's index, comes after the selection has moved and
  // before event 1.
  EXPECT_EQ(lrec.Take(), (Log{"select 10 off", "select 13 on", "event 4 13", "event 1 0"}));
  EXPECT_EQ(list->GetSelectedItem(), list->GetItem(13));
}

TEST_F(PVQCtrlListTest, HoldModeMovesBetweenHeldItems) {
  CPVQCtrlList* list = List(10, false);
  list->SetHoldEnabled(true);
  for (int i : {2, 6}) list->GetItem(i)->SetHold(true);
  Key(29);
  EXPECT_EQ(list->GetSelectedItemIndex(), -1);
  // In hold mode right is not handled, and goes to the listener like any other unknown key.
  EXPECT_EQ(lrec.Take(), Log{"key -1 29 0"});
  Key(31);
  EXPECT_EQ(list->GetSelectedItemIndex(), 2);
  Key(31);
  EXPECT_EQ(list->GetSelectedItemIndex(), 6);
  lrec.Take();
  Key(31);  // none after
  EXPECT_EQ(list->GetSelectedItemIndex(), 6);
  // Down with no held item after 6 is swallowed: neither a select request nor an unhandled key is
  // logged.
  EXPECT_EQ(lrec.Take(), Log{});
  Key(30);
  EXPECT_EQ(list->GetSelectedItemIndex(), 2);
}

TEST_F(PVQCtrlListTest, PressSelectsTakesFocusRightPressDoesNothing) {
  CPVQCtrlList* list = List(6, false);
  // The helper gave the list the focus; without this the check after the press would prove
  // nothing.
  list->ReleaseFocus();
  Down(list->mRect.left + 45, list->mRect.top + 15);  // item 4
  EXPECT_EQ(lrec.Take(), (Log{"select 4 on", "event 1 0"}));
  EXPECT_TRUE(list->IsFocused());
  Up(list->mRect.left + 45, list->mRect.top + 15);
  EXPECT_EQ(lrec.Take(), Log{"hook up"}) << "the release adds nothing";
  RDown(list->mRect.left + 5, list->mRect.top + 5);
  EXPECT_EQ(lrec.Take(), Log{});
  EXPECT_EQ(list->GetSelectedItemIndex(), 4);
}

TEST_F(PVQCtrlListTest, CommandClickTogglesOnRelease) {
  // The factory's lists select one item: this one selects several.
  tagPVQCtrlListParamEx r{};
  r.x = 10, r.y = 100, r.w = 120, r.h = 48, r.font = Font("FontGeneva9ForControls")->bmp, r.columns = 3, r.rows = 4;
  r.multipleSelection = 1, r.proportional = true, r.fontInfo = Font("FontGeneva9ForControls");
  auto* multi = new CPVQCtrlList;
  ASSERT_TRUE(multi->CreateEx(&r, 4, 0));
  Own(multi);
  for (int i = 0; i < 6; ++i) multi->AddItem()->SetCaption("x");
  multi->mListener = &lrec;
  Select(multi, 0);
  Down(multi->mRect.left + 5, multi->mRect.top + 15, kHfcModCommand);  // item 3
  // The press with the command key leaves the selection alone; the toggle follows the release, and
  // item 0 stays selected beside item 3.
  EXPECT_EQ(lrec.Take(), Log{});
  Up(multi->mRect.left + 5, multi->mRect.top + 15, kHfcModCommand);
  EXPECT_EQ(lrec.Take(), (Log{"hook up", "select 3 on", "event 1 0"}));
  EXPECT_TRUE(multi->GetItem(0)->mSelected);
  EXPECT_TRUE(multi->GetItem(3)->mSelected);
}

// Cells: the selected fill of the scheme, a disabled caption plainly dimmer
// (and still readable: HfcDisabledTextColour), and a character 13 as a
// 40-pixel stop.
TEST_F(PVQCtrlListTest, CellsFromTheComposedPixels) {
  CPVQCtrlList* list = Own(factory.CreateListControl(10, 10, 240, 48, 2, 1, 4, false, 3));
  ASSERT_NE(list, nullptr);
  list->mListener = &lrec;
  for (const char* caption : {"WWW", "WWW", "\rW", "W"}) list->AddItem()->SetCaption(caption);
  list->GetItem(0)->SetSelected(true);
  const int left = list->mRect.left, top = list->mRect.top;
  // Taken in the second line, to the right of its short caption, where the item has no fill. This
  // one pixel is the reference for every contrast below, so the background must be even under the
  // list.
  const uint32_t page = background->GetPixel(left + 100, top + 15);
  EXPECT_EQ(Pixel(list, left + 100, top + 3), 0xff587530u) << "the selected fill";
  EXPECT_EQ(Pixel(list, left + 100, top + 15), page) << "no fill";
  // How far a part of a line stands out from the page.
  const auto contrast = [&](int x0, int x1, int row) {
    int most = 0;
    // Draws again on each call, so that an item disabled between two calls is measured in its new
    // state.
    list->Update(true, false);
    for (int y = top + 12 * row; y < top + 12 * (row + 1); ++y) {
      for (int x = x0; x < x1; ++x) {
        most = std::max(most, guitest::ChannelDistance(layer.GetBuffer()->GetBmp()->GetPixel(x, y), page));
      }
    }
    return most;
  };
  const int enabled = contrast(left, left + 20, 1);
  list->SetItemEnabled(1, false);
  const int disabled = contrast(left, left + 20, 1);
  EXPECT_GT(disabled, 0);
  // Whole-number form of "below three quarters": an enabled contrast of 200 asks for a disabled
  // one under 150.
  EXPECT_LT(disabled * 4, enabled * 3) << "plainly dimmer";
  EXPECT_EQ(contrast(left, left + 39, 2), 0) << "nothing before the stop";
  EXPECT_GT(contrast(left + 40, left + 52, 2), 0) << "the W at 40";
}

}  // namespace

/*
 * Exercises CHfcCtrlList as a grid of items: adding and moving them, selecting by mouse and
 * keyboard, scrolling and drawing. The list does not select on its own during input but asks its
 * owner through select events. COwner logs each request and applies it at once, so Selected shows
 * the outcome while the log shows the order. Direct calls such as SetItemSelected bypass the owner
 * and leave no entry, which lets tests prepare a selection quietly. The drawing tests read the
 * layer's buffer and the count of cells drawn.
 */
#include "gui/controls/HfcCtrlList.h"

#include "gui/HfcOffscreenContext.h"
#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using ctltest::Log;

// An owner that applies select requests at once, as the editor's browsers do.
class COwner : public ctltest::CRecorder {
public:
  // Returning true tells the list that the event was handled. Events not named here go to the base
  // recorder, which logs them by number and argument.
  bool OnHfcCtrlEvent(CHfcControl* c, int event, int argument, void* pointer) override {
    auto* list = static_cast<CHfcCtrlList*>(c);
    if (event == CHfcCtrlList::kEventSelect) {
      auto* item = static_cast<CHfcCtrlListItem*>(pointer);
      Add("select " + std::to_string(item->mIndex) + " " + std::to_string(argument));
      // The request takes effect inside the callback, so the list already sees the new selection
      // when it goes on with the same click or key.
      list->SetItemSelected(item->mIndex, argument != 0);
      return true;
    }
    if (event == CHfcCtrlList::kEventDrag) {
      auto* d = static_cast<tagHfcCtrlListDragParam*>(pointer);
      Add("drag " + std::to_string(d->index) + " at " + std::to_string(d->x) + "," + std::to_string(d->y) +
          " offset " + std::to_string(d->dx) + "," + std::to_string(d->dy));
      return true;
    }
    if (event == CHfcCtrlList::kEventContext) {
      auto* p = static_cast<tagHfcPoint*>(pointer);
      Add("context " + std::to_string(argument) + " at " + std::to_string(p->x) + "," + std::to_string(p->y));
      return true;
    }
    return CRecorder::OnHfcCtrlEvent(c, event, argument, pointer);
  }
};

// A grid of 4 columns and 3 rows of 20 x 10 cells at (50, 50) with 11 items.
class CListTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    font = ctltest::GlyphStrip(4, 8);
    param = {};
    param.x = 50, param.y = 50, param.w = 80, param.h = 30, param.font = font.get();
    param.columns = 4, param.rows = 3, param.multipleSelection = 1, param.drag = 1, param.showIcons = 1;
    param.selectedColor = 0xFF0000FF, param.holdColor = 0xFF00FF00, param.dropTargetColor = 0xFFFF0000;
  }
  void Make(int items = 11) {
    // The list must exist before items are added, because the record sets the item limit. The
    // captions are the item indexes, so a cell can be recognised by its text.
    ASSERT_TRUE(list.Create(&param, 1, 0));
    list.mListener = &owner;
    layer.AddControl(&list, false);
    list.Show(false);
    for (int i = 0; i < items; ++i) list.AddItem()->SetCaption(std::to_string(i).c_str());
  }
  // The window point at the centre of item i's cell (first line 0).
  int X(int i) { return 50 + (i % 4) * 20 + 10; }
  int Y(int i) { return 50 + (i / 4) * 10 + 5; }
  Log Selected() {
    Log out;
    // Reads the state from the list and not from the log, in index order, as texts that can be
    // compared with a Log.
    for (int i = 0; i < list.GetNumItems(); ++i) {
      if (list.GetItemSelected(i)) out.push_back(std::to_string(i));
    }
    return out;
  }

  std::unique_ptr<CHfcBmp> font;
  tagHfcCtrlListParam param{};
  CHfcCtrlList list;
  COwner owner;
};

TEST_F(CListTest, CreateRefusesUnusableRecords) {
  EXPECT_FALSE(list.Create(nullptr, 1, 0));
  for (auto spoil : {+[](tagHfcCtrlListParam& p) { p.font = nullptr; }, +[](tagHfcCtrlListParam& p) { p.w = 0; },
                     +[](tagHfcCtrlListParam& p) { p.h = 0; }, +[](tagHfcCtrlListParam& p) { p.columns = 0; },
                     +[](tagHfcCtrlListParam& p) { p.rows = 0; }}) {
    auto p = param;
    spoil(p);
    EXPECT_FALSE(list.Create(&p, 1, 0));
  }
  // One column and one row are the smallest grid that is accepted.
  auto p = param;
  p.columns = p.rows = 1;
  EXPECT_TRUE(list.Create(&p, 1, 0));
}

TEST_F(CListTest, LinesRoundHalfUp) {
  // The count is (items + 2) / 4 rounded down: 5 items give 1 line and 6 give 2.
  Make(5);
  EXPECT_EQ(list.GetNumLines(), 1);
  list.AddItem();
  EXPECT_EQ(list.GetNumLines(), 2);
  EXPECT_EQ(list.GetNumViewLines(), 3);
  EXPECT_EQ(list.GetNumViewItems(), 12);
  EXPECT_EQ(list.GetItemLine(5), 1);
}

TEST_F(CListTest, ItemLimitAndIndexes) {
  param.maxItems = 3;
  Make(0);
  EXPECT_NE(list.AddItem(), nullptr);
  EXPECT_NE(list.InsertItem(0), nullptr);
  EXPECT_EQ(list.InsertItem(-1), nullptr);
  EXPECT_NE(list.InsertItem(99), nullptr) << "past the end appends";
  EXPECT_EQ(list.AddItem(), nullptr) << "at the limit";
  list.GetItem(0)->SetCaption("a");
  list.GetItem(2)->SetCaption("c");
  // The two items change places and the ones between stay: a, empty, c becomes c, empty, a. Their
  // mIndex follows the new positions.
  EXPECT_TRUE(list.MoveItem(2, 0));
  EXPECT_STREQ(list.GetItem(2)->Caption(), "a");
  EXPECT_EQ(list.GetItem(2)->mIndex, 2);
  EXPECT_FALSE(list.MoveItem(3, 0));
  EXPECT_FALSE(list.DeleteItem(3));
  // The items behind the deleted one move up and are renumbered, so index 2 is now past the end.
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItem(1)->mIndex, 1);
  EXPECT_EQ(list.GetItem(2), nullptr);
}

TEST_F(CListTest, CaptionsAreCutAndAlwaysTerminated) {
  CHfcCtrlListItem item;
  EXPECT_EQ(item.GetCaption(nullptr, 10), nullptr);
  char small[4];
  EXPECT_EQ(item.GetCaption(small, 4), nullptr) << "no caption";
  const std::string longText(300, 'x');
  item.SetCaption(longText.c_str());
  EXPECT_EQ(std::string(item.Caption()), std::string(256, 'x'));
  item.mDirty = false;
  // The caption is cut to 256 characters before it is compared, so a difference behind that does
  // not mark the item dirty.
  item.SetCaption((std::string(256, 'x') + "tail").c_str());
  EXPECT_FALSE(item.mDirty) << "the first 256 characters are unchanged";
  char buffer[300];
  // Filling the buffer with a visible character makes a missing terminator show as a longer text.
  std::memset(buffer, '#', sizeof buffer);
  // The size includes the terminator: 256 leaves room for 255 characters, and 257 is the first
  // size that holds the full caption.
  ASSERT_NE(item.GetCaption(buffer, 256), nullptr);
  EXPECT_EQ(std::strlen(buffer), 255u) << "a full caption stays terminated";
  ASSERT_NE(item.GetCaption(buffer, 257), nullptr);
  EXPECT_EQ(std::strlen(buffer), 256u);
  ASSERT_NE(item.GetCaption(buffer, 300), nullptr);
  EXPECT_EQ(std::strlen(buffer), 256u);
  item.SetCaption("ab");
  ASSERT_NE(item.GetCaption(small, 4), nullptr);
  EXPECT_STREQ(small, "ab");
}

TEST_F(CListTest, PlainClickSelectsOneItem) {
  Make();
  Down(X(2), Y(2));
  Up(X(2), Y(2));
  // The press selects the item. The release then clears the selection and selects the item again,
  // which is why the request appears twice.
  EXPECT_EQ(owner.Take(), (Log{"select 2 1", "event 1 0", "hook up", "select 2 0", "select 2 1", "event 1 0"}));
  EXPECT_EQ(Selected(), Log{"2"});
}

TEST_F(CListTest, ClickOnASelectedItemOfAMultipleSelection) {
  Make();
  // Set directly and not by clicks, so the owner's log stays empty.
  for (int i : {1, 2, 3}) list.SetItemSelected(i, true);
  Down(X(2), Y(2));
  EXPECT_EQ(Selected(), (Log{"1", "2", "3"})) << "the press keeps the selection";
  Up(X(2), Y(2));
  EXPECT_EQ(Selected(), Log{"2"}) << "the release selects it alone";
  for (int i : {1, 3}) list.SetItemSelected(i, true);
  owner.Take();
  Down(X(2), Y(2));
  Move(X(2) + 2, Y(2) + 1);
  EXPECT_EQ(owner.Take(), Log{}) << "3 pixels are not a drag yet";
  // A drag starts when the horizontal and vertical distances add up to 4. The offset runs from the
  // mouse to the cell's corner: 90 - 102 = -12 and 50 - 57 = -7.
  Move(X(2) + 2, Y(2) + 2);
  Up(X(2) + 2, Y(2) + 2);
  EXPECT_EQ(owner.Take(), (Log{"drag 2 at 102,57 offset -12,-7", "hook up"}));
  EXPECT_EQ(Selected(), (Log{"1", "2", "3"})) << "a drag keeps the selection";
}

TEST_F(CListTest, CommandClickTogglesAtTheRelease) {
  Make();
  list.SetItemSelected(1, true);
  // The press must leave the selection alone; item 2 joins it when the button comes up.
  Down(X(2), Y(2), kHfcModCommand);
  EXPECT_EQ(Selected(), Log{"1"});
  Up(X(2), Y(2), kHfcModCommand);
  EXPECT_EQ(Selected(), (Log{"1", "2"}));
  Down(X(1), Y(1), kHfcModCommand);
  Up(X(1), Y(1), kHfcModCommand);
  EXPECT_EQ(Selected(), Log{"2"});
  list.SetHoldEnabled(true);
  // Of the two items clicked below, 5 has hold and toggles, while 4 has none and stays unselected.
  list.GetItem(5)->SetHold(true);
  for (int i : {4, 5}) {
    Down(X(i), Y(i), kHfcModCommand);
    Up(X(i), Y(i), kHfcModCommand);
  }
  EXPECT_EQ(Selected(), (Log{"2", "5"})) << "in hold mode only items with hold toggle";
}

TEST_F(CListTest, ShiftClickSelectsARange) {
  Make();
  Down(X(3), Y(3), kHfcModShift);
  Up(X(3), Y(3), kHfcModShift);
  EXPECT_EQ(Selected(), (Log{"0", "1", "2", "3"})) << "from item 0 without a selection";
  list.ClearItemSelected();
  list.SetItemSelected(6, true);
  // Without a release in between, this shows that the range is already selected at the press.
  Down(X(4), Y(4), kHfcModShift);
  EXPECT_EQ(Selected(), (Log{"4", "5", "6"})) << "downwards from the first selected";
}

TEST_F(CListTest, ControlClickSendsTheContextEventAndSelects) {
  Make();
  Down(X(5), Y(5), kHfcModControl);
  EXPECT_EQ(owner.Take(), (Log{"context 5 at 80,65", "select 5 1", "event 1 0"}));
}

TEST_F(CListTest, RightClick) {
  Make();
  list.SetItemSelected(1, true);
  list.SetItemSelected(2, true);
  // A right press settles the selection at once, and the context event follows at the release.
  RDown(X(2), Y(2));
  EXPECT_EQ(Selected(), (Log{"1", "2"})) << "a selected item keeps the selection";
  RUp(X(2), Y(2));
  EXPECT_EQ(owner.Take(), (Log{"hook rdown", "context 2 at 100,55"}));
  RDown(X(7), Y(7));
  EXPECT_EQ(Selected(), Log{"7"});
  // Released below the list, which ends at y 80.
  RUp(100, 100);
}

TEST_F(CListTest, DoubleClickActivates) {
  Make();
  Double(X(3), Y(3));
  EXPECT_EQ(owner.Take(), (Log{"select 3 1", "event 2 3"}));
  list.SetItemEnabled(4, false);
  Double(X(4), Y(4));
  EXPECT_EQ(owner.Take(), Log{}) << "a disabled item is neither selected nor activated";
}

TEST_F(CListTest, ArrowKeysStayInsideTheItems) {
  Make();
  struct SCase {
    int from, code, to;
  };
  // Codes 37 to 40 are left, up, right and down. A step that would leave the 11 items is dropped:
  // down from 9 would be 13, up from 1 would be -3. Without a selection each tested arrow selects
  // item 0.
  const SCase cases[] = {{-1, 40, 0}, {-1, 37, 0}, {9, 40, 9}, {5, 40, 9}, {9, 38, 5}, {10, 39, 10},
                         {10, 37, 9}, {0, 37, 0}, {1, 38, 1}};
  for (const SCase& c : cases) {
    list.ClearItemSelected();
    if (c.from >= 0) list.SetItemSelected(c.from, true);
    EXPECT_TRUE(list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), c.code, 0));
    EXPECT_EQ(list.GetSelectedItemIndex(), c.to) << c.from << " " << c.code;
  }
  param.columnMajor = 1;
  CHfcCtrlList cm;
  ASSERT_TRUE(cm.Create(&param, 2, 0));
  COwner other;
  cm.mListener = &other;
  for (int i = 0; i < 11; ++i) cm.AddItem();
  cm.SetItemSelected(4, true);
  // In column order left and right move by the 3 rows of a column, so 4 becomes 7, and down moves
  // by one item.
  cm.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 39, 0);
  EXPECT_EQ(cm.GetSelectedItemIndex(), 7) << "across a column of 3";
  cm.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 40, 0);
  EXPECT_EQ(cm.GetSelectedItemIndex(), 8);
}

TEST_F(CListTest, KeysScrollReturnAndTheRest) {
  Make(20);
  list.SetItemSelected(11, true);
  owner.Take();
  list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 40, 0);
  EXPECT_EQ(owner.Take(), (Log{"select 11 0", "select 15 1", "event 4 15", "event 1 0"}));
  // Return selects the current item again and sends event 2, the same event that a double click
  // sends.
  EXPECT_TRUE(list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 13, 0));
  EXPECT_EQ(owner.Take(), (Log{"select 15 0", "select 15 1", "event 2 15"}));
  // A key the list has no use for is passed to the owner with the selected index, and the false
  // result leaves it to others.
  EXPECT_FALSE(list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 65, 7));
  EXPECT_EQ(owner.Take(), Log{"event 7 15"});
}

TEST_F(CListTest, HoldModeKeysMoveBetweenHeldItems) {
  Make();
  list.SetHoldEnabled(true);
  for (int i : {3, 6, 9}) list.GetItem(i)->SetHold(true);
  // In hold mode the arrows skip items without hold, so the step is from 3 to 6 and not by the 4
  // columns.
  list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 40, 0);
  EXPECT_EQ(list.GetSelectedItemIndex(), 3);
  list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 40, 0);
  EXPECT_EQ(list.GetSelectedItemIndex(), 6);
  list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 38, 0);
  EXPECT_EQ(list.GetSelectedItemIndex(), 3);
  list.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 38, 0);
  EXPECT_EQ(list.GetSelectedItemIndex(), 3) << "no held item before";
}

TEST_F(CListTest, Scrolling) {
  param.rows = 3;
  Make(40);
  list.AutoScroll(17, 1);
  EXPECT_EQ(list.GetCurrentLine(), 3) << "line 4 paged down to a multiple of 3";
  list.AutoScroll(17, 0);
  EXPECT_EQ(list.GetCurrentLine(), 3) << "already in view";
  list.AutoScroll(39, 0);
  EXPECT_EQ(list.GetCurrentLine(), 7);
  list.AutoScroll(0, 0);
  EXPECT_EQ(list.GetCurrentLine(), 0);
  list.AutoScroll(39, 2);
  EXPECT_EQ(list.GetCurrentLine(), 0) << "other modes do nothing";
  EXPECT_FALSE(list.CheckNeedScroll(11));
  EXPECT_TRUE(list.CheckNeedScroll(12));
  // Setting the line directly is limited by the last line, 9, and not by the last full view, which
  // would start at 7.
  list.SetCurrentLine(100);
  EXPECT_EQ(list.GetCurrentLine(), 9);
  list.SetCurrentLine(-3);
  EXPECT_EQ(list.GetCurrentLine(), 0);
  list.SetCurrentLine(1);
  EXPECT_EQ(list.PointToIndex(0, 0), 4);
  EXPECT_EQ(list.IndexToViewIndex(3), -1);
}

TEST_F(CListTest, RedrawsOnlyChangedCellsWhenFewChanged) {
  Make();
  list.Update(true, false);
  EXPECT_EQ(list.mCellsDrawn, 11);
  // The counter adds up over updates, so it is cleared before each measured one.
  list.mCellsDrawn = 0;
  list.SetItemSelected(3, true);
  list.Update(false, false);
  EXPECT_EQ(list.mCellsDrawn, 1);
  EXPECT_EQ(Pixel(&list, X(3), 50), 0xFF0000FFu) << "the selected fill";
  list.mCellsDrawn = 0;
  for (int i = 0; i < 4; ++i) list.GetItem(i)->SetCaption("x");
  list.mNeedsRedraw = true;  // the owner marks the list after changing items
  list.Update(false, false);
  EXPECT_EQ(list.mCellsDrawn, 4) << "four changed: one by one";
  list.mCellsDrawn = 0;
  // The text must differ from the x set before, as an unchanged caption would leave the items
  // clean.
  for (int i = 0; i < 5; ++i) list.GetItem(i)->SetCaption("y");
  list.mNeedsRedraw = true;
  list.Update(false, false);
  EXPECT_EQ(list.mCellsDrawn, 11) << "five changed: the whole list";
}

TEST_F(CListTest, CellContents) {
  Make(3);
  auto icon = guitest::Filled(3, 4, 0xFF112233);
  list.GetItem(0)->SetCaption("AB");
  list.GetItem(1)->SetVisible(false);
  list.GetItem(2)->SetIcon(icon.get());
  list.SetItemDropTarget(2, true);
  list.Update(true, false);
  // Reads the buffer directly, because one full update covers all the cells checked here.
  auto* buffer = layer.GetBuffer()->GetBmp();
  // Centred: 2 characters of 4 in a cell of 20 start at 6; text y is 5 - 4 = 1.
  EXPECT_EQ(buffer->GetPixel(50 + 6, 51), guitest::Coded('A', 0));
  EXPECT_EQ(buffer->GetPixel(50 + 10, 51), guitest::Coded('B', 0));
  EXPECT_EQ(buffer->GetPixel(50 + 5, 51) & 0xFFFFFF, 0u);
  // Its single character would cover 78 to 81, so x 79 would show it if the item were drawn.
  EXPECT_EQ(buffer->GetPixel(70 + 9, 51) & 0xFFFFFF, 0u) << "the invisible item is not drawn";
  EXPECT_EQ(buffer->GetPixel(90, 50), 0xFFFF0000u) << "the drop-target frame";
  // An icon 4 high in a cell of 10 starts at row 3. It lies over the left edge of the drop-target
  // frame.
  EXPECT_EQ(buffer->GetPixel(90, 53), 0xFF112233u) << "the icon at the left, centred";
  // There is one drop target at a time, so choosing item 0 takes the mark from item 2.
  list.SetItemDropTarget(0, true);
  EXPECT_EQ(list.GetDropTargetItemIndex(), 0);
  EXPECT_FALSE(list.GetItemDropTarget(2));
  // The image has the size of one cell, 20 x 10, and the item is drawn from its corner at (0, 0).
  CHfcOffscreenContext image(20, 10);
  list.DrawDragImage(&image, 0);
  EXPECT_EQ(image.GetBmp()->GetPixel(0, 0), 0xFF00FF00u) << "the drag image in the hold colour";
}

}  // namespace

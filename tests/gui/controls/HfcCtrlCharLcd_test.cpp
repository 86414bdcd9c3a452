/*
 * Exercises a character display whose text can be edited in place. Entering an edit opens a buffer
 * on a range of columns; keys and edit calls change that buffer and the cursor, ConfirmEdit
 * reports the text to the listener, and losing the key focus ends the edit. Cursor and selection
 * positions are columns of the whole line, whereas the buffer begins at the edit start. Outside an
 * edit, a mouse drag changes an integer value instead.
 */
#include "gui/controls/HfcCtrlCharLcd.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::Log;

// An LCD of 8 columns of 6 x 8 cells at (20, 20), range 0..16383.
class CLcdTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    glyphs = ctltest::GlyphStrip(6, 8);
    param = CHfcCtrlCharLcd::sm_mInitParam;
    param.x = param.y = 20, param.w = 48, param.h = 0, param.strip = glyphs.get(), param.columns = 8;
    ASSERT_TRUE(lcd.Create(&param, 1, 0));
    Place(&lcd);
  }
  // The glyph shown in cell i.
  uint32_t Cell(int i) { return Pixel(&lcd, 20 + i * 6, 20); }
  // Cell i drawn nothing (only the cleared rectangle).
  bool Blank(int i) { return (Cell(i) >> 24) == 0; }
  // Opens an edit of the whole line on the text with the cursor at p.
  void EditAt(const char* text, int p) {
    lcd.SetPtrValue(const_cast<char*>(text), false);
    // The text must be set first, because the edit buffer is filled from it on entry. An end of -1
    // means the last column, here 7.
    lcd.EnterEdit(0, -1, false);
    lcd.SetEditCursor(p);
  }
  int X(int column) { return 20 + column * 6; }

  std::unique_ptr<CHfcBmp> glyphs;
  tagHfcCtrlCharLcdParam param{};
  CHfcCtrlCharLcd lcd;
};

TEST_F(CLcdTest, CreateRefusals) {
  CHfcCtrlCharLcd other;
  EXPECT_FALSE(other.Create(nullptr, 1, 0));
  // The plus turns each lambda into a plain function pointer; without it the three would have
  // different types and the list could not be deduced.
  for (auto spoil : {+[](tagHfcCtrlCharLcdParam& p) { p.strip = nullptr; },
                     +[](tagHfcCtrlCharLcdParam& p) { p.columns = 0; },
                     +[](tagHfcCtrlCharLcdParam& p) { p.lines = 0; }}) {
    auto p = param;
    spoil(p);
    EXPECT_FALSE(other.Create(&p, 1, 0));
  }
  EXPECT_EQ(lcd.GetHeight(), 8);
  EXPECT_EQ(lcd.GetMaxIntValue(), 16383);
}

TEST_F(CLcdTest, DoubleClickSelectsAndTypingClearsTheSelection) {
  lcd.SetPtrValue(const_cast<char*>("SINE"), true);
  EXPECT_FALSE(lcd.EnterEdit(0, -1, true));
  EXPECT_EQ(lcd.GetEditStart(), 0);
  EXPECT_EQ(lcd.GetEditEnd(), 7);
  EXPECT_EQ(lcd.GetCursor(), 7);
  EXPECT_FALSE(lcd.IsSelectionActive());
  Double(X(1), 22);
  Up(X(1), 22);
  EXPECT_TRUE(lcd.IsSelectionActive());
  int a = 0, b = 0;
  ASSERT_TRUE(lcd.GetEditSelect(&a, &b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 7);
  // With a selection active the key only clears the selected text; the X itself is not inserted.
  lcd.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 'X', 0);
  EXPECT_STREQ(lcd.GetEditBuf(), "");
  EXPECT_EQ(lcd.GetCursor(), 0);
  EXPECT_EQ(Cell(0), guitest::Coded(1, 0)) << "only the cursor";
  EXPECT_TRUE(Blank(1));
}

TEST_F(CLcdTest, OverwriteBackspaceAndDelete) {
  EditAt("SINEWAVE", 2);
  // Typing overwrites: Q replaces the N at column 2 and the cursor moves to 3. Backspace then
  // removes the Q and closes the gap, and delete takes the E under the cursor.
  lcd.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 'Q', 0);
  EXPECT_STREQ(lcd.GetEditBuf(), "SIQEWAVE");
  EXPECT_EQ(lcd.GetCursor(), 3);
  lcd.EditBackSpace();
  EXPECT_STREQ(lcd.GetEditBuf(), "SIEWAVE");
  EXPECT_EQ(lcd.GetCursor(), 2);
  lcd.EditDelete();
  EXPECT_STREQ(lcd.GetEditBuf(), "SIWAVE");
  lcd.SetEditCursor(0);
  lcd.EditBackSpace();
  EXPECT_STREQ(lcd.GetEditBuf(), "SIWAVE") << "nothing before the edit start";
}

TEST_F(CLcdTest, SelectionDeleteAndQueries) {
  EditAt("SINEWAVE", 0);
  EXPECT_FALSE(lcd.GetEditSelect(nullptr, nullptr)) << "start equals end";
  lcd.SetEditSelect(2, 4);
  for (int i = 0; i < 2; ++i) {
    int a = 0, b = 0;
    ASSERT_TRUE(lcd.GetEditSelect(&a, &b));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
  }
  lcd.SetEditSelect(1, 2);
  lcd.EditDelete();
  EXPECT_STREQ(lcd.GetEditBuf(), "SEWAVE");
  EXPECT_EQ(lcd.GetCursor(), 1);
  EXPECT_FALSE(lcd.IsSelectionActive());
  // 99 is limited to the range end 7, although the text has only 6 characters left, so the step
  // right gives 8.
  lcd.SetEditSelect(1, 99);
  lcd.EditIncrementCursor();
  EXPECT_EQ(lcd.GetCursor(), 8) << "collapsed onto the end, then one more";
  lcd.SetEditSelect(3, 5);
  lcd.EditDecrementCursor();
  EXPECT_EQ(lcd.GetCursor(), 3);
  lcd.EditSetCursorEnd();
  EXPECT_EQ(lcd.GetCursor(), 6);
  lcd.EditSetCursorStart();
  EXPECT_EQ(lcd.GetCursor(), 0);
}

TEST_F(CLcdTest, TypingPastTheEndOfTheRange) {
  EditAt("SINEWAVE", 7);
  lcd.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 'X', 0);
  EXPECT_EQ(lcd.GetCursor(), 8);
  lcd.Update(true, false);
  EXPECT_EQ(Cell(7), guitest::Coded('X', 0)) << "no cursor drawn behind the range";
  lcd.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 'Y', 0);
  EXPECT_STREQ(lcd.GetEditBuf(), "SINEWAVXY") << "stored one place behind the range";
  EXPECT_EQ(lcd.GetCursor(), 8);
}

TEST_F(CLcdTest, APressLeftOfTheRangeStaysInsideIt) {
  lcd.SetPtrValue(const_cast<char*>("ABCDEFGH"), false);
  lcd.EnterEdit(3, 6, false);
  EXPECT_STREQ(lcd.GetEditBuf(), "DEFGH");
  Down(X(0), 22);
  EXPECT_EQ(lcd.GetCursor(), 3) << "limited to the edit start";
  Up(X(0), 22);
  // Cursor 3 minus edit start 3 is index 0 of the buffer, so Z replaces the D.
  lcd.OnHfcKeyChar(static_cast<CHfcKey*>(nullptr), 'Z', 0);
  EXPECT_STREQ(lcd.GetEditBuf(), "ZEFGH") << "written inside the edit buffer";
  lcd.Update(true, false);
  EXPECT_EQ(Cell(2), guitest::Coded('C', 0));
  EXPECT_EQ(Cell(3), guitest::Coded('Z', 0));
  EXPECT_EQ(Cell(7), guitest::Coded('H', 0));
}

TEST_F(CLcdTest, SetEditBufKeepsATerminator) {
  lcd.SetEditBuf("ignored");
  EXPECT_EQ(lcd.GetEditBuf(), nullptr) << "not editing";
  lcd.EnterEdit(0, -1, false);
  // The limit is 1023 characters plus the terminator: 2000 are cut, 1023 fit exactly and 1022 stay
  // whole.
  const std::string longText(2000, 'k');
  lcd.SetEditBuf(longText.c_str());
  EXPECT_EQ(std::string(lcd.GetEditBuf()).size(), 1023u);
  lcd.SetEditBuf(std::string(1023, 'j').c_str());
  EXPECT_EQ(std::string(lcd.GetEditBuf()).size(), 1023u);
  lcd.SetEditBuf(std::string(1022, 'i').c_str());
  EXPECT_EQ(std::string(lcd.GetEditBuf()).size(), 1022u);
}

TEST_F(CLcdTest, ValueDragAndPressedMarker) {
  lcd.SetIntValue(100, false);
  Down(X(1), 22);
  Move(X(1), 17);
  Up(X(1), 17);
  // Five pixels up add 5 * 128 = 640 to 100. With shift a pixel counts 16, so the next drag
  // reports 100 + 5 * 16 = 180: it starts from 100 again, as the reported 740 did not become the
  // control's value.
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x80000000", "value 740", "end"}));
  Down(X(1), 22);
  Move(X(1), 17, kHfcModShift);
  Move(X(1), -200);
  Up(X(1), -200);
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x80000000", "value 180", "value 16383", "end"}));
}

TEST_F(CLcdTest, ConfirmAndBlink) {
  EditAt("SAW", 0);
  lcd.ConfirmEdit();
  EXPECT_EQ(rec.Take(), Log{"ptr SAW"});
  EXPECT_TRUE(lcd.IsEditing()) << "open until left";
  EXPECT_TRUE(lcd.IsCursorShown());
  // The cursor is hidden only once the idle time adds up to more than 250.
  lcd.OnIdle(250);
  EXPECT_TRUE(lcd.IsCursorShown());
  lcd.OnIdle(1);
  EXPECT_FALSE(lcd.IsCursorShown());
  lcd.OnHfcKeyLostFocus(static_cast<CHfcKey*>(nullptr));
  EXPECT_FALSE(lcd.IsEditing());
  lcd.ConfirmEdit();
  EXPECT_EQ(rec.Take(), Log{});
}

}  // namespace

#include "gui/controls/HfcCtrlCharEditText.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ctltest::Log;

class CCharEditTextTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    glyphs = ctltest::GlyphStrip(6, 8);
  }
  // A field at (20, 30) of 4 characters in 6 x 8 cells, range 0..100.
  tagHfcCtrlCharEditTextParam Plain() {
    tagHfcCtrlCharEditTextParam p{};
    p.x = 20, p.y = 30, p.font = glyphs.get(), p.lines = 1, p.characters = 4, p.max = 100, p.step = 5;
    return p;
  }
  tagHfcCtrlCharEditTextParamEx2 Ex2() {
    tagHfcCtrlCharEditTextParamEx2 p{};
    p.x = 20, p.y = 30, p.font = glyphs.get(), p.lines = 1, p.characters = 4, p.max = 100;
    p.selectionColor = 0xFF3F3F7F, p.cursorColor = 0xFFFFFFFF, p.dragFactor = 1.0, p.fineDragFactor = 0.1;
    p.reserved3 = 1;
    return p;
  }
  // A key as typed: character code and the host's key code.
  void Key(uint8_t ch, int32_t code = 0, uint32_t mods = 0) {
    host.Key(platform::EHostKeyEvent::kDown, ch, code, mods);
  }
  void Type(const char* text) {
    for (; *text; ++text) Key(static_cast<uint8_t>(*text));
  }

  std::unique_ptr<CHfcBmp> glyphs;
  CHfcCtrlCharEditText field;
};

TEST_F(CCharEditTextTest, CreateRefusesRecordsItCannotUse) {
  EXPECT_FALSE(field.Create(nullptr, 1, 0));
  EXPECT_FALSE(field.CreateEx(nullptr, 1, 0));
  EXPECT_FALSE(field.CreateEx2(nullptr, 1, 0));
  struct SBad {
    const char* name;
    void (*spoil)(tagHfcCtrlCharEditTextParamEx2&);
  };
  const SBad bad[] = {
      {"no font", [](tagHfcCtrlCharEditTextParamEx2& p) { p.font = nullptr; }},
      {"no lines", [](tagHfcCtrlCharEditTextParamEx2& p) { p.lines = 0; }},
      {"no characters", [](tagHfcCtrlCharEditTextParamEx2& p) { p.characters = 0; }},
      {"negative characters", [](tagHfcCtrlCharEditTextParamEx2& p) { p.characters = -1; }},
      {"proportional without font info", [](tagHfcCtrlCharEditTextParamEx2& p) { p.proportional = true; }},
  };
  for (const SBad& b : bad) {
    auto p = Ex2();
    b.spoil(p);
    EXPECT_FALSE(field.CreateEx2(&p, 1, 0)) << b.name;
    EXPECT_FALSE(field.mCreated) << b.name;
    EXPECT_EQ(field.GetPtrValue(), nullptr) << b.name;
  }
  auto p = Ex2();
  p.lines = 1, p.characters = 1;
  EXPECT_TRUE(field.CreateEx2(&p, 1, 0)) << "one line of one character is the least";
}

TEST_F(CCharEditTextTest, SizesFromTheCells) {
  auto plain = Plain();
  ASSERT_TRUE(field.Create(&plain, 7, 3));
  EXPECT_TRUE(guitest::Same(field.mRect, {20, 30, 44, 38}));
  EXPECT_EQ(field.mId, 7);
  EXPECT_EQ(field.mSubId, 3);
  EXPECT_EQ(field.mFocusMargin, 0);
  EXPECT_TRUE(field.mEnabled);
  EXPECT_FALSE(field.mVisible);
  CHfcCtrlCharEditText ex;
  auto p = Ex2();
  p.lines = 2;
  ASSERT_TRUE(ex.CreateEx2(&p, 1, 0));
  EXPECT_TRUE(guitest::Same(ex.mRect, {20, 30, 45, 46})) << "one more pixel, two lines";
  EXPECT_EQ(ex.mFocusMargin, 3);
  EXPECT_TRUE(ex.mTakeFocusOnClick);
  tagHfcBmpFontInfo font{};
  font.advance[static_cast<unsigned char>('W')] = 7;
  CHfcCtrlCharEditText prop;
  auto q = Ex2();
  q.proportional = true, q.fontInfo = &font;
  ASSERT_TRUE(prop.CreateEx2(&q, 1, 0));
  EXPECT_EQ(prop.GetWidth(), 4 * 7 - 1);
  EXPECT_EQ(font.bmp, glyphs.get()) << "the font info draws from the record's strip";
}

TEST_F(CCharEditTextTest, PlainDragStepsByTheStep) {
  auto p = Plain();
  ASSERT_TRUE(field.Create(&p, 1, 0));
  Place(&field);
  struct SCase {
    int start, dy, mods;
    Log want;
  };
  const SCase cases[] = {
      {7, -1, 0, {"begin", "value 10", "hook up", "end", "hook lost"}},
      {7, 1, 0, {"begin", "value 5", "hook up", "end", "hook lost"}},
      {7, -3, kHfcModShift, {"begin", "value 10", "hook up", "end", "hook lost"}},
      {98, -1, 0, {"begin", "value 100", "hook up", "end", "hook lost"}},
      {0, 1, 0, {"begin", "hook up", "end", "hook lost"}},
  };
  for (const SCase& c : cases) {
    field.SetIntValue(c.start, false);
    Down(25, 34);
    Move(25, 34 + c.dy, c.mods);
    Up(25, 34 + c.dy);
    EXPECT_EQ(rec.Take(), c.want) << c.start << " " << c.dy;
  }
}

TEST_F(CCharEditTextTest, CommandClickTakesTheDefaultAndStillDrags) {
  auto p = Plain();
  ASSERT_TRUE(field.Create(&p, 1, 0));
  Place(&field);
  rec.hasDefault = true, rec.defaultValue = 40;
  Down(25, 34, kHfcModCommand);
  EXPECT_EQ(field.GetIntValue(), 40);
  Move(25, 33);
  EXPECT_EQ(rec.Take(), (Log{"default?", "begin", "value 45"}));
}

TEST_F(CCharEditTextTest, ArrowKeysStepInsideTheRange) {
  auto p = Plain();
  ASSERT_TRUE(field.Create(&p, 1, 0));
  Place(&field);
  field.SetFocus(0);
  field.SetIntValue(0, false);
  Key(28, platform::kHostKeyLeft);
  Key(31, platform::kHostKeyDown);
  EXPECT_EQ(rec.Take(), Log{}) << "at the minimum";
  Key(30, platform::kHostKeyUp);
  Key(29, platform::kHostKeyRight);
  EXPECT_EQ(rec.Take(), (Log{"value 5", "value 5"}));
  field.SetIntValue(100, false);
  Key(30, platform::kHostKeyUp);
  EXPECT_EQ(rec.Take(), Log{}) << "at the maximum";
  Key(31, platform::kHostKeyDown);
  EXPECT_EQ(rec.Take(), Log{"value 95"});
}

TEST_F(CCharEditTextTest, DoubleClickTypeReturnCommits) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.SetPtrValue(const_cast<char*>("12"), false);
  Double(25, 34);
  ASSERT_TRUE(field.IsEditing());
  EXPECT_EQ(field.GetEngine()->GetSelectionEnd(), 2) << "the whole text is selected";
  Type("4x2");  // no filter: the owner decides what the text means
  Key(8, platform::kHostKeyBackspace);
  Key(8, platform::kHostKeyBackspace);
  Type("2");
  EXPECT_STREQ(static_cast<char*>(field.GetPtrValue()), "12") << "the stored text waits for the owner";
  Key(13, platform::kHostKeyReturn);
  EXPECT_EQ(rec.Take(), (Log{"hook dbl", "ptr 42"}));
  EXPECT_FALSE(field.IsEditing());
  EXPECT_FALSE(field.IsFocused());
}

// A field that edits on a double click: a single click takes the arrow keys
// but draws no frame, since a frame would promise typing that is not taken;
// the frame shows while the text is edited.
TEST_F(CCharEditTextTest, OnlyEditingDrawsTheFocusFrameWhereADoubleClickEdits) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  const int frameX = field.mRect.left - 1, frameY = field.mRect.top - 1;
  const uint32_t bare = Pixel(&field, frameX, frameY);
  Down(25, 34);
  Up(25, 34);
  ASSERT_TRUE(field.IsFocused());
  EXPECT_EQ(Pixel(&field, frameX, frameY), bare) << "a single click";
  Double(25, 34);
  ASSERT_TRUE(field.IsEditing());
  EXPECT_NE(Pixel(&field, frameX, frameY), bare) << "editing";
  // Without double-click editing the click's focus is the field's whole use.
  CHfcCtrlCharEditText stepped;
  p.x = 100;
  ASSERT_TRUE(stepped.CreateEx2(&p, 2, 0));
  stepped.mDoubleClickEdits = false;
  Place(&stepped);
  const uint32_t steppedBare = Pixel(&stepped, stepped.mRect.left - 1, stepped.mRect.top - 1);
  Down(105, 34);
  Up(105, 34);
  ASSERT_TRUE(stepped.IsFocused());
  EXPECT_NE(Pixel(&stepped, stepped.mRect.left - 1, stepped.mRect.top - 1), steppedBare);
}

// Where a click edits, a press and a release that did not drag open the
// edit with the whole text selected, as a double click does; the keys then
// land in the field, which shows its focus frame.
TEST_F(CCharEditTextTest, AClickThatDoesNotDragEditsWhereClicksEdit) {
  struct SCase {
    const char* name;
    bool clickEdits, doubleClickEdits, listenerTakesPress;
    int max;     // the value range 0..max
    int dx, dy;  // from press to release, with shift: one unit a pixel
    bool edits;
  };
  const SCase cases[] = {
      {"a click", true, true, false, 100, 0, 0, true},
      {"a hand moving 3 pixels", true, true, false, 100, 3, 0, true},
      {"a drag of 4 pixels", true, true, false, 100, 4, 0, false},
      {"a hand moving 3 pixels up and left", true, true, false, 100, -3, 0, true},
      {"a drag of 4 pixels to the left", true, true, false, 100, -4, 0, false},
      {"a drag that changed the value", true, true, false, 100, 0, -1, false},
      {"a pixel up where no value can change", true, true, false, 0, 0, -1, true},
      {"clicks do not edit", false, true, false, 100, 0, 0, false},
      {"display only", true, false, false, 100, 0, 0, false},
      {"the listener takes the press", true, true, true, 100, 0, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHfcCtrlCharEditText one;
    auto p = Ex2();
    p.max = c.max;
    p.fineDragFactor = 1.0;
    ASSERT_TRUE(one.CreateEx2(&p, 1, 0));
    one.mClickEdits = c.clickEdits;
    one.mDoubleClickEdits = c.doubleClickEdits;
    Place(&one);
    one.SetPtrValue(const_cast<char*>("abc"), false);
    const int frameX = one.mRect.left - 1, frameY = one.mRect.top - 1;
    const uint32_t bare = Pixel(&one, frameX, frameY);
    rec.takeMouse = c.listenerTakesPress;
    Down(25, 34);
    Move(25 + c.dx, 34 + c.dy, kHfcModShift);
    Up(25 + c.dx, 34 + c.dy, kHfcModShift);
    rec.takeMouse = false;
    EXPECT_EQ(one.IsEditing(), c.edits);
    if (c.edits) {
      EXPECT_TRUE(one.IsFocused());
      EXPECT_EQ(one.GetEngine()->GetSelectionStart(), 0);
      EXPECT_EQ(one.GetEngine()->GetSelectionEnd(), 3) << "the whole text is selected";
      EXPECT_NE(Pixel(&one, frameX, frameY), bare) << "the focus frame shows";
      rec.Take();
      Type("Live");
      Key(13, platform::kHostKeyReturn);
      EXPECT_EQ(rec.Take(), Log{"ptr Live"}) << "typing replaced the selected text";
    }
    one.Destroy();
    rec.Take();
  }
}

// A second click into the text being edited puts the caret where it lands.
TEST_F(CCharEditTextTest, AClickIntoTheEditedTextPutsTheCaretThere) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  field.mClickEdits = true;
  Place(&field);
  field.SetPtrValue(const_cast<char*>("ab"), false);
  Down(25, 34);
  Up(25, 34);
  ASSERT_TRUE(field.IsEditing());
  Down(26, 34);  // between a and b
  Up(26, 34);
  ASSERT_TRUE(field.IsEditing());
  Type("x");
  EXPECT_STREQ(field.GetEngine()->GetText(), "axb");
}

// The owner that reads the field (a dialog's OK) first ends its edit: the
// listener hears the text shown, once; a field not being edited says nothing.
TEST_F(CCharEditTextTest, CommitEditEndsTheEditAsReturnDoes) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.SetPtrValue(const_cast<char*>("ab"), false);
  field.CommitEdit();
  EXPECT_EQ(rec.Take(), Log{}) << "nothing is being typed";
  Double(25, 34);
  Type("xy");
  rec.Take();
  field.CommitEdit();
  EXPECT_EQ(rec.Take(), Log{"ptr xy"});
  EXPECT_FALSE(field.IsEditing());
  EXPECT_FALSE(field.IsFocused());
  field.CommitEdit();
  EXPECT_EQ(rec.Take(), Log{}) << "the edit has ended";
}

TEST_F(CCharEditTextTest, EscAndAClickElsewhereDoNotCommit) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  CHfcCtrlCharEditText other;
  p.x = 100;
  ASSERT_TRUE(other.CreateEx2(&p, 2, 0));
  Place(&other);
  Double(25, 34);
  Type("9");
  Key(27, platform::kHostKeyEscape);
  EXPECT_FALSE(field.IsEditing());
  Double(25, 34);
  Type("8");
  Down(105, 34);
  Up(105, 34);
  EXPECT_FALSE(field.IsEditing());
  EXPECT_TRUE(other.IsFocused());
  for (const std::string& line : rec.Take()) EXPECT_EQ(line.rfind("ptr", 0), std::string::npos) << line;
}

TEST_F(CCharEditTextTest, FocusLossCommitsWhenAsked) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.mLeaveOnFocusLoss = false;
  Double(25, 34);
  Type("77");
  host.SystemFocus(false);
  EXPECT_FALSE(field.IsEditing());
  EXPECT_EQ(rec.Take(), (Log{"hook dbl", "ptr 77"}));
}

TEST_F(CCharEditTextTest, ExtendedDragUsesTheFactor) {
  auto p = Ex2();
  p.fineDragFactor = 0.5;
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.SetIntValue(10, false);
  Down(25, 34);
  Move(25, 32, kHfcModShift);
  Move(25, 31, kHfcModShift);
  Move(25, 30, kHfcModShift);
  Move(25, 30 + 1000);  // at least 50 / 1600 per pixel, however slow the run
  Up(25, 1030);
  EXPECT_EQ(rec.Take(), (Log{"value 11", "value 12", "value 0", "hook up", "hook lost"}))
      << "no begin or end of edit in the extended behaviour";
}

TEST_F(CCharEditTextTest, SetPtrValueCutsToALine) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.SetPtrValue(const_cast<char*>("abcdef"), true);
  EXPECT_STREQ(static_cast<char*>(field.GetPtrValue()), "abcd");
  field.SetPtrValue(const_cast<char*>("xy"), true);
  EXPECT_STREQ(static_cast<char*>(field.GetPtrValue()), "xy");
  field.EnterEdit(nullptr);
  field.SetPtrValue(const_cast<char*>("123456"), true);
  EXPECT_STREQ(field.GetEngine()->GetText(), "123456") << "the engine holds more while editing";
}

TEST_F(CCharEditTextTest, DrawsGlyphCells) {
  auto p = Plain();
  ASSERT_TRUE(field.Create(&p, 1, 0));
  Place(&field);
  field.SetPtrValue(const_cast<char*>("A\xC2"), false);
  EXPECT_EQ(Pixel(&field, 20, 30), guitest::Coded('A', 0));
  EXPECT_EQ(Pixel(&field, 26, 30), guitest::Coded('B', 0)) << "a high byte draws its low seven bits";
  EXPECT_EQ(Pixel(&field, 32, 37), guitest::Coded(0, 0)) << "NUL draws cell 0";
  field.Disable(false);
  EXPECT_EQ(Pixel(&field, 20, 30) >> 24, 0x80u) << "disabled at half alpha";
}

// Glyphs whose ink fills their cells: a text set against the field's left
// or right edge keeps a blank column there.
TEST_F(CCharEditTextTest, ProportionalTextSetAgainstAnEdgeKeepsAColumnFromIt) {
  auto strip = guitest::Filled(8, 8 * 128, 0xFFFFFFFF);
  tagHfcBmpFontInfo font{};
  for (int c = 0; c < 128; ++c) font.advance[c] = font.width[c] = 4;
  font.cellHeight = font.textHeight = 8;
  auto p = Ex2();
  p.font = strip.get(), p.proportional = true, p.fontInfo = &font, p.textColor = 0xFFFF0000;
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.SetPtrValue(const_cast<char*>("ab"), false);
  const int left = field.mRect.left, right = field.mRect.right;
  const struct {
    int alignment;
    int blank, first, last, beyond;  // columns: the edge's, the ink's ends, the one after the ink
  } cases[] = {{0, left, left + 1, left + 8, left + 9}, {2, right - 1, right - 2, right - 9, right - 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    field.GetEngine()->mAlignment = c.alignment;
    EXPECT_EQ(Pixel(&field, c.blank, 33) >> 16 & 0xFF, 0u) << "the edge's column";
    EXPECT_GT(Pixel(&field, c.first, 33) >> 16 & 0xFF, 0xF0u);
    EXPECT_GT(Pixel(&field, c.last, 33) >> 16 & 0xFF, 0xF0u);
    EXPECT_EQ(Pixel(&field, c.beyond, 33) >> 16 & 0xFF, 0u);
  }
}

TEST_F(CCharEditTextTest, IdleBlinksKeysWaitForTheMouseAndHideShowsAtOnce) {
  auto p = Ex2();
  ASSERT_TRUE(field.CreateEx2(&p, 1, 0));
  Place(&field);
  field.EnterEdit("ab");
  field.Update(true, false);
  field.OnIdle(16);
  EXPECT_TRUE(field.GetEngine()->IsCursorVisible());
  EXPECT_FALSE(field.mNeedsRedraw) << "the blink was drawn on the same tick";
  EXPECT_EQ(Pixel(&field, 20 + 2 * 6 - 1, 32), 0xFFFFFFFFu) << "the cursor line after the text";
  Down(25, 34);  // the engine's press: the cursor between a and b
  Key(8, platform::kHostKeyBackspace);
  EXPECT_STREQ(field.GetEngine()->GetText(), "ab") << "editing keys wait while the mouse is held";
  Up(25, 34);
  Key(8, platform::kHostKeyBackspace);
  EXPECT_STREQ(field.GetEngine()->GetText(), "b");
  const uint64_t before = static_cast<uint64_t>(host.PresentCount());
  field.Hide(true);
  EXPECT_FALSE(field.mNeedsErase) << "erased at once";
  EXPECT_GE(static_cast<uint64_t>(host.PresentCount()), before);
}

}  // namespace

/*
 * Checks a text editing engine without a window: keys, typed characters and mouse positions go in,
 * and the tests compare the text, cursor, selection and the exact sequence of listener callbacks.
 * A logging listener turns the callbacks into one string, and a helper brings the engine to a
 * known state and clears that string before the step under test. Later tests draw into small
 * offscreen bitmaps and probe single pixels at the edges of cells, selection and cursor. The last
 * test covers a separate, small engine that records where a control edit began.
 */
#include "gui/controls/HfcEditTextEngine.h"

#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcControlEditEngine.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each callback as a short word: M modified, C<pos> cursor,
// S<start>,<end> selection, R redraw, RET, ESC.
class CEngineLog : public CHfcEditTextEngineListener {
public:
  void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) override { Add("M"); }
  void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int p) override {
    Add("C" + std::to_string(p));
  }
  void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int s, int e) override {
    Add("S" + std::to_string(s) + "," + std::to_string(e));
  }
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override { Add("R"); }
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override { Add("RET"); }
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override { Add("ESC"); }
  // Words are joined in call order, so an expected string checks the order and the number of
  // callbacks, not just their presence.
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
  // Empties the log while reading it, so the next check sees just what came after this one.
  std::string Take() {
    std::string out;
    out.swap(text);
    return out;
  }
  std::string text;
};

// One step of a key table: the start text, cursor and selection, a key (or
// a typed character when `typed`), modifiers; the text, cursor, selection
// and callbacks after it.
struct SKeyCase {
  const char* name;
  const char* text;
  int cursor, selStart, selEnd;
  int key, mods;
  bool typed;
  const char* wantText;
  int wantCursor, wantStart, wantEnd;
  const char* calls;
};

// The calls column shows how a key is carried out. Typing over a selection is a deletion followed
// by an insertion: "abcd" with 1 to 3 selected first becomes "ad" with S1,1, then 'z' goes in at 1
// and gives "azd". An empty selection need not follow the cursor: after typing at 1 the cursor is
// at 2 while start and end stay 1. Keys move the cursor without a C callback. Code 31 is the down
// key for KeyDown but an ignored control character for Input.
const SKeyCase kKeyCases[] = {
    {"type inserts at the cursor", "abc", 1, 1, 1, 'x', 0, true, "axbc", 2, 1, 1, "M R"},
    {"control characters are ignored", "abc", 1, 1, 1, 31, 0, true, "abc", 1, 1, 1, ""},
    {"space is the first typed code", "abc", 3, 3, 3, ' ', 0, true, "abc ", 4, 3, 3, "M R"},
    {"typing replaces a selection", "abcd", 3, 1, 3, 'z', 0, true, "azd", 2, 1, 1, "R M R S1,1 R M R"},
    {"backspace deletes before the cursor", "abc", 2, 2, 2, 8, 0, false, "ac", 1, 2, 2, "M R R R"},
    {"backspace at 0 only redraws", "abc", 0, 0, 0, 8, 0, false, "abc", 0, 0, 0, "R"},
    {"backspace deletes a selection", "abcd", 3, 1, 3, 8, 0, false, "ad", 1, 1, 1, "R M R S1,1 R R"},
    {"delete at the cursor", "abc", 1, 1, 1, 127, 0, false, "ac", 1, 1, 1, "M R R"},
    {"delete at the end only redraws", "abc", 3, 3, 3, 127, 0, false, "abc", 3, 3, 3, "R"},
    {"return is reported", "abc", 1, 1, 1, 13, 0, false, "abc", 1, 1, 1, "RET"},
    {"esc is reported", "abc", 1, 1, 1, 27, 0, false, "abc", 1, 1, 1, "ESC"},
    {"other keys are ignored", "abc", 1, 1, 1, 65, 0, false, "abc", 1, 1, 1, ""},
    {"left moves", "abc", 2, 2, 2, 28, 0, false, "abc", 1, 1, 1, "R"},
    {"left at 0 stays", "abc", 0, 0, 0, 28, 0, false, "abc", 0, 0, 0, "R"},
    {"shift left selects", "abc", 2, 2, 2, 28, 1, false, "abc", 1, 1, 2, "S1,2 R R"},
    {"shift left grows from the start", "abcd", 2, 2, 3, 28, 1, false, "abcd", 1, 1, 3, "S1,3 R R"},
    {"shift left shrinks from the end", "abcd", 3, 1, 3, 28, 1, false, "abcd", 2, 1, 2, "S1,2 R R"},
    {"left collapses to the start", "abcd", 3, 1, 3, 28, 0, false, "abcd", 1, 1, 1, "S1,1 R R"},
    {"right moves", "abc", 1, 1, 1, 29, 0, false, "abc", 2, 2, 2, "R"},
    {"right at the end stays", "abc", 3, 3, 3, 29, 0, false, "abc", 3, 3, 3, "R"},
    {"shift right selects", "abc", 1, 1, 1, 29, 1, false, "abc", 2, 1, 2, "S1,2 R R"},
    {"shift right grows from the end", "abcd", 2, 1, 2, 29, 1, false, "abcd", 3, 1, 3, "S1,3 R R"},
    {"shift right shrinks from the start", "abcd", 1, 1, 3, 29, 1, false, "abcd", 2, 2, 3, "S2,3 R R"},
    {"right collapses to the end", "abcd", 1, 1, 3, 29, 0, false, "abcd", 3, 3, 3, "S3,3 R R"},
    {"up to the start", "abcd", 2, 2, 2, 30, 0, false, "abcd", 0, 0, 0, "R"},
    {"up drops a selection", "abcd", 3, 1, 3, 30, 0, false, "abcd", 0, 0, 0, "S0,0 R R"},
    {"shift up selects to the start", "abcd", 3, 1, 3, 30, 1, false, "abcd", 0, 0, 3, "S0,3 R R"},
    {"down to the end", "abcd", 1, 1, 1, 31, 0, false, "abcd", 4, 4, 4, "R"},
    {"down drops a selection", "abcd", 1, 1, 3, 31, 0, false, "abcd", 4, 4, 4, "S4,4 R R"},
    {"shift down selects to the end", "abcd", 1, 1, 3, 31, 1, false, "abcd", 4, 1, 4, "S1,4 R R"},
};

// Puts the engine into the case's start state without logging: a press with
// one-pixel cells puts cursor and empty selection at the cursor.
void Prepare(CHfcEditTextEngine& e, CEngineLog& log, const char* text, int cursor, int s, int end) {
  // Runs when no font is set. A test that has set one keeps its cell size, and the cursor argument
  // is then a pixel x instead of a character index.
  if (!e.GetFont()) e.SetDrawParameters(nullptr, 0, 0, 1, 1, 0);
  e.SetText(text);
  e.MouseLButtonDown(nullptr, cursor, 0, 0);
  // Ends the press; otherwise its anchor would remain and a later MouseMove would start selecting.
  e.MouseLostCapture(nullptr);
  // The selection has to come after the press, because a press drops an existing selection. Equal
  // or zero bounds leave it empty.
  if (end > s) e.SetSelection(s, end);
  log.Take();
}

TEST(EditTextEngine, KeysAndTyping) {
  for (const SKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    CEngineLog log;
    // A new engine for each row keeps the selection and cursor of one case out of the next. The
    // log is declared first and so outlives the engine that points to it.
    CHfcEditTextEngine e(&log, 0);
    Prepare(e, log, c.text, c.cursor, c.selStart, c.selEnd);
    if (c.typed) {
      e.Input(c.key);
    } else {
      e.KeyDown(c.key, c.mods);
    }
    EXPECT_STREQ(e.GetText(), c.wantText);
    EXPECT_EQ(e.GetCursorPosition(), c.wantCursor);
    EXPECT_EQ(e.GetSelectionStart(), c.wantStart);
    EXPECT_EQ(e.GetSelectionEnd(), c.wantEnd);
    EXPECT_EQ(log.Take(), c.calls);
  }
}

TEST(EditTextEngine, FilterKeepsOnlyItsCharacters) {
  CEngineLog log;
  CHfcEditTextEngine e(&log, 0);
  e.SetInputFilter("0123456789");
  Prepare(e, log, "12", 2, 0, 0);
  // A refused character causes no callback at all, not even a redraw.
  e.Input('a');
  EXPECT_STREQ(e.GetText(), "12");
  EXPECT_EQ(log.Take(), "");
  e.SetSelection(0, 2);
  e.Input('7');
  EXPECT_STREQ(e.GetText(), "7");
  EXPECT_TRUE(e.InputFilter('0'));
  // '/' is the code just below '0', so this checks the lower edge of the digits.
  EXPECT_FALSE(e.InputFilter('/'));
  e.SetInputFilter("");
  EXPECT_TRUE(e.InputFilter('/')) << "an empty filter accepts everything";
}

TEST(EditTextEngine, CapacityDoublesKeepingTheText) {
  CHfcEditTextEngine e(nullptr, 100);
  EXPECT_EQ(e.GetCapacity(), 1024u) << "raised to the minimum";
  for (int i = 0; i < 1023; ++i) e.Input('a' + i % 26);
  EXPECT_EQ(e.GetCapacity(), 1024u) << "1023 characters and the terminator fit";
  // The 1024th character needs 1025 bytes with its terminator, one more than the buffer holds, so
  // the buffer doubles and the existing text must survive the move.
  e.Input('!');
  EXPECT_EQ(e.GetCapacity(), 2048u);
  EXPECT_EQ(e.GetLength(), 1024);
  EXPECT_EQ(e.GetText()[1023], '!');
  EXPECT_EQ(e.GetText()[25], 'z');
  // 1024 + 1023 = 2047 characters plus the terminator fill 2048 bytes exactly; the next character
  // forces 4096.
  for (int i = 0; i < 1023; ++i) e.Input('b');
  EXPECT_EQ(e.GetCapacity(), 2048u);
  e.Input('c');
  EXPECT_EQ(e.GetCapacity(), 4096u);
  EXPECT_EQ(e.GetLength(), 2048);
  // A request above the minimum is kept as it is and not rounded up to a power of two.
  EXPECT_EQ(CHfcEditTextEngine(nullptr, 1025).GetCapacity(), 1025u);
}

TEST(EditTextEngine, SetTextGrowsAndPutsTheCursorAtTheEnd) {
  CEngineLog log;
  CHfcEditTextEngine e(&log, 0);
  Prepare(e, log, "abcd", 1, 1, 3);
  const std::string longText(3000, 'q');
  // 3001 bytes are needed, so 1024 doubles twice, to 4096. The old selection is dropped at the new
  // end, which gives S3000,3000; the cursor move itself has no C callback.
  e.SetText(longText.c_str());
  EXPECT_EQ(e.GetCapacity(), 4096u);
  EXPECT_EQ(e.GetText(), longText);
  EXPECT_EQ(e.GetCursorPosition(), 3000);
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(log.Take(), "M R S3000,3000 R");
  e.SetText("xy");
  EXPECT_EQ(log.Take(), "M R") << "no selection report without a selection";
  // Index 2 holds the terminator; index 3 would still hold a 'q' of the long text if just the
  // terminator were written.
  EXPECT_EQ(e.GetText()[3], '\0') << "the rest is cleared";
}

TEST(EditTextEngine, PositionsOutOfRangeAreIgnored) {
  CEngineLog log;
  CHfcEditTextEngine e(&log, 0);
  Prepare(e, log, "abcd", 4, 0, 0);
  e.SetCursorPosition(-1);
  // The text has four characters, so 4, behind the last one, is the largest valid position.
  e.SetCursorPosition(5);
  EXPECT_EQ(log.Take(), "");
  e.SetCursorPosition(0);
  EXPECT_EQ(log.Take(), "C0 R");
  e.SetCursorPosition(4);
  EXPECT_EQ(log.Take(), "C4 R");
  // A selection must satisfy 0 <= start < end <= length; the pairs break one of these conditions
  // each, including the reversed 3,1. The first pair names its type so that the list's element
  // type can be deduced.
  for (auto [s, end] : {std::pair{3, 3}, {-1, 2}, {4, 5}, {2, 5}, {3, 1}}) e.SetSelection(s, end);
  EXPECT_EQ(log.Take(), "") << "an empty or out-of-range selection is refused";
  e.SetSelection(0, 4);
  EXPECT_EQ(log.Take(), "S0,4 R");
  e.SetSelection(0, 4);
  EXPECT_EQ(log.Take(), "") << "unchanged";
  e.SetSelection(3, 4);
  EXPECT_EQ(log.Take(), "S3,4 R");
  EXPECT_EQ(e.GetCursorPosition(), 4) << "the cursor does not move";
}

TEST(EditTextEngine, BlinkPeriodIsTwentyFiveTicks) {
  CEngineLog log;
  CHfcEditTextEngine e(&log, 0);
  EXPECT_FALSE(e.IsCursorVisible());
  std::string shown;
  for (int tick = 1; tick <= 50; ++tick) {
    e.Idle(0);
    shown += e.IsCursorVisible() ? '1' : '0';
  }
  // Each period shows the cursor for 12 ticks and hides it for 13.
  EXPECT_EQ(shown, "1111111111110000000000000" "1111111111110000000000000");
  // The changes fall on ticks 1, 13, 26 and 38.
  EXPECT_EQ(log.Take(), "R R R R") << "one redraw at each change of visibility";
  EXPECT_EQ(e.GetBlinkCounter(), 0);
  // The counter stood at 0 after the last full period, so this tick starts a new one and loads it
  // again.
  e.Idle(0);
  EXPECT_EQ(e.GetBlinkCounter(), 480);
}

// A proportional font whose code c advances by `adv(c)`.
tagHfcBmpFontInfo PropFont(CHfcBmp* strip, int cellHeight) {
  tagHfcBmpFontInfo f{};
  f.bmp = strip;
  // The tables cover codes 0 to 127, so text with higher codes has to be reduced to seven bits
  // before it is looked up here.
  for (int c = 0; c < 128; ++c) {
    f.advance[c] = c == 'W' ? 8 : (c == 'i' ? 2 : 5);
    f.width[c] = f.advance[c];
  }
  f.cellHeight = cellHeight;
  f.textHeight = cellHeight;
  return f;
}

TEST(EditTextEngine, HitsInFixedCells) {
  CHfcEditTextEngine e(nullptr, 0);
  auto strip = ctltest::GlyphStrip(6, 10);
  // Cell sizes of 0 are taken from the strip, here 6 by 10.
  e.SetDrawParameters(strip.get(), 0, 0, 0, 0, 8);
  EXPECT_EQ(e.GetCellWidth(), 6);
  EXPECT_EQ(e.GetCellHeight(), 10);
  e.SetText("abcd");
  // In fixed cells the hit changes at the middle of a cell: with 6 pixels, x 2 is still position 0
  // and 3 is already 1; 8 gives 1 and 9 gives 2. Positions outside the text are held to 0 and 4.
  const std::pair<int, int> hits[] = {{-20, 0}, {0, 0}, {2, 0}, {3, 1}, {8, 1}, {9, 2}, {23, 4}, {200, 4}};
  for (auto [x, want] : hits) EXPECT_EQ(e.MousePositionToCursorPosition(x), want) << x;
}

TEST(EditTextEngine, HitsInProportionalText) {
  CHfcEditTextEngine e(nullptr, 0);
  auto strip = ctltest::GlyphStrip(8, 10);
  tagHfcBmpFontInfo font = PropFont(strip.get(), 10);
  // Five cells of 8 pixels make the field of 40 that alignment works with below.
  e.SetDrawParameters(strip.get(), 0, 0, 8, 10, 5);
  e.mProportional = true;
  e.mFontInfo = &font;
  e.SetText("aWi");  // edges at 5, 13, 15
  // Unlike fixed cells, proportional text switches just past the right edge of a character: the
  // edge 5 itself still gives 0, and 6 gives 1.
  const std::pair<int, int> left[] = {{0, 0}, {5, 0}, {6, 1}, {13, 1}, {14, 2}, {15, 2}, {16, 3}};
  for (auto [x, want] : left) EXPECT_EQ(e.MousePositionToCursorPosition(x), want) << "left " << x;
  // The same edge at 5 now lies at 25 + 5 = 30, so 30 gives 0 and 31 gives 1.
  e.mAlignment = 2;  // field 40, text 15: the text starts at 25
  EXPECT_EQ(e.MousePositionToCursorPosition(30), 0);
  EXPECT_EQ(e.MousePositionToCursorPosition(31), 1);
  // (40 - 15) / 2 is 12 in whole pixels, which puts the first edge at 17.
  e.mAlignment = 1;  // starts at 12
  EXPECT_EQ(e.MousePositionToCursorPosition(17), 0);
  EXPECT_EQ(e.MousePositionToCursorPosition(18), 1);
  e.SetText("\xC1W");  // a code above 0x7F counts as its low seven bits ('A')
  e.mAlignment = 0;
  EXPECT_EQ(e.MousePositionToCursorPosition(6), 1);
}

TEST(EditTextEngine, MouseSelectsFromTheAnchor) {
  CEngineLog log;
  CHfcEditTextEngine e(&log, 0);
  auto strip = ctltest::GlyphStrip(10, 10);
  e.SetDrawParameters(strip.get(), 0, 0, 0, 0, 8);
  Prepare(e, log, "abcdef", 6, 0, 0);
  e.MouseMove(nullptr, 20, 0, 0);
  EXPECT_EQ(log.Take(), "") << "no anchor yet";
  EXPECT_TRUE(e.MouseLButtonDown(nullptr, 31, 0, 0));
  EXPECT_EQ(log.Take(), "C3 R");
  // The anchor stays at 3 from the press, and the selection is ordered, so dragging left gives 1,3
  // and not 3,1.
  e.MouseMove(nullptr, 12, 0, 0);
  EXPECT_EQ(log.Take(), "C1 R S1,3 R");
  // Cursor and anchor are both 3 here. An empty range is refused as a selection, which leaves 1,3
  // in place.
  e.MouseMove(nullptr, 30, 0, 0);
  EXPECT_EQ(log.Take(), "C3 R") << "back on the anchor keeps the last selection";
  EXPECT_EQ(e.GetSelectionStart(), 1);
  EXPECT_EQ(e.GetSelectionEnd(), 3);
  e.MouseLostCapture(nullptr);
  e.MouseMove(nullptr, 60, 0, 0);
  EXPECT_EQ(log.Take(), "");
  e.MouseLButtonDown(nullptr, 0, 0, 0);
  EXPECT_EQ(log.Take(), "C0 R S0,0 R") << "a press drops the selection";
}

uint32_t At(CHfcOffscreenContext& ctx, int x, int y) { return ctx.GetBmp()->GetPixel(x, y); }
// The colour without alpha: copying a transparent glyph leaves alpha 1.
uint32_t Rgb(CHfcOffscreenContext& ctx, int x, int y) { return At(ctx, x, y) & 0xFFFFFF; }

TEST(EditTextEngine, FixedCellsDrawLastCellOnlyWhenHalfFits) {
  CHfcEditTextEngine e(nullptr, 0);
  auto strip = ctltest::GlyphStrip(6, 4);
  e.SetText("ab");
  CHfcOffscreenContext ctx(40, 10);
  e.Draw(&ctx, 0, 0, 40, 4);
  EXPECT_EQ(At(ctx, 0, 0), 0u) << "no font: nothing drawn";
  e.SetDrawParameters(strip.get(), 0xFF3F3F7F, 0xFFFFFFFF, 0, 0, 8);
  // The cells start at 2 and 8 and the drawing ends before 11, so columns 8 to 10 show half of the
  // second glyph. With a width of 8 the end is 10 and just two columns would remain, less than
  // half.
  e.Draw(&ctx, 2, 1, 9, 4);  // the second cell keeps 3 of 6 pixels: drawn
  EXPECT_EQ(At(ctx, 2, 1), guitest::Coded('a', 0));
  EXPECT_EQ(At(ctx, 10, 1), guitest::Coded('b', 0));
  EXPECT_EQ(At(ctx, 11, 1), 0u) << "cut to the width";
  CHfcOffscreenContext ctx2(40, 10);
  e.Draw(&ctx2, 2, 1, 8, 4);  // 2 of 6 pixels: not drawn
  EXPECT_EQ(At(ctx2, 8, 1), 0u);
  e.SetText("\xE1");  // 0xE1 draws the glyph of 0x61 instead of reading past the strip
  CHfcOffscreenContext ctx3(40, 10);
  e.Draw(&ctx3, 0, 0, 40, 4);
  EXPECT_EQ(At(ctx3, 0, 0), guitest::Coded('a', 0));
}

TEST(EditTextEngine, SelectionAndCursorDrawing) {
  CHfcEditTextEngine e(nullptr, 0);
  // The strip stacks 128 glyphs of 4 rows each. Empty glyphs leave the selection and cursor
  // colours visible for the checks.
  auto strip = guitest::Filled(6, 4 * 128, 0);  // transparent glyphs
  e.SetDrawParameters(strip.get(), 0xFF3F3F7F, 0xFFFFFFFF, 0, 0, 8);
  e.SetText("abcd");
  e.SetSelection(1, 3);
  CHfcOffscreenContext ctx(40, 10);
  e.Draw(&ctx, 0, 0, 40, 4);
  EXPECT_EQ(Rgb(ctx, 5, 0), 0u);
  // Characters 1 and 2 in 6-pixel cells cover columns 6 to 17; 5 and 18 are the neighbours just
  // outside.
  EXPECT_EQ(Rgb(ctx, 6, 0), 0x3F3F7Fu);
  EXPECT_EQ(Rgb(ctx, 17, 3), 0x3F3F7Fu);
  EXPECT_EQ(Rgb(ctx, 18, 0), 0u);
  e.SetCursorPosition(2);
  e.SetText("abcd");  // cursor at 4, no selection
  // The cursor is hidden until the first tick, so without this there would be no line to find.
  e.Idle(0);
  CHfcOffscreenContext ctx2(40, 10);
  e.Draw(&ctx2, 0, 0, 40, 4);
  // Position 4 in 6-pixel cells is x 24, and the line stands one pixel before it.
  EXPECT_EQ(At(ctx2, 23, 1), 0xFFFFFFFFu) << "the line left of the cursor's cell";
  EXPECT_EQ(At(ctx2, 23, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Rgb(ctx2, 24, 1), 0u);
  CHfcOffscreenContext ctx3(40, 10);
  e.Draw(&ctx3, 0, 0, 23, 4);
  EXPECT_EQ(Rgb(ctx3, 23, 1), 0u) << "an offset at the width is not drawn";
  CHfcOffscreenContext ctx4(40, 10);
  e.Draw(&ctx4, 0, 0, 24, 4);
  EXPECT_EQ(At(ctx4, 23, 1), 0xFFFFFFFFu) << "one below the width is";
}

TEST(EditTextEngine, ProportionalRightAlignmentAndHighCodes) {
  CHfcEditTextEngine e(nullptr, 0);
  auto strip = guitest::Filled(8, 10 * 128, 0xFFFFFFFF);
  tagHfcBmpFontInfo font = PropFont(strip.get(), 10);
  e.SetDrawParameters(strip.get(), 0xFF3F3F7F, 0xFFFFFFFF, 8, 10, 5);
  e.mProportional = true;
  e.mFontInfo = &font;
  e.mTextColor = 0xFF00FF00;
  e.mAlignment = 2;
  e.SetText("\xE9\xE9");  // high codes: advances of 'i' (2 each)
  e.SetSelection(0, 1);
  CHfcOffscreenContext ctx(40, 12);
  e.Draw(&ctx, 0, 0, 40, 10);
  // Two advances of 2 make the text 4 wide, so it covers columns 36 to 39. Character 0 is
  // selected, yet its green is nearly full, so the text lies above the selection colour, whose
  // green is 0x3F.
  EXPECT_GT(At(ctx, 36, 5) >> 8 & 0xFF, 0xF0u) << "green text ends at the right edge";
  EXPECT_GT(At(ctx, 39, 5) >> 8 & 0xFF, 0xF0u);
  EXPECT_EQ(At(ctx, 35, 5) >> 8 & 0xFF, 0u);
}

TEST(ControlEditEngine, RecordsOnlyAfterEnd) {
  CHfcControlEditEngine r(nullptr);
  EXPECT_TRUE(r.IsBlocked());
  // The engine starts blocked and ignores this Begin, so the start value stays 0 until End has
  // released it.
  r.Begin(3, 4, 0, 9);
  EXPECT_EQ(r.GetStartValue(), 0);
  r.End();
  r.Begin(3, 4, 0, 9);
  EXPECT_EQ(r.GetStartValue(), 9);
  EXPECT_EQ(r.GetStartX(), 3);
  EXPECT_EQ(r.GetStartY(), 4);
  EXPECT_EQ(r.GetStartFloatValue(), 9.0f);
}

}  // namespace

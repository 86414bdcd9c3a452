/*
 * Checks the converters that turn a stored number into the text shown for it and typed text back
 * into a number. A converter is built from a format text whose lines map raw values to labels or
 * printed expressions or, for enumerations, list the entries by position. Format and Parse go
 * through tables of worked examples, and then values are shown and read back over a whole Range.
 * The rest covers CStringConverterPool, which picks the converter by the value kind, formats unfit
 * for printf, and the locale.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/ConverterPool.h"
#include "model/StringConverters.h"
#include "tests/model/TwoPartText.h"
#include "tests/support/DecimalCommaLocale.h"

namespace {

using twopart::Both;
using twopart::TwoPart;

// shown is compared whole, with the zero bytes that end the long and the short text. min and max
// matter where a line names no raw range of its own.
struct FormatCase {
  const char* format;
  int32_t min, max;
  int32_t value;
  std::string shown;  // long and short text
};

class ContinuousFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ContinuousFormat, ShowsTheValue) {
  const FormatCase& c = GetParam();
  const CStringConverterCont converter(c.min, c.max, c.format);
  // A converter with a fault falls back to plain numbers, so a fault is ruled out first.
  EXPECT_EQ(converter.Fault(), "");
  EXPECT_EQ(converter.Format(c.value), c.shown) << c.format << " of " << c.value;
}

const char* const kPan = "0~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v";
// Raw -36~36 is spread over -180~180, five to a step, so 1 shows +005; 37 lies outside that line
// and has a label.
const char* const kLfoPhase = "-36~36\t-180~180\t%+04.0f,v\n37\tRND";
// The lines have different steps, so a value is scaled within its own line: 80 is 19 of 54 steps
// into 61~115, and 1.2 + 19 * 0.2 = 5.00.
const char* const kIntensity =
    "-115~-61\t-12~-1.2\t%+06.2f,v\n-60~-51\t-1~-0.55\t%+06.2f,v\n-50~50\t-0.5~0.5\t%+06.2f,v\n"
    "51~60\t0.55~1\t%+06.2f,v\n61~115\t1.2~12\t%+06.2f,v";
const char* const kTempo = "3999\tMIDI\n4000~30000\t40~300\t%03.02f,v";
const char* const kDelayStart =
    "00~25\t0~50\t%04.0f,v\n26~40\t60~200\t%04.0f,v\n41~56\t250~1000\t%04.0f,v\n"
    "57~96\t1100~5000\t%04.0f,v\n97\tKeyOff";
const char* const kDryWet = "0\tDry\n1~99\t%.0f:%.0f,v,(100-v)\n100\tWet";
// A bar parts the long label from the short one. The last line names no raw range and so covers 0
// as well, but the first line that holds the value wins, so 0 keeps its label.
const char* const kEgCurve = "0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n";
const char* const kMix =
    "-50\t-Wet\n-49~-1\t%.0f:%.0f,v*2,100+(v*2)\n0\tDry\n1~49\t%.0f:%.0f,v*2,100-(v*2)\n50\tWet";

// Lines are tried from the top, so 0 shows Off even where 0~100 holds it too. Display bounds may
// run downwards, as 10~0 turns 2 into 8. Dividing by zero prints infinity, which the 0 flag pads
// with blanks, not zeros. 16777217 is the first whole number a 32-bit float can't hold, so the
// value has to be scaled and printed in a wider type.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ContinuousFormat,
    testing::Values(
        FormatCase{"%+03.0f,v", -64, 63, -5, Both("-05")},
        FormatCase{"%+03.0f,v", -64, 63, 0, Both("+00")},
        FormatCase{"%+03.0f,v", -64, 63, 12, Both("+12")},
        FormatCase{"0\tOff\n%03.0f,v", 0, 127, 0, Both("Off")},
        FormatCase{"0\tOff\n%03.0f,v", 0, 127, 5, Both("005")},
        FormatCase{kPan, 0, 127, 0, Both("L000")},
        FormatCase{kPan, 0, 127, 64, Both("C064")},
        FormatCase{kPan, 0, 127, 100, Both("R100")},
        FormatCase{kLfoPhase, -36, 37, -36, Both("-180")},
        FormatCase{kLfoPhase, -36, 37, 1, Both("+005")},
        FormatCase{kLfoPhase, -36, 37, 37, Both("RND")},
        FormatCase{kIntensity, -115, 115, 80, Both("+05.00")},
        FormatCase{kIntensity, -115, 115, 51, Both("+00.55")},
        FormatCase{kIntensity, -115, 115, -115, Both("-12.00")},
        FormatCase{kTempo, 3999, 30000, 3999, Both("MIDI")},
        FormatCase{kTempo, 3999, 30000, 12000, Both("120.00")},
        FormatCase{"128~255\t0~127\tB%03.0f,v\n512~639\t1~128\tG%03.0f,v", 0, 0, 130, Both("B002")},
        FormatCase{"128~255\t0~127\tB%03.0f,v\n512~639\t1~128\tG%03.0f,v", 0, 0, 600, Both("G089")},
        FormatCase{kDelayStart, 0, 97, 1, Both("0002")},
        FormatCase{kDelayStart, 0, 97, 41, Both("0250")},
        FormatCase{kDelayStart, 0, 97, 97, Both("KeyOff")},
        FormatCase{kDryWet, 0, 100, 0, Both("Dry")},
        FormatCase{kDryWet, 0, 100, 30, Both("30:70")},
        FormatCase{kDryWet, 0, 100, 100, Both("Wet")},
        FormatCase{kEgCurve, 0, 10, 0, TwoPart("0 (Linear)", "0L")},
        FormatCase{kEgCurve, 0, 10, 5, Both("5")},
        FormatCase{kMix, -50, 50, 10, Both("20:80")},
        FormatCase{"", 0, 127, 5, Both("5")},
        FormatCase{"%+04.0f%,v", -100, 100, 50, Both("+050")},  // a final lone % prints nothing
        FormatCase{"3999~5499\tMIDI,v\n5500~30000\t55~300\t%.02f,v", 3999, 30000, 4000, Both("MIDI")},
        FormatCase{"0\tOff\n0~100\t%03.0f%%,v\n101\tLegato", 0, 101, 0, Both("Off")},
        FormatCase{"0\tOff\n0~100\t%03.0f%%,v\n101\tLegato", 0, 101, 50, Both("050%")},
        FormatCase{"0~10\t5\t%.0f,v", 0, 10, 3, Both("")},        // equal display bounds
        FormatCase{"0~10\tNo value", 0, 10, 3, Both("")},          // no expressions
        FormatCase{"0\tA, B", 0, 10, 0, Both("A")},                // a label is cut at its comma
        FormatCase{"Fixed", 7, 7, 7, Both("Fixed")},               // one value: a label
        FormatCase{"5~1\t%.0f,v", 0, 10, 3, Both("3")},            // a line holding nothing
        FormatCase{"0~10\t10~0\t%.0f,v", 0, 10, 2, Both("8")},     // display runs downwards
        FormatCase{"0~20\t%-4.0f|,v", 0, 20, 7, Both("7   |")},
        FormatCase{"0~20\t% 5.1f,v", 0, 20, 7, Both("  7.0")},
        FormatCase{"0~20\t%#.0f,v", 0, 20, 7, Both("7.")},
        FormatCase{"0~20\t%+.f,v", 0, 20, 7, Both("+7")},
        FormatCase{"0~20\t%.0f,1/0", 0, 20, 7, Both("inf")},
        FormatCase{"0~20\t%05.0F,0-1/0", 0, 20, 7, Both(" -INF")},
        FormatCase{"0~20\t%.0f,v v", 0, 20, 7, Both("0")},       // a failed expression gives 0
        FormatCase{"-20000000~20000000\t%.0f,v", -20000000, 20000000, 16777217, Both("16777217")}));

struct ParseCase {
  const char* format;
  int32_t min, max;
  const char* typed;
  int32_t value;
};

class ContinuousParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ContinuousParse, ReadsTheTypedText) {
  const ParseCase& c = GetParam();
  const CStringConverterCont converter(c.min, c.max, c.format);
  EXPECT_EQ(converter.Parse(c.typed), c.value) << c.format << " reading " << c.typed;
}

// A typed number is looked up in the display ranges and scaled back: 5 lies in 1.2~12 of
// kIntensity and gives 80. Halves round away from zero, so -2.5 gives -3. Expressions aren't
// undone: kMix reads 20 as raw 20, although raw 20 is shown as 40:60. Labels match by their
// beginning, ignoring case, and the first match wins, so o means Off and the empty text means
// PROG. Failing all that, the text is read as an integer with C prefixes, where 010 is 8.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ContinuousParse,
    testing::Values(
        ParseCase{"%+03.0f,v", -64, 63, "+12", 12},
        ParseCase{"%+03.0f,v", -64, 63, "7.6", 8},
        ParseCase{"%+03.0f,v", -64, 63, "-0.4", 0},
        ParseCase{"%+03.0f,v", -64, 63, "-2.5", -3},
        ParseCase{"%+03.0f,v", -64, 63, "2.5", 3},
        ParseCase{"%+03.0f,v", -64, 63, "abc", 0},
        ParseCase{kPan, 0, 127, "100", 100},
        ParseCase{kPan, 0, 127, "C", 64},
        ParseCase{kPan, 0, 127, "c064", 64},
        ParseCase{kPan, 0, 127, "R100", 0},
        ParseCase{kLfoPhase, -36, 37, "+5", 1},
        ParseCase{kLfoPhase, -36, 37, "rnd", 37},
        ParseCase{kIntensity, -115, 115, "5", 80},
        ParseCase{kIntensity, -115, 115, "0.25", 25},
        ParseCase{kTempo, 3999, 30000, "120", 12000},
        ParseCase{kTempo, 3999, 30000, "m", 3999},
        ParseCase{kDelayStart, 0, 97, "1000", 56},
        ParseCase{kDryWet, 0, 100, "wet", 100},
        ParseCase{kMix, -50, 50, "20", 20},
        ParseCase{"-1\tPROG\n0\tOff\n1\tOn", -1, 1, "on", 1},
        ParseCase{"-1\tPROG\n0\tOff\n1\tOn", -1, 1, "o", 0},
        ParseCase{"-1\tPROG\n0\tOff\n1\tOn", -1, 1, "-1", -1},
        ParseCase{"-1\tPROG\n0\tOff\n1\tOn", -1, 1, "", -1},
        ParseCase{"", 0, 127, "0x10", 16},
        ParseCase{"", 0, 127, "010", 8},
        ParseCase{"", 0, 127, "12abc", 12},
        ParseCase{"", 0, 127, nullptr, 0},
        ParseCase{"", 0, 127, "99999999999", 2147483647},
        ParseCase{"0~10\t5\t%.0f,v\n%.0f,v", 0, 10, "3", 3},   // equal display bounds never parse
        ParseCase{"5~1\t%.0f,v", 0, 10, "3", 3},               // nor a line holding nothing
        ParseCase{"0~10\t10~0\t%.0f,v", 0, 10, "8", 2},
        ParseCase{"0~10\t%.0f,v", 0, 10, "1e30", 1},           // outside every line: read as integer
        ParseCase{"-20000000~20000000\t%.0f,v", -20000000, 20000000, "16777217", 16777217}));

TEST(ContinuousConverterTest, RangeTakesInEveryLine) {
  // Range starts from the descriptor's 0..0 and the lines widen it; the upper end here comes from
  // the last line's 1919.
  EXPECT_EQ(CStringConverterCont(0, 0, "128~255\t0~127\tB%03.0f,v\n1792~1919\tX%.0f,v").Range(),
            (std::pair<int32_t, int32_t>(0, 1919)));
  EXPECT_EQ(CStringConverterCont(-64, 63, "").Range(), (std::pair<int32_t, int32_t>(-64, 63)));
  EXPECT_EQ(CStringConverterCont(0, 10, "-5\tLow\n%.0f,v").Range(), (std::pair<int32_t, int32_t>(-5, 10)));
}

TEST(ContinuousConverterTest, FieldsAndDefaults) {
  // A lone display number such as 2 sets both bounds, raw numbers may be written in hexadecimal,
  // and a fourth field is dropped. The expressions are split off at the comma and keep their
  // blanks.
  const CStringConverterCont converter(0, 127, "\tCC#%03.0f,v\n1~63\t\t%.0f, v\n0x10~0x20\t2\t%f,v\tignored");
  const auto& lines = converter.Entries();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rawLow, 0);  // an empty raw field covers the whole range
  EXPECT_EQ(lines[0].rawHigh, 127);
  EXPECT_EQ(lines[0].printfText, "CC#%03.0f");
  EXPECT_EQ(lines[1].displayLow, 0.0f);  // no display number: the descriptor's range
  EXPECT_EQ(lines[1].displayHigh, 127.0f);
  EXPECT_EQ(lines[1].expressions, std::vector<std::string>{" v"});
  EXPECT_EQ(lines[2].rawLow, 16);
  EXPECT_EQ(lines[2].rawHigh, 32);
  EXPECT_EQ(lines[2].displayLow, 2.0f);
  EXPECT_EQ(lines[2].displayHigh, 2.0f);
}

// Every value of a converter's range shows a text that reads back as that value.
struct RoundTripCase {
  const char* format;
  int32_t min, max;
};

class ContinuousRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ContinuousRoundTrip, EveryValueReadsBack) {
  const RoundTripCase& c = GetParam();
  const CStringConverterCont converter(c.min, c.max, c.format);
  const auto [low, high] = converter.Range();
  for (int32_t value = low; value <= high; ++value) {
    const std::string shown = converter.Format(value);
    // shown holds both texts; c_str() makes Parse see just the long one, up to its zero byte.
    EXPECT_EQ(converter.Parse(shown.c_str()), value) << c.format << ": " << shown.c_str();
  }
}

// kPan and kMix would not read back: L000 doesn't begin with a number, and kMix shows 10 as 20:80,
// which reads as 20.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ContinuousRoundTrip,
    testing::Values(RoundTripCase{"%+03.0f,v", -64, 63},
                    RoundTripCase{"0\tOff\n%03.0f,v", 0, 127},
                    RoundTripCase{kLfoPhase, -36, 37},
                    RoundTripCase{kIntensity, -115, 115},
                    RoundTripCase{kTempo, 3999, 30000},
                    RoundTripCase{kDelayStart, 0, 97},
                    RoundTripCase{kDryWet, 0, 100},
                    RoundTripCase{"", -10, 10}));

// An enumeration is formatted, parsed and ranged by position, not by code. Outside the list the
// text is empty, and typed text that begins no entry gives 0: Offset is longer than Off and so
// doesn't match it.
TEST(EnumConverterTest, FormatParseAndRange) {
  const CStringConverterEnum onOff("0\tOff\n1\tOn");
  EXPECT_EQ(onOff.Format(1), Both("On"));
  EXPECT_EQ(onOff.Format(2), Both(""));
  EXPECT_EQ(onOff.Format(-1), Both(""));
  EXPECT_EQ(onOff.Parse("ON"), 1);
  EXPECT_EQ(onOff.Parse("o"), 0);
  EXPECT_EQ(onOff.Parse("x"), 0);
  EXPECT_EQ(onOff.Parse("Offset"), 0);
  EXPECT_EQ(onOff.Parse(nullptr), 0);
  EXPECT_EQ(onOff.Range(), (std::pair<int32_t, int32_t>(0, 1)));

  const CStringConverterEnum slope("0\n1 (Semi tone)|1\n2");
  EXPECT_EQ(slope.Format(1), TwoPart("1 (Semi tone)", "1"));
  EXPECT_EQ(slope.Parse("2"), 2);

  const CStringConverterEnum names("saw\nSaw\nSawtooth");
  EXPECT_EQ(names.Parse("Saw"), 1);  // exact beats ignoring case
  EXPECT_EQ(names.Parse("SAW"), 0);  // ties go to the first

  const CStringConverterEnum empty("");
  EXPECT_EQ(empty.Format(0), Both(""));
  EXPECT_EQ(empty.Parse("x"), 0);
  // The upper end lies below the lower one, so a loop over the range of an empty list runs no
  // times.
  EXPECT_EQ(empty.Range(), (std::pair<int32_t, int32_t>(0, -1)));

  // The newline at the end begins no tenth entry: nine lines end at position 8. An empty line in
  // the middle does hold a position.
  EXPECT_EQ(CStringConverterEnum("Off\n1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th\n").Range().second, 8);
  EXPECT_EQ(CStringConverterEnum("A\nB\nC\nD\nE").Range().second, 4);
  EXPECT_EQ(CStringConverterEnum("A\n\nC").Format(1), Both(""));
}

TEST(EnumConverterTest, EveryPositionReadsBack) {
  const CStringConverterEnum lfo("-1\tOff\nC-1\nC#-1\nD-1\n16\tGlobal Channel|Global Ch\nHold\r\x19");
  for (int32_t position = 0; position <= lfo.Range().second; ++position)
    EXPECT_EQ(lfo.Parse(lfo.Format(position).c_str()), position);
}

TEST(StringConverterTest, NumbersOfTextParameters) {
  const CStringConverterStr converter;
  EXPECT_EQ(converter.Format(-12), Both("-12"));
  EXPECT_EQ(converter.Parse("0x1F"), 31);
  EXPECT_EQ(converter.Parse(nullptr), 0);
  EXPECT_EQ(converter.Range(), (std::pair<int32_t, int32_t>(0, 0)));
}

TEST(ConverterPoolTest, KeyText) {
  // The format text comes last, so its own commas can't be taken for separators: the four numbers
  // before it end at the fourth comma.
  EXPECT_EQ((CStringConverterPool::SCDESC{0, 5, -64, 63, "%+03.0f,v"}.tostring()),
            "0,5,-64,63,%+03.0f,v");
}

TEST(ConverterPoolTest, OneConverterPerKindRangeAndText) {
  CStringConverterPool pool;
  IStringConverter* plus = pool.Get(0, 5, -64, 63, "%+03.0f,v");
  EXPECT_EQ(pool.Get(0, 5, -64, 63, "%+03.0f,v"), plus);
  EXPECT_NE(pool.Get(1, 5, -64, 63, "%+03.0f,v"), plus);
  EXPECT_NE(pool.Get(0, 5, -63, 63, "%+03.0f,v"), plus);
  EXPECT_NE(pool.Get(0, 9, -64, 63, "%+03.0f,v"), plus);
  EXPECT_NE(pool.Get(0, 5, -64, 63, "%+04.0f,v"), plus);

  // The kind follows the value kind, not the text.
  const char* text = "-1\tPROG\n0\tOff\n1\tOn";
  // The same text gives three ranges: PTYPE 5 reads the lines as raw values -1..1, PTYPE 6 counts
  // them as positions 0..2, and PTYPE 4 takes no notice of them.
  EXPECT_EQ(pool.Get(0, 5, 0, 0, text)->Range(), (std::pair<int32_t, int32_t>(-1, 1)));
  EXPECT_EQ(pool.Get(0, 6, 0, 0, text)->Range(), (std::pair<int32_t, int32_t>(0, 2)));
  EXPECT_EQ(pool.Get(0, 4, 0, 0, text)->Range(), (std::pair<int32_t, int32_t>(0, 0)));
  for (PTYPE none : {0, 1, 2, 3, 11}) EXPECT_EQ(pool.Get(0, none, 0, 0, text), nullptr);
}

// Expressions reach printf as floating-point numbers, so a conversion that expects an int, a
// pointer or one more argument would read what was never passed. A line matters only if it is
// printed through printf, which is why %s in a label and %d in a line without expressions pass.
TEST(FormatFaultTest, TextsThatCannotBePrintedSafely) {
  struct Case {
    const char* format;
    bool faulty;
  };
  const Case cases[] = {
      {"%+03.0f,v", false},
      {"%+04.0f%,v", false},
      {"0\t%s", false},              // a label is never printed through printf
      {"0~10\t5\t%d,v", false},      // nor a line with equal display bounds
      {"0~10\t%d", false},           // nor a line without expressions
      {"%d,v", true},
      {"%s,v", true},
      {"%n,v", true},
      {"%*f,v", true},
      {"%lf,v", true},
      {"%.0f %.0f,v", true},         // more conversions than expressions
      {"%200f,v", true},
      {"%.500f,v", true},
      {"0\tOff\n1~9\t%x,v", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!ValueFormatFault(5, 0, 127, c.format).empty(), c.faulty) << c.format;
    EXPECT_EQ(ValueFormatFault(6, 0, 127, c.format), "") << c.format;  // enumerations print no numbers
  }
}

TEST(FormatFaultTest, AFaultyConverterIsSafeToUse) {
  CStringConverterPool pool;
  // Only the faulty line loses its format: 0 still shows its label, while 99 falls back to the
  // plain number.
  IStringConverter* converter = pool.Get(0, 5, 0, 127, "0\tOff\n1~127\t%s%s%n%d,v");
  EXPECT_EQ(converter->Format(0), Both("Off"));
  EXPECT_EQ(converter->Format(99), Both("99"));
  EXPECT_EQ(converter->Parse("42"), 42);
}

TEST(FormatFaultTest, LongOutputIsCut) {
  const CStringConverterCont converter(0, 10, "%0127.0f and more text,v");
  EXPECT_EQ(converter.Fault(), "");
  // Each form is cut to 127 characters, which the width of the number alone fills, and each has
  // its zero byte: 256 in all.
  EXPECT_EQ(converter.Format(1).size(), 127u + 1 + 127 + 1);
}

TEST(LocaleTest, NumbersIgnoreTheUsersLocale) {
  // printf and strtod follow the C locale's decimal separator, so the shown number, the typed one
  // and the bounds 0.5~1.5 inside the format could each go wrong under a decimal comma.
  testsupport::CDecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  const CStringConverterCont converter(-115, 115, kIntensity);
  EXPECT_EQ(converter.Format(80), Both("+05.00"));
  EXPECT_EQ(converter.Parse("0.25"), 25);
  EXPECT_EQ(CStringConverterCont(0, 10, "0~10\t0.5~1.5\t%.1f,v").Format(0), Both("0.5"));
}

}  // namespace

/*
 * Checks the string helpers: double-terminated string pairs, enum descriptions, splitting by a
 * separator, bounded formatting, chunk names and match ranking. Most tests walk a table of inputs,
 * and null text is treated as empty text. The formatting test at the end runs under a
 * decimal-comma locale.
 */
#include "foundation/mathutl.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Strings = std::vector<std::string>;

TEST(MakeMultiSz, ShortTextDefaultsToLongText) {
  // The length is passed because the text contains zero bytes: 3 + 1 + 3 + 1 = 8.
  const std::string expected("Off\0Off\0", 8);
  EXPECT_EQ(mathutl::makemultisz("Off", ""), expected);
  EXPECT_EQ(mathutl::makemultisz("Off", nullptr), expected);
  EXPECT_EQ(mathutl::makemultisz("Volume", "Vol"), std::string("Volume\0Vol\0", 11));
  EXPECT_EQ(mathutl::makemultisz(nullptr, nullptr), std::string("\0\0", 2));
}

TEST(BreakEnumString, ValuesRunOnFromTheLastGivenValue) {
  std::vector<int> values;
  Strings longNames, shortNames;
  // Each line is an optional value and a tab, then a long name and an optional short one after
  // '|'. 0x10 is 16, so B, without a value, gets 17.
  mathutl::breakenumstring("0x10\tA|a\nB", &values, &longNames, &shortNames);
  EXPECT_EQ(values, (std::vector<int>{16, 17}));
  EXPECT_EQ(longNames, (Strings{"A", "B"}));
  EXPECT_EQ(shortNames, (Strings{"a", "B"}));

  // The final newline adds no entry, while the empty line in the next call does and uses up a
  // value. The vectors are reused on purpose: old contents must go.
  mathutl::breakenumstring("X\nY\n", &values, &longNames, &shortNames);
  EXPECT_EQ(values, (std::vector<int>{0, 1}));
  EXPECT_EQ(longNames, (Strings{"X", "Y"}));

  mathutl::breakenumstring("X\n\nZ", &values, &longNames, &shortNames);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(longNames, (Strings{"X", "", "Z"}));
  EXPECT_EQ(shortNames, (Strings{"X", "", "Z"}));

  // Sign, octal, text that is no number, an empty value field, names with an
  // empty short part.
  mathutl::breakenumstring("-3\tM\n010\tO|\nzz\tQ\n\tR\nS", &values, &longNames, &shortNames);
  // 010 is read as octal 8. Both zz and the empty field give 0, and S then runs on to 1.
  EXPECT_EQ(values, (std::vector<int>{-3, 8, 0, 0, 1}));
  EXPECT_EQ(shortNames, (Strings{"M", "O", "Q", "R", "S"}));
}

TEST(BreakEnumString, OutputsAreClearedAndMayBeNull) {
  std::vector<int> values{99};
  Strings shortNames{"old"};
  mathutl::breakenumstring("", &values, nullptr, &shortNames);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(shortNames.empty());
  mathutl::breakenumstring(nullptr, &values, nullptr, nullptr);
  EXPECT_TRUE(values.empty());
  // Outputs are independent: the short names are still filled when the others are not wanted.
  mathutl::breakenumstring("5\tA\nB", nullptr, nullptr, &shortNames);
  EXPECT_EQ(shortNames, (Strings{"A", "B"}));
}

TEST(BreakEnumString, ValueOutside32BitsIsLimited) {
  std::vector<int> values;
  // 0x1FFFFFFFF needs 33 bits; cutting it to 32 would give -1 instead of the upper limit.
  mathutl::breakenumstring("0x1FFFFFFFF\tBig\n-99999999999\tSmall", &values, nullptr, nullptr);
  EXPECT_EQ(values, (std::vector<int>{INT32_MAX, INT32_MIN}));
}

TEST(ExtractSubstring, PiecesByIndex) {
  struct Case { const char* text; unsigned index; const char* expected; };
  // An empty piece and an index past the end both give an empty string. The index 4000000000 would
  // turn negative in a 32-bit int.
  const Case cases[] = {
      {"A||B", 0, "A"}, {"A||B", 1, ""}, {"A||B", 2, "B"}, {"A||B", 3, ""},
      {"Long|Short", 1, "Short"}, {"Only", 0, "Only"}, {"Only", 1, ""},
      {"", 0, ""}, {nullptr, 0, ""}, {"A|", 1, ""}, {"A|B", 4000000000u, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mathutl::extractsubstring(c.text, c.index, '|'), c.expected)
        << (c.text ? c.text : "(null)") << " #" << c.index;
  }
}

TEST(BreakString, SeparatorRules) {
  struct Case { const char* text; Strings expected; };
  // A separator ends a piece rather than starting one, so "a,b," has two pieces and "," has one
  // empty piece. Leading and doubled separators do yield empty pieces.
  const Case cases[] = {
      {"a,b,", {"a", "b"}}, {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}},
      {"", {}}, {nullptr, {}}, {",", {""}}, {"a,,", {"a", ""}}, {"abc", {"abc"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mathutl::breakstring(c.text, ','), c.expected) << (c.text ? c.text : "(null)");
  }
}

TEST(FormatString, CutsTo255Characters) {
  EXPECT_EQ(mathutl::formatstring("%d-%s", 42, "x"), "42-x");
  const std::string longText(300, 'z');
  EXPECT_EQ(mathutl::formatstring("%s", longText.c_str()), std::string(255, 'z'));
  EXPECT_EQ(mathutl::formatstring(nullptr), "");
}

TEST(ExtractChunkName, StopsAtControlOrHighByteOrAfter24) {
  const char printable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 bytes
  EXPECT_EQ(mathutl::extractchunkname(printable), "ABCDEFGHIJKLMNOPQRSTUVWX");
  // The rest of the array is zero, and the first zero byte ends the name. The arrays here have at
  // least 24 bytes because the function is given no length.
  const char piano[24] = "Piano";
  EXPECT_EQ(mathutl::extractchunkname(piano), "Piano");
  // Unsigned because 0x80 does not fit a signed char inside braces.
  const unsigned char high[24] = {'A', 'B', 0x80, 'C'};
  EXPECT_EQ(mathutl::extractchunkname(high), "AB");
  const unsigned char control[24] = {'A', 0x1F, 'C'};
  EXPECT_EQ(mathutl::extractchunkname(control), "A");
  EXPECT_EQ(mathutl::extractchunkname(nullptr), "");
}

TEST(StrCmpRank, Scores) {
  struct Case { const char* a; const char* b; int rank; };
  // 5 is an exact match, 4 equal apart from case, 3 one text starting with the other, 2 the same
  // apart from case, and 0 no match. An empty or null text is the start of any other, hence 3
  // against "Saw".
  const Case cases[] = {
      {"Saw", "saw", 4}, {"Saw", "Sawtooth", 3}, {"saw", "SAWTOOTH", 2}, {"", "Saw", 3},
      {"Saw", "Sine", 0}, {"Saw", "Saw", 5}, {"", "", 5}, {"Sawtooth", "Saw", 3},
      {nullptr, "Saw", 3}, {nullptr, nullptr, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mathutl::strcmprank(c.a, c.b), c.rank)
        << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
  }
}

}  // namespace

#include "tests/support/DecimalCommaLocale.h"

namespace {

TEST(FormatString, WritesNumbersWithAPointUnderADecimalCommaLocale) {
  testsupport::CDecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  char local[32];
  snprintf(local, sizeof local, "%.1f", 2.5);
  ASSERT_STREQ(local, "2,5");  // the locale really is active
  // The same call as the snprintf above, yet the point must stay whatever the locale says.
  EXPECT_EQ(mathutl::formatstring("%.1f", 2.5), "2.5");
}

}  // namespace


// The file types of the file dialogs: each record's kind, menu entry and
// pattern, and the rules that tie the three together.

#include <gtest/gtest.h>

#include "editor/main/FiletypeInfo.h"

#include <cstring>
#include <set>
#include <string>

using namespace Z52407;

namespace {

// Checks the file type records against one table that spells out each record's kind, menu entry
// and pattern again. The first test compares record and row, while the other two walk the same
// table but test the records' own fields against rules. A record without a row is covered by none
// of the loops, so a new one needs a row here.
struct SExpected {
  const FiletypeInfo* record;
  FTYPE type;
  const char* description;
  const char* pattern;
};

// clang-format off
const SExpected kExpected[] = {
    {&kFileTypeInfo_AllData,       FTYPE_ALLDATA,    "All Data (*.PVLall)",             "*.PVLall"},
    {&kFileTypeInfo_Z52407PCG,     FTYPE_PCG,        "pocketVERSAL PCG (*.PCG)",        "*.PCG"},
    {&kFileTypeInfo_AllPCG,        FTYPE_ANYPCG,     "All Files (*.PCG)",               "*.PCG"},
    {&kFileTypeInfo_AllDrumKit,    FTYPE_ALLDRUMKIT, "All DrumKit (*.PVLadk)",          "*.PVLadk"},
    {&kFileTypeInfo_OneDrumKit,    FTYPE_DRUMKIT,    "DrumKit (*.PVLdk)",               "*.PVLdk"},
    {&kFileTypeInfo_AllArpPattern, FTYPE_ALLARPPAT,  "All Arpeggio Pattern (*.PVLaap)", "*.PVLaap"},
    {&kFileTypeInfo_OneArpPattern, FTYPE_ARPPAT,     "Arpeggio Pattern (*.PVLap)",      "*.PVLap"},
    {&kFileTypeInfo_AllProg,       FTYPE_ALLPROG,    "All Prog (*.PVLapr)",             "*.PVLapr"},
    {&kFileTypeInfo_BankProg,      FTYPE_BANKPROG,   "Bank Program (*.PVLbpr)",         "*.PVLbpr"},
    {&kFileTypeInfo_OneProg,       FTYPE_CURPROG,    "Program (*.PVLpr)",               "*.PVLpr"},
    {&kFileTypeInfo_AllCombi,      FTYPE_ALLCOMBI,   "All Combi (*.PVLacm)",            "*.PVLacm"},
    {&kFileTypeInfo_BankCombi,     FTYPE_BANKCOMBI,  "Bank Combi (*.PVLbcm)",           "*.PVLbcm"},
    {&kFileTypeInfo_OneCombi,      FTYPE_CURCOMBI,   "Combi (*.PVLcm)",                 "*.PVLcm"},
    {&kFileTypeInfo_AllMulti,      FTYPE_ALLSONG,    "All SEQ (*.PVLasq)",              "*.PVLasq"},
    {&kFileTypeInfo_OneMulti,      FTYPE_CURSONG,    "SEQ (*.PVLsq)",                   "*.PVLsq"},
};
// clang-format on

TEST(FiletypeInfo, EachRecordHoldsItsKindEntryAndPattern) {
  for (const SExpected& e : kExpected) {
    SCOPED_TRACE(e.description);
    EXPECT_EQ(e.record->type, e.type);
    // Compares the characters; the two strings need not be the same object.
    EXPECT_STREQ(e.record->description, e.description);
    EXPECT_STREQ(e.record->pattern, e.pattern);
  }
}

TEST(FiletypeInfo, PatternIsAStarAndAnExtensionThatTheMenuEntryShows) {
  for (const SExpected& e : kExpected) {
    const FiletypeInfo& r = *e.record;
    SCOPED_TRACE(r.description);
    ASSERT_EQ(r.pattern[0], '*');
    // This compares addresses, not text: Extension() must point into the pattern itself, just
    // behind the star, so "*.PCG" gives ".PCG" without a copy.
    EXPECT_EQ(r.Extension(), r.pattern + 1);
    EXPECT_EQ(r.Extension()[0], '.');
    // The search starts behind the leading dot, so a second dot anywhere in the extension fails.
    EXPECT_EQ(std::strchr(r.Extension() + 1, '.'), nullptr);
    // The entry must contain the pattern in parentheses, as in "DrumKit (*.PVLdk)".
    EXPECT_NE(std::string(r.description).find(std::string("(") + r.pattern + ")"), std::string::npos);
  }
}

TEST(FiletypeInfo, KindsAndEntriesAreUniqueAndOnlyThePcgKindsShareAPattern) {
  std::set<int32_t> types;
  std::set<std::string> descriptions;
  std::set<std::string> patterns;
  for (const SExpected& e : kExpected) {
    // insert reports false in second when the value is already in the set, which marks the row
    // that repeats it.
    EXPECT_TRUE(types.insert(e.record->type).second) << e.description;
    EXPECT_TRUE(descriptions.insert(e.record->description).second) << e.description;
    // The result is not checked here because one repeat is expected; the count below settles it.
    patterns.insert(e.record->pattern);
  }
  // Fifteen rows must give fourteen different patterns, so exactly one is a repeat. The next line
  // pins that repeat to the two PCG records.
  EXPECT_EQ(patterns.size() + 1, std::size(kExpected));
  EXPECT_STREQ(kFileTypeInfo_AllPCG.pattern, kFileTypeInfo_Z52407PCG.pattern);
}

}  // namespace

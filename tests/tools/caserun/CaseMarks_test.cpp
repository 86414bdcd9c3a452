/*
 * Checks how a test program's output, read line by line, is divided into cases, each with a
 * verdict and the range of bytes it printed. Feed joins the lines into one output, passes each to
 * the marks with its offsets and then finishes them with the total length. Owned cuts an entry's
 * range out of that same output, so that ranges can be compared as text. The later tests turn to
 * output that breaks off or runs into an ending line.
 */
#include "tools/caserun/CaseMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using caserun::CCaseMarks;
using caserun::EVerdict;

// Feeds the lines as a program's output; the marks and the whole output.
struct SFed {
  CCaseMarks marks;
  std::string output;
};

// A line is passed without its line end, but its end offset includes it: "[ RUN      ] S.A" covers
// 0 to 17, and the next line begins at 17. With lastLineEnded false the last line ends right after
// its text.
SFed Feed(const std::vector<std::string>& lines, bool lastLineEnded = true) {
  SFed fed;
  for (size_t i = 0; i < lines.size(); ++i) {
    const uint64_t begin = fed.output.size();
    fed.output += lines[i];
    if (lastLineEnded || i + 1 < lines.size())
      fed.output += "\n";
    fed.marks.Line(lines[i], begin, fed.output.size());
  }
  fed.marks.Finish(fed.output.size());
  return fed;
}

std::string Owned(const SFed& fed, size_t entry) {
  // at() throws when the entry is missing, so a wrong count fails the test instead of reading past
  // the end.
  const auto& e = fed.marks.Entries().at(entry);
  return fed.output.substr(e.begin, e.end - e.begin);
}

TEST(CaseMarks, EachEndingLineGivesItsVerdict) {
  struct SRow {
    const char* end;
    EVerdict verdict;
  };
  for (const SRow& row : {SRow{"[       OK ] S.C (3 ms)", EVerdict::Passed},
                          SRow{"[       OK ] S.C", EVerdict::Passed},
                          SRow{"[  FAILED  ] S.C (0 ms)", EVerdict::Failed},
                          SRow{"[  FAILED  ] S.C, where GetParam() = 4 (0 ms)", EVerdict::Failed},
                          SRow{"[  SKIPPED ] S.C (1 ms)", EVerdict::Skipped}}) {
    SCOPED_TRACE(row.end);
    const SFed fed = Feed({"[ RUN      ] S.C", "what it printed", row.end});
    ASSERT_EQ(fed.marks.Entries().size(), 1u);
    EXPECT_EQ(fed.marks.Entries()[0].name, "S.C");
    EXPECT_EQ(fed.marks.Entries()[0].verdict, row.verdict);
    EXPECT_EQ(Owned(fed, 0), "[ RUN      ] S.C\nwhat it printed\n" + std::string(row.end) + "\n");
    EXPECT_EQ(fed.marks.Running(), nullptr);
  }
}

TEST(CaseMarks, OnlyTheRunningCasesOwnNameEndsIt) {
  // One name is longer than the running case's and the other shorter. Had either ended it, the
  // verdict would be Passed instead of Failed.
  const SFed fed = Feed({"[ RUN      ] S.Case", "[       OK ] S.CaseTwo (1 ms)", "[       OK ] S.Cas (1 ms)",
                         "[  FAILED  ] S.Case (2 ms)"});
  ASSERT_EQ(fed.marks.Entries().size(), 1u);
  EXPECT_EQ(fed.marks.Entries()[0].verdict, EVerdict::Failed);
}

TEST(CaseMarks, OutputBetweenCasesBelongsToNone) {
  const SFed fed = Feed({"[==========] Running 2 tests from 1 test suite.", "[ RUN      ] S.A", "[       OK ] S.A (0 ms)",
                         "between the cases", "[ RUN      ] S.B", "from B", "[       OK ] S.B (0 ms)",
                         "[==========] 2 tests from 1 test suite ran. (1 ms total)"});
  ASSERT_EQ(fed.marks.Entries().size(), 2u);
  EXPECT_EQ(Owned(fed, 0), "[ RUN      ] S.A\n[       OK ] S.A (0 ms)\n");
  EXPECT_EQ(Owned(fed, 1), "[ RUN      ] S.B\nfrom B\n[       OK ] S.B (0 ms)\n");
  EXPECT_TRUE(fed.marks.SummaryPrinted());
}

TEST(CaseMarks, TheSummaryIsOnlyTheClosingLine) {
  // This line shares its mark with the closing line and the next one its total time; neither
  // feature is enough alone.
  EXPECT_FALSE(Feed({"[==========] Running 2 tests from 1 test suite."}).marks.SummaryPrinted());
  EXPECT_FALSE(Feed({"[----------] 2 tests from S (1 ms total)"}).marks.SummaryPrinted());
  EXPECT_TRUE(Feed({"[==========] 2 tests from 1 test suite ran. (1 ms total)"}).marks.SummaryPrinted());
}

TEST(CaseMarks, ACaseTheOutputStopsInStaysUnfinishedWithTheRest) {
  const SFed fed = Feed({"[ RUN      ] S.A", "about to crash", "==1==ERROR: something"}, false);
  ASSERT_EQ(fed.marks.Entries().size(), 1u);
  EXPECT_EQ(fed.marks.Entries()[0].verdict, EVerdict::Unfinished);
  // The unfinished case reaches to the end given to Finish, unended last line included.
  EXPECT_EQ(Owned(fed, 0), fed.output);
  ASSERT_NE(fed.marks.Running(), nullptr);
  EXPECT_EQ(fed.marks.Running()->name, "S.A");
}

TEST(CaseMarks, AnEndingLineRunTogetherWithOutputLeavesTheVerdictUnknown) {
  const SFed fed = Feed({"[ RUN      ] S.A", "no line end[       OK ] S.A (0 ms)", "[ RUN      ] S.B",
                         "[       OK ] S.B (0 ms)", "[ RUN      ] S.C", "no line end[       OK ] S.C (0 ms)",
                         "[==========] 3 tests from 1 test suite ran. (1 ms total)"});
  ASSERT_EQ(fed.marks.Entries().size(), 3u);
  // The next case's start closes A, and the summary closes C; both ranges stop before the closing
  // line. The output went on, so the verdict is Unknown and not Unfinished.
  EXPECT_EQ(fed.marks.Entries()[0].verdict, EVerdict::Unknown);
  EXPECT_EQ(Owned(fed, 0), "[ RUN      ] S.A\nno line end[       OK ] S.A (0 ms)\n");
  EXPECT_EQ(fed.marks.Entries()[1].verdict, EVerdict::Passed);
  EXPECT_EQ(fed.marks.Entries()[2].verdict, EVerdict::Unknown);
  EXPECT_EQ(Owned(fed, 2), "[ RUN      ] S.C\nno line end[       OK ] S.C (0 ms)\n");
  EXPECT_TRUE(fed.marks.SummaryPrinted());
  EXPECT_EQ(fed.marks.Running(), nullptr);
}

}  // namespace

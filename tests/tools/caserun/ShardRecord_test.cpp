/*
 * Checks the shard record as a file format and as a token of one test run. A record written and
 * read back must keep every field, and texts made by hand show that a damaged or foreign file
 * yields no record at all rather than a partial one. The last test ties the run's identity to the
 * parent process, which is what processes started by the same parent have in common.
 */
#include "tools/caserun/ShardRecord.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace caserun;

TEST(ShardRecord, ReadsBackWhatWasWritten) {
  testsupport::CTempFolder folder;
  SShardRecord record;
  record.run = "123@456";
  record.clean = false;
  record.ending = "was killed by signal 6 (Aborted)";
  // One case for each of five verdicts, with ranges that follow on from each other, so a mixed-up
  // verdict or a swapped begin and end shows.
  record.cases = {{"S.A", EVerdict::Passed, 10, 20},
                  {"Values/S.B/1", EVerdict::Failed, 20, 35},
                  {"S.C", EVerdict::Skipped, 35, 40},
                  {"S.D", EVerdict::Unfinished, 40, 90},
                  {"S.E", EVerdict::Unknown, 90, 99}};
  ASSERT_TRUE(WriteShardRecord(folder / "r", record));
  const auto read = ReadShardRecord(folder / "r");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->run, record.run);
  EXPECT_EQ(read->clean, record.clean);
  EXPECT_EQ(read->ending, record.ending);
  ASSERT_EQ(read->cases.size(), record.cases.size());
  for (size_t i = 0; i < record.cases.size(); ++i) {
    EXPECT_EQ(read->cases[i].name, record.cases[i].name);
    EXPECT_EQ(read->cases[i].verdict, record.cases[i].verdict);
    EXPECT_EQ(read->cases[i].begin, record.cases[i].begin);
    EXPECT_EQ(read->cases[i].end, record.cases[i].end);
  }
  ASSERT_NE(read->Find("Values/S.B/1"), nullptr);
  EXPECT_EQ(read->Find("Values/S.B/1")->begin, 20u);
  // Find compares whole names: a part of "Values/S.B/1" is no match.
  EXPECT_EQ(read->Find("S.B"), nullptr);
}

TEST(ShardRecord, RefusesWhatItDidNotWriteWhole) {
  testsupport::CTempFolder folder;
  const std::string good = "pv-caserun 1\nrun 1@2\nend clean exited with status 0\ncase passed 0 10 S.A\n";
  // The sound text is read first, so that the refusals below come from the one defect in each text
  // and not from a mistake common to them all.
  ASSERT_TRUE(ReadShardRecord(folder.Put("good", good)));
  for (const char* bad : {"", "pv-caserun 2\nrun 1@2\nend clean x\n", "pv-caserun 1\nend clean x\n",
                          "pv-caserun 1\nrun 1@2\n", "pv-caserun 1\nrun 1@2\nend clean x\ncase passed 0 10\n",
                          "pv-caserun 1\nrun 1@2\nend clean x\ncase won 0 10 S.A\n",
                          "pv-caserun 1\nrun 1@2\nend clean x\ncase passed 10 0 S.A\n",
                          "pv-caserun 1\nrun 1@2\nend clean x\ncase passed ten 20 S.A\n",
                          "pv-caserun 1\nrun 1@2\nend clean x\nmore\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadShardRecord(folder.Put("bad", bad)));
  }
  EXPECT_FALSE(ReadShardRecord(folder / "missing"));
}

TEST(ShardRecord, TheRunIsTheParentProcessAndWhenItStarted) {
  const std::string run = RunIdentity();
  ASSERT_FALSE(run.empty());
  // Only the part before the '@' can be foretold here: "123@456" would stand for parent process
  // 123.
  EXPECT_EQ(run.substr(0, run.find('@')), std::to_string(getppid()));
  EXPECT_EQ(RunIdentity(), run);
}

}  // namespace

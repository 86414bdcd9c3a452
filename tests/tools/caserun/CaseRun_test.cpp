// The case runner on a program of sample cases: a shard's run, then each
// case's report, as the test entries call them.

#include "tests/tools/caserun/TextHas.h"

#include "tools/caserun/ShardRecord.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, Clang through __has_feature. That
// one is asked in a nested #if because a compiler without it could not parse the call even behind
// a defined() test. The answer is that of this test's own build and is taken to hold for the
// sample as well.
constexpr bool kLeaksFound = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeaksFound = true;
#else
constexpr bool kLeaksFound = false;
#endif
#else
constexpr bool kLeaksFound = false;
#endif

// The status stays -1 when no pipe could be made, so a test that expects 0 or 1 fails instead of
// taking an empty run for a good one.
struct SRun {
  int status = -1;  // the exit status, or 128 and the signal
  std::string output;
};

// Runs a command to its end with its output and errors together.
SRun RunCommand(const std::vector<std::string>& command) {
  SRun run;
  int ends[2];
  // Both ends close themselves at exec. The copies dup2 makes do not carry that flag, so the
  // command keeps the pipe only as its output and errors.
  if (pipe2(ends, O_CLOEXEC) != 0)
    return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    std::vector<char*> argv;
    for (const std::string& arg : command)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv searches no PATH and returns only when it fails. _exit then leaves without flushing
    // the stdio buffers copied from the parent, whose text would otherwise come out twice.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent's own writing end has to go first: while it is open, read never reports the end of
  // the output.
  close(ends[1]);
  char buffer[4096];
  // Reads until every holder of the writing end has closed it. An interrupted read is tried again,
  // any other error ends the loop with what has come so far.
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0)
      run.output.append(buffer, static_cast<size_t>(got));
    else if (errno != EINTR)
      break;
  }
  close(ends[0]);
  int status = 0;
  // The wait comes after the reading, since a command with more output than the pipe holds would
  // block on writing and never exit.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 1 gives 1, an end by signal 6 gives 128 + 6 = 134.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Shard() leaves its record in the folder, and Case() then asks about one case with the same
// folder and name, as separate processes. GoogleTest builds a new fixture for each test, so no
// test sees the record of another.
class CaseRunTest : public testing::Test {
protected:
  CaseRunTest() {
    // This test may itself run in a shard: the runner is to run the sample
    // as though nothing had been set.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "PV_CASES_ALONE"})
      mEnvironment.Unset(name);
  }

  // The flags follow the sample's path and so are meant for the sample. By default one shard of
  // one takes all cases; the index counts from 0.
  SRun Shard(const std::vector<std::string>& flags, int timeoutSeconds = 300, int index = 0, int count = 1) {
    std::vector<std::string> command{PV_CASERUN_PATH, "shard", mFolder.Path(), Name(index), std::to_string(index),
                                     std::to_string(count), std::to_string(timeoutSeconds), PV_CASERUN_SAMPLE_PATH};
    command.insert(command.end(), flags.begin(), flags.end());
    return RunCommand(command);
  }

  // The command after the record's name is a full run of the sample narrowed to this case, so the
  // runner can fall back on it when the record does not settle the verdict. Tests repeat the
  // shard's flags here so that such a run behaves as the shard did.
  SRun Case(const std::string& name, const std::vector<std::string>& flags = {}, int index = 0) {
    std::vector<std::string> command{PV_CASERUN_PATH,        "case",
                                     mFolder.Path(),         Name(index),
                                     name,                   PV_CASERUN_SAMPLE_PATH,
                                     "--gtest_filter=" + name, "--gtest_also_run_disabled_tests"};
    command.insert(command.end(), flags.begin(), flags.end());
    return RunCommand(command);
  }

  // Empty when the shard left no readable record, so tests assert it before they look inside.
  std::optional<caserun::SShardRecord> Record(int index = 0) {
    return caserun::ReadShardRecord(mFolder / (Name(index) + ".record"));
  }

  // Names count from 1 while indexes count from 0: index 0 is "sample-1", with its files
  // sample-1.record and sample-1.log.
  static std::string Name(int index) { return "sample-" + std::to_string(index + 1); }

  // Output of a run of the sample itself rather than of a part of its
  // shard's output.
  static bool RanAlone(const SRun& run) { return Has(run.output, "[==========] Running 1 test"); }

  testsupport::CScopedEnvironment mEnvironment;
  testsupport::CTempFolder mFolder;
};

// The shard exits with 0 although one of its cases failed: the failure is reported by that case's
// own entry, not a second time by the shard. The record also counts as clean, since that speaks of
// how the program ended and not of the verdicts.
TEST_F(CaseRunTest, EachCaseReportsItsVerdictAndOnlyItsOwnOutputFromTheShard) {
  const SRun shard = Shard({});
  EXPECT_EQ(shard.status, 0) << shard.output;
  EXPECT_TRUE(Has(shard.output, "10 cases: 8 passed, 1 failed, 1 skipped, 0 unfinished, 0 unknown")) << shard.output;
  ASSERT_TRUE(Record());
  EXPECT_TRUE(Record()->clean);

  const SRun passes = Case("Sample.Passes");
  EXPECT_EQ(passes.status, 0) << passes.output;
  EXPECT_TRUE(Has(passes.output, "output of the passing case")) << passes.output;
  EXPECT_FALSE(Has(passes.output, "output of the failing case")) << passes.output;
  EXPECT_FALSE(RanAlone(passes)) << passes.output;

  const SRun fails = Case("Sample.Fails");
  EXPECT_EQ(fails.status, 1) << fails.output;
  EXPECT_TRUE(Has(fails.output, "output of the failing case")) << fails.output;
  EXPECT_TRUE(Has(fails.output, "the failure's message")) << fails.output;
  EXPECT_FALSE(Has(fails.output, "output of the passing case")) << fails.output;
  EXPECT_FALSE(RanAlone(fails)) << fails.output;

  const SRun skips = Case("Sample.Skips");
  EXPECT_EQ(skips.status, 0) << skips.output;
  EXPECT_TRUE(Has(skips.output, "[  SKIPPED ] Sample.Skips")) << skips.output;

  // A case with a parameter has slashes in its name and must still be found in the record by the
  // whole name.
  const SRun value = Case("Small/SampleValues.PassesForEach/1");
  EXPECT_EQ(value.status, 0) << value.output;
  EXPECT_FALSE(RanAlone(value)) << value.output;
}

// The shard succeeds even though the sample was killed. What each case then gets depends on where
// it stood: the crashing one fails from the record, those passed before it or not reached run
// again alone, and a failure before it stands.
TEST_F(CaseRunTest, ACrashFailsTheCaseItHappenedInAndTheOtherCasesStillGetTheirVerdicts) {
  const std::vector<std::string> crash{"--crash"};
  const SRun shard = Shard(crash);
  EXPECT_EQ(shard.status, 0) << shard.output;
  EXPECT_TRUE(Has(shard.output, "1 unfinished")) << shard.output;
  EXPECT_TRUE(Has(shard.output, "killed by signal 6")) << shard.output;

  const SRun crashes = Case("Sample.Crashes", crash);
  EXPECT_EQ(crashes.status, 1) << crashes.output;
  EXPECT_TRUE(Has(crashes.output, "about to crash")) << crashes.output;
  EXPECT_TRUE(Has(crashes.output, "did not finish")) << crashes.output;
  EXPECT_FALSE(RanAlone(crashes)) << crashes.output;

  // Passed before the crash: the checks at the program's end never ran.
  const SRun before = Case("Sample.Passes", crash);
  EXPECT_EQ(before.status, 0) << before.output;
  EXPECT_TRUE(RanAlone(before)) << before.output;

  // A failure needs no confirmation by the end of the program, so it is reported from the record
  // without another run.
  const SRun failedBefore = Case("Sample.Fails", crash);
  EXPECT_EQ(failedBefore.status, 1) << failedBefore.output;
  EXPECT_FALSE(RanAlone(failedBefore)) << failedBefore.output;

  const SRun after = Case("SampleTail.PassesLast", crash);
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_TRUE(Has(after.output, "did not reach it")) << after.output;
  EXPECT_TRUE(RanAlone(after)) << after.output;
}

TEST_F(CaseRunTest, ALeakReportedAtTheEndIsFoundByRunningThePassedCasesAlone) {
  if (!kLeaksFound)
    GTEST_SKIP() << "the sample is built without the leak checker";
  // The setting reaches the sample through the environment that both the runner and the sample
  // inherit.
  mEnvironment.Set("ASAN_OPTIONS", "detect_leaks=1");
  const std::vector<std::string> leak{"--leak"};
  const SRun shard = Shard(leak);
  EXPECT_EQ(shard.status, 0) << shard.output;
  ASSERT_TRUE(Record());
  EXPECT_FALSE(Record()->clean);
  EXPECT_EQ(Record()->ending, "exited with status 86");

  // The leak shows only at the program's end, where it cannot be laid to one case. Each passed
  // case therefore runs alone, and only the one that leaks fails there.
  const SRun leaks = Case("Sample.Leaks", leak);
  EXPECT_NE(leaks.status, 0) << leaks.output;
  EXPECT_TRUE(Has(leaks.output, "LeakSanitizer")) << leaks.output;
  EXPECT_TRUE(RanAlone(leaks)) << leaks.output;

  const SRun passes = Case("Sample.Passes", leak);
  EXPECT_EQ(passes.status, 0) << passes.output;
  EXPECT_TRUE(RanAlone(passes)) << passes.output;

  const SRun fails = Case("Sample.Fails", leak);
  EXPECT_EQ(fails.status, 1) << fails.output;
}

TEST_F(CaseRunTest, ACaseRunningTooLongIsStoppedAndFailed) {
  // The limit is 3 seconds, and the filter keeps one case before and one after the hanging one, so
  // nearly all of that time is spent in the hang.
  const SRun shard = Shard({"--hang", "--gtest_filter=Sample.Passes:Sample.Hangs:SampleTail.PassesLast"}, 3);
  EXPECT_EQ(shard.status, 0) << shard.output;
  EXPECT_TRUE(Has(shard.output, "after running too long")) << shard.output;

  const SRun hangs = Case("Sample.Hangs", {"--hang"});
  EXPECT_EQ(hangs.status, 1) << hangs.output;
  EXPECT_TRUE(Has(hangs.output, "did not finish")) << hangs.output;
  EXPECT_TRUE(Has(hangs.output, "after running too long")) << hangs.output;

  // The shard was stopped before it got to this case, so there is no verdict to report and it has
  // to run.
  const SRun after = Case("SampleTail.PassesLast", {"--hang"});
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_TRUE(RanAlone(after)) << after.output;
}

// The sample leaves a line open, so the text that tells the case's verdict does not stand on a
// line of its own. Only that case becomes unknown and runs again; its neighbours keep their
// verdicts from the record.
TEST_F(CaseRunTest, ACaseWhoseEndingLineWasLostRunsAlone) {
  const SRun shard = Shard({"--glue"});
  EXPECT_EQ(shard.status, 0) << shard.output;
  EXPECT_TRUE(Has(shard.output, "1 unknown")) << shard.output;

  const SRun glued = Case("Sample.PrintsAnUnfinishedLine", {"--glue"});
  EXPECT_EQ(glued.status, 0) << glued.output;
  EXPECT_TRUE(Has(glued.output, "could not be read")) << glued.output;
  EXPECT_TRUE(RanAlone(glued)) << glued.output;

  const SRun passes = Case("Sample.Passes", {"--glue"});
  EXPECT_EQ(passes.status, 0) << passes.output;
  EXPECT_FALSE(RanAlone(passes)) << passes.output;
}

TEST_F(CaseRunTest, ARecordOfAnotherRunIsNeverUsed) {
  // Without any record, and with one whose run is not this one, although it
  // says the case passed.
  const SRun none = Case("Sample.Fails");
  EXPECT_EQ(none.status, 1) << none.output;
  EXPECT_TRUE(RanAlone(none)) << none.output;

  caserun::SShardRecord record;
  // All but the run speaks for this record: it is clean and calls the failing case passed. If the
  // runner believed it, the status below would be 0 instead of 1.
  record.run = "1@1";
  record.clean = true;
  record.ending = "exited with status 0";
  record.cases = {{"Sample.Fails", caserun::EVerdict::Passed, 0, 0}};
  ASSERT_TRUE(caserun::WriteShardRecord(mFolder / (Name(0) + ".record"), record));
  const SRun other = Case("Sample.Fails");
  EXPECT_EQ(other.status, 1) << other.output;
  EXPECT_TRUE(Has(other.output, "did not run in this test run")) << other.output;
  EXPECT_TRUE(RanAlone(other)) << other.output;
}

TEST_F(CaseRunTest, WithCasesAloneTheShardDoesNothingAndEachCaseRunsAlone) {
  mEnvironment.Set("PV_CASES_ALONE", "1");
  // With the crash flag a shard that did run the sample would leave a record and a log, so their
  // absence shows that it was not started.
  const SRun shard = Shard({"--crash"});
  EXPECT_EQ(shard.status, 0) << shard.output;
  EXPECT_FALSE(Record());
  EXPECT_FALSE(std::filesystem::exists(mFolder / (Name(0) + ".log")));

  const SRun passes = Case("Sample.Passes");
  EXPECT_EQ(passes.status, 0) << passes.output;
  EXPECT_TRUE(RanAlone(passes)) << passes.output;
}

// Ten cases over three shards go out as 4, 3 and 3: the first shard gets positions 0, 3, 6 and 9
// of the listing.
TEST_F(CaseRunTest, EachShardRunsTheCasesDealtToItInTurn) {
  for (int index = 0; index < 3; ++index)
    ASSERT_EQ(Shard({}, 300, index, 3).status, 0);
  std::vector<caserun::SShardRecord> records;
  std::vector<std::string> dealt;
  for (int index = 0; index < 3; ++index) {
    const auto record = Record(index);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->clean);
    for (const auto& entry : record->cases)
      dealt.push_back(entry.name);
    records.push_back(*record);
  }
  EXPECT_EQ(dealt.size(), 10u);
  // The listing's order, dealt to three shards in turn.
  const std::vector<std::string> first{"Sample.Passes", "Sample.Crashes", "Sample.PrintsAnUnfinishedLine"};
  // Guards the indexing below, which would otherwise read past a shard that got too few cases.
  ASSERT_GE(records[0].cases.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(records[0].cases[i].name, first[i]);

  // This case was dealt to the second shard, so its entry has to name index 1 to find the verdict.
  const SRun fails = Case("Sample.Fails", {}, 1);
  EXPECT_EQ(fails.status, 1) << fails.output;
  EXPECT_FALSE(RanAlone(fails)) << fails.output;
}

}  // namespace

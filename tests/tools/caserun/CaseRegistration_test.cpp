// The registration of a program's cases with CTest, run by ctest itself on
// the program of sample cases: names, shards, verdicts and outputs as ctest
// reports them.

#include "tests/tools/caserun/TextHas.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A line of ctest's summary for the test: "... <name> ....   Passed".
std::string Outcome(const std::string& output, const std::string& name) {
  // The name is searched with a space on either side, so that it does not match inside a longer
  // one; the + 2 skips both spaces. What is left is the dots and the verdict.
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" " + name + " ");
    if (line.find(" Test ") != std::string::npos && at != std::string::npos)
      return line.substr(at + name.size() + 2);
  }
  return "(not run)";
}

class CaseRegistration : public testing::Test {
protected:
  CaseRegistration() {
    // ctest and the sample program inherit this process's environment, where these variables would
    // change which cases run and how.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "PV_CASES_ALONE"})
      mEnvironment.Unset(name);
    // ctest reads this file from its test folder, so the cases are written to cases.cmake and
    // included during the ctest run itself. The [==[ ]==] brackets keep CMake from interpreting
    // characters in the paths.
    mFolder.Put("CTestTestfile.cmake",
                "include([==[" PV_TEST_CASES_SCRIPT "]==])\n"
                "pv_write_case_tests(PROGRAM [==[" PV_CASERUN_SAMPLE_PATH "]==] RUNNER [==[" PV_CASERUN_PATH "]==]\n"
                "                    WORKING_DIR [==[" + mFolder.Path() + "]==] PREFIX sample. NAME sample\n"
                "                    SHARD_CASES 4 TIMEOUT 60 OUT [==[" + (mFolder / "cases.cmake") + "]==]\n"
                "                    ENVIRONMENT PV_SAMPLE=1)\n"
                "include([==[" + (mFolder / "cases.cmake") + "]==])\n");
  }

  // ctest's output for a run of the registered tests with these arguments.
  std::string CTest(const std::string& arguments) {
    // Error output is merged in, so the returned text holds everything ctest printed.
    const std::string command = std::string(PV_CTEST_COMMAND) + " --test-dir '" + mFolder.Path() +
                                "' --output-on-failure " + arguments + " 2>&1";
    std::string output;
    // If the command cannot be started the output stays empty, and Outcome then reports "(not
    // run)".
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
      // The exit status is not used: ctest reports failure whenever the failing sample runs, so
      // the tests judge the text.
      pclose(pipe);
    }
    return output;
  }

  testsupport::CScopedEnvironment mEnvironment;
  testsupport::CTempFolder mFolder;
};

TEST_F(CaseRegistration, EveryCaseHasItsOwnEntryAndVerdict) {
  const std::string output = CTest("-j2");
  // Crashes, Leaks and Hangs pass here because the sample misbehaves only when given its flags.
  for (const char* passed : {"sample.Sample.Passes", "sample.Sample.Crashes", "sample.Sample.Leaks",
                             "sample.Sample.Hangs", "sample.Sample.PrintsAnUnfinishedLine",
                             "sample.Small/SampleValues.PassesForEach/0", "sample.Small/SampleValues.PassesForEach/1",
                             "sample.SampleTail.PassesLast", "sample.shard-1-of-3", "sample.shard-2-of-3",
                             "sample.shard-3-of-3"}) {
    EXPECT_TRUE(Has(Outcome(output, passed), "Passed")) << passed << "\n" << output;
  }
  EXPECT_TRUE(Has(Outcome(output, "sample.Sample.Fails"), "Failed")) << output;
  EXPECT_TRUE(Has(Outcome(output, "sample.Sample.Skips"), "Skipped")) << output;
  EXPECT_TRUE(Has(Outcome(output, "sample.Sample.NeverRuns"), "Disabled")) << output;
  // The failed case's output, and none of the others'.
  EXPECT_TRUE(Has(output, "the failure's message")) << output;
  // ctest prints the output of failed tests only, so a passing case's text must not leak in
  // through the shard they share.
  EXPECT_FALSE(Has(output, "output of the passing case")) << output;
  // Ten cases that run and three shards of up to four make 13; the disabled case is not counted.
  EXPECT_TRUE(Has(output, "1 tests failed out of 13")) << output;
}

TEST_F(CaseRegistration, OneCaseAskedForBringsItsShardAlong) {
  const std::string output = CTest("-R 'Sample\\.Fails$'");
  EXPECT_TRUE(Has(Outcome(output, "sample.Sample.Fails"), "Failed")) << output;
  // Fails is the sample's second case and belongs to the second shard.
  EXPECT_TRUE(Has(Outcome(output, "sample.shard-2-of-3"), "Passed")) << output;
  EXPECT_TRUE(Has(output, "out of 2")) << output;
  // The case ran within its shard, so no process announced a single test.
  EXPECT_FALSE(Has(output, "[==========] Running 1 test")) << output;
}

TEST_F(CaseRegistration, WithCasesAloneACaseRunsInItsOwnProcess) {
  // Set before ctest starts, because the child process takes over the environment as it is then.
  mEnvironment.Set("PV_CASES_ALONE", "1");
  const std::string output = CTest("-R 'Sample\\.Fails$'");
  EXPECT_TRUE(Has(Outcome(output, "sample.Sample.Fails"), "Failed")) << output;
  EXPECT_TRUE(Has(output, "[==========] Running 1 test")) << output;
  EXPECT_TRUE(Has(output, "the failure's message")) << output;
}

}  // namespace

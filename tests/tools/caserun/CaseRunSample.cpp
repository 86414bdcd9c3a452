// Cases for the case runner's tests to run: they pass, fail, skip and print,
// and on request crash, leak, hang or print over the line that ends them.
//   caserun_sample [--crash] [--leak] [--hang] [--glue] [gtest flags]

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool gCrash = false, gLeak = false, gHang = false, gGlue = false;
int* volatile gLost = nullptr;

TEST(Sample, Passes) { std::printf("output of the passing case\n"); }

TEST(Sample, Fails) {
  std::fprintf(stderr, "output of the failing case\n");
  ADD_FAILURE() << "the failure's message";
}

TEST(Sample, Skips) { GTEST_SKIP() << "nothing to do here"; }

TEST(Sample, Crashes) {
  if (gCrash) {
    std::fprintf(stderr, "about to crash\n");
    std::abort();
  }
}

TEST(Sample, Leaks) {
  if (gLeak) {
    gLost = new int[4]{1, 2, 3, 4};
    gLost = nullptr;
  }
}

TEST(Sample, Hangs) {
  while (gHang)
    pause();
}

// The framework's line that ends the case is printed right after this case's
// unfinished line, so it does not begin a line of its own.
TEST(Sample, PrintsAnUnfinishedLine) {
  if (gGlue) {
    std::printf("no line end");
    std::fflush(stdout);
  }
}

TEST(Sample, DISABLED_NeverRuns) { std::abort(); }

class SampleValues : public testing::TestWithParam<int> {};
TEST_P(SampleValues, PassesForEach) { EXPECT_GE(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Small, SampleValues, testing::Values(1, 2));

TEST(SampleTail, PassesLast) { std::printf("output of the last case\n"); }

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    gCrash |= std::strcmp(argv[i], "--crash") == 0;
    gLeak |= std::strcmp(argv[i], "--leak") == 0;
    gHang |= std::strcmp(argv[i], "--hang") == 0;
    gGlue |= std::strcmp(argv[i], "--glue") == 0;
  }
  return RUN_ALL_TESTS();
}

// A host closes the effect and unloads the plug-in's library at once, again
// and again (a scan, a session closed and opened): plugin_unload_loop runs
// that in a process of its own, which loads nothing of ours but the bundle,
// so that the unload really takes the library and its MIDI system away. No
// thread of ours may run on after the close; the loop names any that does.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/plugin/ChildRun.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadSanitizer.h"

namespace {

// Half of them play to the instrument and close while a bank is on its way.
// Under the thread sanitizer a run takes seconds: fewer runs of each kind.
constexpr int kRuns = testsupport::kUnderThreadSanitizer ? 4 : 20;

TEST(PluginUnload, NoThreadOfOursRunsOnceTheEffectIsClosedAndTheLibraryUnloads) {
  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  testsupport::CTempFolder folder;
  // Only a hang meets the bound.
  const testsupport::SEnded ended = testsupport::RunToItsEnd(
      {PV_UNLOAD_LOOP_PATH, PV_PLUGIN_PATH, PV_UNLOAD_INSTRUMENT_PATH, lock.name, std::to_string(kRuns)},
      folder / "errors.txt", std::chrono::seconds(280));
  EXPECT_EQ(ended.output, "unloaded " + std::to_string(kRuns) + " times\n");
  EXPECT_TRUE(ended.exited);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
  EXPECT_EQ(ended.errors.find("runtime error"), std::string::npos) << ended.errors;
}

}  // namespace

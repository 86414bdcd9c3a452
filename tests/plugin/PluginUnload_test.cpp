// A host closes the effect and unloads the plug-in's library at once, again
// and again (a scan, a session closed and opened): plugin_unload_loop runs
// that in a process of its own, which loads nothing of ours but the bundle,
// so that the unload really takes the library and its MIDI system away. No
// thread of ours may run on after the close, and nothing of ours may stay
// mapped after the unload, whether or not the host opened the editor; the
// loop names any thread left and any library still mapped.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "tests/plugin/ChildRun.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadSanitizer.h"

namespace {

// Half of them play to the instrument and close while a bank is on its way,
// half of them open the editor. Under the thread sanitizer a run takes
// seconds: fewer runs of each kind.
constexpr int kRuns = testsupport::kUnderThreadSanitizer ? 4 : 20;

TEST(PluginUnload, NoThreadOfOursRunsOnceTheEffectIsClosedAndTheLibraryUnloads) {
  testsupport::CHostDisplay display(900, 700);
  if (!display.Ok()) GTEST_SKIP() << display.Why();
  testsupport::CScopedEnvironment environment;
  environment.Set("DISPLAY", display.Name());
  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  testsupport::CTempFolder folder;
  // Only a hang meets the bound.
  const testsupport::SEnded ended = testsupport::RunToItsEnd(
      {PV_UNLOAD_LOOP_PATH, PV_PLUGIN_PATH, PV_UNLOAD_INSTRUMENT_PATH, lock.name, std::to_string(kRuns),
       PV_BUNDLE_RESOURCES "/Background_Base.png"},
      folder / "errors.txt", std::chrono::seconds(280));
  EXPECT_EQ(ended.output, "unloaded " + std::to_string(kRuns) + " times\n");
  EXPECT_TRUE(ended.exited);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
  EXPECT_EQ(ended.errors.find("runtime error"), std::string::npos) << ended.errors;
}

// A thread's own object with a destructor (a thread_local) is registered to
// be destroyed when the thread ends, on each thread that first uses it, and
// the registration keeps its library loaded until then: a host's thread that
// called into it would keep the plug-in loaded after the host unloads it.
// The loop above finds those on the paths it takes; the bundle's libraries
// ask for no such registration anywhere.
TEST(PluginUnload, NoLibraryOfTheBundleRegistersDestructorsOnTheThreadsThatCallIt) {
  testsupport::CTempFolder folder;
  for (const char* library : {PV_PLUGIN_PATH, PV_MIDI_SYSTEM_PATH}) {
    SCOPED_TRACE(library);
    const testsupport::SEnded ended = testsupport::RunToItsEnd(
        {PV_NM_PATH, "--dynamic", "--undefined-only", library}, folder / "errors.txt", std::chrono::seconds(60));
    ASSERT_TRUE(ended.exited) << ended.errors;
    ASSERT_EQ(ended.status, 0) << ended.errors;
    // Every shared object asks for its destructors to run at its unload.
    ASSERT_NE(ended.output.find("__cxa_finalize"), std::string::npos) << "no imports listed:\n" << ended.output;
    EXPECT_EQ(ended.output.find("__cxa_thread_atexit"), std::string::npos)
        << "it registers a destructor on a thread that uses it (a thread_local object with a destructor)";
  }
}

}  // namespace

// A host process that ends with the effect still open and its editor shown
// (a host that quits at once, a scanner that never closes the effect): the
// process's exit handlers run while the plug-in's message thread has work
// queued, and the process still ends cleanly, with status 0 and nothing on
// standard error from the sanitizers.

#include "tests/plugin/ChildRun.h"
#include "tests/plugin/EditorOnX11Fixture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <string>

namespace {

using editortest::PluginEditorOnX11;

constexpr int kRuns = 4;

TEST_F(PluginEditorOnX11, AProcessThatEndsWithTheEffectAndItsEditorOpenExitsCleanly) {
  testsupport::CTempFolder folder;
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    // Only a hang meets the bound.
    const testsupport::SEnded ended = testsupport::RunToItsEnd(
        {PV_INSTANCE_HOLDER_PATH, PV_PLUGIN_PATH, lock.name + ".exit", "exit"}, folder / "errors.txt",
        std::chrono::seconds(120));
    EXPECT_EQ(ended.output, "ready\nleaving\n");
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
    EXPECT_EQ(ended.errors.find("runtime error"), std::string::npos) << ended.errors;
  }
}

}  // namespace

#pragma once
// A test of the application's clipboard on a display of its own: $DISPLAY
// names the test's Xvfb while it runs, and the clipboard lets go of that
// server before it ends.

#include "platform/Clipboard.h"
#include "platform/RunLoop.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace xtest {

class CClipboardDisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    env.Set("DISPLAY", server.Name());
  }
  void TearDown() override {
    platform::ClearClipboard();
    // The clipboard keeps its display connection for the whole process. On
    // no display it lets go of this test's server before the server ends,
    // whose hung-up connection would otherwise wake every later pass of the
    // run loop.
    env.Unset("DISPLAY");
    platform::ClearClipboard();
  }

  CXvfbServer server;
  testsupport::CScopedEnvironment env;
};

}  // namespace xtest

#pragma once
// The application's toolkit state for the tests of standalone windows, menus
// and dialogs: every test starts and ends without windows, menu definitions,
// a menu bar in force or input services.

#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "platform/DocumentWindows.h"
#include "platform/MenuSystem.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace guitest {

class StandaloneTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    Reset();
  }
  void TearDown() override {
    // Windows a test left are disposed without their hooks.
    for (platform::CDocumentWindow* w : platform::WindowList()) {
      w->RemoveEventHandler();
      platform::DisposeWindow(w);
    }
    Reset();
    while (CHfcMouse::sm_pInstance) CHfcMouse::Uninitialize();
    while (CHfcKey::sm_pInstance) CHfcKey::Uninitialize();
  }
  static void Reset() {
    platform::ClearMenuDefinitions();
    platform::ClearMenuBar();
    platform::SetMenuManagerAttributes(0);
    platform::SetMBarHeight(0);
  }
  // Runs the application loop with the action posted to it first.
  static void RunLoopWith(std::function<void()> action) {
    const platform::CustomEventKind kind = platform::NewCustomEventKind();
    const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t) {
      action();
      return true;
    });
    platform::PostCustomEvent(kind, 0);
    platform::RunApplicationEventLoop();
    platform::RemoveCustomEventHandler(handler);
  }
};

inline platform::SHostEvent WindowEvent(uint32_t kind) {
  platform::SHostEvent e;
  e.eventClass = platform::kEventClassWindow;
  e.kind = kind;
  return e;
}

inline platform::SHostEvent MouseEvent(uint32_t kind, int x, int y, int button = 1, int clicks = 1) {
  platform::SHostEvent e;
  e.eventClass = platform::kEventClassMouse;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  e.clickCount = clicks;
  return e;
}

inline platform::SHostEvent CommandEvent(uint32_t commandId, uint32_t kind = 1) {
  platform::SHostEvent e;
  e.eventClass = platform::kEventClassCommand;
  e.kind = kind;
  e.commandId = commandId;
  return e;
}

}  // namespace guitest

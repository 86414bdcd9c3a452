#pragma once
// A headless window with one shown layer (the framework controls' fixture),
// the build's art and fonts started as the plug-in starts them, a clock the
// test moves by hand, and a factory over a background of the test's own.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "platform/Clock.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/controls/ControlFixtures.h"

#include <memory>

namespace edtest {

class CEditorWindowTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    platform::SetClockForTesting(&clock);
    ctltest::CWindowTest::SetUp();
    arttest::UseBuildBundle();
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    factory.mBackBmp = background.get();
  }
  void TearDown() override {
    ctltest::CWindowTest::TearDown();
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    platform::SetClockForTesting(nullptr);
  }
  // Moves the clock on by whole milliseconds.
  void Wait(int ms) { clock.Advance(static_cast<uint64_t>(ms) * 1000u); }
  static CHfcBmp* Image(const char* name) { return ResourceManager::GetInstance()->LoadImage(name); }
  static tagHfcBmpFontInfo* Font(const char* name) { return FontManager::mInstance->GetBmpFontInfo(name); }
  // Takes a made control, places it in the layer and keeps it for the teardown.
  template <typename Control>
  Control* Own(Control* c) {
    if (!c) return nullptr;
    owned.emplace_back(c);
    Place(c);
    return c;
  }

  platform::CManualClock clock{1000000000u};
  std::unique_ptr<CHfcBmp> background = guitest::Filled(kWidth, kHeight, 0xFF9AA4B4);
  XEControlCreater factory;
  std::vector<std::unique_ptr<CHfcControl>> owned;
};

}  // namespace edtest

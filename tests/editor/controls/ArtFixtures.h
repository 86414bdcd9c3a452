#pragma once
// The build's bundle with the generated art made current, and the bitmap
// cache and font registry started over it for one test.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "foundation/HfcBundle.h"

#include <gtest/gtest.h>

#include <memory>

namespace arttest {

inline void UseBuildBundle() { HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR)); }

// Starts the services as the plug-in does and stops them in reverse order.
class CSkinnedTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseBuildBundle();
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
  }
  void TearDown() override {
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
  }
  static CHfcBmp* Image(const char* name) { return ResourceManager::GetInstance()->LoadImage(name); }
  static tagHfcBmpFontInfo* Font(const char* name) { return FontManager::mInstance->GetBmpFontInfo(name); }
};

}  // namespace arttest

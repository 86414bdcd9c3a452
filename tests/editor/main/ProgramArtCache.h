#pragma once
// The decoded art kept for the whole test program. Each case's window host
// starts and stops the bitmap cache as the plug-in does, and a case of the
// main window decodes most of the bundle's pictures: kept by one more count
// here, the cache decodes each picture once per program instead of once per
// case. Its bitmaps are never drawn into, so no case sees another's work;
// a case still starts from a cache it can load from the bundle it sets.

#include <gtest/gtest.h>

#include "editor/controls/ResourceManager.h"

namespace testsupport {

class CProgramArtCache : public ::testing::Environment {
public:
  void SetUp() override { ResourceManager::Initialize(); }
  void TearDown() override { ResourceManager::Uninitialize(); }
};

inline ::testing::Environment* const kProgramArtCache =
    ::testing::AddGlobalTestEnvironment(new CProgramArtCache);

}  // namespace testsupport

// The named-bitmap cache over a bundle of the test's own.

#include "editor/controls/ResourceManager.h"

#include "foundation/HfcBundle.h"
#include "gui/HfcBmp.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class ResourceManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("rm_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "Contents/Resources");
    HfcMacSetBundle(std::make_shared<CHfcBundle>(folder.string()));
    Put("Dot", 3, 2);
  }
  void TearDown() override {
    while (ResourceManager::GetInstance()) ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    fs::remove_all(folder);
  }
  // A w x h image of that name in the bundle, opaque unless its last
  // pixel's alpha is given.
  void Put(const std::string& name, int w, int h, uint8_t lastAlpha = 0xFF) {
    guitest::SPngImage image;
    image.width = w, image.height = h;
    image.rows.assign(h, std::vector<uint8_t>(static_cast<size_t>(w) * 4, 0xFF));
    image.rows.back().back() = lastAlpha;
    const auto bytes = guitest::EncodePng(image);
    FILE* f = std::fopen((folder / "Contents/Resources" / (name + ".png")).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  fs::path folder;
};

TEST_F(ResourceManagerTest, SameNameSameBitmap) {
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager* cache = ResourceManager::GetInstance();
  CHfcBmp* first = cache->LoadImage("Dot");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 3);
  EXPECT_EQ(cache->LoadImage("Dot"), first);
  EXPECT_EQ(cache->LoadImage(""), nullptr);
}

TEST_F(ResourceManagerTest, AMissingImageIsTriedAgainNextTime) {
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager* cache = ResourceManager::GetInstance();
  EXPECT_EQ(cache->LoadImage("Later"), nullptr);
  EXPECT_EQ(cache->LoadImage("Later"), nullptr);
  Put("Later", 5, 1);
  CHfcBmp* now = cache->LoadImage("Later");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetWidth(), 5);
}

// Names are compared byte by byte.
TEST_F(ResourceManagerTest, NamesAreCaseSensitive) {
  ASSERT_TRUE(ResourceManager::Initialize());
  EXPECT_EQ(ResourceManager::GetInstance()->LoadImage("dot"), nullptr);
}

TEST_F(ResourceManagerTest, UnloadDecodesAnewNextTime) {
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager* cache = ResourceManager::GetInstance();
  CHfcBmp* first = cache->LoadImage("Dot");
  ASSERT_NE(first, nullptr);
  first->LockPixels()[0] = 0x12345678;  // marks this decoding
  first->UnlockPixels();
  cache->UnloadImage("Dot");
  cache->UnloadImage("NeverLoaded");
  CHfcBmp* again = cache->LoadImage("Dot");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetPixel(0, 0), 0xFFFFFFFFu);
  cache->UnloadAllImages();
  EXPECT_EQ(cache->LoadImage("Dot")->GetPixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(ResourceManagerTest, AnImageIsOpaqueOnlyWhenEveryPixelIsAndOnlyWhileCached) {
  const struct {
    uint8_t lastAlpha;
    bool opaque;
  } cases[] = {{0xFF, true}, {0xFE, false}, {0x00, false}};
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager* cache = ResourceManager::GetInstance();
  for (const auto& c : cases) {
    const std::string name = "Alpha" + std::to_string(c.lastAlpha);
    Put(name, 4, 3, c.lastAlpha);
    CHfcBmp* image = cache->LoadImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->IsOpaque(), c.opaque) << name;
    EXPECT_EQ(cache->IsOpaqueImage(image), c.opaque) << name;
    EXPECT_EQ(ResourceManager::IsOpaqueImageIfRunning(image), c.opaque) << name;
  }
  // A bitmap of someone else's is never taken for one of the cache's.
  auto own = guitest::Filled(4, 3, 0xFF102030);
  EXPECT_TRUE(own->IsOpaque());
  EXPECT_FALSE(cache->IsOpaqueImage(own.get()));
  EXPECT_FALSE(cache->IsOpaqueImage(nullptr));
  // Unloaded, the bitmap is no longer the cache's.
  CHfcBmp* dot = cache->LoadImage("Dot");
  ASSERT_TRUE(cache->IsOpaqueImage(dot));
  cache->UnloadImage("Dot");
  EXPECT_FALSE(cache->IsOpaqueImage(dot));
  dot = cache->LoadImage("Dot");
  ASSERT_TRUE(cache->IsOpaqueImage(dot));
  cache->UnloadAllImages();
  EXPECT_FALSE(cache->IsOpaqueImage(dot));
  ResourceManager::Uninitialize();
  EXPECT_FALSE(ResourceManager::IsOpaqueImageIfRunning(own.get()));
}

TEST_F(ResourceManagerTest, EveryInitializeCounts) {
  ResourceManager::Uninitialize();  // without a start: nothing
  EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager* cache = ResourceManager::GetInstance();
  ASSERT_TRUE(ResourceManager::Initialize());
  EXPECT_EQ(ResourceManager::GetInstance(), cache);
  ResourceManager::Uninitialize();
  EXPECT_EQ(ResourceManager::GetInstance(), cache);
  ResourceManager::Uninitialize();
  EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
  ResourceManager::Uninitialize();
  ASSERT_TRUE(ResourceManager::Initialize());  // starts again after a stop
  EXPECT_NE(ResourceManager::GetInstance()->LoadImage("Dot"), nullptr);
}

// A host that closes its last editor and opens a new one finds the art
// decoded: the next cache over the same bundle takes the bitmaps over, with
// what it knows of them; a cache over another bundle decodes its own.
TEST_F(ResourceManagerTest, ANewCacheOverTheSameBundleTakesTheDecodedArtOver) {
  ASSERT_TRUE(ResourceManager::Initialize());
  CHfcBmp* first = ResourceManager::GetInstance()->LoadImage("Dot");
  ASSERT_NE(first, nullptr);
  first->LockPixels()[0] = 0x12345678;  // marks this decoding
  first->UnlockPixels();
  ResourceManager::Uninitialize();
  ASSERT_EQ(ResourceManager::GetInstance(), nullptr);

  ASSERT_TRUE(ResourceManager::Initialize());
  CHfcBmp* again = ResourceManager::GetInstance()->LoadImage("Dot");
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->GetPixel(0, 0), 0x12345678u);
  EXPECT_TRUE(ResourceManager::IsOpaqueImageIfRunning(again));
  ResourceManager::Uninitialize();

  const fs::path other = folder.string() + "_other";
  fs::create_directories(other / "Contents/Resources");
  fs::copy_file(folder / "Contents/Resources/Dot.png", other / "Contents/Resources/Dot.png");
  HfcMacSetBundle(std::make_shared<CHfcBundle>(other.string()));
  ASSERT_TRUE(ResourceManager::Initialize());
  CHfcBmp* theirs = ResourceManager::GetInstance()->LoadImage("Dot");
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(theirs->GetPixel(0, 0), 0xFFFFFFFFu);
  ResourceManager::Uninitialize();
  fs::remove_all(other);
}

// The cache keeps the bundle the program made current when its own code lies
// in no bundle.
TEST_F(ResourceManagerTest, StartingKeepsTheCurrentBundleOutsideAPlugin) {
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_NE(HfcMacGetBundle(), nullptr);
  EXPECT_EQ(HfcMacGetBundle()->Folder(), folder.string());
}

}  // namespace

/*
 * Checks the bundle object shared by the whole process and the folder paths derived from the
 * loaded image. One test sets, replaces and clears the shared reference; the other works out each
 * folder by stripping path components and compares the string-returning calls with those that fill
 * a caller's buffer.
 */
#include "foundation/HfcBundle.h"

#include "platform/Bundle.h"

#include <gtest/gtest.h>

namespace {

TEST(HfcBundle, ProcessWideBundleIsSharedAndReplaced) {
  EXPECT_EQ(HfcMacGetBundle(), nullptr);
  auto first = std::make_shared<const CHfcBundle>("/opt/p.vst");
  HfcMacSetBundle(first);
  EXPECT_EQ(HfcMacGetBundle(), first);
  // The temporary reference returned by the getter is already gone, so the count is this variable
  // plus the shared one.
  EXPECT_EQ(first.use_count(), 2);  // the process-wide reference holds it
  HfcMacSetBundle(std::make_shared<const CHfcBundle>("/opt/q.vst"));
  EXPECT_EQ(first.use_count(), 1);  // the previous one was released
  EXPECT_EQ(HfcMacGetBundle()->ResourceFolder(), "/opt/q.vst/Contents/Resources");
  HfcMacSetBundle(nullptr);
  EXPECT_EQ(HfcMacGetBundle(), nullptr);
}

// The test program stands where the plug-in's shared object would: the folders
// follow from its path by the bundle layout.
TEST(HfcBundle, FoldersFollowFromTheLoadedImage) {
  const std::string image = platform::OwnImagePath();
  ASSERT_FALSE(image.empty());
  const HfcBundleRef bundle = HfcMacBundleCreateForPlugin();
  ASSERT_NE(bundle, nullptr);
  // For an image at /x/p.vst/Contents/arch/p.so, removing three components leaves /x/p.vst, four
  // leaves /x, and two leaves /x/p.vst/Contents.
  EXPECT_EQ(bundle->Folder(), platform::RemovePathComponents(image, 3));
  EXPECT_EQ(HfcMacGetBundleDirectoryURL(), platform::RemovePathComponents(image, 4));
  EXPECT_EQ(HfcMacGetBundleResourceDirectoryURL(), platform::RemovePathComponents(image, 2) + "/Resources");

  char buffer[4096];
  ASSERT_TRUE(HfcMacGetBundleDirectory(buffer, sizeof buffer));
  EXPECT_EQ(buffer, HfcMacGetBundleDirectoryURL());
  ASSERT_TRUE(HfcMacGetBundleResourceDirectory(buffer, sizeof buffer));
  EXPECT_EQ(buffer, HfcMacGetBundleResourceDirectoryURL());
  EXPECT_FALSE(HfcMacGetBundleDirectory(buffer, 2));
  EXPECT_FALSE(HfcMacGetBundleDirectory(nullptr, 100));
}

TEST(HfcBundle, NoBundleIsKnownByIdentifier) {
  EXPECT_EQ(HfcMacGetBundleURLByID("com.example.any"), "");
  EXPECT_EQ(HfcMacGetBundleDirectoryURLByID("com.example.any"), "");
}

}  // namespace

/*
 * Checks how a bundle's folder is derived from the path of the image inside it, and that the image
 * found at run time is the running program.
 */
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Components are dropped from the end and doubled slashes collapse. A count that uses up the whole
// path gives an empty string, and 0 leaves it alone.
TEST(Bundle, PathRule) {
  struct Case { const char* path; int count; const char* expected; };
  const Case cases[] = {
      {"/opt/vst/pocketVERSAL.vst/Contents/x86_64/pocketVERSAL.so", 3, "/opt/vst/pocketVERSAL.vst"},
      {"/opt/vst/pocketVERSAL.vst/Contents/x86_64/pocketVERSAL.so", 4, "/opt/vst"},
      {"/opt/vst/pocketVERSAL.vst/Contents/x86_64/pocketVERSAL.so", 2, "/opt/vst/pocketVERSAL.vst/Contents"},
      {"//opt//vst/b.vst/Contents/x86_64/b.so", 3, "/opt/vst/b.vst"},
      {"rel/b.vst/Contents/arch/b.so", 3, "rel/b.vst"},
      {"/b.vst/Contents/arch/b.so", 3, "/b.vst"},
      {"/Contents/arch/b.so", 3, ""},
      {"b.so", 3, ""},
      {"", 3, ""},
      {"/a/b", 0, "/a/b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::RemovePathComponents(c.path, c.count), c.expected) << c.path << " " << c.count;
  }
  EXPECT_EQ(platform::BundleFolderFromImagePath("/x/p.vst/Contents/x86_64/p.so"), "/x/p.vst");
}

TEST(Bundle, OwnImageIsTheLoadedProgram) {
  char self[4096];
  // readlink writes no terminator, so one byte is kept free for it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  EXPECT_EQ(platform::OwnImagePath(), self);
}

}  // namespace

/*
 * Checks conversion between C strings and length-prefixed strings, file records made from paths
 * and turned back into them, and the resource calls, which find nothing and accept null.
 */
#include "foundation/HfcMacCompat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

TEST(HfcMacCompat, LengthPrefixedStrings) {
  HfcPString counted;
  char text[256];
  HfcMacC2PStringCopy(counted, "Hello");
  EXPECT_EQ(counted[0], 5);
  HfcMacP2CStringCopy(text, counted);
  EXPECT_STREQ(text, "Hello");

  const std::string longText(300, 'L');
  HfcMacC2PStringCopy(counted, longText.c_str());
  // The length lives in one byte, so 300 characters are cut to 255; with the terminator they
  // exactly fill the 256-byte text.
  EXPECT_EQ(counted[0], 255);
  HfcMacP2CStringCopy(text, counted);
  EXPECT_EQ(std::string(text), std::string(255, 'L'));

  HfcMacC2PStringCopy(counted, nullptr);
  EXPECT_EQ(counted[0], 0);
}

TEST(HfcMacCompat, FileRecords) {
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
  char folder[] = "/tmp/pv-record-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  tagHfcFileSpec record;
  bool isDirectory = false;
  EXPECT_EQ(FSPathMakeSpec(folder, &record, &isDirectory), kHfcNoErr);
  EXPECT_TRUE(isDirectory);
  char path[1024];
  EXPECT_EQ(FSSpecMakePath(&record, path, sizeof path), kHfcNoErr);
  EXPECT_STREQ(path, folder);
  EXPECT_EQ(FSSpecMakePath(&record, path, 5), kHfcParamErr);
  EXPECT_EQ(FSSpecMakePath(nullptr, path, sizeof path), kHfcParamErr);
  EXPECT_EQ(FSPathMakeSpec(folder, nullptr, nullptr), kHfcParamErr);
  rmdir(folder);
  // The folder was removed just above, so the same path that succeeded before is now not found.
  EXPECT_EQ(FSPathMakeSpec(folder, &record, nullptr), kHfcFileNotFoundErr);
}

TEST(HfcMacCompat, NoClassicResources) {
  EXPECT_EQ(HfcGetResource(0x4D546864u, 128), nullptr);
  HfcLockResource(nullptr);
  HfcUnlockResource(nullptr);
}

}  // namespace

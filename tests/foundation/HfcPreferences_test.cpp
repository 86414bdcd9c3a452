/*
 * Checks typed reading and writing of preferences, and what happens when the store is closed, a
 * value has another kind or size, or saving fails. The fixture opens a domain inside a temporary
 * configuration folder. Values of arbitrary kinds are put in the file through a separate store
 * object, and the preferences are then reopened to read them. Unsuitable or missing values yield
 * the caller's default.
 */
#include "foundation/HfcPreferences.h"

#include "platform/PreferencesStore.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempConfigFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kDomain[] = "pocketVERSAL Editor";

class HfcPreferencesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(mPrefs.Open(kDomain)); }

  // Puts a value of any kind into the domain's file, as another program might.
  void Store(const std::string& key, platform::PreferenceValue value) {
    platform::CPreferencesStore store(kDomain);
    store.Set(key, std::move(value));
    ASSERT_TRUE(store.Synchronize());
    // Reopening makes the preferences load what the other store has just saved, in place of what
    // they loaded earlier.
    mPrefs.Close();
    ASSERT_TRUE(mPrefs.Open(kDomain));
  }

  std::string Read(const char* key, int32_t length, const char* defaultValue) {
    // The '#' filling makes any byte left unwritten visible. The whole buffer is returned, so
    // callers can check the padding after the text too.
    std::string buffer(static_cast<size_t>(length), '#');
    mPrefs.ReadString(key, buffer.data(), length, defaultValue);
    EXPECT_EQ(buffer[static_cast<size_t>(length) - 1], '\0');
    return buffer;
  }

  // Declared before the preferences, so the folder is set up before them and outlives them.
  testsupport::CTempConfigFolder mFolder;
  CHfcPreferences mPrefs;
};

TEST_F(HfcPreferencesTest, ReadIntegerNeedsAnExact32BitNumber) {
  struct Case { platform::PreferenceValue stored; int32_t expected; };
  // 7.0 is a whole number and is accepted, while 3.5 is not. 2147483648 is one above the largest
  // 32-bit value, and the text "7" is not converted.
  const Case cases[] = {
      {int64_t{7}, 7}, {7.0, 7}, {3.5, -1}, {int64_t{-2147483648LL}, INT32_MIN},
      {int64_t{2147483648LL}, -1}, {1e10, -1}, {std::string("7"), -1},
      {std::numeric_limits<double>::quiet_NaN(), -1},
  };
  for (const Case& c : cases) {
    Store("Key", c.stored);
    EXPECT_EQ(mPrefs.ReadInteger("Key", -1), c.expected);
    EXPECT_EQ(mPrefs.ReadLong("Key", -1), c.expected);
  }
  EXPECT_EQ(mPrefs.ReadInteger("Missing", 12), 12);
  EXPECT_EQ(mPrefs.ReadInteger(nullptr, 12), 12);
}

TEST_F(HfcPreferencesTest, ReadStringNeverTruncatesAStoredValue) {
  Store("Long", std::string(40, 'x'));
  // 40 characters do not fit in 33 bytes, so the default is used and the remaining 30 bytes are
  // zeroed.
  EXPECT_EQ(Read("Long", 33, "abc"), std::string("abc") + std::string(30, '\0'));
  Store("Fits", std::string(32, 'y'));
  // 32 characters and the terminator fill the buffer exactly.
  EXPECT_EQ(Read("Fits", 33, "abc").substr(0, 33), std::string(32, 'y') + '\0');
  Store("Number", int64_t{5});
  EXPECT_EQ(Read("Number", 8, "def").substr(0, 4), std::string("def") + '\0');
  EXPECT_EQ(Read("Missing", 4, nullptr), std::string(4, '\0'));
}

TEST_F(HfcPreferencesTest, ClosedStoreGivesDefaultsAndWritesNothing) {
  mPrefs.Close();
  // Unlike a stored value, a default that is too long is cut to fit: three characters and the
  // terminator.
  EXPECT_EQ(Read("Key", 4, "abcdef"), std::string("abc") + '\0');
  EXPECT_EQ(mPrefs.ReadInteger("Key", 3), 3);
  mPrefs.WriteInteger("Key", 9);
  EXPECT_FALSE(mPrefs.SetKey("Key", "v"));
  char buffer[8];
  EXPECT_FALSE(mPrefs.GetKey("Key", buffer, sizeof buffer));
  ASSERT_TRUE(mPrefs.Open(kDomain));
  EXPECT_EQ(mPrefs.ReadInteger("Key", 3), 3);
  EXPECT_FALSE(mPrefs.Open(nullptr));
}

TEST_F(HfcPreferencesTest, ValuesSurviveACloseAndReopen) {
  // Holds a line break, a two-byte UTF-8 character and more than 255 bytes, so escaping or a short
  // length limit would show.
  const std::string text = "MIDI\nOut \xc3\xa9 " + std::string(300, 'z');
  mPrefs.WriteInteger("Int", -5);
  mPrefs.WriteLong("Long", 2147483647);
  mPrefs.WriteString("Text", text.c_str());
  mPrefs.Close();

  CHfcPreferences reopened;
  ASSERT_TRUE(reopened.Open(kDomain));
  EXPECT_EQ(reopened.ReadInteger("Int", 0), -5);
  EXPECT_EQ(reopened.ReadLong("Long", 0), 2147483647);
  std::string buffer(400, '\0');
  reopened.ReadString("Text", buffer.data(), 400, "");
  EXPECT_EQ(std::string(buffer.c_str()), text);
  EXPECT_EQ(reopened.ReadInteger("Text", 1), 1);  // a string is not a number
}

TEST_F(HfcPreferencesTest, GetKeyAndSetKey) {
  EXPECT_TRUE(mPrefs.SetKey("Name", "value"));
  char buffer[6];
  EXPECT_TRUE(mPrefs.GetKey("Name", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "value");
  // "value" needs 6 bytes with its terminator. On refusal the buffer is emptied, so the earlier
  // text does not remain.
  EXPECT_FALSE(mPrefs.GetKey("Name", buffer, 5));  // would not fit whole
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(mPrefs.GetKey("Missing", buffer, sizeof buffer));
  EXPECT_FALSE(mPrefs.SetKey("Name", nullptr));
}

TEST_F(HfcPreferencesTest, FailedWriteKeepsTheOldFile) {
  mPrefs.WriteInteger("Int", 1);
  // The first value has to be on disk before the limit applies, or there would be no old file to
  // keep.
  ASSERT_TRUE(mPrefs.Synchronize());
  mPrefs.WriteInteger("Int", 2);
  // This alone makes the new contents exceed the 1024-byte limit below.
  mPrefs.WriteString("Long", std::string(8192, 'x').c_str());
  {
    // Writes past 1 KiB fail, as on a full disk; the messages stay below that.
    testsupport::CFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.Applied());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mPrefs.Synchronize());
    // Closed while the limit still holds, so the pending values cannot reach the disk afterwards.
    mPrefs.Close();
    testing::internal::GetCapturedStderr();
  }
  ASSERT_TRUE(mPrefs.Open(kDomain));
  EXPECT_EQ(mPrefs.ReadInteger("Int", 0), 1);
}

}  // namespace

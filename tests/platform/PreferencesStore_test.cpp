/*
 * Exercises CPreferencesStore on real files in a temporary config folder. A value given to Set
 * stays in the store's memory until Synchronize merges the store's changes with the file and
 * writes the result. Tests therefore check the outcome by opening another store on the same
 * domain, which reads the file afresh, or by looking at the file and its folder. Problems show in
 * the result of Synchronize and in messages captured from the error output.
 */
#include "platform/PreferencesStore.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempConfigFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using platform::CPreferencesStore;
using platform::PreferenceValue;

class PreferencesStoreTest : public ::testing::Test {
protected:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  static unsigned Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // Keeps just the permission bits and drops the file type.
    return info.st_mode & 0777;
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::CTempConfigFolder mFolder;
};

TEST_F(PreferencesStoreTest, FileLivesInTheConfigFolder) {
  EXPECT_EQ(platform::PreferencesFolder(), mFolder.Path());
  CPreferencesStore store("pocketVERSAL Editor");
  EXPECT_EQ(store.FilePath(), mFolder.Path() + "/pocketVERSAL Editor.prefs");
  // Slashes become underscores, so a domain such as "../a/b" names a file in the folder itself and
  // not one in its parent.
  EXPECT_EQ(CPreferencesStore("../a/b").FilePath(), mFolder.Path() + "/.._a_b.prefs");
}

TEST_F(PreferencesStoreTest, ValuesRoundTripExactly) {
  // Holds the characters the file format uses itself: newline ends an entry, tab separates its
  // fields and backslash starts an escape. The literal \x41 must come back as those four
  // characters, not as "A".
  const std::string awkward = "line 1\nline 2\r\n\ttab \\x41 \\ back\x7f end \xc3\xa9\xe2\x82\xac " +
                              std::string(5000, 'x');
  // The length is given because the key contains a NUL, at which a plain C string would end.
  const std::string binaryKey = std::string("key\0with\tNUL\n", 13);
  {
    CPreferencesStore store("Domain");
    store.Set("int", int64_t{-7});
    store.Set("big", int64_t{INT64_MIN});
    store.Set("real", 3.5);
    // Written with a fixed number of decimals this would come back as 0.
    store.Set("tiny", 1e-300);
    store.Set("text", awkward);
    store.Set("empty", std::string());
    store.Set(binaryKey, std::string("v"));
    ASSERT_TRUE(store.Synchronize());
  }
  CPreferencesStore reopened("Domain");
  ASSERT_NE(reopened.Find("int"), nullptr);
  EXPECT_EQ(*reopened.Find("int"), PreferenceValue(int64_t{-7}));
  EXPECT_EQ(*reopened.Find("big"), PreferenceValue(int64_t{INT64_MIN}));
  EXPECT_EQ(*reopened.Find("real"), PreferenceValue(3.5));
  EXPECT_EQ(*reopened.Find("tiny"), PreferenceValue(1e-300));
  EXPECT_EQ(*reopened.Find("text"), PreferenceValue(awkward));
  EXPECT_EQ(*reopened.Find("empty"), PreferenceValue(std::string()));
  EXPECT_EQ(*reopened.Find(binaryKey), PreferenceValue(std::string("v")));
  EXPECT_EQ(reopened.Find("missing"), nullptr);
}

TEST_F(PreferencesStoreTest, ChangesReachTheFileOnlyWhenSynchronised) {
  CPreferencesStore store("Domain");
  store.Set("a", int64_t{1});
  EXPECT_EQ(*store.Find("a"), PreferenceValue(int64_t{1}));
  EXPECT_EQ(CPreferencesStore("Domain").Find("a"), nullptr);
  ASSERT_TRUE(store.Synchronize());
  EXPECT_EQ(*CPreferencesStore("Domain").Find("a"), PreferenceValue(int64_t{1}));
}

TEST_F(PreferencesStoreTest, SynchroniseMergesWithChangesOfOtherStores) {
  CPreferencesStore first("Domain");
  // Both stores are opened before either writes, so the second does not know of "a"; writing out
  // only its own values would lose it.
  CPreferencesStore second("Domain");
  first.Set("a", int64_t{1});
  second.Set("b", std::string("two"));
  ASSERT_TRUE(first.Synchronize());
  ASSERT_TRUE(second.Synchronize());
  CPreferencesStore third("Domain");
  EXPECT_EQ(*third.Find("a"), PreferenceValue(int64_t{1}));
  EXPECT_EQ(*third.Find("b"), PreferenceValue(std::string("two")));
}

TEST_F(PreferencesStoreTest, FailedWriteKeepsTheOldFileAndTheChanges) {
  CPreferencesStore store("Domain");
  store.Set("a", int64_t{1});
  ASSERT_TRUE(store.Synchronize());
  const std::string before = ReadFile(store.FilePath());

  // A file size limit below the new content makes the write fail part way, as
  // a full disk would; the message still fits in the captured error output.
  store.Set("a", int64_t{2});
  store.Set("long", std::string(8192, 'x'));
  {
    // The limit lasts for this block alone, so the later Synchronize can write the long value.
    testsupport::CFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.Applied());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Synchronize());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(store.FilePath()), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Domain.prefs"});  // no temporary left
  // The failed write must not roll the store back to the 1 that is still in the file.
  EXPECT_EQ(*store.Find("a"), PreferenceValue(int64_t{2}));

  // Still pending: the next synchronise writes it.
  ASSERT_TRUE(store.Synchronize());
  EXPECT_EQ(*CPreferencesStore("Domain").Find("a"), PreferenceValue(int64_t{2}));
}

TEST_F(PreferencesStoreTest, NewFileIsTheUsersAloneAndARewriteKeepsThePermissions) {
  CPreferencesStore store("Domain");
  store.Set("a", int64_t{1});
  ASSERT_TRUE(store.Synchronize());
  EXPECT_EQ(Mode(store.FilePath()), 0600u);

  // Differs from the 0600 of a new file, so a rewrite that replaced the file without carrying its
  // mode over would show.
  ASSERT_EQ(chmod(store.FilePath().c_str(), 0640), 0);
  store.Set("a", int64_t{2});
  ASSERT_TRUE(store.Synchronize());
  EXPECT_EQ(Mode(store.FilePath()), 0640u);
  EXPECT_EQ(*CPreferencesStore("Domain").Find("a"), PreferenceValue(int64_t{2}));
}

TEST_F(PreferencesStoreTest, StoresSynchronisingAtOnceNeverShareATemporaryFile) {
  // Each thread stands for a process with a store of its own on the same domain.
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  std::vector<std::unique_ptr<CPreferencesStore>> stores;
  for (int t = 0; t < kThreads; ++t) stores.push_back(std::make_unique<CPreferencesStore>("Domain"));
  std::atomic<int> failures{0};
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // A thread uses only its own store and key; what the threads share is the file and its
        // folder.
        stores[t]->Set("thread " + std::to_string(t), int64_t{round});
        if (!stores[t]->Synchronize()) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  CPreferencesStore reopened("Domain");
  // The capture also covers the reopening above, which would report a half-written file as
  // corrupt.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // neither failed writes nor torn files
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Domain.prefs"});
}

TEST_F(PreferencesStoreTest, CorruptFileGivesAnEmptyStoreAndAMessage) {
  const std::string path = mFolder.Path() + "/Domain.prefs";
  const std::string header = "pocketVERSAL preferences 1\n";
  // An empty file counts as corrupt because the header is missing. After a good header come a bad
  // integer, an entry without its final newline (the 12 might be a cut 123), an unknown type
  // letter, an unknown escape, a hex escape with one digit, an entry without a value and a real
  // with a decimal comma.
  const std::string corrupt[] = {
      "", "garbage\n", header + "i\tkey\tnot a number\n", header + "i\tkey\t12", header + "x\tkey\t1\n",
      header + "s\tkey\tbad \\q escape\n", header + "s\tkey\tcut \\x4\n", header + "s\tno value\n",
      header + "r\tkey\t1,5\n", std::string("\0\0\0", 3),
  };
  for (const std::string& content : corrupt) {
    WriteFile(path, content);
    testing::internal::CaptureStderr();
    CPreferencesStore store("Domain");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("corrupt"), std::string::npos) << content;
    EXPECT_EQ(store.Find("key"), nullptr) << content;
  }
}

TEST_F(PreferencesStoreTest, SynchroniseOverACorruptFileKeepsTheValuesHeld) {
  {
    CPreferencesStore writer("Domain");
    writer.Set("a", int64_t{1});
    writer.Set("b", std::string("two"));
    ASSERT_TRUE(writer.Synchronize());
  }
  // Opened while the file is still good, so it already holds "a" and "b" when the next line ruins
  // the file.
  CPreferencesStore store("Domain");
  WriteFile(store.FilePath(), "garbage\n");
  store.Set("c", 3.5);
  testing::internal::CaptureStderr();
  // Nothing can be merged from the ruined file, so it is reported and then replaced by the values
  // held plus the new "c"; that counts as success.
  EXPECT_TRUE(store.Synchronize());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("corrupt"), std::string::npos);
  ASSERT_NE(store.Find("a"), nullptr);
  EXPECT_EQ(*store.Find("a"), PreferenceValue(int64_t{1}));

  CPreferencesStore reopened("Domain");
  ASSERT_NE(reopened.Find("a"), nullptr);
  ASSERT_NE(reopened.Find("b"), nullptr);
  ASSERT_NE(reopened.Find("c"), nullptr);
  EXPECT_EQ(*reopened.Find("a"), PreferenceValue(int64_t{1}));
  EXPECT_EQ(*reopened.Find("b"), PreferenceValue(std::string("two")));
  EXPECT_EQ(*reopened.Find("c"), PreferenceValue(3.5));
}

TEST_F(PreferencesStoreTest, CreatesMissingFolders) {
  const std::string nested = mFolder.Path() + "/deeper/still";
  // Neither of the two levels exists yet, so both must be created before the file can be written.
  setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
  CPreferencesStore store("Domain");
  store.Set("a", int64_t{5});
  ASSERT_TRUE(store.Synchronize());
  EXPECT_EQ(*CPreferencesStore("Domain").Find("a"), PreferenceValue(int64_t{5}));
}

}  // namespace

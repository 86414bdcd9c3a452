#include "plugin/CAtomicInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Restore(const char* variable, const std::optional<std::string>& value) {
  if (value) {
    setenv(variable, value->c_str(), 1);
  } else {
    unsetenv(variable);
  }
}

std::optional<std::string> Current(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// XDG_RUNTIME_DIR points at a fresh private folder and TMPDIR at a fresh
// temporary folder while the fixture lives, so tests running side by side
// never share the fallback folder.
class AtomicInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    mPreviousRuntime = Current("XDG_RUNTIME_DIR");
    mPreviousTmp = Current("TMPDIR");
    char runtime[] = "/tmp/pv-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    mFolder = runtime;
    ASSERT_EQ(chmod(mFolder.c_str(), 0700), 0);
    char tmp[] = "/tmp/pv-tmp-XXXXXX";
    ASSERT_NE(mkdtemp(tmp), nullptr);
    mTmp = tmp;
    setenv("XDG_RUNTIME_DIR", mFolder.c_str(), 1);
    setenv("TMPDIR", mTmp.c_str(), 1);
    mFallback = mTmp + "/pocketVERSAL-" + std::to_string(geteuid());
    mName = "lock-" + std::to_string(getpid());
  }
  void TearDown() override {
    Restore("XDG_RUNTIME_DIR", mPreviousRuntime);
    Restore("TMPDIR", mPreviousTmp);
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
    fs::remove_all(mTmp, ignored);
  }

  std::string mFolder;
  std::string mTmp;
  std::string mFallback;
  std::string mName;
  std::optional<std::string> mPreviousRuntime;
  std::optional<std::string> mPreviousTmp;
};

TEST_F(AtomicInstanceTest, OneHolderAtATimeAndTheFileStays) {
  std::string path;
  {
    CAtomicInstance first(mName.c_str());
    ASSERT_TRUE(first.Validate());
    path = first.Path();
    EXPECT_EQ(path, mFolder + "/" + mName);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CAtomicInstance second(mName.c_str());
    EXPECT_FALSE(second.Validate());
  }
  // Released with the holder; the file stays, so every instance locks the same one.
  EXPECT_TRUE(fs::exists(path));
  CAtomicInstance third(mName.c_str());
  EXPECT_TRUE(third.Validate());
}

TEST_F(AtomicInstanceTest, AHolderThatIsKilledLeavesTheLockFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CAtomicInstance held(mName.c_str());
    const char answer = held.Validate() ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  EXPECT_EQ(answer, 'y');
  EXPECT_FALSE(CAtomicInstance(mName.c_str()).Validate());
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(CAtomicInstance(mName.c_str()).Validate());
}

TEST_F(AtomicInstanceTest, ALinkPlantedAtTheLockPathIsNotFollowed) {
  const std::string target = mFolder + "/target";
  ASSERT_EQ(symlink(target.c_str(), (mFolder + "/" + mName).c_str()), 0);
  EXPECT_FALSE(CAtomicInstance(mName.c_str()).Validate());
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(AtomicInstanceTest, TheRuntimeFolderCountsOnlyWhenPrivate) {
  // A runtime folder others may write into, a link or a relative path is
  // passed over for the private folder in the temporary folder.
  struct Case {
    const char* what;
    mode_t mode;
    bool link;
    bool relative;
    bool used;
  };
  const Case cases[] = {
      {"private", 0700, false, false, true},
      {"group may write", 0770, false, false, false},
      {"others may read", 0701, false, false, false},
      {"a link to a private folder", 0700, true, false, false},
      {"relative", 0700, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chmod(mFolder.c_str(), c.mode), 0);
    std::string named = mFolder;
    if (c.link) {
      named = mFolder + "-link";
      fs::remove(named);
      fs::create_directory_symlink(mFolder, named);
    }
    if (c.relative) named = "relative/folder";
    setenv("XDG_RUNTIME_DIR", named.c_str(), 1);
    EXPECT_EQ(CAtomicInstance::LockFolder(), c.used ? mFolder : mFallback);
    if (c.link) fs::remove(named);
  }
  ASSERT_EQ(chmod(mFolder.c_str(), 0700), 0);
}

TEST_F(AtomicInstanceTest, TheFallbackFolderMustBePrivateToo) {
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(fs::create_directory(mFallback));
  ASSERT_EQ(chmod(mFallback.c_str(), 0777), 0);
  EXPECT_EQ(CAtomicInstance::LockFolder(), "");
  EXPECT_FALSE(CAtomicInstance(mName.c_str()).Validate());
  ASSERT_EQ(chmod(mFallback.c_str(), 0700), 0);
  EXPECT_EQ(CAtomicInstance::LockFolder(), mFallback);
}

TEST_F(AtomicInstanceTest, TheFallbackIsMadeInAnAbsoluteTemporaryFolderOnly) {
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(CAtomicInstance::LockFolder(), mFallback);
  struct stat st {};
  ASSERT_EQ(stat(mFallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A relative TMPDIR is not a place: the lock goes under /tmp.
  setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(CAtomicInstance::LockFolder(), "/tmp/pocketVERSAL-" + std::to_string(geteuid()));
}

}  // namespace

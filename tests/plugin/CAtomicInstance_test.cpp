/*
 * Exercises a per-user lock file: the folder it lies in, the exclusion of a second holder, the
 * words a refused caller gets, and the folders and names that are accepted. The fixture gives the
 * process a lock name of its own before each test, and a default-constructed CAtomicInstance then
 * locks the file that lock.Path() names. Validate tries to take the lock; Reason, HeldElsewhere
 * and Holder are read after it, and the end of the object frees the lock. The name is shared by
 * the whole process, so it has to be set before an instance is built.
 */
#include "plugin/CAtomicInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CTestInstanceLock;

// Each test locks a name of its own in the user's folder, so tests running
// side by side never meet; the name set for the process is put back after.
class AtomicInstanceTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test goes on to lock under a name
  // that was not taken.
  void SetUp() override { ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str())); }
  void TearDown() override { CAtomicInstance::SetName(CAtomicInstance::kDefaultName); }

  // Built anew for each test before SetUp reads its name, and destroyed only after TearDown has
  // put the default name back.
  CTestInstanceLock lock;
};

TEST_F(AtomicInstanceTest, TheFolderDependsOnTheUserAloneWhateverTheEnvironmentSays) {
  testsupport::CTempFolder runtime;
  // With mode 0700 the folder would pass as private, so its permissions cannot be the reason it is
  // not chosen.
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  testsupport::CScopedEnvironment environment;
  struct Case {
    const char* what;
    const char* runtime;
    const char* tmp;
  };
  const Case cases[] = {
      {"neither set", nullptr, nullptr},
      {"a private runtime folder", runtime.Path().c_str(), nullptr},
      {"another temporary folder", nullptr, runtime.Path().c_str()},
      {"both elsewhere", runtime.Path().c_str(), "/var/tmp"},
  };
  // Each round sets or unsets both variables, so nothing of the case before it carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.runtime) environment.Set("XDG_RUNTIME_DIR", c.runtime);
    else environment.Unset("XDG_RUNTIME_DIR");
    if (c.tmp) environment.Set("TMPDIR", c.tmp);
    else environment.Unset("TMPDIR");
    EXPECT_EQ(CAtomicInstance::LockFolder(), CTestInstanceLock::Folder());
    // Lives for one round only; the next round locks the same path and would be refused if this
    // object still held it.
    CAtomicInstance held;
    EXPECT_TRUE(held.Validate()) << held.Reason();
    EXPECT_EQ(held.Path(), lock.Path());
  }
  // lstat looks at the entry itself: a link to a folder would fail the S_ISDIR check, where stat
  // would follow it and pass.
  struct stat st {};
  ASSERT_EQ(lstat(CTestInstanceLock::Folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(AtomicInstanceTest, OneHolderAtATimeAndTheFileStays) {
  {
    CAtomicInstance first;
    ASSERT_TRUE(first.Validate()) << first.Reason();
    EXPECT_EQ(first.Reason(), "");
    struct stat st {};
    ASSERT_EQ(stat(lock.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The refusal holds between two objects of one process too, so the lock belongs to the object
    // and not to the process as a whole.
    CAtomicInstance second;
    EXPECT_FALSE(second.Validate());
    // The expected text is the program's short name and its process id: a program "demo" with id
    // 42 reads "demo (process 42)".
    const std::string holder = std::string(program_invocation_short_name) + " (process " + std::to_string(getpid()) + ")";
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.Holder(), holder);
    EXPECT_EQ(second.Reason(), "another instance of this user is live in " + holder + " (it holds " + lock.Path() + ")");
    EXPECT_FALSE(first.HeldElsewhere());
    EXPECT_EQ(first.Holder(), "");
  }
  // Released with the holder; the file stays, so every instance locks the same one.
  EXPECT_TRUE(fs::exists(lock.Path()));
  CAtomicInstance third;
  EXPECT_TRUE(third.Validate());
}

TEST_F(AtomicInstanceTest, AHolderThatIsKilledLeavesTheLockFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CAtomicInstance held;
    const char answer = held.Validate() ? 'y' : 'n';
    // The byte goes out only after the attempt to lock, so the parent cannot test the lock before
    // the child has it.
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    // pause returns after a handled signal, hence the loop; the child keeps the lock until it is
    // killed and never returns into the test framework.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 instead of blocking for good.
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  EXPECT_EQ(answer, 'y');
  // The temporary ends with the statement, so it leaves nothing behind that could disturb the
  // check after the kill.
  EXPECT_FALSE(CAtomicInstance().Validate());
  kill(child, SIGKILL);
  int status = 0;
  // A process has closed its descriptors by the time it can be waited for; without this wait the
  // next check could run while the child still holds the lock.
  waitpid(child, &status, 0);
  EXPECT_TRUE(CAtomicInstance().Validate());
}

// What the holder wrote names it while its process lives; what does not
// read as a process id and a name, or names a process that is gone, names
// nobody, and the lock is held all the same.
TEST_F(AtomicInstanceTest, TheHolderIsNamedWhenItsLineNamesALiveProcess) {
  // A child that has ended and been waited for gives an id that was real but names no process now.
  // Unreaped, it would still exist as a zombie.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string self = std::to_string(getpid());
  struct Case {
    std::string line;
    std::string named;
  };
  // A line is a process id, one blank and a name that runs to the line's end: further blanks stay
  // in the name, and the newline may be absent. An id without a name, a name without an id, and
  // ids of 0 or below name nobody.
  const Case cases[] = {
      {self + " qtractor\n", "qtractor (process " + self + ")"},
      {self + " my host  with blanks\n", "my host  with blanks (process " + self + ")"},
      {self + " x", "x (process " + self + ")"},
      {std::to_string(gone) + " qtractor\n", ""},
      {"", ""},
      {"qtractor\n", ""},
      {self + "\n", ""},
      {"0 qtractor\n", ""},
      {"-1 qtractor\n", ""},
  };
  CAtomicInstance first;
  ASSERT_TRUE(first.Validate()) << first.Reason();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    {
      // Truncating rewrites the file in place, so the first instance's lock still covers it;
      // removing and recreating it would give the second a different file to lock. The block
      // closes the stream, which flushes the line before the second instance reads it.
      std::ofstream file(lock.Path(), std::ios::trunc);
      file << c.line;
    }
    CAtomicInstance second;
    EXPECT_FALSE(second.Validate());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.Holder(), c.named);
    const std::string where = c.named.empty() ? "" : " in " + c.named;
    EXPECT_EQ(second.Reason(), "another instance of this user is live" + where + " (it holds " + lock.Path() + ")");
  }
}

TEST_F(AtomicInstanceTest, ALinkPlantedAtTheLockPathIsNotFollowed) {
  testsupport::CTempFolder elsewhere;
  // The target is never created, so the link dangles. An open that followed it and created the
  // file would leave one here, which the last check looks for.
  const std::string target = elsewhere / "target";
  ASSERT_EQ(symlink(target.c_str(), lock.Path().c_str()), 0);
  CAtomicInstance held;
  EXPECT_FALSE(held.Validate());
  EXPECT_NE(held.Reason().find("cannot be opened"), std::string::npos) << held.Reason();
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(AtomicInstanceTest, TheFolderCountsOnlyWhenPrivate) {
  // A folder others may write into or read, a link or a relative path holds
  // no lock, and says so.
  testsupport::CTempFolder folder;
  struct Case {
    const char* what;
    mode_t mode;
    bool link;
    bool relative;
    bool used;
  };
  // The link and relative cases keep mode 0700, so only the kind of path can be what refuses them.
  const Case cases[] = {
      {"private", 0700, false, false, true},
      {"group may write", 0770, false, false, false},
      {"others may read", 0701, false, false, false},
      {"a link to a private folder", 0700, true, false, false},
      {"relative", 0700, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chmod(folder.Path().c_str(), c.mode), 0);
    std::string named = folder.Path();
    if (c.link) {
      named = folder.Path() + "-link";
      // Creating the link throws when the name exists already, so a leftover is removed first.
      fs::remove(named);
      fs::create_directory_symlink(folder.Path(), named);
    }
    if (c.relative) named = "relative/folder";
    CAtomicInstance held(named, "lock");
    EXPECT_EQ(held.Validate(), c.used);
    // For the link case the message carries the link's own path, not that of the folder it points
    // to.
    EXPECT_EQ(held.Reason(), c.used ? "" : "the lock folder " + named + " is not a folder of this user's closed to others");
    if (c.link) fs::remove(named);
  }
  ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
}

TEST_F(AtomicInstanceTest, ANameIsTakenOnlyAsOneFileOfTheFolder) {
  struct Case {
    std::string name;
    bool taken;
  };
  // The length limit is inclusive: kMaxNameBytes bytes are taken and one more is refused. Only the
  // whole names "." and ".." are barred, so "..hidden" passes.
  const Case cases[] = {
      {"", false},
      {"a/b", false},
      {"/abs", false},
      {".", false},
      {"..", false},
      {std::string(CAtomicInstance::kMaxNameBytes - 1, 'n'), true},
      {std::string(CAtomicInstance::kMaxNameBytes, 'n'), true},
      {std::string(CAtomicInstance::kMaxNameBytes + 1, 'n'), false},
      {"..hidden", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each round from the fixture's name makes a refused SetName visible as leaving the
    // earlier name in place.
    ASSERT_TRUE(CAtomicInstance::SetName(lock.name.c_str()));
    EXPECT_EQ(CAtomicInstance::SetName(c.name.c_str()), c.taken);
    EXPECT_EQ(CAtomicInstance::Name(), c.taken ? c.name : lock.name);
  }
  EXPECT_FALSE(CAtomicInstance::SetName(nullptr));
}

}  // namespace

// Data files written for the user: saved through a temporary file beside the
// target, so that a failed save leaves the old file whole.

#include "persist/PersistStream.h"
#include "platform/AtomicFile.h"
#include "tests/persist/PersistTestImage.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace persisttest;
using namespace Z52407;
namespace fs = std::filesystem;
using platform::WriteFileAtomically;
constexpr auto kUmask = platform::NewFileAccess::kUmask;

class PersistFilesTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override { fs::remove_all(mFolder); }

  std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mFolder)) names.push_back(entry.path().filename().string());
    return names;
  }
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path mFolder;
};

TEST_F(PersistFilesTest, SavedFilesLoadAndAreRecognised) {
  Bytes image = Image(400);
  struct Case {
    FTYPE type;
    const char* name;
    uint8_t model;
  };
  for (const Case& c : {Case{FTYPE_ALLDATA, "all.PVLall", 0x85}, Case{FTYPE_PCG, "all.PCG", 0x8D},
                        Case{FTYPE_ARPPAT, "one.PVLap", 0x85}}) {
    const std::string path = PathOf(c.name);
    const PERSISTPARAMS params = Params(image, c.type, 5);
    ASSERT_TRUE(PersistSaveStream(path.c_str(), 0, &params)) << c.name;
    std::ostringstream direct;
    ASSERT_TRUE(PersistSaveStream(direct, 0, &params));
    EXPECT_TRUE(Read(path) == BytesOf(direct.str())) << c.name;

    FTYPE type = FTYPE_NONE;
    uint8_t model = 0;
    EXPECT_TRUE(PersistFindStreamType(path.c_str(), &type, &model)) << c.name;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(model, c.model);

    Bytes target = Image(401);
    PERSISTPARAMS load = Params(target, FTYPE_NONE, 5);
    CDirtyFlagSet dirty;
    EXPECT_TRUE(PersistLoadStream(path.c_str(), 0, &load, dirty)) << c.name;
    EXPECT_EQ(load.type, c.type);
    EXPECT_TRUE(dirty.isDirty());
  }
  EXPECT_EQ(Names().size(), 3u);  // no temporary files left
}

// A save that fails part-way (the disk is full) leaves the old file as it was
// and no temporary file behind.
TEST_F(PersistFilesTest, FailedSaveKeepsTheOldFile) {
  const std::string path = PathOf("data.PVLall");
  const Bytes old = BytesOf("the file that was there before");
  Write(path, old);
  Bytes image = Image(402);
  const PERSISTPARAMS params = Params(image, FTYPE_ALLDATA);
  {
    testsupport::CFileSizeLimit limit(1 << 20);
    ASSERT_TRUE(limit.Applied());
    EXPECT_FALSE(PersistSaveStream(path.c_str(), 0, &params));
  }
  EXPECT_TRUE(Read(path) == old);
  EXPECT_EQ(Names(), std::vector<std::string>{"data.PVLall"});

  // Refused arguments do not touch it either.
  PERSISTPARAMS refused = Params(image, FTYPE_DRUMKIT, 48);
  EXPECT_FALSE(PersistSaveStream(path.c_str(), 0, &refused));
  EXPECT_TRUE(Read(path) == old);
  EXPECT_EQ(Names().size(), 1u);
}

TEST_F(PersistFilesTest, RewriteKeepsPermissions) {
  const std::string path = PathOf("kept.PVLdk");
  Write(path, BytesOf("old"));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, [](std::ostream& out) { return bool(out << "new"); }, kUmask));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(Read(path) == BytesOf("new"));

  const mode_t mask = umask(022);
  umask(mask);
  const std::string fresh = PathOf("fresh.PVLdk");
  ASSERT_TRUE(WriteFileAtomically(fresh, [](std::ostream& out) { return bool(out << "x"); }, kUmask));
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// A save killed mid-write leaves its temporary file; the next save into the
// folder removes every such file of ours that nobody writes any more, and
// nothing else.
TEST_F(PersistFilesTest, StaleTemporariesGoWithTheNextSave) {
  const auto put = [&](const std::string& name, bool old) {
    Write(PathOf(name), BytesOf("left over"));
    if (!old) return;
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf(name).c_str(), hourAgo, 0), 0);
  };
  put("data.PVLall.tmp.AbC123", true);   // the target's own
  put("other.PVLpr.tmp.zz9zz9", true);   // another file's
  put("young.PVLall.tmp.Q1w2E3", false);  // may still be written
  put("held.PVLall.tmp.L0cked", true);   // its writer still holds it
  put("notes.tmp.txt", true);
  put("seven.tmp.ABCDEFG", true);
  put("five.tmp.ABCDE", true);
  put(".tmp.abcdef", true);
  put("dash.tmp.ab-def", true);
  ASSERT_TRUE(fs::create_directory(PathOf("folder.tmp.abcdef")));
  const int held = open(PathOf("held.PVLall.tmp.L0cked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(PathOf("data.PVLall"), [](std::ostream& out) { return bool(out << "new"); },
                                  kUmask));
  close(held);
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".tmp.abcdef", "dash.tmp.ab-def", "data.PVLall", "five.tmp.ABCDE",
                                              "folder.tmp.abcdef", "held.PVLall.tmp.L0cked", "notes.tmp.txt",
                                              "seven.tmp.ABCDEFG", "young.PVLall.tmp.Q1w2E3"}));
}

// Saving onto a symbolic link (or a chain of them) writes the file the link
// names, through a temporary file beside that file, and keeps the links.
TEST_F(PersistFilesTest, SavingOntoALinkWritesItsTarget) {
  ASSERT_TRUE(fs::create_directory(PathOf("real")));
  const std::string target = PathOf("real/data.PVLall");
  Write(target, BytesOf("old"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  fs::create_symlink("real/data.PVLall", PathOf("link.PVLall"));
  fs::create_symlink(PathOf("link.PVLall"), PathOf("chain.PVLall"));
  const auto save = [](const std::string& path, const char* text) {
    return WriteFileAtomically(path, [text](std::ostream& out) { return bool(out << text); }, kUmask);
  };
  ASSERT_TRUE(save(PathOf("link.PVLall"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.PVLall")));
  EXPECT_TRUE(Read(target) == BytesOf("through the link"));
  ASSERT_TRUE(save(PathOf("chain.PVLall"), "through the chain"));
  EXPECT_TRUE(fs::is_symlink(PathOf("chain.PVLall")));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.PVLall")));
  EXPECT_TRUE(Read(target) == BytesOf("through the chain"));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"chain.PVLall", "link.PVLall", "real"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("real")), fs::directory_iterator()), 1);

  // A link to a file not yet there makes that file; a loop of links is refused.
  fs::create_symlink("real/new.PVLall", PathOf("ahead.PVLall"));
  ASSERT_TRUE(save(PathOf("ahead.PVLall"), "new"));
  EXPECT_TRUE(fs::is_symlink(PathOf("ahead.PVLall")));
  EXPECT_TRUE(Read(PathOf("real/new.PVLall")) == BytesOf("new"));
  fs::create_symlink("loop-b", PathOf("loop-a"));
  fs::create_symlink("loop-a", PathOf("loop-b"));
  EXPECT_FALSE(save(PathOf("loop-a"), "never"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(fs::is_symlink(PathOf("loop-a")));
}

TEST_F(PersistFilesTest, MissingPlaces) {
  Bytes image = Image(403);
  const PERSISTPARAMS params = Params(image, FTYPE_CURPROG);
  const std::string nowhere = PathOf("no-such-folder/file.PVLpr");
  EXPECT_FALSE(PersistSaveStream(nowhere.c_str(), 0, &params));
  EXPECT_FALSE(PersistSaveStream(static_cast<const char*>(nullptr), 0, &params));
  EXPECT_FALSE(WriteFileAtomically("", [](std::ostream&) { return true; }, kUmask));

  PERSISTPARAMS load = Params(image, FTYPE_NONE);
  CDirtyFlagSet dirty;
  EXPECT_FALSE(PersistLoadStream(PathOf("missing").c_str(), 0, &load, dirty));
  EXPECT_FALSE(PersistLoadStream(mFolder.c_str(), 0, &load, dirty));
  FTYPE type = FTYPE_ALLDATA;
  uint8_t model = 7;
  EXPECT_FALSE(PersistFindStreamType(PathOf("missing").c_str(), &type, &model));
  EXPECT_EQ(type, FTYPE_NONE);
  EXPECT_EQ(model, 0);
  EXPECT_TRUE(Names().empty());

  // A writer that reports failure leaves nothing.
  EXPECT_FALSE(WriteFileAtomically(
      PathOf("x"),
      [](std::ostream& out) {
        out << "partial";
        return false;
      },
      kUmask));
  EXPECT_TRUE(Names().empty());
}

}  // namespace

#include "gui/HfcFile.h"

#include "foundation/HfcBundle.h"
#include "foundation/HfcMacCompat.h"
#include "gui/HfcDrag.h"
#include "gui/HfcResourceFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using testsupport::CTempFolder;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A code attribute as four characters; empty when the file has none.
std::string Code(const std::string& path, const char* attribute) {
  char bytes[8] = {};
  const ssize_t n = getxattr(path.c_str(), attribute, bytes, sizeof bytes);
  return n == 4 ? std::string(bytes, 4) : std::string();
}

TEST(HfcFileNames, Extensions) {
  struct Case {
    const char* path;
    int size;
    bool found;
    const char* extension;
  };
  const Case cases[] = {
      {"bank.all", 16, true, ".all"},
      {".profile", 16, false, ""},  // a hidden file's dot starts no extension
      {"bank", 16, false, ""},
      {"dir.old/file", 16, true, ".old/file"},  // the search does not stop at the slash
      {"a.b.c", 16, true, ".c"},
      {"x.", 16, true, "."},
      {"a.bank", 4, true, ".ba"},  // three characters and the NUL
      {"a.bank", 5, true, ".ban"},
      {"a.bank", 6, true, ".bank"},
      {"a.bank", 7, true, ".bank"},
      {"a.bank", 1, true, ""},
      {"a.bank", 0, false, ""},
      {"", 16, false, ""},
  };
  for (const Case& c : cases) {
    char out[32];
    memset(out, 'z', sizeof out);
    EXPECT_EQ(CHfcFile::GetExtension(c.path, out, c.size), c.found) << c.path << " size " << c.size;
    if (c.found) EXPECT_STREQ(out, c.extension) << c.path << " size " << c.size;
    else EXPECT_EQ(out[0], 'z') << c.path << ": nothing written";
  }
  char out[8];
  EXPECT_FALSE(CHfcFile::GetExtension(nullptr, out, 8));
  EXPECT_FALSE(CHfcFile::GetExtension("a.b", nullptr, 8));
}

TEST(HfcFileNames, RemoveReplaceAndAdd) {
  char path[64] = "a.b.c";
  EXPECT_TRUE(CHfcFile::RemoveExtension(path));
  EXPECT_STREQ(path, "a.b");
  strcpy(path, "a.b.c");
  EXPECT_TRUE(CHfcFile::ReplaceExtension(path, ".x"));
  EXPECT_STREQ(path, "a.b.x");
  CHfcFile::AddExtension(path, ".all");
  EXPECT_STREQ(path, "a.b.x.all");

  for (const char* plain : {"bank", ".profile", ""}) {
    char text[64];
    strcpy(text, plain);
    EXPECT_FALSE(CHfcFile::RemoveExtension(text)) << plain;
    EXPECT_FALSE(CHfcFile::ReplaceExtension(text, ".x")) << plain;
    EXPECT_STREQ(text, plain) << "left alone";
  }
  EXPECT_FALSE(CHfcFile::RemoveExtension(nullptr));
}

TEST(HfcFileNames, FileSize) {
  CTempFolder dir;
  const std::string empty = dir.Put("empty", "");
  const std::string five = dir.Put("five", "12345");
  uint64_t size = 99;
  EXPECT_FALSE(CHfcFile::GetFileSize(dir.Path().c_str(), &size)) << "a folder";
  EXPECT_EQ(size, 99u) << "unchanged on failure";
  EXPECT_FALSE(CHfcFile::GetFileSize((dir / "missing").c_str(), &size));
  EXPECT_EQ(size, 99u);
  EXPECT_FALSE(CHfcFile::GetFileSize(nullptr, &size));
  EXPECT_TRUE(CHfcFile::GetFileSize(empty.c_str(), &size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(CHfcFile::GetFileSize(five.c_str(), &size));
  EXPECT_EQ(size, 5u);
}

TEST(HfcFile, WithoutAFileEverythingFails) {
  CHfcFile f;
  char buf[4] = {};
  int32_t pos = 7;
  EXPECT_FALSE(f.IsOpened());
  EXPECT_FALSE(f.Close());
  EXPECT_EQ(f.Read(buf, 4), 0);
  EXPECT_EQ(f.Write(buf, 4), 0);
  EXPECT_FALSE(f.SetPos(0, CHfcFile::kFromStart));
  EXPECT_FALSE(f.GetPos(&pos));
  EXPECT_EQ(pos, 7);
}

TEST(HfcFile, ReadsShortAtTheEndAndMoves) {
  CTempFolder dir;
  std::string bytes(100, '\0');
  for (int i = 0; i < 100; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i);
  const std::string path = dir.Put("data", bytes);
  CHfcFile f;
  ASSERT_TRUE(f.Open(path.c_str(), 1));
  EXPECT_TRUE(f.IsOpened());
  char buf[128];
  int32_t pos = -1;
  EXPECT_TRUE(f.SetPos(60, CHfcFile::kFromStart));
  EXPECT_EQ(f.Read(buf, 100), 40) << "40 bytes were left";
  EXPECT_EQ(buf[0], 60);
  EXPECT_EQ(f.Read(buf, 10), 0);
  EXPECT_TRUE(f.SetPos(10, CHfcFile::kFromStart));
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 10);
  EXPECT_TRUE(f.SetPos(5, CHfcFile::kFromMark));
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 15);
  EXPECT_TRUE(f.SetPos(-3, CHfcFile::kFromMark));
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 12);
  EXPECT_TRUE(f.SetPos(0, CHfcFile::kFromEnd));
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 100);
  EXPECT_TRUE(f.SetPos(-1, CHfcFile::kFromEnd));
  EXPECT_EQ(f.Read(buf, 4), 1);
  EXPECT_EQ(buf[0], 99);
  EXPECT_TRUE(f.SetPos(40, 7)) << "an unknown origin does not move";
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 100);
  EXPECT_FALSE(f.SetPos(-1, CHfcFile::kFromStart)) << "before the start";
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 100) << "the position stays";
  EXPECT_EQ(f.Read(buf, 0), 0);
  EXPECT_EQ(f.Read(buf, -5), 0);
  EXPECT_EQ(f.Write(buf, 4), 0) << "opened for reading";
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.IsOpened());
  EXPECT_FALSE(f.Close());
}

TEST(HfcFile, WritesAndOpenRules) {
  CTempFolder dir;
  const std::string path = dir.Put("data", "abcdef");
  CHfcFile f;
  EXPECT_FALSE(f.Open((dir / "missing").c_str(), 3)) << "never created";
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(f.Open(dir.Path().c_str(), 1)) << "a folder";
  EXPECT_FALSE(f.Open(nullptr, 1));
  ASSERT_TRUE(f.Open(path.c_str(), 3));
  EXPECT_TRUE(f.SetPos(2, CHfcFile::kFromStart));
  EXPECT_EQ(f.Write("XY", 2), 2);
  EXPECT_TRUE(f.SetPos(8, CHfcFile::kFromStart)) << "past the end";
  EXPECT_EQ(f.Write("Z", 1), 1);
  const std::string other = dir.Put("other", "other");
  EXPECT_FALSE(f.Open(other.c_str(), 3)) << "the open file is kept";
  EXPECT_EQ(f.Write("!", 1), 1);
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Slurp(path), std::string("abXYef\0\0Z!", 10));
  EXPECT_EQ(Slurp(other), "other");

  // Mode 0 takes what the file allows.
  chmod(path.c_str(), 0444);
  CHfcFile ro;
  if (access(path.c_str(), W_OK) != 0) {  // not when the tests run as root
    EXPECT_FALSE(ro.Open(path.c_str(), 3));
    ASSERT_TRUE(ro.Open(path.c_str(), 0));
    char c = 0;
    EXPECT_EQ(ro.Read(&c, 1), 1);
    EXPECT_EQ(c, 'a');
  }
}

TEST(HfcFile, AttachAdoptsTheDescriptor) {
  CTempFolder dir;
  const std::string path = dir.Put("data", "xyz");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    CHfcFile f;
    EXPECT_TRUE(f.MacAttach(fd));
    EXPECT_TRUE(f.IsOpened());
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 4), 3);
    EXPECT_STREQ(buf, "xyz");
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed with the object";
  CHfcFile none;
  EXPECT_TRUE(none.MacAttach(-1));
  EXPECT_FALSE(none.IsOpened());
}

TEST(HfcFile, OpensByRecords) {
  CTempFolder dir;
  const std::string path = dir.Put("data", "q");
  tagHfcFileSpec location;
  ASSERT_EQ(FSPathMakeSpec(path.c_str(), &location, nullptr), kHfcNoErr);
  const tagHfcFileRef ref = {path};
  CHfcFile a, b;
  EXPECT_TRUE(a.MacOpen(&location, 1));
  EXPECT_TRUE(b.MacOpen(&ref, 1));
  EXPECT_FALSE(a.MacOpen(static_cast<const tagHfcFileSpec*>(nullptr), 1));

  EXPECT_TRUE(a.MacChangeType(&location, HfcFourCC("TEXT")));
  EXPECT_TRUE(a.MacChangeCreator(&ref, HfcFourCC("ttxt")));
  EXPECT_EQ(Code(path, "user.hfc.type"), "TEXT");
  EXPECT_EQ(Code(path, "user.hfc.creator"), "ttxt");
  const tagHfcFileRef gone = {dir / "gone"};
  EXPECT_FALSE(a.MacChangeType(&gone, HfcFourCC("TEXT")));
  EXPECT_FALSE(a.MacChangeCreator(static_cast<const tagHfcFileSpec*>(nullptr), 1));
}

TEST(HfcFile, CreateOpenNameLength) {
  CTempFolder dir;
  const tagHfcFileRef folder = {dir.Path()};
  struct Case {
    std::string name;
    bool ok;
  };
  // The file system holds names of up to 255 bytes, so names of many units
  // beyond ASCII are refused by it too; what the count decides shows in the
  // names made and in those refused before the disk is touched.
  std::string accents, emoji;
  for (int i = 0; i < 127; ++i) accents += "\xC3\xA9";  // one UTF-16 unit each
  for (int i = 0; i < 128; ++i) emoji += "\xF0\x9F\x8E\xB9";  // two units each
  const Case cases[] = {
      {std::string(254, 'a'), true},
      {std::string(255, 'b'), true},
      {std::string(256, 'c'), false},
      {accents, true},                        // 127 units in 254 bytes
      {emoji.substr(0, 63 * 4) + "d", true},  // 127 units in 253 bytes
      {emoji, false},                         // 256 units
      {"bad\xC3", false},                       // not UTF-8
      {"", false},
      {"a/b", false},
      {".", false},
      {"..", false},
  };
  for (const Case& c : cases) {
    CHfcFile f;
    EXPECT_EQ(f.MacCreateOpen(&folder, c.name.c_str(), 3, HfcFourCC("PVed"), HfcFourCC("PVda")), c.ok)
        << c.name.size() << " bytes";
    EXPECT_EQ(f.IsOpened(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(Code(dir / c.name, "user.hfc.type"), "PVda");
    EXPECT_EQ(Code(dir / c.name, "user.hfc.creator"), "PVed");
  }
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 4u) << "nothing made by the names refused";
}

TEST(HfcFile, CreateOpenReplacesAFileNeverAFolder) {
  CTempFolder dir;
  const tagHfcFileRef folder = {dir.Path()};
  dir.Put("bank.all", "old contents");
  CHfcFile f;
  ASSERT_TRUE(f.MacCreateOpen(&folder, "bank.all", 3, HfcFourCC("PVed"), HfcFourCC("PVda")));
  EXPECT_EQ(f.Write("new", 3), 3);
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Slurp(dir / "bank.all"), "new");

  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(f.MacCreateOpen(&folder, "sub", 3, 0, 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub")) << "an empty folder is never removed";
  EXPECT_EQ(Code(dir / "sub", "user.hfc.type"), "");
  const tagHfcFileRef missing = {dir / "nowhere"};
  EXPECT_FALSE(f.MacCreateOpen(&missing, "x", 3, 0, 0));
  EXPECT_FALSE(f.MacCreateOpen(nullptr, "x", 3, 0, 0));
  EXPECT_FALSE(f.IsOpened());
}

class HfcResourceFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Put("a.vst/Contents/Resources/knob.png", "png bytes");
    dir.Put("a.vst/Contents/secret", "outside");
    HfcMacSetBundle(std::make_shared<CHfcBundle>(dir / "a.vst"));
  }
  void TearDown() override { HfcMacSetBundle(nullptr); }
  CTempFolder dir;
};

TEST_F(HfcResourceFileTest, OpensResourcesReadOnly) {
  CHfcResourceFile f;
  ASSERT_TRUE(f.Open(nullptr, "knob.png", 3));
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, 15), 9);
  EXPECT_STREQ(buf, "png bytes");
  EXPECT_EQ(f.Write("x", 1), 0) << "even when open";
  EXPECT_TRUE(f.SetPos(4, CHfcFile::kFromStart));
  int32_t pos = 0;
  EXPECT_TRUE(f.GetPos(&pos));
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(Slurp(dir / "a.vst/Contents/Resources/knob.png"), "png bytes");

  EXPECT_FALSE(f.Open(nullptr, "missing.png", 1));
  EXPECT_FALSE(f.IsOpened()) << "the earlier file was closed first";
  for (const char* name : {"../secret", "..", ".", "", "/etc/passwd"}) {
    EXPECT_FALSE(f.Open(nullptr, name, 1)) << name;
  }
  EXPECT_FALSE(f.Open(nullptr, nullptr, 1));
  HfcMacSetBundle(nullptr);
  EXPECT_FALSE(f.Open(nullptr, "knob.png", 1)) << "no bundle";
}

}  // namespace

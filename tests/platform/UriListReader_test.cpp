// A URI list read as it comes, in pieces of any size: the same paths as the
// whole list gives, a path's length and the number of files bounded, and a
// line without an end of any length costing no more than its bound.

#include "platform/UriListReader.h"
#include "tests/platform/UriListCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::CUriListReader;

// The paths of the list, fed in pieces of `piece` bytes.
std::vector<std::string> Read(const std::string& list, size_t piece) {
  CUriListReader reader;
  for (size_t at = 0; at < list.size(); at += piece) {
    if (!reader.Feed(list.data() + at, std::min(piece, list.size() - at))) break;
  }
  return reader.Finish();
}

// Each list read whole, a byte at a time and in every split in two gives
// the same paths: a CR LF cut between two pieces is still one line end.
TEST(UriListReader, PiecesOfAnySizeGiveTheSamePaths) {
  std::vector<xtest::SUriListCase> cases = xtest::UriListCases();
  cases.push_back({"", {}});
  for (const xtest::SUriListCase& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(Read(c.list, c.list.size() + 1), c.paths);
    EXPECT_EQ(Read(c.list, 1), c.paths);
    for (size_t split = 1; split < c.list.size(); ++split) {
      CUriListReader reader;
      reader.Feed(c.list.data(), split);
      reader.Feed(c.list.data() + split, c.list.size() - split);
      EXPECT_EQ(reader.Finish(), c.paths) << "split at " << split;
    }
  }
}

// A path as long as a path can be (PATH_MAX with its NUL) is kept, one byte
// longer is left out as a malformed line is, whether its bytes come plain or
// escaped; the lines around it are kept.
TEST(UriListReader, APathLongerThanAPathCanBeIsLeftOut) {
  const size_t longest = CUriListReader::kLongestPath;
  ASSERT_EQ(longest + 1, static_cast<size_t>(PATH_MAX));
  for (const size_t length : {longest - 1, longest, longest + 1}) {
    for (const bool escaped : {false, true}) {
      SCOPED_TRACE(testing::Message() << length << (escaped ? " escaped" : " plain"));
      std::string path = "/";
      std::string line = "file:///";
      while (path.size() < length) {
        path += 'A';
        line += escaped ? "%41" : "A";
      }
      const std::vector<std::string> paths = Read("file:///x\r\n" + line + "\r\nfile:///y\r\n", 4096);
      if (length <= longest) {
        EXPECT_EQ(paths, (std::vector<std::string>{"/x", path, "/y"}));
      } else {
        EXPECT_EQ(paths, (std::vector<std::string>{"/x", "/y"}));
      }
    }
  }
}

// One line of megabytes without an end, alone or between two paths: left
// out, the paths around it kept.
TEST(UriListReader, AnEndlessLineOfMegabytesIsLeftOut) {
  const std::string endless = "file:///" + std::string(2u << 20, 'a');
  EXPECT_EQ(Read(endless, 256 * 1024), std::vector<std::string>{});
  EXPECT_EQ(Read("file:///x\n" + endless + "\nfile:///y", 256 * 1024), (std::vector<std::string>{"/x", "/y"}));
}

// Up to kMostPaths files are read; a list of one more is refused whole, and
// the reader says so at once, so that the rest of the list is never read.
TEST(UriListReader, AListOfMoreFilesThanTheBoundIsRefusedWhole) {
  const size_t most = CUriListReader::kMostPaths;
  for (const size_t files : {most - 1, most, most + 1}) {
    SCOPED_TRACE(files);
    std::string list;
    for (size_t i = 0; i < files; ++i) list += "file:///f/" + std::to_string(i) + "\r\n";
    CUriListReader reader;
    const bool taken = reader.Feed(list.data(), list.size());
    EXPECT_EQ(taken, files <= most);
    EXPECT_EQ(reader.Refused(), files > most);
    const std::vector<std::string> paths = reader.Finish();
    EXPECT_EQ(paths.size(), files <= most ? files : 0u);
    if (files <= most) {
      EXPECT_EQ(paths.back(), "/f/" + std::to_string(files - 1));
    }
  }
  // Refused at the first file too many; nothing is taken after it.
  std::string list;
  for (size_t i = 0; i <= most; ++i) list += "file:///f\n";
  CUriListReader reader;
  EXPECT_FALSE(reader.Feed(list.data(), list.size()));
  EXPECT_FALSE(reader.Feed("file:///g\n", 10)) << "nothing more is taken";
  EXPECT_TRUE(reader.Finish().empty());
}

}  // namespace

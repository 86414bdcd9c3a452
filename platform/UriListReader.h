#pragma once
// The local file paths of a URI list (text/uri-list: file: URIs, a line each;
// comments and other URIs left out), read as it comes in, piece by piece, so
// that a list of any size costs short steps and bounded memory. A line whose
// path would be longer than a path can be (PATH_MAX with its terminating NUL)
// is left out as a malformed one is; a list that names more files than
// kMostPaths is refused whole, without reading on.

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class CUriListReader {
public:
  static constexpr size_t kMostPaths = 10'000;
  static constexpr size_t kLongestPath = PATH_MAX - 1;

  // Takes the next piece of the list; false once the list is refused.
  bool Feed(const char* data, size_t size);
  // The list has ended (its last line needs no line end): its paths, none
  // for a refused list.
  std::vector<std::string> Finish();
  bool Refused() const { return mRefused; }

private:
  void EndLine();

  std::vector<std::string> mPaths;
  std::string mLine;
  bool mLineTooLong = false;
  bool mAfterCR = false;  // a LF right after a CR ends no other line
  bool mRefused = false;
};

}  // namespace platform

#include "platform/UriListReader.h"

#include <optional>
#include <utility>

namespace platform {

namespace {

// The longest line that can still name a path of kLongestPath bytes: the
// scheme, a host's name (255 bytes at most) and every byte of the path escaped.
constexpr size_t kLongestLine = sizeof "file://" - 1 + 255 + 3 * CUriListReader::kLongestPath;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path a line names; none for comments, other schemes, empty
// lines, and a path that would hold a NUL (raw or escaped) or be too long.
std::optional<std::string> PathOfLine(const std::string& line) {
  if (line.rfind("file:", 0) != 0) return std::nullopt;
  if (line.find('\0') != std::string::npos) return std::nullopt;
  size_t start = 5;
  if (line.compare(start, 2, "//") == 0) {
    start = line.find('/', start + 2);  // past the host, whichever it is
    if (start == std::string::npos) return std::nullopt;
  }
  if (start >= line.size() || line[start] != '/') return std::nullopt;
  std::string path;
  for (size_t i = start; i < line.size(); ++i) {
    if (line[i] != '%') {
      path.push_back(line[i]);
    } else {
      const int high = i + 2 < line.size() ? HexDigit(line[i + 1]) : -1;
      const int low = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
      if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
      path.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    }
    if (path.size() > CUriListReader::kLongestPath) return std::nullopt;
  }
  return path;
}

}  // namespace

bool CUriListReader::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size && !mRefused; ++i) {
    const char c = data[i];
    // Lines end in CR LF as the list's form has it, or in a bare CR or LF.
    if (c == '\n' && mAfterCR) {
      mAfterCR = false;
      continue;
    }
    mAfterCR = c == '\r';
    if (c == '\r' || c == '\n') {
      EndLine();
    } else if (mLine.size() < kLongestLine) {
      mLine.push_back(c);
    } else {
      mLineTooLong = true;  // its end is still looked for, its bytes no longer kept
    }
  }
  return !mRefused;
}

std::vector<std::string> CUriListReader::Finish() {
  if (!mLine.empty() || mLineTooLong) EndLine();
  if (mRefused) mPaths.clear();
  return std::move(mPaths);
}

void CUriListReader::EndLine() {
  std::optional<std::string> path;
  if (!mLineTooLong) path = PathOfLine(mLine);
  mLine.clear();
  mLineTooLong = false;
  if (!path) return;
  if (mPaths.size() == kMostPaths) {
    mRefused = true;
    mPaths.clear();
    return;
  }
  mPaths.push_back(std::move(*path));
}

}  // namespace platform

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// mkostemp fills in the X's; the name never ends in the target's own ending,
// so a leftover from a crash is never taken for a file of that kind.
constexpr char kTempSuffix[] = ".tmp.XXXXXX";

// The permissions a new file gets from the process's umask (read without
// changing it, so other threads are not affected).
mode_t UmaskMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
    if (end != line.c_str() + 6) return 0666 & ~static_cast<mode_t>(mask);
  }
  return 0644;
}

// Makes the rename itself durable; the file is already complete either way.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         NewFileAccess access) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string temp = path + kTempSuffix;
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  struct stat old;
  const mode_t mode = stat(path.c_str(), &old) == 0        ? (old.st_mode & 0777)
                      : access == NewFileAccess::kUmask ? UmaskMode()
                                                        : 0600;
  int error = 0;  // the first failure's reason
  const auto failed = [&error](int reason) {
    if (error == 0) error = reason != 0 ? reason : EIO;
  };
  if (fchmod(fd, mode) != 0) failed(errno);
  {
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::out | std::ios::binary);
    std::ostream out(&buffer);
    if (error == 0) {
      try {
        if (!write(out)) failed(EIO);
      } catch (...) {
        failed(EIO);
      }
    }
    errno = 0;
    out.flush();
    if (out.fail()) failed(errno);
    if (error == 0 && fsync(fd) != 0) failed(errno);
    if (buffer.close() == nullptr) failed(errno);  // closes fd
  }
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) failed(errno);
  if (error == 0) {
    SyncFolderOf(path);
    return true;
  }
  unlink(temp.c_str());
  errno = error;
  return false;
}

}  // namespace platform

#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permissions a new file gets from the process's umask (read without
// changing it, so other threads are not affected).
mode_t NewFileMode() {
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

}  // namespace

bool WriteFileAtomically(const char* path, const std::function<bool(std::ostream&)>& write) {
  if (!path || !*path) return false;
  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // A rewrite keeps the permissions the user gave the old file.
  struct stat old;
  const mode_t mode = stat(path, &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  bool ok = fchmod(fd, mode) == 0;
  {
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::out | std::ios::binary);
    std::ostream out(&buffer);
    try {
      ok = ok && write(out);
    } catch (...) {
      ok = false;
    }
    out.flush();
    ok = ok && !out.fail() && fsync(fd) == 0;
    ok = buffer.close() != nullptr && ok;  // closes fd
  }
  if (ok && rename(temp.c_str(), path) == 0) return true;
  const int error = errno;
  unlink(temp.c_str());
  errno = error;
  return false;
}

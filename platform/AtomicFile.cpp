#include "platform/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// mkostemp fills in the X's; the name never ends in the target's own ending,
// so a leftover from a crash is never taken for a file of that kind.
constexpr char kTempSuffix[] = ".tmp.XXXXXX";
constexpr size_t kTempMarkLength = 5;    // ".tmp."
constexpr size_t kTempRandomLength = 6;  // what mkostemp chose
// A writer holds a lock on its temporary file for as long as it writes;
// one that nobody holds and that has not changed for this long was left by
// a writer that died.
constexpr time_t kStaleAfterSeconds = 60;
// How many symbolic links a path may pass through, as the system allows.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// "<name>.tmp.XXXXXX" with the six letters or digits mkostemp puts there.
bool IsTemporaryName(const std::string& name) {
  if (name.size() < 1 + kTempMarkLength + kTempRandomLength) return false;
  const size_t random = name.size() - kTempRandomLength;
  if (name.compare(random - kTempMarkLength, kTempMarkLength, ".tmp.") != 0) return false;
  for (size_t i = random; i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// Removes the temporary files that writers killed mid-write left in the
// folder: only regular files named as ours, unchanged for a while, whose
// lock nobody holds.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = dirfd(dir);
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleAfterSeconds &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(dirFd, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(dir);
}

// The file the path finally names: symbolic links are followed (a relative
// target counts from its link's folder), so that a save replaces that file
// and leaves the links to it in place. False for a chain of links too long
// to be anything but a loop.
bool ResolveLinks(std::string& path) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    const std::string next(target, static_cast<size_t>(length));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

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
  const int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace

bool WriteFileAtomically(const std::string& target, const std::function<bool(std::ostream&)>& write,
                         NewFileAccess access) {
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string path = target;
  if (!ResolveLinks(path)) return false;
  RemoveStaleTemporaries(FolderOf(path));
  std::string temp = path + kTempSuffix;
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Held until the file is renamed or removed: it tells a later cleaner
  // that this temporary file is being written.
  flock(fd, LOCK_EX);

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

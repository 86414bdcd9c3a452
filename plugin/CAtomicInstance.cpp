#include "plugin/CAtomicInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user can write into: a real folder (no link), owned by
// the user, with no access for group or others.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (path.empty() || path[0] != '/' || lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string CAtomicInstance::LockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    if (IsPrivateFolder(runtime)) return runtime;
  }
  // $TMPDIR names the temporary folder when it is absolute, as elsewhere.
  const char* tmp = std::getenv("TMPDIR");
  const std::string root = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  const std::string fallback = root + "/pocketVERSAL-" + std::to_string(geteuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // An existing folder counts only when it passes the same checks: another
  // user may have made it first.
  return IsPrivateFolder(fallback) ? fallback : std::string();
}

CAtomicInstance::CAtomicInstance(const char* name) {
  const std::string folder = LockFolder();
  if (folder.empty() || name == nullptr || *name == 0) return;
  mPath = folder + "/" + name;
  mFd = open(mPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (mFd == -1) return;
  struct stat st {};
  if (fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      flock(mFd, LOCK_EX | LOCK_NB) != 0) {
    close(mFd);
    mFd = -1;
    return;
  }
  mValid = true;
}

CAtomicInstance::~CAtomicInstance() {
  // Closing frees the lock; the file stays for the next instance to lock.
  if (mFd != -1) close(mFd);
}

#include "plugin/CAtomicInstance.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <fcntl.h>
#include <mutex>
#include <system_error>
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

std::string SystemError(int error) { return std::error_code(error, std::generic_category()).message(); }

struct SName {
  std::mutex mutex;
  std::string name = CAtomicInstance::kDefaultName;
};

SName& ProcessName() {
  static SName name;
  return name;
}

}  // namespace

std::string CAtomicInstance::LockFolder() {
  const std::string folder = "/tmp/pocketVERSAL-" + std::to_string(geteuid());
  // An existing folder is checked where it is used: another user may have
  // made it first.
  mkdir(folder.c_str(), 0700);
  return folder;
}

bool CAtomicInstance::SetName(const char* name) {
  if (name == nullptr || *name == 0 || std::strlen(name) > kMaxNameBytes || std::strchr(name, '/') != nullptr ||
      std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    return false;
  }
  SName& current = ProcessName();
  std::lock_guard<std::mutex> lock(current.mutex);
  current.name = name;
  return true;
}

std::string CAtomicInstance::Name() {
  SName& current = ProcessName();
  std::lock_guard<std::mutex> lock(current.mutex);
  return current.name;
}

CAtomicInstance::CAtomicInstance() { Take(LockFolder(), Name()); }

CAtomicInstance::CAtomicInstance(const std::string& folder, const std::string& name) { Take(folder, name); }

void CAtomicInstance::Take(const std::string& folder, const std::string& name) {
  if (!IsPrivateFolder(folder)) {
    mReason = "the lock folder " + folder + " is not a folder of this user's closed to others";
    return;
  }
  mPath = folder + "/" + name;
  mFd = open(mPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (mFd == -1) {
    const int error = errno;
    mReason = "the lock file " + mPath + " cannot be opened (" + SystemError(error) + ")";
    return;
  }
  struct stat st {};
  if (fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    mReason = "the lock file " + mPath + " is no plain file of this user's";
  } else if (flock(mFd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      mHeldElsewhere = true;
      ReadHolder();
      mReason = "another instance of this user is live" + (mHolder.empty() ? "" : " in " + mHolder) +
                " (it holds " + mPath + ")";
    } else {
      mReason = "the lock file " + mPath + " cannot be locked (" + SystemError(error) + ")";
    }
  } else {
    mValid = true;
    WriteHolder();
    return;
  }
  close(mFd);
  mFd = -1;
}

std::string CAtomicInstance::ProgramName() {
  // The name the program was started by: the host's own ("qtractor"), not
  // the file behind a link or a wrapper.
  const char* name = program_invocation_short_name;
  return name != nullptr && *name != 0 ? name : "an unnamed program";
}

void CAtomicInstance::WriteHolder() {
  const std::string text = std::to_string(getpid()) + " " + ProgramName() + "\n";
  // Only a help to the next instance: a file it cannot write still locks.
  if (ftruncate(mFd, 0) == 0) (void)!pwrite(mFd, text.data(), text.size(), 0);
}

void CAtomicInstance::ReadHolder() {
  char text[256] = {};
  const ssize_t length = pread(mFd, text, sizeof text - 1, 0);
  if (length <= 0) return;
  std::istringstream line(std::string(text, static_cast<size_t>(length)));
  long pid = 0;
  std::string name;
  if (!(line >> pid) || pid <= 0 || !std::getline(line >> std::ws, name) || name.empty()) return;
  // A name a holder left behind that is gone names nobody.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return;
  mHolder = name + " (process " + std::to_string(pid) + ")";
}

CAtomicInstance::~CAtomicInstance() {
  // Closing frees the lock; the file stays for the next instance to lock.
  if (mFd != -1) close(mFd);
}

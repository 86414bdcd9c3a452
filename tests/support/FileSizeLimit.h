#pragma once
// Makes file writes fail as on a full disk while the object lives: the
// process's file size limit is lowered and SIGXFSZ ignored, so a write past the
// limit fails with EFBIG instead of ending the process. Both are restored
// after. Permissions cannot stand in for this, since tests may run as root.
// The limit holds for every file the process writes, captured standard error
// included: a test keeps what it captures below the limit.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class CFileSizeLimit {
public:
  explicit CFileSizeLimit(rlim_t bytes) {
    mPreviousHandler = signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &mPrevious) != 0) return;
    rlimit lowered = mPrevious;
    lowered.rlim_cur = bytes;
    mApplied = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~CFileSizeLimit() {
    if (mApplied) setrlimit(RLIMIT_FSIZE, &mPrevious);
    signal(SIGXFSZ, mPreviousHandler);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

  // False when the limit could not be lowered; the test cannot go on then.
  bool Applied() const { return mApplied; }

private:
  rlimit mPrevious{};
  void (*mPreviousHandler)(int) = SIG_DFL;
  bool mApplied = false;
};

}  // namespace testsupport

#pragma once
// The single-instance lock of the plug-in: one effect per user at a time.
//
// The lock file lives in the user's own runtime folder ($XDG_RUNTIME_DIR when
// it is an absolute folder owned by the user and closed to others, else
// pocketVERSAL-<uid> in $TMPDIR when that is absolute, or in /tmp, made 0700
// and checked the same way), so no other user can pre-create or replace it.
// It is opened without following links, created 0600, and held with a non-blocking exclusive flock. The file is never
// deleted: the lock belongs to the open file, so the system frees it when
// the holder closes it or dies, and every instance always locks the same
// file.

#include <string>

class CAtomicInstance {
public:
  static constexpr const char* kDefaultName = "com.tavo.pocketversal.plugin.lock";

  explicit CAtomicInstance(const char* name = kDefaultName);
  ~CAtomicInstance();
  CAtomicInstance(const CAtomicInstance&) = delete;
  CAtomicInstance& operator=(const CAtomicInstance&) = delete;

  // True when this object holds the lock.
  bool Validate() const { return mValid; }
  const std::string& Path() const { return mPath; }

  // The folder the lock file goes into; empty when no safe folder exists.
  static std::string LockFolder();

private:
  std::string mPath;
  int mFd = -1;
  bool mValid = false;
};

#pragma once
// The single-instance lock of the plug-in: one live effect per user at a time.
//
// The lock file lives in /tmp/pocketVERSAL-<uid>: the folder depends on the
// user id alone, so every process of the user finds the same file whatever
// its environment says. The folder is made 0700 and counts only while it is
// a real folder of the user's closed to others, so no other user can
// pre-create or replace the file. The file is opened without following
// links, created 0600, and held with a non-blocking exclusive flock. It is
// never deleted: the lock belongs to the open file, so the system frees it
// when the holder closes it or dies, and every instance always locks the
// same file. The holder writes its process id and program name into the
// file, so that an instance that finds the lock held can say who holds it.

#include <string>

class CAtomicInstance {
public:
  static constexpr const char* kDefaultName = "com.tavo.pocketversal.plugin.lock";
  static constexpr size_t kMaxNameBytes = 128;

  // The lock of this process's name in the user's lock folder.
  CAtomicInstance();
  // The lock file name in folder; the folder must already be private.
  CAtomicInstance(const std::string& folder, const std::string& name);
  ~CAtomicInstance();
  CAtomicInstance(const CAtomicInstance&) = delete;
  CAtomicInstance& operator=(const CAtomicInstance&) = delete;

  // True when this object holds the lock.
  bool Validate() const { return mValid; }
  const std::string& Path() const { return mPath; }
  // Why the lock was not taken; empty while it is held.
  const std::string& Reason() const { return mReason; }
  // The program that holds the lock when another process or instance does,
  // as "name (process id)"; empty while this object holds it, or when the
  // holder did not say (one that is no instance of ours, one that just took
  // it) or is gone.
  const std::string& Holder() const { return mHolder; }
  // Whether the lock was not taken because someone else holds it.
  bool HeldElsewhere() const { return mHeldElsewhere; }

  // This process's program name, as a holder writes it.
  static std::string ProgramName();

  // The user's lock folder, made when missing.
  static std::string LockFolder();

  // The name the locks of this process take from now on. Only a program
  // that runs independent sets of instances side by side (tests) sets it,
  // through a call: nothing in the environment changes it. False, changing
  // nothing, for an empty or overlong name or one with a slash.
  static bool SetName(const char* name);
  static std::string Name();

private:
  void Take(const std::string& folder, const std::string& name);
  void WriteHolder();
  void ReadHolder();

  std::string mPath;
  std::string mReason;
  std::string mHolder;
  int mFd = -1;
  bool mValid = false;
  bool mHeldElsewhere = false;
};

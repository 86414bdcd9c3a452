#pragma once
// The utility library's mutex with a selectable type, its scoped lock classes
// and a condition variable.

#include <cstdint>
#include <pthread.h>

class TQBMutex {
public:
  // Types: 0 normal, 1 error-checking, 2 recursive, 3 default attributes; any
  // other value is treated as normal.
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kErrorCheck = 1;
  static constexpr int32_t kRecursive = 2;
  static constexpr int32_t kDefault = 3;

  explicit TQBMutex(int32_t type);
  TQBMutex(const TQBMutex&) = delete;
  TQBMutex& operator=(const TQBMutex&) = delete;
  ~TQBMutex();

  // False only when the system reports a deadlock (an error-checking mutex
  // locked again by its holder).
  bool Lock();
  // False only when the mutex is busy: held by another thread, or by the
  // caller for the non-recursive types.
  bool Trylock();
  // The system status, 0 on success.
  int Unlock();

private:
  friend class TQBCondition;
  pthread_mutex_t mMutex{};
  int32_t mType;
};

// Locks (or with tryOnly, tries) for the length of a scope; unlocks on leaving
// only when the lock was taken.
class TQBStMutexLock {
public:
  TQBStMutexLock(TQBMutex& mutex, bool tryOnly = false);
  TQBStMutexLock(const TQBStMutexLock&) = delete;
  TQBStMutexLock& operator=(const TQBStMutexLock&) = delete;
  ~TQBStMutexLock();
  bool IsLocked() const { return mLocked; }

private:
  TQBMutex& mMutex;
  bool mLocked;
};

// Tries the mutex without blocking; unlocks on leaving when it was taken.
class TQBStMutexTrylock {
public:
  explicit TQBStMutexTrylock(TQBMutex& mutex);
  TQBStMutexTrylock(const TQBStMutexTrylock&) = delete;
  TQBStMutexTrylock& operator=(const TQBStMutexTrylock&) = delete;
  ~TQBStMutexTrylock();
  bool IsLocked() const { return mLocked; }

private:
  TQBMutex& mMutex;
  bool mLocked;
};

// Releases a mutex the caller holds for the length of a scope, then takes it
// again (blocking).
class TQBStMutexUnlock {
public:
  explicit TQBStMutexUnlock(TQBMutex& mutex);
  TQBStMutexUnlock(const TQBStMutexUnlock&) = delete;
  TQBStMutexUnlock& operator=(const TQBStMutexUnlock&) = delete;
  ~TQBStMutexUnlock();

private:
  TQBMutex& mMutex;
};

class TQBCondition {
public:
  TQBCondition();
  TQBCondition(const TQBCondition&) = delete;
  TQBCondition& operator=(const TQBCondition&) = delete;
  ~TQBCondition();

  // The system status, 0 on success.
  int Signal();
  int Broadcast();
  // Waits with mutex held by the caller.
  int Wait(TQBMutex& mutex);

private:
  pthread_cond_t mCond{};
};

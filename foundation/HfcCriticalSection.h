#pragma once
// The framework's common recursive lock (sink lists, queues, rings, buffers).

#include <pthread.h>

class CHfcCriticalSection {
public:
  CHfcCriticalSection();
  CHfcCriticalSection(const CHfcCriticalSection&) = delete;
  CHfcCriticalSection& operator=(const CHfcCriticalSection&) = delete;
  virtual ~CHfcCriticalSection();

  // The system status, 0 on success. Each Lock needs its Unlock.
  int Lock();
  // True when taken, also when the calling thread already holds it; false when
  // another thread holds it. Never blocks.
  bool TryLock();
  int Unlock();

private:
  pthread_mutex_t mMutex{};
};

// Holds a CHfcCriticalSection for the life of a scope.
class CHfcCriticalSectionLock {
public:
  explicit CHfcCriticalSectionLock(CHfcCriticalSection& lock) : mLock(lock) { mLock.Lock(); }
  ~CHfcCriticalSectionLock() { mLock.Unlock(); }
  CHfcCriticalSectionLock(const CHfcCriticalSectionLock&) = delete;
  CHfcCriticalSectionLock& operator=(const CHfcCriticalSectionLock&) = delete;

private:
  CHfcCriticalSection& mLock;
};

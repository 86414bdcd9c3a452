/*
 * Wraps pthread mutexes and condition variables. The scoped locks remember whether they took the
 * mutex and release it only then, while TQBStMutexUnlock works in reverse, releasing first and
 * locking again at the end of its scope.
 */
#include "foundation/TQBMutex.h"

#include <cerrno>

TQBMutex::TQBMutex(int32_t type) : mType(type) {
  if (type == kDefault) {
    pthread_mutex_init(&mMutex, nullptr);
    return;
  }
  int kind = PTHREAD_MUTEX_NORMAL;
  if (type == kErrorCheck) kind = PTHREAD_MUTEX_ERRORCHECK;
  if (type == kRecursive) kind = PTHREAD_MUTEX_RECURSIVE;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, kind);
  pthread_mutex_init(&mMutex, &attr);
  // An initialised mutex no longer depends on its attributes, so they can go at once.
  pthread_mutexattr_destroy(&attr);
}

TQBMutex::~TQBMutex() { pthread_mutex_destroy(&mMutex); }

// A holder relocking an error-checking mutex gets false here, which keeps TQBStMutexLock from
// releasing the outer lock.
bool TQBMutex::Lock() { return pthread_mutex_lock(&mMutex) != EDEADLK; }

bool TQBMutex::Trylock() { return pthread_mutex_trylock(&mMutex) != EBUSY; }

int TQBMutex::Unlock() { return pthread_mutex_unlock(&mMutex); }

TQBStMutexLock::TQBStMutexLock(TQBMutex& mutex, bool tryOnly)
    : mMutex(mutex), mLocked(tryOnly ? mutex.Trylock() : mutex.Lock()) {}

TQBStMutexLock::~TQBStMutexLock() {
  if (mLocked) mMutex.Unlock();
}

TQBStMutexTrylock::TQBStMutexTrylock(TQBMutex& mutex) : mMutex(mutex), mLocked(mutex.Trylock()) {}

TQBStMutexTrylock::~TQBStMutexTrylock() {
  if (mLocked) mMutex.Unlock();
}

TQBStMutexUnlock::TQBStMutexUnlock(TQBMutex& mutex) : mMutex(mutex) { mMutex.Unlock(); }

TQBStMutexUnlock::~TQBStMutexUnlock() { mMutex.Lock(); }

TQBCondition::TQBCondition() { pthread_cond_init(&mCond, nullptr); }

TQBCondition::~TQBCondition() { pthread_cond_destroy(&mCond); }

int TQBCondition::Signal() { return pthread_cond_signal(&mCond); }

int TQBCondition::Broadcast() { return pthread_cond_broadcast(&mCond); }

// Releases the mutex while waiting and holds it again on return. Wakes may be spurious, so callers
// test their condition in a loop.
int TQBCondition::Wait(TQBMutex& mutex) { return pthread_cond_wait(&mCond, &mutex.mMutex); }

/*
 * Implements the lock on a pthread mutex.
 */
#include "foundation/HfcCriticalSection.h"

CHfcCriticalSection::CHfcCriticalSection() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // A thread may lock again while holding it; others get in only after as many Unlock calls as
  // there were successful locks.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

CHfcCriticalSection::~CHfcCriticalSection() { pthread_mutex_destroy(&mMutex); }

int CHfcCriticalSection::Lock() { return pthread_mutex_lock(&mMutex); }

bool CHfcCriticalSection::TryLock() { return pthread_mutex_trylock(&mMutex) == 0; }

int CHfcCriticalSection::Unlock() { return pthread_mutex_unlock(&mMutex); }

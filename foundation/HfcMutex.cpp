/*
 * Gives a pthread mutex an explicit life: Lock and Unlock may be used only after Create has
 * returned true.
 */
#include "foundation/HfcMutex.h"

bool CHfcMutex::Create() {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  const bool ok = pthread_mutex_init(&mMutex, &attr) == 0;
  // The mutex does not depend on the attributes once initialised.
  pthread_mutexattr_destroy(&attr);
  return ok;
}

bool CHfcMutex::Destroy() { return pthread_mutex_destroy(&mMutex) == 0; }

bool CHfcMutex::Lock() { return pthread_mutex_lock(&mMutex) == 0; }

bool CHfcMutex::Unlock() { return pthread_mutex_unlock(&mMutex) == 0; }

/*
 * Sets up a recursive pthread mutex and records success in mCreated, which decides whether the
 * destructor has anything to destroy.
 */
#include "foundation/XMutex.h"

XMutex::~XMutex() {
  if (mCreated) pthread_mutex_destroy(&mMutex);
}

bool XMutex::Create() {
  mCreated = false;
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  mCreated = pthread_mutex_init(&mMutex, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  return mCreated;
}

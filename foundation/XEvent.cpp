#include "foundation/XEvent.h"

#include <cerrno>
#include <unistd.h>

bool XEvent::Create() {
  Destroy();
  if (pthread_mutex_init(&mMutex, nullptr) != 0) return false;
  mMutexCreated = true;
  // Deadlines run on the monotonic clock so that setting the wall clock never
  // shortens or stretches a wait.
  pthread_condattr_t attr;
  if (pthread_condattr_init(&attr) != 0) return false;
  const bool ok = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 &&
                  pthread_cond_init(&mCond, &attr) == 0;
  pthread_condattr_destroy(&attr);
  if (!ok) return false;
  mCondCreated = true;
  return true;
}

void XEvent::Destroy() {
  if (mCondCreated) {
    pthread_cond_destroy(&mCond);
    mCondCreated = false;
  }
  if (mMutexCreated) {
    pthread_mutex_destroy(&mMutex);
    mMutexCreated = false;
  }
}

bool XEvent::Set() {
  if (!mCondCreated) return false;
  pthread_mutex_lock(&mMutex);
  mSignalled = true;
  pthread_cond_signal(&mCond);
  pthread_mutex_unlock(&mMutex);
  return true;
}

bool XEvent::Reset() {
  if (!mMutexCreated) {
    mSignalled = false;
    return true;
  }
  pthread_mutex_lock(&mMutex);
  mSignalled = false;
  pthread_mutex_unlock(&mMutex);
  return true;
}

timespec XEvent::DeadlineAfter(const timespec& now, uint32_t ms) {
  const uint64_t totalNanos = static_cast<uint64_t>(now.tv_nsec) + uint64_t{ms} * 1000000u;
  timespec deadline;
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(totalNanos / 1000000000u);
  deadline.tv_nsec = static_cast<long>(totalNanos % 1000000000u);
  return deadline;
}

bool XEvent::Wait(uint32_t ms) {
  if (!mCondCreated) return false;
  timespec deadline{};
  if (ms != kInfinite) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    deadline = DeadlineAfter(now, ms);
  }
  pthread_mutex_lock(&mMutex);
  // Wakes may be spurious: only the flag says whether the event was set.
  while (!mSignalled) {
    const int rc = ms == kInfinite ? pthread_cond_wait(&mCond, &mMutex)
                                   : pthread_cond_timedwait(&mCond, &mMutex, &deadline);
    if (rc != 0) break;
  }
  const bool signalled = mSignalled;
  mSignalled = false;
  pthread_mutex_unlock(&mMutex);
  return signalled;
}

void SleepCurrentThread(uint32_t ms) {
  if (ms == XEvent::kInfinite) {
    for (;;) pause();
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = XEvent::DeadlineAfter(now, ms);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

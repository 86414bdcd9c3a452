#include "foundation/HfcSemaphore.h"

#include "foundation/XEvent.h"

#include <cerrno>
#include <time.h>

CHfcSemaphore::CHfcSemaphore(int32_t /*policy*/, int32_t initialCount) {
  mCreated = initialCount >= 0 &&
             sem_init(&mSemaphore, 0, static_cast<unsigned>(initialCount)) == 0;
}

CHfcSemaphore::~CHfcSemaphore() {
  if (mCreated) sem_destroy(&mSemaphore);
}

bool CHfcSemaphore::Wait() {
  if (!mCreated) return false;
  int rc;
  while ((rc = sem_wait(&mSemaphore)) != 0 && errno == EINTR) {
  }
  return rc == 0;
}

int32_t CHfcSemaphore::Wait(uint32_t ms) {
  if (!mCreated) return -1;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = XEvent::DeadlineAfter(now, ms);
  int rc;
  while ((rc = sem_clockwait(&mSemaphore, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR) {
  }
  return rc == 0 ? 0 : -1;
}

bool CHfcSemaphore::Signal() { return mCreated && sem_post(&mSemaphore) == 0; }

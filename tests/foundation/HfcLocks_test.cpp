/*
 * Checks that the locks can be taken again by the thread holding them, that other threads are kept
 * out, and that the semaphore counts and times out. Exclusion is observed by trying the lock on a
 * second thread, since a recursive lock would admit the calling thread.
 */
#include "foundation/HfcCriticalSection.h"
#include "foundation/HfcMutex.h"
#include "foundation/HfcSemaphore.h"
#include "foundation/XMutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Joining before the return makes the result visible here and keeps the captured references valid
// while the thread runs.
template <typename Fn>
bool OnOtherThread(Fn fn) {
  bool result = false;
  std::thread other([&] { result = fn(); });
  other.join();
  return result;
}

TEST(CHfcCriticalSection, IsRecursiveAndTryLockDoesNotBlock) {
  CHfcCriticalSection cs;
  EXPECT_EQ(cs.Lock(), 0);
  EXPECT_TRUE(cs.TryLock());  // same thread
  EXPECT_FALSE(OnOtherThread([&] { return cs.TryLock(); }));
  EXPECT_EQ(cs.Unlock(), 0);
  EXPECT_FALSE(OnOtherThread([&] { return cs.TryLock(); }));  // still held once
  EXPECT_EQ(cs.Unlock(), 0);
  EXPECT_TRUE(OnOtherThread([&] {
    // A recursive lock belongs to the thread that took it, so the release has to happen on this
    // same thread before it ends.
    const bool taken = cs.TryLock();
    if (taken) cs.Unlock();
    return taken;
  }));
}

TEST(CHfcMutex, IsRecursiveBetweenCreateAndDestroy) {
  CHfcMutex mutex;
  ASSERT_TRUE(mutex.Create());
  EXPECT_TRUE(mutex.Lock());
  EXPECT_TRUE(mutex.Lock());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(mutex.Destroy());
}

TEST(XMutex, CreatesARecursiveMutexForDirectUse) {
  XMutex mutex;
  ASSERT_TRUE(mutex.Create());
  EXPECT_TRUE(mutex.mCreated);
  EXPECT_EQ(pthread_mutex_lock(&mutex.mMutex), 0);
  EXPECT_EQ(pthread_mutex_lock(&mutex.mMutex), 0);
  EXPECT_FALSE(OnOtherThread([&] { return pthread_mutex_trylock(&mutex.mMutex) == 0; }));
  pthread_mutex_unlock(&mutex.mMutex);
  pthread_mutex_unlock(&mutex.mMutex);
}

TEST(CHfcSemaphore, CountsAndTimesOut) {
  CHfcSemaphore semaphore(0, 1);
  // A zero timeout answers 0 even with nothing signalled, so a 0 from it does not show that a
  // signal was taken.
  EXPECT_EQ(semaphore.Wait(0u), 0);
  EXPECT_EQ(semaphore.Wait(1u), -1);
  EXPECT_TRUE(semaphore.Signal());
  EXPECT_TRUE(semaphore.Signal());
  EXPECT_TRUE(semaphore.Wait());
  EXPECT_EQ(semaphore.Wait(0u), 0);
  std::thread signaller([&] { semaphore.Signal(); });
  EXPECT_TRUE(semaphore.Wait());
  signaller.join();
}

}  // namespace

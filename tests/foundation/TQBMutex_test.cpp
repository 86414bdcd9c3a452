/*
 * Checks the mutex types, the scope guards built on them and the condition variable. Tests that
 * need contention let a second thread hold or try the mutex, with events or joins fixing the
 * order, so that none of them depends on sleeping.
 */
#include "foundation/TQBMutex.h"

#include "foundation/XEvent.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Holds a mutex on a thread of its own until released.
class CHolder {
public:
  explicit CHolder(TQBMutex& mutex) {
    mHeld.Create();
    mHeld.Reset();
    mRelease.Create();
    mRelease.Reset();
    mThread = std::thread([&] {
      mutex.Lock();
      mHeld.Set();
      mRelease.Wait(XEvent::kInfinite);
      mutex.Unlock();
    });
    // The constructor returns only once the other thread owns the mutex, so a Trylock that follows
    // is certain to meet a held lock.
    mHeld.Wait(XEvent::kInfinite);
  }
  ~CHolder() {
    // The release must come before the join, or the thread would wait forever. After the join the
    // mutex is free again.
    mRelease.Set();
    mThread.join();
  }

private:
  XEvent mHeld;
  XEvent mRelease;
  std::thread mThread;
};

TEST(TQBMutex, TrylockByTheHolderDependsOnTheType) {
  struct Case {
    int32_t type;
    bool trylockByHolder;
  };
  // Type 2 alone lets its holder in again; the unlisted value 7 behaves like a type that refuses.
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {7, false}};
  for (const Case& c : cases) {
    TQBMutex mutex(c.type);
    ASSERT_TRUE(mutex.Lock()) << c.type;
    const bool taken = mutex.Trylock();
    EXPECT_EQ(taken, c.trylockByHolder) << c.type;
    // Each successful take needs its own unlock, so that the Unlock below is the final one.
    if (taken) mutex.Unlock();
    EXPECT_EQ(mutex.Unlock(), 0) << c.type;
  }
}

TEST(TQBMutex, ErrorCheckingMutexReportsARelock) {
  TQBMutex mutex(TQBMutex::kErrorCheck);
  EXPECT_TRUE(mutex.Lock());
  EXPECT_FALSE(mutex.Lock());
  EXPECT_EQ(mutex.Unlock(), 0);
}

TEST(TQBMutex, TrylockFailsWhileAnotherThreadHoldsIt) {
  TQBMutex mutex(TQBMutex::kRecursive);
  {
    CHolder holder(mutex);
    EXPECT_FALSE(mutex.Trylock());
  }
  EXPECT_TRUE(mutex.Trylock());
  mutex.Unlock();
}

TEST(TQBStMutexLock, TryOnlyOnAMutexHeldElsewhereLeavesItAlone) {
  TQBMutex mutex(TQBMutex::kNormal);
  {
    CHolder holder(mutex);
    {
      TQBStMutexLock lock(mutex, true);
      EXPECT_FALSE(lock.IsLocked());
    }
    EXPECT_FALSE(mutex.Trylock());  // the scope did not unlock the holder's lock
  }
  TQBStMutexLock lock(mutex, false);
  EXPECT_TRUE(lock.IsLocked());
}

TEST(TQBStMutexLock, UnlocksWhenItLeavesItsScope) {
  TQBMutex mutex(TQBMutex::kNormal);
  {
    TQBStMutexLock lock(mutex);
    EXPECT_TRUE(lock.IsLocked());
  }
  {
    TQBStMutexTrylock lock(mutex);
    EXPECT_TRUE(lock.IsLocked());
  }
  EXPECT_TRUE(mutex.Trylock());
  mutex.Unlock();
}

TEST(TQBStMutexUnlock, ReleasesForTheScopeAndRetakes) {
  TQBMutex mutex(TQBMutex::kRecursive);
  // Tries from another thread because a recursive mutex would let its holder succeed and prove
  // nothing. A successful try is undone on that same thread.
  auto takenElsewhere = [&] {
    bool taken = false;
    std::thread other([&] {
      taken = mutex.Trylock();
      if (taken) mutex.Unlock();
    });
    other.join();
    return taken;
  };
  mutex.Lock();
  {
    TQBStMutexUnlock unlock(mutex);
    EXPECT_TRUE(takenElsewhere());
  }
  EXPECT_FALSE(takenElsewhere());
  mutex.Unlock();
}

TEST(TQBCondition, WakesAWaiterThatRetestsItsPredicate) {
  TQBMutex mutex(TQBMutex::kNormal);
  TQBCondition condition;
  bool ready = false;
  std::thread producer([&] {
    TQBStMutexLock lock(mutex);
    ready = true;
    EXPECT_EQ(condition.Broadcast(), 0);
  });
  {
    TQBStMutexLock lock(mutex);
    while (!ready) EXPECT_EQ(condition.Wait(mutex), 0);
  }
  producer.join();
  EXPECT_EQ(condition.Signal(), 0);  // nobody waits: harmless
}

}  // namespace

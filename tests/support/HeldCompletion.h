#pragma once
// A SysEx request's completion that keeps the MIDI system's thread inside it
// until the test lets it go, for tests of what waits for a completion.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Midi.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadsAtRest.h"

namespace testsupport {

class CHeldCompletion {
public:
  static void Proc(platform::MidiSysexRequest* request) {
    auto* self = static_cast<CHeldCompletion*>(request->completionRef);
    std::unique_lock<std::mutex> lock(self->mMutex);
    self->mEntered = true;
    self->mChanged.notify_all();
    AwaitCondition(self->mChanged, lock, [&] { return !self->mHold; }, "the test to let the completion go");
    self->mEnded = true;
  }
  // Whether the system's thread came into the completion within the bound.
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWaitBound, [&] { return mEntered; });
  }
  void LetGo() {
    std::lock_guard<std::mutex> lock(mMutex);
    mHold = false;
    mChanged.notify_all();
  }
  bool Ended() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEnded;
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mHold = true, mEntered = false, mEnded = false;
};

// Makes the call (a client's disposal, say) on a thread of its own while the
// completion is held, and lets the completion go only once every other thread
// is seen at rest at one moment: a call that waits for the completion is then
// blocked in that wait, one that does not has returned. No thread of the MIDI
// systems blocks while it holds what the call needs, so the call cannot be at
// rest short of either. Fails the test when the call returned before the
// completion ended.
inline void ExpectWaitsForTheHeldCompletion(CHeldCompletion& held, const std::function<void()>& call) {
  std::atomic<bool> returned{false};
  bool endedFirst = false;
  std::thread caller([&] {
    call();
    endedFirst = held.Ended();
    returned = true;
  });
  EXPECT_TRUE(AwaitOtherThreadsAtRest(kWaitBound))
      << "the calling thread never came to rest; still at work: " << OtherThreadsAtWork();
  EXPECT_FALSE(returned.load()) << "the call returned while the completion was held";
  held.LetGo();
  caller.join();
  EXPECT_TRUE(endedFirst) << "the call returned before the completion ended";
}

}  // namespace testsupport

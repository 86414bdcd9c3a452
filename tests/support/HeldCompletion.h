#pragma once
// A SysEx request's completion that keeps the MIDI system's thread inside it
// until the test lets it go, for tests of what waits for a completion.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/Midi.h"
#include "tests/support/BoundedWait.h"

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

}  // namespace testsupport

/*
 * Gives a pause two forms: a modal run of the loop on the main thread, a wait on mWake elsewhere.
 * Cut sets one atomic flag and then signals both forms, and the posted event's handler ends the
 * modal runs from the depth that Run recorded.
 */
#include "foundation/LoopWaits.h"

CLoopWaits::CLoopWaits() : mKind(platform::NewCustomEventKind()) {
  mWake.Create();
  mWake.Reset();
}

CLoopWaits::~CLoopWaits() {
  if (mHandler != 0) platform::RemoveCustomEventHandler(mHandler);
}

bool CLoopWaits::Pause(uint32_t ms) {
  if (IsCut()) return false;
  if (!platform::IsMainThread()) {
    platform::CLoopReleased released;
    mWake.Pause(ms);
    return !IsCut();
  }
  Run([ms] {
    uint64_t ended = 0;
    const uint64_t run = reinterpret_cast<uint64_t>(&ended);  // unique while this call runs
    const uint64_t timer =
        platform::AddTimer(uint64_t{ms} * 1000u, 0, [run](uint64_t) { platform::EndModal(run); }, true);
    platform::RunModal(run);
    platform::RemoveTimer(timer);
  });
  return !IsCut();
}

void CLoopWaits::Run(const std::function<void()>& work) {
  // Installed by the loop's thread itself: an object made elsewhere must not
  // make its maker the loop's thread.
  if (mHandler == 0) {
    mHandler = platform::InstallCustomEventHandler(mKind, [this](uint64_t) {
      if (mDepth != kNoDepth) platform::EndModalRunsFrom(mDepth);
      return true;
    });
  }
  // A nested Run keeps the outermost depth, so a cut ends the outer runs too; the last Run to
  // leave restores kNoDepth.
  const size_t outer = mDepth;
  if (outer == kNoDepth) mDepth = platform::ModalDepth();
  work();
  mDepth = outer;
}

void CLoopWaits::Cut() {
  // The flag goes up before either signal, so a pause that wakes finds IsCut() true.
  mCut.store(true, std::memory_order_release);
  mWake.Set();
  platform::PostCustomEvent(mKind, 0);
}

void PauseKeepingLoop(uint32_t ms) {
  if (!platform::IsMainThread()) {
    platform::CLoopReleased released;
    SleepCurrentThread(ms);
    return;
  }
  CLoopWaits waits;
  waits.Pause(ms);
}

#include "midilink/ProgressWithUI.h"

#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"
#include "platform/RunLoop.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int32_t kTimerPeriodMs = 100;
constexpr uint32_t kPositionRange = 1024;
}  // namespace

ProgressWithUI::ProgressWithUI() : mUI(AsyncProgressUICreate()), mDispatch(AsyncDispatchCreate()) {
  mAnswer.Create();
  mAnswer.Reset();
  mDispatch->CreateTimer(this, &mTimerId);
}

ProgressWithUI::~ProgressWithUI() {
  mDispatch->DestroyTimer(mTimerId);
  mUI->EndModal();
  mAnswer.Destroy();
}

const char* ProgressWithUI::WindowTitle() const {
  return mStandalone ? "pocketVERSAL Editor" : "pocketVERSAL Plug-In Editor";
}

void ProgressWithUI::Initialize(bool standalone) {
  mStandalone = standalone;
  if (mUI->IsActive()) {
    mUI->SetTitle(WindowTitle());
  }
}

bool ProgressWithUI::UIActivate(CHfcWindow* parent) {
  if (!mUI->BeginModal(parent, WindowTitle(), true, this)) {
    return false;
  }
  mCancelled = false;
  return true;
}

void ProgressWithUI::UIDeactivate() {
  mUI->EndModal();
  mCancelled = false;
}

bool ProgressWithUI::UIConfigure(const char* caption, uint32_t total, uint32_t scale,
                                 uint32_t offset) {
  if (!mUI->IsActive()) {
    return false;
  }
  mLock.Lock();
  mCaption = caption != nullptr ? caption : "Transferring...";
  mTotal = std::max<uint32_t>(total, 1);
  mScale = std::max<uint32_t>(scale, 1);
  mOffset = offset;
  NotifyPos(1, 0, "");
  mLock.Unlock();
  return true;
}

void ProgressWithUI::NotifyPos(uint32_t range, uint32_t value, const char* secondLine) {
  if (!mUI->IsActive()) {
    return;
  }
  mLock.Lock();
  // Wider than 32 bits in the middle, so that large counts scale instead of
  // wrapping; the same as 32-bit arithmetic wherever that does not overflow.
  const uint64_t scaled = uint64_t{value} * mScale / std::max<uint32_t>(range, 1);
  const uint32_t position =
      static_cast<uint32_t>((static_cast<uint32_t>(scaled) + uint64_t{mOffset}) * kPositionRange / mTotal);
  std::string text = mCaption + "\n";
  if (secondLine != nullptr) {
    text += secondLine;
  } else {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%u %%",
                  std::min<uint32_t>(static_cast<uint32_t>(uint64_t{position} * 100 / kPositionRange), 100));
    text += percent;
  }
  mUI->NotifyProgress(text.c_str(), kPositionRange, static_cast<int32_t>(position));
  mLock.Unlock();
}

void ProgressWithUI::RecordActivity() { mLastActivityMs = LinkNowMs(); }

void ProgressWithUI::EndSending() {
  // Recorded first: a waiter that finds nothing sent any more finds the
  // moment it left.
  RecordActivity();
  mSending = false;
}

uint64_t ProgressWithUI::TimeoutFromMs() const {
  const bool held = mSending || (mAwaitsAnswer && mInputPending && mInputPending());
  return held ? LinkNowMs() : mLastActivityMs.load();
}

void ProgressWithUI::Arm(bool modal) {
  mLock.Lock();
  // The modal run belongs to the main thread's loop; any other thread waits plainly.
  mModal = modal && mUI->IsActive() && platform::IsMainThread();
  mResult = kPending;
  mAnswer.Reset();
  mLock.Unlock();
}

int32_t ProgressWithUI::Wait(uint32_t timeoutMs) { return WaitOrPause(timeoutMs, false); }

int32_t ProgressWithUI::Pause(uint32_t ms) { return WaitOrPause(ms, true); }

int32_t ProgressWithUI::WaitOrPause(uint32_t timeoutMs, bool pause) {
  mLock.Lock();
  const bool modal = mModal;
  mLock.Unlock();
  mAwaitsAnswer = !pause;
  if (modal) {
    mTimeoutMs = timeoutMs;
    RecordActivity();
    mDispatch->SetTimerPeriod(mTimerId, kTimerPeriodMs, pause);
    mUI->RunModal();
    mDispatch->SetTimerPeriod(mTimerId, 0);
    // Only this wait's end request ends its run. A run that ended without a
    // result (its window closed under it) or could not run at all fails.
    NotifyEnd(kResultFailed);
  } else {
    // Other threads are never kept out while the answer is awaited.
    platform::CLoopReleased released;
    if (!(pause ? mAnswer.Pause(timeoutMs) : WaitForAnswer(timeoutMs))) NotifyEnd(kResultTimeout);
  }
  mLock.Lock();
  const int32_t result = mResult;
  mLock.Unlock();
  return result;
}

bool ProgressWithUI::WaitForAnswer(uint32_t timeoutMs) {
  if (timeoutMs == XEvent::kInfinite) return mAnswer.Wait(timeoutMs);
  // Without the window too the timeout counts from the last sign of progress:
  // a dump that takes longer than the timeout to leave at the port's pace
  // (a song's control data, a drum kit, at the 3,125 bytes a second of a MIDI
  // cable) still gets its answer, and a link that stops moving still ends.
  RecordActivity();
  uint64_t deadlineMs = TimeoutFromMs() + timeoutMs;
  while (!mAnswer.WaitUntilMicros(deadlineMs * 1000)) {
    const uint64_t laterMs = TimeoutFromMs() + timeoutMs;
    if (laterMs <= deadlineMs) return false;
    deadlineMs = laterMs;
  }
  return true;
}

void ProgressWithUI::NotifyEnd(int32_t code) {
  mLock.Lock();
  const bool pending = mResult == kPending;
  if (pending || code == kResultCancelled) {
    mResult = code;
  }
  // Only the end of a pending wait wakes the waiter: a late word must not end
  // a later wait.
  if (pending) {
    if (mModal && mUI->IsActive()) {
      mUI->NotifyBreak();
    } else {
      mAnswer.Set();
    }
  }
  mLock.Unlock();
}

void ProgressWithUI::OnAsyncTimer(int32_t id) {
  if (id != mTimerId) {
    return;
  }
  if (LinkNowMs() >= TimeoutFromMs() + mTimeoutMs) {
    NotifyEnd(kResultTimeout);
  }
}

void ProgressWithUI::OnAsyncEvent(int32_t /*type*/, int32_t /*param*/) {}

void ProgressWithUI::OnAsyncCanceled() {
  mCancelled = true;
  NotifyEnd(kResultCancelled);
}

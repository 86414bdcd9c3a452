#pragma once
// Couples the progress window to a waiting transfer: the caption, the scaling of
// positions, the inactivity timeout and the result of the wait.
//
// A wait is armed before the work that may end it starts (Arm), then waited
// for (Wait): a result that arrives early is never lost. While the window is
// shown and the waiting thread is the main thread the wait runs the window
// modally; otherwise it is a plain wait. Either way its timeout counts from
// the last sign of progress. Results: 0 success, 0x80000001 failure, 0x80000002
// cancelled, 0x80000004 timeout, or whatever NotifyEnd was given.

#include "foundation/AsyncDispatch.h"
#include "foundation/HfcCriticalSection.h"
#include "foundation/XEvent.h"
#include "midilink/ProgressUI.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ProgressWithUI : public IAsyncDispatchHandler, public IAsyncProgressHandler {
public:
  ProgressWithUI();
  ProgressWithUI(const ProgressWithUI&) = delete;
  ProgressWithUI& operator=(const ProgressWithUI&) = delete;
  ~ProgressWithUI() override;

  // Stores whether the editor runs under the standalone host, which decides the
  // window's title.
  void Initialize(bool standalone);
  // Opens the window; false when one is shown already or it cannot be made.
  bool UIActivate(CHfcWindow* parent);
  // Closes the window (ending its modal run) and clears the cancelled flag.
  void UIDeactivate();
  bool IsActive() const { return mUI->IsActive(); }
  bool IsCancelled() const { return mCancelled; }

  // Null caption: "Transferring...". Total and scale count as at least 1. False
  // when no window is shown.
  bool UIConfigure(const char* caption, uint32_t total, uint32_t scale, uint32_t offset);
  // Any thread: shows caption and a second line (null: the percentage) at
  // ((value x scale / range) + offset) x 1024 / total of 1024.
  void NotifyPos(uint32_t range, uint32_t value, const char* secondLine);
  // Any thread: a sign of progress, which restarts the inactivity timeout.
  void RecordActivity();
  // Any thread: our side is handing a request over (the link's worker has
  // not sent it yet, or the MIDI system has not taken all of it). Until
  // EndSending the timeout does not run: time our own threads take, late on
  // a loaded machine, is no time the instrument had the request. EndSending
  // is a sign of progress, from which the timeout counts.
  void BeginSending() { mSending = true; }
  void EndSending();
  // Once, before any wait: whether something that reached our input may
  // still wait for our receive thread, late on a loaded machine, to take it
  // in. While it does a wait's timeout does not run either: the answer may be
  // in it, and it came in time.
  void WatchInput(std::function<bool()> pending) { mInputPending = std::move(pending); }

  // Makes the next wait pending; modal asks for the window's modal run.
  void Arm(bool modal);
  // Waits for NotifyEnd, the timeout (ms of the platform clock since the last
  // sign of progress, while nothing is being sent) or a cancel.
  int32_t Wait(uint32_t timeoutMs);
  // The same for a pause, which only NotifyEnd or a cancel cuts short.
  int32_t Pause(uint32_t ms);
  // Any thread: ends a pending wait with code; a cancel replaces an earlier
  // result, nothing else does.
  void NotifyEnd(int32_t code);

  void OnAsyncTimer(int32_t id) override;
  void OnAsyncEvent(int32_t type, int32_t param) override;
  void OnAsyncCanceled() override;

  static constexpr int32_t kPending = 1;

private:
  const char* WindowTitle() const;
  int32_t WaitOrPause(uint32_t ms, bool pause);
  // The plain wait for NotifyEnd; false when timeoutMs passed since the last
  // sign of progress.
  bool WaitForAnswer(uint32_t timeoutMs);
  // Where the timeout counts from: the last sign of progress, or now while
  // a request is being sent or, in a wait for an answer, something that came
  // waits at our input.
  uint64_t TimeoutFromMs() const;

  CHfcCriticalSection mLock;
  bool mStandalone = false;
  XEvent mAnswer;
  const std::unique_ptr<IAsyncProgressUI> mUI;
  const std::unique_ptr<IAsyncDispatch> mDispatch;
  int32_t mTimerId = 0;
  std::string mCaption;
  uint32_t mTotal = 1;
  uint32_t mScale = 1;
  uint32_t mOffset = 0;
  uint32_t mTimeoutMs = 0;
  std::atomic<uint64_t> mLastActivityMs{0};
  std::atomic<bool> mSending{false};
  std::function<bool()> mInputPending;
  std::atomic<bool> mAwaitsAnswer{false};  // a wait, not a pause
  int32_t mResult = 0;
  bool mModal = false;
  std::atomic<bool> mCancelled{false};
};

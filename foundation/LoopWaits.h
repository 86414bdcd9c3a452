#pragma once
// The waits of a long exchange with the instrument (a connection, a whole
// transmission), made so that they never freeze the user interface and end
// at once when their owner is about to go.
//
// On the loop's thread a pause runs the loop while the time passes: input,
// paint and timers go on, and the loop's lock is down whenever nothing is
// being handled. It is a modal run of its own, so whatever ends the runs of
// a window that went away ends the pause as well. On any other thread it is
// a plain pause with the loop's lock put down.
//
// A cut, from any thread, is for good: it ends the pause under way and every
// modal run started inside Run (a question to the user answers as if
// closed), and makes every later pause return at once.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/XEvent.h"
#include "platform/RunLoop.h"

class CLoopWaits {
public:
  CLoopWaits();
  ~CLoopWaits();
  CLoopWaits(const CLoopWaits&) = delete;
  CLoopWaits& operator=(const CLoopWaits&) = delete;

  // Lets ms milliseconds pass; false when cut (before or during).
  bool Pause(uint32_t ms);
  // Runs work, whose modal runs a cut ends; on the loop's thread only.
  void Run(const std::function<void()>& work);
  // Any thread.
  void Cut();
  bool IsCut() const { return mCut.load(std::memory_order_acquire); }

private:
  static constexpr size_t kNoDepth = SIZE_MAX;

  std::atomic<bool> mCut{false};
  XEvent mWake;  // a cut ends a plain pause
  // The cut reaches the loop's thread as an event of this kind, handled
  // there inside a run under way, or before one starts (which then sees the
  // cut and does not start).
  platform::CustomEventKind mKind;
  uint64_t mHandler = 0;  // installed at the first Run
  size_t mDepth = kNoDepth;  // loop's thread: the modal depth the outermost Run began at
};

// A pause nothing cuts short, on the same terms.
void PauseKeepingLoop(uint32_t ms);

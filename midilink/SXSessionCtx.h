#pragma once
// One SysEx transfer with the instrument, at most one at a time: the session
// lock is tried, never waited for, so a second transfer from any thread (a
// nested one on the waiting thread included) fails at once as busy. The
// session holds what the send worker transmits, the signatures that end its
// wait, and the progress of the wait.

#include "foundation/HfcCriticalSection.h"
#include "foundation/XMutex.h"
#include "midilink/ProgressWithUI.h"
#include "midilink/SXSig.h"

#include <atomic>
#include <cstdint>

class CHfcWindow;

// Session flags.
enum : uint32_t {
  kSXSend = 1,        // the worker transmits the header and payload
  kSXShowTX = 2,      // show transmit progress
  kSXWait = 4,        // wait for an answer
  kSXShowRX = 8,      // show receive progress
};

// The combinations the transfers use.
enum : uint32_t {
  kSXAsk = kSXSend | kSXWait,                  // send and wait for the answer
  kSXAskShowTX = kSXAsk | kSXShowTX,           // ... showing the message leave
  kSXAskShowRX = kSXAsk | kSXShowRX,           // ... showing the answer arrive
  kSXAskShowBoth = kSXAskShowTX | kSXShowRX,
  kSXReceive = kSXWait | kSXShowRX,            // send nothing, show a dump arrive
};

class SXSessionCtx {
public:
  // parentWindow points at the owner's parent window, read when a session opens
  // the progress window.
  explicit SXSessionCtx(CHfcWindow* const* parentWindow);
  SXSessionCtx(const SXSessionCtx&) = delete;
  SXSessionCtx& operator=(const SXSessionCtx&) = delete;
  ~SXSessionCtx();

  // 0 with the session lock held until End; 0x80000003 when another session
  // is active, 0x80000002 while a cancel has not been cleared. With kSXShowTX
  // or kSXShowRX the progress window opens unless one is shown. The wait of
  // the session is armed here, before anything is sent.
  int32_t Begin(uint32_t flags, uint32_t txTotal, const uint8_t* header, uint32_t headerLength,
                const uint8_t* payload, uint32_t payloadLength, uint32_t rxTotal, const SXSig& ok,
                const SXSig& fail);
  // Closes a window this session opened and releases the lock.
  void End();

  // The worker's progress: bytes sent so far.
  void NotifyPosTX(uint32_t sent);
  // A part of a received message: progress when it is the awaited answer.
  void NotifyPosRX(const uint8_t* bytes, uint32_t length, uint32_t received);
  // A complete received message: ends the wait when it matches a signature.
  void NotifyEndRX(const uint8_t* bytes, uint32_t length, int32_t code);

  bool IsActive() const { return mActive; }
  uint32_t Flags();
  // What the worker sends; valid while the session is active.
  const uint8_t* Header() const { return mHeader; }
  uint32_t HeaderLength() const { return mHeaderLength; }
  const uint8_t* Payload() const { return mPayload; }
  uint32_t PayloadLength() const { return mPayloadLength; }

  ProgressWithUI& Progress() { return mProgress; }
  // Taken (blocking) by a disconnect, so that it waits for a running session.
  XMutex& SessionLock() { return mSessionLock; }

private:
  CHfcWindow* const* mParentWindow;
  ProgressWithUI mProgress;
  XMutex mSessionLock;
  // Guards what the receive thread and the worker read of a session.
  CHfcCriticalSection mStateLock;
  uint32_t mFlags = 0;
  uint32_t mTxTotal = 0;
  const uint8_t* mHeader = nullptr;
  uint32_t mHeaderLength = 0;
  const uint8_t* mPayload = nullptr;
  uint32_t mPayloadLength = 0;
  uint32_t mRxTotal = 0;
  SXSig mOk;
  SXSig mFail;
  std::atomic<bool> mActive{false};
  bool mWindowOpened = false;
};

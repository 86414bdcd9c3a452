/*
 * Brackets one transfer: Begin takes the session lock, stores what to send and expect and arms the
 * wait, and End undoes this. In between, NotifyPosTX reports sent bytes, while NotifyPosRX and
 * NotifyEndRX compare received messages with the two signatures, the latter to finish the wait.
 * The notifications test the active flag under the state lock, so they do nothing once End has
 * cleared it.
 */
#include "midilink/SXSessionCtx.h"

#include "midilink/TransferResult.h"

namespace {
constexpr uint32_t kWindowRange = 1024;
}  // namespace

SXSessionCtx::SXSessionCtx(CHfcWindow* const* parentWindow) : mParentWindow(parentWindow) {
  mSessionLock.Create();
}

SXSessionCtx::~SXSessionCtx() { End(); }

int32_t SXSessionCtx::Begin(uint32_t flags, uint32_t txTotal, const uint8_t* header,
                            uint32_t headerLength, const uint8_t* payload, uint32_t payloadLength,
                            uint32_t rxTotal, const SXSig& ok, const SXSig& fail) {
  if (pthread_mutex_trylock(&mSessionLock.mMutex) != 0) {
    return kResultBusy;
  }
  // The lock is recursive: the thread of the active session gets here.
  if (mActive) {
    pthread_mutex_unlock(&mSessionLock.mMutex);
    return kResultBusy;
  }
  // The lock has just been taken, so this refusal must give it back, or transfers from other
  // threads would stay busy.
  if (mProgress.IsCancelled()) {
    pthread_mutex_unlock(&mSessionLock.mMutex);
    return kResultCancelled;
  }
  mStateLock.Lock();
  mFlags = flags;
  mTxTotal = txTotal;
  // Only the pointers are kept, so the caller's header and payload must outlive the session.
  mHeader = header;
  mHeaderLength = headerLength;
  mPayload = payload;
  mPayloadLength = payloadLength;
  mRxTotal = rxTotal;
  mOk = ok;
  mFail = fail;
  mWindowOpened = false;
  mActive = true;
  mStateLock.Unlock();
  const bool show = (flags & (kSXShowTX | kSXShowRX)) != 0;
  if (show && mProgress.UIActivate(*mParentWindow)) {
    mWindowOpened = true;
    const char* caption = (flags & kSXShowTX) == 0   ? "Receiving..."
                          : (flags & kSXShowRX) == 0 ? "Transmitting..."
                                                     : "Transferring...";
    mProgress.UIConfigure(caption, kWindowRange, kWindowRange, 0);
  }
  mProgress.Arm(show);
  return kResultOK;
}

void SXSessionCtx::End() {
  // Lets the destructor call End after a normal end: the mutex is unlocked once for each
  // successful Begin.
  if (!mActive) {
    return;
  }
  if (mWindowOpened) {
    mProgress.UIDeactivate();
  }
  mStateLock.Lock();
  mWindowOpened = false;
  mFlags = 0;
  mActive = false;
  mStateLock.Unlock();
  pthread_mutex_unlock(&mSessionLock.mMutex);
}

uint32_t SXSessionCtx::Flags() {
  mStateLock.Lock();
  const uint32_t flags = mFlags;
  mStateLock.Unlock();
  return flags;
}

void SXSessionCtx::NotifyPosTX(uint32_t sent) {
  mStateLock.Lock();
  if (mActive) {
    mProgress.RecordActivity();
    if (mFlags & kSXShowTX) {
      mProgress.NotifyPos(mTxTotal, sent, nullptr);
    }
  }
  mStateLock.Unlock();
}

void SXSessionCtx::NotifyPosRX(const uint8_t* bytes, uint32_t length, uint32_t received) {
  mStateLock.Lock();
  if (mActive && (mFlags & kSXWait) &&
      (mOk.Match(bytes, length) || mFail.Match(bytes, length))) {
    mProgress.RecordActivity();
    if (mFlags & kSXShowRX) {
      mProgress.NotifyPos(mRxTotal, received, nullptr);
    }
  }
  mStateLock.Unlock();
}

void SXSessionCtx::NotifyEndRX(const uint8_t* bytes, uint32_t length, int32_t code) {
  mStateLock.Lock();
  if (mActive && (mFlags & kSXWait)) {
    // A message that fits both signatures ends the wait with its code unchanged. On the failure
    // branch 0xC0000001 has bit 0x40000000 and passes, while 0 becomes kResultFailed.
    if (mOk.Match(bytes, length)) {
      mProgress.NotifyEnd(code);
    } else if (mFail.Match(bytes, length)) {
      // Only the instrument's statuses pass through a failure answer.
      mProgress.NotifyEnd((code & 0x40000000) != 0 ? code : kResultFailed);
    }
  }
  mStateLock.Unlock();
}

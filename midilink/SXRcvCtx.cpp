/*
 * Collects one incoming message in two stages. Write appends to the raw bytes until Estimated
 * finds more than the header there; the surplus then goes to the decoder, and later writes go
 * straight to it. The state flags are read and changed under the lock, and End returns the object
 * to its empty state for the next message.
 */
#include "midilink/SXRcvCtx.h"

namespace {
constexpr uint32_t kRawReserve = 2048;
constexpr uint32_t kDataReserve = 0xA00000;  // 10 MiB
}  // namespace

void SXRcvCtx::Reserve() {
  mLock.Lock();
  mRaw.reserve(kRawReserve);
  mDecode.Reserve(kDataReserve);
  mLock.Unlock();
}

bool SXRcvCtx::End() {
  mLock.Lock();
  mRaw.clear();
  mDecode.Clear();
  mUnpacking = false;
  mEstimate = 0;
  mReceived = 0;
  mInMessage = false;
  mEnded = false;
  mCancelled = false;
  mLock.Unlock();
  return true;
}

void SXRcvCtx::Start() {
  mLock.Lock();
  mInMessage = true;
  mLock.Unlock();
}

bool SXRcvCtx::InMessage() {
  mLock.Lock();
  const bool in = mInMessage;
  mLock.Unlock();
  return in;
}

void SXRcvCtx::Write(const uint8_t* bytes, uint32_t length, bool final) {
  mLock.Lock();
  const bool collect = mInMessage && !mCancelled;
  const bool unpacking = mUnpacking;
  if (collect && !unpacking) {
    mRaw.insert(mRaw.end(), bytes, bytes + length);
  }
  if (collect) {
    mReceived += length;
  }
  if (mInMessage && final) {
    mEnded = true;
  }
  mLock.Unlock();
  // The decoder belongs to the receive thread alone.
  if (collect && unpacking) {
    mDecode.Write(bytes, length, final);
  }
}

void SXRcvCtx::Estimated(uint32_t total, uint32_t headerLength, bool final) {
  mLock.Lock();
  // Without a byte past the header nothing changes: 12 raw bytes with a headerLength of 12 stay
  // raw. Once unpacking has begun, a repeated call does nothing.
  if (!mUnpacking && !mCancelled && mRaw.size() > headerLength) {
    mEstimate = total;
    mDecode.Clear();
    mUnpacking = true;
    mDecode.Write(mRaw.data() + headerLength, static_cast<uint32_t>(mRaw.size() - headerLength),
                  final);
    // Only the header stays, which GetEstimation hands out as a signature; the packed data would
    // otherwise be held twice.
    mRaw.resize(headerLength);
  }
  mLock.Unlock();
}

bool SXRcvCtx::GetEstimation(uint32_t* total, SXSig* header) {
  mLock.Lock();
  const bool known = mInMessage && mUnpacking && !mEnded && !mCancelled;
  if (known) {
    *total = mEstimate;
    *header = SXSig(mRaw);
  }
  mLock.Unlock();
  return known;
}

void SXRcvCtx::Cancel() {
  mLock.Lock();
  mCancelled = true;
  mLock.Unlock();
}

bool SXRcvCtx::Cancelled() {
  mLock.Lock();
  const bool cancelled = mCancelled;
  mLock.Unlock();
  return cancelled;
}

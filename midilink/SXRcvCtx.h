#pragma once
// The link's receive buffer for the SysEx message being received: its raw
// bytes (the whole message, or only its header once its bulk data is being
// unpacked), the unpacked data, the estimate of the message's size for
// progress, and the count of bytes received. Written on the MIDI receive
// thread; the estimate may be asked for from the main thread.

#include "foundation/HfcCriticalSection.h"
#include "midilink/SXSig.h"
#include "midilink/SysExPacking.h"

#include <cstdint>
#include <vector>

class SXRcvCtx {
public:
  // Reserves room for a header and for the largest unpacked dump, so that bank
  // dumps do not reallocate while they arrive.
  void Reserve();
  // Forgets the message: bytes, data, flags, estimate and count.
  bool End();
  // A message begins (its F0 is the next byte written).
  void Start();
  bool InMessage();

  // Collects bytes of the message; nothing when no message is being received
  // or it was cancelled. final: the part ends the message.
  void Write(const uint8_t* bytes, uint32_t length, bool final);
  // Once the header is complete: unpacks the bytes after it from here on.
  void Estimated(uint32_t total, uint32_t headerLength, bool final);
  // The estimate and the header of a message whose data is being unpacked and
  // whose last part has not been written yet.
  bool GetEstimation(uint32_t* total, SXSig* header);
  // The rest of the message is no longer collected.
  void Cancel();
  bool Cancelled();

  // Receive thread only: the raw bytes, the unpacked data, the count.
  const std::vector<uint8_t>& Raw() const { return mRaw; }
  const std::vector<uint8_t>& Data() const { return mDecode.Data(); }
  uint32_t Received() const { return mReceived; }

private:
  CHfcCriticalSection mLock;
  std::vector<uint8_t> mRaw;
  ChunkDecode mDecode;
  bool mUnpacking = false;
  uint32_t mEstimate = 0;
  uint32_t mReceived = 0;
  bool mInMessage = false;
  bool mEnded = false;  // the last part was written
  bool mCancelled = false;
};

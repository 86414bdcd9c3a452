#include "platform/MidiWirePacer.h"

#include <algorithm>

namespace platform {

uint64_t CMidiWirePacer::ReadyAt(uint64_t nowMicros, size_t bytes) const {
  // What may stay ahead once these bytes are in; more than kAhead waits
  // until the buffer is empty.
  const uint64_t room = kAhead - std::min<uint64_t>(bytes, kAhead);
  const uint64_t slack = room * kMicrosPerByte;
  return mEmptyAt > slack ? std::max(nowMicros, mEmptyAt - slack) : nowMicros;
}

void CMidiWirePacer::Sent(uint64_t nowMicros, size_t bytes) {
  mEmptyAt = std::max(mEmptyAt, nowMicros) + bytes * kMicrosPerByte;
}

}  // namespace platform

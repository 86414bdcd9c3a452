#pragma once
// Paces the bytes sent to a device whose output buffer the sequencer cannot
// see into: a hardware port's driver drops what does not fit in its buffer.
// The bytes are taken to leave at the rate of a MIDI cable, the slowest a
// port drains, and never more than kAhead bytes are let ahead of that.

#include <cstddef>
#include <cstdint>

namespace platform {

class CMidiWirePacer {
public:
  static constexpr uint64_t kMicrosPerByte = 320;  // 31,250 baud, ten bits a byte
  static constexpr uint64_t kAhead = 1024;         // a quarter of a driver's smallest buffer

  // The earliest time, at or after nowMicros, at which bytes may leave.
  uint64_t ReadyAt(uint64_t nowMicros, size_t bytes) const;
  // Records bytes as sent at nowMicros.
  void Sent(uint64_t nowMicros, size_t bytes);

private:
  uint64_t mEmptyAt = 0;  // when everything sent so far has left
};

}  // namespace platform

#pragma once
// Cuts received packets into short messages and SysEx messages.
//
// A packet that begins with F0 starts a SysEx; its bytes and those of the
// following packets are collected until a packet ends with F7. Realtime
// bytes (F8 to FF) that arrive amid a SysEx are reported on their own and
// kept out of it; the undefined ones (F9, FD) are dropped wherever they
// arrive. A packet that is not part of a SysEx is cut into short
// messages from its start; running status, system-common bytes other than
// F2, F3 and F6, and a message cut short end the packet. A SysEx longer than
// kPartLength is reported in parts at the end of each packet list, and one
// that grows past the cap on a message (kMaxSysExMessageLength) is dropped.

#include <cstdint>
#include <vector>

#include "midilink/IMIDIIn.h"

class CMIDIFramer {
public:
  static constexpr uint32_t kPartLength = 4096;

  // Frames one packet; reports to callback (when not null) as source.
  void FramePacket(const uint8_t* bytes, uint32_t length, IMIDIInCallback* callback, IMIDIIn* source);
  // After the last packet of a list: hands on a long SysEx collected so far.
  void EndOfList(IMIDIInCallback* callback, IMIDIIn* source);
  // Forgets any SysEx being collected.
  void Reset();

private:
  void CutShortMessages(const uint8_t* bytes, uint32_t length, IMIDIInCallback* callback, IMIDIIn* source);

  bool mCollecting = false;
  std::vector<uint8_t> mBuffer;
  uint32_t mTotal = 0;  // bytes of the message being collected, parts already reported included
};

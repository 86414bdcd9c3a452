#pragma once
// Cuts received packets into short messages and SysEx messages.
//
// An F0 starts a SysEx; its bytes and those of the following packets are
// collected until an F7 ends it. Realtime bytes (F8 to FF) that arrive amid a
// SysEx are reported on their own and kept out of it; the undefined ones (F9,
// FD) are dropped wherever they arrive. Any other status byte amid a SysEx
// means the message was cut short: what was collected is dropped and the
// status byte begins the next message, so the messages after it are not lost.
// Bytes outside a SysEx are cut into short messages, whose data bytes may
// have realtime bytes between them; a status byte where a data byte belongs
// likewise drops the message cut short and begins the next one. Running
// status, system-common bytes other than F2, F3 and F6, and a message cut
// short by the end of its packet end the packet. A SysEx longer than kPartLength is reported in parts at the end of
// each packet list, and one that grows past the cap on a message
// (kMaxSysExMessageLength) is dropped.

#include <cstdint>
#include <vector>

#include "midilink/IMIDIIn.h"

// The bytes a short message has on the wire by its status byte; 0 for data
// bytes, SysEx and undefined status bytes.
uint32_t MIDIShortMessageLength(uint8_t status);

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
  // Each returns the position in bytes where framing goes on.
  uint32_t CutShortMessages(const uint8_t* bytes, uint32_t pos, uint32_t length, IMIDIInCallback* callback,
                            IMIDIIn* source);
  uint32_t CollectSysEx(const uint8_t* bytes, uint32_t pos, uint32_t length, IMIDIInCallback* callback,
                        IMIDIIn* source);

  bool mCollecting = false;
  std::vector<uint8_t> mBuffer;
  uint32_t mTotal = 0;  // bytes of the message being collected, parts already reported included
};

#include "midilink/MIDIFramer.h"

#include "midilink/SysExMessages.h"

uint32_t MIDIShortMessageLength(uint8_t status) {
  if (status < 0x80) return 0;  // running status is not followed
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
      return 3;
    case 0xC0:
    case 0xD0:
      return 2;
    default:
      break;
  }
  switch (status) {
    case 0xF2:
      return 3;
    case 0xF3:
      return 2;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
      return 1;
    default:
      return 0;
  }
}

namespace {

bool IsRealtime(uint8_t b) { return b >= 0xF8; }

}  // namespace

uint32_t CMIDIFramer::CutShortMessages(const uint8_t* bytes, uint32_t pos, uint32_t length,
                                       IMIDIInCallback* callback, IMIDIIn* source) {
  while (pos < length) {
    const uint8_t status = bytes[pos];
    if (status == 0xF0) return pos;  // a SysEx begins
    if (IsRealtime(status)) {
      // A realtime byte stands alone; the undefined ones mean nothing.
      if (MIDIShortMessageLength(status) != 0 && callback != nullptr) callback->OnMIDIShort(source, 0, bytes + pos, 1);
      ++pos;
      continue;
    }
    const uint32_t n = MIDIShortMessageLength(status);
    if (n == 0) return length;
    // The data bytes; realtime bytes may stand between them.
    uint8_t message[3] = {status, 0, 0};
    uint32_t have = 1;
    ++pos;
    while (have < n && pos < length) {
      const uint8_t b = bytes[pos];
      if (b >= 0x80 && !IsRealtime(b)) break;
      if (b < 0x80) message[have++] = b;
      else if (MIDIShortMessageLength(b) != 0 && callback != nullptr) callback->OnMIDIShort(source, 0, bytes + pos, 1);
      ++pos;
    }
    if (have < n) {
      if (pos == length) return length;
      continue;  // cut short by a status byte, which begins the next message
    }
    if (callback != nullptr) callback->OnMIDIShort(source, 0, message, n);
  }
  return length;
}

uint32_t CMIDIFramer::CollectSysEx(const uint8_t* bytes, uint32_t pos, uint32_t length, IMIDIInCallback* callback,
                                   IMIDIIn* source) {
  for (; pos < length; ++pos) {
    const uint8_t b = bytes[pos];
    if (IsRealtime(b)) {
      // A clock or active sensing amid a SysEx is no part of its data.
      if (MIDIShortMessageLength(b) != 0 && callback != nullptr) callback->OnMIDIShort(source, 0, bytes + pos, 1);
      continue;
    }
    const bool opening = b == 0xF0 && mTotal == 0;
    if (b >= 0x80 && b != 0xF7 && !opening) {
      Reset();  // cut short: the status byte begins the next message
      return pos;
    }
    if (++mTotal > Z52407::kMaxSysExMessageLength) {
      Reset();  // far longer than any message of the protocol: drop it whole
      return length;
    }
    mBuffer.push_back(b);
    if (b == 0xF7) {
      if (callback != nullptr) {
        callback->OnMIDILong(source, 0, mBuffer.data(), static_cast<uint32_t>(mBuffer.size()));
      }
      Reset();
      return pos + 1;
    }
  }
  return length;
}

void CMIDIFramer::FramePacket(const uint8_t* bytes, uint32_t length, IMIDIInCallback* callback,
                              IMIDIIn* source) {
  uint32_t pos = 0;
  while (pos < length) {
    if (bytes[pos] == 0xF0) {
      // A new message; one still open was cut short and is dropped.
      Reset();
      mCollecting = true;
    }
    pos = mCollecting ? CollectSysEx(bytes, pos, length, callback, source)
                      : CutShortMessages(bytes, pos, length, callback, source);
  }
}

void CMIDIFramer::EndOfList(IMIDIInCallback* callback, IMIDIIn* source) {
  if (mBuffer.size() <= kPartLength) return;
  if (callback != nullptr) {
    callback->OnMIDILong(source, 0, mBuffer.data(), static_cast<uint32_t>(mBuffer.size()));
  }
  mBuffer.clear();
}

void CMIDIFramer::Reset() {
  mCollecting = false;
  mBuffer.clear();
  mTotal = 0;
}

// What the link receives: SysEx messages collected part by part and parsed,
// large dumps that arrive unasked, and the tracking of bank selects, program
// changes and the song transport in the channel messages.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/TransferResult.h"
#include "midilink/TransferTotals.h"

#include <cstring>

using namespace Z52407;

namespace {

// Compared with the estimated length of the dump, not with the bytes received so far. A dump
// estimated below this gets no receive session, but it is still collected and handed to the
// callback.
constexpr uint32_t kUnaskedDumpMinimum = 16384;
constexpr int32_t kEventUnaskedDump = 1;
// CC32 of the GM banks (6 to 15) after CC0 121; anything above names no bank.
constexpr uint8_t kLastGMBankSelect = 9;

// What a dump is expected to bring, for progress. The program dump is
// estimated as long as the current program's, as the instrument's figures have it.
uint32_t DumpEstimate(uint8_t type, uint8_t bankByte) {
  // The figures serve two ends: the progress of a reception, and the test against
  // kUnaskedDumpMinimum that decides whether an unasked dump gets a session. Only the drumkit
  // bank's total depends on the bank byte.
  switch (type) {
    case kDumpProgram: return kCurProgramDumpLength;
    case kDumpProgramBank: return kProgramBankDumpLength;
    case kDumpCombi: return kCombiDumpLength;
    case kDumpCombiBank: return kCombiBankDumpLength;
    case kDumpSongTimbre: return kCombiDumpLength;
    case kDumpGlobal: return kGlobalDumpLength;
    case kDumpDrumkit: return kDrumKitDumpTotal;
    case kDumpDrumkitBank: return DrumkitBankDumpTotal(bankByte);
    case kDumpSongControl: return kSongControlDumpTotal;
    case kDumpSongEvent: return kSongEventDumpTotal;
    case kDumpArpPattern: return kArpPatternDumpLength;
    case kDumpArpPatternAll: return kArpPatternAllDumpTotal;
    default: return 0;
  }
}

uint32_t CurDumpEstimate(uint8_t buffer) {
  // The combi and song timbre buffers share one figure, the same that SendCurSongTimbreDumpReq
  // passes as its expected length.
  return buffer == kCurProgram ? kCurProgramDumpLength : kCurCombiDumpLength;
}

}  // namespace

void CRemoteMIDIImpl::OnAsyncTimer(int32_t /*id*/) {}

void CRemoteMIDIImpl::OnAsyncEvent(int32_t type, int32_t /*param*/) {
  // OnMIDILong tested this before it posted the event, but a transfer or the progress window may
  // have started in between, so it is tested again here.
  if (type != kEventUnaskedDump || mSession.IsActive() || UIIsActive()) {
    return;
  }
  uint32_t estimate = 0;
  SXSig header;
  // The signature must reach at least the function byte at index 6, or it could not tell this dump
  // from other instrument messages.
  if (!mRcv.GetEstimation(&estimate, &header) || header.Bytes().size() < 7 ||
      estimate < kUnaskedDumpMinimum || !mConnected) {
    return;
  }
  constexpr uint32_t flags = kSXReceive;
  // Nothing is sent, so header and payload are null. The dump's own header serves as both the
  // success and the failure signature, since no other message is awaited. When Begin fails there
  // is no session to end.
  if (mSession.Begin(flags, 1, nullptr, 0, nullptr, 0, estimate, header, header) < 0) {
    return;
  }
  // The dump's last part may have come while the session began, before its
  // wait could take it: the session waits only while that dump still arrives.
  uint32_t still = 0;
  SXSig arriving;
  if (!mRcv.GetEstimation(&still, &arriving) || arriving.Bytes() != header.Bytes()) {
    // RunBegunSession ends the session on the normal path. This early return bypasses it and has
    // to end the session itself, or later transfers would find it still active.
    mSession.End();
    return;
  }
  RunBegunSession(flags, 0);
}

void CRemoteMIDIImpl::OnMIDILong(IMIDIIn* source, int64_t /*timeStamp*/, const void* bytes,
                                 uint32_t length) {
  // Without a connected input mIn is null, and a null source would compare equal to it; hence the
  // second test.
  if (source != mIn.load() || source == nullptr) {
    return;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  uint32_t pos = 0;
  // One buffer may hold the end of one message and the start of the next. With a message in
  // progress, 10 20 F7 F0 42 takes two passes: the first writes 10 20 as the final part and moves
  // pos to 3, the second starts a new message at F0 and leaves it open for the next call.
  while (pos < length) {
    // A part that begins with F0 starts a new message even while one is being
    // collected: the input dropped the rest of a message that was cut short.
    if (!mRcv.InMessage() || b[pos] == 0xF0) {
      // Outside a message, bytes before the next F0 belong to nothing and are skipped; with no F0
      // left, the rest of the buffer is dropped.
      const uint8_t* f0 = static_cast<const uint8_t*>(std::memchr(b + pos, 0xF0, length - pos));
      if (f0 == nullptr) {
        return;
      }
      mRcv.End();
      mRcv.Start();
      pos = static_cast<uint32_t>(f0 - b);
    }
    const uint8_t* f7 = static_cast<const uint8_t*>(std::memchr(b + pos, kSysExEnd, length - pos));
    const bool final = f7 != nullptr;
    const uint32_t end = final ? static_cast<uint32_t>(f7 - b) : length;
    // The F7 is not among the bytes written; the final flag stands for it.
    mRcv.Write(b + pos, end - pos, final);
    // Called for each part, not just the last, so that a dump shows progress and can be cancelled
    // early. It reads what mRcv has collected, so it runs before End closes the message.
    OnRcvSysEx(source, final);
    if (final) {
      mRcv.End();
      pos = end + 1;
      continue;
    }
    pos = end;
    uint32_t estimate = 0;
    SXSig header;
    if (!mSession.IsActive() && !UIIsActive() && mRcv.GetEstimation(&estimate, &header) &&
        header.Bytes().size() >= 7 && estimate >= kUnaskedDumpMinimum) {
      // The session waits until the dump has arrived, and waiting here would hold up the thread
      // that delivers its parts, so the work goes through the dispatcher. Further parts may post
      // the event again; OnAsyncEvent then finds a session active and returns.
      mDispatch->NotifyEvent(this, kEventUnaskedDump, 0, true);
    }
  }
}

void CRemoteMIDIImpl::OnRcvSysEx(IMIDIIn* source, bool final) {
  // The rest of a cancelled message is discarded: what was collected before
  // the cancel is no whole message, neither for the callback nor as an answer.
  if (mRcv.Cancelled()) {
    return;
  }
  const std::vector<uint8_t>& raw = mRcv.Raw();
  const uint8_t* b = raw.data();
  const uint32_t len = static_cast<uint32_t>(raw.size());
  const int32_t channel = mGlobalChannel;
  IRemoteMIDICallback* cb = mCallback;

  DEVICEINQUIRYDATA identity;
  int32_t replyChannel = 0;
  // Tested before any check of the channel, because this reply is what tells the link its channel.
  if (ParseIdentityReply(b, len, &identity, &replyChannel)) {
    // The search moves on from input to input: a late reply from the input
    // tried before must not end the identity request of the next one.
    if (final && source == mIn.load()) {
      // Identity and channel are stored before the session is notified, so that the thread waiting
      // for the reply finds both in place when it wakes.
      mRecordLock.Lock();
      mIdentity = identity;
      mRecordLock.Unlock();
      SetGlobalChannel(replyChannel);
      mSession.NotifyEndRX(b, len, kResultOK);
    }
    return;
  }
  // From here on b[1] and b[3] are read, so shorter messages stop here.
  if (len < 5) {
    return;
  }
  uint32_t volume = 0;
  // Master volume is a universal real-time message (7F, device, 04) without the instrument's
  // header, so it has to be caught before IsInstrumentMessage turns it away. It does not end a
  // transfer.
  if (b[1] == 0x7F && b[3] == 0x04) {
    if (final && ParseMasterVolume(b, len, channel, &volume) && cb != nullptr) {
      cb->OnRcvMasterVolumeChange(this, volume);
    }
    return;
  }
  if (!IsInstrumentMessage(b, len, channel)) {
    return;
  }
  // Dumps are handled at every part; the other instrument messages are parsed only once they are
  // whole.
  if (b[6] == kSXDump) {
    OnRcvDump(b, len, final);
    return;
  }
  if (b[6] == kSXCurDump) {
    OnRcvCurDump(b, len, final);
    return;
  }
  if (!final) {
    return;
  }
  // The result given to the session below: it stays kResultOK when there is no callback, otherwise
  // it is what the callback returns.
  int32_t r = kResultOK;
  switch (b[6]) {
    case kSXResult: {
      // A result message carries its own verdict, which goes straight to the session without a
      // callback. The return keeps the session from being notified a second time below.
      if (ParseResult(b, len, channel, &r)) mSession.NotifyEndRX(b, len, r);
      return;
    }
    case kSXParamChange: {
      uint8_t kind;
      int32_t id, value;
      // A message that does not parse returns without notifying the session, here and in the cases
      // below, so it cannot pass for an answer.
      if (!ParseParamChange(b, len, channel, &kind, &id, &value)) return;
      if (cb != nullptr) r = cb->OnRcvParamChange(this, kind, id, value);
      break;
    }
    case kSXModeAndStateReply: {
      MODEANDSTATE state;
      if (!ParseModeAndStateReply(b, len, channel, &state)) return;
      // The lock covers only the copy. The callback gets the local record after the lock is
      // released and after mMode is set, so it may take its time without holding up readers.
      mRecordLock.Lock();
      mModeAndState = state;
      mRecordLock.Unlock();
      mMode = state.mode;
      if (cb != nullptr) r = cb->OnRcvModeAndState(this, &state);
      break;
    }
    case kSXModeChange: {
      uint8_t mode;
      if (!ParseModeChange(b, len, channel, &mode)) return;
      mMode = mode;
      if (cb != nullptr) r = cb->OnRcvModeChange(this, static_cast<eMode>(mode));
      break;
    }
    case kSXDrumkitParamChange: {
      uint32_t kit, key;
      int32_t parameter, value;
      if (!ParseDrumkitParamChange(b, len, channel, &kit, &key, &parameter, &value)) return;
      if (cb != nullptr) r = cb->OnRcvDrumkitParamChange(this, kit, key, parameter, value);
      break;
    }
    case kSXArpPatternParamChange: {
      uint32_t pattern, step;
      int32_t parameter, value, selector;
      if (!ParseArpPatternParamChange(b, len, channel, &pattern, &parameter, &step, &value, &selector)) return;
      if (cb != nullptr) r = cb->OnRcvArpPatternParamChange(this, pattern, parameter, step, value, selector);
      break;
    }
    case kSXSysExFilter: {
      uint8_t command, value;
      if (!ParseSysExFilter(b, len, channel, &command, &value)) return;
      // This is the value asked for by the query in SendSysEXFilter. Other filter commands leave
      // mFilterValue alone.
      if (command == kFilterAnswer) mFilterValue = value;
      break;
    }
    default:
      return;
  }
  // The session hears of the message after the callback has run, so whoever waits for the answer
  // resumes with the data already handled.
  mSession.NotifyEndRX(b, len, r);
}

void CRemoteMIDIImpl::OnRcvDump(const uint8_t* raw, uint32_t length, bool final) {
  SDumpAddress address;
  // Parsing also fails while the header is still incomplete, so the failure counts only once
  // kDumpHeaderLength bytes are in. After Cancel, OnRcvSysEx drops the remaining parts.
  if (!ParseDumpAddress(raw, length, mGlobalChannel, &address)) {
    // Not a dump of anything the instrument holds: the rest is not collected.
    if (length >= kDumpHeaderLength) mRcv.Cancel();
    return;
  }
  mRcv.Estimated(DumpEstimate(address.type, raw[8]), kDumpHeaderLength, final);
  mSession.NotifyPosRX(raw, length, mRcv.Received());
  IRemoteMIDICallback* cb = mCallback;
  // Progress was reported above for every part. The data is delivered only when whole, and without
  // a callback to take it the session is not told of an end.
  if (!final || cb == nullptr) {
    return;
  }
  // The header stays in the raw bytes; the data is the unpacked rest.
  const std::vector<uint8_t>& data = mRcv.Data();
  const void* d = data.data();
  const uint32_t n = static_cast<uint32_t>(data.size());
  const auto bank = static_cast<eBankID>(address.bank);
  int32_t r;
  // Single and bank forms share a callback method, which is not told the type: it gets the bank,
  // the index, the data and its length.
  switch (address.type) {
    case kDumpProgram:
    case kDumpProgramBank: r = cb->OnRcvProgDump(this, bank, address.index, d, n); break;
    case kDumpCombi:
    case kDumpCombiBank: r = cb->OnRcvCombiDump(this, bank, address.index, d, n); break;
    case kDumpSongTimbre: r = cb->OnRcvSongTimbreDump(this, address.index, d, n); break;
    case kDumpGlobal: r = cb->OnRcvGlobalDump(this, d, n); break;
    case kDumpDrumkit:
    case kDumpDrumkitBank: r = cb->OnRcvDrumkitDump(this, bank, address.index, d, n); break;
    case kDumpSongControl: r = cb->OnRcvSongCtrlDump(this, address.index, d, n); break;
    case kDumpSongEvent: r = cb->OnRcvSongEventDump(this, address.index, d, n); break;
    case kDumpArpPattern:
    case kDumpArpPatternAll: r = cb->OnRcvArpPatternDump(this, address.index, d, n); break;
    default: return;
  }
  mSession.NotifyEndRX(raw, length, r);
}

void CRemoteMIDIImpl::OnRcvCurDump(const uint8_t* raw, uint32_t length, bool final) {
  uint8_t buffer;
  // Works as OnRcvDump does, with a shorter header that names an edit buffer instead of a bank and
  // index.
  if (!ParseCurBuffer(raw, length, mGlobalChannel, &buffer)) {
    if (length >= kCurDumpHeaderLength) mRcv.Cancel();
    return;
  }
  mRcv.Estimated(CurDumpEstimate(buffer), kCurDumpHeaderLength, final);
  mSession.NotifyPosRX(raw, length, mRcv.Received());
  IRemoteMIDICallback* cb = mCallback;
  if (!final || cb == nullptr) {
    return;
  }
  const std::vector<uint8_t>& data = mRcv.Data();
  const uint32_t n = static_cast<uint32_t>(data.size());
  int32_t r;
  switch (buffer) {
    case kCurProgram: r = cb->OnRcvCurProgDump(this, data.data(), n); break;
    case kCurCombi: r = cb->OnRcvCurCombiDump(this, data.data(), n); break;
    case kCurSongTimbre: r = cb->OnRcvCurSongTimbreDump(this, data.data(), n); break;
    // A buffer not listed here reaches neither the callback nor the session's end.
    default: return;
  }
  mSession.NotifyEndRX(raw, length, r);
}

void CRemoteMIDIImpl::OnMIDIShort(IMIDIIn* source, int64_t /*timeStamp*/, const void* bytes,
                                  uint32_t length) {
  if (source != mIn.load() || source == nullptr || length == 0) {
    return;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  // A status byte where a data byte belongs makes no message: nothing of it
  // is tracked or passed on.
  for (uint32_t i = 1; i < length; ++i) {
    if (b[i] >= 0x80) return;
  }
  const uint8_t status = b[0];
  IRemoteMIDICallback* cb = mCallback;
  // FA, FB and FC are the MIDI start, continue and stop messages. The exchange yields the earlier
  // state, so the callback can see a real change: FA on a stopped song gives running true, was
  // false; a second FA gives true, true.
  if (mMode == eModeMulti && (status == 0xFA || status == 0xFB || status == 0xFC)) {
    const bool running = status != 0xFC;
    const bool was = mSongRunning.exchange(running);
    if (cb != nullptr) cb->OnRcvPlayStopContinue(this, status, running, was);
  } else if (mMode == eModeMulti && status == 0xF3 && length >= 2) {
    // Song select. The number goes into the high byte, as the program does in mProgMemory and
    // mCombiMemory, with bank 0 below it: song 5 is kept as 0x0500.
    mSongMemory = static_cast<uint16_t>(b[1] << 8);
    if (cb != nullptr) cb->OnRcvProgramChange(this, static_cast<eBankID>(0), b[1]);
  } else if ((status & 0xF0) == 0xC0 && length >= 2) {
    TrackProgramChange(status & 0x0F, b[1]);
  } else if ((status & 0xF0) == 0xB0 && length >= 3 && (b[1] == 0 || b[1] == 32)) {
    TrackBankSelect(status & 0x0F, b[1], b[2]);
  }
  // Every well-formed message is passed on, including those tracked above, whose own callbacks
  // have run by now. The time is given as 0.
  if (cb != nullptr) cb->OnRcvShortMsg(this, 0, bytes, length, eChgSourceRemoteMIDI);
}

void CRemoteMIDIImpl::TrackProgramChange(uint8_t n, uint8_t p) {
  IRemoteMIDICallback* cb = mCallback;
  if (cb == nullptr) return;
  const uint8_t mode = mMode;
  // The bank map decides which CC0 value selects the user banks.
  const uint8_t userCC0 = mBankMap == kBankMapCC0_63 ? 63 : 0;
  if (mode == eModeMulti) {
    if (!mSongRunning) return;
    for (int32_t i = 0; i < 16; ++i) {
      // Several timbres may listen to one channel, so the loop goes on after a match and reports
      // each of them.
      if (cb->GetCurTimbreMIDICh(this, eModeMulti, i) != n) continue;
      const uint8_t cc0 = mCC0[i];
      const uint8_t cc32 = mCC32[i];
      // Banks are numbered 0 to 5 for CC0 at the user value, 6 to 15 for CC0 121, and 16 for CC0
      // 120: CC0 121 with CC32 3 gives bank 9. Any other pair, also one not yet received, stays
      // -1.
      int32_t bank = -1;
      if (cc0 == 120) bank = 16;
      else if (cc0 == 121 && cc32 <= kLastGMBankSelect) bank = cc32 + 6;
      else if (cc0 == userCC0 && cc32 <= 5) bank = cc32;
      cb->OnRcvTimbreSound(this, eModeMulti, i, bank, p);
    }
    return;
  }
  if (n != (mGlobalChannel & 0x0F)) return;
  const uint8_t cc0 = mCC0[0];
  const uint8_t cc32 = mCC32[0];
  int32_t bank;
  if (mode == eModeCombiPlay || mode == eModeCombiEdit) {
    // CC0 plays no part for combis. A CC32 not yet seen gives -1, and one above 7 counts one
    // lower: 9 gives bank 8.
    bank = cc32 == kUnknownBank ? -1 : cc32 > 7 ? cc32 - 1 : cc32;
    // Bank in the low byte, program in the high byte: bank 2, program 10 is kept as 0x0A02, and an
    // unknown bank as 0xFF in the low byte. In edit mode the callback is told but the memory
    // stays.
    if (mode == eModeCombiPlay) mCombiMemory = static_cast<uint16_t>((bank & 0xFF) | p << 8);
  } else if (mode == eModeProgPlay || mode == eModeProgEdit) {
    // The same numbering as for timbres above, except that an unmatched pair means bank 0 rather
    // than -1.
    if (cc0 == 120) bank = 16;
    else if (cc0 == 121 && cc32 <= kLastGMBankSelect) bank = cc32 + 6;
    else if (cc0 == userCC0 && cc32 < 6) bank = cc32;
    else bank = 0;
    if (mode == eModeProgPlay) mProgMemory = static_cast<uint16_t>((bank & 0xFF) | p << 8);
  } else {
    return;
  }
  cb->OnRcvProgramChange(this, static_cast<eBankID>(bank), p);
}

// Only stores the value; it takes effect when TrackProgramChange reads it at the next program
// change.
void CRemoteMIDIImpl::TrackBankSelect(uint8_t n, uint8_t controller, uint8_t value) {
  std::atomic<uint8_t>* memory = controller == 0 ? mCC0 : mCC32;
  if (mMode == eModeMulti) {
    IRemoteMIDICallback* cb = mCallback;
    if (!mSongRunning || cb == nullptr) return;
    // In multi mode the memory is indexed by timbre, not by channel, to match the lookup in
    // TrackProgramChange. In the other modes slot 0 alone serves the global channel.
    for (int32_t i = 0; i < 16; ++i) {
      if (cb->GetCurTimbreMIDICh(this, eModeMulti, i) == n) memory[i] = value;
    }
    return;
  }
  if (n == (mGlobalChannel & 0x0F)) memory[0] = value;
}

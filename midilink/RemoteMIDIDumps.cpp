// The link's dumps: each record, bank or set of them sent from the caller's
// buffer, with the write or store that may follow.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/TransferResult.h"
#include "midilink/TransferTotals.h"

#include <vector>

using namespace Z52407;

namespace {

// Sends sound, song and setup data to the instrument as SysEx dumps and waits for its verdict on
// each. The Send methods check the connection and, for fixed-size records, the buffer length, then
// build a header and go through DumpSession. A negative index, song or bank usually widens the
// request to a whole bank or set, cut from one contiguous caller buffer. Where writing or storing
// is requested, it follows only after a dump that did not fail, and its result replaces the
// dump's. Multi-part sends pause between steps and stop at the first failure, except that a song
// set passes over songs the instrument cannot serve.
constexpr uint16_t kNewSongWord = 10000;

// A record of fixed size leaves whole: a buffer must hold all of it.
bool Holds(const void* bytes, uint32_t length, uint32_t size) { return bytes != nullptr && length >= size; }

}  // namespace

// Gives the dumps here a common notion of success: a kSXResult reply with 0x00 is the good answer,
// and the general kSXResult signature stands for refusals. The data is sent straight from the
// caller's buffer, which must stay valid until this returns.
int32_t CRemoteMIDIImpl::DumpSession(uint32_t flags, uint32_t txTotal, const SysExBytes& header,
                                     uint32_t rxTotal, uint32_t timeoutMs, const void* bytes,
                                     uint32_t size) {
  return Session(flags, txTotal, header, rxTotal, HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}),
                 timeoutMs, bytes, size);
}

// Sends the program being edited. A longer buffer is accepted, but only its first kProgramSize
// bytes are sent.
int32_t CRemoteMIDIImpl::SendCurProgDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kProgramSize)) return kResultFailed;
  return DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCurProgramDumpLength,
                     BuildCurDumpHeader(mGlobalChannel, kCurProgram), 8, 0, bytes, layout::kProgramSize);
}

int32_t CRemoteMIDIImpl::SendCurCombiDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
  return DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCurCombiDumpLength,
                     BuildCurDumpHeader(mGlobalChannel, kCurCombi), 10, 0, bytes, layout::kCombiSize);
}

// Song timbres have the size of a combi record, so the combi size and dump length apply here.
int32_t CRemoteMIDIImpl::SendCurSongTimbreDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
  return DumpSession(kSXAsk, kCurCombiDumpLength, BuildCurDumpHeader(mGlobalChannel, kCurSongTimbre), 10, 0,
                     bytes, layout::kCombiSize);
}

// Index 0 or higher sends one program, a negative index the whole bank. The connection is not
// checked here; SendProgDump does that before calling.
int32_t CRemoteMIDIImpl::ProgDump(int32_t bank, int32_t index, const uint8_t* bytes,
                                  uint32_t length, bool write) {
  int32_t r;
  if (index >= 0) {
    if (!Holds(bytes, length, layout::kProgramSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kProgramDumpLength,
                    BuildDumpHeader(mGlobalChannel, kDumpProgram, ProgramDumpBankByte(bank), index), 10, 0,
                    bytes, layout::kProgramSize);
    // A write request after a refused dump would act on data the instrument did not take, so it is
    // skipped and the dump's failure is returned.
    if (write && !Failed(r)) {
      PauseKeepingLoop(100);
      r = SendProgWriteReq(static_cast<eBankID>(bank), index);
    }
    return r;
  }
  if (!Holds(bytes, length, layout::kProgramBankSize)) return kResultFailed;
  // A whole bank gets up to 20000 ms for its answer.
  r = DumpSession(kSXAskShowTX, kProgramBankDumpLength,
                  BuildDumpHeader(mGlobalChannel, kDumpProgramBank, ProgramDumpBankByte(bank), -1), 10, 20000,
                  bytes, layout::kProgramBankSize);
  if (write && !Failed(r)) {
    PauseKeepingLoop(100);
    r = SendProgBankStoreReq(static_cast<eBankID>(bank));
  }
  return r;
}

// Bank 0 to 3 sends that bank or one program of it, and a negative bank sends all four, ignoring
// the index. The bank range is checked before the connection, so bank 6 and above give
// kResultCancelled even when offline.
int32_t CRemoteMIDIImpl::SendProgDump(eBankID bank, int32_t index, const void* bytes,
                                      uint32_t length, bool write) {
  // The GM banks cannot be written; banks 4 and 5 do not exist.
  if (bank >= 6) return kResultCancelled;
  if (bank == 4 || bank == 5) return kResultFailed;
  if (!mConnected) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (bank >= 0) return ProgDump(bank, index, data, length, write);
  // Every bank from the caller's buffer, which must hold them all.
  if (!Holds(bytes, length, layout::kUserProgramBankCount * layout::kProgramBankSize)) return kResultFailed;
  int32_t r = kResultOK;
  // Bank b starts at b times the bank size, so bank 2 begins after two full banks. The 4 must
  // agree with kUserProgramBankCount, which sized the check above. After a failure the banks
  // already sent stay sent, and stored if write was set.
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) {
    r = ProgDump(b, -1, data + b * layout::kProgramBankSize, layout::kProgramBankSize, write);
  }
  return r;
}

// Works like ProgDump, for combis. The header of a single combi carries the bank number as it is,
// while the header of a whole bank takes it from CombiBankByte.
int32_t CRemoteMIDIImpl::CombiDump(int32_t bank, int32_t index, const uint8_t* bytes,
                                   uint32_t length, bool write) {
  int32_t r;
  if (index >= 0) {
    if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCombiDumpLength,
                    BuildDumpHeader(mGlobalChannel, kDumpCombi, static_cast<uint8_t>(bank), index), 10, 0,
                    bytes, layout::kCombiSize);
    if (write && !Failed(r)) {
      PauseKeepingLoop(100);
      r = SendCombiWriteReq(static_cast<eBankID>(bank), index);
    }
    return r;
  }
  if (!Holds(bytes, length, kCombiBankSize)) return kResultFailed;
  r = DumpSession(kSXAskShowTX, kCombiBankDumpLength,
                  BuildDumpHeader(mGlobalChannel, kDumpCombiBank, CombiBankByte(bank), -1), 10, 20000, bytes,
                  kCombiBankSize);
  if (write && !Failed(r)) {
    PauseKeepingLoop(100);
    r = SendCombiBankStoreReq(static_cast<eBankID>(bank));
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendCombiDump(eBankID bank, int32_t index, const void* bytes,
                                       uint32_t length, bool write) {
  if (!mConnected) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  // From here a negative bank means all combi banks, back to back in the buffer, and the index is
  // not used.
  if (bank >= 0) return CombiDump(bank, index, data, length, write);
  if (!Holds(bytes, length, kCombiBankCount * kCombiBankSize)) return kResultFailed;
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) {
    r = CombiDump(b, -1, data + b * kCombiBankSize, kCombiBankSize, write);
  }
  return r;
}

// showSent selects whether the window follows the bytes of this dump. Within a song set it is
// false, because the window counts songs there. The caller must have checked that a full combi
// record is readable.
int32_t CRemoteMIDIImpl::SongTimbreDump(int32_t song, const void* bytes, bool showSent) {
  return DumpSession(showSent ? kSXAskShowTX : kSXAsk, kCombiDumpLength,
                     BuildDumpHeader(mGlobalChannel, kDumpSongTimbre, 0, song), 10, 0, bytes, layout::kCombiSize);
}

// A negative song sends the timbres of all songs. The records lie kCombiSize apart here, without
// the four extra bytes that follow each record in SendSongSetDump.
int32_t CRemoteMIDIImpl::SendSongTimbreDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  auto one = [this](int32_t s, const void* data) { return SongTimbreDump(s, data, true); };
  if (song >= 0) {
    if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
    return one(song, bytes);
  }
  if (!Holds(bytes, length, kSongCount * layout::kCombiSize)) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = one(s, data + s * layout::kCombiSize);
    if (Failed(r)) return r;
    PauseKeepingLoop(50);
  }
  return r;
}

// The length goes out as given, since control data has no fixed size; SendSongDeleteDump relies on
// this to send a single byte. A negative song sends nothing and returns 1.
int32_t CRemoteMIDIImpl::SendSongControlDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return DumpSession(kSXAsk, kSongControlDumpTotal, BuildDumpHeader(mGlobalChannel, kDumpSongControl, 0, song), 10,
                     0, bytes, length);
}

// Event data also varies in size, so the caller's length is passed on unchecked. A negative song
// returns 1 without a transfer.
int32_t CRemoteMIDIImpl::SendSongEventDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return DumpSession(kSXAsk, kSongEventDumpTotal, BuildDumpHeader(mGlobalChannel, kDumpSongEvent, 0, song), 10, 0,
                     bytes, length);
}

// Deletes a song by sending control data cut to one byte, so data must point to at least one. A
// failure that carries the kResultStatusBase bits is an answer from the instrument and becomes
// kResultOK: kResultStatusBase | 3 passes, while kResultFailed from a missing connection is
// returned.
int32_t CRemoteMIDIImpl::SendSongDeleteDump(int32_t song, const void* data) {
  const int32_t r = SendSongControlDump(song, data, 1);
  // What the instrument answers does not matter (a song that is empty already
  // may be refused); a transfer that failed, or never began, does.
  if (Failed(r) && (r & kResultStatusBase) != kResultStatusBase) return r;
  PauseKeepingLoop(100);
  return kResultOK;
}

// Sends songs as control, then timbres, then events. A song record is a combi-sized block and four
// bytes: an empty mark, the track, and the low and high byte of the tempo word. The same control
// and event buffers serve every song of a set. With newSong the four extra bytes are not read, so
// a plain combi record is enough.
int32_t CRemoteMIDIImpl::SendSongSetDump(int32_t song, const void* timbres, uint32_t timbresLength,
                                         const void* control, uint32_t controlLength,
                                         const void* events, uint32_t eventsLength, bool newSong) {
  if (!mConnected) return kResultFailed;
  // The status for a song the instrument has nothing of. A single song returns it to the caller;
  // in a full set the loop moves on to the next song.
  const int32_t cannotServe = kResultStatusBase | 3;
  const auto* records = static_cast<const uint8_t*>(timbres);
  // The control data is the caller's: the song's own track and tempo word go
  // into a copy. Bytes 1, 4 and 5 must exist for that.
  if (!Holds(control, controlLength, 6)) return kResultFailed;
  std::vector<uint8_t> ctrl(static_cast<const uint8_t*>(control),
                            static_cast<const uint8_t*>(control) + controlLength);
  // One song from its record: control, timbres, events. A song of the bank
  // does not show its own dump leave: the window counts the songs instead.
  auto sendSong = [&](int32_t s, const uint8_t* record, bool alone) {
    int32_t r;
    // An empty song is sent as one byte of control data, as in SendSongDeleteDump. If the
    // instrument accepts it, timbres and events still follow.
    if (record[layout::kCombiSize] != 0) {  // marked empty
      r = SendSongControlDump(s, ctrl.data(), 1);
    } else {
      // Only the low four bits hold the track, so 0x13 gives 3. These three bytes are overwritten
      // for each song that is not empty, which lets one copy serve the whole set.
      ctrl[1] = record[layout::kCombiSize + 1] & 0x0F;
      ctrl[4] = record[layout::kCombiSize + 2];
      ctrl[5] = record[layout::kCombiSize + 3];
      r = SendSongControlDump(s, ctrl.data(), controlLength);
    }
    // Without accepted control data the timbres and events are not sent. The status is tested by
    // value as well, so this does not depend on how Failed classes it.
    if (r == cannotServe || Failed(r)) return r;
    PauseKeepingLoop(100);
    r = SongTimbreDump(s, record, alone);
    if (Failed(r)) return r;
    PauseKeepingLoop(100);
    return SendSongEventDump(s, events, eventsLength);
  };
  if (newSong) {
    if (song < 0) return kResultOK;
    if (!Holds(timbres, timbresLength, layout::kCombiSize)) return kResultFailed;
    ctrl[1] = 0;
    // The word is stored low byte first: 10000 is 0x2710, so byte 4 becomes 0x10 and byte 5
    // becomes 0x27.
    ctrl[4] = kNewSongWord & 0xFF;
    ctrl[5] = kNewSongWord >> 8;
    int32_t r = SendSongControlDump(song, ctrl.data(), controlLength);
    if (Failed(r)) return r;
    PauseKeepingLoop(100);
    r = SendSongTimbreDump(song, timbres, timbresLength);
    if (Failed(r)) return r;
    PauseKeepingLoop(100);
    return SendSongEventDump(song, events, eventsLength);
  }
  if (song >= 0) {
    if (!Holds(timbres, timbresLength, kSongRecordSize)) return kResultFailed;
    return sendSong(song, records, true);
  }
  if (!Holds(timbres, timbresLength, kSongCount * kSongRecordSize)) return kResultFailed;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    const int32_t r = sendSong(s, records + s * kSongRecordSize, false);
    if (Failed(r) && r != cannotServe) return r;
    // Counts finished songs, so song 0 reports 1 and the last one reaches kSongCount. Songs passed
    // over as cannotServe count too.
    UIProgress(kSongCount, static_cast<uint32_t>(s) + 1, nullptr);
    PauseKeepingLoop(100);
  }
  // A song the instrument had nothing of (an empty one sent empty) is no
  // failure of the bank.
  return kResultOK;
}

int32_t CRemoteMIDIImpl::SendGlobalDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kGlobalSize)) return kResultFailed;
  return DumpSession(kSXAskShowBoth, kGlobalDumpLength, BuildDumpHeader(mGlobalChannel, kDumpGlobal, 0, -1), 10, 0,
                     bytes, layout::kGlobalSize);
}

// Sends one kit, one bank, or both banks when kit and bank are negative. The store request at the
// end names neither kit nor bank, so it is the same for all three.
int32_t CRemoteMIDIImpl::SendDrumkitDump(eBankID bank, int32_t kit, const void* bytes,
                                         uint32_t length, bool store) {
  if (!mConnected) return kResultFailed;
  int32_t r;
  if (kit >= 0) {
    uint8_t bankByte = DrumkitBankByte(bank);
    uint8_t index = static_cast<uint8_t>(kit);
    // A kit number of 32 or more is resolved by DrumkitAddress, which replaces both the bank byte
    // and the index; below 32 the number is used within the given bank.
    if (kit >= 32) DrumkitAddress(static_cast<uint32_t>(kit), &bankByte, &index);
    if (!Holds(bytes, length, layout::kDrumKitSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kDrumKitDumpTotal,
                    BuildDumpHeader(mGlobalChannel, kDumpDrumkit, bankByte, index), 10, 0, bytes,
                    layout::kDrumKitSize);
  } else if (bank > 1) {
    return 1;
  } else if (bank >= 0) {
    const uint8_t bankByte = DrumkitBankByte(bank);
    // The two banks differ in size, so the size follows the bank byte that goes into the header.
    const uint32_t size = bankByte == 0 ? kDrumKitBank0Size : kDrumKitBank1Size;
    if (!Holds(bytes, length, size)) return kResultFailed;
    r = DumpSession(kSXAskShowTX, DrumkitBankDumpTotal(bankByte),
                    BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, bankByte, -1), 10, 0, bytes, size);
  } else {
    // One buffer holds both banks, bank 0 first. They leave as two dumps, bytes 0x00 and 0x40, and
    // the second is sent only if the first did not fail.
    if (!Holds(bytes, length, kDrumKitBank0Size + kDrumKitBank1Size)) return kResultFailed;
    const auto* data = static_cast<const uint8_t*>(bytes);
    r = DumpSession(kSXAskShowTX, DrumkitBankDumpTotal(0x00),
                    BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, 0x00, -1), 10, 10000, data, kDrumKitBank0Size);
    if (!Failed(r)) {
      r = DumpSession(kSXAskShowTX, DrumkitBankDumpTotal(0x40),
                      BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, 0x40, -1), 10, 10000,
                      data + kDrumKitBank0Size, kDrumKitBank1Size);
    }
  }
  if (store && !Failed(r)) {
    PauseKeepingLoop(100);
    r = SendDrumKitStoreBankReq();
  }
  return r;
}

// Sends one pattern, or all of them as a single dump when pattern is negative. One pattern waits
// up to 3000 ms for its answer, the full set 20000.
int32_t CRemoteMIDIImpl::SendArpPatternDump(int32_t pattern, const void* bytes, uint32_t length,
                                            bool store) {
  if (!mConnected) return kResultFailed;
  int32_t r;
  if (pattern >= 0) {
    if (!Holds(bytes, length, layout::kArpPatternSize)) return kResultFailed;
    r = DumpSession(kSXAsk, kArpPatternDumpLength, BuildDumpHeader(mGlobalChannel, kDumpArpPattern, 0, pattern), 8,
                    3000, bytes, layout::kArpPatternSize);
  } else {
    if (!Holds(bytes, length, kArpPatternAllSize)) return kResultFailed;
    r = DumpSession(kSXAskShowTX, kArpPatternAllDumpTotal,
                    BuildDumpHeader(mGlobalChannel, kDumpArpPatternAll, 0, -1), 8, 20000, bytes, kArpPatternAllSize);
  }
  // As with drum kits, the store request takes no pattern number, so even a single pattern ends in
  // the general store.
  if (store && !Failed(r)) {
    PauseKeepingLoop(100);
    r = SendArpPatStoreBankReq();
  }
  return r;
}

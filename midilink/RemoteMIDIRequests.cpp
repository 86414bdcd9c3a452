// The link's requests: dump requests with their bank and song loops, the
// SysEx filter, and the write and store requests.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/TransferResult.h"
#include "midilink/TransferTotals.h"

using namespace Z52407;

// --- Requests ---------------------------------------------------------------------

int32_t CRemoteMIDIImpl::SendModeAndStateReq() {
  if (!mConnected) return kResultFailed;
  // The arguments have the same order in all requests below: flags, bytes to send, the message,
  // bytes expected back, the signature of a good answer, that of a failure, and the timeout.
  // OnRcvSysEx stores the state that comes back; the return value tells only how the transfer
  // went.
  return Session(kSXAsk, 8, BuildModeAndStateRequest(mGlobalChannel), 13,
                 HeaderSig({kSXModeAndStateReply}), SXSig(), 0);
}

int32_t CRemoteMIDIImpl::SendCurProgDumpReq() {
  if (!mConnected) return kResultFailed;
  // PortFlags takes the first flags on the instrument's own port and the second, which show the
  // reception, on any other. A result message in place of the dump ends the request as a failure.
  return Session(PortFlags(kSXAsk, kSXAskShowRX), 9, BuildCurDumpRequest(mGlobalChannel, kCurProgram),
                 kCurProgramDumpLength, HeaderSig({kSXCurDump, 0xFF}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCurCombiDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(PortFlags(kSXAsk, kSXAskShowRX), 9, BuildCurDumpRequest(mGlobalChannel, kCurCombi),
                 kCurCombiDumpLength, HeaderSig({kSXCurDump, kCurCombi}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCurSongTimbreDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 9, BuildCurDumpRequest(mGlobalChannel, kCurSongTimbre), kCurCombiDumpLength,
                 HeaderSig({kSXCurDump, kCurSongTimbre}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::ProgDumpReq(int32_t bank, int32_t index) {
  const uint8_t bankByte = static_cast<uint8_t>(bank);
  // An index of 0 or more asks for one program, a negative one for the whole bank in a single
  // dump. The connection is checked by the caller.
  if (index >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpProgram, bankByte, index), kProgramDumpLength,
                   HeaderSig({kSXDump, 0xFF}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpProgramBank, bankByte, -1),
                 kProgramBankDumpLength, HeaderSig({kSXDump, 0xFF}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendProgDumpReq(eBankID bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  // A negative bank means all four program banks, and the index is then ignored. Each bank is a
  // transfer of its own; the first failure ends the loop and is returned.
  if (bank >= 0) return ProgDumpReq(bank, index);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) r = ProgDumpReq(b, -1);
  return r;
}

int32_t CRemoteMIDIImpl::CombiDumpReq(int32_t bank, int32_t index) {
  const uint8_t bankByte = static_cast<uint8_t>(bank);
  // As in ProgDumpReq, a negative index asks for the whole bank.
  if (index >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpCombi, bankByte, index), kCombiDumpLength,
                   HeaderSig({kSXDump, kDumpCombi}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpCombiBank, bankByte, -1),
                 kCombiBankDumpLength, HeaderSig({kSXDump, kDumpCombiBank}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCombiDumpReq(eBankID bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  // As for programs, a negative bank asks for every combi bank in turn and stops at the first
  // failure.
  if (bank >= 0) return CombiDumpReq(bank, index);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) r = CombiDumpReq(b, -1);
  return r;
}

int32_t CRemoteMIDIImpl::SendSongTimbreDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  auto one = [this](int32_t s) {
    return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpSongTimbre, 0, s), kCombiDumpLength,
                   HeaderSig({kSXDump, kDumpSongTimbre}), HeaderSig({kSXResult}), 0);
  };
  // For a single song the "cannot serve" result is returned as it is: SendSongTimbreCtrlDumpReq
  // relies on it to recognise an empty song.
  if (song >= 0) return one(song);
  const int32_t cannotServe = kResultStatusBase | 3;
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = one(s);
    // An empty song is no reason to stop, while any other failure ends the loop.
    if (Failed(r) && r != cannotServe) return r;
  }
  // If the last song is the empty one, r still holds its result, which must not be reported as a
  // failure of the whole run.
  return r == cannotServe ? kResultOK : r;
}

int32_t CRemoteMIDIImpl::SendSongTimbreCtrlDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  const int32_t cannotServe = kResultStatusBase | 3;
  if (song >= 0) {
    // The timbres are asked for first because their answer tells whether the song is empty; the
    // control data is requested only when it is not.
    const int32_t r = SendSongTimbreDumpReq(song);
    // An empty song has nothing to report: it is received as empty, as in
    // the loop over every song below.
    if (r == cannotServe) return kResultOK;
    if (Failed(r)) return r;
    PauseKeepingLoop(50);
    return SendSongControlDumpReq(song);
  }
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = SendSongTimbreDumpReq(s);
    if (r == cannotServe) continue;  // an empty song: the next one
    if (Failed(r)) return r;         // no answer from this song means none from the rest
    r = SendSongControlDumpReq(s);
    if (Failed(r)) return r;
  }
  // The continue above leaves cannotServe in r, so it arrives here only when the last song was
  // empty.
  return r == cannotServe ? kResultOK : r;
}

int32_t CRemoteMIDIImpl::SendGlobalDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpGlobal, 0, -1), kGlobalDumpLength,
                 HeaderSig({kSXDump, kDumpGlobal}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendDrumkitDumpReq(eBankID bank, int32_t kit) {
  if (!mConnected) return kResultFailed;
  if (kit >= 0) {
    // Below 32 the kit number is the index and the bank gives the bank byte: kit 5 goes out as
    // index 5. From 32 on, DrumkitAddress replaces both values, and the caller's bank no longer
    // counts.
    uint8_t bankByte = DrumkitBankByte(bank);
    uint8_t index = static_cast<uint8_t>(kit);
    if (kit >= 32) DrumkitAddress(static_cast<uint32_t>(kit), &bankByte, &index);
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpDrumkit, bankByte, index), kDrumKitDumpTotal,
                   HeaderSig({kSXDump, kDumpDrumkit}), HeaderSig({kSXResult}), 0);
  }
  // There is no bank dump to ask for above bank 1. The 1 returned is not negative, so Failed does
  // not count it as a failure, though nothing was sent.
  if (bank > 1) return 1;
  auto one = [this](uint8_t bankByte) {
    return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpDrumkitBank, bankByte, -1),
                   DrumkitBankDumpTotal(bankByte), HeaderSig({kSXDump, kDumpDrumkitBank}),
                   HeaderSig({kSXResult}), 0);
  };
  if (bank >= 0) return one(DrumkitBankByte(bank));
  int32_t r = kResultOK;
  // A negative bank fetches both banks by their bank bytes. The expected total is worked out for
  // each, since it depends on that byte.
  for (uint8_t bankByte : {uint8_t{0x00}, uint8_t{0x40}}) {
    r = one(bankByte);
    if (Failed(r)) return r;
    PauseKeepingLoop(50);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendArpPatternDumpReq(int32_t pattern) {
  if (!mConnected) return kResultFailed;
  // All patterns come in one dump, so a negative pattern needs no loop as songs do.
  if (pattern >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpArpPattern, 0, pattern), kArpPatternDumpLength,
                   HeaderSig({kSXDump, kDumpArpPattern}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpArpPatternAll, 0, -1),
                 kArpPatternAllDumpTotal, HeaderSig({kSXDump, kDumpArpPatternAll}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSongControlDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  // This request has no form for all songs: a negative number sends nothing and returns 1, which
  // Failed does not count as a failure. SendSongEventDumpReq does the same.
  if (song < 0) return 1;
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpSongControl, 0, song),
                 kSongControlDumpTotal, HeaderSig({kSXDump, kDumpSongControl}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSongEventDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpSongEvent, 0, song), kSongEventDumpTotal,
                 HeaderSig({kSXDump, kDumpSongEvent}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSysEXFilter(eSysExStatCmd command, bool value) {
  // The return value is the result of the transfer, not the filter's setting; that arrives in
  // OnRcvSysEx, which puts it in mFilterValue. The value argument is not used for a query.
  if (command == eSysExStatQuery) {
    return Session(kSXAsk, 10, BuildSysExFilter(mGlobalChannel, kFilterQuery, 0), 10,
                   HeaderSig({kSXSysExFilter, kFilterAnswer}), HeaderSig({kSXResult}), 0);
  }
  // Setting the filter only sends: both signatures are empty, as no answer is awaited. A command
  // that is neither query nor set sends nothing and returns kResultOK.
  if (command == eSysExStatSet) {
    return Session(kSXSend, 10, BuildSysExFilter(mGlobalChannel, kFilterSet, value ? 1 : 0), 1,
                   SXSig(), SXSig(), 0);
  }
  return kResultOK;
}

// --- Writes and stores ----------------------------------------------------------------

int32_t CRemoteMIDIImpl::WriteRequest(uint8_t type, int32_t bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  // The answer is a result message. One with 0 after the function byte matches the success
  // signature; a result with another code matches only the shorter failure signature. The
  // instrument gets up to 20000 ms to answer.
  return Session(kSXAsk, 12,
                 BuildWriteRequest(mGlobalChannel, type, static_cast<uint8_t>(bank),
                                   static_cast<uint8_t>(index)),
                 10, HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}), 20000);
}

int32_t CRemoteMIDIImpl::StoreRequest(uint8_t type, uint8_t bankByte, uint32_t timeoutMs) {
  if (!mConnected) return kResultFailed;
  // The signatures work as in WriteRequest. The caller sets the timeout according to what is
  // stored.
  return Session(kSXAsk, 10, BuildStoreRequest(mGlobalChannel, type, bankByte), 10,
                 HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}), timeoutMs);
}

// Type 0 in a write request stands for a program, type 1 for a combi.
int32_t CRemoteMIDIImpl::SendProgWriteReq(eBankID bank, int32_t index) {
  return WriteRequest(0, bank, index);
}

int32_t CRemoteMIDIImpl::SendCombiWriteReq(eBankID bank, int32_t index) {
  return WriteRequest(1, bank, index);
}

int32_t CRemoteMIDIImpl::SendProgBankStoreReq(eBankID bank) {
  // A negative bank stores the four banks one after another, each with its own 10000 ms. After a
  // failure the remaining banks are not requested, but those before it already were.
  if (bank >= 0) return StoreRequest(kStoreProgramBank, static_cast<uint8_t>(bank), 10000);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) r = StoreRequest(kStoreProgramBank, static_cast<uint8_t>(b), 10000);
  return r;
}

int32_t CRemoteMIDIImpl::SendCombiBankStoreReq(eBankID bank) {
  // The same scheme as for program banks, over kCombiBankCount banks.
  if (bank >= 0) return StoreRequest(kStoreCombiBank, static_cast<uint8_t>(bank), 10000);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) {
    r = StoreRequest(kStoreCombiBank, static_cast<uint8_t>(b), 10000);
  }
  return r;
}

// These three stores take no bank, so the bank byte is 0; drumkits and arpeggio patterns each go
// in a single request rather than bank by bank.
int32_t CRemoteMIDIImpl::SendCurSongTimbreStoreReq() { return StoreRequest(kStoreSongTimbre, 0, 0); }
int32_t CRemoteMIDIImpl::SendDrumKitStoreBankReq() { return StoreRequest(kStoreDrumkits, 0, 10000); }
int32_t CRemoteMIDIImpl::SendArpPatStoreBankReq() { return StoreRequest(kStoreArpPatterns, 0, 10000); }

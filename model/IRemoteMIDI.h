#pragma once
// The instrument's MIDI link as one object (search, connection, every request,
// dump, write and parameter change, the progress window) and the callback
// through which it reports what it receives.
//
// Results: 0 success; 0x80000001 not connected or failed, 0x80000002
// cancelled, 0x80000003 another transfer is running, 0x80000004 no answer in
// time, 0x80000005 output queue full, 0xC00000xx the instrument's statuses.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MIDIDevKey.h"
#include "model/SectionTypes.h"
#include "model/SoundIndex.h"

// Defined with the message set.
struct DEVICEINQUIRYDATA;
struct MODEANDSTATE;

// How user banks are selected by bank select.
enum BankMap : int32_t {
  kBankMapCC0Zero = 0,  // CC0 = 0
  kBankMapCC0_63 = 1,   // CC0 = 63
};

namespace Z52407 {

// Commands of the SysEx filter message that the link sends.
enum eSysExStatCmd : int32_t {
  eSysExStatQuery = 0,
  eSysExStatSet = 2,
};

class IRemoteMIDI;

// Called on the MIDI receive thread with the input locked, only for whole,
// well-formed messages of the connected input: every field a report carries
// was a data byte (0..0x7F) on the wire. The dump, mode-and-state and
// parameter reports answer 0 or a negative result, which ends a transfer
// waiting for that message. Dumps carry the unpacked data, without header
// and F7, as long as it arrived: the callback checks it against its record.
class IRemoteMIDICallback {
public:
  virtual ~IRemoteMIDICallback() = default;
  // Every channel or system message after the link's own tracking; one with a
  // status byte where a data byte belongs is no message and is not reported.
  virtual int32_t OnRcvShortMsg(IRemoteMIDI* link, int64_t time, const void* bytes,
                                uint32_t length, eChgSource source) = 0;
  // On the global channel in the program and combination modes; song select
  // in multi mode. bank -1: unknown (in combination mode before any bank
  // select since the connect or the last change of mode).
  virtual int32_t OnRcvProgramChange(IRemoteMIDI* link, eBankID bank, uint32_t program) = 0;
  // The reply as parsed, valid during the call; the link has stored it.
  virtual int32_t OnRcvModeAndState(IRemoteMIDI* link, const MODEANDSTATE* state) = 0;
  virtual int32_t OnRcvCurProgDump(IRemoteMIDI* link, const void* bytes, uint32_t length) = 0;
  // Banks 0-3; index -1: the whole bank.
  virtual int32_t OnRcvProgDump(IRemoteMIDI* link, eBankID bank, int32_t index,
                                const void* bytes, uint32_t length) = 0;
  virtual int32_t OnRcvCurCombiDump(IRemoteMIDI* link, const void* bytes, uint32_t length) = 0;
  // index -1: the whole bank. Every bank the bank byte names is reported
  // (bytes 0x40 and above as banks 7 and above): whether the memory has room
  // for it is the callback's to decide, and to answer.
  virtual int32_t OnRcvCombiDump(IRemoteMIDI* link, eBankID bank, int32_t index,
                                 const void* bytes, uint32_t length) = 0;
  virtual int32_t OnRcvCurSongTimbreDump(IRemoteMIDI* link, const void* bytes,
                                         uint32_t length) = 0;
  virtual int32_t OnRcvSongTimbreDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                                      uint32_t length) = 0;
  virtual int32_t OnRcvSongCtrlDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                                    uint32_t length) = 0;
  virtual int32_t OnRcvSongEventDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                                     uint32_t length) = 0;
  virtual int32_t OnRcvGlobalDump(IRemoteMIDI* link, const void* bytes, uint32_t length) = 0;
  // Bank 0 (kits 0-31) or 1 (kits 32-47, as 0-15); kit -1: the whole bank.
  virtual int32_t OnRcvDrumkitDump(IRemoteMIDI* link, eBankID bank, int32_t kit,
                                   const void* bytes, uint32_t length) = 0;
  // Patterns 0-639; -1: every pattern.
  virtual int32_t OnRcvArpPatternDump(IRemoteMIDI* link, int32_t pattern, const void* bytes,
                                      uint32_t length) = 0;
  // volume 0..0x3FFF
  virtual int32_t OnRcvMasterVolumeChange(IRemoteMIDI* link, uint32_t volume) = 0;
  virtual int32_t OnRcvModeChange(IRemoteMIDI* link, eMode mode) = 0;
  // kind: the sending section's mode byte; id: the low 16 bits of the parameter id.
  virtual int32_t OnRcvParamChange(IRemoteMIDI* link, uint8_t kind, int32_t id,
                                   int32_t value) = 0;
  virtual int32_t OnRcvDrumkitParamChange(IRemoteMIDI* link, uint32_t kit, uint32_t key,
                                          int32_t parameter, int32_t value) = 0;
  virtual int32_t OnRcvArpPatternParamChange(IRemoteMIDI* link, uint32_t pattern,
                                             int32_t parameter, uint32_t step, int32_t value,
                                             int32_t selector) = 0;
  // Not called: the link keeps the instrument's filter setting itself.
  virtual int32_t OnRcvSysExFilter(IRemoteMIDI* link, int32_t value) = 0;
  // A track's program change while a song runs in multi mode; bank -1: unknown.
  virtual void OnRcvTimbreSound(IRemoteMIDI* link, int32_t mode, int32_t track, int32_t bank,
                                int32_t program) = 0;
  // The MIDI channel of a track.
  virtual int32_t GetCurTimbreMIDICh(IRemoteMIDI* link, int32_t mode, int32_t track) = 0;
  // status 0xFA, 0xFB or 0xFC.
  virtual void OnRcvPlayStopContinue(IRemoteMIDI* link, int32_t status, bool running,
                                     bool wasRunning) = 0;
};

class IRemoteMIDI {
public:
  virtual ~IRemoteMIDI() = default;

  // Progress window (main thread).
  virtual bool UIActivate() = 0;
  virtual void UIDeactivate() = 0;
  virtual bool UIIsActive() const = 0;
  virtual bool UIIsAborted() const = 0;
  // Any thread: cancels the transfer in progress as the window's Cancel does.
  virtual void UICancel() = 0;
  virtual bool UIConfigure(const char* text, uint32_t total, uint32_t scale,
                           uint32_t offset) = 0;
  virtual void UIProgress(uint32_t total, uint32_t position, const char* text) = 0;
  virtual int32_t UIWait(uint32_t ms) = 0;

  // Connection (main thread): the search, by one port name, by the input's and
  // the output's names.
  virtual bool Connect(IRemoteMIDICallback* callback, bool standalone) = 0;
  virtual bool Connect(IRemoteMIDICallback* callback, bool standalone,
                       std::string portName) = 0;
  virtual bool Connect(IRemoteMIDICallback* callback, bool standalone, std::string inputName,
                       std::string outputName) = 0;
  virtual void Disconnect() = 0;
  // Copies into each non-null argument, each record whole (the receive thread
  // may be replacing them); answers the connected flag.
  virtual bool GetConnectionState(MIDIDevKey* output, MIDIDevKey* input,
                                  DEVICEINQUIRYDATA* identity,
                                  MODEANDSTATE* modeAndState) const = 0;
  // Whether the connected instrument's ports are still among the system's:
  // false once it is unplugged, and while not connected (main thread).
  virtual bool InstrumentPresent() const = 0;

  // State.
  virtual void OnModeChanged() = 0;
  virtual void OnReinitialized() = 0;
  virtual eMode GetMode() const = 0;
  // Bank in the low byte, program in the high byte.
  virtual uint16_t GetBnkPgmPair() const = 0;
  virtual int32_t GetGlobalChannel() const = 0;
  // A copy of the record taken at the call, which the next call replaces;
  // for the main thread.
  virtual const MODEANDSTATE* GetModeAndState() const = 0;
  virtual BankMap GetBankMap() = 0;
  virtual void SetBankMap(BankMap map) = 0;
  virtual void SetGlobalChannel(int32_t channel) = 0;
  virtual eDevType GetDevType() = 0;
  virtual void SetPrgChgToGUI(bool on) = 0;
  virtual bool GetSongRunning() = 0;
  virtual int32_t GetSystemVersion() const = 0;
  virtual int32_t HasEXBVortane() const = 0;
  virtual bool HasEXBQ512() const = 0;
  virtual bool HasEXBFireWire() const = 0;
  virtual void Fake_FullOption() = 0;

  // Channel messages and requests.
  virtual int32_t SendShortMsg(int64_t time, const void* bytes, uint32_t length) = 0;
  // Bank select and program change on the global channel (song select in
  // multi mode), as the link's mode has them; a bank the mode does not have
  // gives 0x80000001. Not connected: the remembered pair is updated, nothing
  // is sent, 0.
  virtual int32_t SendProgramChange(eBankID bank, uint32_t program) = 0;
  virtual int32_t SendModeAndStateReq() = 0;
  virtual int32_t SendCurProgDumpReq() = 0;
  virtual int32_t SendProgDumpReq(eBankID bank, int32_t index) = 0;
  virtual int32_t SendCurCombiDumpReq() = 0;
  virtual int32_t SendCombiDumpReq(eBankID bank, int32_t index) = 0;
  virtual int32_t SendCurSongTimbreDumpReq() = 0;
  virtual int32_t SendSongTimbreDumpReq(int32_t song) = 0;
  virtual int32_t SendSongTimbreCtrlDumpReq(int32_t song) = 0;
  virtual int32_t SendGlobalDumpReq() = 0;
  virtual int32_t SendDrumkitDumpReq(eBankID bank, int32_t kit) = 0;
  virtual int32_t SendArpPatternDump(int32_t pattern, const void* bytes, uint32_t length,
                                     bool store) = 0;
  virtual int32_t SendArpPatternDumpReq(int32_t pattern) = 0;
  virtual int32_t SendSongControlDumpReq(int32_t song) = 0;
  virtual int32_t SendSongEventDumpReq(int32_t song) = 0;
  // The query waits for the instrument's answer, the set does not; neither
  // asks for the connection, only for the worker a connect started. Other
  // commands send nothing and give 0.
  virtual int32_t SendSysEXFilter(eSysExStatCmd command, bool value) = 0;

  // Writes and stores.
  virtual int32_t SendProgWriteReq(eBankID bank, int32_t index) = 0;
  virtual int32_t SendCombiWriteReq(eBankID bank, int32_t index) = 0;
  virtual int32_t SendProgBankStoreReq(eBankID bank) = 0;
  virtual int32_t SendCombiBankStoreReq(eBankID bank) = 0;
  virtual int32_t SendCurSongTimbreStoreReq() = 0;
  virtual int32_t SendDrumKitStoreBankReq() = 0;
  virtual int32_t SendArpPatStoreBankReq() = 0;

  // Dumps. A record of fixed size leaves whole and alone: exactly its size
  // (or the bank's) is sent from the caller's buffer, whatever the buffer's
  // length, and a null buffer or one shorter than the record is refused with
  // 0x80000001 before anything is sent.
  virtual int32_t SendCurProgDump(const void* bytes, uint32_t length) = 0;
  virtual int32_t SendProgDump(eBankID bank, int32_t index, const void* bytes, uint32_t length,
                               bool write) = 0;
  virtual int32_t SendCurCombiDump(const void* bytes, uint32_t length) = 0;
  virtual int32_t SendCombiDump(eBankID bank, int32_t index, const void* bytes,
                                uint32_t length, bool write) = 0;
  virtual int32_t SendCurSongTimbreDump(const void* bytes, uint32_t length) = 0;
  virtual int32_t SendSongSetDump(int32_t song, const void* timbres, uint32_t timbresLength,
                                  const void* control, uint32_t controlLength,
                                  const void* events, uint32_t eventsLength, bool newSong) = 0;
  virtual int32_t SendSongTimbreDump(int32_t song, const void* bytes, uint32_t length) = 0;
  virtual int32_t SendSongControlDump(int32_t song, const void* bytes, uint32_t length) = 0;
  virtual int32_t SendSongEventDump(int32_t song, const void* bytes, uint32_t length) = 0;
  // A one-byte control dump: 0 whatever the instrument answers, but the
  // failure of the transfer itself (not connected, busy, cancelled, no answer).
  virtual int32_t SendSongDeleteDump(int32_t song, const void* data) = 0;
  virtual int32_t SendGlobalDump(const void* bytes, uint32_t length) = 0;
  virtual int32_t SendDrumkitDump(eBankID bank, int32_t kit, const void* bytes,
                                  uint32_t length, bool store) = 0;

  // Single changes.
  virtual int32_t SendMasterVolumeChange(uint32_t volume) = 0;
  virtual int32_t SendGMSystemOn() = 0;
  // The mode becomes the link's mode even when nothing can be sent.
  virtual int32_t SendModeChange(uint8_t mode) = 0;
  // kind: the sending section's mode byte; value: the raw value.
  virtual int32_t SendParamChange(uint8_t kind, int32_t id, int32_t value) = 0;
  // Sent in the global and drum-kit modes only; in any other mode 0, nothing sent.
  virtual int32_t SendDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter,
                                         int32_t value) = 0;
  // Sent in the global and arpeggio-pattern modes only; in any other mode 0,
  // nothing sent. The selector travels as a data byte (its low 7 bits).
  virtual int32_t SendArpPatternParamChange(uint32_t pattern, int32_t parameter,
                                            uint32_t step, int32_t value,
                                            int32_t selector) = 0;

  // The instrument ports of the last enumeration.
  virtual std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() = 0;
  virtual std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() = 0;
};

// Creates the link; the caller deletes it through the interface.
IRemoteMIDI* RemoteMIDICreate();

}  // namespace Z52407

/*
 * Stands in for the link wherever code takes the IRemoteMIDI interface. A test first chooses the
 * conditions (send result, connection, song running), then runs the code under test, then reads
 * Calls or ParamChanges. The list and the kept state are guarded by one mutex and reach the test
 * as copies. The choices a test makes through the methods declared here alone leave no entry,
 * while the interface's own setters do.
 */
#pragma once
// A MIDI link for tests that sends nothing: it records every send it is asked
// for, in order, and answers with a result the test chooses. It keeps the small
// state a section reads back (mode, global channel, bank map, connection).
// Safe to call from any thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "model/IRemoteMIDI.h"

// Starts out disconnected, in eModeCombiPlay, on channel 0, with every send answered 0.
class RecordingRemoteMIDI : public Z52407::IRemoteMIDI {
public:
  // One recorded operation: its name, its integer arguments in order and the
  // bytes it was given (the first buffer of a dump; a short message's bytes).
  struct Call {
    // The method's name without its class, the same for all three Connect overloads.
    std::string name;
    // Flags are stored as 0 or 1 and enumerators as their numbers. The order is the method's own
    // parameter order, leaving out pointers and a few values such as port names.
    std::vector<int64_t> args;
    // A copy, so it can be compared after the sender has released its buffer. Empty for operations
    // without data.
    std::vector<uint8_t> bytes;
  };
  // A parameter change in its original types, so tests need not pick it out of the widened
  // arguments.
  struct ParamChange {
    uint8_t kind;
    int32_t id;
    int32_t value;
    // The memberwise comparison lets a test compare a whole list of changes with an expected one.
    bool operator==(const ParamChange&) const = default;
  };

  // Every recorded operation, oldest first.
  std::vector<Call> Calls() const;
  // The SendParamChange calls alone.
  std::vector<ParamChange> ParamChanges() const;
  // Forgets the calls but keeps the chosen answers and the remembered state.
  void Clear();
  // What every Send... operation answers from now on (0 by default).
  void SetSendResult(int32_t result);
  // Changes the connection without a "Connect" or "Disconnect" entry, for tests that need a state
  // rather than the act of connecting.
  void SetConnected(bool connected);
  // What GetSongRunning answers (the sequencer's state).
  void SetSongRunning(bool running);

  // The progress operations do nothing and are not recorded.
  bool UIActivate() override;
  void UIDeactivate() override;
  bool UIIsActive() const override;
  bool UIIsAborted() const override;
  void UICancel() override;
  bool UIConfigure(const char* text, uint32_t total, uint32_t scale, uint32_t offset) override;
  void UIProgress(uint32_t total, uint32_t position, const char* text) override;
  int32_t UIWait(uint32_t ms) override;

  // The callback is ignored, so a test that needs incoming messages has to call the callback
  // itself.
  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone) override;
  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone,
               std::string portName) override;
  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone, std::string inputName,
               std::string outputName) override;
  void Disconnect() override;
  // Answers with the connection flag and writes nothing through the pointers; a caller's variables
  // keep their earlier values.
  bool GetConnectionState(MIDIDevKey* output, MIDIDevKey* input, DEVICEINQUIRYDATA* identity,
                          MODEANDSTATE* modeAndState) const override;
  // Present while connected.
  bool InstrumentPresent() const override;

  void OnModeChanged() override;
  void OnReinitialized() override;
  // Follows the last SendModeChange, not OnModeChanged, which is only recorded.
  eMode GetMode() const override;
  uint16_t GetBnkPgmPair() const override;
  int32_t GetGlobalChannel() const override;
  // Null at all times, so code that uses it has to cope with a missing state.
  const MODEANDSTATE* GetModeAndState() const override;
  BankMap GetBankMap() override;
  // GetBankMap may return something other than the value given here, as unknown maps are folded
  // into the zero one.
  void SetBankMap(BankMap map) override;
  void SetGlobalChannel(int32_t channel) override;
  // This and the version and expansion queries give constants; no setter changes them.
  eDevType GetDevType() override;
  void SetPrgChgToGUI(bool on) override;
  bool GetSongRunning() override;
  int32_t GetSystemVersion() const override;
  int32_t HasEXBVortane() const override;
  bool HasEXBQ512() const override;
  bool HasEXBFireWire() const override;
  void Fake_FullOption() override;

  // From here on each send adds one entry and returns the chosen result at once. Requests bring no
  // dump in reply.
  int32_t SendShortMsg(int64_t time, const void* bytes, uint32_t length) override;
  int32_t SendProgramChange(Z52407::eBankID bank, uint32_t program) override;
  int32_t SendModeAndStateReq() override;
  int32_t SendCurProgDumpReq() override;
  int32_t SendProgDumpReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCurCombiDumpReq() override;
  int32_t SendCombiDumpReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCurSongTimbreDumpReq() override;
  int32_t SendSongTimbreDumpReq(int32_t song) override;
  int32_t SendSongTimbreCtrlDumpReq(int32_t song) override;
  int32_t SendGlobalDumpReq() override;
  int32_t SendDrumkitDumpReq(Z52407::eBankID bank, int32_t kit) override;
  int32_t SendArpPatternDump(int32_t pattern, const void* bytes, uint32_t length,
                             bool store) override;
  int32_t SendArpPatternDumpReq(int32_t pattern) override;
  int32_t SendSongControlDumpReq(int32_t song) override;
  int32_t SendSongEventDumpReq(int32_t song) override;
  int32_t SendSysEXFilter(Z52407::eSysExStatCmd command, bool value) override;

  // Requests to write or store are recorded only; no memory is kept here that they could change.
  int32_t SendProgWriteReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCombiWriteReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendProgBankStoreReq(Z52407::eBankID bank) override;
  int32_t SendCombiBankStoreReq(Z52407::eBankID bank) override;
  int32_t SendCurSongTimbreStoreReq() override;
  int32_t SendDrumKitStoreBankReq() override;
  int32_t SendArpPatStoreBankReq() override;

  int32_t SendCurProgDump(const void* bytes, uint32_t length) override;
  int32_t SendProgDump(Z52407::eBankID bank, int32_t index, const void* bytes, uint32_t length,
                       bool write) override;
  int32_t SendCurCombiDump(const void* bytes, uint32_t length) override;
  int32_t SendCombiDump(Z52407::eBankID bank, int32_t index, const void* bytes,
                        uint32_t length, bool write) override;
  int32_t SendCurSongTimbreDump(const void* bytes, uint32_t length) override;
  // Of the three buffers only the timbres are copied into the entry; the other two are represented
  // by their lengths.
  int32_t SendSongSetDump(int32_t song, const void* timbres, uint32_t timbresLength,
                          const void* control, uint32_t controlLength, const void* events,
                          uint32_t eventsLength, bool newSong) override;
  int32_t SendSongTimbreDump(int32_t song, const void* bytes, uint32_t length) override;
  int32_t SendSongControlDump(int32_t song, const void* bytes, uint32_t length) override;
  int32_t SendSongEventDump(int32_t song, const void* bytes, uint32_t length) override;
  int32_t SendSongDeleteDump(int32_t song, const void* data) override;
  int32_t SendGlobalDump(const void* bytes, uint32_t length) override;
  int32_t SendDrumkitDump(Z52407::eBankID bank, int32_t kit, const void* bytes, uint32_t length,
                          bool store) override;

  int32_t SendMasterVolumeChange(uint32_t volume) override;
  int32_t SendGMSystemOn() override;
  // The one send that also changes kept state: GetMode returns this mode afterwards, whatever the
  // send result.
  int32_t SendModeChange(uint8_t mode) override;
  int32_t SendParamChange(uint8_t kind, int32_t id, int32_t value) override;
  int32_t SendDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter,
                                 int32_t value) override;
  int32_t SendArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                    int32_t value, int32_t selector) override;

  // Both port lists start empty, and a test can fill them through the returned pointers.
  std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override;
  std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override;

private:
  // Records the call and answers the chosen send result.
  int32_t Record(const char* name, std::vector<int64_t> args, const void* bytes = nullptr,
                 uint32_t length = 0);

  // Guards the list and the plain values below, but not the two port lists. It is mutable so that
  // const getters can lock it, and not recursive, so a method has to release it before calling
  // Record or a locking setter.
  mutable std::mutex mLock;
  std::vector<Call> mCalls;
  // One result for all sends; they cannot be made to fail one by one by name.
  int32_t mSendResult = 0;
  bool mConnected = false;
  bool mSongRunning = false;
  // Changed by SendModeChange alone.
  eMode mMode = eModeCombiPlay;
  int32_t mGlobalChannel = 0;
  BankMap mBankMap = kBankMapCC0Zero;
  // Handed out by pointer, so these objects must stay in place for as long as callers use them.
  std::vector<MIDIDevKey> mInputs;
  std::vector<MIDIDevKey> mOutputs;
};

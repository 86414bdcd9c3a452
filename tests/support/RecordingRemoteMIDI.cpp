/*
 * Turns every send into an entry in a list and answers it with one stored result, so a test can
 * drive code that expects a live link and then look at what it asked for. Record is the single way
 * into the list and takes the mutex itself, so no method may call it with that mutex held. A few
 * setters and SendModeChange also update the state that the getters return. Nothing is delivered
 * back: the callback given to Connect is neither kept nor called. The user interface operations
 * and the queries about the instrument give fixed answers and leave no entry.
 */
#include "tests/support/RecordingRemoteMIDI.h"

using Z52407::eBankID;

std::vector<RecordingRemoteMIDI::Call> RecordingRemoteMIDI::Calls() const {
  // The copy is taken under the lock, so the test's list stays as it was while other threads go on
  // sending.
  std::lock_guard<std::mutex> guard(mLock);
  return mCalls;
}

std::vector<RecordingRemoteMIDI::ParamChange> RecordingRemoteMIDI::ParamChanges() const {
  std::lock_guard<std::mutex> guard(mLock);
  std::vector<ParamChange> changes;
  for (const Call& call : mCalls) {
    // The exact name leaves out the drum kit and arpeggio pattern changes, which have other
    // arguments.
    if (call.name == "SendParamChange") {
      // The positions follow the order in which SendParamChange records kind, id and value; change
      // both together. The casts lose nothing, because the values had these types before they were
      // widened: kind 1, id 5, value -3 comes back the same.
      changes.push_back({static_cast<uint8_t>(call.args[0]), static_cast<int32_t>(call.args[1]),
                         static_cast<int32_t>(call.args[2])});
    }
  }
  return changes;
}

void RecordingRemoteMIDI::Clear() {
  std::lock_guard<std::mutex> guard(mLock);
  // Only the list is emptied. The send result, connection, mode, channel and bank map stay, so a
  // test that needs a fresh start for those has to set them.
  mCalls.clear();
}

void RecordingRemoteMIDI::SetSendResult(int32_t result) {
  std::lock_guard<std::mutex> guard(mLock);
  // Holds for every later send until it is set again; it is not used up by one call.
  mSendResult = result;
}

void RecordingRemoteMIDI::SetConnected(bool connected) {
  std::lock_guard<std::mutex> guard(mLock);
  mConnected = connected;
}

// Adds one entry and reads the send result under the same lock. The entry is added whatever the
// result is, so a send that is answered with a failure can still be found in the list.
int32_t RecordingRemoteMIDI::Record(const char* name, std::vector<int64_t> args,
                                    const void* bytes, uint32_t length) {
  std::lock_guard<std::mutex> guard(mLock);
  Call call{name, std::move(args), {}};
  // A null buffer or a length of 0 leaves the bytes empty. Where the operation also passes its
  // length as an argument, that number is still recorded.
  if (bytes && length) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    call.bytes.assign(b, b + length);
  }
  mCalls.push_back(std::move(call));
  return mSendResult;
}

// The progress window is played as one that opens and configures successfully, but never reports
// itself active or aborted, so code that polls for a cancel carries on.
bool RecordingRemoteMIDI::UIActivate() { return true; }
void RecordingRemoteMIDI::UIDeactivate() {}
bool RecordingRemoteMIDI::UIIsActive() const { return false; }
bool RecordingRemoteMIDI::UIIsAborted() const { return false; }
void RecordingRemoteMIDI::UICancel() {}
bool RecordingRemoteMIDI::UIConfigure(const char*, uint32_t, uint32_t, uint32_t) { return true; }
void RecordingRemoteMIDI::UIProgress(uint32_t, uint32_t, const char*) {}
// Returns at once without waiting, so tests lose no time here.
int32_t RecordingRemoteMIDI::UIWait(uint32_t) { return 0; }

bool RecordingRemoteMIDI::Connect(Z52407::IRemoteMIDICallback*, bool standalone) {
  // Record locks and unlocks before SetConnected locks again; holding the mutex across both would
  // deadlock. The send result does not matter: connecting succeeds even when sends are set to
  // fail.
  Record("Connect", {standalone});
  SetConnected(true);
  return true;
}

bool RecordingRemoteMIDI::Connect(Z52407::IRemoteMIDICallback* callback, bool standalone,
                                  std::string) {
  // The port name is dropped and the call passed on, so each overload leaves the same single
  // "Connect" entry with the standalone flag as its only argument.
  return Connect(callback, standalone);
}

bool RecordingRemoteMIDI::Connect(Z52407::IRemoteMIDICallback* callback, bool standalone,
                                  std::string, std::string) {
  return Connect(callback, standalone);
}

void RecordingRemoteMIDI::Disconnect() {
  // Recorded even when there was no connection, so repeated calls show up as repeated entries.
  Record("Disconnect", {});
  SetConnected(false);
}

bool RecordingRemoteMIDI::GetConnectionState(MIDIDevKey*, MIDIDevKey*, DEVICEINQUIRYDATA*,
                                             MODEANDSTATE*) const {
  // The four output parameters are left untouched; only the returned flag tells anything.
  std::lock_guard<std::mutex> guard(mLock);
  return mConnected;
}

bool RecordingRemoteMIDI::InstrumentPresent() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mConnected;
}

// The answer is dropped, as these notifications return nothing.
void RecordingRemoteMIDI::OnModeChanged() { Record("OnModeChanged", {}); }
void RecordingRemoteMIDI::OnReinitialized() { Record("OnReinitialized", {}); }

eMode RecordingRemoteMIDI::GetMode() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mMode;
}

uint16_t RecordingRemoteMIDI::GetBnkPgmPair() const { return 0; }

int32_t RecordingRemoteMIDI::GetGlobalChannel() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mGlobalChannel;
}

// There is no such structure to point to, so the caller gets null whatever the mode or connection.
const MODEANDSTATE* RecordingRemoteMIDI::GetModeAndState() const { return nullptr; }

BankMap RecordingRemoteMIDI::GetBankMap() {
  std::lock_guard<std::mutex> guard(mLock);
  return mBankMap;
}

void RecordingRemoteMIDI::SetBankMap(BankMap map) {
  // Recorded before the lock is taken, because Record takes the same mutex.
  Record("SetBankMap", {map});
  std::lock_guard<std::mutex> guard(mLock);
  // The entry holds the map as it was asked for, while the value kept is one of two: anything
  // other than kBankMapCC0_63 becomes kBankMapCC0Zero.
  mBankMap = map == kBankMapCC0_63 ? kBankMapCC0_63 : kBankMapCC0Zero;
}

void RecordingRemoteMIDI::SetGlobalChannel(int32_t channel) {
  Record("SetGlobalChannel", {channel});
  // The channel is stored without a range check, and GetGlobalChannel returns it unchanged.
  std::lock_guard<std::mutex> guard(mLock);
  mGlobalChannel = channel;
}

eDevType RecordingRemoteMIDI::GetDevType() { return kDevTypeOther; }
void RecordingRemoteMIDI::SetPrgChgToGUI(bool on) { Record("SetPrgChgToGUI", {on}); }
void RecordingRemoteMIDI::SetSongRunning(bool running) {
  // Sets up a test's conditions, so it leaves no entry in the list.
  std::lock_guard<std::mutex> lock(mLock);
  mSongRunning = running;
}

bool RecordingRemoteMIDI::GetSongRunning() {
  std::lock_guard<std::mutex> lock(mLock);
  return mSongRunning;
}
// The version and the expansion boards are reported as absent, and Fake_FullOption does not change
// that.
int32_t RecordingRemoteMIDI::GetSystemVersion() const { return 0; }
int32_t RecordingRemoteMIDI::HasEXBVortane() const { return 0; }
bool RecordingRemoteMIDI::HasEXBQ512() const { return false; }
bool RecordingRemoteMIDI::HasEXBFireWire() const { return false; }
void RecordingRemoteMIDI::Fake_FullOption() {}

int32_t RecordingRemoteMIDI::SendShortMsg(int64_t time, const void* bytes, uint32_t length) {
  // The length is not among the arguments; a test takes it from the size of the recorded bytes.
  return Record("SendShortMsg", {time}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendProgramChange(eBankID bank, uint32_t program) {
  return Record("SendProgramChange", {bank, program});
}
int32_t RecordingRemoteMIDI::SendModeAndStateReq() { return Record("SendModeAndStateReq", {}); }
int32_t RecordingRemoteMIDI::SendCurProgDumpReq() { return Record("SendCurProgDumpReq", {}); }
int32_t RecordingRemoteMIDI::SendProgDumpReq(eBankID bank, int32_t index) {
  // Bank and index are recorded as given, negative values included, with no check that they name a
  // stored program.
  return Record("SendProgDumpReq", {bank, index});
}
int32_t RecordingRemoteMIDI::SendCurCombiDumpReq() { return Record("SendCurCombiDumpReq", {}); }
int32_t RecordingRemoteMIDI::SendCombiDumpReq(eBankID bank, int32_t index) {
  return Record("SendCombiDumpReq", {bank, index});
}
int32_t RecordingRemoteMIDI::SendCurSongTimbreDumpReq() {
  return Record("SendCurSongTimbreDumpReq", {});
}
int32_t RecordingRemoteMIDI::SendSongTimbreDumpReq(int32_t song) {
  return Record("SendSongTimbreDumpReq", {song});
}
int32_t RecordingRemoteMIDI::SendSongTimbreCtrlDumpReq(int32_t song) {
  return Record("SendSongTimbreCtrlDumpReq", {song});
}
int32_t RecordingRemoteMIDI::SendGlobalDumpReq() { return Record("SendGlobalDumpReq", {}); }
int32_t RecordingRemoteMIDI::SendDrumkitDumpReq(eBankID bank, int32_t kit) {
  return Record("SendDrumkitDumpReq", {bank, kit});
}
int32_t RecordingRemoteMIDI::SendArpPatternDump(int32_t pattern, const void* bytes,
                                                uint32_t length, bool store) {
  // The arguments are the pattern and the store flag, without the length, unlike the program,
  // combination and drum kit dumps.
  return Record("SendArpPatternDump", {pattern, store}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendArpPatternDumpReq(int32_t pattern) {
  return Record("SendArpPatternDumpReq", {pattern});
}
int32_t RecordingRemoteMIDI::SendSongControlDumpReq(int32_t song) {
  return Record("SendSongControlDumpReq", {song});
}
int32_t RecordingRemoteMIDI::SendSongEventDumpReq(int32_t song) {
  return Record("SendSongEventDumpReq", {song});
}
int32_t RecordingRemoteMIDI::SendSysEXFilter(Z52407::eSysExStatCmd command, bool value) {
  return Record("SendSysEXFilter", {command, value});
}

int32_t RecordingRemoteMIDI::SendProgWriteReq(eBankID bank, int32_t index) {
  // Write and store requests carry no sound data, so their entries have empty bytes.
  return Record("SendProgWriteReq", {bank, index});
}
int32_t RecordingRemoteMIDI::SendCombiWriteReq(eBankID bank, int32_t index) {
  return Record("SendCombiWriteReq", {bank, index});
}
int32_t RecordingRemoteMIDI::SendProgBankStoreReq(eBankID bank) {
  return Record("SendProgBankStoreReq", {bank});
}
int32_t RecordingRemoteMIDI::SendCombiBankStoreReq(eBankID bank) {
  return Record("SendCombiBankStoreReq", {bank});
}
int32_t RecordingRemoteMIDI::SendCurSongTimbreStoreReq() {
  return Record("SendCurSongTimbreStoreReq", {});
}
int32_t RecordingRemoteMIDI::SendDrumKitStoreBankReq() {
  return Record("SendDrumKitStoreBankReq", {});
}
int32_t RecordingRemoteMIDI::SendArpPatStoreBankReq() {
  return Record("SendArpPatStoreBankReq", {});
}

int32_t RecordingRemoteMIDI::SendCurProgDump(const void* bytes, uint32_t length) {
  return Record("SendCurProgDump", {length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendProgDump(eBankID bank, int32_t index, const void* bytes,
                                          uint32_t length, bool write) {
  // The arguments are bank, index, length and write in that order, so the write flag is args[3],
  // as 0 or 1.
  return Record("SendProgDump", {bank, index, length, write}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendCurCombiDump(const void* bytes, uint32_t length) {
  return Record("SendCurCombiDump", {length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendCombiDump(eBankID bank, int32_t index, const void* bytes,
                                           uint32_t length, bool write) {
  return Record("SendCombiDump", {bank, index, length, write}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendCurSongTimbreDump(const void* bytes, uint32_t length) {
  return Record("SendCurSongTimbreDump", {length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendSongSetDump(int32_t song, const void* timbres,
                                             uint32_t timbresLength, const void*,
                                             uint32_t controlLength, const void*,
                                             uint32_t eventsLength, bool newSong) {
  // Only the timbres are copied. Of the control and event data just the lengths are kept, as
  // args[2] and args[3], so a test can check their sizes but not their content.
  return Record("SendSongSetDump", {song, timbresLength, controlLength, eventsLength, newSong},
                timbres, timbresLength);
}
int32_t RecordingRemoteMIDI::SendSongTimbreDump(int32_t song, const void* bytes,
                                                uint32_t length) {
  return Record("SendSongTimbreDump", {song, length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendSongControlDump(int32_t song, const void* bytes,
                                                 uint32_t length) {
  return Record("SendSongControlDump", {song, length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendSongEventDump(int32_t song, const void* bytes,
                                               uint32_t length) {
  return Record("SendSongEventDump", {song, length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendSongDeleteDump(int32_t song, const void*) {
  // The data pointer comes without a length, so it is left out of the entry.
  return Record("SendSongDeleteDump", {song});
}
int32_t RecordingRemoteMIDI::SendGlobalDump(const void* bytes, uint32_t length) {
  return Record("SendGlobalDump", {length}, bytes, length);
}
int32_t RecordingRemoteMIDI::SendDrumkitDump(eBankID bank, int32_t kit, const void* bytes,
                                             uint32_t length, bool store) {
  return Record("SendDrumkitDump", {bank, kit, length, store}, bytes, length);
}

int32_t RecordingRemoteMIDI::SendMasterVolumeChange(uint32_t volume) {
  return Record("SendMasterVolumeChange", {volume});
}
int32_t RecordingRemoteMIDI::SendGMSystemOn() { return Record("SendGMSystemOn", {}); }
int32_t RecordingRemoteMIDI::SendModeChange(uint8_t mode) {
  {
    // The lock ends with this block, before Record takes it again. As the mode is set first, a
    // thread that finds the entry in the list also reads the new mode. The mode changes even when
    // the send is answered with a failure.
    std::lock_guard<std::mutex> guard(mLock);
    mMode = static_cast<eMode>(mode);
  }
  return Record("SendModeChange", {mode});
}
int32_t RecordingRemoteMIDI::SendParamChange(uint8_t kind, int32_t id, int32_t value) {
  // ParamChanges reads these three by position.
  return Record("SendParamChange", {kind, id, value});
}
int32_t RecordingRemoteMIDI::SendDrumkitParamChange(uint32_t kit, uint32_t key,
                                                    int32_t parameter, int32_t value) {
  return Record("SendDrumkitParamChange", {kit, key, parameter, value});
}
int32_t RecordingRemoteMIDI::SendArpPatternParamChange(uint32_t pattern, int32_t parameter,
                                                       uint32_t step, int32_t value,
                                                       int32_t selector) {
  return Record("SendArpPatternParamChange", {pattern, parameter, step, value, selector});
}

// The caller gets the member itself, not a copy, so what it adds stays for the next call. The
// pointer is good as long as this object lives.
std::vector<MIDIDevKey>* RecordingRemoteMIDI::GetMIDIInKeyDevArray() { return &mInputs; }
std::vector<MIDIDevKey>* RecordingRemoteMIDI::GetMIDIOutKeyDevArray() { return &mOutputs; }

#pragma once
// The remote-instrument object as the editor, the plug-in effect and the
// sections see it, and the observers it tells about the instrument. Sections
// find this face with a checked cast of their host proxy and do without it
// when the cast gives nothing.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "foundation/MIDIDevKey.h"
#include "model/SectionTypes.h"
#include "model/SoundIndex.h"

class CHfcWindow;
class CStringConverterEnumDKit;
struct DEVICEINQUIRYDATA;
struct MODEANDSTATE;

namespace Z52407 {

class IBankList;
class ISection;
class ISoundSection;
class IGlobalArraySection;
class IRemoteSynth;
// The kind of stored data (core/PersistTypes.h).
enum FTYPE : int32_t;

// What an audition tries on the instrument: 1 sounds previewed by program
// changes, 2 the current sound played with, 3 a drum kit, 4 an
// external-control set, 5 an arpeggio pattern (3-5 in global mode only).
enum AUDCTX : int32_t {
  eAudNone = 0,
  eAudPreview = 1,
  eAudCurrentSound = 2,
  eAudDrumKit = 3,
  eAudExtControl = 4,
  eAudArpPattern = 5,
};

// One word of the editor's page state, kept in a selection record.
typedef uint32_t UISTATEDATA;

struct SExtCtlState {
  uint8_t state[2];
  uint8_t clock;
};
static_assert(sizeof(SExtCtlState) == 3);

// Observers of the instrument; every notice arrives on the main thread.
class IRemoteSynthSink {
public:
  virtual ~IRemoteSynthSink() = default;
  virtual void OnRemoteSynthConnectionStateChanged(IRemoteSynth*, bool /*connected*/,
                                                   bool /*settled*/) {}
  virtual void OnRemoteSynthExtCtlStateChanged(IRemoteSynth*, const SExtCtlState&) {}
  virtual void OnRemoteSynthMasterVolumeChanged(IRemoteSynth*, uint32_t) {}
  virtual void OnRemoteSynthModeChanged(IRemoteSynth*, int32_t) {}
  virtual void OnRemoteSynthCurSoundChanged(IRemoteSynth*, const SSoundIndex&) {}
  virtual void OnRemoteSynthBankListChanged(IRemoteSynth*, eMode, const SSoundIndex&) {}
  virtual void OnRemoteSynthAuditionStateChanged(IRemoteSynth*, bool) {}
  virtual void OnRemoteSynthProgOSCModeChanged(IRemoteSynth*, int32_t) {}
  virtual void OnRemoteSynthBeginUIUtility(IRemoteSynth*) {}
  virtual void OnRemoteSynthEndUIUtility(IRemoteSynth*, bool) {}
  virtual void OnRemoteSynthSeqStateChanged(IRemoteSynth*, bool) {}
  virtual void OnRemoteSynthNeedAutomationAPI(IRemoteSynth*, int32_t) {}
};

// Channel messages of two or more bytes from the instrument, on the main thread.
class IRemoteSynthMIDISink {
public:
  virtual ~IRemoteSynthMIDISink() = default;
  virtual void OnRemoteSynthMIDIIn(IRemoteSynth* synth, const void* bytes, uint32_t count) = 0;
};

// The plug-in effect: channel messages from the instrument on the receive
// thread, and two switches the setup forwards.
class IRTMIDISink {
public:
  virtual ~IRTMIDISink() = default;
  virtual void OnRTMIDIIn(int64_t timeMicroseconds, const void* bytes, uint32_t count) = 0;
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  virtual void SetAudioOutCh(int32_t channel) = 0;
};

class IRemoteSynth {
public:
  virtual ~IRemoteSynth() = default;

  // Observers; false for null or one already (respectively not) in the list.
  virtual bool AdviseSink(IRemoteSynthSink* sink) = 0;
  virtual bool UnadviseSink(IRemoteSynthSink* sink) = 0;
  virtual bool AdviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
  virtual bool UnadviseMIDISink(IRemoteSynthMIDISink* sink) = 0;
  // The one real-time sink, or none; returns once no call into the sink that
  // was set before is in flight.
  virtual bool SetRTMIDISink(IRTMIDISink* sink) = 0;

  // Finds the instrument and brings it and the image into the same state;
  // with sync, receives everything (or transmits a recall).
  virtual bool Connect(bool standalone, bool sync) = 0;
  virtual void Disconnect() = 0;
  // Any thread, for good (the object is about to go): a connection or
  // transfer in progress ends at its next step, pauses end at once, and no
  // connection starts any more.
  virtual void CancelConnection() = 0;
  virtual bool GetMIDIConnectionState(MIDIDevKey* output, MIDIDevKey* input,
                                      DEVICEINQUIRYDATA* identity, MODEANDSTATE* modeAndState,
                                      bool* settled) = 0;
  virtual int32_t GetGlobalChannel() = 0;
  virtual SExtCtlState GetExtCtlState() = 0;
  virtual bool GetConnected() = 0;
  // Any thread: true while a connection is being made, from the search for the
  // instrument to the end of its first receive (or its failure).
  virtual bool GetConnecting() = 0;
  // Any thread: true while a connection looks for the instrument on the MIDI
  // ports, before one answers.
  virtual bool GetSearching() = 0;
  virtual bool GetRecallPending() = 0;
  virtual void SetRecallPending(bool pending) = 0;
  // Kinds 0-1 the combination pages, 2-3 the program pages, 4 the multi page.
  virtual bool LoadUIState(uint8_t kind, UISTATEDATA* state) = 0;
  virtual bool SaveUIState(uint8_t kind, const UISTATEDATA& state) = 0;
  virtual uint32_t GetMasterVolume() = 0;
  virtual uint32_t PutMasterVolume(uint32_t volume) = 0;
  virtual eMode GetMode() = 0;
  virtual eMode PutMode(eMode mode) = 0;
  virtual eMode GetVirtualMode() = 0;
  virtual eMode GetSoundMode() = 0;
  // The oscillator mode of a stored program (0 single, 1 double, 2 drums).
  virtual int32_t GetProgramMode(eBankID bank, int32_t program) = 0;
  virtual void ReloadSoundMode() = 0;
  virtual void SetCurrentArpStep(int32_t step) = 0;

  // The current sound; in the program modes compress gives GM banks as 4-14.
  virtual SSoundIndex GetCurSound(bool compress) = 0;
  virtual SSoundIndex PutCurSound(const SSoundIndex& sound) = 0;
  virtual bool BeginAudition(AUDCTX context) = 0;
  virtual bool EndAudition(bool keep) = 0;
  virtual bool GetAuditionState() = 0;
  // Channel messages to the instrument (now, or at a time in microseconds).
  virtual bool MIDIOut(const void* bytes, uint32_t count) = 0;
  virtual bool RTMIDIOut(int64_t time, const void* bytes, uint32_t count,
                         eChgSource source) = 0;
  // A numbered command of the utility menu, the dialogs and the browsers
  // (1-48); true when it succeeded. The commands that report a transfer
  // result write it into err when err is given.
  virtual bool ExecCommand(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags,
                           uint32_t* err) = 0;

  // Loading and saving. The host's chunk (isPreset: a program chunk; rtasHost:
  // the host is the RTAS wrapper). Connected, the instrument receives only
  // what the chunk holds that it lacks, and never a record that still holds
  // the fresh image's bytes; a chunk equal to the image sends nothing. Not
  // connected, a bank that changed something in the image waits as a song
  // whose differences the next connection sends once it has learnt what the
  // instrument holds. False when the chunk was not taken (damaged, or its
  // transmission failed): then nothing changed and nothing is left to
  // recall. changed (may be null) tells whether the load changed the image.
  virtual bool LoadStreamFromHost(std::istream& in, bool isPreset, bool rtasHost, bool* changed) = 0;
  // A chunk of the host's taken at once while the link may be busy or the
  // instrument is not there: loaded into the image, never transmitted here.
  // A bank that changed something in the image waits as a song, which
  // TransmitRecall sends, or the next connection does; a program its caller
  // sends later with LoadStreamFromHost. False, with nothing changed and
  // nothing left to recall, when it does not load.
  virtual bool RecallStreamFromHost(std::istream& in, bool isPreset, bool rtasHost, bool* changed) = 0;
  // Whether the stream loads; nothing changes. asFile checks it as a file
  // is checked (LoadFile): a record with a number outside its parameter's
  // range does not load; a host's chunk is taken as the host gave it.
  virtual bool StreamLoads(std::istream& in, bool asFile) = 0;
  // A host's bank that must wait (the link is busy, or the image must stay
  // what the instrument holds until the bank is sent): KeepHostBank reads it
  // once and keeps what it brings, replacing one kept before; false, with
  // the one kept before still kept, when it does not load. RecallKeptHostBank
  // takes what it brings over what the image holds then, without reading it
  // again, as often as asked. With asRecall, connected and at rest, the
  // instrument receives what it lacks of it and the image takes that;
  // otherwise it goes into the image, and with asRecall waits as a song. A
  // preview (asRecall false) is what the host reads while the bank waits:
  // HoldImage before it and RestoreHeldImage after it leave the image as it
  // was; a sound put meanwhile (PutCurSound) is not sent. False when none is
  // kept. ForgetKeptHostBank drops it.
  virtual bool KeepHostBank(std::istream& in) = 0;
  virtual bool RecallKeptHostBank(bool asRecall, bool rtasHost) = 0;
  virtual void ForgetKeptHostBank() = 0;
  virtual void HoldImage() = 0;
  virtual void RestoreHeldImage() = 0;
  // Main thread: transmits a recall left pending to the connected
  // instrument, the run loop running meanwhile, and clears it. True when
  // nothing was pending or it was sent.
  virtual bool TransmitRecall() = 0;
  // Whether a recall sent since the last call (by a connection or by
  // TransmitRecall) did not reach the instrument whole; clears it.
  virtual bool TakeRecallFailure() = 0;
  // Main thread: what of the host's the instrument lacks, for the user to
  // read where he looks (two lines): a transmission of the host's bank or
  // program failed and none has reached the instrument whole since; empty
  // when nothing is missing.
  virtual std::string GetHostDataMissing() = 0;
  // index: the bank, drum kit or pattern (5-644) of a single-item kind.
  virtual bool SaveStream(std::ostream& out, FTYPE type, uint32_t index) = 0;
  virtual bool LoadFile(const char* path, uint32_t index) = 0;
  virtual bool SaveFile(const char* path, FTYPE type, uint32_t index) = 0;
  // Makes the path the file loaded at start; false for one the setup cannot hold.
  virtual bool SelectFileName(const char* path, uint32_t unused) = 0;
  virtual bool AutoLoadData(const char* path) = 0;

  virtual void BeginUtility() = 0;
  virtual void EndUtility(bool flag) = 0;
  virtual void NeedAutomationAPI(int16_t, int16_t) = 0;

  virtual IBankList* GetAllSounds(int32_t mode) = 0;
  virtual ISoundSection* GetEditBuffer(int32_t mode) = 0;
  virtual ISoundSection* GetFakeEditBuffer(int32_t mode) = 0;
  virtual ISoundSection* GetTempoEditBuffer(int32_t) { return nullptr; }
  virtual ISection* GetRealtimeControl() = 0;
  virtual ISection* GetAutomation() = 0;
  virtual ISection* GetGlobal() = 0;
  virtual IGlobalArraySection* GetDrumKits() = 0;
  virtual IGlobalArraySection* GetExtControls() = 0;
  virtual IGlobalArraySection* GetArpPatterns() = 0;
  virtual ISection* GetSetup() = 0;
  virtual int32_t GetBankMap() = 0;
  virtual int32_t GetSystemVersion() = 0;
  // The one drum-kit list: the user kits of the image, then the GM kits.
  virtual CStringConverterEnumDKit* GetDrumKitName() = 0;

  virtual bool IsEnableProgramChangeBank(eMode mode, eBankID bank) = 0;
  virtual bool IsEnableProgramChangeProgram(eMode mode, int32_t program) = 0;
  virtual bool IsEnableProgramChangeProgBank(eMode mode, eBankID bank, int32_t program) = 0;

  // Songs 0-127; a negative song empties every song.
  virtual void ClearMultiEmptyStat(int32_t song) = 0;
  virtual void SetMultiEmptyStat(int32_t song) = 0;
  virtual void RenameMultiName(int32_t song, const char* name) = 0;
  virtual int32_t GetCurTimbreMIDICh(int32_t mode, int32_t track) = 0;
  virtual void PutCurTimbreSound(int32_t mode, int32_t track, int32_t program) = 0;
  virtual void PutCurTimbreSound(int32_t mode, int32_t track, SSoundIndex& sound) = 0;
  virtual void CopySeqCurTrack2CURRENTSTAT() = 0;
  // Makes track 0-15 the current multi track.
  virtual void SetSeqCurTrack(int32_t track) = 0;

  virtual std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() = 0;
  virtual std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() = 0;
  // Whether the instrument's MIDI is forwarded to the host track.
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  // Whether program changes from the instrument reach the editor.
  virtual void SetPrgChgToGUI(bool on) = 0;
  // True while the instrument's sequencer plays.
  virtual bool GetSongRunning() = 0;
  virtual void SetParentWindow(CHfcWindow* window) = 0;
  // Why the last load (a file, the auto-load file or a host's chunk) was
  // refused, for the user: "[Import PCG] checksum error", "load native
  // failed", "the file cannot be opened", ...; empty after a load that
  // succeeded.
  virtual std::string GetLastLoadError() = 0;
};

}  // namespace Z52407

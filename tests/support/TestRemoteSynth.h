/*
 * Lets one object stand in both as a host proxy and as the synth interface. SetSeqCurTrack,
 * SetMIDIOUTtoDAW and SetPrgChgToGUI append their argument to public vectors, which a test reads
 * afterwards. GetDrumKitName hands out the list set up at construction, SetSongRunning feeds
 * GetSongRunning, and the mode getters forward to GetRemoteMode and its siblings. The remaining
 * overrides give fixed answers and keep nothing they are passed.
 */
#pragma once
// The test owner with the remote-instrument object's second face: the drum-kit
// list over the image's user kits and the preset kits, and a record of the
// switches sections set.

#include <cstdint>
#include <vector>

#include "model/SpecialConverters.h"
#include "sections/IRemoteSynth.h"
#include "tests/support/TestHostProxy.h"

class TestRemoteSynth : public TestHostProxy, public Z52407::IRemoteSynth {
public:
  explicit TestRemoteSynth(Z52407::IRemoteMIDI* link = nullptr, uint8_t modelId = 0);

  // The pointer is to a member, so it is good only while this object lives and the caller must not
  // delete it.
  CStringConverterEnumDKit* GetDrumKitName() override { return &mKits; }
  bool GetSongRunning() override { return mSongRunning; }
  // Appends instead of overwriting, so repeats and order stay visible: calls with 3, 3 and 1 leave
  // {3, 3, 1} in currentTracks.
  void SetSeqCurTrack(int32_t track) override { currentTracks.push_back(track); }
  void SetMIDIOUTtoDAW(bool on) override { midiOutToDaw.push_back(on); }
  void SetPrgChgToGUI(bool on) override { prgChgToGui.push_back(on); }

  // Takes effect at the next GetSongRunning call; no sink is told, since AdviseSink keeps none.
  void SetSongRunning(bool running) { mSongRunning = running; }

  // The rest of the object's face, which the section tests do not reach.
  bool AdviseSink(Z52407::IRemoteSynthSink*) override { return false; }
  bool UnadviseSink(Z52407::IRemoteSynthSink*) override { return false; }
  bool AdviseMIDISink(Z52407::IRemoteSynthMIDISink*) override { return false; }
  bool UnadviseMIDISink(Z52407::IRemoteSynthMIDISink*) override { return false; }
  bool SetRTMIDISink(Z52407::IRTMIDISink*) override { return false; }
  bool Connect(bool, bool) override { return false; }
  void Disconnect() override {}
  // None of the output arguments is written, so a caller has to initialise them before it reads
  // them.
  bool GetMIDIConnectionState(MIDIDevKey*, MIDIDevKey*, DEVICEINQUIRYDATA*, MODEANDSTATE*,
                              bool*) override { return false; }
  int32_t GetGlobalChannel() override { return 0; }
  Z52407::SExtCtlState GetExtCtlState() override { return {}; }
  bool GetConnected() override { return false; }
  bool GetRecallPending() override { return false; }
  void SetRecallPending(bool) override {}
  bool LoadUIState(uint8_t, Z52407::UISTATEDATA*) override { return false; }
  bool SaveUIState(uint8_t, const Z52407::UISTATEDATA&) override { return false; }
  uint32_t GetMasterVolume() override { return 0; }
  // The new volume is dropped: GetMasterVolume still answers 0 afterwards.
  uint32_t PutMasterVolume(uint32_t) override { return 0; }
  eMode GetMode() override { return GetRemoteMode(); }
  // Ignores the requested mode and answers with the present one, so a mode change cannot be made
  // through this call.
  eMode PutMode(eMode) override { return GetRemoteMode(); }
  eMode GetVirtualMode() override { return GetRemoteVirtualMode(); }
  eMode GetSoundMode() override { return GetRemoteSoundMode(); }
  int32_t GetProgramMode(Z52407::eBankID, int32_t) override { return 0; }
  void ReloadSoundMode() override {}
  void SetCurrentArpStep(int32_t) override {}
  // PutCurSound gives the same pair whatever it is passed, so a sound put there is not read back
  // here.
  Z52407::SSoundIndex GetCurSound(bool) override { return {255, 255}; }
  Z52407::SSoundIndex PutCurSound(const Z52407::SSoundIndex&) override { return {255, 255}; }
  bool BeginAudition(Z52407::AUDCTX) override { return false; }
  bool EndAudition(bool) override { return false; }
  bool GetAuditionState() override { return false; }
  bool MIDIOut(const void*, uint32_t) override { return false; }
  bool RTMIDIOut(int64_t, const void*, uint32_t, eChgSource) override { return false; }
  bool ExecCommand(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t*) override { return false; }
  // Reads nothing, so the stream's position stays where the caller left it.
  void LoadStreamFromHost(std::istream&, bool, bool) override {}
  bool SaveStream(std::ostream&, Z52407::FTYPE, uint32_t) override { return false; }
  bool LoadFile(const char*, uint32_t) override { return false; }
  bool SaveFile(const char*, Z52407::FTYPE, uint32_t) override { return false; }
  bool SelectFileName(const char*, uint32_t) override { return false; }
  bool AutoLoadData(const char*) override { return false; }
  void BeginUtility() override {}
  void EndUtility(bool) override {}
  void NeedAutomationAPI(int16_t, int16_t) override {}
  // Null for every index, as are the section getters below; code under test that follows one of
  // them must check it first.
  Z52407::IBankList* GetAllSounds(int32_t) override { return nullptr; }
  Z52407::ISoundSection* GetEditBuffer(int32_t) override { return nullptr; }
  Z52407::ISoundSection* GetFakeEditBuffer(int32_t) override { return nullptr; }
  Z52407::ISection* GetRealtimeControl() override { return nullptr; }
  Z52407::ISection* GetAutomation() override { return nullptr; }
  Z52407::ISection* GetGlobal() override { return nullptr; }
  Z52407::IGlobalArraySection* GetDrumKits() override { return nullptr; }
  Z52407::IGlobalArraySection* GetExtControls() override { return nullptr; }
  Z52407::IGlobalArraySection* GetArpPatterns() override { return nullptr; }
  Z52407::ISection* GetSetup() override { return nullptr; }
  int32_t GetBankMap() override { return 0; }
  int32_t GetSystemVersion() override { return 0; }
  // This and the next two answer true for every mode, bank and program, so a section that asks is
  // never refused.
  bool IsEnableProgramChangeBank(eMode, Z52407::eBankID) override { return true; }
  bool IsEnableProgramChangeProgram(eMode, int32_t) override { return true; }
  bool IsEnableProgramChangeProgBank(eMode, Z52407::eBankID, int32_t) override { return true; }
  void ClearMultiEmptyStat(int32_t) override {}
  void SetMultiEmptyStat(int32_t) override {}
  void RenameMultiName(int32_t, const char*) override {}
  int32_t GetCurTimbreMIDICh(int32_t, int32_t) override { return 0; }
  void PutCurTimbreSound(int32_t, int32_t, int32_t) override {}
  void PutCurTimbreSound(int32_t, int32_t, Z52407::SSoundIndex&) override {}
  void CopySeqCurTrack2CURRENTSTAT() override {}
  // Null, not an empty vector, so a caller cannot loop over the result unchecked.
  std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override { return nullptr; }
  std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override { return nullptr; }
  void SetParentWindow(CHfcWindow*) override {}

  // Every call, oldest first.
  std::vector<int32_t> currentTracks;
  // The elements of a vector<bool> are packed bits read through proxies, so compare values or
  // whole vectors and take no bool pointer into it.
  std::vector<bool> midiOutToDaw;
  std::vector<bool> prgChgToGui;

private:
  // Filled in the constructor's body because its address comes from Image(), which needs the base
  // constructed first.
  CStringConverterEnumDKit mKits;
  bool mSongRunning = false;
};

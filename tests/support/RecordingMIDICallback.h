#pragma once
// A MIDI link callback for tests that records every report, in order, and
// answers dumps as the remote-instrument object does: 0x80000001 for data
// shorter than its record, otherwise 0. Safe on any thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/IRemoteMIDI.h"

class RecordingMIDICallback : public Z52407::IRemoteMIDICallback {
public:
  // One report: the operation's name, its integer arguments and its bytes.
  struct Report {
    std::string name;
    std::vector<int64_t> args;
    std::vector<uint8_t> bytes;
  };

  std::vector<Report> Reports() const;
  // The reports of one operation.
  std::vector<Report> Reports(const std::string& name) const;
  // Waits (up to timeoutMs of real time) for count reports of the operation.
  bool WaitFor(const std::string& name, size_t count, uint32_t timeoutMs = 10000) const;
  void Clear();
  // The channel each multi track listens on (track i: channel i by default).
  void SetTrackChannel(int32_t track, int32_t channel);

  int32_t OnRcvShortMsg(Z52407::IRemoteMIDI*, int64_t time, const void* bytes, uint32_t length,
                        eChgSource source) override;
  int32_t OnRcvProgramChange(Z52407::IRemoteMIDI*, Z52407::eBankID bank, uint32_t program) override;
  int32_t OnRcvModeAndState(Z52407::IRemoteMIDI*, const MODEANDSTATE* state) override;
  int32_t OnRcvCurProgDump(Z52407::IRemoteMIDI*, const void* bytes, uint32_t length) override;
  int32_t OnRcvProgDump(Z52407::IRemoteMIDI*, Z52407::eBankID bank, int32_t index, const void* bytes,
                        uint32_t length) override;
  int32_t OnRcvCurCombiDump(Z52407::IRemoteMIDI*, const void* bytes, uint32_t length) override;
  int32_t OnRcvCombiDump(Z52407::IRemoteMIDI*, Z52407::eBankID bank, int32_t index, const void* bytes,
                         uint32_t length) override;
  int32_t OnRcvCurSongTimbreDump(Z52407::IRemoteMIDI*, const void* bytes, uint32_t length) override;
  int32_t OnRcvSongTimbreDump(Z52407::IRemoteMIDI*, int32_t song, const void* bytes,
                              uint32_t length) override;
  int32_t OnRcvSongCtrlDump(Z52407::IRemoteMIDI*, int32_t song, const void* bytes, uint32_t length) override;
  int32_t OnRcvSongEventDump(Z52407::IRemoteMIDI*, int32_t song, const void* bytes, uint32_t length) override;
  int32_t OnRcvGlobalDump(Z52407::IRemoteMIDI*, const void* bytes, uint32_t length) override;
  int32_t OnRcvDrumkitDump(Z52407::IRemoteMIDI*, Z52407::eBankID bank, int32_t kit, const void* bytes,
                           uint32_t length) override;
  int32_t OnRcvArpPatternDump(Z52407::IRemoteMIDI*, int32_t pattern, const void* bytes,
                              uint32_t length) override;
  int32_t OnRcvMasterVolumeChange(Z52407::IRemoteMIDI*, uint32_t volume) override;
  int32_t OnRcvModeChange(Z52407::IRemoteMIDI*, eMode mode) override;
  int32_t OnRcvParamChange(Z52407::IRemoteMIDI*, uint8_t kind, int32_t id, int32_t value) override;
  int32_t OnRcvDrumkitParamChange(Z52407::IRemoteMIDI*, uint32_t kit, uint32_t key, int32_t parameter,
                                  int32_t value) override;
  int32_t OnRcvArpPatternParamChange(Z52407::IRemoteMIDI*, uint32_t pattern, int32_t parameter,
                                     uint32_t step, int32_t value, int32_t selector) override;
  int32_t OnRcvSysExFilter(Z52407::IRemoteMIDI*, int32_t value) override;
  void OnRcvTimbreSound(Z52407::IRemoteMIDI*, int32_t mode, int32_t track, int32_t bank,
                        int32_t program) override;
  int32_t GetCurTimbreMIDICh(Z52407::IRemoteMIDI*, int32_t mode, int32_t track) override;
  void OnRcvPlayStopContinue(Z52407::IRemoteMIDI*, int32_t status, bool running, bool wasRunning) override;

private:
  // Records the report; answers 0x80000001 when length is below needed.
  int32_t Record(const char* name, std::vector<int64_t> args, const void* bytes, uint32_t length,
                 uint32_t needed = 0);

  mutable std::mutex mMutex;
  mutable std::condition_variable mChanged;
  std::vector<Report> mReports;
  int32_t mTrackChannel[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

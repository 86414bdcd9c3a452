/*
 * Copies each report the link delivers into one list under a mutex, and lets a test read, filter,
 * await or clear that list. The OnRcv operations hand their name, arguments and buffer to Record,
 * which appends them, wakes waiting tests and answers from the length alone. Dump operations first
 * work out how many bytes the bank and index they were given call for. The table of track channels
 * shares the mutex but is separate from the list: Clear leaves it as it is, and reading it adds no
 * report.
 */
#include "tests/support/RecordingMIDICallback.h"

#include <chrono>

#include "midilink/TransferResult.h"
#include "model/RemoteSynthLayout.h"

using namespace Z52407;

namespace {
// Sizes of single records; the lengths asked of whole banks are multiplied up from these.
constexpr uint32_t kProgram = layout::kProgramSize;
constexpr uint32_t kCombi = layout::kCombiSize;
constexpr uint32_t kKit = layout::kDrumKitSize;
constexpr uint32_t kPattern = layout::kArpPatternSize;
}  // namespace

std::vector<RecordingMIDICallback::Report> RecordingMIDICallback::Reports() const {
  // The caller gets a copy made under the lock, so it can go through the reports while other
  // threads add more.
  std::lock_guard<std::mutex> lock(mMutex);
  return mReports;
}

std::vector<RecordingMIDICallback::Report> RecordingMIDICallback::Reports(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mMutex);
  std::vector<Report> found;
  for (const Report& r : mReports) {
    // The whole name has to match: asking for "ProgDump" does not return the "CurProgDump"
    // reports.
    if (r.name == name) found.push_back(r);
  }
  return found;
}

bool RecordingMIDICallback::WaitFor(const std::string& name, size_t count, uint32_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(mMutex);
  // The predicate runs with the lock held, once at the start and again after each wakeup, so
  // reports made before the call count too and a count of 0 returns true at once. After a timeout
  // the answer is whether the count has been reached by then.
  return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    size_t n = 0;
    for (const Report& r : mReports) n += r.name == name;
    return n >= count;
  });
}

void RecordingMIDICallback::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  // WaitFor counts only what is in the list, so a test clears before the action whose reports it
  // awaits, not after it.
  mReports.clear();
}

void RecordingMIDICallback::SetTrackChannel(int32_t track, int32_t channel) {
  std::lock_guard<std::mutex> lock(mMutex);
  // The mask keeps the index inside the 16 entries: track 16 lands on entry 0 and track -1 on
  // entry 15.
  mTrackChannel[track & 15] = channel;
}

int32_t RecordingMIDICallback::Record(const char* name, std::vector<int64_t> args, const void* bytes,
                                      uint32_t length, uint32_t needed) {
  std::lock_guard<std::mutex> lock(mMutex);
  const auto* b = static_cast<const uint8_t*>(bytes);
  // The bytes are copied, so the report outlives the caller's buffer. A null buffer gives empty
  // bytes whatever the length, yet the length still decides the answer below.
  mReports.push_back({name, std::move(args), b != nullptr ? std::vector<uint8_t>(b, b + length)
                                                           : std::vector<uint8_t>()});
  mChanged.notify_all();
  // A short dump is refused but stays in the list, so tests can see it. With needed at 100, a
  // length of 99 fails and 100 or more succeeds; with the default of 0 no length is too short.
  return length < needed ? kResultFailed : kResultOK;
}

int32_t RecordingMIDICallback::OnRcvShortMsg(IRemoteMIDI*, int64_t time, const void* bytes,
                                             uint32_t length, eChgSource source) {
  return Record("ShortMsg", {time, source}, bytes, length);
}
int32_t RecordingMIDICallback::OnRcvProgramChange(IRemoteMIDI*, eBankID bank, uint32_t program) {
  return Record("ProgramChange", {bank, program}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE* state) {
  // The structure is kept as raw bytes. sizeof does not evaluate its operand, so a null state is
  // not read here and gives a report with empty bytes.
  return Record("ModeAndState", {}, state, sizeof *state);
}
int32_t RecordingMIDICallback::OnRcvCurProgDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  return Record("CurProgDump", {}, bytes, length, kProgram);
}
int32_t RecordingMIDICallback::OnRcvProgDump(IRemoteMIDI*, eBankID bank, int32_t index,
                                             const void* bytes, uint32_t length) {
  // The index is tested first: 0 or above needs one program even when the bank is negative. A
  // negative index needs a bank of 128, and with a negative bank as well all four banks, 512
  // programs.
  const uint32_t needed = index >= 0 ? kProgram : bank < 0 ? 4 * 128 * kProgram : 128 * kProgram;
  return Record("ProgDump", {bank, index}, bytes, length, needed);
}
int32_t RecordingMIDICallback::OnRcvCurCombiDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  return Record("CurCombiDump", {}, bytes, length, kCombi);
}
int32_t RecordingMIDICallback::OnRcvCombiDump(IRemoteMIDI*, eBankID bank, int32_t index,
                                              const void* bytes, uint32_t length) {
  // The same choice as for programs, but a negative bank and index cover three banks, 384
  // combinations.
  const uint32_t needed = index >= 0 ? kCombi : bank < 0 ? 3 * 128 * kCombi : 128 * kCombi;
  return Record("CombiDump", {bank, index}, bytes, length, needed);
}
int32_t RecordingMIDICallback::OnRcvCurSongTimbreDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  // A song's timbres are measured by the size of a combination.
  return Record("CurSongTimbreDump", {}, bytes, length, kCombi);
}
int32_t RecordingMIDICallback::OnRcvSongTimbreDump(IRemoteMIDI*, int32_t song, const void* bytes,
                                                   uint32_t length) {
  return Record("SongTimbreDump", {song}, bytes, length, song < 0 ? 175616 : kCombi);
}
int32_t RecordingMIDICallback::OnRcvSongCtrlDump(IRemoteMIDI*, int32_t song, const void* bytes,
                                                 uint32_t length) {
  // No minimum is passed for control and event dumps, so they are accepted at any length.
  return Record("SongCtrlDump", {song}, bytes, length);
}
int32_t RecordingMIDICallback::OnRcvSongEventDump(IRemoteMIDI*, int32_t song, const void* bytes,
                                                  uint32_t length) {
  return Record("SongEventDump", {song}, bytes, length);
}
int32_t RecordingMIDICallback::OnRcvGlobalDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  return Record("GlobalDump", {}, bytes, length, layout::kGlobalSize);
}
int32_t RecordingMIDICallback::OnRcvDrumkitDump(IRemoteMIDI*, eBankID bank, int32_t kit,
                                                const void* bytes, uint32_t length) {
  // A negative kit number means a group: 32 kits for bank 0, 16 for bank 1, and for any other bank
  // both together, 48.
  const uint32_t needed = kit >= 0 ? kKit : bank == 0 ? 32 * kKit : bank == 1 ? 16 * kKit : 48 * kKit;
  return Record("DrumkitDump", {bank, kit}, bytes, length, needed);
}
int32_t RecordingMIDICallback::OnRcvArpPatternDump(IRemoteMIDI*, int32_t pattern, const void* bytes,
                                                   uint32_t length) {
  // Any negative pattern number needs all 640 patterns.
  return Record("ArpPatternDump", {pattern}, bytes, length, pattern < 0 ? 640 * kPattern : kPattern);
}
int32_t RecordingMIDICallback::OnRcvMasterVolumeChange(IRemoteMIDI*, uint32_t volume) {
  return Record("MasterVolume", {volume}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvModeChange(IRemoteMIDI*, eMode mode) {
  return Record("ModeChange", {mode}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvParamChange(IRemoteMIDI*, uint8_t kind, int32_t id, int32_t value) {
  return Record("ParamChange", {kind, id, value}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvDrumkitParamChange(IRemoteMIDI*, uint32_t kit, uint32_t key,
                                                       int32_t parameter, int32_t value) {
  return Record("DrumkitParamChange", {kit, key, parameter, value}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvArpPatternParamChange(IRemoteMIDI*, uint32_t pattern,
                                                          int32_t parameter, uint32_t step,
                                                          int32_t value, int32_t selector) {
  return Record("ArpPatternParamChange", {pattern, parameter, step, value, selector}, nullptr, 0);
}
int32_t RecordingMIDICallback::OnRcvSysExFilter(IRemoteMIDI*, int32_t value) {
  return Record("SysExFilter", {value}, nullptr, 0);
}
void RecordingMIDICallback::OnRcvTimbreSound(IRemoteMIDI*, int32_t mode, int32_t track, int32_t bank,
                                             int32_t program) {
  // The operation returns nothing, so Record's answer is dropped.
  Record("TimbreSound", {mode, track, bank, program}, nullptr, 0);
}
int32_t RecordingMIDICallback::GetCurTimbreMIDICh(IRemoteMIDI*, int32_t, int32_t track) {
  // The mode is ignored: a track has the same channel in every mode.
  std::lock_guard<std::mutex> lock(mMutex);
  return mTrackChannel[track & 15];
}
void RecordingMIDICallback::OnRcvPlayStopContinue(IRemoteMIDI*, int32_t status, bool running,
                                                  bool wasRunning) {
  Record("PlayStopContinue", {status, running, wasRunning}, nullptr, 0);
}

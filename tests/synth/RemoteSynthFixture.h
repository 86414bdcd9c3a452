#pragma once
// The remote-instrument object for tests: its pauses recorded instead of
// waited, its alerts and progress windows scripted, its preferences in a
// folder of their own, and an observer that records every notice with the
// thread it came on.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "persist/PersistTypes.h"
#include "platform/Alert.h"
#include "platform/Clock.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"
#include "tests/synth/InstrumentTrace.h"

class CTestRemoteSynth : public Z52407::CRemoteSynthImpl {
public:
  // The link stops calling the object before its type changes back to the
  // base under the receive thread.
  ~CTestRemoteSynth() override { Disconnect(); }
  std::vector<uint32_t> pauses;
  // Runs in place of each pause.
  std::function<void()> onPause;
  Z52407::CHUNK_REMOTESYNTH& Image() { return *GetRawChunk(); }

protected:
  void Pause(uint32_t ms) override {
    pauses.push_back(ms);
    if (onPause) onPause();
  }
};

namespace synthtest {

// The name a record begins with, blanks and all.
inline std::string Name(const void* record) {
  return std::string(static_cast<const char*>(record), Z52407::layout::kNameLength);
}

// Puts a value of the setup as the editor does, past a disabled or read-only mark.
inline void SetSetup(CTestRemoteSynth& synth, int32_t id, int32_t value) {
  synth.GetSetup()->PutParamIEx(id, value, kPutOverride, eChgSourceEditor);
}

}  // namespace synthtest

class CNoticeRecorder : public Z52407::IRemoteSynthSink, public Z52407::IRemoteSynthMIDISink {
public:
  struct Notice {
    std::string kind;
    int64_t a = 0;
    int64_t b = 0;
    std::thread::id thread = std::this_thread::get_id();
  };
  std::vector<Notice> notices;

  std::vector<Notice> Of(const std::string& kind) const {
    std::vector<Notice> out;
    for (const Notice& n : notices)
      if (n.kind == kind) out.push_back(n);
    return out;
  }

  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool connected, bool settled) override {
    notices.push_back({"connection", connected, settled});
  }
  void OnRemoteSynthMasterVolumeChanged(Z52407::IRemoteSynth*, uint32_t volume) override {
    notices.push_back({"volume", volume});
  }
  void OnRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t mode) override {
    notices.push_back({"mode", mode});
  }
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex& s) override {
    notices.push_back({"sound", s.bank, s.program});
  }
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode mode, const Z52407::SSoundIndex& s) override {
    notices.push_back({"banks", mode, s.bank << 8 | s.program});
  }
  void OnRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool on) override {
    notices.push_back({"audition", on});
  }
  void OnRemoteSynthBeginUIUtility(Z52407::IRemoteSynth*) override { notices.push_back({"begin"}); }
  void OnRemoteSynthEndUIUtility(Z52407::IRemoteSynth*, bool flag) override {
    notices.push_back({"end", flag});
  }
  void OnRemoteSynthSeqStateChanged(Z52407::IRemoteSynth*, bool playing) override {
    notices.push_back({"seq", playing});
  }
  void OnRemoteSynthMIDIIn(Z52407::IRemoteSynth*, const void* bytes, uint32_t count) override {
    uint32_t word = 0;
    std::memcpy(&word, bytes, count);
    notices.push_back({"midi", word, count});
  }
};

// The parts of the instrument's memory the image mirrors are equal; with
// songs, also the current song and which songs are used.
inline void ExpectImageMirrors(const CSimulatedInstrument& instrument, CTestRemoteSynth& synth, bool songs) {
  using namespace Z52407::layout;
  const struct {
    const char* what;
    uint32_t offset, size;
  } ranges[] = {{"global", kGlobalOffset, kGlobalSize},
                {"kits", kDrumKitOffset, kDrumKitBytes},
                {"patterns", kArpPatternOffset, kArpPatternBytes},
                {"programs", kProgramBankOffset, kProgramBankBytes},
                {"combinations", kCombiBankOffset, kCombiBankBytes},
                {"current program", kCurrentProgramOffset, kProgramSize},
                {"current combination", kCurrentCombiOffset, kCombiSize}};
  for (const auto& r : ranges) {
    const auto theirs = instrument.ReadImage(r.offset, r.size);
    EXPECT_EQ(0, std::memcmp(theirs.data(), synth.Image().At(r.offset), r.size)) << r.what;
  }
  if (!songs) return;
  const auto current = instrument.ReadImage(kCurrentSongTimbresOffset, kSongTimbreSetSize);
  EXPECT_EQ(0, std::memcmp(current.data(), synth.Image().At(kCurrentSongTimbresOffset), kSongTimbreSetSize));
  for (uint32_t s = 0; s < kSongCount; ++s) {
    ASSERT_EQ(instrument.SongEmpty(static_cast<int32_t>(s)), synth.Image().Song(s)[kSongEmptyFlag] != 0) << s;
    if (instrument.SongEmpty(static_cast<int32_t>(s))) continue;
    const auto song = instrument.ReadImage(kSongBankOffset + s * kSongSize, kSongTimbreSetSize);
    ASSERT_EQ(0, std::memcmp(song.data(), synth.Image().Song(s), kSongTimbreSetSize)) << s;
  }
}

// The object on the test thread, which is the main thread, with a simulated
// instrument plugged in (or not), in test time unless real time is asked for.
class RemoteSynthFixture {
public:
  enum class Time { kTest, kReal };

  explicit RemoteSynthFixture(bool withInstrument = true, Time time = Time::kTest) {
    if (time == Time::kTest) testTime.emplace();
    platform::SetMainThread();
    platform::SetProgressWindowPresenter(&progress);
    platform::SetAlertPresenter(&alerts);
    if (withInstrument) instrument = std::make_unique<CSimulatedInstrument>();
    synth = std::make_unique<CTestRemoteSynth>();
    // A pause lets the channel messages sent before it arrive first, as the
    // instrument's own pauses do.
    synth->onPause = [this] { FlushShortMessages(); };
    synth->AdviseSink(&recorder);
    synth->AdviseMIDISink(&recorder);
  }
  ~RemoteSynthFixture() {
    synth.reset();
    instrument.reset();
    platform::RunPending();
    platform::SetAlertPresenter(nullptr);
    platform::SetProgressWindowPresenter(nullptr);
  }

  // Waits until every channel message the link has queued reached the
  // instrument: they leave in order, so it waits for one more of its own.
  void FlushShortMessages() {
    const uint8_t sensing = 0xFE;
    const size_t before = instrument ? instrument->Received().size() : 0;
    if (!instrument || synth->GetRemoteMidi()->SendShortMsg(
                           static_cast<int64_t>(platform::MonotonicMicros() / 1000 * 1000), &sensing, 1) < 0) {
      return;
    }
    for (size_t count = before + 1; instrument->WaitForReceived(count, 5000); ++count) {
      const auto received = instrument->Received();
      if (std::find(received.begin() + static_cast<long>(before), received.end(),
                    std::vector<uint8_t>{sensing}) != received.end()) {
        return;
      }
    }
  }

  // A song saved while connected to the instrument holding memory filled from
  // songSeed, then that memory filled from memorySeed and the plug-in no
  // longer connected: a song of another instrument, which differs from what
  // the instrument holds in every record.
  std::string SongOfAnotherInstrument(uint32_t songSeed, uint32_t memorySeed) {
    instrument->FillImage(songSeed);
    std::stringstream song;
    if (!synth->Connect(false, true) || !synth->SaveStream(song, Z52407::FTYPE_FILTERED, 0)) return {};
    synth->Disconnect();
    instrument->FillImage(memorySeed);
    return song.str();
  }

  // The first request of what a connection sends once it has received the
  // instrument's data fails with status: a waiting song fails on its way.
  void FailTheConnectionsFirstSend(uint8_t status) {
    synth->onPause = [this, status, armed = false]() mutable {
      FlushShortMessages();
      if (armed || synth->GetRecallPending() || !synth->GetConnecting()) return;
      armed = true;
      instrument->FailNextRequest(status);
    };
  }

  // Where the next messages begin, once every one queued before has arrived.
  size_t Mark() {
    FlushShortMessages();
    return instrument->Received().size();
  }

  // The program the instrument plays now, by the last program change it
  // received; -1 before any.
  int InstrumentProgram() {
    FlushShortMessages();
    const auto all = instrument->Received();
    for (auto m = all.rbegin(); m != all.rend(); ++m) {
      if (m->size() == 2 && ((*m)[0] & 0xF0) == 0xC0) return (*m)[1];
    }
    return -1;
  }

  // What the instrument received from message `first` on, as trace steps.
  std::vector<std::string> TraceSince(size_t first) const {
    const auto all = instrument->Received();
    return InstrumentTrace({all.begin() + static_cast<long>(first), all.end()});
  }

  // Runs the main loop until the condition holds: 10 s of real time at most,
  // whatever the test's clock does; past that the test fails, saying what it
  // waited for.
  static bool Pump(const std::function<bool()>& done, const std::string& what = "the condition pumped for") {
    return testsupport::RunLoopUntil(done, what);
  }

  testsupport::CTempConfigFolder config;
  std::optional<testsupport::CTestTime> testTime;
  platform::CHeadlessProgressPresenter progress;
  platform::CScriptedAlertPresenter alerts;
  std::unique_ptr<CSimulatedInstrument> instrument;
  std::unique_ptr<CTestRemoteSynth> synth;
  CNoticeRecorder recorder;
};

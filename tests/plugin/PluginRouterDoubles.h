#pragma once
// Test doubles around the plug-in's MIDI router: the effect's side (what
// reaches the host and the editor) and a model that records what the router
// asks of it, with the thread each call came on: the real object with the
// state the router reads and the selections and sends it makes overridden.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin/PluginMidiRouter.h"
#include "tests/plugin/PluginHost.h"
#include "tests/support/SectionOwner.h"

using Msg = std::array<uint8_t, 3>;

// Waits on a condition under a mutex for at most ten seconds.
template <class Pred>
bool WaitUntil(std::mutex& mutex, std::condition_variable& changed, Pred done) {
  std::unique_lock<std::mutex> lock(mutex);
  return changed.wait_for(lock, std::chrono::seconds(10), done);
}

class CRecordingPort : public IPluginMidiPort {
public:
  void SendEventsToHost(platform::vst2::VstEvents* events) override {
    std::lock_guard<std::mutex> lock(mMutex);
    platform::vst2::VstEvent* const* list = events->events;
    lists.push_back(events->numEvents);
    for (int32_t i = 0; i < events->numEvents; ++i) {
      toHost.push_back(*reinterpret_cast<const platform::vst2::VstMidiEvent*>(list[i]));
    }
  }
  void ShowInEditor(uint8_t status, uint8_t data1, uint8_t data2) override {
    std::lock_guard<std::mutex> lock(mMutex);
    shown.push_back({status, data1, data2});
    mChanged.notify_all();
  }
  void OnWorkerPass() override { passes.fetch_add(1); }
  std::vector<Msg> Shown() {
    std::lock_guard<std::mutex> lock(mMutex);
    return shown;
  }
  bool WaitForShown(size_t count) {
    return WaitUntil(mMutex, mChanged, [&] { return shown.size() >= count; });
  }

  std::atomic<int> passes{0};  // the worker's looks
  std::vector<int32_t> lists;  // the size of each list handed to the host
  std::vector<platform::vst2::VstMidiEvent> toHost;
  std::vector<Msg> shown;

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
};

class CRouterModel : public CSectionOwner {
public:
  struct Sent {
    int64_t time;
    std::vector<uint8_t> bytes;
    eChgSource source;
  };
  // A program selection: track -1 for the current sound, bank -1 when only
  // the program was given.
  struct Selection {
    int32_t track;
    int32_t bank;
    int32_t program;
    bool operator==(const Selection&) const = default;
  };

  eMode GetMode() override { return mode; }
  eMode GetSoundMode() override { return soundMode; }
  bool GetConnected() override { return connected.load(); }
  int32_t GetGlobalChannel() override { return globalChannel; }
  int32_t GetBankMap() override { return bankMap; }
  int32_t GetCurTimbreMIDICh(int32_t, int32_t track) override { return trackChannels[track & 15]; }
  Z52407::SSoundIndex GetCurSound(bool) override { return current; }
  Z52407::SSoundIndex PutCurSound(const Z52407::SSoundIndex& sound) override {
    Record({-1, sound.bank, sound.program});
    current = sound;
    return current;
  }
  void PutCurTimbreSound(int32_t, int32_t track, int32_t program) override { Record({track, -1, program}); }
  void PutCurTimbreSound(int32_t, int32_t track, Z52407::SSoundIndex& sound) override {
    Record({track, sound.bank, sound.program});
  }
  bool RTMIDIOut(int64_t time, const void* bytes, uint32_t count, eChgSource source) override {
    if (refuse.load()) return false;  // a link busy with a transfer
    std::lock_guard<std::mutex> lock(mMutex);
    const auto* b = static_cast<const uint8_t*>(bytes);
    sent.push_back({time, std::vector<uint8_t>(b, b + count), source});
    mChanged.notify_all();
    return true;
  }

  std::vector<Sent> TakeSent() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Sent> out;
    out.swap(sent);
    return out;
  }
  bool WaitForSent(size_t count) {
    return WaitUntil(mMutex, mChanged, [&] { return sent.size() >= count; });
  }

  eMode mode = eModeProgPlay;
  eMode soundMode = eModeProgPlay;
  int32_t globalChannel = 0;
  int32_t bankMap = 0;
  std::array<int32_t, 16> trackChannels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  Z52407::SSoundIndex current{1, 7};
  std::vector<Selection> selections;
  std::vector<std::thread::id> selectionThreads;
  std::vector<Sent> sent;
  // While set, the link refuses every message, as it does during a transfer.
  std::atomic<bool> refuse{false};
  // Read by the router's published state.
  std::atomic<bool> connected{true};

private:
  void Record(const Selection& s) {
    selections.push_back(s);
    selectionThreads.push_back(std::this_thread::get_id());
  }
  std::mutex mMutex;
  std::condition_variable mChanged;
};


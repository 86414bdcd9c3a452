#pragma once
// A music unit for the render path's tests: it renders a constant level on
// each channel (left and right apart), counts its calls and can be told to
// refuse a render. Its render allocates nothing and takes no lock, and takes
// the time it is told to on a manual clock.

#include "platform/Clock.h"
#include "platform/MusicUnit.h"

#include <atomic>
#include <cstdint>

namespace hosttest {

class CFakeMusicUnit : public platform::IMusicUnit {
public:
  static constexpr float kLeft = 0.5f;
  static constexpr float kRight = -0.25f;

  // Observed by the tests; the unit itself lives in the render path.
  struct SRecord {
    std::atomic<int32_t> initialized{0};  // Initialize minus Uninitialize
    std::atomic<int32_t> initializeCalls{0};
    std::atomic<uint64_t> renders{0};
    std::atomic<uint32_t> lastFrames{0};
    std::atomic<platform::MusicUnitStatus> renderStatus{platform::kMusicUnitOk};
    std::atomic<platform::MusicUnitStatus> initializeStatus{platform::kMusicUnitOk};
    std::atomic<uint32_t> maximumFrames{1156};
    std::atomic<double> outputRate{0.0};
    std::atomic<bool> closed{false};
    // Each render moves this clock on by the cost: a unit that is slow.
    std::atomic<platform::CManualClock*> costClock{nullptr};
    std::atomic<uint64_t> renderCostMicros{0};
  };

  explicit CFakeMusicUnit(SRecord& record) : mRecord(record) {}
  ~CFakeMusicUnit() override { mRecord.closed = true; }

  std::string Name() const override { return "Fake Unit"; }
  std::string Version() const override { return "1.0"; }
  platform::MusicUnitStatus Initialize() override {
    ++mRecord.initializeCalls;
    if (mRecord.initializeStatus != platform::kMusicUnitOk) return mRecord.initializeStatus;
    ++mRecord.initialized;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus Uninitialize() override {
    --mRecord.initialized;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus GetMaximumFramesPerSlice(uint32_t* frames) override {
    *frames = mRecord.maximumFrames;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus SetMaximumFramesPerSlice(uint32_t frames) override {
    mRecord.maximumFrames = frames;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus SetOutputFormat(const platform::SAudioFormat& format) override {
    mRecord.outputRate = format.sampleRate;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus Render(uint32_t*, const platform::SAudioTimeStamp&, uint32_t, uint32_t frames,
                                   float* const* channels) override {
    ++mRecord.renders;
    mRecord.lastFrames = frames;
    if (mRecord.renderStatus != platform::kMusicUnitOk) return mRecord.renderStatus;
    if (const uint64_t cost = mRecord.renderCostMicros; cost != 0 && mRecord.costClock != nullptr) {
      mRecord.costClock.load()->Advance(cost);
    }
    for (uint32_t f = 0; f < frames; ++f) {
      channels[0][f] = kLeft;
      channels[1][f] = kRight;
    }
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus MidiEvent(uint32_t, uint32_t, uint32_t, uint32_t) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus SetHostCallbacks(const platform::SMusicUnitHostCallbacks&) override {
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus SetInterfaceExchange(void*) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus GetViewSize(int32_t* width, int32_t* height) override {
    *width = 0;
    *height = 0;
    return platform::kMusicUnitErrNotSupported;
  }
  platform::MusicUnitStatus OpenView(uintptr_t) override { return platform::kMusicUnitErrNotSupported; }
  bool IdleView() override { return false; }
  void CloseView() override {}

private:
  SRecord& mRecord;
};

}  // namespace hosttest

// The host's own cost per buffer period: the I/O procedure with the MIDI
// hand-over, the render load's measurement, the fade check and the conversion
// into the device's channel pair, around a unit that returns at once. The
// goal is under 1 % of a 64-frame period at 48 kHz (1333 us); the counter
// PeriodPercent gives the share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "host/RenderPath.h"
#include "platform/NullAudio.h"

namespace {

constexpr uint32_t kFrames = 64;
constexpr double kRate = 48000.0;

class CSilentUnit : public platform::IMusicUnit {
public:
  std::string Name() const override { return "Silent"; }
  std::string Version() const override { return "1"; }
  platform::MusicUnitStatus Initialize() override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus Uninitialize() override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus GetMaximumFramesPerSlice(uint32_t* frames) override {
    *frames = kFrames;
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus SetMaximumFramesPerSlice(uint32_t) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus SetOutputFormat(const platform::SAudioFormat&) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus Render(uint32_t*, const platform::SAudioTimeStamp&, uint32_t, uint32_t,
                                   float* const*) override {
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus MidiEvent(uint32_t, uint32_t, uint32_t, uint32_t) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus SetHostCallbacks(const platform::SMusicUnitHostCallbacks&) override {
    return platform::kMusicUnitOk;
  }
  platform::MusicUnitStatus SetInterfaceExchange(void*) override { return platform::kMusicUnitOk; }
  platform::MusicUnitStatus GetViewSize(int32_t*, int32_t*) override { return platform::kMusicUnitErrNotSupported; }
  platform::MusicUnitStatus OpenView(uintptr_t) override { return platform::kMusicUnitErrNotSupported; }
  bool IdleView() override { return false; }
  void CloseView() override {}
};

// One buffer period of the procedure into the device format of the range
// argument: 0 16-bit interleaved, 1 32-bit float interleaved, 2 16-bit with
// the pair across two streams (two conversions).
void BM_HostProcess(benchmark::State& state) {
  platform::CNullAudioSystem audio;
  platform::SetAudioHardwareForTesting(&audio);
  const int64_t variant = state.range(0);
  const platform::SAudioFormat format = platform::NullPcmFormat(kRate, variant == 1 ? 32 : 16, 2, variant == 1);
  platform::SNullDeviceScript script;
  script.streams.push_back({false, {format}, 0});
  if (variant == 2) script.streams.push_back({false, {format}, 0});
  script.nominalSampleRate = kRate;
  script.bufferFrameSize = kFrames;
  const platform::AudioObjectId device = audio.AddDevice(script);
  setupGraph(std::make_unique<CSilentUnit>());
  bool failed = false, ok = false;
  graphSetOutputDeviceAndStream(device, false, &format, kFrames, variant == 2 ? 1 : 0, false, 0, false, failed, ok);
  if (!ok) {
    state.SkipWithError("the null device was not bound");
    return;
  }

  std::vector<std::vector<uint8_t>> data(script.streams.size(), std::vector<uint8_t>(kFrames * format.bytesPerFrame));
  std::vector<platform::SAudioBuffer> buffers;
  for (auto& d : data) buffers.push_back({2, static_cast<uint32_t>(d.size()), d.data()});
  platform::SAudioBufferList list{static_cast<uint32_t>(buffers.size()), buffers.data()};
  platform::SAudioTimeStamp now{};
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Process(device, now, &list, nullptr));
    benchmark::ClobberMemory();
    now.sampleTime += kFrames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double periodSeconds = kFrames / kRate;
  state.counters["PeriodPercent"] = 100.0 * seconds / double(state.iterations()) / periodSeconds;

  graphSetOutputDeviceToNone();
  finishAudio();
  platform::SetAudioHardwareForTesting(nullptr);
}
BENCHMARK(BM_HostProcess)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

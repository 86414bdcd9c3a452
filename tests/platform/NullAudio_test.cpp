/*
 * Drives CNullAudioSystem on a hand-moved clock and checks its pacing, I/O procedures, buffers,
 * settings, notices and scripted failures. A test describes a device in an SNullDeviceScript, adds
 * and starts it, moves mClock, and then waits with WaitForCycles before it reads any count,
 * because the cycles run on the system's own threads. Notices are awaited in the same way with
 * WaitNoticesDelivered. The callbacks are static functions that find their recorder through the
 * data pointer given at registration. The last test looks at ChooseAudioSystem instead.
 */
#include "platform/NullAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/AudioHardware.h"
#include "platform/Clock.h"

namespace {

using namespace platform;

constexpr uint64_t kPatience = 10'000'000;  // real time; only a hang reaches it
// Not zero, so that host times counted from zero instead of from the clock would fail the pacing
// test.
constexpr uint64_t kStart = 7'000'000;

// What an I/O procedure saw, cycle by cycle.
struct Recorder {
  // Guards stamps and bufferCounts, which an I/O thread appends to. The atomic calls may be read
  // without it.
  std::mutex mutex;
  std::vector<SAudioTimeStamp> stamps;
  std::vector<uint32_t> bufferCounts;
  std::atomic<int> calls{0};
  // Proc reads this without the lock, so set it before the device starts.
  uint8_t fill = 0;  // written into every buffer

  static AudioStatus Proc(AudioObjectId, const SAudioTimeStamp& now, SAudioBufferList* output, void* data) {
    auto* self = static_cast<Recorder*>(data);
    for (uint32_t i = 0; i < output->bufferCount; ++i)
      std::memset(output->buffers[i].data, self->fill, output->buffers[i].byteSize);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->stamps.push_back(now);
    self->bufferCounts.push_back(output->bufferCount);
    ++self->calls;
    return kAudioOk;
  }
};

// Describes a device with one 16-bit stereo output stream and a period of frames / rate seconds:
// 10 frames at 1000 Hz last 10 ms. Tests alter the returned script before they pass it to
// AddDevice.
SNullDeviceScript StereoDevice(double rate, uint32_t frames) {
  SNullDeviceScript s;
  s.name = "Paced";
  // The leading false makes this an output stream; a stream with true there gets no buffer in the
  // output list.
  s.streams = {{false, {NullPcmFormat(rate, 16, 2)}, 0}};
  s.nominalSampleRate = rate;
  s.bufferFrameSize = frames;
  s.bufferFrameSizeRange = {16, 4096};
  return s;
}

// Every notice a device listener got.
struct Notices {
  std::mutex mutex;
  std::vector<AudioProperty> got;
  static void Proc(AudioObjectId, AudioProperty property, void* data) {
    auto* self = static_cast<Notices*>(data);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->got.push_back(property);
  }
  // Empties the list under the lock, so that the next call returns only what came after this one.
  std::vector<AudioProperty> Take() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(got, {});
  }
};

class NullAudioTest : public ::testing::Test {
protected:
  // The members are already built when this body runs, but no device exists yet, so no cycle is
  // timed before the manual clock is in place.
  NullAudioTest() { SetClockForTesting(&mClock); }
  ~NullAudioTest() override {
    // Left to the member destructors, the system would end only after the body had already taken
    // the manual clock away.
    mAudio.reset();  // its I/O threads wait on the clock
    SetClockForTesting(nullptr);
  }

  CManualClock mClock{kStart};
  std::unique_ptr<CNullAudioSystem> mAudio = std::make_unique<CNullAudioSystem>();
};

// A rate and buffer size with the total number of cycles due by two moments one microsecond apart.
struct PaceCase {
  double rate;
  uint32_t frames;
  uint64_t cyclesJustBeforeASecond;  // cycle 0 at the start, then one a period
  uint64_t cyclesInASecond;
};

TEST_F(NullAudioTest, CyclesComeAtRateOverFramesPerSecondOfClockTime) {
  // At 48000 / 480 there are 100 periods a second: cycles 0 to 99 come before the second is up and
  // cycle 100 exactly on it, giving 100 and then 101. At 44100 / 256 there are 172.27 periods, so
  // cycles 0 to 172 have come by both moments and the count stays at 173.
  for (const PaceCase& c : {PaceCase{48000, 480, 100, 101}, PaceCase{44100, 256, 173, 173}, PaceCase{96000, 64, 1500, 1501}}) {
    SCOPED_TRACE(c.rate);
    // Puts the clock back after the previous case, whose device is gone by now, so that stamps
    // count from kStart again.
    mClock.Set(kStart);
    const AudioObjectId device = mAudio->AddDevice(StereoDevice(c.rate, c.frames));
    Recorder recorder;
    ASSERT_EQ(mAudio->AddIoProc(device, Recorder::Proc, &recorder), kAudioOk);
    ASSERT_EQ(mAudio->Start(device, Recorder::Proc), kAudioOk);
    // Cycle 0 is due at the start itself and comes without the clock moving.
    ASSERT_TRUE(mAudio->WaitForCycles(device, 1, kPatience));
    EXPECT_EQ(mAudio->CycleCount(device), 1u);

    // 480 frames at 48000 Hz last 10000 microseconds; 256 at 44100 Hz last 5804.99, cut to 5804.
    // One microsecond less than this is before cycle 1 in all three cases.
    const uint64_t period = uint64_t(double(c.frames) * 1e6 / c.rate);  // whole microseconds, rounded down
    mClock.Advance(period - 1);
    ASSERT_TRUE(mAudio->WaitForCycles(device, 1, kPatience));
    EXPECT_EQ(mAudio->CycleCount(device), 1u);
    // One jump across many periods must yield all the cycles that fell due in between, not a
    // single late one.
    mClock.Set(kStart + 1'000'000 - 1);
    ASSERT_TRUE(mAudio->WaitForCycles(device, c.cyclesJustBeforeASecond, kPatience));
    EXPECT_EQ(mAudio->CycleCount(device), c.cyclesJustBeforeASecond);
    mClock.Advance(1);
    ASSERT_TRUE(mAudio->WaitForCycles(device, c.cyclesInASecond, kPatience));
    EXPECT_EQ(mAudio->CycleCount(device), c.cyclesInASecond);

    // No call comes after Stop has returned, so the recorded stamps are final from here.
    ASSERT_EQ(mAudio->Stop(device, Recorder::Proc), kAudioOk);
    std::lock_guard<std::mutex> lock(recorder.mutex);
    ASSERT_EQ(recorder.stamps.size(), c.cyclesInASecond);
    for (size_t n = 0; n < recorder.stamps.size(); ++n) {
      EXPECT_EQ(recorder.stamps[n].sampleTime, double(n * c.frames));
      // The tolerance admits a time rounded to the nearest microsecond but not one cut short:
      // cycle 1 at 44100 / 256 is due 5804.99 after the start, so 5805 passes and 5804 fails. It
      // also shows errors that add up from cycle to cycle.
      EXPECT_NEAR(double(recorder.stamps[n].hostMicros), double(kStart) + double(n) * c.frames * 1e6 / c.rate, 0.5);
      EXPECT_EQ(recorder.stamps[n].flags, kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid);
    }
    // The device still has the address of recorder, which ends with this pass of the loop.
    mAudio->RemoveDevice(device);
  }
}

TEST_F(NullAudioTest, AnAnyRateDeviceIsPacedByItsNominalRate) {
  // A rate of 0 in the stream's format leaves the rate open, so the period has to come from
  // nominalSampleRate, set on the next line.
  SNullDeviceScript s = StereoDevice(0, 100);
  s.nominalSampleRate = 1000;  // a period of 0.1 s
  s.sampleRates = {{1000, 2000}};
  const AudioObjectId device = mAudio->AddDevice(s);
  ASSERT_EQ(mAudio->Start(device, nullptr), kAudioOk);
  mClock.Advance(1'000'000);
  // Cycles at 0, 0.1 and so on up to 1.0 s make 11.
  ASSERT_TRUE(mAudio->WaitForCycles(device, 11, kPatience));
  EXPECT_EQ(mAudio->CycleCount(device), 11u);
  ASSERT_EQ(mAudio->SetNominalSampleRate(device, 2000), kAudioOk);  // the count starts again at the change
  // The restarted count has a cycle due at once, so the twelfth comes with the clock standing
  // still. At 2000 Hz a period is 50 ms, and the next second adds 20 more, making 32.
  ASSERT_TRUE(mAudio->WaitForCycles(device, 12, kPatience));
  mClock.Advance(1'000'000);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 32, kPatience));
  EXPECT_EQ(mAudio->CycleCount(device), 32u);
  // One above the top of the scripted range.
  EXPECT_EQ(mAudio->SetNominalSampleRate(device, 2001), kAudioErrUnsupported);
}

TEST_F(NullAudioTest, ProceduresRunOnlyWhileStartedAndNotAfterStopReturns) {
  const AudioObjectId device = mAudio->AddDevice(StereoDevice(1000, 10));  // 10 ms a period
  Recorder recorder;
  ASSERT_EQ(mAudio->AddIoProc(device, Recorder::Proc, &recorder), kAudioOk);
  // The same procedure cannot be registered twice on a device.
  EXPECT_EQ(mAudio->AddIoProc(device, Recorder::Proc, &recorder), kAudioErrBadArgument);
  ASSERT_EQ(mAudio->Start(device, nullptr), kAudioOk);  // the hardware alone
  EXPECT_TRUE(mAudio->IsRunning(device));
  mClock.Advance(20'000);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 3, kPatience));
  // Three cycles have passed, at 0, 10 and 20 ms, but a procedure that is registered and not
  // started is left out of them.
  EXPECT_EQ(recorder.calls, 0);

  // The device is already running, so this start adds no cycle of its own; the procedure joins
  // those at 30 and 40 ms.
  ASSERT_EQ(mAudio->Start(device, Recorder::Proc), kAudioOk);
  mClock.Advance(20'000);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 5, kPatience));
  // Reading this straight after the wait relies on a cycle being counted only once its procedures
  // have returned.
  EXPECT_EQ(recorder.calls, 2);

  ASSERT_EQ(mAudio->Stop(device, Recorder::Proc), kAudioOk);
  EXPECT_TRUE(mAudio->IsRunning(device));  // the hardware's own start holds
  mClock.Advance(20'000);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 7, kPatience));
  EXPECT_EQ(recorder.calls, 2);

  // The start with a null procedure is a hold of its own; the device stops when that and the
  // procedure's start have both been ended.
  ASSERT_EQ(mAudio->Stop(device, nullptr), kAudioOk);
  EXPECT_FALSE(mAudio->IsRunning(device));
  EXPECT_EQ(mAudio->RemoveIoProc(device, Recorder::Proc), kAudioOk);
  EXPECT_EQ(mAudio->RemoveIoProc(device, Recorder::Proc), kAudioErrBadArgument);
  // A procedure must be registered before it can be started, and it no longer is.
  EXPECT_EQ(mAudio->Start(device, Recorder::Proc), kAudioErrBadArgument);
}

TEST_F(NullAudioTest, EachOutputStreamHasABufferOfItsFormatClearedBeforeEveryCycle) {
  SNullDeviceScript s = StereoDevice(1000, 10);
  // The input stream sits between the two outputs to show that it takes no place in the buffer
  // list: the four-channel stream becomes buffer 1.
  s.streams = {{false, {NullPcmFormat(1000, 16, 2)}, 0},
               {true, {NullPcmFormat(1000, 16, 2)}, 0},
               {false, {NullPcmFormat(1000, 32, 4, true)}, 0}};
  const AudioObjectId device = mAudio->AddDevice(s);
  std::vector<SAudioBuffer> seen;
  std::vector<uint8_t> firstBytes;
  // Runs after the procedures of a cycle, since it sees the bytes they wrote. It copies the buffer
  // descriptions but not the samples, so the one sample byte has to be taken here.
  mAudio->SetCycleObserver(device, [&](const SAudioTimeStamp&, const SAudioBufferList& list) {
    seen.assign(list.buffers, list.buffers + list.bufferCount);
    firstBytes.push_back(*static_cast<uint8_t*>(list.buffers[0].data));
  });
  Recorder recorder;
  recorder.fill = 0x5A;
  ASSERT_EQ(mAudio->AddIoProc(device, Recorder::Proc, &recorder), kAudioOk);
  ASSERT_EQ(mAudio->Start(device, Recorder::Proc), kAudioOk);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 1, kPatience));
  // The observer fills seen and firstBytes without a lock, so they are read only after Stop has
  // returned.
  ASSERT_EQ(mAudio->Stop(device, Recorder::Proc), kAudioOk);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].channelCount, 2u);
  // 10 frames of 2 channels at 2 bytes make 40 bytes; the float stream below has 4 channels at 4
  // bytes, so 160.
  EXPECT_EQ(seen[0].byteSize, 10u * 4);
  EXPECT_EQ(seen[1].channelCount, 4u);
  EXPECT_EQ(seen[1].byteSize, 10u * 16);
  EXPECT_EQ(firstBytes, std::vector<uint8_t>{0x5A});

  // Without the procedure the same cycle gives silence.
  ASSERT_EQ(mAudio->Start(device, nullptr), kAudioOk);
  mClock.Advance(10'000);
  ASSERT_TRUE(mAudio->WaitForCycles(device, 2, kPatience));
  ASSERT_EQ(mAudio->Stop(device, nullptr), kAudioOk);
  EXPECT_EQ(firstBytes.back(), 0u);
}

TEST_F(NullAudioTest, BufferSizesOutsideTheRangeOrScriptedAsRefusedAreRefused) {
  SNullDeviceScript s = StereoDevice(44100, 256);
  s.bufferFrameSizeRange = {14, 4096};
  s.refusedBufferFrameSizes = {512};
  const AudioObjectId device = mAudio->AddDevice(s);
  // The sizes lie just outside, on and just inside both ends of the range, and on both sides of
  // the refused 512.
  const std::vector<std::pair<uint32_t, AudioStatus>> cases = {
      {13, kAudioErrUnsupported}, {14, kAudioOk},   {15, kAudioOk},
      {511, kAudioOk},            {512, kAudioErrUnsupported}, {513, kAudioOk},
      {4095, kAudioOk},           {4096, kAudioOk}, {4097, kAudioErrUnsupported}};
  for (const auto& [frames, status] : cases) {
    EXPECT_EQ(mAudio->SetBufferFrameSize(device, frames), status) << frames;
    // Reads the size back, since a refused request must not take effect: after 511 is accepted and
    // 512 refused, the device must not report 512.
    uint32_t now = 0;
    ASSERT_EQ(mAudio->BufferFrameSize(device, &now), kAudioOk);
    if (status == kAudioOk) EXPECT_EQ(now, frames);
    else EXPECT_NE(now, frames);
  }
}

TEST_F(NullAudioTest, ChangesAreNotifiedToTheDevicesListenersOnTheirThread) {
  SNullDeviceScript s = StereoDevice(44100, 256);
  // A stream accepts only formats on its list, so 48000 is added here; 96000 is not and is refused
  // further down.
  s.streams[0].physicalFormats.push_back(NullPcmFormat(48000, 16, 2));
  s.hasClockSource = true;
  s.clockSourceWritable = true;
  s.clockSources = {{1, "Internal"}, {2, "External"}};
  s.clockSource = 1;
  s.sampleRates = {{44100, 48000}};
  const AudioObjectId device = mAudio->AddDevice(s);
  const AudioObjectId stream = mAudio->StreamIds(device)[0];
  Notices notices;
  ASSERT_EQ(mAudio->AddDeviceListener(device, Notices::Proc, &notices), kAudioOk);

  ASSERT_EQ(mAudio->SetPhysicalFormat(stream, NullPcmFormat(48000, 16, 2)), kAudioOk);
  ASSERT_EQ(mAudio->SetBufferFrameSize(device, 512), kAudioOk);
  ASSERT_EQ(mAudio->SetBufferFrameSize(device, 512), kAudioOk);  // no change, no notice
  ASSERT_EQ(mAudio->SetClockSource(device, 2), kAudioOk);
  ASSERT_EQ(mAudio->SetNominalSampleRate(device, 48000), kAudioOk);
  mAudio->Notify(device, AudioProperty::Other);
  ASSERT_TRUE(mAudio->WaitNoticesDelivered(kPatience));
  // Notices keep the order of the calls. The single format change gives two of them,
  // PhysicalFormat and then StreamFormat, and the repeated 512 gives none.
  EXPECT_EQ(notices.Take(), (std::vector<AudioProperty>{AudioProperty::PhysicalFormat, AudioProperty::StreamFormat,
                                                        AudioProperty::BufferFrameSize, AudioProperty::ClockSource,
                                                        AudioProperty::NominalSampleRate, AudioProperty::Other}));

  EXPECT_EQ(mAudio->SetPhysicalFormat(stream, NullPcmFormat(96000, 16, 2)), kAudioErrUnsupported);
  EXPECT_EQ(mAudio->SetClockSource(device, 3), kAudioErrUnsupported);
  // A listener is identified by its procedure together with its data pointer; removing the pair a
  // second time is an error.
  ASSERT_EQ(mAudio->RemoveDeviceListener(device, Notices::Proc, &notices), kAudioOk);
  EXPECT_EQ(mAudio->RemoveDeviceListener(device, Notices::Proc, &notices), kAudioErrBadArgument);
  // This is a real change, from 512 to 256, so an empty list shows that the removal worked.
  ASSERT_EQ(mAudio->SetBufferFrameSize(device, 256), kAudioOk);
  ASSERT_TRUE(mAudio->WaitNoticesDelivered(kPatience));
  EXPECT_TRUE(notices.Take().empty());
}

TEST_F(NullAudioTest, ADeviceThatDoesNotConfirmChangesFormatSilently) {
  SNullDeviceScript s = StereoDevice(44100, 256);
  s.streams[0].physicalFormats.push_back(NullPcmFormat(48000, 16, 2));
  // The new format still takes effect, but neither format notice is sent, so a caller learns of it
  // only by reading the format back.
  s.confirmsFormats = false;
  const AudioObjectId device = mAudio->AddDevice(s);
  const AudioObjectId stream = mAudio->StreamIds(device)[0];
  Notices notices;
  ASSERT_EQ(mAudio->AddDeviceListener(device, Notices::Proc, &notices), kAudioOk);
  ASSERT_EQ(mAudio->SetPhysicalFormat(stream, NullPcmFormat(48000, 16, 2)), kAudioOk);
  ASSERT_TRUE(mAudio->WaitNoticesDelivered(kPatience));
  EXPECT_TRUE(notices.Take().empty());
  SAudioFormat now;
  ASSERT_EQ(mAudio->PhysicalFormat(stream, &now), kAudioOk);
  EXPECT_EQ(now.sampleRate, 48000.0);
}

TEST_F(NullAudioTest, ScriptedFailuresAnswerWithAHardwareError) {
  SNullDeviceScript s = StereoDevice(44100, 256);
  // Just the calls listed here fail; BufferFrameSize on the same device still answers.
  s.failing = {ENullAudioCall::DeviceName, ENullAudioCall::BufferFrameSizeRange};
  const AudioObjectId device = mAudio->AddDevice(s);
  std::string name;
  SAudioValueRange range;
  uint32_t frames = 0;
  EXPECT_EQ(mAudio->DeviceName(device, &name), kAudioErrHardware);
  EXPECT_EQ(mAudio->BufferFrameSizeRange(device, &range), kAudioErrHardware);
  EXPECT_EQ(mAudio->BufferFrameSize(device, &frames), kAudioOk);
  // An unknown id is reported as a bad object, not as a hardware failure.
  EXPECT_EQ(mAudio->DeviceName(999, &name), kAudioErrBadObject);
  std::vector<AudioObjectId> devices;
  ASSERT_EQ(mAudio->Devices(&devices), kAudioOk);
  EXPECT_EQ(devices, std::vector<AudioObjectId>{device});
  // Listing devices belongs to no single device, so it has a switch on the system instead of an
  // entry in a script.
  mAudio->SetDeviceListFails(true);
  EXPECT_EQ(mAudio->Devices(&devices), kAudioErrHardware);
}

TEST_F(NullAudioTest, TheInstalledSystemIsTheProcesssUntilUninstalled) {
  // The fixture keeps ownership of the system, so it has to be uninstalled before the fixture
  // destroys it.
  SetAudioHardwareForTesting(mAudio.get());
  EXPECT_EQ(&AudioHardware(), mAudio.get());
  SetAudioHardwareForTesting(nullptr);
  EXPECT_NE(&AudioHardware(), mAudio.get());
}

}  // namespace

namespace {

// A listener that calls the system from its notice, and removes itself.
struct Reentrant {
  platform::CNullAudioSystem* audio = nullptr;
  std::atomic<int> calls{0};
  std::string name;
  static void Proc(platform::AudioObjectId device, platform::AudioProperty, void* data) {
    auto* self = static_cast<Reentrant*>(data);
    // Both calls enter the system again from within a notice; they would hang if it held a
    // non-recursive lock while calling listeners.
    self->audio->DeviceName(device, &self->name);
    self->audio->RemoveDeviceListener(device, Proc, data);
    ++self->calls;
  }
};

TEST_F(NullAudioTest, AListenerMayCallTheSystemAndRemoveItselfFromItsNotice) {
  const platform::AudioObjectId device = mAudio->AddDevice(StereoDevice(44100, 256));
  Reentrant listener;
  listener.audio = mAudio.get();
  ASSERT_EQ(mAudio->AddDeviceListener(device, Reentrant::Proc, &listener), platform::kAudioOk);
  mAudio->Notify(device, platform::AudioProperty::Other);
  // This notice may already be waiting when the first one is delivered; the removal must keep it
  // from the listener all the same.
  mAudio->Notify(device, platform::AudioProperty::Other);
  ASSERT_TRUE(mAudio->WaitNoticesDelivered(kPatience));
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.name, "Paced");
}

TEST_F(NullAudioTest, StartsAndStopsFromSeveralThreadsLeaveOneCycleAtATime) {
  const platform::AudioObjectId device = mAudio->AddDevice(StereoDevice(1000, 10));
  struct Overlap {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    static platform::AudioStatus Proc(platform::AudioObjectId, const platform::SAudioTimeStamp&,
                                      platform::SAudioBufferList*, void* data) {
      auto* self = static_cast<Overlap*>(data);
      // fetch_add returns the earlier value, so anything but 0 means another cycle is inside the
      // procedure at this moment.
      if (self->inside.fetch_add(1) != 0) self->overlapped = true;
      self->inside.fetch_sub(1);
      return platform::kAudioOk;
    }
  } overlap;
  ASSERT_EQ(mAudio->AddIoProc(device, Overlap::Proc, &overlap), platform::kAudioOk);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        // The results go unchecked because they depend on how the four threads interleave.
        mAudio->Start(device, Overlap::Proc);
        mAudio->Stop(device, Overlap::Proc);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(overlap.overlapped);
  // The last call of each thread is a Stop, so nothing may hold the device running once all are
  // joined.
  EXPECT_FALSE(mAudio->IsRunning(device));
}

}  // namespace

namespace {

TEST(AudioSystemChoice, NullGivesOneStereoDeviceAndAnythingElseALSA) {
  platform::IAudioSystem& null = platform::ChooseAudioSystem("null");
  // Asking again must give the same object, not a new system with other device ids.
  EXPECT_EQ(&platform::ChooseAudioSystem("null"), &null);
  std::vector<platform::AudioObjectId> devices;
  ASSERT_EQ(null.Devices(&devices), platform::kAudioOk);
  ASSERT_EQ(devices.size(), 1u);
  std::string name;
  ASSERT_EQ(null.DeviceName(devices[0], &name), platform::kAudioOk);
  EXPECT_EQ(name, "Null Output");
  std::vector<platform::AudioObjectId> streams;
  ASSERT_EQ(null.Streams(devices[0], false, &streams), platform::kAudioOk);
  ASSERT_EQ(streams.size(), 1u);
  platform::SAudioFormat format;
  ASSERT_EQ(null.PhysicalFormat(streams[0], &format), platform::kAudioOk);
  EXPECT_EQ(format.channelsPerFrame, 2u);
  EXPECT_EQ(format.sampleRate, 44100.0);

  // Only the exact lowercase "null" selects the null system; the other values all lead to the one
  // object that a null pointer gives.
  for (const char* other : {static_cast<const char*>(nullptr), "", "alsa", "Null"}) {
    EXPECT_NE(&platform::ChooseAudioSystem(other), &null) << (other ? other : "(none)");
    EXPECT_EQ(&platform::ChooseAudioSystem(other), &platform::ChooseAudioSystem(nullptr));
  }
}

}  // namespace

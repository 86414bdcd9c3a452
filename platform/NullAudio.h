#pragma once
// An audio system of our own with scripted devices and no sound: what a test
// installs (SetAudioHardwareForTesting) in place of ALSA. Each device is
// described by a script (streams and their physical formats, rates, buffer
// sizes, clock sources, the calls that fail, the sizes it refuses); setters
// change the device as a real one would and post the same notices, so a test
// plays "another program" by calling them.
//
// A running device is paced by the clock (platform/Clock.h): its I/O thread
// calls the started procedures once per buffer period of clock time (the
// buffer frame size over the rate of the first output stream's physical
// format, or the nominal rate while that format's rate is 0), cycle n at
// start + n periods, so under a manual clock a test moves time and counts the
// cycles. Cycle 0 is due at the start, and again after a change of the
// buffers or the period. The I/O thread allocates nothing and takes no lock
// while the procedures run.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioHardware.h"
#include "platform/AudioNotifier.h"

namespace platform {

// The calls a script can make fail (with kAudioErrHardware).
enum class ENullAudioCall {
  DeviceName,
  Streams,
  PhysicalFormats,
  PhysicalFormat,
  SetPhysicalFormat,
  StreamFormat,
  NominalSampleRate,
  SetNominalSampleRate,
  AvailableSampleRates,
  BufferFrameSize,
  BufferFrameSizeRange,
  ClockSourceWritable,
  ClockSources,
  ClockSource,
  SetClockSource,
  ClockSourceName,
  AddDeviceListener,
  RemoveDeviceListener,
  AddIoProc,
};

struct SNullStreamScript {
  bool input = false;
  std::vector<SAudioFormat> physicalFormats;
  size_t current = 0;  // index of the physical format it runs at
};

struct SNullClockSource {
  uint32_t id = 0;
  std::string name;
};

struct SNullDeviceScript {
  std::string name = "Null Output";
  std::vector<SNullStreamScript> streams;
  double nominalSampleRate = 44100.0;
  std::vector<SAudioValueRange> sampleRates;
  uint32_t bufferFrameSize = 256;
  SAudioValueRange bufferFrameSizeRange{14.0, 4096.0};
  std::vector<uint32_t> refusedBufferFrameSizes;  // refused even inside the range
  bool hasClockSource = false;  // a current clock source to ask about
  bool clockSourceWritable = false;
  std::vector<SNullClockSource> clockSources;
  uint32_t clockSource = 0;
  bool confirmsFormats = true;  // a physical-format change is notified
  std::vector<ENullAudioCall> failing;
};

// An interleaved, packed linear-PCM format.
SAudioFormat NullPcmFormat(double sampleRate, uint32_t bits, uint32_t channels, bool isFloat = false);

// "Null Output": one stereo output stream of 16 bits at 44100 and 48000 Hz
// and 32-bit float at 48000 Hz, 256 frames a buffer (14 to 4096).
SNullDeviceScript NullStereoDevice();

class CNullAudioSystem : public IAudioSystem {
public:
  CNullAudioSystem();
  // Stops every device first.
  ~CNullAudioSystem() override;
  CNullAudioSystem(const CNullAudioSystem&) = delete;
  CNullAudioSystem& operator=(const CNullAudioSystem&) = delete;

  // Scripting (any thread but the device's I/O thread for RemoveDevice).
  // Adding and removing a device is notified to the system listeners.
  AudioObjectId AddDevice(const SNullDeviceScript& script);
  void RemoveDevice(AudioObjectId device);
  void SetDeviceListFails(bool fails);
  void Notify(AudioObjectId device, AudioProperty property);
  // The stream ids of a device, both sides in script order.
  std::vector<AudioObjectId> StreamIds(AudioObjectId device);

  // Observation.
  // Called on the I/O thread after the procedures of each cycle, with what
  // they wrote.
  using CycleObserver = std::function<void(const SAudioTimeStamp& now, const SAudioBufferList& output)>;
  void SetCycleObserver(AudioObjectId device, CycleObserver observer);
  uint64_t CycleCount(AudioObjectId device);
  bool IsRunning(AudioObjectId device);
  // Real-time waits for the I/O thread and the notification thread to catch
  // up; false after timeoutMicros.
  bool WaitForCycles(AudioObjectId device, uint64_t count, uint64_t timeoutMicros);
  bool WaitNoticesDelivered(uint64_t timeoutMicros);

  // IAudioSystem
  AudioStatus Devices(std::vector<AudioObjectId>* devices) override;
  AudioStatus AddSystemListener(AudioListenerProc proc, void* clientData) override;
  AudioStatus RemoveSystemListener(AudioListenerProc proc, void* clientData) override;
  AudioStatus DeviceName(AudioObjectId device, std::string* name) override;
  AudioStatus Streams(AudioObjectId device, bool input, std::vector<AudioObjectId>* streams) override;
  AudioStatus StreamDevice(AudioObjectId stream, AudioObjectId* device) override;
  AudioStatus PhysicalFormats(AudioObjectId stream, std::vector<SAudioFormat>* formats) override;
  AudioStatus PhysicalFormat(AudioObjectId stream, SAudioFormat* format) override;
  AudioStatus SetPhysicalFormat(AudioObjectId stream, const SAudioFormat& format) override;
  AudioStatus StreamFormat(AudioObjectId stream, SAudioFormat* format) override;
  AudioStatus NominalSampleRate(AudioObjectId device, double* rate) override;
  AudioStatus SetNominalSampleRate(AudioObjectId device, double rate) override;
  AudioStatus AvailableSampleRates(AudioObjectId device, std::vector<SAudioValueRange>* ranges) override;
  AudioStatus BufferFrameSize(AudioObjectId device, uint32_t* frames) override;
  AudioStatus SetBufferFrameSize(AudioObjectId device, uint32_t frames) override;
  AudioStatus BufferFrameSizeRange(AudioObjectId device, SAudioValueRange* range) override;
  AudioStatus ClockSourceWritable(AudioObjectId device, bool* writable) override;
  AudioStatus ClockSources(AudioObjectId device, std::vector<uint32_t>* ids) override;
  AudioStatus ClockSource(AudioObjectId device, uint32_t* id) override;
  AudioStatus SetClockSource(AudioObjectId device, uint32_t id) override;
  AudioStatus ClockSourceName(AudioObjectId device, uint32_t id, std::string* name) override;
  AudioStatus AddDeviceListener(AudioObjectId device, AudioListenerProc proc, void* clientData) override;
  AudioStatus RemoveDeviceListener(AudioObjectId device, AudioListenerProc proc, void* clientData) override;
  AudioStatus AddIoProc(AudioObjectId device, AudioIoProc proc, void* clientData) override;
  AudioStatus RemoveIoProc(AudioObjectId device, AudioIoProc proc) override;
  AudioStatus Start(AudioObjectId device, AudioIoProc proc) override;
  AudioStatus Stop(AudioObjectId device, AudioIoProc proc) override;

private:
  static constexpr size_t kMaxIoProcs = 4;
  struct IoProc {
    AudioIoProc proc = nullptr;
    void* clientData = nullptr;
    bool started = false;
  };
  struct Device {
    AudioObjectId id = 0;
    SNullDeviceScript script;
    std::vector<AudioObjectId> streamIds;  // parallel to script.streams
    IoProc procs[kMaxIoProcs];
    bool hardwareStarted = false;
    bool running = false;       // the I/O thread is to run
    bool layoutChanged = false; // buffers or period changed: the I/O thread starts its count again
    uint64_t cycleStart = 0;    // when cycle 0 of the count is due: the start or the change
    bool inCycle = false;       // the procedures run (without the mutex)
    uint64_t cycles = 0;
    uint64_t countStart = 0;    // the I/O thread's count: when its cycle 0 was due,
    uint64_t nextCycle = 0;     // and the next cycle's number
    uint64_t generation = 0;    // of the latest I/O thread
    std::vector<std::vector<uint8_t>> data;  // one block per output stream
    std::vector<SAudioBuffer> buffers;
    SAudioBufferList list;
    CycleObserver observer;
    std::thread thread;
  };
  Device* Find(AudioObjectId device);  // mutex held
  Device* FindStream(AudioObjectId stream, size_t* index);  // mutex held
  static bool Fails(const Device& device, ENullAudioCall call);
  // The period's rate: the first output stream's rate, or the nominal rate.
  static double CycleRate(const Device& device);
  // Lays the output buffers out for the current formats and size; waits for
  // a cycle in progress unless called from it (mutex held).
  void Relayout(std::unique_lock<std::mutex>& lock, Device& device);
  // Cycle 0 is due now: at a start, and after a change of the buffers or the
  // period (mutex held).
  void Restart(Device& device);
  void UpdateRunning(std::unique_lock<std::mutex>& lock, Device& device);
  // Whether a cycle calls anything: a started procedure or the observer.
  static bool Calls(const Device& device);
  // The period in microseconds; 0 when the device has none.
  static double PeriodMicros(const Device& device);
  // A running device with nothing to call runs no cycles: they pass by the
  // clock, counted without a call. Counts those due by now (mutex held); the
  // idle form only while the device has nothing to call. True when the count
  // moved.
  static bool PassCycles(Device& device);
  static bool PassIdleCycles(Device& device);
  void RunDevice(Device* device, uint64_t generation);

  std::mutex mMutex;
  std::condition_variable mChanged;
  std::map<AudioObjectId, std::unique_ptr<Device>> mDevices;
  std::vector<AudioObjectId> mOrder;
  AudioObjectId mNextId = 1;
  bool mDeviceListFails = false;
  CAudioNotifier mNotifier;
};

}  // namespace platform

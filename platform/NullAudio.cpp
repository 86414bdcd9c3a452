/*
 * Simulates audio devices from scripts, each running device having a thread that calls its
 * procedures at the pace set by the scripted rate and buffer size. mMutex guards the state and
 * mChanged wakes those who wait on it. The calls of a cycle run without the lock; inCycle then
 * marks buffers and observer as in use, and whoever replaces them waits for it to clear, except on
 * the device's own thread. Cycles with nothing to call are counted from the clock instead of being
 * run. Notices are posted only after the lock is released.
 */
#include "platform/NullAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/Clock.h"

namespace platform {

// Bits round up to whole bytes and the channels are interleaved: 16 bits on 2 channels make 4
// bytes a frame, and 20 bits would take 3 bytes a sample.
SAudioFormat NullPcmFormat(double sampleRate, uint32_t bits, uint32_t channels, bool isFloat) {
  const uint32_t bytes = (bits + 7) / 8;
  return {sampleRate,
          kAudioFormatLinearPCM,
          (isFloat ? kAudioFormatFlagIsFloat : kAudioFormatFlagIsSignedInteger) | kAudioFormatFlagIsPacked,
          bytes * channels,
          1,
          bytes * channels,
          channels,
          bits,
          0};
}

SNullDeviceScript NullStereoDevice() {
  SNullDeviceScript script;
  script.streams = {{false,
                     {NullPcmFormat(44100, 16, 2), NullPcmFormat(48000, 16, 2), NullPcmFormat(48000, 32, 2, true)},
                     0}};
  return script;
}

CNullAudioSystem::CNullAudioSystem() = default;

CNullAudioSystem::~CNullAudioSystem() {
  std::vector<AudioObjectId> ids;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // A copy, because RemoveDevice takes the lock itself and erases from mOrder.
    ids = mOrder;
  }
  for (AudioObjectId id : ids) RemoveDevice(id);
}

AudioObjectId CNullAudioSystem::AddDevice(const SNullDeviceScript& script) {
  AudioObjectId id;
  {
    std::unique_lock<std::mutex> lock(mMutex);
    auto device = std::make_unique<Device>();
    id = device->id = mNextId++;
    device->script = script;
    // Streams draw from the same counter as devices: a device given 5 with two streams has streams
    // 6 and 7. The ids stay parallel to script.streams, which the index from FindStream relies on.
    for (size_t i = 0; i < script.streams.size(); ++i) device->streamIds.push_back(mNextId++);
    Device& added = *device;
    mDevices.emplace(id, std::move(device));
    mOrder.push_back(id);
    Relayout(lock, added);
  }
  mNotifier.Post(0, AudioProperty::Devices);
  return id;
}

// The device leaves the map under the lock, so later calls no longer find it, while the local
// pointer keeps it alive for its thread, which holds a bare pointer to it. The join waits until
// the lock is released, as the thread needs the lock to see that running is false. The caller must
// not be the device's own thread.
void CNullAudioSystem::RemoveDevice(AudioObjectId id) {
  std::unique_ptr<Device> device;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto it = mDevices.find(id);
    if (it == mDevices.end()) return;
    device = std::move(it->second);
    mDevices.erase(it);
    std::erase(mOrder, id);
    device->running = false;
  }
  mChanged.notify_all();
  if (device->thread.joinable()) device->thread.join();
  mNotifier.RemoveAll(id);
  mNotifier.Post(0, AudioProperty::Devices);
}

void CNullAudioSystem::SetDeviceListFails(bool fails) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDeviceListFails = fails;
}

void CNullAudioSystem::Notify(AudioObjectId device, AudioProperty property) { mNotifier.Post(device, property); }

std::vector<AudioObjectId> CNullAudioSystem::StreamIds(AudioObjectId id) {
  std::lock_guard<std::mutex> lock(mMutex);
  Device* device = Find(id);
  return device ? device->streamIds : std::vector<AudioObjectId>{};
}

// The observer is called without the lock, so it is replaced only between cycles. Idle cycles are
// counted before it is set, because they no longer count as idle once there is something to call;
// the new observer therefore starts with the next cycle due.
void CNullAudioSystem::SetCycleObserver(AudioObjectId id, CycleObserver observer) {
  std::unique_lock<std::mutex> lock(mMutex);
  Device* device = Find(id);
  if (!device) return;
  if (device->thread.get_id() != std::this_thread::get_id())
    mChanged.wait(lock, [&] { return !device->inCycle; });
  PassIdleCycles(*device);
  device->observer = std::move(observer);
  mChanged.notify_all();  // a device that had nothing to call calls it from now on
}

// True when the count moved on. It does nothing for a device that is stopped or has something to
// call, whose cycles RunDevice counts itself.
bool CNullAudioSystem::PassIdleCycles(Device& device) {
  return device.running && !Calls(device) && PassCycles(device);
}

// The total since the device was added: a restart sets nextCycle back to 0 but leaves cycles
// alone. An unknown id answers 0.
uint64_t CNullAudioSystem::CycleCount(AudioObjectId id) {
  std::lock_guard<std::mutex> lock(mMutex);
  Device* device = Find(id);
  if (device) PassIdleCycles(*device);
  return device ? device->cycles : 0;
}

bool CNullAudioSystem::IsRunning(AudioObjectId id) {
  std::lock_guard<std::mutex> lock(mMutex);
  Device* device = Find(id);
  return device && device->running;
}

bool CNullAudioSystem::WaitForCycles(AudioObjectId id, uint64_t count, uint64_t timeoutMicros) {
  std::unique_lock<std::mutex> lock(mMutex);
  // The wait releases the lock, so the device is looked up afresh at each check and may have been
  // removed. A cycle still in progress does not satisfy the wait, even when the count is already
  // reached.
  return mChanged.wait_for(lock, std::chrono::microseconds(timeoutMicros), [&] {
    Device* device = Find(id);
    if (device) PassIdleCycles(*device);
    return device && device->cycles >= count && !device->inCycle;
  });
}

bool CNullAudioSystem::WaitNoticesDelivered(uint64_t timeoutMicros) {
  return mNotifier.WaitDelivered(timeoutMicros);
}

CNullAudioSystem::Device* CNullAudioSystem::Find(AudioObjectId id) {
  const auto it = mDevices.find(id);
  return it == mDevices.end() ? nullptr : it->second.get();
}

CNullAudioSystem::Device* CNullAudioSystem::FindStream(AudioObjectId stream, size_t* index) {
  for (auto& [id, device] : mDevices) {
    const auto it = std::find(device->streamIds.begin(), device->streamIds.end(), stream);
    if (it != device->streamIds.end()) {
      *index = size_t(it - device->streamIds.begin());
      return device.get();
    }
  }
  return nullptr;
}

bool CNullAudioSystem::Fails(const Device& device, ENullAudioCall call) {
  return std::find(device.script.failing.begin(), device.script.failing.end(), call) != device.script.failing.end();
}

// The first output stream with a valid current format sets the pace. A rate of 0 in that format
// defers to the device's nominal rate, as does having no such stream.
double CNullAudioSystem::CycleRate(const Device& device) {
  for (const SNullStreamScript& s : device.script.streams) {
    if (s.input || s.current >= s.physicalFormats.size()) continue;
    const double rate = s.physicalFormats[s.current].sampleRate;
    return rate > 0.0 ? rate : device.script.nominalSampleRate;
  }
  return device.script.nominalSampleRate;
}

// Rebuilds the output buffers after a change of format or frame count. The device's thread fills
// them without the lock, so this waits for its cycle to end; on that thread itself the wait would
// never finish and is skipped. The wait releases the lock for a time.
void CNullAudioSystem::Relayout(std::unique_lock<std::mutex>& lock, Device& device) {
  if (device.thread.get_id() != std::this_thread::get_id())
    mChanged.wait(lock, [&] { return !device.inCycle; });
  device.data.clear();
  device.buffers.clear();
  const uint32_t frames = device.script.bufferFrameSize;
  for (const SNullStreamScript& s : device.script.streams) {
    if (s.input) continue;
    const SAudioFormat format = s.current < s.physicalFormats.size() ? s.physicalFormats[s.current] : SAudioFormat{};
    const bool planar = format.formatFlags & kAudioFormatFlagIsNonInterleaved;
    // In a planar format bytesPerFrame covers one channel, so the channels multiply: 512 frames of
    // 4 bytes on 2 channels take 4096 bytes. Interleaved, the 4 bytes already hold the whole
    // frame, and 2048 are enough.
    const uint32_t bytes = frames * format.bytesPerFrame * (planar ? format.channelsPerFrame : 1);
    device.data.emplace_back(bytes);
    device.buffers.push_back({format.channelsPerFrame, bytes, nullptr});
  }
  for (size_t i = 0; i < device.buffers.size(); ++i) device.buffers[i].data = device.data[i].data();
  // The list points into the buffers vector, so it is set once that vector has stopped growing.
  device.list = {uint32_t(device.buffers.size()), device.buffers.data()};
  Restart(device);
}

// Only records the new start; the device's thread takes it over on its next pass. Until then
// layoutChanged keeps PassCycles from counting against the old start.
void CNullAudioSystem::Restart(Device& device) {
  device.layoutChanged = true;
  device.cycleStart = MonotonicMicros();
  mChanged.notify_all();
}

// Starts or ends the thread to match what is started: the hardware itself or at least one
// procedure. The lock is released around each join, since the ending thread needs it to leave its
// loop, so state read before this call may have changed after it.
void CNullAudioSystem::UpdateRunning(std::unique_lock<std::mutex>& lock, Device& device) {
  const bool run = device.hardwareStarted ||
                   std::any_of(std::begin(device.procs), std::end(device.procs), [](const IoProc& p) { return p.started; });
  if (run == device.running) return;
  device.running = run;
  mChanged.notify_all();
  if (run) {
    if (device.thread.joinable()) {  // ended from inside itself earlier
      // A thread cannot join itself, so a stop from within a cycle leaves it joinable. It is moved
      // out and joined here because assigning over a joinable std::thread terminates the program.
      std::thread old = std::move(device.thread);
      lock.unlock();
      old.join();
      lock.lock();
    }
    Restart(device);
    // The new generation number makes a thread left from an earlier start end, even though running
    // is true again by the time it looks.
    device.thread = std::thread([this, d = &device, g = ++device.generation] { RunDevice(d, g); });
  } else if (device.thread.get_id() != std::this_thread::get_id()) {
    std::thread old = std::move(device.thread);
    lock.unlock();
    old.join();
    lock.lock();
  }
}

// Hardware started on its own does not count: its cycles pass, but there is nothing to call.
bool CNullAudioSystem::Calls(const Device& device) {
  return device.observer ||
         std::any_of(std::begin(device.procs), std::end(device.procs), [](const IoProc& p) { return p.started; });
}

// 512 frames at 48000 Hz last about 10666.67 microseconds. 0 means that no cycle ever falls due,
// for want of a rate or of frames.
double CNullAudioSystem::PeriodMicros(const Device& device) {
  const double rate = CycleRate(device);
  if (rate <= 0.0 || device.script.bufferFrameSize == 0) return 0.0;
  return double(device.script.bufferFrameSize) * 1e6 / rate;
}

// Counts the cycles that have fallen due without running them. A cycle in progress blocks this, as
// RunDevice adds that one itself and it would count twice.
bool CNullAudioSystem::PassCycles(Device& device) {
  const double period = PeriodMicros(device);
  const uint64_t now = MonotonicMicros();
  if (device.layoutChanged || device.inCycle || period <= 0.0 || now < device.countStart) return false;
  // Each due time is reckoned from the start rather than from the cycle before, so rounding to
  // whole microseconds does not add up. RunDevice uses the same formula.
  const auto due = [&](uint64_t n) { return device.countStart + uint64_t(std::llround(double(n) * period)); };
  // The cycles due by now: 0 to last.
  uint64_t last = uint64_t(double(now - device.countStart) / period);
  while (due(last + 1) <= now) ++last;
  while (last > 0 && due(last) > now) --last;
  // Cycles are numbered from 0, so a last of 2 means 3 have passed; with nextCycle at 1, two are
  // added.
  const uint64_t passed = last + 1;
  if (passed <= device.nextCycle) return false;
  device.cycles += passed - device.nextCycle;
  device.nextCycle = passed;
  return true;
}

// Each pass of the loop either sleeps or runs one cycle, then looks at everything again, because
// the state may have changed whenever the lock was released.
void CNullAudioSystem::RunDevice(Device* device, uint64_t generation) {
  std::unique_lock<std::mutex> lock(mMutex);
  // A later start while this thread was being stopped has a thread of its
  // own: this one ends, and the next waits for its cycle to end.
  while (device->running && device->generation == generation) {
    if (device->inCycle) {
      mChanged.wait(lock);
      continue;
    }
    if (device->layoutChanged) {
      device->layoutChanged = false;
      device->countStart = device->cycleStart;
      device->nextCycle = 0;
    }
    const double period = PeriodMicros(*device);
    if (period <= 0.0) {  // no period: nothing is due until a change
      mChanged.wait(lock);
      continue;
    }
    if (!Calls(*device)) {
      // The hardware runs with nothing to call: its cycles pass without this
      // thread, which sleeps until a procedure starts or an observer comes
      // (which count the cycles that passed meanwhile).
      if (PassIdleCycles(*device)) mChanged.notify_all();  // for those who wait for the count
      mChanged.wait(lock);
      continue;
    }
    const uint64_t n = device->nextCycle;
    // A late thread skips nothing: if cycles 4 and 5 fell due while 3 was running, both run at
    // once, one after the other, with their own due times.
    const uint64_t due = device->countStart + uint64_t(std::llround(double(n) * period));
    if (MonotonicMicros() < due) {
      WaitUntilMicros(mChanged, lock, due, [&] {
        return !device->running || device->layoutChanged || device->generation != generation || !Calls(*device);
      });
      continue;
    }
    // The calls below run without the lock, so they work on a copy of the slots that other threads
    // may change meanwhile. The list copy still points at the device's own buffers.
    IoProc procs[kMaxIoProcs];
    std::copy(std::begin(device->procs), std::end(device->procs), procs);
    SAudioBufferList list = device->list;
    // Cleared for every cycle, so what no procedure writes is silence rather than the last cycle's
    // sound.
    for (uint32_t i = 0; i < list.bufferCount; ++i) std::memset(list.buffers[i].data, 0, list.buffers[i].byteSize);
    // Sample time starts at 0 after each restart: cycle 3 with 512 frames stands at 1536. The host
    // time is when the cycle was due, not when the thread got to it.
    const SAudioTimeStamp now{double(n) * device->script.bufferFrameSize, due,
                              kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid};
    // Set before the lock is released, so that a thread taking the lock next already sees the
    // cycle in progress.
    device->inCycle = true;
    lock.unlock();
    // Called in slot order on the same buffers, so a later procedure finds what an earlier one
    // wrote, and the observer sees the final result. Without the lock, they may call back into the
    // system.
    for (const IoProc& p : procs)
      if (p.started) p.proc(device->id, now, &list, p.clientData);
    if (device->observer) device->observer(now, list);
    lock.lock();
    device->inCycle = false;
    ++device->cycles;
    // A restart during the cycle has set layoutChanged, so the next pass puts this back to 0.
    device->nextCycle = n + 1;
    mChanged.notify_all();
  }
}

AudioStatus CNullAudioSystem::Devices(std::vector<AudioObjectId>* devices) {
  std::lock_guard<std::mutex> lock(mMutex);
  // On failure the caller's vector keeps its old contents.
  if (mDeviceListFails) return kAudioErrHardware;
  *devices = mOrder;
  return kAudioOk;
}

// Object 0 stands for the system itself in the notifier, as in the notices that AddDevice and
// RemoveDevice post.
AudioStatus CNullAudioSystem::AddSystemListener(AudioListenerProc proc, void* clientData) {
  return mNotifier.Add(0, proc, clientData);
}

AudioStatus CNullAudioSystem::RemoveSystemListener(AudioListenerProc proc, void* clientData) {
  return mNotifier.Remove(0, proc, clientData);
}

// The shape of every device call: the device, or kAudioErrBadObject; the
// scripted failure, or the call's own answer.
#define PV_NULL_DEVICE(call)                                  \
  std::lock_guard<std::mutex> lock(mMutex);                   \
  Device* device = Find(id);                                  \
  if (!device) return kAudioErrBadObject;                     \
  if (Fails(*device, ENullAudioCall::call)) return kAudioErrHardware

// A unique_lock here, since SetPhysicalFormat passes it to Relayout, which may have to wait.
#define PV_NULL_STREAM(call)                                  \
  std::unique_lock<std::mutex> lock(mMutex);                  \
  size_t index = 0;                                           \
  Device* device = FindStream(stream, &index);                \
  if (!device) return kAudioErrBadObject;                     \
  if (Fails(*device, ENullAudioCall::call)) return kAudioErrHardware; \
  SNullStreamScript& s = device->script.streams[index]

AudioStatus CNullAudioSystem::DeviceName(AudioObjectId id, std::string* name) {
  PV_NULL_DEVICE(DeviceName);
  *name = device->script.name;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::Streams(AudioObjectId id, bool input, std::vector<AudioObjectId>* streams) {
  PV_NULL_DEVICE(Streams);
  streams->clear();
  for (size_t i = 0; i < device->streamIds.size(); ++i)
    if (device->script.streams[i].input == input) streams->push_back(device->streamIds[i]);
  return kAudioOk;
}

AudioStatus CNullAudioSystem::StreamDevice(AudioObjectId stream, AudioObjectId* owner) {
  std::lock_guard<std::mutex> lock(mMutex);
  size_t index = 0;
  Device* device = FindStream(stream, &index);
  if (!device) return kAudioErrBadObject;
  *owner = device->id;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::PhysicalFormats(AudioObjectId stream, std::vector<SAudioFormat>* formats) {
  PV_NULL_STREAM(PhysicalFormats);
  *formats = s.physicalFormats;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::PhysicalFormat(AudioObjectId stream, SAudioFormat* format) {
  PV_NULL_STREAM(PhysicalFormat);
  if (s.current >= s.physicalFormats.size()) return kAudioErrUnknownProperty;
  *format = s.physicalFormats[s.current];
  return kAudioOk;
}

AudioStatus CNullAudioSystem::SetPhysicalFormat(AudioObjectId stream, const SAudioFormat& format) {
  AudioObjectId owner;
  bool confirms;
  {
    PV_NULL_STREAM(SetPhysicalFormat);
    // Matches byte for byte on all fields before reserved, so the request must repeat an offered
    // format exactly, its sample rate included.
    const auto it = std::find_if(s.physicalFormats.begin(), s.physicalFormats.end(), [&](const SAudioFormat& f) {
      return std::memcmp(&f, &format, offsetof(SAudioFormat, reserved)) == 0;
    });
    if (it == s.physicalFormats.end()) return kAudioErrUnsupported;
    s.current = size_t(it - s.physicalFormats.begin());
    // Done even when the format is the current one: the cycles restart and the notices go out all
    // the same.
    Relayout(lock, *device);
    owner = device->id;
    confirms = device->script.confirmsFormats;
  }
  // A script can leave the change unconfirmed: the call succeeds and the format changes, but no
  // listener hears of it. Owner and confirms were copied because the device may be gone once the
  // lock is released.
  if (confirms) {
    mNotifier.Post(owner, AudioProperty::PhysicalFormat);
    mNotifier.Post(owner, AudioProperty::StreamFormat);
  }
  return kAudioOk;
}

AudioStatus CNullAudioSystem::StreamFormat(AudioObjectId stream, SAudioFormat* format) {
  PV_NULL_STREAM(StreamFormat);
  if (s.current >= s.physicalFormats.size()) return kAudioErrUnknownProperty;
  *format = s.physicalFormats[s.current];
  // An offered format with rate 0 reads as running at the device's nominal rate.
  if (format->sampleRate == 0.0) format->sampleRate = device->script.nominalSampleRate;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::NominalSampleRate(AudioObjectId id, double* rate) {
  PV_NULL_DEVICE(NominalSampleRate);
  *rate = device->script.nominalSampleRate;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::SetNominalSampleRate(AudioObjectId id, double rate) {
  {
    PV_NULL_DEVICE(SetNominalSampleRate);
    const auto& ranges = device->script.sampleRates;
    if (!std::any_of(ranges.begin(), ranges.end(),
                     [&](const SAudioValueRange& r) { return r.minimum <= rate && rate <= r.maximum; }))
      return kAudioErrUnsupported;
    device->script.nominalSampleRate = rate;
    // The buffers do not depend on the rate, so only the timing starts anew. Where the output
    // format has a rate of its own, CycleRate still follows that one.
    Restart(*device);
  }
  mNotifier.Post(id, AudioProperty::NominalSampleRate);
  return kAudioOk;
}

AudioStatus CNullAudioSystem::AvailableSampleRates(AudioObjectId id, std::vector<SAudioValueRange>* ranges) {
  PV_NULL_DEVICE(AvailableSampleRates);
  *ranges = device->script.sampleRates;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::BufferFrameSize(AudioObjectId id, uint32_t* frames) {
  PV_NULL_DEVICE(BufferFrameSize);
  *frames = device->script.bufferFrameSize;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::SetBufferFrameSize(AudioObjectId id, uint32_t frames) {
  {
    // Scripted failures do not apply here; a script refuses through its range or its list of
    // refused sizes.
    std::unique_lock<std::mutex> lock(mMutex);
    Device* device = Find(id);
    if (!device) return kAudioErrBadObject;
    const SNullDeviceScript& script = device->script;
    const auto& refused = script.refusedBufferFrameSizes;
    if (frames < script.bufferFrameSizeRange.minimum || frames > script.bufferFrameSizeRange.maximum ||
        std::find(refused.begin(), refused.end(), frames) != refused.end())
      return kAudioErrUnsupported;
    // Asking for the size already set succeeds without a notice and without disturbing the cycles.
    if (frames == script.bufferFrameSize) return kAudioOk;
    device->script.bufferFrameSize = frames;
    Relayout(lock, *device);
  }
  mNotifier.Post(id, AudioProperty::BufferFrameSize);
  return kAudioOk;
}

AudioStatus CNullAudioSystem::BufferFrameSizeRange(AudioObjectId id, SAudioValueRange* range) {
  PV_NULL_DEVICE(BufferFrameSizeRange);
  *range = device->script.bufferFrameSizeRange;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::ClockSourceWritable(AudioObjectId id, bool* writable) {
  PV_NULL_DEVICE(ClockSourceWritable);
  if (!device->script.hasClockSource) return kAudioErrUnknownProperty;
  *writable = device->script.clockSourceWritable;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::ClockSources(AudioObjectId id, std::vector<uint32_t>* ids) {
  PV_NULL_DEVICE(ClockSources);
  ids->clear();
  for (const SNullClockSource& c : device->script.clockSources) ids->push_back(c.id);
  return kAudioOk;
}

AudioStatus CNullAudioSystem::ClockSource(AudioObjectId id, uint32_t* source) {
  PV_NULL_DEVICE(ClockSource);
  if (!device->script.hasClockSource) return kAudioErrUnknownProperty;
  *source = device->script.clockSource;
  return kAudioOk;
}

AudioStatus CNullAudioSystem::SetClockSource(AudioObjectId id, uint32_t source) {
  {
    PV_NULL_DEVICE(SetClockSource);
    const SNullDeviceScript& script = device->script;
    // The checks go from the property to the value: no clock source at all, then one that cannot
    // be set, then an id the device does not list. A refused call posts nothing.
    if (!script.hasClockSource) return kAudioErrUnknownProperty;
    if (!script.clockSourceWritable) return kAudioErrNotWritable;
    if (std::none_of(script.clockSources.begin(), script.clockSources.end(),
                     [&](const SNullClockSource& c) { return c.id == source; }))
      return kAudioErrUnsupported;
    device->script.clockSource = source;
  }
  mNotifier.Post(id, AudioProperty::ClockSource);
  return kAudioOk;
}

AudioStatus CNullAudioSystem::ClockSourceName(AudioObjectId id, uint32_t source, std::string* name) {
  PV_NULL_DEVICE(ClockSourceName);
  for (const SNullClockSource& c : device->script.clockSources) {
    if (c.id == source) {
      *name = c.name;
      return kAudioOk;
    }
  }
  return kAudioErrUnsupported;
}

AudioStatus CNullAudioSystem::AddDeviceListener(AudioObjectId id, AudioListenerProc proc, void* clientData) {
  {
    // Only the checks run under the lock, which is released before the notifier is called.
    PV_NULL_DEVICE(AddDeviceListener);
  }
  return mNotifier.Add(id, proc, clientData);
}

AudioStatus CNullAudioSystem::RemoveDeviceListener(AudioObjectId id, AudioListenerProc proc, void* clientData) {
  {
    PV_NULL_DEVICE(RemoveDeviceListener);
  }
  return mNotifier.Remove(id, proc, clientData);
}

AudioStatus CNullAudioSystem::AddIoProc(AudioObjectId id, AudioIoProc proc, void* clientData) {
  PV_NULL_DEVICE(AddIoProc);
  if (!proc) return kAudioErrBadArgument;
  // The procedure alone identifies a slot, since Start, Stop and RemoveIoProc search by it; a
  // second entry is refused even with other client data. All slots are checked before a free one
  // is taken, as one may lie ahead of the duplicate.
  for (IoProc& p : device->procs) {
    if (p.proc == proc) return kAudioErrBadArgument;
  }
  for (IoProc& p : device->procs) {
    if (!p.proc) {
      p = {proc, clientData, false};
      return kAudioOk;
    }
  }
  return kAudioErrHardware;
}

AudioStatus CNullAudioSystem::RemoveIoProc(AudioObjectId id, AudioIoProc proc) {
  std::unique_lock<std::mutex> lock(mMutex);
  Device* device = Find(id);
  if (!device) return kAudioErrBadObject;
  for (IoProc& p : device->procs) {
    if (p.proc == proc) {
      // Emptied first, so that UpdateRunning no longer counts the procedure as started. A cycle in
      // progress may still call it from its copy, hence the wait below before the caller may let
      // go of the client data.
      p = {};
      UpdateRunning(lock, *device);
      mChanged.notify_all();
      if (device->thread.get_id() != std::this_thread::get_id())
        mChanged.wait(lock, [&] { return !device->inCycle; });
      return kAudioOk;
    }
  }
  return kAudioErrBadArgument;
}

AudioStatus CNullAudioSystem::Start(AudioObjectId id, AudioIoProc proc) {
  std::unique_lock<std::mutex> lock(mMutex);
  Device* device = Find(id);
  if (!device) return kAudioErrBadObject;
  // Without a procedure this starts the hardware alone, and its cycles are merely counted.
  if (!proc) {
    device->hardwareStarted = true;
  } else {
    IoProc* p = std::find_if(std::begin(device->procs), std::end(device->procs),
                             [&](const IoProc& q) { return q.proc == proc; });
    if (p == std::end(device->procs)) return kAudioErrBadArgument;
    // The cycles that passed with nothing to call are over: the procedure's
    // first is the next one due.
    PassIdleCycles(*device);
    // Set after the idle cycles are counted, as PassIdleCycles does nothing once there is
    // something to call; otherwise the procedure would be called for cycles long past.
    p->started = true;
  }
  UpdateRunning(lock, *device);
  mChanged.notify_all();  // a running device that had nothing to call calls it from now on
  return kAudioOk;
}

AudioStatus CNullAudioSystem::Stop(AudioObjectId id, AudioIoProc proc) {
  std::unique_lock<std::mutex> lock(mMutex);
  Device* device = Find(id);
  if (!device) return kAudioErrBadObject;
  if (!proc) {
    // Procedures that are still started keep the device running.
    device->hardwareStarted = false;
  } else {
    IoProc* p = std::find_if(std::begin(device->procs), std::end(device->procs),
                             [&](const IoProc& q) { return q.proc == proc; });
    if (p == std::end(device->procs)) return kAudioErrBadArgument;
    p->started = false;
  }
  UpdateRunning(lock, *device);
  mChanged.notify_all();  // a device left with nothing to call stops calling
  // Once stopped, the procedure runs no more (unless this is its own call).
  if (device->thread.get_id() != std::this_thread::get_id())
    mChanged.wait(lock, [&] { return !device->inCycle; });
  return kAudioOk;
}

}  // namespace platform

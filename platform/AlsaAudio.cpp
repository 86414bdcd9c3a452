/*
 * Plays audio through ALSA behind an interface of device ids, stream ids, formats and I/O
 * procedures. Devices finds the PCMs and probes them; the other calls work on the Device records
 * it makes, under mMutex, so an id is unknown until it has been listed. A change to what runs goes
 * through Update, which admits one at a time, and Reconfigure, which joins the device's thread,
 * reopens the PCM if needed and starts a new thread. That thread, in Run, has the started
 * procedures fill one buffer per period and writes it to the PCM.
 */
#include "platform/AlsaAudio.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Clock.h"

namespace platform {

namespace {

struct SampleKind {
  snd_pcm_format_t alsa;
  uint32_t bits;
  uint32_t bytes;  // per sample
  uint32_t flags;
};

// The order matters: Probe lists formats in it, and Devices takes the first stereo 48000 Hz one as
// the default, so 16-bit wins where the PCM has it. The two 24-bit kinds differ in bytes and the
// packed flag, the two 32-bit kinds only in their flags.
constexpr SampleKind kSampleKinds[] = {
    {SND_PCM_FORMAT_S16_LE, 16, 2, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_S24_3LE, 24, 3, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_S24_LE, 24, 4, kAudioFormatFlagIsSignedInteger},  // low three bytes of four
    {SND_PCM_FORMAT_S32_LE, 32, 4, kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked},
    {SND_PCM_FORMAT_FLOAT_LE, 32, 4, kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked},
};

constexpr unsigned kRates[] = {32000, 44100, 48000, 88200, 96000, 176400, 192000};
constexpr unsigned kMostChannels = 32;
constexpr uint32_t kPeriodsPerBuffer = 3;

// Finds the table row a format was made from. A packed 24-bit stereo format has 3 * 2 = 6 bytes
// per frame and gives S24_3LE; unpacked with 4 * 2 = 8 it gives S24_LE. Null when no row fits.
const SampleKind* KindOf(const SAudioFormat& format) {
  for (const SampleKind& k : kSampleKinds)
    if (k.bits == format.bitsPerChannel && k.flags == format.formatFlags &&
        k.bytes * format.channelsPerFrame == format.bytesPerFrame)
      return &k;
  return nullptr;
}

// Owns one ALSA parameter set. Copying is off because two owners would free the same pointer;
// snd_pcm_hw_params_copy duplicates the contents instead.
struct HwParams {
  snd_pcm_hw_params_t* p = nullptr;
  HwParams() { snd_pcm_hw_params_malloc(&p); }
  ~HwParams() { snd_pcm_hw_params_free(p); }
  HwParams(const HwParams&) = delete;
  HwParams& operator=(const HwParams&) = delete;
};

// What the PCM accepts, and its period range; false when it cannot be opened.
bool Probe(const std::string& pcmName, std::vector<SAudioFormat>* formats, SAudioValueRange* periods) {
  snd_pcm_t* pcm = nullptr;
  // Non-blocking, so that a PCM another program holds fails at once instead of making the listing
  // wait for it.
  if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  HwParams any;
  bool ok = snd_pcm_hw_params_any(pcm, any.p) >= 0 &&
            snd_pcm_hw_params_set_access(pcm, any.p, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0;
  if (ok) {
    snd_pcm_uframes_t lo = 0, hi = 0;
    int dir = 0;
    snd_pcm_hw_params_get_period_size_min(any.p, &lo, &dir);
    snd_pcm_hw_params_get_period_size_max(any.p, &hi, &dir);
    *periods = {double(lo), double(hi)};
    for (const SampleKind& kind : kSampleKinds) {
      // Setting a format narrows the parameter set for good, so each kind starts from a fresh copy
      // of the unrestricted one. The channel counts below do the same from the set narrowed to
      // this kind.
      HwParams withKind;
      snd_pcm_hw_params_copy(withKind.p, any.p);
      if (snd_pcm_hw_params_set_format(pcm, withKind.p, kind.alsa) < 0) continue;
      unsigned most = 0;
      snd_pcm_hw_params_get_channels_max(withKind.p, &most);
      // Only stereo and the largest count are offered: a PCM with up to 8 channels gives 2 and 8,
      // one with up to 2 gives just 2. The cap keeps a PCM that claims thousands of channels at
      // 32.
      most = std::min(most, kMostChannels);
      std::vector<unsigned> counts;
      if (snd_pcm_hw_params_test_channels(pcm, withKind.p, 2) == 0) counts.push_back(2);
      if (most > 2 && snd_pcm_hw_params_test_channels(pcm, withKind.p, most) == 0) counts.push_back(most);
      for (unsigned channels : counts) {
        HwParams withChannels;
        snd_pcm_hw_params_copy(withChannels.p, withKind.p);
        snd_pcm_hw_params_set_channels(pcm, withChannels.p, channels);
        for (unsigned rate : kRates) {
          if (snd_pcm_hw_params_test_rate(pcm, withChannels.p, rate, 0) != 0) continue;
          // The bytes of a frame follow from the kind and the channels: 16-bit stereo has 2 * 2 =
          // 4. Every combination that passes becomes an entry of its own, and SetPhysicalFormat
          // later accepts exactly these.
          formats->push_back({double(rate), kAudioFormatLinearPCM, kind.flags, kind.bytes * channels, 1,
                              kind.bytes * channels, channels, kind.bits, 0});
        }
      }
    }
  }
  snd_pcm_close(pcm);
  return ok;
}

}  // namespace

// One PCM with its settings and its playback thread. The settings and procs belong to mMutex; the
// thread works without the lock, on running, data and buffer, which Reconfigure fills before it
// starts the thread.
struct CAlsaAudioSystem::Device {
  struct IoProc {
    AudioIoProc proc = nullptr;
    void* clientData = nullptr;
    bool started = false;
  };
  // A null proc marks a free slot. AddIoProc refuses a fifth procedure.
  static constexpr size_t kMaxIoProcs = 4;

  AudioObjectId id = 0;
  AudioObjectId streamId = 0;
  std::string pcmName;
  std::string name;
  std::vector<SAudioFormat> formats;
  // Index into formats; it means something only while formats is not empty, which callers check
  // first.
  size_t current = 0;
  uint32_t frames = 256;
  SAudioValueRange frameRange;
  IoProc procs[kMaxIoProcs];
  bool hardwareStarted = false;
  bool updating = false;  // an update lets go of the lock while it joins the thread

  // The running side: the open PCM, the thread, and what it works with.
  snd_pcm_t* pcm = nullptr;
  std::thread thread;
  std::atomic<bool> stopping{false};
  // The thread's own copy of procs, so that a caller can edit procs under the lock while a period
  // is being filled.
  IoProc running[kMaxIoProcs];
  std::vector<uint8_t> data;
  SAudioBuffer buffer;
  // Frames played so far. Nothing resets it, so the time stamps go on counting across restarts of
  // the thread.
  uint64_t sampleTime = 0;

  // True also when the hardware was started with no procedure at all; the thread then plays
  // silence.
  bool WantsToRun() const {
    return hardwareStarted || std::any_of(std::begin(procs), std::end(procs), [](const IoProc& p) { return p.started; });
  }
};

CAlsaAudioSystem::CAlsaAudioSystem() = default;

// With nothing left that wants to run, Update joins each thread and closes its PCM, so no thread
// outlives the records it points into.
CAlsaAudioSystem::~CAlsaAudioSystem() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (auto& [name, device] : mByPcm) {
    device->hardwareStarted = false;
    for (auto& p : device->procs) p.started = false;
    Update(lock, *device, false);
  }
}

// Collects the playback PCMs into a local list first, then takes the lock and merges them into
// mByPcm by ALSA name. A PCM seen before keeps its record and therefore its ids; one that has gone
// keeps its record too but drops out of mListed.
AudioStatus CAlsaAudioSystem::Devices(std::vector<AudioObjectId>* devices) {
  std::vector<std::pair<std::string, std::string>> found;  // ALSA name, shown name
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
    char* cardName = nullptr;
    // The name is allocated by ALSA and must be freed here, after the text has been copied.
    // Freeing null is harmless when the call failed.
    const std::string cardText = snd_card_get_name(card, &cardName) == 0 && cardName ? cardName : "Card";
    free(cardName);
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) continue;
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_malloc(&info);
    for (int dev = -1; snd_ctl_pcm_next_device(ctl, &dev) == 0 && dev >= 0;) {
      snd_pcm_info_set_device(info, unsigned(dev));
      snd_pcm_info_set_subdevice(info, 0);
      snd_pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
      if (snd_ctl_pcm_info(ctl, info) < 0) continue;  // no playback side
      found.emplace_back("hw:" + std::to_string(card) + "," + std::to_string(dev),
                         cardText + ": " + snd_pcm_info_get_name(info));
    }
    snd_pcm_info_free(info);
    snd_ctl_close(ctl);
  }
  // The default PCM comes first, and only when some card has a playback side, so a machine without
  // one gets an empty list.
  if (!found.empty()) found.insert(found.begin(), {"default", "Default Output"});

  std::lock_guard<std::mutex> lock(mMutex);
  mListed.clear();
  for (const auto& [pcmName, shown] : found) {
    auto& device = mByPcm[pcmName];
    if (!device) {
      device = std::make_unique<Device>();
      device->id = mNextId++;
      device->streamId = mNextId++;
      device->pcmName = pcmName;
      device->name = shown;
    }
    // A closed device is probed again at each listing and goes back to the default format and
    // size.
    if (!device->pcm) {  // an open PCM keeps what it was probed with
      device->formats.clear();
      if (!Probe(pcmName, &device->formats, &device->frameRange)) device->formats.clear();
      device->current = 0;
      for (size_t i = 0; i < device->formats.size(); ++i) {
        const SAudioFormat& f = device->formats[i];
        if (f.channelsPerFrame == 2 && f.sampleRate == 48000.0) {
          device->current = i;
          break;
        }
      }
      // 256 frames, moved into the probed range: a range of 512 to 4096 gives 512, one of 32 to
      // 128 gives 128.
      device->frames = uint32_t(std::clamp(256.0, device->frameRange.minimum, device->frameRange.maximum));
    }
    mListed.push_back(device->id);
  }
  *devices = mListed;
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::AddSystemListener(AudioListenerProc proc, void* clientData) {
  return mNotifier.Add(0, proc, clientData);
}

AudioStatus CAlsaAudioSystem::RemoveSystemListener(AudioListenerProc proc, void* clientData) {
  return mNotifier.Remove(0, proc, clientData);
}

// The caller holds mMutex. The result stays valid after a new listing, because the map holds the
// records by pointer and Devices takes none out.
CAlsaAudioSystem::Device* CAlsaAudioSystem::Find(AudioObjectId id) {
  for (auto& [name, device] : mByPcm)
    if (device->id == id) return device.get();
  return nullptr;
}

CAlsaAudioSystem::Device* CAlsaAudioSystem::FindStream(AudioObjectId stream) {
  for (auto& [name, device] : mByPcm)
    if (device->streamId == stream) return device.get();
  return nullptr;
}

// Declares lock and device in the calling method and returns from it for an unknown id, so it
// needs a parameter named id and a scope of its own. The lock is a unique_lock because Update has
// to release it while it joins.
#define PV_ALSA_DEVICE()                    \
  std::unique_lock<std::mutex> lock(mMutex); \
  Device* device = Find(id);                 \
  if (!device) return kAudioErrBadObject

// The same for a parameter named stream. It also turns away a device without formats, so that what
// follows may index formats with current.
#define PV_ALSA_STREAM()                      \
  std::unique_lock<std::mutex> lock(mMutex);   \
  Device* device = FindStream(stream);         \
  if (!device) return kAudioErrBadObject;      \
  if (device->formats.empty()) return kAudioErrHardware

AudioStatus CAlsaAudioSystem::DeviceName(AudioObjectId id, std::string* name) {
  PV_ALSA_DEVICE();
  *name = device->name;
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::Streams(AudioObjectId id, bool input, std::vector<AudioObjectId>* streams) {
  PV_ALSA_DEVICE();
  streams->clear();
  if (!input) streams->push_back(device->streamId);
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::StreamDevice(AudioObjectId stream, AudioObjectId* owner) {
  std::lock_guard<std::mutex> lock(mMutex);
  Device* device = FindStream(stream);
  if (!device) return kAudioErrBadObject;
  *owner = device->id;
  return kAudioOk;
}

// Looks the stream up without the macro, since an empty list is a proper answer here and not a
// hardware error.
AudioStatus CAlsaAudioSystem::PhysicalFormats(AudioObjectId stream, std::vector<SAudioFormat>* formats) {
  std::lock_guard<std::mutex> lock(mMutex);
  Device* device = FindStream(stream);
  if (!device) return kAudioErrBadObject;
  *formats = device->formats;
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::PhysicalFormat(AudioObjectId stream, SAudioFormat* format) {
  PV_ALSA_STREAM();
  *format = device->formats[device->current];
  return kAudioOk;
}

// Both formats are one: what the procedures write goes to the PCM unconverted.
AudioStatus CAlsaAudioSystem::StreamFormat(AudioObjectId stream, SAudioFormat* format) {
  return PhysicalFormat(stream, format);
}

// Accepts only a format that Probe listed, compared byte for byte up to the reserved field. A
// running device is reopened with it; an idle one just remembers it, so a refusal by the PCM then
// shows at the next Start. Called from one of the device's own procedures it fails, because Update
// does not reopen from there.
AudioStatus CAlsaAudioSystem::SetPhysicalFormat(AudioObjectId stream, const SAudioFormat& format) {
  AudioObjectId owner;
  {
    PV_ALSA_STREAM();
    const auto it = std::find_if(device->formats.begin(), device->formats.end(), [&](const SAudioFormat& f) {
      return std::memcmp(&f, &format, offsetof(SAudioFormat, reserved)) == 0;
    });
    if (it == device->formats.end()) return kAudioErrUnsupported;
    const size_t previous = device->current;
    device->current = size_t(it - device->formats.begin());
    if (const AudioStatus status = Update(lock, *device, true); status != kAudioOk) {
      // Go back to the format that worked and start the device again with it. The caller gets the
      // first error, not the outcome of this second update.
      device->current = previous;
      Update(lock, *device, true);
      return status;
    }
    owner = device->id;
  }
  // Posted after the block has released mMutex, which is not recursive: a listener run under it
  // could not call back into this class.
  mNotifier.Post(owner, AudioProperty::PhysicalFormat);
  mNotifier.Post(owner, AudioProperty::StreamFormat);
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::NominalSampleRate(AudioObjectId id, double* rate) {
  PV_ALSA_DEVICE();
  if (device->formats.empty()) return kAudioErrHardware;
  *rate = device->formats[device->current].sampleRate;
  return kAudioOk;
}

// Keeps the sample kind and channel count and swaps only the rate, so a rate the device has just
// for another kind is refused. The current rate succeeds without a notification.
AudioStatus CAlsaAudioSystem::SetNominalSampleRate(AudioObjectId id, double rate) {
  SAudioFormat wanted;
  AudioObjectId stream;
  {
    PV_ALSA_DEVICE();
    if (device->formats.empty()) return kAudioErrHardware;
    wanted = device->formats[device->current];
    stream = device->streamId;
  }
  // The lock has been released by now, as it must be: SetPhysicalFormat takes it itself.
  if (wanted.sampleRate == rate) return kAudioOk;
  wanted.sampleRate = rate;
  const AudioStatus status = SetPhysicalFormat(stream, wanted);
  if (status == kAudioOk) mNotifier.Post(id, AudioProperty::NominalSampleRate);
  return status;
}

// Gives each distinct rate once, ascending, as a range of a single value: 48000 Hz in both 16 and
// 32 bits yields one range from 48000 to 48000. The rates come from all formats, not only those of
// the current kind.
AudioStatus CAlsaAudioSystem::AvailableSampleRates(AudioObjectId id, std::vector<SAudioValueRange>* ranges) {
  PV_ALSA_DEVICE();
  ranges->clear();
  for (const SAudioFormat& f : device->formats) {
    if (std::none_of(ranges->begin(), ranges->end(), [&](const SAudioValueRange& r) { return r.minimum == f.sampleRate; }))
      ranges->push_back({f.sampleRate, f.sampleRate});
  }
  std::sort(ranges->begin(), ranges->end(),
            [](const SAudioValueRange& a, const SAudioValueRange& b) { return a.minimum < b.minimum; });
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::BufferFrameSize(AudioObjectId id, uint32_t* frames) {
  PV_ALSA_DEVICE();
  *frames = device->frames;
  return kAudioOk;
}

// The size is the ALSA period, fixed when the PCM is opened, so a change reopens a running device.
// The range was probed before a format was set, so a size inside it can still be refused; the old
// size is then put back.
AudioStatus CAlsaAudioSystem::SetBufferFrameSize(AudioObjectId id, uint32_t frames) {
  {
    PV_ALSA_DEVICE();
    if (frames < device->frameRange.minimum || frames > device->frameRange.maximum) return kAudioErrUnsupported;
    if (frames == device->frames) return kAudioOk;
    const uint32_t previous = device->frames;
    device->frames = frames;
    if (const AudioStatus status = Update(lock, *device, true); status != kAudioOk) {
      device->frames = previous;
      Update(lock, *device, true);
      return status;
    }
  }
  mNotifier.Post(id, AudioProperty::BufferFrameSize);
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::BufferFrameSizeRange(AudioObjectId id, SAudioValueRange* range) {
  PV_ALSA_DEVICE();
  *range = device->frameRange;
  return kAudioOk;
}

// No clock source can be chosen here: this and the calls below report an unknown property, and the
// list of sources is empty. An unknown device id is still reported first.
AudioStatus CAlsaAudioSystem::ClockSourceWritable(AudioObjectId id, bool*) {
  PV_ALSA_DEVICE();
  return kAudioErrUnknownProperty;
}

AudioStatus CAlsaAudioSystem::ClockSources(AudioObjectId id, std::vector<uint32_t>* ids) {
  PV_ALSA_DEVICE();
  ids->clear();
  return kAudioOk;
}

AudioStatus CAlsaAudioSystem::ClockSource(AudioObjectId id, uint32_t*) {
  PV_ALSA_DEVICE();
  return kAudioErrUnknownProperty;
}

AudioStatus CAlsaAudioSystem::SetClockSource(AudioObjectId id, uint32_t) {
  PV_ALSA_DEVICE();
  return kAudioErrUnknownProperty;
}

AudioStatus CAlsaAudioSystem::ClockSourceName(AudioObjectId id, uint32_t, std::string*) {
  PV_ALSA_DEVICE();
  return kAudioErrUnknownProperty;
}

AudioStatus CAlsaAudioSystem::AddDeviceListener(AudioObjectId id, AudioListenerProc proc, void* clientData) {
  {
    // Only checks that the device exists; the lock is gone again before the notifier is called.
    PV_ALSA_DEVICE();
  }
  return mNotifier.Add(id, proc, clientData);
}

AudioStatus CAlsaAudioSystem::RemoveDeviceListener(AudioObjectId id, AudioListenerProc proc, void* clientData) {
  return mNotifier.Remove(id, proc, clientData);
}

// Registers a procedure without starting it. The same procedure is refused a second time even with
// other client data, because Start, Stop and RemoveIoProc find it by its address alone.
AudioStatus CAlsaAudioSystem::AddIoProc(AudioObjectId id, AudioIoProc proc, void* clientData) {
  PV_ALSA_DEVICE();
  if (!proc) return kAudioErrBadArgument;
  for (const auto& p : device->procs)
    if (p.proc == proc) return kAudioErrBadArgument;
  for (auto& p : device->procs) {
    if (!p.proc) {
      p = {proc, clientData, false};
      return kAudioOk;
    }
  }
  return kAudioErrHardware;
}

// From another thread, Update joins the playback thread before this returns, so the procedure is
// no longer running and its client data can go.
AudioStatus CAlsaAudioSystem::RemoveIoProc(AudioObjectId id, AudioIoProc proc) {
  PV_ALSA_DEVICE();
  for (auto& p : device->procs) {
    if (p.proc == proc) {
      p = {};
      return Update(lock, *device, false);
    }
  }
  return kAudioErrBadArgument;
}

// A null procedure starts the hardware itself, independently of the procedures; Stop with null
// takes back just that. The check for formats comes first because Reconfigure indexes them when it
// opens the PCM.
AudioStatus CAlsaAudioSystem::Start(AudioObjectId id, AudioIoProc proc) {
  PV_ALSA_DEVICE();
  if (device->formats.empty()) return kAudioErrHardware;
  if (!proc) {
    device->hardwareStarted = true;
  } else {
    auto* p = std::find_if(std::begin(device->procs), std::end(device->procs), [&](const auto& q) { return q.proc == proc; });
    if (p == std::end(device->procs)) return kAudioErrBadArgument;
    p->started = true;
  }
  return Update(lock, *device, false);
}

AudioStatus CAlsaAudioSystem::Stop(AudioObjectId id, AudioIoProc proc) {
  PV_ALSA_DEVICE();
  if (!proc) {
    device->hardwareStarted = false;
  } else {
    auto* p = std::find_if(std::begin(device->procs), std::end(device->procs), [&](const auto& q) { return q.proc == proc; });
    if (p == std::end(device->procs)) return kAudioErrBadArgument;
    p->started = false;
  }
  return Update(lock, *device, false);
}

// Brings the thread and the PCM in line with procs, hardwareStarted and the settings; reopen says
// that the format or the period changed. The caller holds the lock and gets it back held, but it
// may be released in between, so other fields can have changed on return.
AudioStatus CAlsaAudioSystem::Update(std::unique_lock<std::mutex>& lock, Device& device, bool reopen) {
  if (device.thread.get_id() == std::this_thread::get_id()) {
    // From inside a procedure: its own thread cannot be restarted, only told
    // which procedures run and whether to end after this period.
    if (reopen) return kAudioErrBadArgument;
    // The thread that reads running is the one that writes it here. Run tests started before each
    // call, so a procedure stopped by an earlier one is skipped within the same period.
    std::copy(std::begin(device.procs), std::end(device.procs), device.running);
    if (!device.WantsToRun()) device.stopping = true;
    return kAudioOk;
  }
  // One update at a time: another one may have let go of the lock to join.
  mUpdated.wait(lock, [&] { return !device.updating; });
  device.updating = true;
  const AudioStatus status = Reconfigure(lock, device, reopen);
  device.updating = false;
  mUpdated.notify_all();
  return status;
}

// Stops the old thread, closes the PCM if it is no longer wanted or must be reopened, and opens
// and starts again if something wants to run. Without reopen an open PCM is kept, so adding a
// second procedure changes the thread only.
AudioStatus CAlsaAudioSystem::Reconfigure(std::unique_lock<std::mutex>& lock, Device& device, bool reopen) {
  // The thread works with a copy of the procedures, so every change restarts it.
  if (device.thread.joinable()) {
    device.stopping = true;
    std::thread old = std::move(device.thread);
    // A procedure may be waiting for mMutex in a call such as NominalSampleRate; joining with the
    // lock held would then never end.
    lock.unlock();
    old.join();
    lock.lock();
  }
  const bool run = device.WantsToRun();
  if (device.pcm && (!run || reopen)) {
    snd_pcm_drop(device.pcm);
    snd_pcm_close(device.pcm);
    device.pcm = nullptr;
  }
  if (!run) return kAudioOk;
  if (!device.pcm) {
    const SAudioFormat& format = device.formats[device.current];
    const SampleKind* kind = KindOf(format);
    snd_pcm_t* pcm = nullptr;
    // Opened in blocking mode, unlike in Probe: the waiting in snd_pcm_writei is what paces the
    // thread.
    if (!kind || snd_pcm_open(&pcm, device.pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return kAudioErrHardware;
    HwParams params;
    snd_pcm_uframes_t period = device.frames;
    // Three periods: 256 frames ask for a buffer of 768, which is 16 ms at 48000 Hz. ALSA may
    // settle on a nearby size, while the period and the rate must be met exactly.
    snd_pcm_uframes_t size = period * kPeriodsPerBuffer;
    const bool ok = snd_pcm_hw_params_any(pcm, params.p) >= 0 &&
                    snd_pcm_hw_params_set_access(pcm, params.p, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    snd_pcm_hw_params_set_format(pcm, params.p, kind->alsa) >= 0 &&
                    snd_pcm_hw_params_set_channels(pcm, params.p, format.channelsPerFrame) >= 0 &&
                    snd_pcm_hw_params_set_rate(pcm, params.p, unsigned(format.sampleRate), 0) >= 0 &&
                    snd_pcm_hw_params_set_period_size(pcm, params.p, period, 0) >= 0 &&
                    snd_pcm_hw_params_set_buffer_size_near(pcm, params.p, &size) >= 0 &&
                    snd_pcm_hw_params(pcm, params.p) >= 0;
    if (!ok) {
      snd_pcm_close(pcm);
      return kAudioErrUnsupported;  // the PCM takes no such period with this format
    }
    device.pcm = pcm;
    device.data.assign(size_t(device.frames) * format.bytesPerFrame, 0);
    // Points into data, so it has to be set again whenever data is reassigned. 256 frames of
    // 16-bit stereo make 1024 bytes.
    device.buffer = {format.channelsPerFrame, uint32_t(device.data.size()), device.data.data()};
  }
  std::copy(std::begin(device.procs), std::end(device.procs), device.running);
  // Cleared before the thread starts, or the new thread would end at its first test.
  device.stopping = false;
  device.thread = std::thread([this, d = &device] { Run(d); });
  return kAudioOk;
}

// The playback thread: one turn of the loop makes and writes one period. It takes no lock, and
// ends when stopping is set or the PCM cannot be recovered.
void CAlsaAudioSystem::Run(Device* device) {
  SAudioBufferList list{1, &device->buffer};
  const uint32_t frames = device->frames;
  const uint32_t bytesPerFrame = device->formats[device->current].bytesPerFrame;
  snd_pcm_t* pcm = device->pcm;
  while (!device->stopping.load(std::memory_order_acquire)) {
    // A period that no procedure fills is silence. The procedures share this buffer in slot order,
    // so a later one finds what an earlier one wrote and has to add to it for both to be heard.
    std::memset(device->buffer.data, 0, device->buffer.byteSize);
    const SAudioTimeStamp now{double(device->sampleTime), MonotonicMicros(),
                              kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid};
    for (const auto& p : device->running)
      if (p.started) p.proc(device->id, now, &list, p.clientData);
    const uint8_t* at = static_cast<const uint8_t*>(device->buffer.data);
    snd_pcm_uframes_t left = frames;
    // A write may take only part: if 100 of 256 frames go out, 156 are left and the pointer moves
    // on 100 frames, 400 bytes in 16-bit stereo. Testing stopping here too lets a stop cut the
    // period short.
    while (left > 0 && !device->stopping.load(std::memory_order_acquire)) {
      const snd_pcm_sframes_t written = snd_pcm_writei(pcm, at, left);
      if (written < 0) {
        // Recovers from an underrun, a suspend or an interrupted call, without printing a message;
        // the frames still left are then written again.
        if (snd_pcm_recover(pcm, int(written), 1) < 0) return;  // the device is gone
        continue;
      }
      left -= snd_pcm_uframes_t(written);
      at += size_t(written) * bytesPerFrame;
    }
    device->sampleTime += frames;
  }
}

}  // namespace platform

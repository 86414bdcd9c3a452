/*
 * Carries the hosted unit's sound to one bound output device and rebuilds that path when the
 * device's format or size changes. The main thread builds a complete SRenderData and publishes it
 * through one atomic pointer; Process takes its unit, buffers and converters from there. The MIDI
 * client must exist before setupGraph, which passes it on, and the unit before a device is bound,
 * since the render data captures its pointer. startGraph and stopGraph then work on the bound
 * device. Device notices are posted to the main thread, which stops, rebuilds and restarts.
 */
#include "host/RenderPath.h"

#include "foundation/HfcSystem.h"
#include "foundation/TQBException.h"
#include "host/Alerts.h"
#include "host/CpuLoad.h"
#include "host/HostExceptions.h"
#include "host/IdleTasks.h"
#include "host/MidiManagerEntries.h"
#include "host/OutputConverter.h"
#include "host/RenderFade.h"
#include "host/TQBAudioBufferList.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <sstream>
#include <thread>

namespace {

using platform::AudioStatus;
using platform::SAudioFormat;

// Everything the I/O procedure reads, built whole on the main thread and
// handed over as one pointer, so a rebuild never changes it under a render.
struct SRenderData {
  // Borrowed from synthUnit, so the render data must be withdrawn before that unit is replaced or
  // closed.
  platform::IMusicUnit* unit = nullptr;
  std::unique_ptr<TQBAudioBufferList> buffers;  // gTempBufferList
  // Both the length of each render buffer and the count asked of the unit per call, so the two
  // must stay equal.
  uint32_t frames = 0;
  // -1 means that the channel lies in no stream, and Process writes nothing for it.
  int32_t leftBuffer = -1;   // gOutput_FirstChannelUseBufferNumber
  int32_t rightBuffer = -1;  // gOutput_SecondChannelUseBufferNumber
  // [0]: the left channel, or both when they share a buffer; [1]: the right
  // channel in a buffer of its own.
  std::unique_ptr<COutputConverter> converters[2];
};

// Used twice: FadeStep spreads the gain change over it, and stopGraph waits no longer than this,
// so a device that no longer calls Process cannot hold up the main thread.
constexpr uint64_t kFadeMicros = 50'000;
// How often stopGraph looks at the fade-out: well under one buffer period.
constexpr uint64_t kFadePollMicros = 1'000;
// The exception texts of AttachMIDISource and GetCurrentMIDISource spell this bound out as 3 and
// must change with it.
constexpr int32_t kSourceSlots = 3;

RenderPathWindowHooks gHooks;
platform::MidiRef midiClientRef = 0;
// The owner of the unit; the render data and the MIDI manager are given plain pointers to it.
std::unique_ptr<platform::IMusicUnit> synthUnit;
AudioDeviceID currentAudioDeviceID = 0;
// Together with deviceBufferFrameSize, what the render data was last built for.
// CheckDeviceFormatChanged compares the device against both, and releasing the device clears them
// so that the next binding counts as a change.
SAudioFormat currentFormat;
uint32_t deviceBufferFrameSize = 0;
double gRenderRate = 0.0;  // the current rate, or the nominal one where the device reports 0
bool isPlaying = false;
// Kept between rebuilds, so a format change on the device leads back to the same channel pair. It
// must be set before InitializeInternalData, which reads it.
int32_t gOutput_ProcessStartingChannelNumber = -1;
CRenderFade gFade;
std::atomic<uint64_t> gDeviceStartTime{0};
MidiEntry gCurrentMIDISource[kSourceSlots];
MidiEntry gCurrentMIDIClockSource;

// Owns what it points to although it is a plain pointer: ReplaceRenderData releases the new data
// into it and takes the old data back to free it.
std::atomic<SRenderData*> gRenderData{nullptr};
std::atomic<int32_t> gProcessCalls{0};  // I/O procedure calls under way

// The device's rebuilds run on the main thread: the notification thread only
// posts this kind.
std::atomic<platform::CustomEventKind> gRebuildKind{0};

// Counts the I/O procedure's time inside, so the main thread knows when a
// replaced SRenderData is no longer read.
class CInProcess {
public:
  // Must happen before Process loads gRenderData. Loaded first, the pointer could be swapped out
  // and freed while the count still read 0.
  CInProcess() { gProcessCalls.fetch_add(1); }
  ~CInProcess() { gProcessCalls.fetch_sub(1); }
  CInProcess(const CInProcess&) = delete;
  CInProcess& operator=(const CInProcess&) = delete;
};

// Main thread: puts data in place of what the I/O procedure reads and frees
// the old once no call of it can still hold it.
void ReplaceRenderData(std::unique_ptr<SRenderData> data) {
  // The exchange comes before the wait: a call that enters later sees the new pointer, so once the
  // count has been 0 no call can hold the old one.
  std::unique_ptr<SRenderData> old(gRenderData.exchange(data.release()));
  while (old != nullptr && gProcessCalls.load() != 0) std::this_thread::yield();
}

void Check(AudioStatus status) {
  if (status != platform::kAudioOk) throw TQBMacOSException(status, nullptr);
}

platform::IAudioSystem& Hardware() { return platform::AudioHardware(); }

// Where device channel c of the output streams lies: the buffer (stream) and
// the channel in it; -1 for both when c is below 0 or past the last stream.
void LocateChannel(int32_t c, const std::vector<uint32_t>& channels, int32_t& buffer, int32_t& channel) {
  buffer = -1;
  channel = -1;
  if (c < 0) return;
  for (size_t i = 0; i < channels.size(); ++i) {
    if (uint32_t(c) < channels[i]) {
      buffer = static_cast<int32_t>(i);
      channel = c;
      return;
    }
    // Makes c relative to the next stream. With streams of 2 and 2 channels, channel 3 fails 3 <
    // 2, becomes 1, and is found as buffer 1, channel 1.
    c -= static_cast<int32_t>(channels[i]);
  }
}

float FadeStep() {
  // Written as a negation so that a NaN rate is caught too. A step of 1.0 takes a fade-out to 0
  // after a single buffer.
  if (!(gRenderRate > 0.0)) return 1.0f;  // no period known: no fade
  // The step is the share of the fade that one buffer lasts. 512 frames at 44100 Hz are about
  // 11610 microseconds, which gives a step of about 0.232.
  const double bufferMicros = double(deviceBufferFrameSize) * 1000.0 * 1000.0 / gRenderRate;
  return static_cast<float>(bufferMicros / double(kFadeMicros));
}

// "( 14 - 8192 )": the numbers as a stream writes a double by default.
std::string RangeText(const AudioValueRange& range) {
  std::ostringstream text;
  text << "( " << range.minimum << " - " << range.maximum << " )";
  return text.str();
}

void BindDevice(AudioDeviceID device, bool anyRate, const SAudioFormat& format, int32_t bufferFrameSize,
                int32_t startingChannel, bool useClockSource, uint32_t clockSourceID, bool adoptDeviceBufferSize) {
  // Checked before the old device is released, so a refused value leaves the present binding as it
  // is.
  if (startingChannel < -1) throw TQBIfNotException("startingChannel >= -1", nullptr);
  uninitializeDevice();
  currentAudioDeviceID = device;
  currentFormat = SAudioFormat{};
  deviceBufferFrameSize = 0;
  Check(Hardware().AddIoProc(device, &Process, nullptr));
  (void)Hardware().Start(device, nullptr);
  try {
    SetDevicePhysicalFormat(device, anyRate, format);
  } catch (...) {
    throw VelmorException("Cannot set format to audio device.", nullptr);
  }
  AudioValueRange range;
  uint32_t current = 0;
  // Read after the format is set, because the range belongs to the format in force; it serves as
  // the second line of the alert when the size is refused.
  Device_GetBufferFrameSizeRangeInCurrentFormat(device, range, current);
  if (Hardware().SetBufferFrameSize(device, static_cast<uint32_t>(bufferFrameSize)) != platform::kAudioOk) {
    if (!adoptDeviceBufferSize) {
      throw VelmorSetBufferSizeException("Cannot set buffer size to audio device.", RangeText(range).c_str());
    }
    // The device refused the size and the caller accepts that: the size it kept is read back and
    // shown in the window, so the control agrees with the device.
    uint32_t kept = 0;
    Check(Hardware().BufferFrameSize(device, &kept));
    if (gHooks.SetFrameSizeControlByFrameSizeValue != nullptr) gHooks.SetFrameSizeControlByFrameSizeValue(kept, format);
  }
  // Added after the format and size are set, so the listener is not yet in place while the binding
  // itself changes them.
  Check(Hardware().AddDeviceListener(device, &DeviceNotificationProc, nullptr));
  if (useClockSource) Device_SetClockSourceID(device, clockSourceID);
  gOutput_ProcessStartingChannelNumber = startingChannel;
  SAudioFormat now;
  uint32_t frames = 0;
  // Builds from what the device now reports, not from what was requested. The cleared
  // currentFormat and size make this first comparison find a difference.
  if (CheckDeviceFormatChanged(now, frames)) InitializeInternalData(now, frames);
}

// Main thread, for the device's notices: follows a change of format or size.
void RebuildAfterDeviceChange(AudioDeviceID device) {
  // The event was posted from another thread and may arrive after a different device, or none, has
  // been bound; such a late notice is dropped.
  if (device == 0 || device != currentAudioDeviceID) return;
  try {
    SAudioFormat format;
    uint32_t frames = 0;
    // One change can bring several notices. The first one rebuilds; the others find nothing
    // different and return without interrupting playback.
    if (!CheckDeviceFormatChanged(format, frames)) return;
    try {
      // Playback has to stop before the rebuild, which alters the unit's slice size and output
      // format; it resumes only if it was running.
      const bool wasPlaying = stopGraph();
      InitializeInternalData(format, frames);
      if (wasPlaying) startGraph();
    } catch (...) {
      // The binding keeps whatever state the failing step left; the settings
      // window shows it on the next idle tick.
    }
    DemandIdleTask(kIdleTaskDeviceFormatChanged);
  } catch (...) {
    // The device could not be read: nothing to follow.
  }
}

void InstallRebuildHandler() {
  // The handler is installed once per process; 0 means that no kind has been taken yet.
  if (gRebuildKind.load() != 0) return;
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  platform::InstallCustomEventHandler(kind, [](uint64_t device) {
    RebuildAfterDeviceChange(static_cast<AudioDeviceID>(device));
    return true;
  });
  // Stored only once the handler is in place, so a posted event of this kind finds it.
  gRebuildKind.store(kind);
}

}  // namespace

void SetRenderPathWindowHooks(const RenderPathWindowHooks& hooks) { gHooks = hooks; }

void createMidiClientRef() {
  platform::IMidiSystem& midi = platform::MidiSystem();
  platform::MidiRef client = 0;
  if (const platform::MidiStatus status = midi.ClientCreate("Velmor", &client); status != platform::kMidiOk) {
    throw TQBMacOSException(status, nullptr);
  }
  if (const platform::MidiStatus status = midi.ClientSetNotify(client, &midiNotify, nullptr);
      status != platform::kMidiOk) {
    // Without its notice the client is of no use; it is disposed here because midiClientRef has
    // not taken it over yet.
    midi.ClientDispose(client);
    throw TQBMacOSException(status, nullptr);
  }
  midiClientRef = client;
}

platform::MidiRef getMidiClientRef() { return midiClientRef; }

void setupGraph(std::unique_ptr<platform::IMusicUnit> unit) {
  if (unit == nullptr) throw TQBNullException("synthAUComponent", nullptr);
  // A trial run: a unit that cannot initialise is refused while the previous one is still in
  // place. It is left uninitialised, since startGraph initialises it for each playback.
  if (const platform::MusicUnitStatus status = unit->Initialize(); status != platform::kMusicUnitOk) {
    throw TQBMacOSException(status, nullptr);
  }
  if (const platform::MusicUnitStatus status = unit->Uninitialize(); status != platform::kMusicUnitOk) {
    throw TQBMacOSException(status, nullptr);
  }
  ReplaceRenderData(nullptr);  // nothing renders a unit that is replaced
  synthUnit = std::move(unit);
  (void)VelmorHostMIDIManager_Initialize(midiClientRef, synthUnit.get());
}

platform::IMusicUnit* getSynthUnit() { return synthUnit.get(); }

void graphSetOutputDeviceAndStream(AudioDeviceID device, bool anyRate, const SAudioFormat* format,
                                   int32_t bufferFrameSize, int32_t startingChannel, bool useClockSource,
                                   uint32_t clockSourceID, bool adoptDeviceBufferSize, bool& failed, bool& ok) {
  // The setupPressed hook applies settings and can lead back into this function. The flag makes a
  // failure inside that recovery return after its alert, where otherwise it would start another
  // recovery, and so on.
  static bool recovering = false;
  InstallRebuildHandler();
  try {
    if (format == nullptr) throw TQBNullException("format", nullptr);
    BindDevice(device, anyRate, *format, bufferFrameSize, startingChannel, useClockSource, clockSourceID,
               adoptDeviceBufferSize);
    ok = true;
    failed = false;
    return;
  } catch (const VelmorException& e) {
    ShowErrorAlert(e.GetLocalizeKey(), e.GetSecondMessage());
  } catch (...) {
    ShowErrorAlert("Cannot set settings to audio device.", "");
  }
  if (recovering) return;
  recovering = true;
  ok = false;
  failed = true;
  try {
    if (gHooks.recoverAfterCancel != nullptr) gHooks.recoverAfterCancel();
    if (gHooks.setupPressed != nullptr) gHooks.setupPressed(false);
  } catch (...) {
    // The recovery's own failures have shown their alerts.
  }
  recovering = false;
}

void graphSetOutputDeviceToNone() { uninitializeDevice(); }

void uninitializeDevice() {
  // The device calls' failures are not reported, and the render data and the binding's state are
  // cleared whatever they return. ReplaceRenderData also waits for a Process call that is still
  // running.
  const AudioDeviceID device = currentAudioDeviceID;
  if (device != 0) {
    if (Hardware().RemoveDeviceListener(device, &DeviceNotificationProc, nullptr) == platform::kAudioOk) {
      (void)Hardware().RemoveIoProc(device, &Process);
      (void)Hardware().Stop(device, nullptr);
    }
    ReplaceRenderData(nullptr);
    currentFormat = SAudioFormat{};
    deviceBufferFrameSize = 0;
  }
  currentAudioDeviceID = 0;
}

bool CheckDeviceFormatChanged(SAudioFormat& format, uint32_t& frames) {
  AudioStreamID stream = 0;
  GetFirstStreamID(currentAudioDeviceID, false, stream);
  GetStreamPhysicalFormat(stream, format);
  Check(Hardware().BufferFrameSize(currentAudioDeviceID, &frames));
  // Only the first output stream's format is compared. A change from 512 to 256 frames counts even
  // when the format stays equal.
  if (!AudioStreamEquals(&format, &currentFormat) || frames != deviceBufferFrameSize) return true;
  // A device that takes any rate keeps reporting 0: its nominal rate is the
  // one that changes.
  if (format.sampleRate > 0.0) return false;
  double nominal = 0.0;
  GetDeviceCurrentNominalSampleRate(currentAudioDeviceID, nominal);
  return nominal != gRenderRate;
}

void InitializeInternalData(const SAudioFormat& format, uint32_t frames) {
  currentFormat = format;
  deviceBufferFrameSize = frames;
  // Withdrawn before the unit is touched; until the new data is published at the end, Process
  // finds null and returns.
  ReplaceRenderData(nullptr);
  gRenderRate = format.sampleRate;
  // A device that takes any rate reports 0: it runs at its nominal rate.
  if (!(gRenderRate > 0.0)) GetDeviceCurrentNominalSampleRate(currentAudioDeviceID, gRenderRate);
  HfcDebugPrintf("Current Settings Rate=%.2f, Buffer Frame Size=%ld", gRenderRate, static_cast<long>(frames));

  std::vector<AudioStreamID> streams;
  Check(Hardware().Streams(currentAudioDeviceID, false, &streams));
  std::vector<uint32_t> channels;
  // Keeps the order of the streams, because the index LocateChannel finds here is later used on
  // both streams and the device's buffer list.
  for (AudioStreamID stream : streams) {
    SAudioFormat physical;
    Check(Hardware().PhysicalFormat(stream, &physical));
    channels.push_back(physical.channelsPerFrame);
  }
  auto data = std::make_unique<SRenderData>();
  int32_t left = -1, right = -1;
  LocateChannel(gOutput_ProcessStartingChannelNumber, channels, data->leftBuffer, left);
  // Without this test a start of -1 would become channel 0 for the right side, and sound would
  // come out although no output is chosen.
  if (gOutput_ProcessStartingChannelNumber >= 0) {
    LocateChannel(gOutput_ProcessStartingChannelNumber + 1, channels, data->rightBuffer, right);
  }
  // Two buffers of one channel each, so the left and right samples lie apart, as the unit renders
  // them.
  data->buffers = std::make_unique<TQBAudioBufferList>(2, 1, frames);
  data->frames = frames;
  data->unit = synthUnit.get();

  const SAudioFormat render = platform::RenderFormat(gRenderRate);
  if (data->unit != nullptr) {
    uint32_t maximum = 0;
    Check(data->unit->GetMaximumFramesPerSlice(&maximum));
    if (maximum != frames) Check(data->unit->SetMaximumFramesPerSlice(frames));
    Check(data->unit->SetOutputFormat(render));
  }

  // The pair may straddle two streams. With streams of 2 and 2 channels, a start of 0 puts both
  // sides in buffer 0, while a start of 1 gives buffer 0, channel 1 and buffer 1, channel 0. If
  // the left has no place, the right, one channel further, has none either.
  const int32_t L = data->leftBuffer, R = data->rightBuffer;
  if (L != -1) {
    // Each converter writes one device buffer in that stream's own format,
    // interleaved or one channel after another.
    SAudioFormat leftFormat;
    Check(Hardware().StreamFormat(streams[L], &leftFormat));
    // A shared buffer gets one converter for both channels; Process relies on this and skips the
    // second conversion when L equals R.
    if (L == R) {
      data->converters[0] = CreateFormatConverter(render, leftFormat, 0, 1, left, right);
    } else {
      data->converters[0] = CreateFormatConverter(render, leftFormat, 0, 1, left, -1);
      // The right side has no place when the left one is the last channel of the device; only the
      // left is then written.
      if (R != -1) {
        SAudioFormat rightFormat;
        Check(Hardware().StreamFormat(streams[R], &rightFormat));
        data->converters[1] = CreateFormatConverter(render, rightFormat, 1, 1, right, -1);
      }
    }
  }
  VelmorHostMIDIManager_SetSampleRateAndBufferFrameSize(gRenderRate, frames);
  CalcCPULoad_SetSampleRateAndBufferFrameSize(gRenderRate, frames);
  // Published last, when the unit's format and the converters are complete, so Process never meets
  // a half-built set.
  ReplaceRenderData(std::move(data));
}

void startGraph() {
  if (isPlaying) return;
  if (synthUnit != nullptr) {
    // Comes before the device starts, because Process may call Render as soon as it does.
    if (const platform::MusicUnitStatus status = synthUnit->Initialize(); status != platform::kMusicUnitOk) {
      throw TQBMacOSException(status, nullptr);
    }
  }
  // Begun before the device starts, so the first buffer is already multiplied by 0.
  gFade.BeginIn(FadeStep());
  gDeviceStartTime.store(platform::MonotonicMicros());
  Check(Hardware().Start(currentAudioDeviceID, &Process));
  // Set only after Start has succeeded; when Check throws, the program does not count as playing.
  isPlaying = true;
  CalcCPULoad_SetIsProcessing(true);
}

bool stopGraph() {
  if (!isPlaying) return false;
  gFade.BeginOut(FadeStep());
  const uint64_t begin = platform::MonotonicMicros();
  // The render thread lowers the gain while this thread sleeps and looks again; the clock limit
  // ends the wait if no buffers are being rendered.
  while (gFade.Gain() > 0.0f && platform::MonotonicMicros() - begin < kFadeMicros) {
    platform::SleepForMicros(kFadePollMicros);
  }
  (void)Hardware().Stop(currentAudioDeviceID, &Process);
  CalcCPULoad_SetIsProcessing(false);
  if (synthUnit != nullptr) {
    if (const platform::MusicUnitStatus status = synthUnit->Uninitialize(); status != platform::kMusicUnitOk) {
      throw TQBMacOSException(status, nullptr);
    }
  }
  isPlaying = false;
  return true;
}

AudioDeviceID getCurrentAudioDeviceID() { return currentAudioDeviceID; }
const SAudioFormat* getCurrentFormat() { return &currentFormat; }
uint64_t GetDeviceStartTime() { return gDeviceStartTime.load(); }

void AttachMIDISource(int32_t slot, const MidiEntry* entry) {
  if (slot < 0 || slot >= kSourceSlots) throw TQBIfNotException("(0 <= slot) && (slot < 3)", nullptr);
  (void)VelmorHostMIDIManager_SetSource(slot, entry != nullptr ? entry->endpoint : 0,
                                        entry != nullptr && entry->exclusive != 0);
  // The entry is copied, so the caller's need not live on. Detaching stores an empty one, which
  // GetCurrentMIDISource then returns.
  gCurrentMIDISource[slot] = entry != nullptr ? *entry : MidiEntry{};
}

void AttachMIDIClockSource(const MidiEntry* entry) {
  (void)VelmorHostMIDIManager_SetClockSyncSource(entry != nullptr ? entry->endpoint : 0);
  gCurrentMIDIClockSource = entry != nullptr ? *entry : MidiEntry{};
}

void GetCurrentMIDISource(int32_t slot, MidiEntry& entry) {
  if (slot < 0 || slot >= kSourceSlots) throw TQBIfNotException("(0 <= slot) && (slot < 3)", nullptr);
  entry = gCurrentMIDISource[slot];
}

void GetCurrentMIDIClockSource(MidiEntry& entry) { entry = gCurrentMIDIClockSource; }

void finishAudio() {
  // Goes first because the render data points at the unit closed below; the wait inside lets a
  // running Process call finish with it.
  ReplaceRenderData(nullptr);
  if (midiClientRef != 0) {
    platform::MidiSystem().ClientDispose(midiClientRef);
    // Cleared so that a second call does not dispose the same client again.
    midiClientRef = 0;
  }
  synthUnit.reset();
}

AudioStatus Process(platform::AudioObjectId, const platform::SAudioTimeStamp& now, platform::SAudioBufferList* output,
                    void*) {
  if (output == nullptr) return platform::kAudioOk;
  CInProcess inside;
  // Loaded once and used for the whole call, so a rebuild in the middle cannot mix old buffers
  // with new converters.
  const SRenderData* data = gRenderData.load();
  if (data == nullptr) return platform::kAudioOk;
  CalcCPULoad_BeginProcess();
  VelmorHostMIDIManager_InProcess(&now);
  float* const* channels = data->buffers->Buffers();
  if (data->unit != nullptr) {
    uint32_t flags = 0;
    if (const platform::MusicUnitStatus status = data->unit->Render(&flags, now, 0, data->frames, channels);
        status != platform::kMusicUnitOk) {
      return status;
    }
  }
  // Applied to the unit's float samples before conversion, so the fade works the same for whatever
  // sample format the device takes.
  gFade.Apply(channels, data->buffers->NumberBuffers(), data->frames);
  const int32_t L = data->leftBuffer, R = data->rightBuffer;
  // The device's list may hold fewer buffers than its streams said: a buffer
  // that is not there is not written.
  if (L != -1 && uint32_t(L) < output->bufferCount) {
    data->converters[0]->Convert(channels, 2, data->frames, output->buffers[L]);
  }
  if (R != -1 && R != L && data->converters[1] != nullptr && uint32_t(R) < output->bufferCount) {
    data->converters[1]->Convert(channels, 2, data->frames, output->buffers[R]);
  }
  CalcCPULoad_EndProcess();
  return platform::kAudioOk;
}

void DeviceNotificationProc(platform::AudioObjectId device, platform::AudioProperty property, void*) {
  switch (property) {
    case platform::AudioProperty::BufferFrameSize:
    case platform::AudioProperty::StreamFormat:
    case platform::AudioProperty::PhysicalFormat:
    case platform::AudioProperty::NominalSampleRate:
      // Only posts, since a rebuild would stop playback and replace data the main thread owns. The
      // device goes along so that the handler can recognise a notice for one no longer bound.
      platform::PostCustomEvent(gRebuildKind.load(), device);
      break;
    // Nothing in the render data depends on the clock source, so playback goes on without a
    // rebuild.
    case platform::AudioProperty::ClockSource: DemandIdleTask(kIdleTaskClockSourceChanged); break;
    default: break;
  }
}

void midiNotify(void*) { DemandIdleTask(kIdleTaskMidiDeviceChanged); }

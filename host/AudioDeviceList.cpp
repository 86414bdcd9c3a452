/*
 * Builds the list of output devices from the platform's audio system and answers look-ups from it
 * by index, id, name or format. getAllDevices must run first, since the look-ups see just its last
 * result, while the rate, stream, buffer-size and current clock-source calls ask the hardware
 * directly. A format change goes out on the calling thread, which then sleeps until a device
 * listener sets a shared flag or the time runs out. Changes to the system's device list merely
 * queue an idle task.
 */
#include "host/AudioDeviceList.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "foundation/TQBException.h"
#include "host/IdleTasks.h"
#include "platform/Clock.h"
#include "platform/GroupedDigits.h"

using platform::AudioHardware;
using platform::AudioProperty;
using platform::AudioStatus;
using platform::SAudioFormat;

std::vector<OutputDevice> gAudioDeviceList;
// One flag serves every device, so format changes must run one after another; otherwise the
// confirmation of one would end the wait of another.
std::atomic<bool> gSetOK{false};

// SupportedAnyRates walks this list in a single forward pass and depends on its ascending order.
const double Velmor_AnySampleRateDevice_SupportRateList[8] = {44100.0, 48000.0,  64000.0,  88200.0,
                                                              96000.0, 128000.0, 176400.0, 192000.0};

namespace {

// Counts a terminating zero, hence the limit of 1023 bytes of text in FitName.
constexpr size_t kNameBufferBytes = 1024;
constexpr double kBufferRangeMinimum = 32.0;
constexpr double kBufferRangeMaximum = 8192.0;
constexpr uint32_t kDefaultBufferFrameSize = 256;
constexpr double kLowestFixedRate = 44100.0;
constexpr uint64_t kConfirmationMicros = 1'000'000;

// The wait for a device's confirmation of a format change.
std::mutex gSetOKMutex;
// Used with gSetOKMutex; the state waited for is gSetOK.
std::condition_variable gSetOKChanged;

void Check(AudioStatus status) {
  if (status != platform::kAudioOk) throw TQBMacOSException(status, nullptr);
}

// The same out_of_range a checked vector access throws, for the callers that
// tell devices that cannot be listed by it.
[[noreturn]] void ThrowRangeCheck() { throw std::out_of_range("vector::_M_range_check"); }

// The size is cast to int so that a negative index is compared as signed. With an empty list no
// index passes.
void CheckDeviceIndex(int deviceIndex) {
  if (!((0 <= deviceIndex) && (deviceIndex < (int)gAudioDeviceList.size())))
    throw TQBIfNotException("(0 <= inDeviceIndex) && (inDeviceIndex < (int)gAudioDeviceList.size())", nullptr);
}

void CheckFormatIndex(int deviceIndex, int formatIndex) {
  // Must come first: the check below already uses deviceIndex to reach into the list.
  CheckDeviceIndex(deviceIndex);
  if (!((0 <= formatIndex) && (formatIndex < (int)gAudioDeviceList[deviceIndex].formats.size())))
    throw TQBIfNotException(
        "(0 <= inFormatIndex) && (inFormatIndex < (int)gAudioDeviceList[inDeviceIndex].formats.size())", nullptr);
}

// The pointer leads into gAudioDeviceList and dangles once getAllDevices rebuilds it.
const OutputDevice* FindDevice(AudioDeviceID device) {
  for (const OutputDevice& d : gAudioDeviceList)
    if (d.deviceID == device) return &d;
  return nullptr;
}

const Stream* FindEntry(AudioDeviceID device, const SAudioFormat* format) {
  const OutputDevice* d = FindDevice(device);
  if (!d || !format) return nullptr;
  for (const Stream& s : d->formats)
    if (AudioStreamEquals(&s.format, format)) return &s;
  return nullptr;
}

// At most 1023 bytes, cut before a character that would not fit whole.
std::string FitName(const std::string& name) {
  if (name.size() < kNameBufferBytes) return name;
  // name[end] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut lies
  // inside a character, so it moves back to that character's lead byte. A three-byte character at
  // 1022 to 1024 moves end from 1023 to 1022, and the whole character goes.
  size_t end = kNameBufferBytes - 1;
  while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// The rates of the any-rate list that the device's ranges hold, in one pass
// over both: a rate below the current range is dropped, one above it waits
// for the next range.
std::vector<double> SupportedAnyRates(const std::vector<AudioValueRange>& ranges) {
  std::vector<double> rates;
  // Moves forward only, so the ranges must ascend as the rates do. With ranges 44100-48000 and
  // 96000-96000, the rates 44100 and 48000 are kept, 64000 moves r to 1 and is dropped with 88200,
  // 96000 is kept, and 128000 moves r past the end.
  size_t r = 0;
  for (double rate : Velmor_AnySampleRateDevice_SupportRateList) {
    while (r < ranges.size() && rate > ranges[r].maximum) ++r;
    // The remaining rates are higher still, so no range can hold them.
    if (r == ranges.size()) break;
    if (rate >= ranges[r].minimum) rates.push_back(rate);
  }
  return rates;
}

// The rate is cut to whole hertz for the name; entry.format keeps the exact value, which later
// comparisons rely on.
Stream MakeEntry(const SAudioFormat& format, int32_t channels) {
  Stream entry;
  // The numbers as the user reads them everywhere ("16Bits/44,100Hz/2CH").
  entry.name = platform::GroupedDigits(format.bitsPerChannel) + "Bits/" +
               platform::GroupedDigits(static_cast<int64_t>(format.sampleRate)) + "Hz/" +
               platform::GroupedDigits(channels) + "CH";
  entry.format = format;
  // A fixed range, not the device's own; Device_GetBufferFrameSizeRangeInCurrentFormat asks the
  // device.
  entry.bufferRange = {{kBufferRangeMinimum, kBufferRangeMaximum}, kDefaultBufferFrameSize};
  entry.channels = channels;
  return entry;
}

// Exchange sort by name: every later entry whose name is smaller is swapped
// into position i at once.
void SortByName(std::vector<Stream>& entries) {
  // Names are compared as text, not as numbers: "16Bits/192,000Hz/2CH" comes before
  // "16Bits/44,100Hz/2CH" because '1' is less than '4'. Format indexes follow this order.
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t k = i + 1; k < entries.size(); ++k)
      if (entries[k].name < entries[i].name) std::swap(entries[i], entries[k]);
}

void HardwareNotificationListenerProc(platform::AudioObjectId, AudioProperty property, void*) {
  // The rebuild is left to the idle task, because the list belongs to the main thread and this is
  // a system callback.
  if (property == AudioProperty::Devices) DemandIdleTask(kIdleTaskHardwareDevicesChanged);
}

void DeviceSetProperty_NotificationProc(platform::AudioObjectId, AudioProperty property, void*) {
  if (property != AudioProperty::StreamFormat) return;
  {
    // Setting the flag under the mutex keeps it from changing between the waiter's test and its
    // going to sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(gSetOKMutex);
    gSetOK = true;
  }
  gSetOKChanged.notify_all();
}

// Leaves out channels, flags and packet sizes, so streams of different width can count as set to
// the same format.
bool SameKind(const SAudioFormat& a, const SAudioFormat& b) {
  return a.formatId == b.formatId && a.sampleRate == b.sampleRate && a.bitsPerChannel == b.bitsPerChannel;
}

}  // namespace

void getAllDevices() {
  // Pointers handed out by getStreamDescriptionByAudioDeviceIDAndIndex end here, and indexes may
  // mean other devices afterwards.
  gAudioDeviceList.clear();
  std::vector<platform::AudioObjectId> ids;
  if (AudioHardware().Devices(&ids) != platform::kAudioOk) {
    gAudioDeviceList.clear();
    DemandIdleTask(kIdleTaskDeviceInfoErrorAlert);
    return;
  }
  for (platform::AudioObjectId id : ids) {
    OutputDevice device;
    try {
      // Fills a local device, so an exception halfway through leaves no partial entry in the list.
      getDeviceInfo(id, device);
    } catch (...) {
      continue;  // a device that cannot be read is not offered
    }
    gAudioDeviceList.push_back(std::move(device));
  }
}

void getDeviceInfo(AudioDeviceID device, OutputDevice& out) {
  platform::IAudioSystem& hw = AudioHardware();
  out.deviceID = device;
  std::string name;
  Check(hw.DeviceName(device, &name));
  out.name = FitName(name);
  GetDeviceInfo_ClockSource(device, out);

  std::vector<platform::AudioObjectId> streams;
  Check(hw.Streams(device, false, &streams));
  // One format list per stream, in stream order; formats[0] belongs to the first output stream,
  // which leads the rest of the reading.
  std::vector<std::vector<SAudioFormat>> formats(streams.size());
  for (size_t s = 0; s < streams.size(); ++s) Check(hw.PhysicalFormats(streams[s], &formats[s]));
  // A device without output streams, such as a pure input, ends here and getAllDevices passes over
  // it. The code below needs first[0] to exist.
  if (formats.empty() || formats[0].empty()) ThrowRangeCheck();

  const std::vector<SAudioFormat>& first = formats[0];
  // A rate of 0 in the first format stands for "any rate"; the real rates then come from the
  // device's nominal ranges.
  out.anyRate = first[0].sampleRate == 0.0;
  // Channels are added up by position in the format lists: two streams with 2 channels each at
  // position j give 4. A stream whose list is shorter than j adds nothing.
  std::vector<int32_t> channels(first.size(), 0);
  for (size_t j = 0; j < first.size(); ++j)
    for (const std::vector<SAudioFormat>& stream : formats)
      if (j < stream.size()) channels[j] += int32_t(stream[j].channelsPerFrame);

  std::vector<double> anyRates;
  if (out.anyRate) {
    std::vector<AudioValueRange> ranges;
    Check(hw.AvailableSampleRates(device, &ranges));
    anyRates = SupportedAnyRates(ranges);
  }

  out.formats.clear();
  for (size_t j = 0; j < first.size(); ++j) {
    const SAudioFormat& format = first[j];
    // The channel test uses the sum over the streams, so two mono streams pass with 1 + 1 = 2.
    if (format.formatId != platform::kAudioFormatLinearPCM || format.framesPerPacket != 1 || channels[j] < 2) continue;
    if (out.anyRate) {
      // Each format is repeated for each supported rate, with the rate 0 replaced: two formats and
      // three rates make six entries.
      for (double rate : anyRates) {
        SAudioFormat atRate = format;
        atRate.sampleRate = rate;
        out.formats.push_back(MakeEntry(atRate, channels[j]));
      }
    } else if (format.sampleRate >= kLowestFixedRate) {
      // Formats with a fixed rate below 44100 Hz are not listed.
      out.formats.push_back(MakeEntry(format, channels[j]));
    }
  }
  SortByName(out.formats);
}

void GetDeviceInfo_ClockSource(AudioDeviceID device, OutputDevice& out) {
  out.clockSourceIDs.clear();
  bool writable = false;
  // A failure here reads as a device without clock sources, which stays listed. A failure of the
  // ClockSources call further down throws instead, and getAllDevices then leaves the device out.
  if (AudioHardware().ClockSourceWritable(device, &writable) != platform::kAudioOk) {
    out.clockSourceSettable = false;
    return;
  }
  out.clockSourceSettable = writable;
  std::vector<uint32_t> ids;
  Check(AudioHardware().ClockSources(device, &ids));
  out.clockSourceIDs.insert(out.clockSourceIDs.end(), ids.begin(), ids.end());
}

int GetDeviceCount() { return int(gAudioDeviceList.size()); }

int GetDeviceFormatCount(int deviceIndex) {
  CheckDeviceIndex(deviceIndex);
  return int(gAudioDeviceList[deviceIndex].formats.size());
}

void GetDeviceName(int deviceIndex, std::string& name) {
  CheckDeviceIndex(deviceIndex);
  name = gAudioDeviceList[deviceIndex].name;
}

void GetDeviceFormatName(int deviceIndex, int formatIndex, std::string& name) {
  CheckFormatIndex(deviceIndex, formatIndex);
  name = gAudioDeviceList[deviceIndex].formats[formatIndex].name;
}

void GetDeviceFormat(int deviceIndex, int formatIndex, SAudioFormat& format) {
  CheckFormatIndex(deviceIndex, formatIndex);
  format = gAudioDeviceList[deviceIndex].formats[formatIndex].format;
}

bool IsDeviceAnyRateAtIndex(int deviceIndex) {
  CheckDeviceIndex(deviceIndex);
  return gAudioDeviceList[deviceIndex].anyRate;
}

AudioDeviceID getAudioDeviceIDbyIndex(int deviceIndex) {
  if (deviceIndex < 0 || deviceIndex >= GetDeviceCount()) return 0;
  return gAudioDeviceList[deviceIndex].deviceID;
}

// The added 1 keeps 0 free for "absent"; callers subtract it again before indexing.
int getAudioIndexByAudioDeviceID(AudioDeviceID device) {
  for (size_t i = 0; i < gAudioDeviceList.size(); ++i)
    if (gAudioDeviceList[i].deviceID == device) return int(i) + 1;
  return 0;
}

int getAudioDeviceIndexByName(const char* name, uint32_t* device) {
  if (!name) return 0;
  for (size_t i = 0; i < gAudioDeviceList.size(); ++i) {
    // Where names are shared, the later devices cannot be reached by name. *device stays untouched
    // when nothing matches.
    if (gAudioDeviceList[i].name == name) {
      if (device) *device = gAudioDeviceList[i].deviceID;
      return int(i) + 2;
    }
  }
  return 0;
}

int getChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex) {
  const OutputDevice* d = FindDevice(device);
  if (!d) return 0;
  // Unlike an absent device, which gives 0, a bad format index is an error.
  if (formatIndex < 0 || formatIndex >= int(d->formats.size())) ThrowRangeCheck();
  return d->formats[formatIndex].channels;
}

const SAudioFormat* getStreamDescriptionByAudioDeviceIDAndIndex(AudioDeviceID device, int formatIndex) {
  const OutputDevice* d = FindDevice(device);
  if (!d || formatIndex < 0 || formatIndex >= int(d->formats.size())) return nullptr;
  // Points into the list, so copy the format if it must outlast the next getAllDevices.
  return &d->formats[formatIndex].format;
}

int getAudioStreamIndexByAudioStreamBasicDescription(AudioDeviceID device, const SAudioFormat* format) {
  const OutputDevice* d = FindDevice(device);
  if (!d || !format) return 0;
  for (size_t i = 0; i < d->formats.size(); ++i)
    if (AudioStreamEquals(&d->formats[i].format, format)) return int(i) + 1;
  return 0;
}

// out must not be null, since it is written on both paths.
int getAudioValueAndLatency(AudioDeviceID device, const SAudioFormat* format, AudioValueRangeAndLatency* out) {
  const Stream* entry = FindEntry(device, format);
  if (!entry) {
    *out = {};
    return -1;
  }
  *out = entry->bufferRange;
  return 0;
}

// Both pointers must be valid; the look-ups above test for null before calling. Rates are compared
// exactly, with no tolerance.
bool AudioStreamEquals(const SAudioFormat* a, const SAudioFormat* b) {
  return a->sampleRate == b->sampleRate && a->formatId == b->formatId && a->formatFlags == b->formatFlags &&
         a->bytesPerPacket == b->bytesPerPacket && a->framesPerPacket == b->framesPerPacket &&
         a->bytesPerFrame == b->bytesPerFrame && a->channelsPerFrame == b->channelsPerFrame &&
         a->bitsPerChannel == b->bitsPerChannel;
}

void GetDeviceCurrentNominalSampleRate(AudioDeviceID device, double& rate) {
  Check(AudioHardware().NominalSampleRate(device, &rate));
}

void GetFirstStreamID(AudioDeviceID device, bool isInput, AudioStreamID& stream) {
  std::vector<platform::AudioObjectId> streams;
  Check(AudioHardware().Streams(device, isInput, &streams));
  stream = streams.empty() ? 0 : streams[0];
}

void GetStreamPhysicalFormat(AudioStreamID stream, SAudioFormat& format) {
  Check(AudioHardware().PhysicalFormat(stream, &format));
}

void SetStreamPhysicalFormat(AudioStreamID stream, const SAudioFormat& format) {
  platform::IAudioSystem& hw = AudioHardware();
  // Cleared before the listener is added and the format is set. This discards an old confirmation,
  // and a quick new one cannot be wiped out.
  gSetOK = false;
  AudioDeviceID device = 0;
  // The listener goes on the device, not the stream. If this call or the next fails, there is no
  // listener to remove, so both stand outside the try.
  Check(hw.StreamDevice(stream, &device));
  Check(hw.AddDeviceListener(device, DeviceSetProperty_NotificationProc, nullptr));
  try {
    Check(hw.SetPhysicalFormat(stream, format));
    // A device that never confirms is taken as done once more than a second
    // has passed: the change may simply have needed no notice.
    std::unique_lock<std::mutex> lock(gSetOKMutex);
    platform::WaitUntilMicros(gSetOKChanged, lock, platform::MonotonicMicros() + kConfirmationMicros + 1,
                              [] { return gSetOK.load(); });
  } catch (...) {
    // The lock was released when the try block was left, so the listener can still take the mutex
    // while it is being removed. If the removal fails too, its status replaces the first error.
    const AudioStatus removed = hw.RemoveDeviceListener(device, DeviceSetProperty_NotificationProc, nullptr);
    if (removed != platform::kAudioOk) throw TQBMacOSException(removed, nullptr);
    throw;
  }
  Check(hw.RemoveDeviceListener(device, DeviceSetProperty_NotificationProc, nullptr));
}

void SetDevicePhysicalFormat(AudioDeviceID device, bool anyRate, const SAudioFormat& format) {
  platform::IAudioSystem& hw = AudioHardware();
  SAudioFormat wanted = format;
  // An any-rate device lists its physical formats with rate 0, so the wanted format must carry 0
  // to compare equal. The real rate is set below as the nominal rate.
  if (anyRate) wanted.sampleRate = 0.0;

  AudioStreamID first = 0;
  GetFirstStreamID(device, false, first);
  SAudioFormat current;
  GetStreamPhysicalFormat(first, current);
  // Skipping an equal format also saves the wait for a confirmation, which can last a second.
  if (!AudioStreamEquals(&current, &wanted)) SetStreamPhysicalFormat(first, wanted);

  if (anyRate) {
    double rate = 0.0;
    GetDeviceCurrentNominalSampleRate(device, rate);
    // Compared with the caller's format, because wanted.sampleRate is 0 by now.
    if (rate != format.sampleRate) Check(hw.SetNominalSampleRate(device, format.sampleRate));
  }

  std::vector<platform::AudioObjectId> streams;
  Check(hw.Streams(device, false, &streams));
  // The first stream comes up again here, but is passed over once it reports the wanted format id,
  // rate and bit depth.
  for (platform::AudioObjectId stream : streams) {
    GetStreamPhysicalFormat(stream, current);
    if (SameKind(current, wanted)) continue;
    std::vector<SAudioFormat> offered;
    Check(hw.PhysicalFormats(stream, &offered));
    // Prefers the stream's own variant, which may differ in channels or flags: for 24 bits at
    // 96000 Hz in 2 channels, a stream offering that in 8 channels gets its 8-channel format. With
    // several matches the last one wins; with none, the wanted format is tried as it is, and a
    // refusal throws.
    SAudioFormat chosen = wanted;
    for (const SAudioFormat& f : offered)
      if (SameKind(f, wanted)) chosen = f;
    SetStreamPhysicalFormat(stream, chosen);
  }
}

void Device_IsSupportClockSource(AudioDeviceID device, bool& hasClockSources, bool& settable) {
  // Answers from the list as last built, so a device that is not in it throws even if the system
  // knows it.
  const int audioIndex = getAudioIndexByAudioDeviceID(device);
  if (!(audioIndex > 0)) throw TQBIfNotException("audioIndex > 0", nullptr);
  const OutputDevice& d = gAudioDeviceList[audioIndex - 1];
  hasClockSources = !d.clockSourceIDs.empty();
  settable = d.clockSourceSettable;
}

void Device_GetClockSourceIDList(AudioDeviceID device, std::vector<uint32_t>& ids) {
  const int audioIndex = getAudioIndexByAudioDeviceID(device);
  if (!(audioIndex > 0)) throw TQBIfNotException("audioIndex > 0", nullptr);
  ids = gAudioDeviceList[audioIndex - 1].clockSourceIDs;
}

void Device_GetCurrentClockSourceID(AudioDeviceID device, uint32_t& id) {
  // Asks the hardware, since the list holds the available sources but not the one in use.
  Check(AudioHardware().ClockSource(device, &id));
}

void Device_SetClockSourceID(AudioDeviceID device, uint32_t id) { Check(AudioHardware().SetClockSource(device, id)); }

void Device_CopyClockSourceName(AudioDeviceID device, uint32_t id, std::string& name) {
  Check(AudioHardware().ClockSourceName(device, id, &name));
}

void Device_GetBufferFrameSizeRangeInCurrentFormat(AudioDeviceID device, AudioValueRange& range, uint32_t& current) {
  Check(AudioHardware().BufferFrameSizeRange(device, &range));
  Check(AudioHardware().BufferFrameSize(device, &current));
  // Caps the maximum alone; the minimum stays as the device reports it.
  if (range.maximum > kBufferRangeMaximum) range.maximum = kBufferRangeMaximum;
}

int32_t SetupHardwareNotificationListener() {
  // A failure comes back as a status here and is not thrown, so the caller must look at it.
  return AudioHardware().AddSystemListener(HardwareNotificationListenerProc, nullptr);
}

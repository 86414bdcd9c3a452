#pragma once
// The standalone program's audio output devices: the process-wide list of
// output devices with their selectable formats (all output streams taken
// together), the look-ups of the settings window, the settings file and the
// render path, physical-format changes that wait for the device to confirm
// them, clock sources, the buffer-size range, and the watch on the system's
// device list.
//
// Device indexes are 0-based positions in gAudioDeviceList, format indexes
// 0-based positions in a device's formats. The list is read and written on
// the main thread only. Failed system calls throw TQBMacOSException with the
// status, violated index checks TQBIfNotException with the check's text.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioFormat.h"
#include "platform/AudioHardware.h"

using AudioDeviceID = platform::AudioObjectId;
using AudioStreamID = platform::AudioObjectId;
using AudioValueRange = platform::SAudioValueRange;

// A range of buffer frame sizes and the size a newly chosen format starts with.
struct AudioValueRangeAndLatency {
  AudioValueRange range;
  uint32_t defaultBufferFrameSize = 0;
};

// One selectable output format of a device.
struct Stream {
  std::string name;              // "16Bits/44,100Hz/2CH"
  platform::SAudioFormat format; // the first output stream's physical format, at this entry's rate
  AudioValueRangeAndLatency bufferRange;  // always 32-8192 frames, default 256
  int32_t channels = 0;          // over every output stream
};

struct OutputDevice {
  AudioDeviceID deviceID = 0;
  bool anyRate = false;  // the device takes any sample rate of its nominal ranges
  std::string name;      // at most 1023 bytes of UTF-8
  std::vector<Stream> formats;  // sorted by name, byte-wise
  std::vector<uint32_t> clockSourceIDs;
  bool clockSourceSettable = false;
};

extern std::vector<OutputDevice> gAudioDeviceList;

// Set when the device confirms a physical-format change (notification
// thread); polled by SetStreamPhysicalFormat.
extern std::atomic<bool> gSetOK;

// The rates offered on a device that takes any rate, ascending.
extern const double Velmor_AnySampleRateDevice_SupportRateList[8];

// Rebuilds the list. Devices that cannot be read are left out; when the
// system's list cannot be read the list stays empty and the note "Device info
// error" is demanded (idle task 4). Throws nothing.
void getAllDevices();
// Reads one device; throws for a device that cannot be listed.
void getDeviceInfo(AudioDeviceID device, OutputDevice& out);
void GetDeviceInfo_ClockSource(AudioDeviceID device, OutputDevice& out);

int GetDeviceCount();
int GetDeviceFormatCount(int deviceIndex);
void GetDeviceName(int deviceIndex, std::string& name);
void GetDeviceFormatName(int deviceIndex, int formatIndex, std::string& name);
void GetDeviceFormat(int deviceIndex, int formatIndex, platform::SAudioFormat& format);
bool IsDeviceAnyRateAtIndex(int deviceIndex);

// 0 for an index outside the list.
AudioDeviceID getAudioDeviceIDbyIndex(int deviceIndex);
// Device index + 1; 0 when absent.
int getAudioIndexByAudioDeviceID(AudioDeviceID device);
// Device index + 2 (the output popup's item) of the first device with exactly
// that name, its id in *device; 0 when absent.
int getAudioDeviceIndexByName(const char* name, uint32_t* device);
// 0 when the device is absent; a format index outside the list throws
// std::out_of_range.
int getChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex);
// Null when the device is absent or the index outside its list.
const platform::SAudioFormat* getStreamDescriptionByAudioDeviceIDAndIndex(AudioDeviceID device, int formatIndex);
// Format index + 1 of the first equal entry; 0 when none.
int getAudioStreamIndexByAudioStreamBasicDescription(AudioDeviceID device, const platform::SAudioFormat* format);
// 0 and the first equal entry's range; -1 and *out all zero when none.
int getAudioValueAndLatency(AudioDeviceID device, const platform::SAudioFormat* format,
                            AudioValueRangeAndLatency* out);
// Every field but reserved is equal.
bool AudioStreamEquals(const platform::SAudioFormat* a, const platform::SAudioFormat* b);

void GetDeviceCurrentNominalSampleRate(AudioDeviceID device, double& rate);
// 0 when that side has no stream.
void GetFirstStreamID(AudioDeviceID device, bool isInput, AudioStreamID& stream);
void GetStreamPhysicalFormat(AudioStreamID stream, platform::SAudioFormat& format);
// Sets the format and waits up to a second of clock time for the device to
// confirm it; a device that never confirms is taken as having done so.
void SetStreamPhysicalFormat(AudioStreamID stream, const platform::SAudioFormat& format);
// Brings every output stream (and, on an any-rate device, the nominal rate)
// to the format.
void SetDevicePhysicalFormat(AudioDeviceID device, bool anyRate, const platform::SAudioFormat& format);

void Device_IsSupportClockSource(AudioDeviceID device, bool& hasClockSources, bool& settable);
void Device_GetClockSourceIDList(AudioDeviceID device, std::vector<uint32_t>& ids);
void Device_GetCurrentClockSourceID(AudioDeviceID device, uint32_t& id);
void Device_SetClockSourceID(AudioDeviceID device, uint32_t id);
void Device_CopyClockSourceName(AudioDeviceID device, uint32_t id, std::string& name);
// The device's range (maximum at most 8192) and its current size.
void Device_GetBufferFrameSizeRangeInCurrentFormat(AudioDeviceID device, AudioValueRange& range, uint32_t& current);

// Watches the system's device list: a change demands idle task 6. Returns the
// system's status.
int32_t SetupHardwareNotificationListener();

#pragma once
// The system's audio output hardware as the standalone program uses it: the
// devices, each device's output streams with their physical formats, its
// nominal sample rate, buffer frame size and clock sources, change notices,
// and the I/O procedure that fills the device's output buffers.
//
// Every device and stream has an id: 32 bits, the same for the object's life
// and never given to another object. 0 names nothing. Every call may come
// from any thread.
//
// Notices: a listener is called on the system's notification thread, never
// while the system holds a lock of its own, so it may call the system again.
// Once a Remove... call returns, the listener (or I/O procedure) it removed
// runs no more, unless the call was made from inside it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioFormat.h"

namespace platform {

using AudioObjectId = uint32_t;
using AudioStatus = int32_t;

constexpr AudioStatus kAudioOk = 0;
constexpr AudioStatus kAudioErrBadObject = -1;        // no such device or stream
constexpr AudioStatus kAudioErrUnknownProperty = -2;  // the object has no such property
constexpr AudioStatus kAudioErrUnsupported = -3;      // the device refuses that value
constexpr AudioStatus kAudioErrNotWritable = -4;      // the property cannot be set
constexpr AudioStatus kAudioErrBadArgument = -5;      // null procedure, listener not there
constexpr AudioStatus kAudioErrHardware = -6;         // the hardware failed to answer or run

// What changed, as a listener is told.
enum class AudioProperty : uint32_t {
  Devices,             // the system's device list (system listeners only)
  PhysicalFormat,      // a stream's physical format
  StreamFormat,        // the format the I/O procedure's buffers hold
  NominalSampleRate,
  BufferFrameSize,
  ClockSource,         // the current clock source
  Other,
};

struct SAudioValueRange {
  double minimum = 0.0;
  double maximum = 0.0;
};

// One output stream's data for one cycle: channelCount channels of the
// stream's format, interleaved unless the format says non-interleaved (then
// the channels lie one after another), byteSize bytes in all.
struct SAudioBuffer {
  uint32_t channelCount = 0;
  uint32_t byteSize = 0;
  void* data = nullptr;
};

// One buffer per output stream, in the device's stream order. The system owns
// it and every buffer; they hold for one call only.
struct SAudioBufferList {
  uint32_t bufferCount = 0;
  SAudioBuffer* buffers = nullptr;
};

// Called on the device's I/O thread once per buffer period with the cycle's
// time stamp; it fills every buffer (the system clears them first). A non-zero
// result is the procedure's failure; the system goes on with the next cycle.
using AudioIoProc = AudioStatus (*)(AudioObjectId device, const SAudioTimeStamp& now, SAudioBufferList* output,
                                    void* clientData);

// object is the device, or 0 for a system listener.
using AudioListenerProc = void (*)(AudioObjectId object, AudioProperty property, void* clientData);

class IAudioSystem {
public:
  virtual ~IAudioSystem() = default;

  // The devices in the system's order, and notices of changes of that list.
  virtual AudioStatus Devices(std::vector<AudioObjectId>* devices) = 0;
  virtual AudioStatus AddSystemListener(AudioListenerProc proc, void* clientData) = 0;
  virtual AudioStatus RemoveSystemListener(AudioListenerProc proc, void* clientData) = 0;

  virtual AudioStatus DeviceName(AudioObjectId device, std::string* name) = 0;
  // The device's streams of one side (output, or input), in order.
  virtual AudioStatus Streams(AudioObjectId device, bool input, std::vector<AudioObjectId>* streams) = 0;
  virtual AudioStatus StreamDevice(AudioObjectId stream, AudioObjectId* device) = 0;

  // Physical formats: what the stream can run at (a sample rate of 0 means
  // any rate of AvailableSampleRates), and the one it runs at. Setting one is
  // answered by PhysicalFormat and StreamFormat notices once it holds.
  virtual AudioStatus PhysicalFormats(AudioObjectId stream, std::vector<SAudioFormat>* formats) = 0;
  virtual AudioStatus PhysicalFormat(AudioObjectId stream, SAudioFormat* format) = 0;
  virtual AudioStatus SetPhysicalFormat(AudioObjectId stream, const SAudioFormat& format) = 0;
  // The format of the stream's buffer as the I/O procedure gets it.
  virtual AudioStatus StreamFormat(AudioObjectId stream, SAudioFormat* format) = 0;

  virtual AudioStatus NominalSampleRate(AudioObjectId device, double* rate) = 0;
  virtual AudioStatus SetNominalSampleRate(AudioObjectId device, double rate) = 0;
  virtual AudioStatus AvailableSampleRates(AudioObjectId device, std::vector<SAudioValueRange>* ranges) = 0;

  // Frames per buffer period; a device may refuse a size (kAudioErrUnsupported).
  virtual AudioStatus BufferFrameSize(AudioObjectId device, uint32_t* frames) = 0;
  virtual AudioStatus SetBufferFrameSize(AudioObjectId device, uint32_t frames) = 0;
  virtual AudioStatus BufferFrameSizeRange(AudioObjectId device, SAudioValueRange* range) = 0;

  // Clock sources. ClockSourceWritable fails (kAudioErrUnknownProperty) for a
  // device without a current clock source.
  virtual AudioStatus ClockSourceWritable(AudioObjectId device, bool* writable) = 0;
  virtual AudioStatus ClockSources(AudioObjectId device, std::vector<uint32_t>* ids) = 0;
  virtual AudioStatus ClockSource(AudioObjectId device, uint32_t* id) = 0;
  virtual AudioStatus SetClockSource(AudioObjectId device, uint32_t id) = 0;
  virtual AudioStatus ClockSourceName(AudioObjectId device, uint32_t id, std::string* name) = 0;

  // Every property change of the device.
  virtual AudioStatus AddDeviceListener(AudioObjectId device, AudioListenerProc proc, void* clientData) = 0;
  virtual AudioStatus RemoveDeviceListener(AudioObjectId device, AudioListenerProc proc, void* clientData) = 0;

  // A device runs its hardware while started with a null procedure or with any
  // added procedure; each started procedure is called every cycle. Stop with a
  // procedure stops only that one (the hardware runs on while a null start
  // holds), Stop with null stops the hardware's own start.
  virtual AudioStatus AddIoProc(AudioObjectId device, AudioIoProc proc, void* clientData) = 0;
  virtual AudioStatus RemoveIoProc(AudioObjectId device, AudioIoProc proc) = 0;
  virtual AudioStatus Start(AudioObjectId device, AudioIoProc proc) = 0;
  virtual AudioStatus Stop(AudioObjectId device, AudioIoProc proc) = 0;
};

// The process's audio system: the one installed for testing, else the one
// ChooseAudioSystem gives for PV_AUDIO in the environment (asked once).
IAudioSystem& AudioHardware();

// choice "null": a null system of ours (platform/NullAudio.h) with one stereo
// device, paced by the clock, for running the program where no sound card
// is. Anything else, or none: ALSA's.
IAudioSystem& ChooseAudioSystem(const char* choice);

// Installs a substitute (null restores ALSA's). Only for tests; the caller
// keeps it alive while installed.
void SetAudioHardwareForTesting(IAudioSystem* system);

}  // namespace platform

#pragma once
// The engine between the hosted music unit and the audio output device: it
// holds the opened unit and the program's MIDI client, binds one output
// device with a format, buffer size, clock source and output channel pair,
// builds the converters that carry the unit's two float channels into that
// pair, starts and stops playback with short gain fades, and runs the
// device's I/O procedure. It follows format and buffer-size changes that
// others make on the bound device.
//
// One instance per process. Everything runs on the main thread except
// Process (the device's I/O thread), DeviceNotificationProc (the device's
// notification thread) and midiNotify (the MIDI system's thread); the last
// two only hand work to the main thread. Failures are thrown as TQBException
// kinds unless an operation says otherwise.

#include "host/AudioDeviceList.h"
#include "host/MidiEntry.h"
#include "platform/AudioFormat.h"
#include "platform/AudioHardware.h"
#include "platform/Midi.h"
#include "platform/MusicUnit.h"

#include <cstdint>
#include <memory>

// The settings window sits above the render path; a failed binding calls
// back into it through these, which the window installs. Unset hooks are
// skipped.
struct RenderPathWindowHooks {
  // Puts the last saved settings back into the window.
  void (*recoverAfterCancel)() = nullptr;
  // Applies the window's settings; writeFile false leaves the settings file.
  void (*setupPressed)(bool writeFile) = nullptr;
  // Moves the buffer-size slider to the size the device kept.
  void (*SetFrameSizeControlByFrameSizeValue)(uint32_t frames, const platform::SAudioFormat& format) = nullptr;
};
void SetRenderPathWindowHooks(const RenderPathWindowHooks& hooks);

// The program's MIDI client "Velmor" on platform::MidiSystem(); a change of
// the system's endpoints demands idle task 7. Throws TQBMacOSException.
void createMidiClientRef();
platform::MidiRef getMidiClientRef();

// Takes the opened unit (null: TQBNullException "synthAUComponent"), probes
// it with an initialise and uninitialise, and starts the MIDI manager on it.
void setupGraph(std::unique_ptr<platform::IMusicUnit> unit);
// The unit, for its view in the edit window; null before setupGraph.
platform::IMusicUnit* getSynthUnit();

// Binds the output device (the settings window stops playback first). Every
// failure of the binding is shown as an alert and, once, the saved settings
// are applied again through the hooks; failed and ok say how it went (a
// failure during that recovery leaves both as the caller set them).
// startingChannel is the device channel of the left output (the right goes to
// the next), -1 for no output; any other value below 0 is refused.
void graphSetOutputDeviceAndStream(AudioDeviceID device, bool anyRate, const platform::SAudioFormat* format,
                                   int32_t bufferFrameSize, int32_t startingChannel, bool useClockSource,
                                   uint32_t clockSourceID, bool adoptDeviceBufferSize, bool& failed, bool& ok);
void graphSetOutputDeviceToNone();
// Releases any bound device; reports nothing.
void uninitializeDevice();

// The format and buffer frame size now in force on the bound device; true
// when they (or, on a device that reports a rate of 0, its nominal rate)
// differ from what the internal data was built for.
bool CheckDeviceFormatChanged(platform::SAudioFormat& format, uint32_t& frames);
// Builds the render buffers, the channel pair's place and the converters for
// that format and size (playback stopped). A rate of 0 (a device that takes
// any rate) is replaced by the device's nominal rate.
void InitializeInternalData(const platform::SAudioFormat& format, uint32_t frames);

// Playback with a fade-in of 50 ms; nothing when playing already.
void startGraph();
// Fades out (waiting at most 50 ms of clock time for it) and stops; returns
// whether it was playing.
bool stopGraph();

AudioDeviceID getCurrentAudioDeviceID();
const platform::SAudioFormat* getCurrentFormat();
// Platform-clock microseconds of the last start.
uint64_t GetDeviceStartTime();

// Slots 0, 1 and 2; null detaches.
void AttachMIDISource(int32_t slot, const MidiEntry* entry);
void AttachMIDIClockSource(const MidiEntry* entry);
void GetCurrentMIDISource(int32_t slot, MidiEntry& entry);
void GetCurrentMIDIClockSource(MidiEntry& entry);

// At exit, after the MIDI manager is finalised and playback stopped: the
// MIDI client goes, then the unit is closed.
void finishAudio();

// The device's I/O procedure (I/O thread): the MIDI for this buffer, the
// unit's render, the fade and the conversion into the channel pair. It
// allocates nothing, takes no lock and never writes past a device buffer.
platform::AudioStatus Process(platform::AudioObjectId device, const platform::SAudioTimeStamp& now,
                              platform::SAudioBufferList* output, void* clientData);
// The device's listener (notification thread): a format, rate or buffer-size
// change has the main thread stop, rebuild and restart playback and then
// demands idle task 9; a clock-source change demands idle task 8.
void DeviceNotificationProc(platform::AudioObjectId device, platform::AudioProperty property, void* clientData);
// The MIDI system's notice of changed endpoints: demands idle task 7.
void midiNotify(void* notifyRef);

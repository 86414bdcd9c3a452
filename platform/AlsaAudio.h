#pragma once
// The audio system on ALSA: every playback PCM of the sound cards (hw:C,D),
// and the "default" PCM while a card exists, is a device with one output
// stream. Its physical formats are what the PCM accepts of 16-, 24- and 32-bit
// integer and 32-bit float samples at the usual rates, in two channels and in
// its most channels; its buffer frame size is the PCM's period. While a device
// runs, its I/O thread calls the procedures for one period and writes it.
//
// The list is read anew at each Devices() call; ALSA tells of no card coming
// or going, so no Devices notice is posted. Clock sources are not offered.
// From inside an I/O procedure a device's format and period cannot be changed.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioHardware.h"
#include "platform/AudioNotifier.h"

namespace platform {

class CAlsaAudioSystem : public IAudioSystem {
public:
  CAlsaAudioSystem();
  ~CAlsaAudioSystem() override;  // stops every device
  CAlsaAudioSystem(const CAlsaAudioSystem&) = delete;
  CAlsaAudioSystem& operator=(const CAlsaAudioSystem&) = delete;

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
  struct Device;
  Device* Find(AudioObjectId device);  // mutex held
  Device* FindStream(AudioObjectId stream);  // mutex held
  // Starts or stops the I/O thread as the starts ask; a running device whose
  // format or period changed is opened again (mutex held, let go meanwhile).
  AudioStatus Update(std::unique_lock<std::mutex>& lock, Device& device, bool reopen);
  AudioStatus Reconfigure(std::unique_lock<std::mutex>& lock, Device& device, bool reopen);  // the update's work
  void Run(Device* device);

  std::mutex mMutex;
  std::condition_variable mUpdated;
  std::map<std::string, std::unique_ptr<Device>> mByPcm;  // every PCM ever seen, by ALSA name
  std::vector<AudioObjectId> mListed;                      // the last scan's devices
  AudioObjectId mNextId = 1;
  CAudioNotifier mNotifier;
};

}  // namespace platform

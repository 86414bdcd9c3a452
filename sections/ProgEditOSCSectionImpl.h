#pragma once
// The oscillator part of the current program (856 bytes from program byte
// 640) as the program edit pages show it. From the oscillator mode (Single,
// Double, Drums), the voice mode, the multisample choice, the filter routing
// and the AMS mixer types it decides which parameters are enabled, hidden and
// in which range, and which list shows the multisample or drum-kit number.
//
// Edits come from the main thread, received values on the MIDI receive
// thread; notices reach the sinks on the main thread.

#include <cstdint>

#include "model/ISection.h"
#include "model/SectionImplBaseT.h"
#include "model/SpecialConverters.h"

class Z52407CProgPlaySectionImpl;

class CProgEditOSCSectionImpl
    : public CSectionImplBaseT<CProgEditOSCSectionImpl, Z52407::ISection> {
public:
  // play: the program play section (its program bus and drum-kit switch
  // decide two oscillator entries; it is told when the oscillator mode
  // changes). The drum-kit list comes from the owner's remote-instrument face.
  void Init(IHostProxy* host, eMode mode, Z52407CProgPlaySectionImpl* play,
            Z52407::CHUNK_REMOTESYNTH* image);
  // Records the oscillator mode the record holds.
  void UpdateOSCType(int32_t mode);

  int32_t GetOSCMode() const override;

  // A value the instrument reports; a drum kit's code is mapped to its number.
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source);

  // Hooks of the section template.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  void OnParamChanged(int32_t id, eChgSource source);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void SendMIDIParam(const SParamDesc& desc);

private:
  int32_t R(int32_t id) const { return GetParamI(id); }
  int32_t Mode() const;
  bool Drums() const;
  // The multisample list of a mono (0) or stereo (1) choice; null for others.
  const IStringConverter* SampleList(int32_t monoStereo) const;
  int32_t StartPoints(int32_t monoStereo, int32_t sample) const;
  bool Compressed(int32_t monoStereo, int32_t sample) const;
  void PrepareConverters(int32_t id, SParamDesc* desc) const;
  uint32_t EnableFlags(int32_t id) const;
  uint32_t AmsMixerFlags(int32_t id) const;

  CStringConverterEnumMSDSROMMono mMono;
  CStringConverterEnumMSDSROMStereo mStereo;
  CStringConverterEnumDKit* mKits = nullptr;
  Z52407CProgPlaySectionImpl* mPlay = nullptr;
  int32_t mTableMode = 0;
  int32_t mOscType = 0;
};

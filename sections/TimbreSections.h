#pragma once
// The two kinds of timbre section: a combination's timbre and a multi's
// track. They differ in their id pages, the status with which their own
// channel is live, where knobs B take their assigns, and two rules: a
// combination keeps one switch of each timbre group on, and a multi locks a
// track's MIDI settings while its song plays.

#include <cstdint>

#include "model/SpecialConverters.h"
#include "sections/TimbreStdSectionImpl.h"

class CCombiTimbreSectionImpl : public CTimbreStdSectionImpl {
public:
  static constexpr int32_t kTimbre0Base = 0x500;

  // channels: the combination's channel list, which marks the global channel.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode code, int32_t idBase, void* record,
            uint32_t size, const void* initImage, Z52407::ISection* progEdit,
            Z52407CRTCSectionImpl* rtc, Z52407::ISoundSection* owner, int32_t timbre,
            CStringConverterEnumCombiMIDICh* channels);

  int32_t GetKnobControlChange(int32_t knob) const override;
  int32_t GetSwitchControlChange(int32_t) const override { return 0; }
  int32_t GetTimbre0ParamIdBase() const override { return kTimbre0Base; }
  // Switching sub 0x2B off is refused while it is the only one on in its
  // group (timbres 0-5, 6-11).
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override;
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const override;

protected:
  int32_t ExternalStatus() const override { return 2; }  // EXT

private:
  CStringConverterEnumCombiMIDICh* mChannels = nullptr;
};

class CMultiTrackSectionImpl : public CTimbreStdSectionImpl {
public:
  static constexpr int32_t kTimbre0Base = 0x400;

  int32_t GetKnobControlChange(int32_t knob) const override;
  int32_t GetSwitchControlChange(int32_t) const override { return -1; }
  int32_t GetTimbre0ParamIdBase() const override { return kTimbre0Base; }
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const override;

protected:
  int32_t ExternalStatus() const override { return 4; }  // EX2
};

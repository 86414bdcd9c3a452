#pragma once
// The section the program edit pages use: a small edit buffer of its own (ids
// 0x2300 to 0x2322, in no record) and, for every other id, the oscillator
// section over the current program's oscillator part. Both send on mode
// byte 3.

#include <cstdint>
#include <string>

#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"
#include "sections/ProgEditOSCSectionImpl.h"

class Z52407CRTCSectionImpl;

namespace Z52407 {
extern const TABLEDESC TABLEDESC_PROGEDIT;  // 36 entries
}  // namespace Z52407

class Z52407CProgEditSectionImpl
    : public CSectionImplBaseT<Z52407CProgEditSectionImpl, Z52407::ISoundSection> {
public:
  static constexpr uint32_t kEditBufferSize = 43;

  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407CProgPlaySectionImpl* play,
            Z52407::CHUNK_REMOTESYNTH* image);

  // Ids of page 0x2300 are the edit buffer's; every other id is the
  // oscillator section's, puts included.
  int32_t GetIndexByParamID(int32_t id) const override;
  bool GetParamDesc(int32_t id, SParamDesc* desc) const override;
  int32_t GetParamI(int32_t id) const override;
  int32_t GetParamI_AvoidToCallISectionsPrepareParamDesc(int32_t id) const override;
  std::string GetParamS(int32_t id) const override;
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override;
  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override;
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source);

  int32_t GetOSCMode() const override;
  bool FindSectionByPID(int32_t id, Z52407::ISection** found) override;
  Z52407::ISection* GetIFX1() override { return nullptr; }
  Z52407::ISection* GetIFX2() override { return nullptr; }
  Z52407::ISection* GetIFX3() override { return nullptr; }
  Z52407::ISection* GetIFX4() override { return nullptr; }
  Z52407::ISection* GetIFX5() override { return nullptr; }
  Z52407::ISection* GetMFX1() override { return nullptr; }
  Z52407::ISection* GetMFX2() override { return nullptr; }
  Z52407::ISection* GetTFX() override { return nullptr; }
  Z52407::ISection* GetOSC() override { return &mOsc; }
  Z52407::ISectionList* GetTrack() override { return nullptr; }

  // Hooks of the section template. A mode change reported by the instrument
  // keeps the edit buffer; any other reinitialisation clears it.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  void OnParamChanged(int32_t id, eChgSource source);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void SendMIDIParam(const SParamDesc& desc);

private:
  // The edit buffer's page and the program name, which lies at the record's
  // start, before the oscillator part.
  static bool IsOwn(int32_t id) {
    return (id & 0xFF00) == 0x2300 || id == static_cast<int32_t>(0xFFFF0000u);
  }
  void ResetEditBuffer();

  Z52407CRTCSectionImpl* mRtc = nullptr;
  CProgEditOSCSectionImpl mOsc;
  uint8_t mEditBuffer[kEditBufferSize] = {};
};

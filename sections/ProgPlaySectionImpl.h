#pragma once
// The section over the current program record as the play page shows it: the
// name, the eight effect slots with their routing, the arpeggiator, tempo,
// knob-B assigns, voice settings and a few oscillator values. Each effect slot
// is an effect section of its own, re-bound when the slot's type changes. Its
// parameter changes leave on mode byte 2.
//
// Edits come from the main thread, received values on the MIDI receive
// thread; notices reach the sinks on the main thread.

#include <cstdint>

#include "model/ISectionList.h"
#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"
#include "model/SpecialConverters.h"
#include "sections/FXSectionImpl.h"

class Z52407CRTCSectionImpl;

class Z52407CProgPlaySectionImpl
    : public CSectionImplBaseT<Z52407CProgPlaySectionImpl, Z52407::ISoundSection> {
public:
  // edit: the program edit section, asked for the oscillator mode (its id 0)
  // and the drum kit (its id 0x302). The effect sections start at type 0; the
  // slots' own types follow with UpdateFXType (OnReinitialized).
  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407::ISection* edit,
            Z52407::CHUNK_REMOTESYNTH* image);
  // Clears both solo switches.
  void InitSolo();
  // Re-binds every effect section to the type its slot holds.
  void UpdateFXType();

  // 0 Single, 1 Double, 2 Drums; -1 without a record.
  int32_t GetOSCMode() const override;
  bool FindSectionByPID(int32_t id, Z52407::ISection** found) override;
  Z52407::ISection* GetIFX1() override { return &mIFX[0]; }
  Z52407::ISection* GetIFX2() override { return &mIFX[1]; }
  Z52407::ISection* GetIFX3() override { return &mIFX[2]; }
  Z52407::ISection* GetIFX4() override { return &mIFX[3]; }
  Z52407::ISection* GetIFX5() override { return &mIFX[4]; }
  Z52407::ISection* GetMFX1() override { return &mMFX1; }
  Z52407::ISection* GetMFX2() override { return &mMFX2; }
  Z52407::ISection* GetTFX() override { return &mTFX; }
  Z52407::ISection* GetOSC() override { return nullptr; }
  Z52407::ISectionList* GetTrack() override { return &mNoTracks; }

  // A value the instrument reports: effect ids go to their slot's section.
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source);
  // Posts the properties-changed event of an id through this section.
  void NotifyParamPropsChanged(int32_t id) { PostEvent(kSectionEventParamProps, id); }

  // Hooks of the section template.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  void OnParamChanged(int32_t id, eChgSource source);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void SendMIDIParam(const SParamDesc& desc);

private:
  class CNoTracks : public Z52407::ISectionList {
  public:
    uint32_t GetCount() const override { return 0; }
    Z52407::ISection* GetAt(uint32_t) override { return nullptr; }
  };

  // A new type in a slot: its initial block, the section re-bound.
  void ChangeFXType(int32_t slot);
  CFXSectionImpl* SlotSection(int32_t slot);
  int32_t Raw(int32_t id) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }
  // Whether some key of the selected drum kit routes to IFX n (1-5).
  bool KitUsesIFX(int32_t n) const;
  void PrepareRoutingRule(int32_t id, SParamDesc* desc) const;

  Z52407::ISection* mEdit = nullptr;
  CStringConverterEnumArppat mPatterns;
  Z52407CRTCSectionImpl* mRtc = nullptr;
  CFXSectionImpl mIFX[5];
  CFXSectionImpl mTFX;
  CFXSectionImpl mMFX1;
  CFXSectionImpl mMFX2;
  CNoTracks mNoTracks;
  uint8_t mKitPatch = 0;
  uint8_t mSolo[2] = {0, 0};
};

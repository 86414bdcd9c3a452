#pragma once
// What the combination and multi sections share: a 1,368-byte sound record
// with eight effect slots (each an effect section of its own), scale, knob
// assigns, two arpeggiators and sixteen timbres or tracks (each a timbre
// section of its own). They differ in their ids, which a layout gives, and in
// a few rules of their own.
//
// Edits come from the main thread, received values on the MIDI receive
// thread; notices reach the sinks on the main thread.

#include <cstdint>

#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"
#include "model/SpecialConverters.h"
#include "sections/EffectRouting.h"
#include "sections/FXSectionImpl.h"
#include "sections/TimbreStdSectionImpl.h"

class Z52407CRTCSectionImpl;

class CSoundSectionImpl : public CSectionImplBaseT<CSoundSectionImpl, Z52407::ISoundSection> {
public:
  struct SLayout {
    eMode code;                   // the mode byte of its parameter changes
    uint32_t recordOffset;        // in the memory image
    const TABLEDESC* table;
    const uint8_t* initImage;
    int32_t timbre0;              // the page of timbre 0
    SEffectRoutingIds effects;
    int32_t fxBases[8];           // effect section pages: IFX1-IFX5, MFX1, MFX2, TFX
    int32_t arpeggiators[2];      // the first ids of arpeggiators A and B
  };

  // Re-binds every effect section to the type its slot holds.
  void UpdateFXType();
  // The owner's solo switches start off.
  void InitSolo();

  int32_t GetOSCMode() const override { return -1; }
  // Global ids (0x80000000-0xFFFEFFFF) to the global section, effect pages to
  // their effect section, timbre pages to their timbre, every other id here.
  bool FindSectionByPID(int32_t id, Z52407::ISection** found) override;
  Z52407::ISection* GetIFX1() override { return &mFX[0]; }
  Z52407::ISection* GetIFX2() override { return &mFX[1]; }
  Z52407::ISection* GetIFX3() override { return &mFX[2]; }
  Z52407::ISection* GetIFX4() override { return &mFX[3]; }
  Z52407::ISection* GetIFX5() override { return &mFX[4]; }
  Z52407::ISection* GetMFX1() override { return &mFX[5]; }
  Z52407::ISection* GetMFX2() override { return &mFX[6]; }
  Z52407::ISection* GetTFX() override { return &mFX[7]; }
  Z52407::ISection* GetOSC() override { return nullptr; }

  // A value the instrument reports: effect and timbre pages go to their
  // sections; switches a double-size neighbour hides still follow it.
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source);

  // Hooks of the section template.
  virtual void OnReinitialized(Z52407::SModeChangeInfo* info);
  virtual void OnParamChanged(int32_t id, eChgSource source);
  virtual bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void SendMIDIParam(const SParamDesc& desc);

protected:
  // Binds the record, the effect sections and the table; the derived class
  // initialises its timbres.
  void InitSound(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407::ISection* global,
                 Z52407::CHUNK_REMOTESYNTH* image, const SLayout& layout);
  virtual CTimbreStdSectionImpl* Timbre(int32_t t) = 0;
  uint8_t* Record() const { return static_cast<uint8_t*>(mData); }

  Z52407CRTCSectionImpl* mRtc = nullptr;
  Z52407::ISection* mGlobal = nullptr;
  const SLayout* mLayout = nullptr;

private:
  int32_t Raw(int32_t id) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }
  int32_t SlotOfPage(int32_t id) const;
  // The timbre of a timbre page; -1 for other ids.
  int32_t TimbreOfPage(int32_t id) const;
  // The first chain target id and its lowest target.
  bool IsChainTarget(int32_t id, int32_t* lowest) const;
  void ChangeFXType(int32_t slot);

  CStringConverterEnumArppat mPatterns;
  CFXSectionImpl mFX[8];
};

#pragma once
// The section of one 44-byte timbre of a combination or track of a multi: its
// parameter changes, the enable rules of its dependent values, and its filter
// of the controllers it receives, which the realtime-control section asks.
// The combination timbre and the multi track supply what differs.

#include <array>
#include <atomic>
#include <cstdint>

#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"
#include "model/SoundIndex.h"
#include "sections/IControlChangeFilter.h"
#include "sections/SoundRecords.h"

class Z52407CRTCSectionImpl;

class CTimbreStdSectionImpl : public CSectionImplBaseT<CTimbreStdSectionImpl, Z52407::ISection>,
                              public Z52407::IControlChangeFilter {
public:
  // Subs of a timbre page.
  enum : int32_t {
    kSubProgram = 0x00,
    kSubStatus = 0x03,
    kSubChannel = 0x04,
    kSubFirstFilter = 0x14,
    kSubLastFilter = 0x28,
    kSubSolo = 0x2A,
    kSubGroup = 0x2B,
    kSubBus = 0x34,
    kSubFirstKitBus = 0x38,
    kSubLastKitBus = 0x3C,
  };

  // owner: the combination or multi section; progEdit is not consulted (a
  // drum program's kit is read from the timbre's own program record).
  void Init(IHostProxy* host, const TABLEDESC& table, eMode code, int32_t idBase, void* record,
            uint32_t size, const void* initImage, Z52407::ISection* progEdit,
            Z52407CRTCSectionImpl* rtc, Z52407::ISoundSection* owner, int32_t timbre);

  // The controller of realtime knob 0-7 for this timbre; -1 for none.
  virtual int32_t GetKnobControlChange(int32_t knob) const = 0;
  virtual int32_t GetSwitchControlChange(int32_t) const = 0;
  // A value of the global section through the owner; -1 without one.
  virtual int32_t GetGlobalParameter(int32_t id) const;
  virtual int32_t GetTimbre0ParamIdBase() const = 0;
  // Posts the properties-changed event of a timbre id of the same owner.
  virtual void PutParamPropsChangedForTimbreParam(int32_t id);
  virtual void OnParamChangedForTimbreProgNum(int32_t id, int32_t newValue, int32_t oldValue,
                                              eChgSource source);

  // A bus select of 0 (DKit) reads as 1 (L/R) unless the program is a drum one.
  int32_t GetParamI(int32_t id) const override;
  // The program's put notifies through OnParamChangedForTimbreProgNum.
  int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) override;

  // A value from the instrument, stored raw; a program above 767 is lowered
  // by 128.
  void OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source);

  // Rebuilds the controller filter from the switches of the id's page.
  void SetupControlChangeFilter(int32_t id);
  // Controller 0-95 passes when its bit is set; every other number is filtered.
  bool IsEnableControlChange(int32_t controller) const override;

  // The oscillator mode (0 single, 1 double, 2 drums) of a stored program; 0
  // when it is not available.
  int32_t GetProgOscMode(Z52407::eBankID bank, int32_t program) const;
  int32_t GetCurTimbreProgOscMode(int32_t id) const;
  // The record of a timbre program value; null without one.
  const Z52407::CHUNK_PROG* GetChunkProg(int32_t programValue) const;

  void PostPropsChanged(int32_t id) { PostEvent(kSectionEventParamProps, id); }
  // The solo switch is the editor's own and starts off.
  void InitSolo() { mSolo = 0; }
  int32_t GetTimbre() const { return mTimbre; }

  // Hooks of the section template.
  virtual void OnReinitialized(Z52407::SModeChangeInfo* info);
  virtual void OnParamChanged(int32_t id, eChgSource source);
  virtual bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;

protected:
  int32_t Page(int32_t id) const { return id & ~0xFF; }
  // The status (sub 3) with which the timbre's own channel is live.
  virtual int32_t ExternalStatus() const = 0;

  Z52407::ISoundSection* mOwner = nullptr;
  uint8_t mSolo = 0;

private:
  // Whether some key of the timbre's drum kit sends to insert bus 1-5.
  bool KitUsesBus(int32_t id, int32_t bus) const;
  const Z52407::CHUNK_PROG* ProgramAt(Z52407::eBankID bank, int32_t program) const;

  int32_t mTimbre = 0;
  Z52407CRTCSectionImpl* mRtc = nullptr;
  // Bit n for controller n; read by the receive thread while rebuilt here.
  std::array<std::atomic<uint32_t>, 4> mFilter{};
};

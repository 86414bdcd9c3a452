#pragma once
// The section over the 128 external-control sets of the global record, one
// set at a time. The sets reach the instrument only inside the global dump,
// so the section sends nothing.

#include <atomic>
#include <cstdint>

#include "model/IGlobalArraySection.h"
#include "model/SectionImplBaseT.h"
#include "model/SoundViews.h"

class CGlobalSectionImpl;

class CExternalControlSectionImpl
    : public CSectionImplBaseT<CExternalControlSectionImpl, Z52407::IGlobalArraySection> {
public:
  // sets: the first set, at byte 16 of the global record.
  void Init(IHostProxy* host, void* sets, CGlobalSectionImpl* global);

  // --- Z52407::IGlobalArraySection ---
  Selection Select(uint32_t set, uint32_t sub) override;
  Selection GetSelection() const override { return Selection{mSet, 0}; }
  uint32_t GetCurSel() const override { return mSet; }
  uint32_t PutCurSel(uint32_t set) override { return Select(set, 0).index; }
  Z52407::IBank* GetNames() override { return &mNames; }
  uint32_t GetCurrentDataSize() override { return 0; }
  const void* GetCurrentData() override { return nullptr; }
  int32_t GetCurStep() override { return 0; }

  void OnRcvMIDIGlobalArrayParam(int32_t, uint32_t, int32_t, eChgSource) {}

  // Hooks of the section template.
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void SendMIDIParam(const SParamDesc&) {}
  // Posts the reinitialised event.
  void OnReinitialized(Z52407::SModeChangeInfo* info) { CSectionImplBaseT::OnReinitialized(info); }

private:
  uint8_t* mSets = nullptr;
  std::atomic<uint32_t> mSet{0};
  CGlobalSectionImpl* mGlobal = nullptr;
  CBankImpl mNames;
};

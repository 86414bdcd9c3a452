#pragma once
// How the simulated instrument takes a parameter change into its memory: the
// product's own sections, bound to the instrument's memory instead of the
// editor's image, put each received value where the instrument keeps it (the
// current program, combination or song, the global data, a drum kit, an
// arpeggio pattern), with the record layouts and parameter ids the editor
// sends by. They notify nobody and send nothing.
//
// Not thread-safe: the simulated instrument calls it under its own lock.

#include <cstdint>

#include "foundation/AsyncDispatch.h"
#include "model/IHostProxy.h"
#include "sections/ArpPatSectionImpl.h"
#include "sections/CombiPlaySectionImpl.h"
#include "sections/DrumKitSectionImpl.h"
#include "sections/GlobalSectionImpl.h"
#include "sections/MultiSectionImpl.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgPlaySectionImpl.h"
#include "sections/RTCSectionImpl.h"

class CInstrumentSections : private IHostProxy {
public:
  // memory: the instrument's whole memory, in the image's layout.
  explicit CInstrumentSections(Z52407::CHUNK_REMOTESYNTH* memory);
  CInstrumentSections(const CInstrumentSections&) = delete;
  CInstrumentSections& operator=(const CInstrumentSections&) = delete;

  // The memory was written as a whole (a dump, a write): the sections read
  // what they depend on (the effect types of the slots) before the next change.
  void MemoryReplaced() { mStale = true; }
  // The sections read the memory now, and put what they derive from it (the
  // time-over indicators of the tempo-synchronised delays) where the
  // instrument keeps it.
  void Reload();

  // A parameter change of a section code (the message's kind byte).
  void TakeParamChange(uint8_t kind, int32_t id, int32_t value);
  // A drum-kit parameter change: kit 0-47, key 0-127.
  void TakeDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value);
  // An arpeggio-pattern parameter change of user pattern 0-639.
  void TakeArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step, int32_t value);

private:
  // A dispatcher that drops every notice: nobody watches these sections.
  class CSilentDispatch : public IAsyncDispatch {
  public:
    bool CreateTimer(IAsyncDispatchHandler*, int32_t*) override { return false; }
    bool SetTimerPeriod(int32_t, int32_t, bool) override { return false; }
    bool DestroyTimer(int32_t) override { return false; }
    void NotifyEvent(IAsyncDispatchHandler*, int32_t, int32_t, bool) override {}
  };

  // --- IHostProxy: the instrument's own state ---
  IAsyncDispatch* GetDisp() override { return &mDisp; }
  uint8_t GetPMID() const override { return 0; }
  eMode GetRemoteMode() const override;
  eMode GetRemoteVirtualMode() const override { return GetRemoteMode(); }
  eMode GetRemoteSoundMode() const override;
  // The tempo of the sound it plays.
  int32_t GetRemoteTempo() const override;
  Z52407::IRemoteMIDI* GetRemoteMidi() override { return nullptr; }
  Z52407::CHUNK_REMOTESYNTH* GetRawChunk() const override { return mMemory; }
  const Z52407::CHUNK_ROM* GetRawChunkROM() const override { return nullptr; }
  void SetExtCtlState(MIDIClock) override {}
  void SetBankMap(BankMap) override {}
  void SetGlobalChannel(int32_t) override {}
  bool GetStandAlone() const override { return false; }
  Z52407::CHUNK_PROG* GetProgramBankFromStorage(Z52407::eBankID bank) override {
    return GetProgramFromStorage(bank, 0);
  }
  Z52407::CHUNK_PROG* GetProgramFromStorage(Z52407::eBankID bank, int32_t index) override;
  bool SetProgramToStorage(Z52407::eBankID, int32_t, Z52407::CHUNK_PROG*) override { return false; }
  Z52407::CHUNK_PROG* GetProgramFromBuffer(Z52407::CHUNK_REMOTESYNTH*, Z52407::eBankID, int32_t) override {
    return nullptr;
  }
  void LoadProgramFromStorage(Z52407::CHUNK_PROG*, Z52407::CHUNK_PROG*) override {}
  bool IsCurrentProgramKnown() const override { return true; }

  Z52407::CHUNK_REMOTESYNTH* const mMemory;
  CSilentDispatch mDisp;
  bool mStale = true;
  Z52407CRTCSectionImpl mRtc;
  CGlobalSectionImpl mGlobal;
  CDrumKitSectionImpl mDrumKit;
  CArpPatSectionImpl mArpPattern;
  Z52407CProgPlaySectionImpl mProgPlay;
  Z52407CProgEditSectionImpl mProgEdit;
  Z52407CCombiPlaySectionImpl mCombi;
  CMultiSectionImpl mMulti;
};

/*
 * Applies received parameter changes to the instrument's memory through the editor's own section
 * classes, all bound to one memory block. Each Take call first reloads the sections if the memory
 * was replaced since the last reload, then passes the value to the section that owns it. The
 * sections call back into this object as their host for the mode, the tempo and stored programs,
 * which are read from that same memory or from sections bound to it.
 */
#include "tests/support/InstrumentSections.h"

#include "sections/ParamChangeSections.h"
#include "synth/RemoteSynthImage.h"

using namespace Z52407;

// The sections are already constructed when this body runs, so each Init can be given the address
// of one whose own Init comes later.
CInstrumentSections::CInstrumentSections(CHUNK_REMOTESYNTH* memory) : mMemory(memory) {
  // Bound in the order the remote-instrument object binds its own.
  mRtc.Init(this, &mProgPlay, &mProgEdit, &mCombi, &mMulti, &mGlobal);
  mGlobal.Init(this, &mRtc, &mArpPattern, &mProgPlay, &mProgEdit, &mCombi, &mMulti, memory);
  mDrumKit.Init(this, memory->At(layout::kDrumKitOffset), &mGlobal);
  mArpPattern.Init(this, memory->At(layout::kArpPatternOffset), &mGlobal);
  mProgPlay.Init(this, &mRtc, &mProgEdit, memory);
  mProgEdit.Init(this, &mRtc, &mProgPlay, memory);
  mCombi.Init(this, &mRtc, memory, &mProgPlay, &mProgEdit, &mGlobal);
  mMulti.Init(this, &mRtc, memory, &mGlobal, &mProgPlay, &mProgEdit);
}

void CInstrumentSections::Reload() {
  // The flag starts out true, so the first change reloads even when MemoryReplaced was never
  // called.
  mStale = false;
  mGlobal.OnReinitialized(nullptr);
  mDrumKit.OnReinitialized(nullptr);
  mProgPlay.OnReinitialized(nullptr);
  mProgEdit.OnReinitialized(nullptr);
  mCombi.OnReinitialized(nullptr);
  mMulti.OnReinitialized(nullptr);
}

void CInstrumentSections::TakeParamChange(uint8_t kind, int32_t id, int32_t value) {
  if (mStale) Reload();
  SParamChangeSections{mCombi, mProgPlay, mProgEdit, mMulti, mGlobal}.Take(kind, id, value);
}

void CInstrumentSections::TakeDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value) {
  if (mStale) Reload();
  // User kits only, and an out-of-range kit or key is dropped without a write, though a due reload
  // has happened by then.
  if (kit >= layout::kUserDrumKitCount || key > CDrumKitSectionImpl::kLastKey) return;
  mDrumKit.OnRcvMIDIGlobalArrayParam(CDrumKitSectionImpl::ReceivedParamId(key, parameter), kit, value,
                                     eChgSourceRemoteParam);
}

void CInstrumentSections::TakeArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                                    int32_t value) {
  if (mStale) Reload();
  if (pattern >= layout::kUserArpPatternCount) return;
  // The section numbers the presets first, so user pattern 0 goes in as ARPPATTERN_PRESETS and
  // user pattern 5 as ARPPATTERN_PRESETS + 5.
  mArpPattern.OnRcvMIDIGlobalArrayParam(CArpPatSectionImpl::ReceivedParamId(parameter, step),
                                        pattern + ARPPATTERN_PRESETS, value, eChgSourceRemoteParam);
}

eMode CInstrumentSections::GetRemoteMode() const { return static_cast<eMode>(mMemory->Mode()); }

eMode CInstrumentSections::GetRemoteSoundMode() const {
  // Combination editing sounds the combination, and every mode not listed here counts as program
  // play.
  switch (GetRemoteMode()) {
    case eModeCombiPlay:
    case eModeCombiEdit: return eModeCombiPlay;
    case eModeMulti: return eModeMulti;
    default: return eModeProgPlay;
  }
}

int32_t CInstrumentSections::GetRemoteTempo() const {
  switch (GetRemoteSoundMode()) {
    case eModeCombiPlay: return mCombi.GetParamI(0x200);
    case eModeMulti: return mMulti.GetParamI(CMultiSectionImpl::kIdTempo);
    default: return mProgPlay.GetParamI(0x200);
  }
}

CHUNK_PROG* CInstrumentSections::GetProgramFromStorage(eBankID bank, int32_t index) {
  // A bank outside the user banks gives null, while an index past the end wraps: kProgramsPerBank
  // + 3 gives program 3 of the same bank.
  if (bank < 0 || bank >= static_cast<int32_t>(layout::kUserProgramBankCount)) return nullptr;
  return reinterpret_cast<CHUNK_PROG*>(mMemory->At(layout::kProgramBankOffset + bank * layout::kProgramBankSize +
                                                   (index % layout::kProgramsPerBank) * layout::kProgramSize));
}

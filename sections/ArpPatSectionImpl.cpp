/*
 * Presents one arpeggio pattern at a time as a section, with presets and user patterns under one
 * running number. SetSelection moves mPattern and mData together, and parameter lookups then work
 * on that record. A choice made through Select is also put into the global section, while a change
 * from the instrument is written straight into the record. Init must run first, since it fills the
 * preset copy and binds the section to it.
 */
#include "sections/ArpPatSectionImpl.h"

#include <algorithm>
#include <cstring>

#include "sections/GlobalSectionImpl.h"

namespace {

constexpr int32_t kSoundPattern = 0x5400;  // the global section's id
constexpr int32_t kIdMode = 0x3;           // Normal or Fixed Note
constexpr int32_t kIdToneSet = 0x4;
constexpr int32_t kToneLowByte = 0x05;
constexpr int32_t kFirstStepSub = 0x06;
constexpr int32_t kLastStepSub = 0x15;

bool IsPreset(uint32_t pattern) { return pattern < Z52407::ARPPATTERN_PRESETS; }

}  // namespace

void CArpPatSectionImpl::Init(IHostProxy* host, void* patterns, CGlobalSectionImpl* global) {
  mPatterns = static_cast<uint8_t*>(patterns);
  mPattern = 0;
  mStep = 0;
  mAB = 0;
  mGlobal = global;
  std::memcpy(mPresets, Z52407::VINITCHUNK_ARPPATTERN_ROM(), sizeof(mPresets));
  BindSection(host, Z52407::TABLEDESC_ARPPATTERN, eModeGlobal, 0, PatternData(0),
              ARPPATTERN_SIZE, Z52407::INITCHUNK_ARPPATTERN());
  mNames.clear();
  mNames.Init("Arp.Patterns", Z52407::ARPPATTERN_PRESETS, mPresets, sizeof(mPresets));
  mNames.AddSounds(640, mPatterns, 640 * ARPPATTERN_SIZE);
}

// User patterns start at number 5, so pattern 12 lies 7 * 424 = 2968 bytes into the image. Null
// for a user pattern without an image.
uint8_t* CArpPatSectionImpl::PatternData(uint32_t pattern) {
  if (IsPreset(pattern)) return mPresets + pattern * ARPPATTERN_SIZE;
  return mPatterns ? mPatterns + (pattern - Z52407::ARPPATTERN_PRESETS) * ARPPATTERN_SIZE : nullptr;
}

void CArpPatSectionImpl::SetSelection(uint32_t pattern) {
  mPattern = std::min(pattern, kLastPattern);
  mData = PatternData(mPattern);
}

uint32_t CArpPatSectionImpl::PatternOfSound() const {
  // Clamped while still signed: a -1 cast first would become a huge number, which SetSelection
  // would cut to 644 instead of 0.
  return static_cast<uint32_t>(std::max(mGlobal ? mGlobal->GetParamI(kSoundPattern) : 0, 0));
}

void CArpPatSectionImpl::APATUpdateSel() {
  SetSelection(PatternOfSound());
  PostEvent(kSectionEventReinitialized, 0);
}

CArpPatSectionImpl::Selection CArpPatSectionImpl::Select(uint32_t pattern, uint32_t) {
  // Clamped before the put, so the global section and the selection get the same number: 700
  // becomes 644 in both.
  pattern = std::min(pattern, kLastPattern);
  if (mGlobal) {
    mGlobal->PutParamIEx(kSoundPattern, static_cast<int32_t>(pattern), kPutSend, eChgSourceEditor);
  }
  SetSelection(pattern);
  PostEvent(kSectionEventReinitialized, 0);
  return GetSelection();
}

void CArpPatSectionImpl::SetCurrentArpStep(int32_t step) {
  mStep = std::clamp(step, 0, static_cast<int32_t>(ARPPATTERN_STEPS) - 1);
}

bool CArpPatSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  // Handled before the preset test below, so the A/B switch does not take on a preset's flags. Its
  // value lives in mAB, outside the pattern, and program play leaves only A.
  if (desc->id == ARPPATTERN_ID_AB) {
    desc->data = const_cast<uint8_t*>(&mAB);
    desc->offset = 0;
    desc->max = mHost && mHost->GetRemoteSoundMode() == eModeProgPlay ? 0 : 1;
    return true;
  }
  if (IsPreset(mPattern)) desc->flags |= 3;
  const bool toneSetting = desc->id == kIdToneSet || (desc->id >= 0 && (desc->id & 0xFF) == kToneLowByte);
  if (toneSetting && GetParamI_AvoidToCallISectionsPrepareParamDesc(kIdMode) == 0) desc->flags |= 3;
  return true;
}

void CArpPatSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  // The mode decides which flags PrepareParamDesc gives the tone rows, so the whole section is
  // announced again.
  if (id == kIdMode) PostEvent(kSectionEventReinitialized, 0);
  if (id == ARPPATTERN_ID_AB) APATUpdateSel();
}

void CArpPatSectionImpl::SendMIDIParam(const SParamDesc& desc) {
  Z52407::IRemoteMIDI* link = mHost ? mHost->GetRemoteMidi() : nullptr;
  if (!link || desc.id < 0 || !desc.accessor || desc.ptype == 0 || desc.ptype == 4) return;
  const int32_t raw = static_cast<const IAccessorI*>(desc.accessor)->GetRaw(desc.data, desc.offset);
  if (desc.id == ARPPATTERN_ID_AB) {
    link->SendArpPatternParamChange(0, ARPPATTERN_ID_AB, 0, raw, mAB);
    if (mGlobal) mGlobal->OnReinitialized(nullptr);
    return;
  }
  const uint32_t pattern = mPattern;
  if (IsPreset(pattern)) return;
  const int32_t sub = desc.id & 0xFF;
  const bool indexed = sub == kToneLowByte || (sub >= kFirstStepSub && sub <= kLastStepSub);
  // User patterns count from 0 here, so pattern 12 goes out as 7. Id 0x0307 splits into parameter
  // 7 and step 3.
  link->SendArpPatternParamChange(pattern - Z52407::ARPPATTERN_PRESETS, desc.id & 0x7F,
                                  indexed ? static_cast<uint32_t>(desc.id >> 8) : 0, raw, mAB);
}

void CArpPatSectionImpl::OnRcvMIDIGlobalArrayParam(int32_t id, uint32_t pattern, int32_t value,
                                                  eChgSource source) {
  if (pattern > kLastPattern) return;
  const bool selected = pattern == mPattern;
  // Selected first, because the lookup below resolves the id against the selected pattern.
  if (!selected) SetSelection(pattern);
  SParamDesc desc{};
  const bool stored = GetParamDesc(id, &desc) &&
                      !(desc.flags & (kParamDisabled | kParamReadOnly)) && desc.ptype != 0 &&
                      desc.ptype != 4 && desc.accessor;
  if (stored) static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, desc.offset, value);
  // The switch belongs to no pattern, so the selection returns to the one the sound uses, whatever
  // number came with the message.
  if (stored && id == ARPPATTERN_ID_AB) {
    SetSelection(PatternOfSound());
    PostEvent(kSectionEventReinitialized, 0);
    if (mGlobal) mGlobal->OnReinitialized(nullptr);
  } else if (stored && selected) {
    OnParamChanged(id, source);
  } else if (!selected) {
    // The selection has moved to another pattern, so this is posted even when the value was not
    // stored.
    PostEvent(kSectionEventReinitialized, 0);
  }
}

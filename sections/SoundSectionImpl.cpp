/*
 * Runs a sound record as a section: ids on effect and timbre pages are routed to subsections, and
 * the remaining ones are handled against the record itself. InitSound has to run first, since the
 * other methods work from the layout and record it binds. A changed value passes through
 * OnParamChanged, which announces it and then the parameters whose limits depend on it;
 * PrepareParamDesc computes those limits afresh from the stored values. Chain targets are shifted
 * when sent and shifted back when received.
 */
#include "sections/SoundSectionImpl.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "catalogue/FxCatalogue.h"
#include "model/RemoteSynthLayout.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SoundRecords.h"

namespace {

namespace layout = Z52407::layout;

// Arpeggiator rows as offsets from its pattern id.
constexpr int32_t kArpGate = 0x3;
constexpr int32_t kArpVelocity = 0x4;
constexpr int32_t kArpTopKey = 0xB;
constexpr int32_t kArpBottomKey = 0xC;
constexpr int32_t kArpTopVelocity = 0xD;
constexpr int32_t kArpBottomVelocity = 0xE;
constexpr int32_t kFirstUserPattern = 5;
constexpr int32_t kChainTargetOffset = 0x2C;  // from IFX1's type
constexpr int32_t kOnOffOffset = 0x05;

// Ids with the top bit set are negative as int32_t, hence the unsigned comparison. Values from
// 0xFFFF0000 up, -1 among them, are not global.
bool IsGlobalId(int32_t id) {
  const uint32_t u = static_cast<uint32_t>(id);
  return u >= 0x80000000u && u <= 0xFFFEFFFFu;
}

}  // namespace

void CSoundSectionImpl::InitSound(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                                  Z52407::ISection* global, Z52407::CHUNK_REMOTESYNTH* image,
                                  const SLayout& soundLayout) {
  mRtc = rtc;
  mGlobal = global;
  // The layout is kept by pointer, so it must outlive the section.
  mLayout = &soundLayout;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(image);
  mPatterns.Init(bytes + layout::kArpPatternOffset, layout::kUserArpPatternCount);
  uint8_t* record = bytes + soundLayout.recordOffset;
  for (int32_t slot = 0; slot < Z52407::kFxSlotCount; ++slot) {
    mFX[slot].Init(host, 0, soundLayout.code, soundLayout.fxBases[slot],
                   record + Z52407::kFxSetPlaces[slot].offset);
  }
  BindSection(host, *soundLayout.table, soundLayout.code, 0, record, layout::kCombiSize,
              soundLayout.initImage);
}

void CSoundSectionImpl::UpdateFXType() {
  for (int32_t slot = 0; slot < Z52407::kFxSlotCount; ++slot) {
    // Type ids run on from the first of their group: slot 6 reads mfxType + 6 - 5, one past
    // MFX1's.
    const int32_t typeId = slot < 5   ? mLayout->effects.ifxType + slot
                           : slot < 7 ? mLayout->effects.mfxType + slot - 5
                                      : mLayout->effects.tfxType;
    mFX[slot].InitFXType(static_cast<uint32_t>(GetParamI(typeId)));
  }
}

void CSoundSectionImpl::InitSolo() {
  for (int32_t t = 0; t < 16; ++t) Timbre(t)->InitSolo();
}

int32_t CSoundSectionImpl::SlotOfPage(int32_t id) const {
  const int32_t page = id & 0xFF00;
  for (int32_t slot = 0; slot < Z52407::kFxSlotCount; ++slot) {
    if (mLayout && mLayout->fxBases[slot] == page) return slot;
  }
  return -1;
}

int32_t CSoundSectionImpl::TimbreOfPage(int32_t id) const {
  if (!mLayout || id < 0) return -1;
  // Sixteen pages of 0x100 ids follow timbre0. With timbre0 at 0x500, id 0x72B gives 0x200 and so
  // timbre 2.
  const int32_t offset = (id & 0xFF00) - mLayout->timbre0;
  return offset >= 0 && offset < 0x1000 ? offset / 0x100 : -1;
}

bool CSoundSectionImpl::FindSectionByPID(int32_t id, Z52407::ISection** found) {
  // Global ids are tested first because SlotOfPage masks off the upper 16 bits and could claim one
  // for an effect slot.
  if (IsGlobalId(id)) {
    *found = mGlobal;
  } else if (const int32_t slot = SlotOfPage(id); slot >= 0) {
    *found = &mFX[slot];
  } else if (const int32_t t = TimbreOfPage(id); t >= 0) {
    *found = Timbre(t);
  } else {
    *found = this;
  }
  return *found != nullptr;
}

void CSoundSectionImpl::OnReinitialized(Z52407::SModeChangeInfo* info) {
  // The record may hold other effect types now, so the effect sections are bound to them before
  // the notices go out.
  UpdateFXType();
  for (int32_t slot = 0; slot < Z52407::kFxSlotCount; ++slot) {
    mFX[slot].OnReinitialized(slot == Z52407::eFX_TFX ? nullptr : info);
  }
  for (int32_t t = 0; t < 16; ++t) Timbre(t)->OnReinitialized(info);
  PostEvent(kSectionEventReinitialized, 0);
  if (mRtc) mRtc->OnReinitialized(info);
}

void CSoundSectionImpl::ChangeFXType(int32_t slot) {
  const int32_t typeId = slot < 5   ? mLayout->effects.ifxType + slot
                         : slot < 7 ? mLayout->effects.mfxType + slot - 5
                                    : mLayout->effects.tfxType;
  const int32_t type = std::clamp(GetParamI(typeId), 0, Z52407::kLastFxType);
  // The new type's initial block goes into the record before the effect section is bound and told,
  // so its notice finds the new values rather than the old type's.
  std::memcpy(Record() + Z52407::kFxSetPlaces[slot].offset, VINITCHUNK_FX[type], FX_BLOCK_SIZE);
  mFX[slot].InitFXType(static_cast<uint32_t>(type));
  mFX[slot].OnReinitialized(nullptr);
}

void CSoundSectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  if (!mLayout) return;
  for (int32_t arp : mLayout->arpeggiators) {
    const int32_t rel = id - arp;
    if (rel == 0) {
      PostEvent(kSectionEventParamProps, id + kArpGate);
      PostEvent(kSectionEventParamProps, id + kArpVelocity);
    } else if (rel == kArpTopKey || rel == kArpTopVelocity) {
      // Top and bottom limit each other, so a change to one announces the other's range anew.
      PostEvent(kSectionEventParamProps, id + 1);
    } else if (rel == kArpBottomKey || rel == kArpBottomVelocity) {
      PostEvent(kSectionEventParamProps, id - 1);
    }
  }
  for (int32_t other : EffectRoutingFollowUps(mLayout->effects, id)) {
    PostEvent(kSectionEventParamProps, other);
  }
  // The new value is already stored here, so ChangeFXType can read the type back from the record.
  if (const int32_t slot = EffectSlotOfTypeId(mLayout->effects, id); slot >= 0) ChangeFXType(slot);
}

bool CSoundSectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (!mLayout) return true;
  const int32_t id = desc->id;
  for (int32_t arp : mLayout->arpeggiators) {
    const int32_t rel = id - arp;
    if (rel == 0) {
      desc->ptype = 6;
      desc->converter = const_cast<CStringConverterEnumArppat*>(&mPatterns);
      std::tie(desc->min, desc->max) = mPatterns.Range();
    } else if (rel == kArpGate) {
      // Patterns from 5 up allow one step more: pattern 4 gives 100, pattern 5 gives 101.
      desc->max = Raw(arp) >= kFirstUserPattern ? 101 : 100;
    } else if (rel == kArpVelocity) {
      desc->max = Raw(arp) >= kFirstUserPattern ? 129 : 128;
    } else if (rel == kArpTopKey || rel == kArpTopVelocity) {
      // Top may not go below bottom: with a bottom of 40 and a top of 100, top starts at 40 and
      // bottom ends at 100. Raw reads the partner without preparing its descriptor, which would
      // ask for this one in turn and never end.
      desc->min = Raw(id + 1);
    } else if (rel == kArpBottomKey || rel == kArpBottomVelocity) {
      desc->max = Raw(id - 1);
    }
  }
  PrepareEffectRoutingDesc(mLayout->effects, id, [this](int32_t other) { return Raw(other); }, desc);
  return true;
}

bool CSoundSectionImpl::IsChainTarget(int32_t id, int32_t* lowest) const {
  const int32_t rel = mLayout ? id - mLayout->effects.ifxType - kChainTargetOffset : -1;
  if (rel < 0 || rel > 2) return false;
  *lowest = 2 + rel;  // IFX1 chains to IFX2 at the nearest, IFX3 to IFX4
  return true;
}

void CSoundSectionImpl::SendMIDIParam(const SParamDesc& desc) {
  int32_t lowest = 0;
  if (IsChainTarget(desc.id, &lowest)) {
    // The instrument counts a chain target from the slot's first one.
    Z52407::IRemoteMIDI* link = mHost && mMode != eModeNoSend ? mHost->GetRemoteMidi() : nullptr;
    if (!link || !desc.accessor) return;
    // IFX2's lowest target is 3, so a stored 4 goes out as 1; OnRcvMIDIParam adds the 3 again.
    link->SendParamChange(mMode, desc.id, IntAccessor(desc)->GetRaw(desc.data, desc.offset) - lowest);
    return;
  }
  CSectionImplBaseT::SendMIDIParam(desc);
}

void CSoundSectionImpl::OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
  if (!mLayout) return;
  if (const int32_t slot = SlotOfPage(id); slot >= 0) {
    mFX[slot].OnRcvMIDIParam(id, value, source);
    return;
  }
  if (const int32_t t = TimbreOfPage(id); t >= 0) {
    Timbre(t)->OnRcvMIDIParam(id, value, source);
    return;
  }
  // IFX1's switch gives 0 and takes the ordinary path; 1-4 are the switches of IFX2-IFX5, which
  // have a slot in front of them.
  const int32_t onOff = id - mLayout->effects.ifxType - kOnOffOffset;
  if ((onOff >= 1 && onOff <= 4) || id == mLayout->effects.mfxType + 3) {
    SParamDesc desc{};
    // kParamReadOnly is not tested, so a switch that is merely read-only still takes the
    // instrument's value. A ptype outside 5-10 is dropped before the accessor is used as an
    // integer one.
    if (!GetParamDesc(id, &desc) || (desc.flags & kParamDisabled) || desc.ptype < 5 ||
        desc.ptype > 10 || !desc.accessor) {
      return;
    }
    IntAccessor(desc)->PutRaw(desc.data, desc.offset, value);
    OnParamChanged(id, source);
    return;
  }
  int32_t lowest = 0;
  if (IsChainTarget(id, &lowest)) value += lowest;
  CSectionImplBaseT::OnRcvMIDIParam(id, value, source);
}

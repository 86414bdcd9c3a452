/*
 * Presents the current program record to the play page and keeps eight effect sections in step
 * with it. Ids on an effect page belong to that slot's section, while type, switch and routing ids
 * stay here. OnParamChanged posts the new value, tells dependent ids that their properties moved,
 * and loads a fresh block when an effect type was chosen. PrepareParamDesc works out those
 * properties from other values when an entry is prepared. Init binds the slots at type 0, so
 * UpdateFXType has to run before they match the record.
 */
#include "sections/ProgPlaySectionImpl.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <tuple>

#include "catalogue/FxCatalogue.h"
#include "model/RemoteSynthLayout.h"
#include "sections/EffectRouting.h"
#include "sections/ParamRows.h"
#include "sections/ProgramTables.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SoundRecords.h"

using namespace Z52407;

namespace {

// By slot IFX1-IFX5, MFX1, MFX2, TFX.
constexpr int32_t kTypeIds[kFxSlotCount] = {0x400, 0x401, 0x402, 0x403, 0x404, 0xA00, 0xA01, 0xD00};
// The low byte of each base is zero because SlotOfPage compares it with id & 0xFF00: 0x612 gives
// 0x600, slot 1. The type ids sit on pages 0x400, 0xA00 and 0xD00, which are absent here, so they
// stay with this section.
constexpr int32_t kIdBases[kFxSlotCount] = {0x500, 0x600, 0x700, 0x800, 0x900, 0xB00, 0xC00, 0xE00};

constexpr int32_t kFirstKitPatch = PID(0xFFFF0003u);  // IFX1; IFX5 at 0xFFFF0007
constexpr int32_t kLastKitPatch = PID(0xFFFF0007u);
constexpr int32_t kFirstChainTarget = 0x42C;           // IFX1 to IFX3, from targets 2, 3, 4
constexpr int32_t kLastChainTarget = 0x42E;
constexpr int32_t kOscMode = 0;                        // of the edit section
constexpr int32_t kDrumKit = 0x302;                    // of the edit section, in Drums mode
constexpr SEffectRoutingIds kRouting = {0x400, 0xA00, 0xD00, false};

// The slot whose parameters live on an effect page; -1 for other pages.
int32_t SlotOfPage(int32_t id) {
  const int32_t page = id & 0xFF00;
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
    if (kIdBases[slot] == page) return slot;
  }
  return -1;
}

}  // namespace

void Z52407CProgPlaySectionImpl::Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc,
                                      ISection* edit, CHUNK_REMOTESYNTH* image) {
  mRtc = rtc;
  mEdit = edit;
  InitSolo();
  mKitPatch = 0;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(image);
  mPatterns.Init(bytes + layout::kArpPatternOffset, layout::kUserArpPatternCount);
  uint8_t* program = bytes + layout::kCurrentProgramOffset;
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
    SlotSection(slot)->Init(host, 0, eModeProgPlay, kIdBases[slot],
                            program + kFxSetPlaces[slot].offset);
  }
  BindSection(host, TABLEDESC_PROGPLAY, eModeProgPlay, 0, program, layout::kProgramSize,
              INITCHUNK_PROG().bytes);
}

void Z52407CProgPlaySectionImpl::InitSolo() { mSolo[0] = mSolo[1] = 0; }

CFXSectionImpl* Z52407CProgPlaySectionImpl::SlotSection(int32_t slot) {
  switch (slot) {
    case eFX_MFX1: return &mMFX1;
    case eFX_MFX2: return &mMFX2;
    case eFX_TFX: return &mTFX;
    default: return slot >= 0 && slot < eFX_MFX1 ? &mIFX[slot] : nullptr;
  }
}

void Z52407CProgPlaySectionImpl::UpdateFXType() {
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
    SlotSection(slot)->InitFXType(static_cast<uint32_t>(GetParamI(kTypeIds[slot])));
  }
}

void Z52407CProgPlaySectionImpl::ChangeFXType(int32_t slot) {
  // The clamp keeps the table index in range when the record holds an unknown type number. The
  // block is copied first, so that the re-bound section and its reinitialised notice find the new
  // type's values; what the slot's block held before is lost.
  const int32_t type = std::clamp(GetParamI(kTypeIds[slot]), 0, kLastFxType);
  std::memcpy(static_cast<uint8_t*>(mData) + kFxSetPlaces[slot].offset, VINITCHUNK_FX[type],
              FX_BLOCK_SIZE);
  CFXSectionImpl* fx = SlotSection(slot);
  fx->InitFXType(static_cast<uint32_t>(type));
  fx->OnReinitialized(nullptr);
}

int32_t Z52407CProgPlaySectionImpl::GetOSCMode() const {
  // Only the low three bits hold the mode, so a byte of 0x0A reads as 2, Drums.
  return mData ? (static_cast<const uint8_t*>(mData)[PROG_OSC_PART] & 7) : -1;
}

bool Z52407CProgPlaySectionImpl::FindSectionByPID(int32_t id, ISection** found) {
  const int32_t slot = SlotOfPage(id);
  *found = slot >= 0 ? static_cast<ISection*>(SlotSection(slot)) : this;
  return *found != nullptr;
}

void Z52407CProgPlaySectionImpl::OnReinitialized(SModeChangeInfo* info) {
  // Types come first: a slot must be bound to the type in the new record before its section
  // announces the reload.
  UpdateFXType();
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) SlotSection(slot)->OnReinitialized(info);
  PostEvent(kSectionEventReinitialized, 0);
  if (mRtc) mRtc->OnReinitialized(info);
}

void Z52407CProgPlaySectionImpl::OnParamChanged(int32_t id, eChgSource) {
  PostEvent(kSectionEventParamValue, id);
  auto props = [this](std::initializer_list<int32_t> ids) {
    for (int32_t other : ids) PostEvent(kSectionEventParamProps, other);
  };
  switch (id) {
    case 0x105:
      // Switch 0x105 decides whether 0x103 and 0x104 are locked and whether the five kit
      // indicators can be enabled, so all seven need a properties notice.
      props({0x103, 0x104});
      for (int32_t kit = kFirstKitPatch; kit <= kLastKitPatch; ++kit) props({kit});
      break;
    case 0x300: props({0x303, 0x304}); break;
    case 0x30B: props({0x30C}); break;
    case 0x30C: props({0x30B}); break;
    case 0x30D: props({0x30E}); break;
    case 0x30E: props({0x30D}); break;
    default: break;
  }
  for (int32_t other : EffectRoutingFollowUps(kRouting, id)) PostEvent(kSectionEventParamProps, other);
  if (const int32_t slot = EffectSlotOfTypeId(kRouting, id); slot >= 0) ChangeFXType(slot);
}

bool Z52407CProgPlaySectionImpl::KitUsesIFX(int32_t n) const {
  if (!mEdit || !mHost) return false;
  // Kit numbers run through the user kits first and then the GM kits in ROM, so number
  // kUserDrumKitCount is GM kit 0. Any other number leaves record null.
  const int32_t kit = mEdit->GetParamI(kDrumKit);
  const uint8_t* record = nullptr;
  if (kit >= 0 && kit < static_cast<int32_t>(layout::kUserDrumKitCount)) {
    record = reinterpret_cast<const uint8_t*>(mHost->GetRawChunk()) + layout::kDrumKitOffset +
             layout::kDrumKitSize * static_cast<uint32_t>(kit);
  } else if (kit >= static_cast<int32_t>(layout::kUserDrumKitCount) &&
             kit < static_cast<int32_t>(layout::kUserDrumKitCount + layout::kGMDrumKitCount)) {
    const CHUNK_ROM* rom = mHost->GetRawChunkROM();
    if (rom && rom->gmDrumKits) {
      record = rom->gmDrumKits +
               layout::kDrumKitSize * static_cast<uint32_t>(kit - static_cast<int32_t>(layout::kUserDrumKitCount));
    }
  }
  if (!record) return false;  // no such kit: no key uses the slot
  const auto* drumKit = reinterpret_cast<const CHUNK_DRUMKIT*>(record);
  for (int32_t key = 0; key < 128; ++key) {
    if (drumKit->GetBusSelect(key) == n) return true;
  }
  return false;
}

bool Z52407CProgPlaySectionImpl::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  MarkUnknownProgramValue(mHost, desc);
  const int32_t id = desc->id;
  if (desc->flags & 0x10) {
    // 0x10F uses mSolo[0] and 0x110 uses mSolo[1]. Left on the record, their byte 0 would be part
    // of the program name.
    desc->data = const_cast<uint8_t*>(&mSolo[(id & 0xFF) == 0x0F ? 0 : 1]);
  }
  if (id == 0x300) {
    desc->ptype = 6;
    desc->converter = const_cast<CStringConverterEnumArppat*>(&mPatterns);
    std::tie(desc->min, desc->max) = mPatterns.Range();
  }
  if (id >= kFirstKitPatch && id <= kLastKitPatch) {
    desc->data = const_cast<uint8_t*>(&mKitPatch);
    // The subtraction turns the indicator's id into a slot number: 0xFFFF0005 - 0xFFFF0002 = 3,
    // IFX3. KitUsesIFX may scan 128 keys, so the cheaper tests stand first.
    const bool enabled = mEdit && mEdit->GetParamI(kOscMode) == kOscModeDrums && GetParamI(0x105) != 0 &&
                         KitUsesIFX(id - PID(0xFFFF0002u));
    if (!enabled) desc->flags |= kParamDisabledLocked;
    return true;
  }
  PrepareRoutingRule(id, desc);
  return true;
}

void Z52407CProgPlaySectionImpl::PrepareRoutingRule(int32_t id, SParamDesc* desc) const {
  uint32_t flags = 0;
  if (IsOneOf(id, {0x103, 0x104})) {
    if (GetOSCMode() == kOscModeDrums && Raw(0x105) != 0) flags = kParamDisabledLocked;
  } else if (id == 0x105) {
    if (GetOSCMode() != kOscModeDrums) flags = kParamDisabledLocked;
  } else if (IsOneOf(id, {0x10C, 0x10E, 0x110})) {
    if (GetOSCMode() != kOscModeDouble) flags = kParamDisabledLocked;
  } else if (id == 0x303) {
    // Patterns 0 to 4 are the P entries, which do not get the Step choice at 101.
    desc->max = Raw(0x300) < 5 ? 100 : 101;
  } else if (id == 0x304) {
    desc->max = Raw(0x300) < 5 ? 128 : 129;
  } else if (id == 0x30B) {
    // 0x30B and 0x30C bound each other: with 0x30C at 36, 0x30B cannot go below 36. Raw is used
    // because a read that prepared its entry again would have the two rules calling each other
    // without end.
    desc->min = Raw(0x30C);
  } else if (id == 0x30C) {
    desc->max = Raw(0x30B);
  } else if (id == 0x30D) {
    desc->min = Raw(0x30E);
  } else if (id == 0x30E) {
    desc->max = Raw(0x30D);
  } else {
    PrepareEffectRoutingDesc(kRouting, id, [this](int32_t other) { return Raw(other); }, desc);
  }
  desc->flags |= flags;
}

void Z52407CProgPlaySectionImpl::SendMIDIParam(const SParamDesc& desc) {
  if (mMode == eModeNoSend || !mHost) return;
  if (desc.id >= kFirstChainTarget && desc.id <= kLastChainTarget) {
    // The instrument counts chain targets from each slot's first one.
    IRemoteMIDI* link = mHost->GetRemoteMidi();
    if (!link || !desc.accessor) return;
    const int32_t raw = IntAccessor(desc)->GetRaw(desc.data, desc.offset);
    // For example, 0x42D (IFX2) starts at target 3, so raw 4 goes out as 4 - (2 + 1) = 1.
    // OnRcvMIDIParam adds the same offset back, and the two must stay in step.
    link->SendParamChange(mMode, desc.id, raw - (2 + desc.id - kFirstChainTarget));
    return;
  }
  CSectionImplBaseT::SendMIDIParam(desc);
}

void Z52407CProgPlaySectionImpl::OnRcvMIDIParam(int32_t id, int32_t value, eChgSource source) {
  if (const int32_t slot = SlotOfPage(id); slot >= 0) {
    SlotSection(slot)->OnRcvMIDIParam(id, value, source);
    return;
  }
  if ((id >= 0x406 && id <= 0x409) || id == 0xA03) {
    // Switches a double-size neighbour hides still follow the instrument.
    SParamDesc desc{};
    if (!GetParamDesc(id, &desc) || (desc.flags & kParamDisabled) || desc.ptype < 5 ||
        desc.ptype > 10 || !desc.accessor) {
      return;
    }
    // The value is stored directly, with no range check at this point, and the explicit
    // OnParamChanged call is what sends the notices out.
    IntAccessor(desc)->PutRaw(desc.data, desc.offset, value);
    OnParamChanged(id, source);
    return;
  }
  if (id >= kFirstChainTarget && id <= kLastChainTarget) value += 2 + id - kFirstChainTarget;
  CSectionImplBaseT::OnRcvMIDIParam(id, value, source);
}

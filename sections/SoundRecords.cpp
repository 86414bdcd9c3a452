/*
 * Decides which effect types a slot accepts, and copies, reads and lists parts of raw sound
 * records by fixed byte offsets. One group of compile-time flag arrays, picked by slot, backs both
 * ValidCopy and the rows of TABLE_FxValidList, so a change to a slot's range reaches copying and
 * type lists alike.
 */
#include "sections/SoundRecords.h"

#include <array>
#include <cstring>

namespace Z52407 {

namespace {

using TypeFlags = std::array<uint8_t, kLastFxType + 1>;

// Types first..last, and 121..lastDouble when lastDouble is not 0.
constexpr TypeFlags Allowed(eFxType last, eFxType lastDouble = 0) {
  TypeFlags flags{};
  for (eFxType t = 0; t <= last; ++t) flags[t] = 1;
  // The second range begins at 121, so the default lastDouble of 0 adds nothing. Allowed(63, 131)
  // marks 0-63 and 121-131 and leaves 64-120 at 0.
  for (eFxType t = kLastSingleSizeFxType + 1; t <= lastDouble; ++t) flags[t] = 1;
  return flags;
}

constexpr TypeFlags kIFX1Types = Allowed(63, 131);
constexpr TypeFlags kIFX2To4Types = Allowed(61, 130);
constexpr TypeFlags kIFX5Types = Allowed(61);
constexpr TypeFlags kMFX1Types = Allowed(87, 134);
constexpr TypeFlags kMFX2Types = Allowed(120);
constexpr TypeFlags kTFXTypes = Allowed(61);

// By slot IFX1 to TFX.
constexpr const uint8_t* kSlotTypes[kFxSlotCount] = {
    kIFX1Types.data(),    kIFX2To4Types.data(), kIFX2To4Types.data(), kIFX2To4Types.data(),
    kIFX5Types.data(),    kMFX1Types.data(),    kMFX2Types.data(),    kTFXTypes.data(),
};

bool SlotTakes(int32_t slot, int32_t type) {
  return slot >= 0 && slot < kFxSlotCount && type >= 0 && type <= kLastFxType &&
         kSlotTypes[slot][type] == 1;
}

}  // namespace

int32_t GetFXSize(eFxType type) {
  if (type < 0 || type > kLastFxType) return 0;
  return type > kLastSingleSizeFxType ? 2 : 1;
}

bool CHUNK_FXSET::ValidCopy(int32_t slot) const { return SlotTakes(slot, type); }

template <uint32_t Size>
int32_t CSoundRecordFx<Size>::SetFX(int32_t slot, const CHUNK_FXSET* set) {
  // ValidCopy also rejects a slot outside 0-7, which keeps GetFX from returning null and the place
  // table in bounds on the next line.
  if (!set || !set->ValidCopy(slot)) return 0;
  // memmove copes with a source that overlaps the target, such as a set of this same record.
  std::memmove(GetFX(slot), set, kFxSetPlaces[slot].length);
  return 1;
}

// The body of SetFX lives in this .cpp, so a record of another size needs its own instantiation
// here to link.
template struct CSoundRecordFx<layout::kProgramSize>;
template struct CSoundRecordFx<layout::kCombiSize>;

uint8_t CHUNK_DRUMKIT::GetBusSelect(int32_t key) const {
  if (key < 0 || key > 127) return 0;
  return bytes[85 + 68 * key] & 0x0F;
}

uint8_t* CHUNK_ARPPATTERN::Step(int32_t index) {
  if (index < 0 || index >= kSteps) return nullptr;
  return bytes + 40 + 8 * index;
}

namespace {

// The eight slots' type ids of each mode: IFX1-IFX5 from ifx, MFX1 and MFX2
// from mfx, TFX.
constexpr std::array<SFxTypeList, FX_TYPELIST_COUNT> BuildFxTypeLists() {
  struct ModeIds {
    int32_t mode, ifx, mfx, tfx;
  };
  constexpr ModeIds kModes[] = {{2, 0x400, 0xA00, 0xD00},
                                {0, 0x1500, 0x1B00, 0x1E00},
                                {4, 0x1400, 0x1A00, 0x1D00}};
  std::array<SFxTypeList, FX_TYPELIST_COUNT> rows{};
  size_t row = 0;
  for (const ModeIds& m : kModes) {
    for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
      const int32_t id = slot <= eFX_IFX5 ? m.ifx + slot
                         : slot == eFX_TFX ? m.tfx
                                           : m.mfx + (slot - eFX_MFX1);
      // Three modes of eight slots fill the 24 rows exactly; a further mode needs a larger
      // FX_TYPELIST_COUNT. Slot 6 of mode 0 gets id 0x1B00 + 1 = 0x1B01.
      rows[row++] = {m.mode, id, kSlotTypes[slot]};
    }
  }
  return rows;
}

}  // namespace

constinit const std::array<SFxTypeList, FX_TYPELIST_COUNT> TABLE_FxValidList = BuildFxTypeLists();

const SFxTypeList* GetFxTypeList(int32_t mode, int32_t id) {
  for (const SFxTypeList& row : TABLE_FxValidList) {
    if (row.mode == mode && row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace Z52407

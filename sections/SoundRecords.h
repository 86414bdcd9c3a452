#pragma once
// The sound records as the instrument lays them out, as far as the record
// operations need them: the eight effect sets every program, combination and
// song-timbre record begins with, the slot rules of an effect set, and small
// views of drum kits and arpeggio patterns.

#include <array>
#include <cstdint>

#include "model/RemoteSynthLayout.h"

namespace Z52407 {

// Effect slots.
enum eFX : int32_t {
  eFX_IFX1 = 0, eFX_IFX2, eFX_IFX3, eFX_IFX4, eFX_IFX5, eFX_MFX1, eFX_MFX2, eFX_TFX,
};
inline constexpr int32_t kFxSlotCount = 8;

// Effect types 0 ("No Effect") to 134.
typedef int32_t eFxType;
inline constexpr eFxType kLastFxType = 134;
inline constexpr eFxType kLastSingleSizeFxType = 120;

// 1 for single-size types (0-120), 2 for double-size ones (121-134), 0 for
// values that are no type.
int32_t GetFXSize(eFxType type);

// Where a slot's effect set lies in a sound record and how long it is.
struct SFxSetPlace {
  uint32_t offset;
  uint32_t length;
};
inline constexpr SFxSetPlace kFxSetPlaces[kFxSlotCount] = {
    {24, 76}, {100, 76}, {176, 76}, {252, 76}, {328, 76}, {404, 68}, {472, 72}, {544, 72},
};

// One slot's effect set: the parameter block of its type, the type, the
// switches (bit 6 on/off; bit 7 chain in IFX1-IFX4) and, in an IFX set, its
// routing. The master and total effect sets are shorter (68 and 72 bytes).
struct CHUNK_FXSET {
  static constexpr uint32_t kParamBytes = 64;
  static constexpr uint32_t kIFXLength = 76;
  uint8_t params[kParamBytes];
  uint8_t type;
  uint8_t switches;
  uint8_t chainTarget;  // bits 0-3, IFX1-IFX3
  uint8_t reserved;
  uint8_t pan;
  uint8_t bus;          // bits 0-3 bus select, bits 4-5 FX control bus
  uint8_t send1;
  uint8_t send2;
  uint8_t output;
  uint8_t tail[3];

  // Whether the set's type may stand in slot 0-7; false for other slots.
  bool ValidCopy(int32_t slot) const;
};
static_assert(sizeof(CHUNK_FXSET) == CHUNK_FXSET::kIFXLength);

// The effect sets of a sound record of Size bytes.
template <uint32_t Size>
struct CSoundRecordFx {
  uint8_t bytes[Size];

  // The slot's set; null for a slot outside 0-7.
  CHUNK_FXSET* GetFX(int32_t slot) {
    if (slot < 0 || slot >= kFxSlotCount) return nullptr;
    return reinterpret_cast<CHUNK_FXSET*>(bytes + kFxSetPlaces[slot].offset);
  }
  // Copies a set into a slot that accepts its type: the slot's own length, so
  // a shorter master or total effect set never spills into its neighbour.
  // 1 when copied, 0 when the slot refuses the type (or is no slot).
  int32_t SetFX(int32_t slot, const CHUNK_FXSET* set);
};

struct CHUNK_PROGANCESTER : CSoundRecordFx<layout::kProgramSize> {};
struct CHUNK_PROG : CHUNK_PROGANCESTER {};
struct CHUNK_COMBI : CSoundRecordFx<layout::kCombiSize> {};
struct CHUNK_SEQTIMBRE : CSoundRecordFx<layout::kCombiSize> {};

struct CHUNK_DRUMKIT {
  uint8_t bytes[layout::kDrumKitSize];
  // The bus select of key 0-127 (low four bits); 0 for other keys.
  uint8_t GetBusSelect(int32_t key) const;
};

struct CHUNK_ARPPATTERN {
  static constexpr int32_t kSteps = 48;
  uint8_t bytes[layout::kArpPatternSize];
  // The 8 bytes of step 0-47; null for any other index.
  uint8_t* Step(int32_t index);
};

// The effect types one slot of a mode may choose: valid[t] is 1 when type t may
// stand there.
struct SFxTypeList {
  int32_t mode;  // eMode: 2 program, 0 combination, 4 multi
  int32_t id;    // the slot's effect-type parameter
  const uint8_t* valid;  // kLastFxType + 1 entries
};
inline constexpr uint32_t FX_TYPELIST_COUNT = 24;
extern const std::array<SFxTypeList, FX_TYPELIST_COUNT> TABLE_FxValidList;

// The first row of the mode and id; null when none matches.
const SFxTypeList* GetFxTypeList(int32_t mode, int32_t id);

}  // namespace Z52407

#pragma once
// The rules of a sound's effect routing rows, which the program, combination
// and multi records share at different ids: which rows a double-size effect
// hides or locks, which a chained insert effect disables, the type ranges a
// neighbour's size allows, and which rows' properties follow a change.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/SParamDesc.h"

struct SEffectRoutingIds {
  int32_t ifxType;  // IFX1's type; the IFX rows lie at the program's offsets from it
  int32_t mfxType;  // MFX1's type; MFX2's follows
  int32_t tfxType;
  // The combination and multi also have MIDI-channel rows: IFX at ifxType +
  // 0x2F to 0x33, MFX2 at mfxType + 0x0A.
  bool channels;
};

// A row's raw (unprepared, unclamped) value by id.
using RawRead = std::function<int32_t(int32_t id)>;

// Adds the row's state flags and narrows its type range; rows of no rule
// are left alone.
void PrepareEffectRoutingDesc(const SEffectRoutingIds& ids, int32_t id, const RawRead& raw,
                              SParamDesc* desc);

// The ids whose properties change with the row, in the order they are told;
// for an insert effect type the next slot's rows, the type range of the slot
// in front, and the outputs of every slot that may chain past it.
std::vector<int32_t> EffectRoutingFollowUps(const SEffectRoutingIds& ids, int32_t id);

// The slot (0-4 IFX, 5 MFX1, 6 MFX2, 7 TFX) whose type the id is; -1 otherwise.
int32_t EffectSlotOfTypeId(const SEffectRoutingIds& ids, int32_t id);

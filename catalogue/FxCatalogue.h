#pragma once
// The effect catalogue: for each of the instrument's effect types the parameter
// table of its 64-byte parameter block (also the layout of the effect page) and
// the block a slot receives when it takes the type. All of it is constant data,
// so it costs nothing at load and can be read from any thread.

#include <cstdint>

#include "model/SParamDesc.h"

// Effect types 0 ("No Effect") to 134.
inline constexpr uint32_t FX_TYPE_COUNT = 135;
// Size of an effect slot's parameter block; every table's offsets count into it.
inline constexpr uint32_t FX_BLOCK_SIZE = 64;

namespace Z52407 {
// Element t describes the table of type t. Callers limit the type to 134.
extern const TABLEDESC TABLEARRAY_FX[FX_TYPE_COUNT];
}  // namespace Z52407

// Block t is the initial parameter block of type t (all zero for type 0).
extern const uint8_t VINITCHUNK_FX[FX_TYPE_COUNT][FX_BLOCK_SIZE];

// Layout entries of the effect page. They carry no value: id -1, no storage,
// empty format. Kinds: 0 label, 1 sub-heading, 2 title (two columns wide),
// 3 frame around the controls that follow.
constexpr SParamDesc FxLayoutEntry(const char* name, PTYPE kind, int32_t min = 0,
                                   int32_t max = 0, uint32_t flags = 0) {
  return SParamDesc{name, "", -1, kind, 0, 0, 0, 0, 0, min, max, 0, flags, ""};
}
// A frame `columns` wide and `rows` high, drawn in style `style` (0..8).
constexpr SParamDesc FxFrame(int32_t columns, int32_t rows, uint32_t style) {
  return FxLayoutEntry("", 3, columns, rows, style);
}
// A caption one column wide.
constexpr SParamDesc FxLabel(const char* text) { return FxLayoutEntry(text, 0); }
constexpr SParamDesc FxSubHeading(const char* text) { return FxLayoutEntry(text, 1); }
constexpr SParamDesc FxTitle(const char* text) { return FxLayoutEntry(text, 2); }

// A label named "\n" ends the current column of the effect page and starts the
// next one; an empty label leaves one row empty.
inline constexpr SParamDesc PARAM_ENTRY_NEXTLINE = FxLabel("\n");
inline constexpr SParamDesc PARAM_ENTRY_SPACING = FxLabel("");

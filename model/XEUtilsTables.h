/*
 * Declares constant tables of note, bank, category and scale data; the array bounds are built from
 * the named constants, so code that loops by the same constant stays inside its table.
 */
#pragma once
// The constant tables behind the naming and copy-scale functions of XEUtils.

#include <cstdint>

namespace XEUtils::tables {

inline constexpr int32_t kNoteCount = 128;
inline constexpr int32_t kProgramBankCount = 15;
inline constexpr int32_t kCombiBankCount = 3;
inline constexpr int32_t kCategoryCount = 8;
inline constexpr int32_t kScaleNotes = 12;
inline constexpr int32_t kFirstRomScaleType = 3;
inline constexpr int32_t kRomScaleRows = 6;

extern const char* const kStrNote[kNoteCount];
extern const char* const kProgramBankString[kProgramBankCount];
extern const char* const kCombiBankString[kCombiBankCount];
extern const int32_t kProgramBankIDs[kProgramBankCount];
extern const char* const kCategoryNames[kCategoryCount];
extern const int8_t major_tbl[kScaleNotes];
extern const int8_t major_off_tbl[kScaleNotes];
extern const int8_t minor_tbl[kScaleNotes];
extern const int8_t minor_off_tbl[kScaleNotes];
// Indexed by row, then by column: rows run from 0 to 5 and columns from 0 to 11, and the language
// checks neither.
extern const int8_t s_akcRomScale[kRomScaleRows][kScaleNotes];
extern const int8_t s_akcStretch[kNoteCount];

}  // namespace XEUtils::tables

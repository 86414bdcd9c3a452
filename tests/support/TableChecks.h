#pragma once
// Checks of a constant parameter table's transcription that every table test
// shares: each field inside its container and record, each range and list
// code inside the field's bits, and which fields share bits.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/SParamDesc.h"

namespace table_checks {

// Values kept by a section rather than in the table's record.
inline constexpr uint32_t kOutsideRecord = 0x10 | 0x20 | 0x40 | 0x400;

// One message per fault: a field whose bits leave its container, a value of
// the record that reaches past the record, a numeric range or an
// enumeration's code that its bits cannot hold. Empty for a sound table.
std::vector<std::string> FieldFaults(const TABLEDESC& table);

// The pairs of ids (lower entry first) whose fields share a bit of the
// record; text fields count with all their bytes.
std::set<std::pair<int32_t, int32_t>> SharedBits(const TABLEDESC& table);

// The ids of the table's value entries in table order (no layout entries).
std::vector<int32_t> ValueIds(const TABLEDESC& table);

// The entry with the id (the last one, as completion indexes); null if none.
const SParamDesc* Entry(const TABLEDESC& table, int32_t id);

// The long text a completed entry shows for a value (model 0).
std::string Shown(const TABLEDESC& table, int32_t id, int32_t value);

}  // namespace table_checks

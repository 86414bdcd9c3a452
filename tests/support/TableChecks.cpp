/*
 * Walks a constant parameter table entry by entry and judges the descriptors by arithmetic alone,
 * with no record or instrument behind them. FieldFaults and SharedBits pick entries with the same
 * HasValue test and take container sizes from AccessorExtent, so they agree on which bits a field
 * covers. ValueIds and Entry use a wider test, a nonzero ptype. Shown alone goes through the
 * completed CParamTable and its converters.
 */
#include "tests/support/TableChecks.h"

#include <map>

#include "foundation/mathutl.h"
#include "model/Accessors.h"
#include "model/ParamTable.h"
#include "model/StringConverter.h"

namespace table_checks {

namespace {

// FieldFaults derives a field's low and high limit from this list; a signed ATYPE left out of it
// would have its negative codes reported as faults.
bool SignedField(ATYPE atype) {
  return atype == 7 || atype == 8 || atype == 9 || atype == 19 || atype == 23 || atype == 26 ||
         atype == 28;
}

std::string Where(const SParamDesc& e, uint32_t index) {
  return "entry " + std::to_string(index) + " (id 0x" + mathutl::formatstring("%X", e.id) + "): ";
}

bool HasValue(const SParamDesc& e) { return e.ptype >= 4 && e.ptype <= 10 && e.atype != 0; }

}  // namespace

std::vector<std::string> FieldFaults(const TABLEDESC& table) {
  std::vector<std::string> faults;
  for (uint32_t i = 0; i < table.count; ++i) {
    const SParamDesc& e = table.entries[i];
    if (!HasValue(e)) continue;
    const SAccessorExtent extent = AccessorExtent(e.atype);
    if (extent.bytes == 0) {
      faults.push_back(Where(e, i) + "no accessor for ATYPE " + std::to_string(e.atype));
      continue;
    }
    // Values flagged kOutsideRecord have no place in the record, so only this test passes them
    // over; their bits and codes are still checked below.
    if (!(e.flags & kOutsideRecord) && e.offset + extent.bytes > table.recordSize)
      faults.push_back(Where(e, i) + "reaches past the record");
    if (!extent.usesBits || e.ptype == 4) continue;
    if (e.firstBit > e.lastBit || e.lastBit >= extent.bytes * 8) {
      faults.push_back(Where(e, i) + "bits outside the container");
      continue;
    }
    const int32_t width = e.lastBit - e.firstBit + 1;
    if (width >= 31) continue;
    const bool isSigned = SignedField(e.atype);
    // A 7-bit field holds -64 to 63 when signed and 0 to 127 when not. The 64-bit shifts keep the
    // limits exact for each width that gets here, up to 30.
    const int64_t low = isSigned ? -(int64_t{1} << (width - 1)) : 0;
    const int64_t high = isSigned ? (int64_t{1} << (width - 1)) - 1 : (int64_t{1} << width) - 1;
    std::vector<int> codes{e.min, e.max};
    if (e.ptype != 5 && e.ptype != 9 && e.ptype != 10)
      mathutl::breakenumstring(e.format, &codes, nullptr, nullptr);
    // Accessors that remap codes store values of their own.
    if (e.atype >= 10 && e.atype <= 16) continue;
    for (int code : codes)
      if (code < low || code > high)
        faults.push_back(Where(e, i) + "value " + std::to_string(code) + " outside its " +
                         std::to_string(width) + " bits");
  }
  return faults;
}

std::set<std::pair<int32_t, int32_t>> SharedBits(const TABLEDESC& table) {
  std::map<uint64_t, std::vector<int32_t>> owners;
  for (uint32_t i = 0; i < table.count; ++i) {
    const SParamDesc& e = table.entries[i];
    if (!HasValue(e) || (e.flags & kOutsideRecord)) continue;
    const SAccessorExtent extent = AccessorExtent(e.atype);
    const uint32_t first = extent.usesBits && e.ptype != 4 ? e.firstBit : 0;
    const uint32_t last = extent.usesBits && e.ptype != 4 ? e.lastBit : extent.bytes * 8 - 1;
    // Keys are bit positions counted from the start of the record: bits 3 to 4 at offset 2 claim
    // keys 19 and 20.
    for (uint32_t bit = first; bit <= last; ++bit)
      owners[uint64_t{e.offset} * 8 + bit].push_back(e.id);
  }
  std::set<std::pair<int32_t, int32_t>> shared;
  // Ids were added in table order, so the earlier entry comes first in a pair. Three owners of one
  // bit give three pairs, and the set folds the repeats from further shared bits.
  for (const auto& [bit, ids] : owners)
    for (size_t a = 0; a < ids.size(); ++a)
      for (size_t b = a + 1; b < ids.size(); ++b) shared.insert({ids[a], ids[b]});
  return shared;
}

std::vector<int32_t> ValueIds(const TABLEDESC& table) {
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < table.count; ++i)
    if (table.entries[i].ptype != 0) ids.push_back(table.entries[i].id);
  return ids;
}

const SParamDesc* Entry(const TABLEDESC& table, int32_t id) {
  const SParamDesc* found = nullptr;
  for (uint32_t i = 0; i < table.count; ++i)
    if (table.entries[i].id == id && table.entries[i].ptype != 0) found = &table.entries[i];
  return found;
}

std::string Shown(const TABLEDESC& table, int32_t id, int32_t value) {
  const CParamTable* completed = CParamTable::GetInstance(table, 0);
  const int32_t index = completed->GetIndex(id);
  if (index < 0) return "<no entry>";
  const std::string both = completed->GetAt(static_cast<uint32_t>(index))->converter->Format(value);
  // Format can return several texts separated by NUL; the part before the first is kept, or the
  // whole string when there is none.
  return both.substr(0, both.find('\0'));
}

}  // namespace table_checks

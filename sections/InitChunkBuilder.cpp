/*
 * Builds a section's starting record in a buffer that begins as zeros, through calls that return
 * the builder so they can be chained. Defaults walks a whole table, while Value and Text look up
 * one row through Row. These three get their address from Field, which checks the bounds, and then
 * write through the row's accessor. Fill, Bytes and Repeat work on plain byte spans and check the
 * span themselves. Calls take effect in the order written, so a later one overwrites an earlier
 * one, and Repeat copies whatever its first block holds at that moment.
 */
#include "sections/InitChunkBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/Accessor.h"
#include "model/Accessors.h"
#include "model/ParamTable.h"

namespace {

// Every table has one format variant for all models, so any model id serves.
constexpr unsigned char kModelId = 0;
// A row with one of these bits has an offset that does not count from this record. The song
// table's row 0x1F00 has flag 0x010 and offset 0, so without the mask its value would land on the
// first byte of the name.
constexpr uint32_t kOutsideRecord = 0x10 | 0x20 | 0x40 | 0x400;

// Callers use row.accessor without testing it again, so a row must pass here first. Type 4, text,
// passes too: each caller has to separate text from numbers before it picks the accessor's
// interface.
bool HoldsValue(const SParamDesc& row) {
  return row.accessor && row.id != -1 && row.ptype >= 4 && row.ptype <= 10 &&
         !(row.flags & kOutsideRecord);
}

}  // namespace

CInitChunkBuilder::CInitChunkBuilder(uint32_t size) : mRecord(size, 0) {}

CInitChunkBuilder& CInitChunkBuilder::Defaults(const TABLEDESC& table, uint32_t base) {
  const CParamTable* completed = CParamTable::GetInstance(table, kModelId);
  for (uint32_t i = 0; i < completed->GetCount(); ++i) {
    // Completion sets every row's initial value to its default; the table's
    // own column holds what a new record starts with, unless it lies outside
    // the row's range, where the default stands in.
    const SParamDesc& row = *completed->GetAt(i);
    // Text rows are skipped because their accessor is an IAccessorS, and the cast below would be
    // wrong for it. A name therefore stays zero until Text or Fill writes it.
    if (HoldsValue(row) && row.ptype != 4) {
      // The same index i is used in both tables, which relies on the completed table keeping the
      // row order of the entries it was made from.
      const int32_t initial = table.entries[i].initial;
      // For a row with range 2 to 5 and default 2, an initial value of 3 is written as it is,
      // while 0 lies below the range and becomes 2.
      const int32_t value = initial >= row.min && initial <= row.max ? initial : row.def;
      static_cast<const IAccessorI*>(row.accessor)->Put(Field(row, base), 0, value);
    }
  }
  return *this;
}

CInitChunkBuilder& CInitChunkBuilder::Value(const TABLEDESC& table, int32_t id, int32_t value,
                                            uint32_t base) {
  const SParamDesc& row = Row(table, id);
  if (row.ptype == 4) throw std::invalid_argument("text row given a number");
  // The type test above makes this cast valid. Unlike Defaults, this call does not compare the
  // value with the row's range, so the caller picks one that fits.
  static_cast<const IAccessorI*>(row.accessor)->Put(Field(row, base), 0, value);
  return *this;
}

CInitChunkBuilder& CInitChunkBuilder::Text(const TABLEDESC& table, int32_t id, const char* text,
                                           uint32_t base) {
  const SParamDesc& row = Row(table, id);
  if (row.ptype != 4) throw std::invalid_argument("number row given a text");
  static_cast<const IAccessorS*>(row.accessor)->Put(Field(row, base), 0, text);
  return *this;
}

CInitChunkBuilder& CInitChunkBuilder::Fill(uint32_t offset, uint32_t length, uint8_t value) {
  // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFFF with length 2 would wrap to 1 and
  // pass. A zero length exactly at the record's end is accepted.
  if (uint64_t{offset} + length > mRecord.size()) throw std::out_of_range("fill past the record");
  std::memset(mRecord.data() + offset, value, length);
  return *this;
}

CInitChunkBuilder& CInitChunkBuilder::Bytes(uint32_t offset, const void* bytes, uint32_t length) {
  if (uint64_t{offset} + length > mRecord.size()) throw std::out_of_range("bytes past the record");
  // The source must hold length bytes and must not overlap the target span, as memcpy requires.
  std::memcpy(mRecord.data() + offset, bytes, length);
  return *this;
}

CInitChunkBuilder& CInitChunkBuilder::Repeat(uint32_t offset, uint32_t length, uint32_t count) {
  // A count of 0 is refused, because the first block is taken to exist; a count of 1 passes and
  // copies nothing. Once this test has passed, the 32-bit products in the loop cannot wrap, since
  // they stay within the record's size.
  if (count == 0 || uint64_t{offset} + uint64_t{length} * count > mRecord.size()) {
    throw std::out_of_range("repeat past the record");
  }
  for (uint32_t block = 1; block < count; ++block) {
    // Each copy reads the first block, never the one just written, and the target starts at least
    // length bytes further on, so the two spans do not overlap.
    std::memcpy(mRecord.data() + offset + block * length, mRecord.data() + offset, length);
  }
  return *this;
}

const SParamDesc& CInitChunkBuilder::Row(const TABLEDESC& table, int32_t id) const {
  const CParamTable* completed = CParamTable::GetInstance(table, kModelId);
  const int32_t index = completed->GetIndex(id);
  const SParamDesc* row = index < 0 ? nullptr : completed->GetAt(static_cast<uint32_t>(index));
  // An unknown id and a row kept outside the record end in the same exception: asking for the song
  // table's 0x1F01 throws just as an id in no row does.
  if (!row || !HoldsValue(*row)) {
    throw std::invalid_argument("no record value with id " + std::to_string(id));
  }
  return *row;
}

// The record from base + the row's offset, after checking that the row's
// container (and a second copy of it) lies inside the record.
uint8_t* CInitChunkBuilder::Field(const SParamDesc& row, uint32_t base) {
  // The accessor type decides how many bytes a put may touch and how far away a second copy lies,
  // before the row's offset (negative distance) or after it (positive).
  const SAccessorExtent extent = AccessorExtent(row.atype);
  const int64_t at = int64_t{base} + row.offset;
  // With at = 10, 2 bytes and a copy distance of -4, first is 6 and end is 12; with +4, first is
  // 10 and end is 16. A container size of 0 still counts as one byte. Signed 64-bit values let a
  // result below zero be seen instead of wrapping to a large offset.
  const int64_t first = at + std::min(extent.copyDistance, 0);
  const int64_t end = at + std::max<int64_t>(extent.bytes, 1) + std::max(extent.copyDistance, 0);
  if (first < 0 || end > static_cast<int64_t>(mRecord.size())) {
    throw std::out_of_range("row " + std::to_string(row.id) + " reaches past the record");
  }
  return mRecord.data() + at;
}

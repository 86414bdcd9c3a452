#pragma once
// Builds the initial record of a section (the image a new program, setup or
// other record starts from) from its parameter table: every parameter row's
// initial value written through the row's own accessor (its default where the
// table's initial value lies outside the row's range, so the record reads a
// valid value in every row), then the values the table does not give. Rows
// whose value lives outside the record (flags 0x10, 0x20, 0x40, 0x400) and
// layout entries are left alone. Bytes that no row covers stay zero unless set
// explicitly.

#include <cstdint>
#include <vector>

#include "model/SParamDesc.h"

class CInitChunkBuilder {
public:
  // A zero-filled record of size bytes.
  explicit CInitChunkBuilder(uint32_t size);

  // Every row's initial value (an editor value: a list position for enumerations)
  // into the table's fields at base + the row's offset. Throws
  // std::out_of_range when a field would reach past the record.
  CInitChunkBuilder& Defaults(const TABLEDESC& table, uint32_t base = 0);
  // One row's editor value; the row is found by its table-relative id (the
  // last row when several share it).
  CInitChunkBuilder& Value(const TABLEDESC& table, int32_t id, int32_t value, uint32_t base = 0);
  // A text row's text, stored as its accessor stores it.
  CInitChunkBuilder& Text(const TABLEDESC& table, int32_t id, const char* text, uint32_t base = 0);
  // length bytes of value from offset.
  CInitChunkBuilder& Fill(uint32_t offset, uint32_t length, uint8_t value);
  CInitChunkBuilder& Bytes(uint32_t offset, const void* bytes, uint32_t length);
  // The length bytes from offset copied into the count - 1 blocks of the same
  // length that follow: a record whose keys, steps or timbres all start alike
  // is written from its first one.
  CInitChunkBuilder& Repeat(uint32_t offset, uint32_t length, uint32_t count);

  const std::vector<uint8_t>& Record() const { return mRecord; }

private:
  const SParamDesc& Row(const TABLEDESC& table, int32_t id) const;
  uint8_t* Field(const SParamDesc& row, uint32_t base);

  std::vector<uint8_t> mRecord;
};

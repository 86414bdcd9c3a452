#pragma once
// The parameter tables over each record of the instrument's memory image, so
// that data from outside (a file) is held to what the instrument's parameters
// can hold before anything takes it or sends it on.

#include <cstdint>
#include <functional>
#include <string>

class CParamTable;

namespace Z52407 {

// One table over one record of the image, and where it lies in words.
struct SRecordTable {
  // "program", "the current combination", ...; with number, the record's
  // number in its banks or list (-1 for a record that stands alone).
  const char* record;
  int32_t number;
  // A timbre (1-16), an external-control set (0-127) or an effect slot
  // (IFX1 ... TFX) of the record; null for the record's own table.
  const char* part;
  int32_t partNumber;
  uint32_t recordOffset;  // in the image
  uint32_t tableOffset;   // within the record: where the table's offsets count from
  // The table; null for an effect slot whose type byte names no effect.
  const CParamTable* table;

  // "program B012", "the current program, IFX2", "combination A000, timbre 3".
  std::string Place() const;
};

// An effect slot's type byte, in its set of the record.
inline constexpr uint32_t kFxTypeByte = 64;

// Calls visit for each table over the image's records whose bytes overlap
// offset..offset + length, a record's own tables before its parts', an
// effect slot's type read only when its slot is reached (a visitor may mend
// what it was given). False once visit answers false.
bool ForEachRecordTable(const uint8_t* image, uint32_t offset, uint32_t length, uint8_t modelId,
                        const std::function<bool(const SRecordTable&)>& visit);

// The first number of those records outside its parameter's range, in words
// that name the record, the parameter, its byte in the record and its range;
// empty when every one lies inside.
std::string FirstValueOutsideItsRange(const uint8_t* image, uint32_t offset, uint32_t length, uint8_t modelId);

}  // namespace Z52407

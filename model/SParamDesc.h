#pragma once
// The descriptor of one editable value and the constant tables made of them.

#include <cstdint>

class IAccessor;
class IStringConverter;

// Value kind: 0..3 layout entries without a value, 4 text, 5/9/10 numeric,
// 6/7/8 enumerated (8 a two-state switch).
typedef int32_t PTYPE;
// Storage rule: one accessor class per code (bit fields of 1..4 bytes in either
// byte order, signed or unsigned, optional remapping; or a fixed-length text).
typedef int32_t ATYPE;

// Field order is that of the constant tables; the last three are filled at run
// time (completion attaches accessor and converter, a section the data pointer).
struct SParamDesc {
  const char* name;
  const char* unit;
  int32_t id;            // table-relative; -1 for entries that are no parameter
  PTYPE ptype;
  ATYPE atype;
  uint32_t offset;       // byte offset of the value's container within the record
  uint16_t firstBit;     // lowest bit of the value within its container
  uint16_t lastBit;      // highest bit of the value within its container
  int32_t def;
  int32_t min;           // frames: width in columns
  int32_t max;           // frames: height in rows
  int32_t initial;
  uint32_t flags;        // frames: the frame style
  const char* format;    // value-format text
  IAccessor* accessor = nullptr;
  IStringConverter* converter = nullptr;
  void* data = nullptr;
};

struct TABLEDESC {
  const SParamDesc* entries;
  uint32_t count;
  // Size in bytes of the record that the entries' offsets count into; completion
  // refuses a field that would reach past it, so a transcription fault in a table
  // fails loudly when the table is first used instead of corrupting memory.
  // Entries whose flags place the value outside the record (0x10, 0x20, 0x40,
  // 0x400) are not checked against it. 0 leaves the whole table unchecked
  // against a record: only for tables that no single record bounds (values held
  // by their section, not in a record). The bit range of every field is checked
  // against its container in any case.
  uint32_t recordSize;
};

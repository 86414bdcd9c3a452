#pragma once
// Builders for the rows of the records' parameter tables, whose entries carry
// a blank name (a single space) and no unit, so a row lists only what
// describes the value.

#include <cstdint>
#include <initializer_list>

#include "model/SParamDesc.h"

// The name of an entry that has none of its own.
inline constexpr char kBlankName[] = " ";

// Columns in the order of SParamDesc: id, value kind, storage rule, byte offset
// in the record, first and last bit, default, minimum, maximum, initial value,
// flags, value format.
constexpr SParamDesc ParamRow(int32_t id, PTYPE ptype, ATYPE atype, uint32_t offset,
                              uint16_t firstBit, uint16_t lastBit, int32_t def, int32_t min,
                              int32_t max, int32_t initial, uint32_t flags, const char* format) {
  return SParamDesc{kBlankName, "", id, ptype, atype, offset, firstBit, lastBit,
                    def, min, max, initial, flags, format};
}

// An empty layout entry (id 0, kind 0): a gap on the page, no value.
constexpr SParamDesc BlankRow() { return ParamRow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""); }

// A caption on the page: a layout entry with a text and no value.
constexpr SParamDesc LabelRow(const char* text) {
  return SParamDesc{text, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""};
}

// An id from 0x80000000 up as the signed 32-bit id a descriptor holds.
constexpr int32_t PID(uint32_t id) { return static_cast<int32_t>(id); }

// Whether id is one of the ids listed.
constexpr bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t one : ids) {
    if (one == id) return true;
  }
  return false;
}

// The id of a record's name entry (0xFFFF0000 as a signed id).
inline constexpr int32_t kNameParamId = static_cast<int32_t>(0xFFFF0000u);

// A row of a table whose entries are named (the name is the entry's key, as
// in the software setup); the initial value is the default.
constexpr SParamDesc NamedParamRow(const char* name, uint32_t id, PTYPE ptype, ATYPE atype,
                                   uint32_t offset, uint16_t firstBit, uint16_t lastBit,
                                   int32_t def, int32_t min, int32_t max, uint32_t flags,
                                   const char* format) {
  return SParamDesc{name, "",  static_cast<int32_t>(id), ptype, atype, offset, firstBit, lastBit,
                    def,  min, max,                      def,   flags, format};
}

/*
 * Supplies the test record's descriptor table and the adjustment made on top of it. The header's
 * Init binds kTable to a record; PrepareParamDesc then lets the base fill a descriptor and adds a
 * flag for two of the ids.
 */
#include "tests/support/TestSection.h"

namespace {

// Each line is a number, a tab and a label. The number of Off differs by list: 1 here, 6 in
// kBus2List, 7 in kBus3List, where DKit takes 6.
const char kBus1List[] = "0\tL/R\n1\tOff";
const char kBus2List[] = "0\tL/R\n1\tIFX1\n2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5\n6\tOff";
const char kBus3List[] = "0\tL/R\n1\tIFX1\n2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5\n6\tDKit\n7\tOff";

// name, unit, id, ptype, atype, offset, first bit, last bit, default, min, max,
// initial, flags, format
const SParamDesc kEntries[] = {
    {"CAPTION", "", TestSection::kCaption, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
    {" ", "", TestSection::kLevel, 5, 2, 0, 0, 6, 64, 0, 100, 0, 0, "%03.0f,v"},
    {" ", "", TestSection::kPan, 5, 7, 1, 0, 7, 0, -64, 63, 0, 0, "%+03.0f,v"},
    {" ", "", TestSection::kTime, 5, 18, 2, 0, 15, 0, 0, 1000, 0, 0, ""},
    {" ", "", TestSection::kDepth, 5, 25, 4, 4, 11, 0, 0, 255, 0, 0, ""},
    {" ", "", TestSection::kSpeed, 6, 2, 6, 0, 3, 0, 0, 0, 0, 0, "0\tOff\n2\tSlow\n5\tFast"},
    {" ", "", TestSection::kName, 4, 31, 8, 0, 0, 0, 0, 0, 0, 0, ""},
    {" ", "", TestSection::kDisabled, 5, 2, 32, 0, 7, 0, 0, 127, 0, 0, ""},
    {" ", "", TestSection::kReadOnly, 5, 2, 33, 0, 7, 0, 0, 127, 0, 0, ""},
    {" ", "", TestSection::kBus1, 6, 10, 34, 0, 7, 0, 0, 0, 0, 0x1000, kBus1List},
    {" ", "", TestSection::kBus2, 6, 11, 35, 0, 7, 0, 0, 0, 0, 0x2000, kBus2List},
    {" ", "", TestSection::kBus3, 6, 12, 36, 0, 7, 0, 0, 0, 0, 0x4000, kBus3List},
    {" ", "", TestSection::kOutside, 5, 2, 37, 0, 7, 42, 0, 127, 0, 0x10, ""},
};

}  // namespace

// The count follows the array, 13 entries now, so a new row needs no edit here.
const TABLEDESC TestSection::kTable = {kEntries, sizeof(kEntries) / sizeof(kEntries[0]),
                                       TestSection::kRecordSize};

bool TestSection::PrepareParamDesc(uint32_t index, SParamDesc* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) {
    return false;
  }
  // Undoes the section's id base before comparing: with base 100, id 107 becomes 7, kDisabled.
  // Widening before the negation keeps the lowest int32_t from overflowing.
  const int32_t id = WrapAdd(desc->id, -static_cast<int64_t>(mIdBase));
  if (id == kDisabled) {
    // Or-ing keeps the flags the descriptor already has.
    desc->flags |= kParamDisabled;
  } else if (id == kReadOnly) {
    desc->flags |= kParamReadOnly;
  }
  return true;
}

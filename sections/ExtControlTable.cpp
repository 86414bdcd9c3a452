// One external-control set. Rows: see ParamRow. The first entry is the
// selection byte of the global record, not a byte of the set.

#include "sections/GlobalTables.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"

namespace {

constexpr char FMT_KNOB_CHANNEL[] = "0~15\t1~16\t%.0f,v\n16\tGlobal Channel|Global Ch";
constexpr char FMT_KNOB_CONTROLLER[] = "-1\tOff\n0~119\tCC#%03.0f,v";

const SParamDesc TABLE_EXTCONTROL[10] = {
  //                id kind acc                          off from to def min  max init  flags  format
    ParamRow(           0, 5, 2, EXTCONTROL_SELECTION_OFFSET, 0, 7,  0,  0, 127,  0, 0x040, FMT_UNSIGNED03),
    ParamRow(kNameParamId, 4, 31,                          0, 0, 0,  0,  0,   0,  0, 0x000, ""),
    ParamRow(           2, 5, 2,                          24, 0, 7, 16,  0,  16, 16, 0x000, FMT_KNOB_CHANNEL),
    ParamRow(           6, 5, 7,                          25, 0, 7, -1, -1, 119, -1, 0x000, FMT_KNOB_CONTROLLER),
    ParamRow(           3, 5, 2,                          28, 0, 7, 16,  0,  16, 16, 0x000, FMT_KNOB_CHANNEL),
    ParamRow(           7, 5, 7,                          29, 0, 7, -1, -1, 119, -1, 0x000, FMT_KNOB_CONTROLLER),
    ParamRow(           4, 5, 2,                          32, 0, 7, 16,  0,  16, 16, 0x000, FMT_KNOB_CHANNEL),
    ParamRow(           8, 5, 7,                          33, 0, 7, -1, -1, 119, -1, 0x000, FMT_KNOB_CONTROLLER),
    ParamRow(           5, 5, 2,                          36, 0, 7, 16,  0,  16, 16, 0x000, FMT_KNOB_CHANNEL),
    ParamRow(           9, 5, 7,                          37, 0, 7, -1, -1, 119, -1, 0x000, FMT_KNOB_CONTROLLER),
};

}  // namespace

namespace Z52407 {
const TABLEDESC TABLEDESC_EXTCONTROL = {TABLE_EXTCONTROL, 10, EXTCONTROL_SET_SIZE};
}  // namespace Z52407

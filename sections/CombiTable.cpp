// The combination record. Rows: see ParamRow.

#include <vector>

#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace {

// Each line pairs a raw range with the text shown for it: raw 0 reads 1, raw 15 reads 16, and 16
// and 17 are words instead of numbers. Only the five rows 0x152F to 0x1533 use this text, and
// their maximum of 17 has to match its last line. The channel rows 0x1B09, 0x1B0A and 0x1E03 stop
// at 16 and therefore take the shared text FMTSTR_MIDICH_WITH_GCH.
constexpr char FMTSTR_MIDICH_WITH_GCH_ROUTE[] = "0~15\t1~16\t%.0f,v\n16\tGlobal Channel\n17\tAll Routed";

// Rows 0x1500 to 0x1533 run parameter by parameter, not effect by effect: within a group the id
// grows by 1 and the byte by 76, so the pans 0x150A to 0x150E sit at bytes 92, 168, 244, 320 and
// 396. Entries may share a byte, so a new one must not overlap the bits of its neighbours: byte 89
// holds a channel in bits 0-5 and switches in bits 6 and 7. With 0x21 in byte 93, 0x150F reads 1
// and 0x151E reads 2. Arpeggiator B repeats A's places 12 bytes further on, from 628 to 640.
const SParamDesc TABLE_COMBIPLAY[119] = {
  //        id kind acc  off from to def   min   max init  flags  format
    ParamRow(kNameParamId, 4, 31,   0, 0,  0,     0,    0,     0,     0,  0x000, ""),
    ParamRow(      0x1500, 6,  2,  88, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1501, 6,  2, 164, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1502, 6,  2, 240, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1503, 6,  2, 316, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1504, 6,  2, 392, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1505, 8,  2,  89, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1506, 8,  2, 165, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1507, 8,  2, 241, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1508, 8,  2, 317, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1509, 8,  2, 393, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x150A, 5,  2,  92, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(      0x150B, 5,  2, 168, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(      0x150C, 5,  2, 244, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(      0x150D, 5,  2, 320, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(      0x150E, 5,  2, 396, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(      0x150F, 6, 10,  93, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),  // bits 4-5 are the FX control bus
    ParamRow(      0x1510, 6, 10, 169, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(      0x1511, 6, 10, 245, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(      0x1512, 6, 10, 321, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(      0x1513, 6, 10, 397, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(      0x1514, 5,  2,  94, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1515, 5,  2, 170, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1516, 5,  2, 246, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1517, 5,  2, 322, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1518, 5,  2, 398, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1519, 5,  2,  95, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x151A, 5,  2, 171, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x151B, 5,  2, 247, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x151C, 5,  2, 323, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x151D, 5,  2, 399, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x151E, 5,  2,  93, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(      0x151F, 5,  2, 169, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(      0x1520, 5,  2, 245, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(      0x1521, 5,  2, 321, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(      0x1522, 5,  2, 397, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(      0x1523, 5,  2,  96, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(      0x1524, 5,  2, 172, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(      0x1525, 5,  2, 248, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(      0x1526, 5,  2, 324, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(      0x1527, 5,  2, 400, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(      0x1528, 8,  2,  89, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1529, 8,  2, 165, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(      0x152A, 8,  2, 241, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(      0x152B, 8,  2, 317, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(      0x152C, 5,  2,  90, 0,  3,     2,    2,     5,     2,  0x000, FMTSTR_IFX1_CHAINTO),
    ParamRow(      0x152D, 5,  2, 166, 0,  3,     3,    3,     5,     3,  0x000, FMTSTR_IFX2_CHAINTO),
    ParamRow(      0x152E, 5,  2, 242, 0,  3,     4,    4,     5,     4,  0x000, FMTSTR_IFX3_CHAINTO),
    ParamRow(      0x152F, 5,  2,  89, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_MIDICH_WITH_GCH_ROUTE),
    ParamRow(      0x1530, 5,  2, 165, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_MIDICH_WITH_GCH_ROUTE),
    ParamRow(      0x1531, 5,  2, 241, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_MIDICH_WITH_GCH_ROUTE),
    ParamRow(      0x1532, 5,  2, 317, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_MIDICH_WITH_GCH_ROUTE),
    ParamRow(      0x1533, 5,  2, 393, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_MIDICH_WITH_GCH_ROUTE),
    BlankRow(),
    ParamRow(      0x1B00, 6,  2, 468, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1B01, 6,  2, 536, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES_MFX2),
    ParamRow(      0x1B02, 8,  2, 469, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1B03, 8,  2, 537, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1B04, 5,  2, 540, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1B05, 5,  2, 541, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1B06, 6,  2, 542, 1,  1,     0,    0,     0,     0,  0x000, "0\tChain Off\n1\tOn"),
    ParamRow(      0x1B08, 5,  2, 543, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1B09, 5,  2, 469, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(      0x1B0A, 5,  2, 537, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(      0x1E00, 6,  2, 608, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(      0x1E01, 8,  2, 609, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x1E02, 5,  2, 612, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(      0x1E03, 5,  2, 609, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(      0x0100, 5,  2, 652, 0,  4,     0,    0,    17,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0101, 5,  2, 652, 5,  7,     0,    0,     7,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0102, 8,  2, 653, 0,  0,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0103, 6,  2, 655, 0,  7,     0,    0,     0,     0,  0x000, FMTSTR_SCALETYPE),
    ParamRow(      0x0104, 6,  2, 656, 0,  7,     0,    0,     0,     0,  0x000, FMTSTR_TONE12),
    ParamRow(      0x0105, 5,  2, 657, 0,  7,     0,    0,     7,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0106, 5,  2, 660, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(      0x0107, 5,  2, 661, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(      0x0108, 5,  2, 662, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(      0x0109, 5,  2, 663, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(      0x010A, 5,  2, 616, 0,  2,     0,    0,     1,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x010B, 5,  2, 616, 3,  4,     0,    0,     2,     0,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR PARAMETERS"),
    ParamRow(      0x0200, 5, 25, 620, 0, 15, 12000, 4000, 30000, 12000,  0x000, "%.0f,v"),
    ParamRow(      0x0201, 8,  2, 624, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0202, 8,  2, 624, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0203, 5,  7, 625, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0204, 5,  7, 626, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0205, 5,  7, 627, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR A"),
    ParamRow(      0x0300, 5, 25, 628, 0, 15,     0,    0,   644,     0,  0x000, FMTSTR_ARP_PATTERNNO),
    ParamRow(      0x0301, 6,  2, 630, 2,  4,     0,    0,     0,     0,  0x000, FMT_ARP_RESOLUTION),
    ParamRow(      0x0302, 5,  2, 630, 0,  1,     0,    0,     3,     0,  0x000, "0~3\t1~4\t%.0f,v"),
    ParamRow(      0x0303, 5,  2, 632, 0,  7,     0,    0,   101,     0,  0x000, FMTSTR_ARP_GATE),
    ParamRow(      0x0304, 5,  2, 633, 0,  7,     1,    1,   129,     1,  0x000, FMTSTR_ARP_VELOCITY),
    ParamRow(      0x0305, 5,  7, 634, 0,  7,     0, -100,   100,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0306, 8,  2, 631, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0307, 8,  2, 631, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0308, 8,  2, 631, 2,  2,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0309, 8,  2, 631, 3,  3,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x030A, 8,  2, 631, 4,  4,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x030B, 6,  2, 635, 0,  7,     0,    0,   127,     0,  0x000, FMT_NOTENAMES),
    ParamRow(      0x030C, 6,  2, 636, 0,  7,     0,    0,   127,     0,  0x000, FMT_NOTENAMES),
    ParamRow(      0x030D, 5,  2, 637, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    ParamRow(      0x030E, 5,  2, 638, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR B"),
    ParamRow(      0x0400, 5, 25, 640, 0, 15,     0,    0,   644,     0,  0x000, FMTSTR_ARP_PATTERNNO),
    ParamRow(      0x0401, 6,  2, 642, 2,  4,     0,    0,     0,     0,  0x000, FMT_ARP_RESOLUTION),
    ParamRow(      0x0402, 5,  2, 642, 0,  1,     0,    0,     3,     0,  0x000, "0~3\t1~4\t%.0f,v"),
    ParamRow(      0x0403, 5,  2, 644, 0,  7,     0,    0,   101,     0,  0x000, FMTSTR_ARP_GATE),
    ParamRow(      0x0404, 5,  2, 645, 0,  7,     1,    1,   129,     1,  0x000, FMTSTR_ARP_VELOCITY),
    ParamRow(      0x0405, 5,  7, 646, 0,  7,     0, -100,   100,     0,  0x000, FMT_UNSIGNED),
    ParamRow(      0x0406, 8,  2, 643, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0407, 8,  2, 643, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0408, 8,  2, 643, 2,  2,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x0409, 8,  2, 643, 3,  3,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x040A, 8,  2, 643, 4,  4,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(      0x040B, 6,  2, 647, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(      0x040C, 6,  2, 648, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(      0x040D, 5,  2, 649, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    ParamRow(      0x040E, 5,  2, 650, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
};

}  // namespace

namespace Z52407 {
// The row count is written here and in the array bound, and both must change together. The 119
// rows are the name, 114 parameters, one blank row and three labels. A bound larger than the list
// would still compile and leave zeroed rows at the end, while a smaller one would not compile. The
// size is that of the whole sound record, timbres included, although the timbres' own entries come
// from TABLEDESC_COMBIPLAYTRK. The name is used from other files, so this const needs an earlier
// extern declaration; without one it would be local to this file.
const TABLEDESC TABLEDESC_COMBIPLAY = {TABLE_COMBIPLAY, 119, SOUND_RECORD_SIZE};
}  // namespace Z52407

namespace Z52407 {
// The order of the builder steps matters. The table's defaults go in before the name, so that the
// text is not overwritten by the name row's own default, and the first timbre must be complete
// before it is repeated, since later changes to it would not reach the other fifteen. Defaults are
// needed because zero is not valid everywhere: 0x152C allows 2 to 5 and starts at 2, the velocity
// entries 0x0304 and 0x0404 allow 1 to 129 and start at 1, and 0x0200 starts at 12000 within 4000
// to 30000. The record is built on the first call, and later calls reuse it.
const uint8_t* INITCHUNK_COMBI() {
  // The sixteen timbres start alike: written once, then repeated.
  static const std::vector<uint8_t> record =
      CInitChunkBuilder(SOUND_RECORD_SIZE)
          .Defaults(TABLEDESC_COMBIPLAY)
          .Text(TABLEDESC_COMBIPLAY, kNameParamId, "INIT COMBI")
          .Defaults(TABLEDESC_COMBIPLAYTRK, SOUND_TIMBRES_OFFSET)
          .Repeat(SOUND_TIMBRES_OFFSET, TIMBRE_RECORD_SIZE, 16)
          .Record();
  // The pointer leads into the static vector, so it stays valid until the program's statics are
  // destroyed and must not be freed by the caller. Every caller shares these bytes. CombiLayout()
  // keeps the pointer in its own static layout, and the combination section adds each timbre's
  // offset to it, up to the sixteenth, so the record has to keep its full size and the same timbre
  // spacing as the live one.
  return record.data();
}
}  // namespace Z52407

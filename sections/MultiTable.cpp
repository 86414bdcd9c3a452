// The current song's timbre record. Rows: see ParamRow.

#include <vector>

#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"

namespace {

// An insert effect's control channel: a track's channel or all routed tracks.
constexpr char FMTSTR_SEQIFXCTRL_CH[] =
    "0\t1\n1\t2\n2\t3\n3\t4\n4\t5\n5\t6\n6\t7\n7\t8\n"
    "8\t9\n9\t10\n10\t11\n11\t12\n12\t13\n13\t14\n14\t15\n15\t16\n"
    "17\tAll Routed";
// Each line pairs a span of stored values with the span of numbers shown for it. Values 0 to 4
// read P0 to P4; from 5 on the shown number is the value less 5, so 5 reads 0 and 644 reads 639.
// The two spans of a line must be equally long: 5 to 1157 and 0 to 1152 both hold 1153 numbers.
// Rows 0x0200 and 0x0300 use this text, and their own maximum of 644 sets their limit, not the end
// of the span here.
constexpr char FMTSTR_SEQ_ARP_PATTERNNO[] = "0~4\t0~4\tP%.0f,v\n5~1157\t0~1152\t%.0f,v";

// The sixteen texts at 960 + 16 k lie 16 bytes apart, inside the track
// records: each is read as 16 characters and is read-only, so no put reaches
// a neighbour. Entry 116 is an empty layout entry before them.
const SParamDesc TABLE_MULTI[135] = {
  //        id kind acc  off from to def   min   max init  flags  format
    ParamRow(     kNameParamId, 4, 31,    0, 0,  0,     0,    0,     0,     0,  0x000, ""),
    ParamRow(           0x1400, 6,  2,   88, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1401, 6,  2,  164, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1402, 6,  2,  240, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1403, 6,  2,  316, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1404, 6,  2,  392, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1405, 8,  2,   89, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1406, 8,  2,  165, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1407, 8,  2,  241, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1408, 8,  2,  317, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1409, 8,  2,  393, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x140A, 5,  2,   92, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(           0x140B, 5,  2,  168, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(           0x140C, 5,  2,  244, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(           0x140D, 5,  2,  320, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(           0x140E, 5,  2,  396, 0,  7,    64,    0,   127,    64,  0x000, FMT_PAN),
    ParamRow(           0x140F, 6, 10,   93, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),  // bits 4-5 are the FX control bus
    ParamRow(           0x1410, 6, 10,  169, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(           0x1411, 6, 10,  245, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(           0x1412, 6, 10,  321, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(           0x1413, 6, 10,  397, 0,  3,     0,    0,     0,     0, 0x1000, FMTSTR_EFFECTBUSSEL),
    ParamRow(           0x1414, 5,  2,   94, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1415, 5,  2,  170, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1416, 5,  2,  246, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1417, 5,  2,  322, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1418, 5,  2,  398, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1419, 5,  2,   95, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x141A, 5,  2,  171, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x141B, 5,  2,  247, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x141C, 5,  2,  323, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x141D, 5,  2,  399, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x141E, 5,  2,   93, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(           0x141F, 5,  2,  169, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(           0x1420, 5,  2,  245, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(           0x1421, 5,  2,  321, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(           0x1422, 5,  2,  397, 4,  5,     0,    0,     2,     0,  0x000, FMTSTR_FXCTRLBUSSEL),
    ParamRow(           0x1423, 5,  2,   96, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(           0x1424, 5,  2,  172, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(           0x1425, 5,  2,  248, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(           0x1426, 5,  2,  324, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(           0x1427, 5,  2,  400, 0,  7,     0,    0,     6,     0,  0x000, FMTSTR_AUXBUSSEL),
    ParamRow(           0x1428, 8,  2,   89, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1429, 8,  2,  165, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(           0x142A, 8,  2,  241, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(           0x142B, 8,  2,  317, 7,  7,     0,    0,     1,     0,  0x000, FMT_OFFON),
    ParamRow(           0x142C, 5,  2,   90, 0,  3,     2,    2,     5,     2,  0x000, FMTSTR_IFX1_CHAINTO),
    ParamRow(           0x142D, 5,  2,  166, 0,  3,     3,    3,     5,     3,  0x000, FMTSTR_IFX2_CHAINTO),
    ParamRow(           0x142E, 5,  2,  242, 0,  3,     4,    4,     5,     4,  0x000, FMTSTR_IFX3_CHAINTO),
    ParamRow(           0x142F, 6,  2,   89, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_SEQIFXCTRL_CH),
    ParamRow(           0x1430, 6,  2,  165, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_SEQIFXCTRL_CH),
    ParamRow(           0x1431, 6,  2,  241, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_SEQIFXCTRL_CH),
    ParamRow(           0x1432, 6,  2,  317, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_SEQIFXCTRL_CH),
    ParamRow(           0x1433, 6,  2,  393, 0,  5,     0,    0,    17,     0,  0x000, FMTSTR_SEQIFXCTRL_CH),
    BlankRow(),
    ParamRow(           0x1A00, 6,  2,  468, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1A01, 6,  2,  536, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES_MFX2),
    ParamRow(           0x1A02, 8,  2,  469, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1A03, 8,  2,  537, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1A04, 5,  2,  540, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1A05, 5,  2,  541, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1A06, 6,  2,  542, 1,  1,     0,    0,     0,     0,  0x000, "0\tChain Off\n1\tOn"),
    ParamRow(           0x1A08, 5,  2,  543, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1A09, 5,  2,  469, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(           0x1A0A, 5,  2,  537, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(           0x1D00, 6,  2,  608, 0,  7,     0,    0,     0,     0,  0x000, FMT_FX_TYPES),
    ParamRow(           0x1D01, 8,  2,  609, 6,  6,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x1D02, 5,  2,  612, 0,  7,     0,    0,   127,     0,  0x000, FMT_UNSIGNED03),
    ParamRow(           0x1D03, 5,  2,  609, 0,  5,     0,    0,    16,     0,  0x000, FMTSTR_MIDICH_WITH_GCH),
    ParamRow(           0x0000, 6,  2,  655, 0,  7,     0,    0,     0,     0,  0x000, FMTSTR_SCALETYPE),
    ParamRow(           0x0001, 6,  2,  656, 0,  7,     0,    0,     0,     0,  0x000, FMTSTR_TONE12),
    ParamRow(           0x0002, 5,  2,  657, 0,  7,     0,    0,     7,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0003, 5,  2,  660, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(           0x0004, 5,  2,  661, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(           0x0005, 5,  2,  662, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(           0x0006, 5,  2,  663, 0,  7,     0,    0,   142,     0,  0x000, FMT_KNOB_ASSIGN),
    ParamRow(           0x0007, 5,  2,  616, 0,  2,     0,    0,     1,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0008, 5,  2,  616, 3,  4,     0,    0,     2,     0,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR PARAMETERS"),
    ParamRow(           0x0100, 5, 25,  620, 0, 15, 12000, 4000, 30000, 12000,  0x000, "%.0f,v"),
    ParamRow(           0x0101, 8,  2,  624, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0102, 8,  2,  624, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0103, 5,  7,  625, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0104, 5,  7,  626, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0105, 5,  7,  627, 0,  7,     0,  -64,    63,     0,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR A"),
    ParamRow(           0x0200, 5, 25,  628, 0, 15,     0,    0,   644,     0,  0x000, FMTSTR_SEQ_ARP_PATTERNNO),
    ParamRow(           0x0201, 6,  2,  630, 2,  4,     0,    0,     0,     0,  0x000, FMT_ARP_RESOLUTION),
    ParamRow(           0x0202, 5,  2,  630, 0,  1,     0,    0,     3,     0,  0x000, "0~3\t1~4\t%.0f,v"),
    ParamRow(           0x0203, 5,  2,  632, 0,  7,     0,    0,   101,     0,  0x000, FMTSTR_ARP_GATE),
    ParamRow(           0x0204, 5,  2,  633, 0,  7,     1,    1,   129,     1,  0x000, FMTSTR_ARP_VELOCITY),
    ParamRow(           0x0205, 5,  7,  634, 0,  7,     0, -100,   100,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0206, 8,  2,  631, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0207, 8,  2,  631, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0208, 8,  2,  631, 2,  2,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0209, 8,  2,  631, 3,  3,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x020A, 8,  2,  631, 4,  4,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x020B, 6,  2,  635, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(           0x020C, 6,  2,  636, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(           0x020D, 5,  2,  637, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    ParamRow(           0x020E, 5,  2,  638, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    LabelRow("ARPEGGIATOR B"),
    ParamRow(           0x0300, 5, 25,  640, 0, 15,     0,    0,   644,     0,  0x000, FMTSTR_SEQ_ARP_PATTERNNO),
    ParamRow(           0x0301, 6,  2,  642, 2,  4,     0,    0,     0,     0,  0x000, FMT_ARP_RESOLUTION),
    ParamRow(           0x0302, 5,  2,  642, 0,  1,     0,    0,     3,     0,  0x000, "0~3\t1~4\t%.0f,v"),
    ParamRow(           0x0303, 5,  2,  644, 0,  7,     0,    0,   101,     0,  0x000, FMTSTR_ARP_GATE),
    ParamRow(           0x0304, 5,  2,  645, 0,  7,     1,    1,   129,     1,  0x000, FMTSTR_ARP_VELOCITY),
    ParamRow(           0x0305, 5,  7,  646, 0,  7,     0, -100,   100,     0,  0x000, FMT_UNSIGNED),
    ParamRow(           0x0306, 8,  2,  643, 0,  0,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0307, 8,  2,  643, 1,  1,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0308, 8,  2,  643, 2,  2,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x0309, 8,  2,  643, 3,  3,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x030A, 8,  2,  643, 4,  4,     0,    0,     0,     0,  0x000, FMT_OFFON),
    ParamRow(           0x030B, 6,  2,  647, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(           0x030C, 6,  2,  648, 0,  7,     0,    0,     0,     0,  0x000, FMT_NOTENAMES),
    ParamRow(           0x030D, 5,  2,  649, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    ParamRow(           0x030E, 5,  2,  650, 0,  7,     1,    1,   127,     1,  0x000, FMT_UNSIGNED),
    BlankRow(),
    ParamRow(PID(0xFFFF0005), 4,  1,  960, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0006), 4,  1,  976, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0007), 4,  1,  992, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0008), 4,  1, 1008, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0009), 4,  1, 1024, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000A), 4,  1, 1040, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000B), 4,  1, 1056, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000C), 4,  1, 1072, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000D), 4,  1, 1088, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000E), 4,  1, 1104, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF000F), 4,  1, 1120, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0010), 4,  1, 1136, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0011), 4,  1, 1152, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0012), 4,  1, 1168, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0013), 4,  1, 1184, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(PID(0xFFFF0014), 4,  1, 1200, 0,  0,     0,    0,     0,     0,  0x002, ""),
    ParamRow(           0x1F00, 5,  2,    0, 0,  7,     0,    0,    15,     0,  0x010, FMTSTR_MIDICH16),  // the current track, kept by the section
    ParamRow(           0x1F01, 5, 25,    0, 0, 15, 12000, 4000, 30000, 12000,  0x010, FMT_UNSIGNED),  // the tempo, kept by the section
};

}  // namespace

namespace Z52407 {
// The count must match the array's length: a larger one would have readers run past the last row,
// a smaller one would hide the two section-kept rows at the end. Several rows may share one byte,
// told apart by their from and to bits: byte 89 holds 0x142F in bits 0-5, 0x1405 in bit 6 and
// 0x1428 in bit 7. A new row therefore needs bits that no other row covers, not just an offset.
// The size is that of the whole record, timbres included, although the timbres' own parameters are
// described by TABLEDESC_MULTITRK.
const TABLEDESC TABLEDESC_MULTI = {TABLE_MULTI, 135, SOUND_RECORD_SIZE};
}  // namespace Z52407

namespace Z52407 {
// The order of the chain matters. Defaults leaves text rows alone, so Fill puts 24 spaces where
// the name would otherwise stay zero. The track table is then written at the first timbre only,
// and Repeat has to follow it, since it copies that block as it stands into the fifteen after it;
// a value set in the first timbre later would not reach the others. The last call returns a
// reference into the temporary builder, so the vector is copied before the builder goes away. If a
// step throws, the static stays unset and the next call builds again.
const uint8_t* INITCHUNK_SEQTIMBRE() {
  // The sixteen timbres start alike: written once, then repeated.
  static const std::vector<uint8_t> record =
      CInitChunkBuilder(SOUND_RECORD_SIZE)
          .Defaults(TABLEDESC_MULTI)
          .Fill(0, 24, ' ')
          .Defaults(TABLEDESC_MULTITRK, SOUND_TIMBRES_OFFSET)
          .Repeat(SOUND_TIMBRES_OFFSET, TIMBRE_RECORD_SIZE, 16)
          .Record();
  // The static vector is not changed after it is built, so this pointer stays good until the
  // program ends, and callers must neither free it nor write through it. It leads to
  // SOUND_RECORD_SIZE bytes, and the length is not returned with it. CMultiSectionImpl::Init adds
  // each track's offset to this pointer; the bounds check in Repeat has already shown that sixteen
  // timbre records fit from SOUND_TIMBRES_OFFSET, so track 15's slice ends inside the image.
  return record.data();
}
}  // namespace Z52407

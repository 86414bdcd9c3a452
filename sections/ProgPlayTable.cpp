/*
 * Ties the ids of the play page to bytes and bits of the program record, with limits, defaults and
 * display text. The section binds itself to this table, and the factory program takes defaults
 * from it after those of the oscillator part, so a changed default here can also change INIT PROG.
 * Several rows are only a starting point: PrepareParamDesc replaces limits, text or the data
 * pointer before the entry is used. Seventeen ids, such as 0x1505, occur twice with bytes 380
 * apart (860 and 1240), so the id alone does not single out one of those rows.
 */
#include "sections/ParamRows.h"
#include "sections/ProgramTables.h"
#include "sections/SectionFormats.h"

#include <iterator>

namespace Z52407 {

namespace {

// A line of such a list is a value, a tab and the text shown, so 0 reads L/R and 1 reads Off. The
// list serves the bus rows 0x40F to 0x413, one per insert slot, 76 bytes apart: IFX3 is at 93 + 2
// * 76 = 245. Those rows have 0 as both min and max although the list offers 1, so the row's
// numbers are not the set of choices. The field stops at bit 3 because bits 4 and 5 of the same
// byte hold the control bus.
constexpr char kBusSelect[] = "0\tL/R\n1\tOff";
// Names the targets of row 0x103, which fills bits 0 to 4 of byte 647. Five bits could hold 0 to
// 31, but only 0 to 6 have a text. 0x104 uses bits 5 and 6 of that byte and 0x105 uses bit 7, so a
// wider field would run into them. The section ties the three together as well: in Drums mode with
// 0x105 on, 0x103 and 0x104 are locked. In kBusSelect 1 means Off, while here 1 is IFX1 and Off is
// 6, so the two lists cannot stand in for each other.
constexpr char kProgramBus[] = "0\tL/R\n1\tIFX1\n2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5\n6\tOff";
// Choices for the control bus rows 0x41E to 0x422, which share a byte with the bus select of the
// same slot: bits 4 and 5 of byte 93 for IFX1, of byte 169 for IFX2, and so on in steps of 76. Two
// bits could hold 3, which has no text, so the max of 2 in the rows marks the end of the range.
// Unlike the bus select rows, these are of type 5 and state their limits outright, which means the
// list and the max have to change together.
constexpr char kFxControlBus[] = "0\tOff\n1\t1\n2\t2\n";
// Choices for the output rows 0x423 to 0x427, each a whole byte, from 96 for IFX1 to 96 + 4 * 76 =
// 400 for IFX5. Values 1 to 4 name one output and 5 and 6 name a pair. They are not bit masks: 1/2
// is 5 rather than 1 + 2 = 3, which is output 3 alone. Texts are tied to values by number, so
// renumbering would make existing programs show another output. A new choice belongs at the end,
// with the rows' max of 6 raised to match.
constexpr char kOutput[] = "0\tOff\n1\t1\n2\t2\n3\t3\n4\t4\n5\t1/2\n6\t3/4\n";
// IFX1 chains to IFX2 and up, IFX2 to IFX3 and up, IFX3 to IFX4 and up: each
// row shows the tail of the list from its first target (7 characters a line).
constexpr char kChainTargets[] = "2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5";
// Replaced by the pattern names when the section prepares the entry.
constexpr char kPattern[] =
    "0~4\t0~4\tP%.0f,v\n5~1028\t0~1023\tU%03.0f(INT),v\n1029~1156\t1024~1151\tU%03.0f(USER),v";

// Takes the row by value, sets the unit and returns the copy, because the ParamRow calls used here
// carry no unit. The text is a string literal, which lives as long as the program, so the row may
// keep pointing at it. In 0x303 the format prints a percent sign for 0 to 100, while 101 reads
// Step; the section lowers that row's max of 101 to 100 when 0x300 is below 5, so Step is on offer
// only for later patterns. Being constexpr, the helper can be evaluated at compile time like
// ParamRow itself.
constexpr SParamDesc WithPercent(SParamDesc row) {
  row.unit = "%";
  return row;
}

// The solo switches (flag 0x10) and the kit IFX patch indicators (flag 0x20)
// are kept by the section, not in the record.
const SParamDesc TABLE_PROGPLAY[147] = {
  //        id            P   A  byte  bits   def   min    max  init  flags   format
    ParamRow(kNameParamId, 4, 31,    0, 0,  0,     0,    0,     0,     0, 0x0000, ""),
    ParamRow(0x0400, 6,  2,   88, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0401, 6,  2,  164, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0402, 6,  2,  240, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0403, 6,  2,  316, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0404, 6,  2,  392, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0405, 8,  2,   89, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0406, 8,  2,  165, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0407, 8,  2,  241, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0408, 8,  2,  317, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0409, 8,  2,  393, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x040A, 5,  2,   92, 0,  7,    64,    0,   127,    64, 0x0000, FMT_PAN),
    ParamRow(0x040B, 5,  2,  168, 0,  7,    64,    0,   127,    64, 0x0000, FMT_PAN),
    ParamRow(0x040C, 5,  2,  244, 0,  7,    64,    0,   127,    64, 0x0000, FMT_PAN),
    ParamRow(0x040D, 5,  2,  320, 0,  7,    64,    0,   127,    64, 0x0000, FMT_PAN),
    ParamRow(0x040E, 5,  2,  396, 0,  7,    64,    0,   127,    64, 0x0000, FMT_PAN),
    ParamRow(0x040F, 6, 10,   93, 0,  3,     0,    0,     0,     0, 0x1000, kBusSelect),
    ParamRow(0x0410, 6, 10,  169, 0,  3,     0,    0,     0,     0, 0x1000, kBusSelect),
    ParamRow(0x0411, 6, 10,  245, 0,  3,     0,    0,     0,     0, 0x1000, kBusSelect),
    ParamRow(0x0412, 6, 10,  321, 0,  3,     0,    0,     0,     0, 0x1000, kBusSelect),
    ParamRow(0x0413, 6, 10,  397, 0,  3,     0,    0,     0,     0, 0x1000, kBusSelect),
    ParamRow(0x0414, 5,  2,   94, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0415, 5,  2,  170, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0416, 5,  2,  246, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0417, 5,  2,  322, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0418, 5,  2,  398, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0419, 5,  2,   95, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x041A, 5,  2,  171, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x041B, 5,  2,  247, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x041C, 5,  2,  323, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x041D, 5,  2,  399, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x041E, 5,  2,   93, 4,  5,     0,    0,     2,     0, 0x0000, kFxControlBus),
    ParamRow(0x041F, 5,  2,  169, 4,  5,     0,    0,     2,     0, 0x0000, kFxControlBus),
    ParamRow(0x0420, 5,  2,  245, 4,  5,     0,    0,     2,     0, 0x0000, kFxControlBus),
    ParamRow(0x0421, 5,  2,  321, 4,  5,     0,    0,     2,     0, 0x0000, kFxControlBus),
    ParamRow(0x0422, 5,  2,  397, 4,  5,     0,    0,     2,     0, 0x0000, kFxControlBus),
    ParamRow(0x0423, 5,  2,   96, 0,  7,     0,    0,     6,     0, 0x0000, kOutput),
    ParamRow(0x0424, 5,  2,  172, 0,  7,     0,    0,     6,     0, 0x0000, kOutput),
    ParamRow(0x0425, 5,  2,  248, 0,  7,     0,    0,     6,     0, 0x0000, kOutput),
    ParamRow(0x0426, 5,  2,  324, 0,  7,     0,    0,     6,     0, 0x0000, kOutput),
    ParamRow(0x0427, 5,  2,  400, 0,  7,     0,    0,     6,     0, 0x0000, kOutput),
    ParamRow(0x0428, 8,  2,   89, 7,  7,     0,    0,     1,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0429, 8,  2,  165, 7,  7,     0,    0,     1,     0, 0x0000, FMT_OFFON),
    ParamRow(0x042A, 8,  2,  241, 7,  7,     0,    0,     1,     0, 0x0000, FMT_OFFON),
    ParamRow(0x042B, 8,  2,  317, 7,  7,     0,    0,     1,     0, 0x0000, FMT_OFFON),
    ParamRow(0x042C, 5,  2,   90, 0,  3,     2,    2,     5,     2, 0x0000, kChainTargets),
    ParamRow(0x042D, 5,  2,  166, 0,  3,     3,    3,     5,     3, 0x0000, kChainTargets + 7),
    ParamRow(0x042E, 5,  2,  242, 0,  3,     4,    4,     5,     4, 0x0000, kChainTargets + 14),
    ParamRow(0x0200, 5, 25,  620, 0, 15, 12000, 4000, 30000, 12000, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0201, 8,  2,  624, 0,  0,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0202, 8,  2,  624, 1,  1,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0203, 5,  7,  625, 0,  7,     0,  -64,    63,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0204, 5,  7,  626, 0,  7,     0,  -64,    63,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0205, 5,  7,  627, 0,  7,     0,  -64,    63,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0300, 5, 25,  628, 0, 15,     0,    0,   644,     0, 0x0000, kPattern),
    ParamRow(0x0301, 6,  2,  630, 2,  4,     0,    0,     0,     0, 0x0000, FMT_ARP_RESOLUTION),
    ParamRow(0x0302, 5,  2,  630, 0,  1,     0,    0,     3,     0, 0x0000, "0~3\t1~4\t%.0f,v"),
    WithPercent(ParamRow(0x0303, 5,  2,  632, 0,  7,     0,    0,   101,     0, 0x0000, "0~100\t%03.0f%%,v\n101\tStep")),
    ParamRow(0x0304, 5,  2,  633, 0,  7,     1,    1,   129,     1, 0x0000, "1~127\t%03.0f,v\n128\tKey\n129\tStep"),
    WithPercent(ParamRow(0x0305, 5,  7,  634, 0,  7,     0, -100,   100,     0, 0x0000, "%+04.0f%,v")),
    ParamRow(0x0306, 8,  2,  631, 0,  0,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0307, 8,  2,  631, 1,  1,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0308, 8,  2,  631, 2,  2,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0309, 8,  2,  631, 3,  3,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x030A, 8,  2,  631, 4,  4,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x030B, 6,  2,  635, 0,  7,     0,    0,     0,     0, 0x0000, FMT_NOTENAMES),
    ParamRow(0x030C, 6,  2,  636, 0,  7,     0,    0,     0,     0, 0x0000, FMT_NOTENAMES),
    ParamRow(0x030D, 5,  2,  637, 0,  7,     1,    1,   127,     1, 0x0000, FMT_UNSIGNED),
    ParamRow(0x030E, 5,  2,  638, 0,  7,     1,    1,   127,     1, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0100, 5,  2,  650, 0,  4,     0,    0,    17,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0101, 5,  2,  650, 5,  7,     0,    0,     7,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0102, 5,  2,  640, 5,  5,     0,    0,     0,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0103, 6, 11,  647, 0,  4,     0,    0,     0,     0, 0x2000, kProgramBus),
    ParamRow(0x0104, 6,  2,  647, 5,  6,     0,    0,     0,     0, 0x0000, "0\tOff\n1\t1\n2\t2"),
    ParamRow(0x0105, 8,  2,  647, 7,  7,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0106, 5,  2,  654, 0,  7,     0,    0,   142,     0, 0x0000, FMT_KNOB_ASSIGN),
    ParamRow(0x0107, 5,  2,  655, 0,  7,     0,    0,   142,     0, 0x0000, FMT_KNOB_ASSIGN),
    ParamRow(0x0108, 5,  2,  656, 0,  7,     0,    0,   142,     0, 0x0000, FMT_KNOB_ASSIGN),
    ParamRow(0x0109, 5,  2,  657, 0,  7,     0,    0,   142,     0, 0x0000, FMT_KNOB_ASSIGN),
    ParamRow(0x010A, 5,  2,  616, 0,  2,     0,    0,     1,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0111, 5,  2,  616, 3,  4,     0,    0,     2,     0, 0x0000, FMT_UNSIGNED),
    ParamRow(0x010B, 5,  2,  662, 0,  6,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x010C, 5,  2,  663, 0,  6,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x010D, 8,  2,  662, 7,  7,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x010E, 8,  2,  663, 7,  7,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0112, 5, 25,  664, 6, 15,     0,    0,   383,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0113, 5,  7,  664, 0,  5,     0,  -24,    24,     0, 0x0000, FMT_SIGNED),
    ParamRow(0x0F01, 8,  2,  640, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0F02, 8,  2,  640, 7,  7,     0,    0,     0,     0, 0x0000, "0\tPoly\n1\tMono"),
    ParamRow(0x0F03, 8,  2,  641, 0,  0,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0F09, 8,  2,  642, 7,  7,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0F08, 5,  2,  642, 0,  4,     2,    2,     6,     2, 0x0000, FMT_UNSIGNED),
    ParamRow(0x0F0A, 5,  2,  643, 0,  7,     0,    0,    99,     0, 0x0000, FMT_UNSIGNED02),
    ParamRow(0x0F0B, 5,  2,  644, 0,  7,     0,    0,     9,     0, 0x0000, "0\tOff\n%.0f, v"),
    ParamRow(0x1505, 5,  7,  860, 0,  7,     0,  -10,    20,     0, 0x0000, "-10~20\t-1~2\t%+.1f,v"),
    ParamRow(0x150F, 5,  7,  866, 0,  7,     0,  -60,    12,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1510, 5,  7,  867, 0,  7,     0,  -60,    12,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x150B, 6,  2,  864, 0,  0,     0,    0,     0,     0, 0x0000, "0\tDIS\n1\tENA"),
    ParamRow(0x150C, 6,  2,  864, 1,  1,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x150D, 6,  2,  864, 2,  2,     0,    0,     0,     0, 0x0000, "0\tRate\n1\tTime"),
    ParamRow(0x150E, 5,  2,  865, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x1300, 6,  2,  784, 0,  5,     0,    0,     0,     0, 0x0000, FMT_LFOWAVEFORM),
    ParamRow(0x1400, 6,  2,  812, 0,  5,     0,    0,     0,     0, 0x0000, FMT_LFOWAVEFORM),
    ParamRow(0x1711, 5,  7,  905, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1811, 5,  7,  941, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1712, 5,  7,  906, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1812, 5,  7,  942, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1B07, 5,  7, 1009, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1B09, 5,  7, 1013, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1509, 5,  7,  862, 0,  7,     0, -115,   115,     0, 0x0000, FMT_FIVESEGMENT),
    ParamRow(0x150A, 5,  7,  863, 0,  7,     0, -115,   115,     0, 0x0000, FMT_FIVESEGMENT),
    ParamRow(0x1505, 5,  7, 1240, 0,  7,     0,  -10,    20,     0, 0x0000, "-10~20\t-1~2\t%+.1f,v"),
    ParamRow(0x150F, 5,  7, 1246, 0,  7,     0,  -60,    12,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1510, 5,  7, 1247, 0,  7,     0,  -60,    12,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x150B, 6,  2, 1244, 0,  0,     0,    0,     0,     0, 0x0000, "0\tDIS\n1\tENA"),
    ParamRow(0x150C, 6,  2, 1244, 1,  1,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x150D, 6,  2, 1244, 2,  2,     0,    0,     0,     0, 0x0000, "0\tRate\n1\tTime"),
    ParamRow(0x150E, 5,  2, 1245, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x1300, 6,  2, 1164, 0,  5,     0,    0,     0,     0, 0x0000, FMT_LFOWAVEFORM),
    ParamRow(0x1400, 6,  2, 1192, 0,  5,     0,    0,     0,     0, 0x0000, FMT_LFOWAVEFORM),
    ParamRow(0x1711, 5,  7, 1285, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1811, 5,  7, 1321, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1712, 5,  7, 1286, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1812, 5,  7, 1322, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1B07, 5,  7, 1389, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1B09, 5,  7, 1393, 0,  7,     0,  -99,    99,     0, 0x0000, FMT_SIGNED03),
    ParamRow(0x1509, 5,  7, 1242, 0,  7,     0, -115,   115,     0, 0x0000, FMT_FIVESEGMENT),
    ParamRow(0x150A, 5,  7, 1243, 0,  7,     0, -115,   115,     0, 0x0000, FMT_FIVESEGMENT),
    BlankRow(),
    ParamRow(0x0A00, 6,  2,  468, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0A01, 6,  2,  536, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES_MFX2),
    ParamRow(0x0A02, 8,  2,  469, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0A03, 8,  2,  537, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0A04, 5,  2,  540, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0A05, 5,  2,  541, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0A06, 6,  2,  542, 1,  1,     0,    0,     0,     0, 0x0000, "0\tChain Off\n1\tOn"),
    ParamRow(0x0A08, 5,  2,  543, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x0D00, 6,  2,  608, 0,  7,     0,    0,     0,     0, 0x0000, FMT_FX_TYPES),
    ParamRow(0x0D01, 8,  2,  609, 6,  6,     0,    0,     0,     0, 0x0000, FMT_OFFON),
    ParamRow(0x0D02, 5,  2,  612, 0,  7,     0,    0,   127,     0, 0x0000, FMT_UNSIGNED03),
    ParamRow(0x010F, 8,  2,    0, 0,  0,     0,    0,     1,     0, 0x0010, FMT_OFFON),
    ParamRow(0x0110, 8,  2,    0, 1,  1,     0,    0,     1,     0, 0x0010, FMT_OFFON),
    ParamRow(PID(0xFFFF0003u), 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x0020, FMT_OFFON),
    ParamRow(PID(0xFFFF0004u), 8,  2,    0, 1,  1,     0,    0,     0,     0, 0x0020, FMT_OFFON),
    ParamRow(PID(0xFFFF0005u), 8,  2,    0, 2,  2,     0,    0,     0,     0, 0x0020, FMT_OFFON),
    ParamRow(PID(0xFFFF0006u), 8,  2,    0, 3,  3,     0,    0,     0,     0, 0x0020, FMT_OFFON),
    ParamRow(PID(0xFFFF0007u), 8,  2,    0, 4,  4,     0,    0,     0,     0, 0x0020, FMT_OFFON),
};

}  // namespace

// The row count comes from std::size, so it always equals the array's declared 147. A new row
// needs that number raised, or the compiler rejects the extra initializer; a number too high would
// leave value-initialized rows at the end, and the count would include them. The record size is
// the same constant the section passes to BindSection and the factory program is built with. Rows
// with flag 0x10 or 0x20 carry byte numbers that do not belong to the record: 0x10F has byte 0,
// where the name starts, so code reading this table must check the flags first.
const TABLEDESC TABLEDESC_PROGPLAY{TABLE_PROGPLAY, std::size(TABLE_PROGPLAY), layout::kProgramSize};

}  // namespace Z52407

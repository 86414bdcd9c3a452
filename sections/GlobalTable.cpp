// The global record. Rows: see ParamRow; CentsRow is a ParamRow whose unit
// is cents. The entries follow the order of the record's settings.

#include <iterator>
#include <vector>

#include "sections/GlobalTables.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"

namespace {

// Takes the same arguments in the same order as ParamRow, so a row can change from one to the
// other without touching its columns. It serves values counted in hundredths of a semitone: the
// row at offset 0 with -50 to 50, and the scale rows with -99 to 99, which stay just short of a
// semitone either way. The row at offset 1, with -12 to 12, is a plain ParamRow and so gets no
// such unit. Nothing is scaled or checked here: def, min, max and initial go on as given and must
// already be whole cents.
constexpr SParamDesc CentsRow(int32_t id, PTYPE ptype, ATYPE atype, uint32_t offset,
                              uint16_t firstBit, uint16_t lastBit, int32_t def, int32_t min,
                              int32_t max, int32_t initial, uint32_t flags, const char* format) {
  // Passing everything through ParamRow keeps the mapping from columns to descriptor fields in one
  // place. If ParamRow changes how it fills a field, the scale rows follow without an edit here.
  // The copy is a plain local so that one field can be changed afterwards, which C++ allows in a
  // constexpr function since C++14.
  SParamDesc row = ParamRow(id, ptype, atype, offset, firstBit, lastBit, def, min, max, initial,
                            flags, format);
  // ParamRow has no argument for a unit, so it has to be set after the call; set earlier, it would
  // be overwritten by the new row. The unit is kept apart from the format string, which is why the
  // scale rows can use the same FMT_SIGNED03 as the row at offset 1 that has no cents.
  row.unit = "Cent";
  return row;
}

// Reads as three fields parted by tabs: the stored range, the range to show, and a printf format
// with its argument. A stored 0 appears as 1, a stored 3 as 4 and a stored 7 as 8, while the
// record keeps the zero-based number. The left range has to agree with the min and max of the two
// rows that use it, both 0 to 7. The same pattern occurs in the song templates, where 16~31
// becomes 0~15 with U%02.0f: as its format, so a stored 16 gives U00: and a stored 31 gives U15:,
// and in the arpeggiator row 0x5402, where 0~3 becomes 1~4.
constexpr char FMT_ONE_TO_EIGHT[] = "0~7\t1~8\t%.0f,v";
// A list with one line per value, the stored number before the tab and its text after it. Two rows
// share it, ids 0x80000406 and 0x8000040B, which are bits 4 and 6 of byte 5, so a change of
// wording shows up in both. Bit 5 between them belongs to another setting with its own texts. Both
// rows run from 0 to 1, and each number in that range has a line here.
constexpr char FMT_CC_OR_SYSEX[] = "0\tControl Change\n1\tSysEx-Param Change";
// The number before each tab is what the single bit holds, so the two texts can't trade places
// without turning the meaning of stored records around. Bit 0 of byte 4 uses this list, and its
// default of 0 selects the minus line. The sign stands first in both texts, so the two choices can
// be told apart by their opening characters.
constexpr char FMTSTR_GLOBAL_PORARITY[] = "0\t(-) TAVO Standard\n1\t(+)";
// Here a cleared bit means on and a set bit means off. Only id 0x8000010E uses it, at bit 6 of
// byte 4, while bits 3, 4, 5 and 7 of the same byte use FMT_OFFON. The two lists are not
// interchangeable: with the wrong one the stored bit would stay as it is, but the editor would
// show the opposite state. The row's default of 0 therefore reads as On, and a byte 4 that is all
// zero has this one setting switched on.
constexpr char FMTSTR_ONOFF[] = "0\tOn\n1\tOff";
// The first line names one value, -1, and the second has nothing before its tab, so it takes all
// the values not listed. The format pads to three digits: 7 gives CC#007 and 119 gives CC#119.
// Zero is a real controller number, CC#000, so it can't stand for Off; that is why the five rows
// at offsets 9 to 13 use -1 as minimum, default and initial value. In a signed byte that is 0xFF,
// so clearing these bytes to zero would assign controller 0 instead of none. The rows stop at 119
// because MIDI reserves controllers 120 to 127 for channel mode messages.
constexpr char FMTSTR_GLOBAL_CCASSIGN[] = "-1\tOff\n\tCC#%03.0f,v";
// Foot switch and foot pedal functions, with the controller each one sends.
constexpr char FMTSTR_FOOTSWASSIGN[] =
    "No Function            \n"
    "Foot Switch \r\r(CC#82)  \n"
    "Portamento SW \r(CC#65) \n"
    "Sostenuto \r\r(CC#66)    \n"
    "Soft \r\r\r(CC#67)        \n"
    "Damper \r\r\r(CC#64)      \n"
    "Program Up             \n"
    "Program Down           \n"
    "Value Inc              \n"
    "Value Dec              \n"
    "Song Start/Stop        \n"
    "Song Punch In/Out      \n"
    "Tap Tempo              \n"
    "ARP ON/OFF             \n"
    "ARP LATCH ON/OFF       \n"
    "JS+Y \r\r\r(CC#01)        \n"
    "JS-Y \r\r\r(CC#02)        \n"
    "CC#16 \r\r\r(Rbn)         \n"
    "RT Knob1-A             \n"
    "RT Knob2-A             \n"
    "RT Knob3-A             \n"
    "RT Knob4-A             \n"
    "RT Knob1-B             \n"
    "RT Knob2-B             \n"
    "RT Knob3-B             \n"
    "RT Knob4-B             \n"
    "ARP GATE               \n"
    "ARP VELOCITY           \n"
    "ARP SWING              ";
// The lines carry no numbers, so a value is the position of its line, counted from 0: No Function
// is 0, Master Volume 1, JS+Y 12 and ARP SWING 26. Inserting, removing or sorting lines would
// change what stored records mean; a new function can only go at the end. The order does not
// follow the controller numbers either, as MFX Send 1 with CC#93 comes before MFX Send 2 with
// CC#91. The foot switch list is counted the same way but has 29 lines against 27 here, so the
// numbers don't carry over: JS+Y is 15 there, and ARP GATE is 26 there but 24 here.
constexpr char FMTSTR_FOOTPEDALASSIGN[] =
    "No Function\n"
    "Master Volume\n"
    "Foot Pedal \r\r(CC#04)\n"
    "Portamento Time \r(CC#05)\n"
    "Volume \r\r\r(CC#07)\n"
    "Post IFX Pan \r(CC#08)\n"
    "Pan \r\r\r(CC#10)\n"
    "Expression \r\r(CC#11)\n"
    "FX Control 1 \r(CC#12)\n"
    "FX Control 2 \r(CC#13)\n"
    "MFX Send 1 \r\r(CC#93)\n"
    "MFX Send 2 \r\r(CC#91)\n"
    "JS+Y \r\r\r(CC#01)\n"
    "JS-Y \r\r\r(CC#02)\n"
    "Ribbon \r\r\r(CC#16)\n"
    "Value Slider \r(CC#18)\n"
    "RT Knob1-A\n"
    "RT Knob2-A\n"
    "RT Knob3-A\n"
    "RT Knob4-A\n"
    "RT Knob1-B\n"
    "RT Knob2-B\n"
    "RT Knob3-B\n"
    "RT Knob4-B\n"
    "ARP GATE\n"
    "ARP VELOCITY\n"
    "ARP SWING";
// The song templates: 16 presets, 16 user templates, an empty song.
constexpr char FMTSTR_TEMPLATESONGPFX[] =
    "0\tP00:Pop\n1\tP01:Rock\n2\tP02:R&B\n3\tP03:Jazz\n4\tP04:Latin\n5\tP05:Reggae\n"
    "6\tP06:Country\n7\tP07:Unplugged\n8\tP08:Euro Trad.\n9\tP09:Orchestral\n"
    "10\tP10:Tech Dance\n11\tP11:House\n12\tP12:D`n'B\n13\tP13:Electronic\n"
    "14\tP14:Chill Out\n15\tP15:Hip Hop\n"
    "16~31\t0~15\tU%02.0f:,v\n"
    "32\tInitialized Song";

// Columns from and to are bit numbers inside the byte at off. Six rows share byte 8386, in bits 0,
// 1 to 3, 4, 5, 6 and 7, so a write must leave the other bits alone; three bits could hold 0 to 7,
// but max limits that row to 3. Scale ids count bytes: 0x8100013C is 60 past the first all-notes
// id, so it lies at 5184 + 60 = 5244. Rows flagged 0x040 or 0x010 don't address this record: the
// 0x040 offsets count inside the section's own data, and the zero offsets of the arpeggiator rows
// are only placeholders until they are redirected.
const SParamDesc TABLE_GLOBAL[] = {
  //        id          kind acc  off from to def   min   max init  flags  format
    BlankRow(),
    CentsRow(PID(0x80000100), 5,  7,    0, 0,  7,     0,  -50,    50,     0, 0x000, FMT_SIGNED03),
    ParamRow(PID(0x80000101), 5,  7,    1, 0,  7,     0,  -12,    12,     0, 0x000, FMT_SIGNED03),
    ParamRow(PID(0x80000102), 5,  2,    2, 0,  7,     0,    0,     7,     0, 0x000, FMT_ONE_TO_EIGHT),
    ParamRow(PID(0x80000103), 5,  2,    3, 0,  7,     0,    0,     7,     0, 0x000, FMT_ONE_TO_EIGHT),
    ParamRow(PID(0x80000104), 6,  2,    4, 0,  0,     0,    0,     0,     0, 0x000, FMTSTR_GLOBAL_PORARITY),
    ParamRow(PID(0x80000106), 6,  2,    4, 2,  2,     0,    0,     0,     0, 0x000, "0\tPreMIDI\n1\tPostMIDI"),
    ParamRow(PID(0x80000107), 8,  2,    4, 3,  3,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000108), 8,  2,    4, 4,  4,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000109), 8,  2,    4, 5,  5,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x8000010E), 8,  2,    4, 6,  6,     0,    0,     0,     0, 0x000, FMTSTR_ONOFF),
    ParamRow(PID(0x80000204), 8,  2,    4, 7,  7,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000406), 6,  2,    5, 4,  4,     0,    0,     1,     0, 0x000, FMT_CC_OR_SYSEX),
    ParamRow(PID(0x80000405), 6,  2,    5, 5,  5,     0,    0,     1,     0, 0x000, "0\tfor Master\n1\tfor External Sequencer"),
    ParamRow(PID(0x8000040B), 6,  2,    5, 6,  6,     0,    0,     1,     0, 0x000, FMT_CC_OR_SYSEX),
    ParamRow(PID(0x8000010B), 6,  2,    6, 0,  7,     0,    0,     0,     0, 0x000, "0\tDamper\n1\tSwitch\n2\tPedal"),
    ParamRow(PID(0x8000010C), 6, 13,    7, 0,  7,     0,    0,     0,     0, 0x000, FMTSTR_FOOTSWASSIGN),
    ParamRow(PID(0x8000010D), 6, 14,    8, 0,  7,     0,    0,     0,     0, 0x000, FMTSTR_FOOTPEDALASSIGN),
    ParamRow(PID(0x8000051D), 5,  7,    9, 0,  7,    -1,   -1,   119,    -1, 0x000, FMTSTR_GLOBAL_CCASSIGN),
    ParamRow(PID(0x8000051E), 5,  7,   10, 0,  7,    -1,   -1,   119,    -1, 0x000, FMTSTR_GLOBAL_CCASSIGN),
    ParamRow(PID(0x8000051F), 5,  7,   11, 0,  7,    -1,   -1,   119,    -1, 0x000, FMTSTR_GLOBAL_CCASSIGN),
    ParamRow(PID(0x80000520), 5,  7,   12, 0,  7,    -1,   -1,   119,    -1, 0x000, FMTSTR_GLOBAL_CCASSIGN),
    ParamRow(PID(0x80000521), 5,  7,   13, 0,  7,    -1,   -1,   119,    -1, 0x000, FMTSTR_GLOBAL_CCASSIGN),
    ParamRow(PID(0x80001602), 5,  2,   14, 0,  7,     0,    0,    32,     0, 0x000, FMTSTR_TEMPLATESONGPFX),
    ParamRow(PID(0x80001601), 5,  2,   15, 0,  7,     0,    0,   127,     0, 0x000, FMT_UNSIGNED03),
    ParamRow(PID(0x80000400), 5,  2, 8384, 0,  7,     0,    0,    15,     0, 0x000, FMTSTR_MIDICH16),
    ParamRow(PID(0x80000402), 8,  2, 8386, 0,  0,     0,    0,     0,     1, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000403), 6,  2, 8386, 1,  3,     0,    0,     3,     0, 0x000, "Internal\nExternal MIDI\nExternal USB\nAuto"),
    ParamRow(PID(0x80000200), 6,  2, 8386, 4,  4,     0,    0,     0,     0, 0x000, "0\tTAVO\n1\tGM(2)"),
    ParamRow(PID(0x80000202), 6,  2, 8386, 5,  5,     0,    0,     0,     0, 0x000, "0\tReset\n1\tMemorize"),
    ParamRow(PID(0x80000203), 8,  2, 8386, 6,  6,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000404), 8,  2, 8386, 7,  7,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x8000040D), 8,  2, 8387, 0,  0,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x8000040E), 8,  2, 8387, 1,  1,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x8000040F), 8,  2, 8387, 2,  2,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000410), 8,  2, 8387, 3,  3,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000411), 8,  2, 8387, 4,  4,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000412), 8,  2, 8387, 5,  5,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x8000040C), 8,  2, 8387, 6,  6,     0,    0,     1,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000401), 6,  2, 8388, 0,  1,     0,    0,     2,     0, 0x000, "0\tAll\n1\tEven\n2\tOdd"),
    ParamRow(PID(0x80000205), 8,  2, 8389, 0,  0,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000206), 8,  2, 8389, 1,  1,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000209), 8,  2, 8389, 2,  2,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000207), 8,  2, 8389, 3,  3,     0,    0,     0,     0, 0x000, FMT_OFFON),
    ParamRow(PID(0x80000208), 8,  2, 8389, 5,  5,     0,    0,     0,     0, 0x000, FMT_OFFON),
  // The user octave scales, a blank entry after each of the first three
    CentsRow(PID(0x81000000), 5,  7, 5136, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000001), 5,  7, 5137, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000002), 5,  7, 5138, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000003), 5,  7, 5139, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000004), 5,  7, 5140, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000005), 5,  7, 5141, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000006), 5,  7, 5142, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000007), 5,  7, 5143, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000008), 5,  7, 5144, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000009), 5,  7, 5145, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100000A), 5,  7, 5146, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100000B), 5,  7, 5147, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    BlankRow(),
    CentsRow(PID(0x8100000C), 5,  7, 5148, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100000D), 5,  7, 5149, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100000E), 5,  7, 5150, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100000F), 5,  7, 5151, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000010), 5,  7, 5152, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000011), 5,  7, 5153, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000012), 5,  7, 5154, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000013), 5,  7, 5155, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000014), 5,  7, 5156, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000015), 5,  7, 5157, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000016), 5,  7, 5158, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000017), 5,  7, 5159, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    BlankRow(),
    CentsRow(PID(0x81000018), 5,  7, 5160, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000019), 5,  7, 5161, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001A), 5,  7, 5162, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001B), 5,  7, 5163, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001C), 5,  7, 5164, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001D), 5,  7, 5165, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001E), 5,  7, 5166, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100001F), 5,  7, 5167, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000020), 5,  7, 5168, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000021), 5,  7, 5169, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000022), 5,  7, 5170, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000023), 5,  7, 5171, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    BlankRow(),
    CentsRow(PID(0x81000024), 5,  7, 5172, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000025), 5,  7, 5173, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000026), 5,  7, 5174, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000027), 5,  7, 5175, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000028), 5,  7, 5176, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000029), 5,  7, 5177, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002A), 5,  7, 5178, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002B), 5,  7, 5179, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002C), 5,  7, 5180, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002D), 5,  7, 5181, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002E), 5,  7, 5182, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100002F), 5,  7, 5183, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
  // The user all-notes scale; the twelve ids after note 127 would reach into the
  // first sub-category name: they are read-only
    CentsRow(PID(0x81000100), 5,  7, 5184, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000101), 5,  7, 5185, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000102), 5,  7, 5186, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000103), 5,  7, 5187, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000104), 5,  7, 5188, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000105), 5,  7, 5189, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000106), 5,  7, 5190, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000107), 5,  7, 5191, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000108), 5,  7, 5192, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000109), 5,  7, 5193, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010A), 5,  7, 5194, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010B), 5,  7, 5195, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010C), 5,  7, 5196, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010D), 5,  7, 5197, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010E), 5,  7, 5198, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100010F), 5,  7, 5199, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000110), 5,  7, 5200, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000111), 5,  7, 5201, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000112), 5,  7, 5202, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000113), 5,  7, 5203, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000114), 5,  7, 5204, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000115), 5,  7, 5205, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000116), 5,  7, 5206, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000117), 5,  7, 5207, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000118), 5,  7, 5208, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000119), 5,  7, 5209, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011A), 5,  7, 5210, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011B), 5,  7, 5211, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011C), 5,  7, 5212, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011D), 5,  7, 5213, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011E), 5,  7, 5214, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100011F), 5,  7, 5215, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000120), 5,  7, 5216, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000121), 5,  7, 5217, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000122), 5,  7, 5218, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000123), 5,  7, 5219, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000124), 5,  7, 5220, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000125), 5,  7, 5221, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000126), 5,  7, 5222, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000127), 5,  7, 5223, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000128), 5,  7, 5224, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000129), 5,  7, 5225, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012A), 5,  7, 5226, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012B), 5,  7, 5227, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012C), 5,  7, 5228, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012D), 5,  7, 5229, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012E), 5,  7, 5230, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100012F), 5,  7, 5231, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000130), 5,  7, 5232, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000131), 5,  7, 5233, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000132), 5,  7, 5234, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000133), 5,  7, 5235, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000134), 5,  7, 5236, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000135), 5,  7, 5237, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000136), 5,  7, 5238, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000137), 5,  7, 5239, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000138), 5,  7, 5240, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000139), 5,  7, 5241, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013A), 5,  7, 5242, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013B), 5,  7, 5243, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013C), 5,  7, 5244, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013D), 5,  7, 5245, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013E), 5,  7, 5246, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100013F), 5,  7, 5247, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000140), 5,  7, 5248, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000141), 5,  7, 5249, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000142), 5,  7, 5250, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000143), 5,  7, 5251, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000144), 5,  7, 5252, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000145), 5,  7, 5253, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000146), 5,  7, 5254, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000147), 5,  7, 5255, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000148), 5,  7, 5256, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000149), 5,  7, 5257, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014A), 5,  7, 5258, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014B), 5,  7, 5259, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014C), 5,  7, 5260, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014D), 5,  7, 5261, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014E), 5,  7, 5262, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100014F), 5,  7, 5263, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000150), 5,  7, 5264, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000151), 5,  7, 5265, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000152), 5,  7, 5266, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000153), 5,  7, 5267, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000154), 5,  7, 5268, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000155), 5,  7, 5269, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000156), 5,  7, 5270, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000157), 5,  7, 5271, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000158), 5,  7, 5272, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000159), 5,  7, 5273, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015A), 5,  7, 5274, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015B), 5,  7, 5275, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015C), 5,  7, 5276, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015D), 5,  7, 5277, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015E), 5,  7, 5278, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100015F), 5,  7, 5279, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000160), 5,  7, 5280, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000161), 5,  7, 5281, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000162), 5,  7, 5282, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000163), 5,  7, 5283, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000164), 5,  7, 5284, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000165), 5,  7, 5285, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000166), 5,  7, 5286, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000167), 5,  7, 5287, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000168), 5,  7, 5288, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000169), 5,  7, 5289, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016A), 5,  7, 5290, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016B), 5,  7, 5291, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016C), 5,  7, 5292, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016D), 5,  7, 5293, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016E), 5,  7, 5294, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100016F), 5,  7, 5295, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000170), 5,  7, 5296, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000171), 5,  7, 5297, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000172), 5,  7, 5298, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000173), 5,  7, 5299, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000174), 5,  7, 5300, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000175), 5,  7, 5301, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000176), 5,  7, 5302, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000177), 5,  7, 5303, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000178), 5,  7, 5304, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000179), 5,  7, 5305, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017A), 5,  7, 5306, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017B), 5,  7, 5307, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017C), 5,  7, 5308, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017D), 5,  7, 5309, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017E), 5,  7, 5310, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x8100017F), 5,  7, 5311, 0,  7,     0,  -99,    99,     0, 0x000, FMT_SIGNED03),
    CentsRow(PID(0x81000180), 5,  7, 5312, 0,  7,     0,  -99,    99,     0, 0x002, FMT_SIGNED03),
    CentsRow(PID(0x81000181), 5,  7, 5313, 0,  7,     0,  -99,    99,     0, 0x002, FMT_SIGNED03),
    CentsRow(PID(0x81000182), 5,  7, 5314, 0,  7,     0,  -99,    99,     0, 0x002, FMT_SIGNED03),
    CentsRow(PID(0x81000183), 5,  7, 5315, 0,  7,     0,  -99,    99,     0, 0x002, FMT_SIGNED03),
  // Category names; the eight main names of each kind are kept by the section
    ParamRow(PID(0x88000000), 6,  2,    0, 0,  7,     0,    0,     0,     0, 0x040, "0\tProgram\n1\tCombination"),
    ParamRow(PID(0x90000000), 4, 31,    0, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000001), 4, 31,   24, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000002), 4, 31,   48, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000003), 4, 31,   72, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000004), 4, 31,   96, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000005), 4, 31,  120, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000006), 4, 31,  144, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000007), 4, 31,  168, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000020), 4, 31, 5312, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000021), 4, 31, 5336, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000022), 4, 31, 5360, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000023), 4, 31, 5384, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000024), 4, 31, 5408, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000025), 4, 31, 5432, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000026), 4, 31, 5456, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000027), 4, 31, 5480, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000028), 4, 31, 5504, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000029), 4, 31, 5528, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002A), 4, 31, 5552, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002B), 4, 31, 5576, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002C), 4, 31, 5600, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002D), 4, 31, 5624, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002E), 4, 31, 5648, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000002F), 4, 31, 5672, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000030), 4, 31, 5696, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000031), 4, 31, 5720, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000032), 4, 31, 5744, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000033), 4, 31, 5768, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000034), 4, 31, 5792, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000035), 4, 31, 5816, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000036), 4, 31, 5840, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000037), 4, 31, 5864, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000038), 4, 31, 5888, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000039), 4, 31, 5912, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003A), 4, 31, 5936, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003B), 4, 31, 5960, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003C), 4, 31, 5984, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003D), 4, 31, 6008, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003E), 4, 31, 6032, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000003F), 4, 31, 6056, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000040), 4, 31, 6080, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000041), 4, 31, 6104, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000042), 4, 31, 6128, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000043), 4, 31, 6152, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000044), 4, 31, 6176, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000045), 4, 31, 6200, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000046), 4, 31, 6224, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000047), 4, 31, 6248, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000048), 4, 31, 6272, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000049), 4, 31, 6296, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004A), 4, 31, 6320, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004B), 4, 31, 6344, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004C), 4, 31, 6368, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004D), 4, 31, 6392, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004E), 4, 31, 6416, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000004F), 4, 31, 6440, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000050), 4, 31, 6464, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000051), 4, 31, 6488, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000052), 4, 31, 6512, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000053), 4, 31, 6536, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000054), 4, 31, 6560, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000055), 4, 31, 6584, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000056), 4, 31, 6608, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000057), 4, 31, 6632, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000058), 4, 31, 6656, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000059), 4, 31, 6680, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005A), 4, 31, 6704, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005B), 4, 31, 6728, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005C), 4, 31, 6752, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005D), 4, 31, 6776, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005E), 4, 31, 6800, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000005F), 4, 31, 6824, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000100), 4, 31,  192, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000101), 4, 31,  216, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000102), 4, 31,  240, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000103), 4, 31,  264, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000104), 4, 31,  288, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000105), 4, 31,  312, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000106), 4, 31,  336, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000107), 4, 31,  360, 0,  0,     0,    0,     0,     0, 0x040, ""),
    ParamRow(PID(0x90000120), 4, 31, 6848, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000121), 4, 31, 6872, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000122), 4, 31, 6896, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000123), 4, 31, 6920, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000124), 4, 31, 6944, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000125), 4, 31, 6968, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000126), 4, 31, 6992, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000127), 4, 31, 7016, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000128), 4, 31, 7040, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000129), 4, 31, 7064, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012A), 4, 31, 7088, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012B), 4, 31, 7112, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012C), 4, 31, 7136, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012D), 4, 31, 7160, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012E), 4, 31, 7184, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000012F), 4, 31, 7208, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000130), 4, 31, 7232, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000131), 4, 31, 7256, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000132), 4, 31, 7280, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000133), 4, 31, 7304, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000134), 4, 31, 7328, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000135), 4, 31, 7352, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000136), 4, 31, 7376, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000137), 4, 31, 7400, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000138), 4, 31, 7424, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000139), 4, 31, 7448, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013A), 4, 31, 7472, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013B), 4, 31, 7496, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013C), 4, 31, 7520, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013D), 4, 31, 7544, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013E), 4, 31, 7568, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000013F), 4, 31, 7592, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000140), 4, 31, 7616, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000141), 4, 31, 7640, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000142), 4, 31, 7664, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000143), 4, 31, 7688, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000144), 4, 31, 7712, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000145), 4, 31, 7736, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000146), 4, 31, 7760, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000147), 4, 31, 7784, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000148), 4, 31, 7808, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000149), 4, 31, 7832, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014A), 4, 31, 7856, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014B), 4, 31, 7880, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014C), 4, 31, 7904, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014D), 4, 31, 7928, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014E), 4, 31, 7952, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000014F), 4, 31, 7976, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000150), 4, 31, 8000, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000151), 4, 31, 8024, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000152), 4, 31, 8048, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000153), 4, 31, 8072, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000154), 4, 31, 8096, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000155), 4, 31, 8120, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000156), 4, 31, 8144, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000157), 4, 31, 8168, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000158), 4, 31, 8192, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x90000159), 4, 31, 8216, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015A), 4, 31, 8240, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015B), 4, 31, 8264, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015C), 4, 31, 8288, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015D), 4, 31, 8312, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015E), 4, 31, 8336, 0,  0,     0,    0,     0,     0, 0x000, ""),
    ParamRow(PID(0x9000015F), 4, 31, 8360, 0,  0,     0,    0,     0,     0, 0x000, ""),
  // The arpeggiator of the current sound: the section points these at the
  // program, combination or multi that the mode selects
    ParamRow(         0x5400, 5, 25,    0, 0, 15,     0,    0,   644,     0, 0x010, FMTSTR_ARP_PATTERNNO),
    ParamRow(         0x5401, 6,  2,    0, 0,  7,     0,    0,     0,     0, 0x010, "0\t16T\n1\t16\n2\t8T\n3\t8\n4\t4T\n5\t4"),
    ParamRow(         0x5402, 5,  2,    0, 0,  7,     0,    0,     3,     0, 0x010, "0~3\t1~4\t%.0f,v"),
    ParamRow(         0x5406, 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x010, FMT_OFFON),
    ParamRow(         0x5407, 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x010, FMT_OFFON),
    ParamRow(         0x5408, 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x010, FMT_OFFON),
    ParamRow(         0x5409, 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x010, FMT_OFFON),
    ParamRow(         0x5410, 5, 25,    0, 0, 15, 12000, 4000, 30000, 12000, 0x010, "%.2f,v"),
    ParamRow(         0x5411, 8,  2,    0, 0,  0,     0,    0,     0,     0, 0x010, FMT_OFFON),
    ParamRow(         0x5413, 5,  7,    0, 0,  7,     0,  -64,    63,     0, 0x010, FMT_UNSIGNED),
    ParamRow(         0x5414, 5,  7,    0, 0,  7,     0,  -64,    63,     0, 0x010, FMT_UNSIGNED),
    ParamRow(         0x5415, 5,  7,    0, 0,  7,     0,  -64,    63,     0, 0x010, FMT_UNSIGNED),
};

}  // namespace

namespace Z52407 {
// Taking the count from std::size keeps it right when rows are added or removed; it needs the real
// array and would not compile for a pointer. Blank rows are counted too and take up an index, so
// dropping one moves the rows behind it. The highest record offset in the table is 8389, so
// GLOBAL_RECORD_SIZE has to be at least 8390. The names sit 24 bytes apart: 0x9000005F is number
// 63 of its kind, at 5312 + 63 x 24 = 6824, and the combination names follow at 6848. The last one
// starts at 8360 and ends just before the MIDI channel at 8384.
const TABLEDESC TABLEDESC_GLOBAL = {TABLE_GLOBAL, std::size(TABLE_GLOBAL), GLOBAL_RECORD_SIZE};
}  // namespace Z52407

namespace Z52407 {
// Hands out the bytes of a fresh global record, built on the first call and shared by later ones.
// Only a pointer comes back, so the caller has to know the length, GLOBAL_RECORD_SIZE, and must
// copy the bytes before changing them. Building on demand instead of at program start means the
// table and the external-control block have been initialized by then, as long as no static
// initializer in another file calls this. The eight main category names of each kind are not part
// of the result, because the section keeps them outside the record; only the 64 sub-category names
// of each kind are.
const uint8_t* INITCHUNK_GLOBAL() {
  // The steps go from general to special, and a later one overwrites an earlier one. Defaults
  // works from the table, where name rows carry a plain 0 and ids 0x81000180 to 0x81000183 point
  // at bytes 5312 to 5315, the start of the first sub-category name. Filling with spaces has to
  // come after it, or zeros could end up in the names. The fill covers two kinds of 64 names with
  // 24 characters, 3072 bytes, so it ends at 8383; one byte more would put a space, 32, into the
  // MIDI channel at 8384, whose maximum is 15. Bytes 16 to 5135 have no row in the table, so
  // Defaults has no setting to place there.
  static const std::vector<uint8_t> record =
      CInitChunkBuilder(GLOBAL_RECORD_SIZE)
          .Defaults(TABLEDESC_GLOBAL)
          .Bytes(EXTCONTROL_SETS_OFFSET, VINITCHUNK_EXTCONTROL.data(), VINITCHUNK_EXTCONTROL.size())
          .Fill(5312, 2 * 64 * 24, ' ')
          .Record();
  // The vector is a const local static: C++ builds it once, even when several threads make the
  // first call together, and it is not resized afterwards. The pointer therefore stays the same
  // from call to call and valid until static objects are destroyed at exit. It still belongs to
  // the vector and must not be freed. The blank names in it have no zero byte at their end, so
  // code that reads one has to stop after 24 characters instead of treating it as a C string,
  // which would run on into the next name.
  return record.data();
}
}  // namespace Z52407

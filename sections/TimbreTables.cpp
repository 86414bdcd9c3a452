// The timbre and track records. Rows: see ParamRow.

#include <array>

#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"
#include "sections/TimbreTables.h"

namespace {

// Bank and program: one block of 128 values per bank.
constexpr char FMTSTR_BNKPGM[] =
    "0~127\t0~127\tA%03.0f,v\n"
    "128~255\t0~127\tB%03.0f,v\n"
    "256~383\t0~127\tC%03.0f,v\n"
    "384~511\t0~127\tD%03.0f,v\n"
    "512~639\t1~128\tG%03.0f,v\n"
    "640~767\t1~128\tg(1)%03.0f,v\n"
    "768~895\t1~128\tg(2)%03.0f,v\n"
    "896~1023\t1~128\tg(3)%03.0f,v\n"
    "1024~1151\t1~128\tg(4)%03.0f,v\n"
    "1152~1279\t1~128\tg(5)%03.0f,v\n"
    "1280~1407\t1~128\tg(6)%03.0f,v\n"
    "1408~1535\t1~128\tg(7)%03.0f,v\n"
    "1536~1663\t1~128\tg(8)%03.0f,v\n"
    "1664~1791\t1~128\tg(9)%03.0f,v\n"
    "1792~1919\t1~128\tg(d)%03.0f,v";
// Names the four values the status field of a timbre can show. The field sits in bits 5-7 of byte
// 2, above the channel in bits 0-4, so a status write must leave the low five bits alone.
constexpr char FMTSTR_COMBI_MIDISTS[] = "0\tOff\n1\tINT\n2\tEXT\n3\tEX2";
// The track list puts BTH at 2, which moves EXT and EX2 up by one. The same stored number
// therefore reads differently in the two records: a 2 is EXT in a combination timbre but BTH in a
// multi track. Code that compares a status has to know which record it holds, which is why
// ExternalStatus() is left to the derived sections.
constexpr char FMTSTR_SEQ_MIDISTS[] = "0\tOff\n1\tINT\n2\tBTH\n3\tEXT\n4\tEX2";
// The combination shows its channels through a converter of its own that
// marks the global channel; this list is the table's.
constexpr char FMTSTR_COMBI_MIDICH[] =
    "0\t01\n1\t02\n2\t03\n3\t04\n4\t05\n5\t06\n6\t07\n7\t08\n"
    "8\t09\n9\t10\n10\t11\n11\t12\n12\t13\n13\t14\n14\t15\n15\t16\n"
    "16\tGlobal Ch|Gch";
// Four lines for a two-bit field, bits 0-1 of byte 28, so every value the field can hold has a
// text. The part after the bar is the shorter spelling of the same choice.
constexpr char FMTSTR_VOICEASSIGN[] = "0\tProgram|PRG\n1\tPoly\n2\tMono\n3\tMono Legato|LGT";
// Ten note lengths, matching the 0-9 range of sub 0x10; bit 7 of the same byte is a separate
// switch, sub 0x11. The 3 marks the triplet lengths 1/24, 1/12, 1/6 and 1/3. Those literals are
// split after the hex escape on purpose: an escape takes every hex digit that follows, so "\x1A3"
// written in one piece would be read as a single number too large for a char.
constexpr char FMTSTR_BASENOTE_FOR_TIMBRE[] =
    "0\t\x19  \r       (1/32)\n"
    "1\t\x1A" "3\r       (1/24)\n"
    "2\t\x1A  \r       (1/16)\n"
    "3\t\x1B" "3\r       (1/12)\n"
    "4\t\x1B  \r       (1/8)\n"
    "5\t\x1C" "3\r       (1/6)\n"
    "6\t\x1C  \r       (1/4)\n"
    "7\t\x1D" "3\r       (1/3)\n"
    "8\t\x1D  \r       (1/2)\n"
    "9\t\x1E  \r       (1/1)";
// Key-zone slopes in semitones.
constexpr char FMTSTR_KEYZSLOPE[] =
    "0\n1 (Semi tone)|1\n2\n3\n4\n6 (0.5 Oct)|6\n8\n10\n"
    "12 (1 Oct)|12\n18 (1.5 Oct)|18\n24 (2 Oct)|24\n30 (2.5 Oct)|30\n"
    "36 (3 Oct)|36\n48 (4 Oct)|48\n60 (5 Oct)|60\n72 (6 Oct)|72";
// The lines carry no value of their own, so position gives the number: line n stands for 8 * n,
// and a stored 3 shows 24. There are sixteen lines because each slope is a four-bit half of byte
// 35, sub 0x31 the low half and sub 0x32 the high one. Adding or removing a line shifts the
// meaning of all that follow.
constexpr char FMTSTR_VELZSLOPE[] = "0\n8\n16\n24\n32\n40\n48\n56\n64\n72\n80\n88\n96\n104\n112\n120";

// Sub 0x0C is a detune of up to +-1200 cents and sub 0x0D a value of -5..5,
// both on byte 9: the detune keeps the word's low 12 bits, the other value
// its top four.
constexpr SParamDesc TABLE_COMBIPLAYTRK[70] = {
  //        id kind acc  off from to def   min   max init  flags  format
    BlankRow(),
    ParamRow(0x0000, 5, 24,  0, 0, 15,   0,     0, 1919,   0,  0x000, FMTSTR_BNKPGM),
    ParamRow(0x0001, 5,  2, 14, 0,  7,  64,     0,  127,  64,  0x000, FMTSTR_PAN_WITH_RND),
    ParamRow(0x0002, 5,  2,  5, 0,  7,   0,     0,  127,   0,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0003, 6,  6,  2, 5,  7,   0,     0,    0,   0,  0x000, FMTSTR_COMBI_MIDISTS),
    ParamRow(0x0004, 6,  2,  2, 0,  4,   0,     0,    0,   0,  0x000, FMTSTR_COMBI_MIDICH),
    ParamRow(0x0005, 5,  2,  3, 0,  7,   0,     0,  127,   0,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0006, 5,  2,  4, 0,  7,   0,     0,  127,   0,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0007, 6,  2, 28, 0,  1,   0,     0,    0,   0,  0x000, FMTSTR_VOICEASSIGN),
    ParamRow(0x0008, 6,  2, 28, 2,  3,   0,     0,    0,   0,  0x000, "0\tBoth\n1\tOSC1\n2\tOSC2"),
    ParamRow(0x0009, 6,  2, 28, 5,  6,   0,     0,    0,   0,  0x000, "0\tOff\n1\tA\n2\tB"),
    ParamRow(0x000A, 5,  7, 29, 0,  7,  -1,    -1,  127,  -1,  0x000, "-1\tPRG\n0\tOff\n1~127\t%03.0f,v"),
    ParamRow(0x000B, 5,  7,  7, 0,  7,   0,   -60,   60,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x000C, 5, 26,  8, 0, 11,   0, -1200, 1200,   0,  0x000, FMTSTR_FLOAT040_SIGNED),  // bits 0-11: byte 9 also holds sub 0x0D
    ParamRow(0x000D, 5,  7,  9, 4,  7,   0,    -5,    5,   0,  0x000, FMT_SIGNED),  // the top four bits of the word of sub 0x0C
    ParamRow(0x000E, 5,  7,  6, 0,  7,   0,   -25,   24,   0,  0x000, "-25\tPRG\n-24~24\t%+03.0f,v"),  // the range its format shows
    ParamRow(0x000F, 5,  2, 10, 0,  7,   0,     0,   97,   0,  0x000, FMTSTR_DELAYSTART),
    ParamRow(0x0010, 6,  2, 12, 0,  6,   0,     0,    9,   0,  0x000, FMTSTR_BASENOTE_FOR_TIMBRE),
    ParamRow(0x0011, 8,  2, 12, 7,  7,   0,     0,    1,   0,  0x000, FMT_OFFON),
    ParamRow(0x0012, 5,  2, 13, 0,  7,   1,     1,   32,   1,  0x000, FMT_UNSIGNED02),  // default inside the range
    ParamRow(0x0013, 8,  2, 27, 5,  5,   0,     0,    1,   0,  0x000, FMT_OFFON),
    ParamRow(0x0014, 8,  2, 25, 0,  0,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0015, 8,  2, 25, 1,  1,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0016, 8,  2, 25, 2,  2,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0017, 8,  2, 25, 3,  3,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0018, 8,  2, 25, 4,  4,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0019, 8,  2, 25, 5,  5,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001A, 8,  2, 25, 6,  6,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001B, 8,  2, 25, 7,  7,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001C, 8,  2, 26, 0,  0,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001D, 8,  2, 26, 1,  1,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001E, 8,  2, 26, 2,  2,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x001F, 8,  2, 26, 3,  3,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0020, 8,  2, 26, 4,  4,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0021, 8,  2, 26, 5,  5,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0022, 8,  2, 26, 6,  6,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0023, 8,  2, 26, 7,  7,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0024, 8,  2, 27, 0,  0,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0025, 8,  2, 27, 1,  1,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0026, 8,  2, 27, 2,  2,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0027, 8,  2, 27, 3,  3,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0028, 8,  2, 27, 4,  4,   0,     0,    0,   0,  0x000, FMTSTR_DISENA),
    ParamRow(0x0029, 6,  2, 27, 7,  7,   0,     0,    0,   0,  0x000, FMT_OFFON),
    ParamRow(0x002A, 6,  2,  0, 0,  0,   0,     0,    1,   0,  0x010, FMT_OFFON),  // the solo switch, kept by the section
    ParamRow(0x002B, 6,  2, 27, 6,  6,   0,     0,    0,   0,  0x000, FMT_OFFON),
    ParamRow(0x002C, 6,  2, 30, 0,  7,   0,     0,  127,   0,  0x100, FMT_NOTENAMES),
    ParamRow(0x002D, 6,  2, 32, 0,  3,   0,     0,    0,   0,  0x000, FMTSTR_KEYZSLOPE),
    ParamRow(0x002E, 6,  2, 32, 4,  7,   0,     0,    0,   0,  0x000, FMTSTR_KEYZSLOPE),
    ParamRow(0x002F, 6,  2, 31, 0,  7,   0,     0,  127,   0,  0x100, FMT_NOTENAMES),
    ParamRow(0x0030, 5,  2, 33, 0,  7,   1,     1,  127,   1,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0031, 6,  2, 35, 0,  3,   0,     0,    0,   0,  0x000, FMTSTR_VELZSLOPE),
    ParamRow(0x0032, 6,  2, 35, 4,  7,   0,     0,    0,   0,  0x000, FMTSTR_VELZSLOPE),
    ParamRow(0x0033, 5,  2, 34, 0,  7,   1,     1,  127,   1,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0034, 6, 12, 22, 0,  4,   0,     0,    0,   0, 0x4000, FMTSTR_EFFECTBUSSEL_WITHIFXDKIT),
    ParamRow(0x0035, 6,  2, 22, 5,  6,   0,     0,    0,   0,  0x000, FMTSTR_FXCTRLBUS),
    ParamRow(0x0036, 5,  2, 15, 0,  7,   0,     0,  127,   0,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0037, 5,  2, 16, 0,  7,   0,     0,  127,   0,  0x000, FMT_UNSIGNED03),
    ParamRow(0x0038, 6, 11, 17, 0,  7,   0,     0,    0,   0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),
    ParamRow(0x0039, 6, 11, 18, 0,  7,   0,     0,    0,   0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),
    ParamRow(0x003A, 6, 11, 19, 0,  7,   0,     0,    0,   0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),
    ParamRow(0x003B, 6, 11, 20, 0,  7,   0,     0,    0,   0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),
    ParamRow(0x003C, 6, 11, 21, 0,  7,   0,     0,    0,   0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),
    ParamRow(0x003D, 5,  7, 36, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x003E, 5,  7, 37, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x003F, 5,  7, 38, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x0040, 5,  7, 39, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x0041, 5,  7, 40, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x0042, 5,  7, 41, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x0043, 5,  7, 42, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
    ParamRow(0x0044, 5,  7, 43, 0,  7,   0,   -99,   99,   0,  0x000, FMT_SIGNED03),
};

// The track record differs in its MIDI status (its own list) and channel
// (a plain channel 1 to 16).
constexpr std::array<SParamDesc, 70> BuildMultiTrack() {
  // A std::array is used because a function can return it by value, which a built-in array does
  // not allow. The braces give each entry a defined value before the copy.
  std::array<SParamDesc, 70> table{};
  // Copies the blank row as well, so the row of sub s stays at index s + 1: sub 0x44 (68) is the
  // last entry, 69. The replacements below rely on this offset, with index 4 for sub 3 and index 5
  // for sub 4. Since everything else is taken from the combination table, a change to one of its
  // other rows reaches the track table too.
  for (uint32_t i = 0; i < 70; ++i) table[i] = TABLE_COMBIPLAYTRK[i];
  //                id kind acc off from to def min max init  flags  format
  table[4] = ParamRow(0x03, 6, 2, 2, 5, 7, 0, 0,  0, 0, 0x000, FMTSTR_SEQ_MIDISTS);
  // The channel keeps its place in bits 0-4 of byte 2 but becomes a number from 0 to 15. The
  // combination's value 16, the global channel, is outside the range of a track.
  table[5] = ParamRow(0x04, 5, 2, 2, 0, 4, 0, 0, 15, 0, 0x000, FMTSTR_MIDICH16);
  return table;
}

// With constinit the build fails if the table cannot be worked out at compile time. It is thus
// complete before any dynamic initializer runs, and the descriptor below can point into it without
// depending on start-up order.
constinit const std::array<SParamDesc, 70> TABLE_MULTITRK = BuildMultiTrack();

}  // namespace

namespace Z52407 {
// The count of 70 includes the blank row at index 0, so it is one more than the 69 subs. It is
// written out here and must change together with the array. A const object at namespace scope is
// normally local to its source file; the extern declaration in the header, included above, gives
// this one external linkage.
const TABLEDESC TABLEDESC_COMBIPLAYTRK = {TABLE_COMBIPLAYTRK, 70, TIMBRE_RECORD_SIZE};
// Same record size as the combination timbre, since both tables describe the same 44 bytes; the
// last one, byte 43, belongs to sub 0x44. The explicit data() is needed because a std::array,
// unlike the built-in array above, does not turn into a pointer by itself.
const TABLEDESC TABLEDESC_MULTITRK = {TABLE_MULTITRK.data(), 70, TIMBRE_RECORD_SIZE};
}  // namespace Z52407

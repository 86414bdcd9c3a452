// Effect types 29 to 42: phasers, tremolos and ring modulator.
// Entries are in display order; the rows' columns are those of SParamDesc:
// name, unit, id, kind, accessor kind, byte offset, first and last bit,
// default, minimum, maximum, initial, flags, value format.

#include "catalogue/FxFormats.h"
#include "catalogue/FxTypes.h"

namespace {

// The same display as FMT_DRYWETSTRING3 for a value kept at half scale, -50 to 50, so the
// arguments double v. The phaser's Wet/Dry row in type 41 uses it: its initial 25 shows 50:50, and
// -25 gives -50 and 100 + (-50), shown as -50:50. The shares therefore move in steps of two, 1
// being 2:98. Halving saves a bit, as the row fits in seven (4 to 10) where the full signed range
// takes eight. The effect's own Wet/Dry row in type 41 is a full scale one from 0 to 100 and uses
// FMT_DRYWETSTRING.
constexpr char FMT_DRYWETSTRING2[] =
    "-50\t-Wet\n"
    "-49~-1\t%.0f:%.0f,v*2,100+(v*2)\n"
    "0\tDry\n"
    "1~49\t%.0f:%.0f,v*2,100-(v*2)\n"
    "50\tWet";
// Keyed by note number instead of by position, for the two Pitch rows of type 36. These rows have
// limits 0 and 26 but 81 in their default column: 81 + 0 and 81 + 26 = 107 are the first and last
// keys here, 27 notes in all. The initial values are note numbers too, 84 for C7 in the first
// voice and 91 for G7 in the second. Octaves are named so that 84 is C7, which makes 60 a C5. A
// longer list needs the maximum raised in both rows along with the keys.
constexpr char MENUSTR_NOTES_RES[] =
    "81\tA6\n"
    "82\tA#6\n"
    "83\tB6\n"
    "84\tC7\n"
    "85\tC#7\n"
    "86\tD7\n"
    "87\tD#7\n"
    "88\tE7\n"
    "89\tF7\n"
    "90\tF#7\n"
    "91\tG7\n"
    "92\tG#7\n"
    "93\tA7\n"
    "94\tA#7\n"
    "95\tB7\n"
    "96\tC8\n"
    "97\tC#8\n"
    "98\tD8\n"
    "99\tD#8\n"
    "100\tE8\n"
    "101\tF8\n"
    "102\tF#8\n"
    "103\tG8\n"
    "104\tG#8\n"
    "105\tA8\n"
    "106\tA#8\n"
    "107\tB8";

}  // namespace

// Type 29: "Stereo Phaser"
const SParamDesc TABLE_FXTYPE_phs_1[41] = {
  // name             unit   id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Phaser"),
    FxFrame(1, 4, 5),
    {"Manual",        "",    11,    5,  25,  12,    5, 11,    0,    0,   100,   90, 0x80,  FMT_UNSIGNED},
    {"Source",        "",    22,    7,  25,  18,    1,  6,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    23,    5,  26,  18,    7, 14,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"Depth",         "",    12,    5,  25,  13,    4, 10,    0,    0,   100,   30, 0x80,  FMT_UNSIGNED},
    {"Source",        "",    13,    7,  25,  14,    3,  8,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    14,    5,  26,  15,    1,  8,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 5),
    {"Resonance",     "",    15,    5,  26,  16,    1,  8,    0, -100,   100,   40, 0x80,  FMT_SIGNED},
    {"High Damp",     "%",   16,    5,  25,  17,    1,  7,    0,    0,   100,    0, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"LFO Waveform",  "",     0,    6,   2,   4,    6,  6,    0,    0,     1,    0, 0x00,  MENUSTR_TRI_SIN},
    {"Shape",         "",     1,    5,  26,   4,    7, 14,    0, -100,   100,  -50, 0x00,  FMT_SIGNED},
    {"Phase",         "deg",  2,    5,  26,   5,    7, 12,    0,  -18,    18,    9, 0x00,  FMT_PHASE_10STEP},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 6, 5),
    {"LFO Freq",      "Hz",   3,    9,  25,   6,    5, 12,    1,    1,   230,   35, 0x80,  FMT_LFOFREQ},
    {"Source",        "",     4,    7,  25,   7,    5, 10,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",     5,    9,  26,   8,    3, 10,    0, -115,   115,    0, 0x00,  FMT_AMOUNT1},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync", "",     6,    8,   2,   9,    3,  3,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",           "",     7,    9,  27,   9,    4, 18, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",     "",     8,    7,  25,  11,    3,  6,    0,    0,     9,    6, 0x00,  MENUSTR_BASENOTE2},
    {"Times",         "",     9,    5,  25,  11,    7, 12,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",       "",    17,    9,  26,   0,    1,  8,    0, -100,   100,   50, 0x80,  FMT_DRYWETSTRING3},
    {"Source",        "",    18,    7,  25,   1,    1,  6,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    19,    5,  26,   1,    7, 14,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 30: "Small Phaser"
const SParamDesc TABLE_FXTYPE_smallphase_1[11] = {
  // name       unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Small Phaser"),
    FxFrame(1, 10, 5),
    {"Speed",   "Hz",  0,    5,  25,   3,    5, 12,   1,    5, 210,   28, 0x80,  FMT_SPEED_PHS},
    {"Color",   "",    1,    6,   2,   4,    5,  5,   0,    0,   1,    0, 0x80,  "Off\nOn"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry", "",    2,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",  "",    3,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",  "",    4,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 31: "Orange Phaser"
const SParamDesc TABLE_FXTYPE_orangephase_1[13] = {
  // name         unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Orange Phaser"),
    FxFrame(1, 10, 5),
    {"Speed",     "Hz",  0,    5,  25,   3,    5, 12,   1,    5, 210,   50, 0x80,  FMT_SPEED_PHS},
    {"Depth",     "",    1,    5,  25,   4,    5, 11,   0,    0, 100,  100, 0x80,  FMT_UNSIGNED},
    {"Resonance", "",    2,    5,  25,   5,    4, 10,   0,    0, 100,   26, 0x80,  FMT_UNSIGNED},
    {"Manual",    "",    3,    5,  25,   6,    3,  9,   0,    0,  99,   44, 0x80,  FMT_VALSHIFT1_100},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",   "",    4,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",    "",    5,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",    "",    6,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 32: "Black Phaser"
const SParamDesc TABLE_FXTYPE_blackphase_1[13] = {
  // name         unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Black Phaser"),
    FxFrame(1, 10, 5),
    {"Speed",     "Hz",  0,    5,  25,   3,    5, 12,   1,    5, 210,   50, 0x80,  FMT_SPEED_PHS},
    {"Depth",     "",    1,    5,  25,   4,    5, 11,   0,    0, 100,  100, 0x80,  FMT_UNSIGNED},
    {"Resonance", "",    2,    5,  25,   5,    4, 10,   0,    0, 100,   26, 0x80,  FMT_UNSIGNED},
    {"Manual",    "",    3,    5,  25,   6,    3,  9,   0,    0,  99,   44, 0x80,  FMT_VALSHIFT1_100},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",   "",    4,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",    "",    5,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",    "",    6,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 33: "U-VIBE"
const SParamDesc TABLE_FXTYPE_uvibe_1[12] = {
  // name       unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("U-VIBE"),
    FxFrame(1, 10, 5),
    {"Speed",   "Hz",  0,    5,  25,   3,    5, 12,   1,   50, 210,  114, 0x80,  "50~100\t1.0~2\t%.2f,v\n101~160\t2.05~5\t%.2f,v\n161~210\t5.1~10\t%.2f,v"},
    {"Depth",   "",    1,    5,  25,   4,    5, 11,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Mix",     "",    2,    5,  25,   5,    4, 10,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry", "",    3,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",  "",    4,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",  "",    5,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 34: "Stereo Random Phaser"
const SParamDesc TABLE_FXTYPE_rphs_1[44] = {
  // name              unit   id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Random Phaser"),
    FxFrame(1, 4, 5),
    {"Manual",         "",    14,    5,  25,  15,    0,  6,    0,    0,   100,   90, 0x80,  FMT_UNSIGNED},
    {"Source",         "",    23,    7,  25,  18,    6, 11,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",    24,    5,  26,  19,    4, 11,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 6, 5),
    {"Depth",          "",    15,    5,  25,  15,    7, 13,    0,    0,   100,   30, 0x80,  FMT_UNSIGNED},
    {"Resonance",      "",    16,    5,  26,  16,    6, 13,    0, -100,   100,  -75, 0x80,  FMT_SIGNED},
    {"High Damp",      "%",   17,    5,  25,  17,    6, 12,    0,    0,   100,    0, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 5),
    {"LFO Waveform",   "",     0,    6,   2,   3,    6,  7,    0,    0,     2,    1, 0x80,  "Step-Tri\nStep-Sin\nRandom"},
    {"Phase",          "deg",  1,    5,  26,   4,    0,  5,    0,  -18,    18,   18, 0x00,  FMT_PHASE_10STEP},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"LFO Freq",       "Hz",   2,    9,  25,   4,    6, 13,    1,    1,   230,   10, 0x00,  FMT_LFOFREQ},
    {"Source",         "",     3,    7,  25,   5,    6, 11,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",     4,    9,  26,   6,    4, 11,    0, -115,   115,    0, 0x00,  FMT_AMOUNT1},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 5),
    {"Step Freq",      "Hz",   5,    9,  25,   8,    4, 11,    1,    1,   200,  100, 0x80,  "1~99\t0.05~4.95\t%.2f,v\n100~149\t5~9.9\t%.2f,v\n150~170\t10~20\t%.2f,v\n171~200\t21~50\t%.2f,v"},
    {"Amount",         "",     6,    9,  26,   9,    4, 11,    0, -100,   100,    0, 0x00,  FMT_AMOUNT2},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync",  "",     7,    8,   2,  10,    4,  4,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",            "",     8,    9,  27,  10,    5, 19, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",      "",     9,    7,  25,  12,    4,  7,    0,    0,     9,    8, 0x00,  MENUSTR_BASENOTE2},
    {"Times",          "",    10,    5,  25,  13,    0,  5,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Step Base Note", "",    11,    7,  25,  13,    6,  9,    0,    0,     9,    2, 0x00,  MENUSTR_BASENOTE2},
    {"Times",          "",    12,    5,  25,  14,    2,  7,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",        "",    18,    9,  26,   0,    1,  8,    0, -100,   100,  -50, 0x80,  FMT_DRYWETSTRING3},
    {"Source",         "",    19,    7,  25,   1,    1,  6,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",    20,    5,  26,   1,    7, 14,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 35: "Stereo Envelope Phaser"
const SParamDesc TABLE_FXTYPE_ephs_1[30] = {
  // name          unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Stereo Envelope Phaser"),
    FxFrame(1, 4, 5),
    FxSubHeading("L Manual"),
    {"Bottom",     "",    0,    5,  25,   3,    6, 12,   0,    0, 100,   95, 0x80,  FMT_UNSIGNED},
    {"Top",        "",    1,    5,  25,   4,    5, 11,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 6, 5),
    FxSubHeading("R Manual"),
    {"Bottom",     "",    2,    5,  25,   5,    4, 10,   0,    0, 100,   92, 0x80,  FMT_UNSIGNED},
    {"Top",        "",    3,    5,  25,   6,    3,  9,   0,    0, 100,   48, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Sweep Mode", "",    4,    6,   2,   7,    2,  2,   0,    0,   1,    0, 0x80,  "EG\nD-mod"},
    {"Source",     "",    5,    7,  25,   7,    3,  8,   0,    0,  37,    3, 0x80,  FMTSTR_DYNMODSRC},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"EG Attack",  "",    6,    5,  25,   8,    1,  7,   0,    0,  99,   89, 0x80,  FMT_VALSHIFT1_100},
    {"EG Decay",   "",    7,    5,  25,   9,    0,  6,   0,    0,  99,   19, 0x80,  FMT_VALSHIFT1_100},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 4),
    {"Resonance",  "",    8,    5,  26,   9,    7, 14,   0, -100, 100,  -30, 0x80,  FMT_SIGNED},
    {"High Damp",  "%",   9,    5,  25,  10,    7, 13,   0,    0, 100,    0, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",    "",   10,    9,  26,   0,    1,  8,   0, -100, 100,  -50, 0x80,  FMT_DRYWETSTRING3},
    {"Source",     "",   11,    7,  25,   1,    1,  6,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",     "",   12,    5,  26,   1,    7, 14,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 36: "2-Voice Resonator"
const SParamDesc TABLE_FXTYPE_reso_1[47] = {
  // name               unit    id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("2-Voice Resonator"),
    FxFrame(2, 1, 5),
    {"Trim",            "",      3,    5,  25,   2,    6, 12,    0,    0,   100,  100, 0x80,  FMT_UNSIGNED},
    FxFrame(2, 2, 5),
    {"Control Mode",    "",      0,    6,  25,   3,    5,  6,    0,    0,     2,    1, 0x80,  "Manual\nLFO\nD-mod"},
    {"Dmod Source",     "",      2,    7,  25,   4,    0,  5,    0,    0,    37,    0, 0x80,  FMTSTR_DYNMODSRC},
    FxFrame(1, 7, 5),
    FxSubHeading("Voice1"),
    {"Pitch",           "",      6,    7,  25,  11,    0,  6,   81,    0,    26,   84, 0x80,  MENUSTR_NOTES_RES},
    {"Fine",            "cent", 19,    5,  26,  11,    7, 10,    0,   -5,     5,    0, 0x00,  "-5~5\t-50~50\t%+.0f,v"},
    {"Level",           "",     12,    5,  25,  14,    2,  8,    0,    0,   100,  100, 0x80,  FMT_UNSIGNED},
    {"Resonance",       "",      8,    5,  26,  12,    3, 10,    0, -100,   100,  -90, 0x80,  FMT_SIGNED},
    {"High Damp",       "%",    10,    5,  25,  13,    3,  9,    0,    0,   100,   10, 0x00,  FMT_UNSIGNED},
    {"Pan",             "",     14,    5,  26,  15,    1,  4,    0,   -6,     6,   -6, 0x00,  "-6~-1\tL%1.0f,-1*v\n0\tC\n1~6\tR%1.0f,v"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    {"LFO/Dmod Invert", "",      1,    8,   2,   3,    7,  7,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"Mod Depth",       "",      5,    5,  26,  10,    0,  7,    0, -100,   100,   90, 0x80,  FMT_SIGNED},
    FxFrame(1, 7, 5),
    FxSubHeading("Voice2"),
    {"Pitch",           "",      7,    7,  25,  15,    5, 11,   81,    0,    26,   91, 0x80,  MENUSTR_NOTES_RES},
    {"Fine",            "cent", 20,    5,  26,  16,    4,  7,    0,   -5,     5,    0, 0x00,  "-5~5\t-50~50\t%+.0f,v"},
    {"Level",           "",     13,    5,  25,  18,    7, 13,    0,    0,   100,  100, 0x80,  FMT_UNSIGNED},
    {"Resonance",       "",      9,    5,  26,  17,    0,  7,    0, -100,   100,   90, 0x80,  FMT_SIGNED},
    {"High Damp",       "%",    11,    5,  25,  18,    0,  6,    0,    0,   100,   10, 0x00,  FMT_UNSIGNED},
    {"Pan",             "",     15,    5,  26,  19,    6,  9,    0,   -6,     6,    6, 0x00,  "-6~-1\tL%1.0f,-1*v\n0\tC\n1~6\tR%1.0f,v"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    FxSubHeading("LFO"),
    {"LFO Freq",        "Hz",    4,    9,  25,   5,    6, 13,    1,    1,   230,   10, 0x80,  FMT_LFOFREQ},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync",   "",     23,    8,   2,   6,    6,  6,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",             "",     24,    9,  27,   6,    7, 21, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",       "",     25,    7,  25,   8,    6,  9,    0,    0,     9,    9, 0x00,  MENUSTR_BASENOTE2},
    {"Times",           "",     26,    5,  25,   9,    2,  7,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",         "",     16,    9,   2,   0,    1,  7,    0,    0,   100,   50, 0x80,  FMT_DRYWETSTRING},
    {"Source",          "",     17,    7,  25,   1,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",          "",     18,    5,  26,   1,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 37: "Stereo Tremolo"
const SParamDesc TABLE_FXTYPE_trml_1[37] = {
  // name             unit   id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Tremolo"),
    FxFrame(1, 10, 5),
    {"Depth",         "",    11,    5,  25,  12,    6, 12,    0,    0,   100,   40, 0x80,  FMT_UNSIGNED},
    {"Source",        "",    12,    7,  25,  13,    5, 10,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    13,    5,  26,  14,    3, 10,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(2, 1, 4),
    FxSubHeading("LFO"),
    FxFrame(1, 3, 5),
    {"LFO Waveform",  "",     0,    6,  25,   3,    5,  7,    0,    0,     4,    2, 0x80,  "Triangle\nSine\nVintage\nUp\nDown"},
    {"Shape",         "",     1,    5,  26,   4,    0,  7,    0, -100,   100,  -50, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 5),
    {"Phase",         "deg",  2,    5,  26,   5,    0,  5,    0,  -18,    18,    9, 0x00,  FMT_PHASE_10STEP},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"LFO Freq",      "Hz",   3,    9,  25,   6,    6, 13,    1,    1,   230,  170, 0x80,  FMT_LFOFREQ},
    {"Source",        "",     4,    7,  25,   7,    6, 11,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",     5,    9,  26,   8,    4, 11,    0, -115,   115,    0, 0x00,  FMT_AMOUNT1},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync", "",     6,    8,   2,   9,    4,  4,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",           "",     7,    9,  27,   9,    5, 19, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",     "",     8,    7,  25,  11,    4,  7,    0,    0,     9,    6, 0x00,  MENUSTR_BASENOTE2},
    {"Times",         "",     9,    5,  25,  12,    0,  5,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",       "",    14,    9,   2,   0,    1,  7,    0,    0,   100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",        "",    15,    7,  25,   1,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    16,    5,  26,   1,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 38: "TEX Tremolo"
const SParamDesc TABLE_FXTYPE_textrem_1[13] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("TEX Tremolo"),
    FxFrame(1, 10, 5),
    {"Speed",        "Hz",  0,    5,  25,   3,    5, 12,   1,    5, 210,  194, 0x80,  FMT_SPEED_PHS},
    {"Depth",        "",    1,    5,  25,   4,    5, 11,   0,    0, 100,   42, 0x80,  FMT_UNSIGNED},
    {"Spread",       "",    2,    5,  25,   5,    4, 10,   0,    0, 100,    0, 0x80,  FMT_UNSIGNED},
    {"Level Adjust", "",    3,    5,  25,   6,    3,  9,   0,    0,  99,   44, 0x00,  FMT_VALSHIFT1_100},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    4,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    5,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    6,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 39: "Stereo Envelope Tremolo"
const SParamDesc TABLE_FXTYPE_etrml_1[31] = {
  // name            unit   id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Stereo Envelope Tremolo"),
    FxFrame(1, 4, 5),
    FxSubHeading("Envelope"),
    {"Sens",         "",     0,    5,  25,   3,    5, 11,   0,    0, 100,  100, 0x80,  FMT_UNSIGNED},
    {"Shape",        "",     1,    5,  26,   4,    4, 11,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 6, 5),
    FxSubHeading("Tremolo"),
    {"Depth",        "",     7,    5,  25,   9,    4, 10,   0,    0, 100,   60, 0x80,  FMT_UNSIGNED},
    {"Amount",       "",     8,    5,  26,  10,    3, 10,   0, -100, 100,   30, 0x80,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 1, 4),
    FxSubHeading("LFO"),
    FxFrame(1, 3, 4),
    {"LFO Waveform", "",     2,    6,  25,   5,    4,  5,   0,    0,   2,    0, 0x00,  "Triangle\nSine\nVintage"},
    {"Shape",        "",     3,    5,  26,   5,    6, 13,   0, -100, 100,  -50, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    {"Phase",        "deg",  4,    5,  26,   6,    6, 11,   0,  -18,  18,    0, 0x00,  FMT_PHASE_10STEP},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 4),
    {"LFO Freq",     "Hz",   5,    9,  25,   7,    4, 11,   1,    1, 230,  190, 0x80,  FMT_LFOFREQ},
    {"Amount",       "Hz",   6,    9,  26,   8,    4, 11,   0, -115, 115,  -85, 0x80,  FMT_AMOUNT1},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",     9,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    10,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    11,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 40: "Stereo Auto Pan"
const SParamDesc TABLE_FXTYPE_pan_1[37] = {
  // name             unit   id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Auto Pan"),
    FxFrame(1, 10, 5),
    {"Depth",         "",    11,    5,  25,  12,    4, 10,    0,    0,   100,  100, 0x80,  FMT_UNSIGNED},
    {"Source",        "",    12,    7,  25,  13,    3,  8,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    13,    5,  26,  14,    1,  8,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(2, 1, 4),
    FxSubHeading("LFO"),
    FxFrame(1, 3, 5),
    {"LFO Waveform",  "",     0,    6,   2,   3,    5,  5,    0,    0,     1,    1, 0x00,  MENUSTR_TRI_SIN},
    {"Shape",         "",     1,    5,  26,   3,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 5),
    {"Phase",         "deg",  2,    5,  26,   4,    6, 11,    0,  -18,    18,    9, 0x00,  FMT_PHASE_10STEP},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"LFO Freq",      "Hz",   3,    9,  25,   6,    4, 11,    1,    1,   230,   50, 0x80,  FMT_LFOFREQ},
    {"Source",        "",     4,    7,  25,   7,    4,  9,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",     5,    9,  26,   8,    2,  9,    0, -115,   115,    0, 0x00,  FMT_AMOUNT1},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync", "",     6,    8,   2,   9,    2,  2,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",           "",     7,    9,  27,   9,    3, 17, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",     "",     8,    7,  25,  11,    2,  5,    0,    0,     9,    6, 0x00,  MENUSTR_BASENOTE2},
    {"Times",         "",     9,    5,  25,  11,    6, 11,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",       "",    14,    9,   2,   0,    1,  7,    0,    0,   100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",        "",    15,    7,  25,   1,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",    16,    5,  26,   1,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 41: "Stereo Phaser + Tremolo"
const SParamDesc TABLE_FXTYPE_phtr_1[48] = {
  // name              unit   id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Phaser + Tremolo"),
    FxFrame(2, 4, 5),
    FxSubHeading("Phaser"),
    {"Manual",         "",    10,    5,  25,  11,    3,  9,    0,    0,   100,   90, 0x80,  FMT_UNSIGNED},
    {"Resonance",      "",    14,    5,  26,  14,    5, 11,    0,  -50,    50,   20, 0x80,  "-50~50\t-100~100\t%+.0f,v"},
    PARAM_ENTRY_SPACING,
    FxFrame(2, 1, 5),
    {"Wet/Dry",        "",    15,    9,  26,  15,    4, 10,    0,  -50,    50,   25, 0x80,  FMT_DRYWETSTRING2},
    FxFrame(3, 1, 4),
    FxSubHeading("LFO"),
    FxFrame(1, 2, 5),
    {"LFO Phase Type", "",     0,    6,  25,   4,    5,  7,    0,    0,     5,    1, 0x80,  "Phs-Trml\nPhs-Trml Spin\nPhs-Trml LR\nPhs LR-Trml\nPhs LR-Trml Spin\nPhs LR-Trml LR"},
    {"LFO Phase",      "deg",  1,    5,  26,   5,    0,  2,    0,   -2,     2,    2, 0x00,  "-2~2\t-180~180\t%+.0f,v"},
    FxFrame(1, 2, 5),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    {"Depth",          "",    11,    5,  25,  12,    2,  7,    0,    0,    50,   15, 0x80,  "0~50\t0~100\t%.0f,v"},
    {"Source",         "",    12,    7,  25,  13,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",    13,    5,  26,  13,    6, 12,    0,  -50,    50,    0, 0x00,  "-50~50\t-100~100\t%+.0f,v"},
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"LFO Freq",       "Hz",   2,    9,  25,   5,    3, 10,    1,    1,   230,   25, 0x80,  FMT_LFOFREQ},
    {"Source",         "",     3,    7,  25,   6,    3,  8,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",     4,    9,  26,   7,    1,  8,    0, -115,   115,    0, 0x00,  FMT_AMOUNT1},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    FxSubHeading("Tremolo"),
    {"Shape",          "",    16,    5,  26,  16,    3,  9,    0,  -50,    50,   25, 0x00,  "-50~50\t-100~100\t%+.0f,v"},
    FxFrame(1, 3, 4),
    {"Depth",          "",    17,    5,  25,  17,    2,  7,    0,    0,    50,   50, 0x80,  "0~50\t0~100\t%.0f,v"},
    {"Source",         "",    18,    7,  25,  18,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",    19,    5,  26,  18,    6, 12,    0,  -50,    50,    0, 0x00,  "-50~50\t-100~100\t%+.0f,v"},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 4),
    {"BPM/MIDI Sync",  "",     5,    8,   2,   8,    1,  1,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",            "",     6,    9,  27,   8,    2, 16, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",      "",     7,    7,  25,  10,    1,  4,    0,    0,     9,    6, 0x00,  MENUSTR_BASENOTE2},
    {"Times",          "",     8,    5,  25,  10,    5, 10,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",        "",    20,    9,   2,   0,    1,  7,    0,    0,   100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",         "",    21,    7,  25,   1,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",         "",    22,    5,  26,   1,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Type 42: "Stereo Ring Modulator"
const SParamDesc TABLE_FXTYPE_ring_1[43] = {
  // name             unit  id  kind  acc  off  from  to   def   min    max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Stereo Ring Modulator"),
    FxFrame(2, 1, 5),
    FxSubHeading("Ring Modulator"),
    FxFrame(1, 2, 5),
    {"Pre LPF",       "",    0,    5,  25,   3,    5, 11,    0,    0,   100,   70, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 7, 5),
    {"OSC Mode",      "",    1,    6,   2,   4,    4,  4,    0,    0,     1,    0, 0x80,  "Fixed\nNote (Key Follow)"},
    {"Fixed Freq",    "Hz",  2,    9,  25,   4,    5, 12,    0,    0,   228,  120, 0x80,  "0~20\t0~20\t%.0f,v\n21~117\t30~990\t%.0f,v\n118~228\t1~12\t%.2fk,v"},
    {"Source",        "",    3,    7,  25,   5,    5, 10,    0,    0,    37,    9, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "Hz",  4,    9,  26,   6,    3, 10,    0, -114,   114,   55, 0x00,  "-114~-59\t-12~-1\t%+.1fk,v\n-58~-11\t-980~-40\t%+.0f,v\n-10~10\t-20~20\t%+.0f,v\n11~58\t40~980\t%+.0f,v\n59~114\t1~12\t%+.1fk,v"},
    {"Note Offset",   "",    5,    5,  26,   7,    3,  9,    0,  -48,    48,   12, 0x80,  FMT_SIGNED},
    {"Note Fine",     "",    7,    5,  26,   8,    2,  9,    0, -100,   100,    0, 0x80,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 5),
    {"Direct Mix",    "",   24,    5,  25,  19,    5, 11,    0,    0,   100,    0, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 7, 5),
    {"LFO Depth",     "",   16,    5,  25,  16,    2,  8,    0,    0,   100,    0, 0x80,  FMT_UNSIGNED},
    {"Source",        "",   17,    7,  25,  17,    1,  6,    0,    0,    37,   10, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",   18,    5,  26,  17,    7, 14,    0, -100,   100,  100, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"LFO Freq",      "Hz",  8,    9,  25,  10,    2,  9,    1,    1,   230,   25, 0x80,  FMT_LFOFREQ},
    {"Source",        "",    9,    7,  25,  11,    2,  7,    0,    0,    37,   10, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "Hz", 10,    9,  26,  12,    0,  7,    0, -115,   115,   80, 0x00,  FMT_AMOUNT1},
    FxFrame(1, 5, 4),
    {"BPM/MIDI Sync", "",   11,    8,   2,  13,    0,  0,    0,    0,     1,    0, 0x80,  "Off\nOn"},
    {"BPM",           "",   12,    9,  27,  13,    1, 15, 3999, 3999, 30000, 3999, 0x00,  FMT_MIDITEMPO},
    {"Base Note",     "",   13,    7,  25,  15,    0,  3,    0,    0,     9,    6, 0x00,  MENUSTR_BASENOTE2},
    {"Times",         "",   14,    5,  25,  15,    4,  9,    1,    1,    32,    1, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",       "",   19,    9,   2,   0,    1,  7,    0,    0,   100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",        "",   20,    7,  25,   1,    0,  5,    0,    0,    37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",        "",   21,    5,  26,   1,    6, 13,    0, -100,   100,    0, 0x00,  FMT_SIGNED},
};

// Effect types 20 to 28: drive, amplifier and preamp models.
// Entries are in display order; the rows' columns are those of SParamDesc:
// name, unit, id, kind, accessor kind, byte offset, first and last bit,
// default, minimum, maximum, initial, flags, value format.

#include "catalogue/FxFormats.h"
#include "catalogue/FxTypes.h"

namespace {

// The position of a name is the value it stands for, as the Type rows of types 23 and 24 run from
// 0 to 6 over these seven names. Their initial value 4 therefore means VALVE2, the fifth name.
// Blocks store only the number, so moving a name or inserting one before the end changes the amp
// that stored blocks show. Both rows keep the value in three bits (5 to 7), which leaves room for
// one more name, 7; adding it means raising the maximum from 6 in both tables.
constexpr char MENUSTR_BASS_AMPTYPE[] = "LA STUDIO\nJAZZ COMBO\nGOLD PANEL\nSCOOPED\nVALVE2\nVALVE\nCLASSIC";
// Ten names for values 0 to 9 of the Type row of type 21, whose maximum has to stay the number of
// names less one. Stored blocks hold the position, so a new name belongs at the end. The row's
// four bits (5 to 8) could count to 15. The bar in "AZURE CAB|AZURE" separates two spellings of
// one entry and does not start a new one: that line is value 6, and HARBOR after it is 7. The bass
// cabinets have a separate list of twelve names, so the same number means another cabinet there.
constexpr char MENUSTR_GUITAR_CABTYPE[] =
    "CEDAR\n"
    "CEDAR QUAD\n"
    "BASALT\n"
    "BASALT WIDE\n"
    "COBALT CAB\n"
    "INDIGO CAB\n"
    "AZURE CAB|AZURE\n"
    "HARBOR\n"
    "HARBOR HEAVY\n"
    "PRAIRIE";

}  // namespace

// Type 20: "Overdrive/Hi-Gain Wah"
const SParamDesc TABLE_FXTYPE_od_1[47] = {
  // name                  unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Overdrive/Hi-Gain Wah"),
    FxFrame(1, 10, 5),
    {"Wah",                "",    0,    8,   2,   3,    5,  5,   0,    0,   1,    0, 0x80,  "Off\nOn"},
    {"Source",             "",    1,    7,  25,   3,    6, 11,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Switch Mode",        "",    2,    6,   2,   4,    4,  4,   0,    0,   1,    1, 0x00,  FMT_SWMODE},
    PARAM_ENTRY_SPACING,
    {"Sweep Range",        "",    3,    5,  26,   4,    5,  9,   0,  -10,  10,  -10, 0x00,  FMT_SIGNED},
    {"Source",             "",    4,    7,  25,   5,    2,  7,   0,    0,  37,   10, 0x80,  FMTSTR_DYNMODSRC},
    PARAM_ENTRY_SPACING,
    {"Drive Mode",         "",    5,    6,   2,   6,    0,  0,   0,    0,   1,    0, 0x80,  "Overdrive\nHi-Gain"},
    {"Drive",              "",    6,    5,  25,   6,    1,  7,   1,    1, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Pre Low Cut",        "",    7,    5,  25,   7,    0,  3,   0,    0,  10,    5, 0x00,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 4, 5),
    {"Output Level",       "",    8,    5,  25,   7,    4,  9,   0,    0,  50,   10, 0x80,  FMT_UNSIGNED},
    {"Source",             "",    9,    7,  25,   8,    2,  7,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",             "",   10,    5,  26,   9,    0,  6,   0,  -50,  50,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 6, 5),
    FxSubHeading("Low"),
    {"Cutoff",             "Hz", 11,    5,  25,   9,    7, 12,   0,    0,  49,    4, 0x00,  FMT_CUTOFF4},
    {"Gain",               "dB", 12,    5,  26,  10,    5, 10,   0,  -18,  18,   12, 0x80,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    FxSubHeading("Mid1"),
    {"Cutoff",             "Hz", 13,    5,  25,  11,    3,  8,   1,    1,  63,   30, 0x00,  FMT_CUTOFF1},
    {"Q",                  "",   14,    5,  25,  12,    1,  6,   0,    0,  60,    5, 0x00,  "0~24\t0.5~2.9\t%.1f,v\n25~60\t3~10\t%.1f,v"},
    {"Gain",               "dB", 15,    5,  26,  12,    7, 12,   0,  -18,  18,    3, 0x80,  FMT_SIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 5, 4),
    FxSubHeading("Mid2"),
    {"Cutoff",             "Hz", 16,    5,  25,  13,    5, 10,   0,    0,  55,   37, 0x00,  FMT_CUTOFF2},
    {"Q",                  "",   17,    5,  25,  14,    3,  8,   0,    0,  60,   35, 0x00,  "0~24\t0.5~2.9\t%.1f,v\n25~60\t3~10\t%.1f,v"},
    {"Gain",               "dB", 18,    5,  26,  15,    1,  6,   0,  -18,  18,  -13, 0x80,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 7),
    {"Direct Mix",         "",   19,    5,  25,  15,    7, 12,   0,    0,  50,    0, 0x80,  FMT_UNSIGNED},
    {"Speaker Simulation", "",   20,    8,  25,  16,    5,  5,   0,    0,   1,    1, 0x80,  "Off\nOn"},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 7, 4),
    {"Wet/Dry",            "",   21,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",             "",   22,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",             "",   23,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 21: "Stereo Guitar Cabinet"
const SParamDesc TABLE_FXTYPE_gcab_1[11] = {
  // name       unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Stereo Guitar Cabinet"),
    FxFrame(1, 10, 4),
    {"Trim",    "",    3,    5,  25,   2,    6, 12,   0,    0, 100,  100, 0x80,  FMT_UNSIGNED},
    {"Type",    "",    4,    6,  25,   3,    5,  8,   0,    0,   9,    0, 0x80,  MENUSTR_GUITAR_CABTYPE},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry", "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",  "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",  "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 22: "Stereo Bass Cabinet"
const SParamDesc TABLE_FXTYPE_bcab_1[11] = {
  // name       unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Stereo Bass Cabinet"),
    FxFrame(1, 10, 4),
    {"Trim",    "",    3,    5,  25,   2,    6, 12,   0,    0, 100,  100, 0x80,  FMT_UNSIGNED},
    {"Type",    "",    4,    6,  25,   3,    5,  8,   0,    0,  11,    0, 0x80,  MENUSTR_BASS_CABTYPE},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry", "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",  "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",  "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 23: "Bass Amp Model"
const SParamDesc TABLE_FXTYPE_bamp_1[29] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Bass Amp Model"),
    FxFrame(1, 2, 5),
    {"Type",         "",    3,    6,  25,   3,    5,  7,   0,    0,   6,    4, 0x80,  MENUSTR_BASS_AMPTYPE},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 8, 5),
    {"Volume",       "",    4,    5,  25,   4,    0,  6,   0,    0, 100,   35, 0x80,  FMT_UNSIGNED},
    {"Source",       "",    5,    7,  25,   4,    7, 12,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    6,    5,  26,   5,    5, 12,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    {"Bass",         "",    7,    5,  25,   6,    5, 11,   0,    0, 100,   60, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Middle",       "",    8,    5,  25,   7,    4, 10,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Middle Range", "",    9,    5,  25,   8,    3,  5,   0,    0,   4,    2, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    {"Treble",       "",   10,    5,  25,   8,    6, 12,   0,    0, 100,   70, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Presence",     "",   11,    5,  25,   9,    5, 11,   0,    0, 100,   80, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 24: "Bass Amp Model + Cabinet"
const SParamDesc TABLE_FXTYPE_bampcab_1[34] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(4, 1, 0),
    FxLabel("Bass Amp Model + Cabinet"),
    FxFrame(1, 2, 5),
    {"Amp Type",     "",    3,    6,  25,   3,    5,  7,   0,    0,   6,    4, 0x80,  MENUSTR_BASS_AMPTYPE},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 8, 5),
    {"Volume",       "",    4,    5,  25,   4,    0,  6,   0,    0, 100,   35, 0x80,  FMT_UNSIGNED},
    {"Source",       "",    5,    7,  25,   4,    7, 12,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    6,    5,  26,   5,    5, 12,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    {"Bass",         "",    7,    5,  25,   6,    5, 11,   0,    0, 100,   60, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Middle",       "",    8,    5,  25,   7,    4, 10,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Middle Range", "",    9,    5,  25,   8,    3,  5,   0,    0,   4,    2, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 2, 4),
    {"Treble",       "",   10,    5,  25,   8,    6, 12,   0,    0, 100,   70, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_SPACING,
    FxFrame(1, 3, 4),
    {"Presence",     "",   11,    5,  25,   9,    5, 11,   0,    0, 100,   80, 0x80,  FMT_UNSIGNED},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Cabinet On",   "",   12,    8,   2,  10,    4,  4,   0,    0,   1,    1, 0x80,  "Off\nOn"},
    {"Cabinet Type", "",   13,    6,  25,  10,    5,  8,   0,    0,  11,    5, 0x80,  MENUSTR_BASS_CABTYPE},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 25: "Treble Booster"
const SParamDesc TABLE_FXTYPE_treblebooster_1[12] = {
  // name       unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(2, 1, 0),
    FxLabel("Treble Booster"),
    FxFrame(1, 10, 5),
    {"Drive",   "",    0,    5,  25,   3,    5, 11,   1,    0,  99,   66, 0x80,  FMT_VALSHIFT1_100},
    {"Level",   "",    1,    5,  25,   4,    4, 10,   1,    0, 100,   60, 0x80,  FMT_UNSIGNED},
    {"Tone",    "",    2,    5,  25,   5,    3,  9,   1,    0,  99,   55, 0x80,  FMT_VALSHIFT1_100},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry", "",    3,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",  "",    4,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",  "",    5,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 26: "Tube PreAmp Modeling"
const SParamDesc TABLE_FXTYPE_tubepre_1[26] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Tube PreAmp Modeling"),
    FxFrame(1, 10, 4),
    FxSubHeading("Tube 1"),
    {"Low Cut",      "Hz",  3,    5,  25,   3,    5, 11,   0,    0, 104,    3, 0x80,  FMT_TUBE_LOWCUT},
    {"High Cut",     "Hz",  4,    5,  25,   4,    4, 10,   0,    0, 101,   96, 0x80,  FMT_TUBE_HIGHCUT},
    {"Gain",         "dB",  5,    9,  26,   5,    3,  9,   0,  -48,  48,    0, 0x80,  "-48~48\t-24~24\t%+.1f,v"},
    {"Saturation",   "%",   6,    5,  25,   6,    2,  8,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Bias",         "",    7,    5,  25,   7,    1,  7,   0,    0, 100,   30, 0x80,  FMT_UNSIGNED},
    {"Phase",        "",    8,    6,   2,   8,    0,  0,   0,    0,   1,    1, 0x80,  "Normal\nWet Invert"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    FxSubHeading("Tube 2"),
    {"Low Cut",      "Hz",  9,    5,  25,   8,    1,  7,   0,    0, 104,    3, 0x80,  FMT_TUBE_LOWCUT},
    {"High Cut",     "Hz", 10,    5,  25,   9,    0,  6,   0,    0, 101,  100, 0x80,  FMT_TUBE_HIGHCUT},
    {"Gain",         "dB", 11,    9,  26,   9,    7, 13,   0,  -48,  48,    0, 0x80,  "-48~48\t-24~24\t%+.1f,v"},
    {"Saturation",   "%",  12,    5,  25,  10,    6, 12,   0,    0, 100,   11, 0x80,  FMT_UNSIGNED},
    {"Bias",         "",   13,    5,  25,  11,    5, 11,   0,    0, 100,   40, 0x80,  FMT_UNSIGNED},
    {"Output Level", "dB", 14,    9,  26,  12,    4, 11, -96,  -96,   0,   -1, 0x80,  "-96~0\t-48~0\t%+.1f,v"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 27: "Stereo Tube PreAmp Modeling"
const SParamDesc TABLE_FXTYPE_stubepre_1[26] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Stereo Tube PreAmp Modeling"),
    FxFrame(1, 10, 4),
    FxSubHeading("Tube 1"),
    {"Low Cut",      "Hz",  3,    5,  25,   3,    5, 11,   0,    0, 104,    3, 0x80,  FMT_TUBE_LOWCUT},
    {"High Cut",     "Hz",  4,    5,  25,   4,    4, 10,   0,    0, 101,   96, 0x80,  FMT_TUBE_HIGHCUT},
    {"Gain",         "dB",  5,    9,  26,   5,    3,  9,   0,  -48,  48,    0, 0x80,  "-48~48\t-24~24\t%+.1f,v"},
    {"Saturation",   "%",   6,    5,  25,   6,    2,  8,   0,    0, 100,   50, 0x80,  FMT_UNSIGNED},
    {"Bias",         "",    7,    5,  25,   7,    1,  7,   0,    0, 100,   30, 0x80,  FMT_UNSIGNED},
    {"Phase",        "",    8,    6,   2,   8,    0,  0,   0,    0,   1,    1, 0x80,  "Normal\nWet Invert"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    FxSubHeading("Tube 2"),
    {"Low Cut",      "Hz",  9,    5,  25,   8,    1,  7,   0,    0, 104,    3, 0x80,  FMT_TUBE_LOWCUT},
    {"High Cut",     "Hz", 10,    5,  25,   9,    0,  6,   0,    0, 101,  100, 0x80,  FMT_TUBE_HIGHCUT},
    {"Gain",         "dB", 11,    9,  26,   9,    7, 13,   0,  -48,  48,    0, 0x80,  "-48~48\t-24~24\t%+.1f,v"},
    {"Saturation",   "%",  12,    5,  25,  10,    6, 12,   0,    0, 100,   11, 0x80,  FMT_UNSIGNED},
    {"Bias",         "",   13,    5,  25,  11,    5, 11,   0,    0, 100,   40, 0x80,  FMT_UNSIGNED},
    {"Output Level", "dB", 14,    9,  26,  12,    4, 11, -96,  -96,   0,   -1, 0x80,  "-96~0\t-48~0\t%+.1f,v"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

// Type 28: "Mic Modeling + PreAmp"
const SParamDesc TABLE_FXTYPE_micpre_1[22] = {
  // name            unit  id  kind  acc  off  from  to  def   min  max  init  flags  format
    FxFrame(3, 1, 0),
    FxLabel("Mic Modeling + PreAmp"),
    FxFrame(1, 10, 4),
    FxSubHeading("Mic"),
    {"Type",         "",    3,    6,  25,   3,    5,  8,   0,    0,   8,    0, 0x80,  MENUSTR_MICTYPE},
    {"Position",     "",    4,    6,  25,   4,    1,  2,   0,    0,   3,    0, 0x80,  MENUSTR_MICPOSITION},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    FxSubHeading("Tube"),
    {"Low Cut",      "Hz",  5,    5,  25,   4,    3,  9,   0,    0, 104,    0, 0x80,  FMT_TUBE_LOWCUT},
    {"High Cut",     "Hz",  6,    5,  25,   5,    2,  8,   0,    0, 101,  101, 0x80,  FMT_TUBE_HIGHCUT},
    {"Gain",         "dB",  7,    9,  26,   6,    1,  7,   0,  -48,  48,    0, 0x80,  "-48~48\t-24~24\t%+.1f,v"},
    {"Saturation",   "%",   8,    5,  25,   7,    0,  6,   0,    0, 100,   11, 0x80,  FMT_UNSIGNED},
    {"Bias",         "",    9,    5,  25,   7,    7, 13,   0,    0, 100,   30, 0x80,  FMT_UNSIGNED},
    {"Output Level", "dB", 10,    9,  26,   8,    6, 13, -96,  -96,   0,    0, 0x80,  "-96~0\t-48~0\t%+.1f,v"},
    PARAM_ENTRY_NEXTLINE,
    PARAM_ENTRY_SPACING,
    FxFrame(1, 10, 4),
    {"Wet/Dry",      "",    0,    9,   2,   0,    1,  7,   0,    0, 100,  100, 0x80,  FMT_DRYWETSTRING},
    {"Source",       "",    1,    7,  25,   1,    0,  5,   0,    0,  37,    0, 0x00,  FMTSTR_DYNMODSRC},
    {"Amount",       "",    2,    5,  26,   1,    6, 13,   0, -100, 100,    0, 0x00,  FMT_SIGNED},
};

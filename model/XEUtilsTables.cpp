// The constant tables of the naming functions and of the copy-scale command,
// in the order and spelling of the instrument's lists.

#include "model/XEUtilsTables.h"

namespace XEUtils::tables {

// Note n is named by its pitch class (sharps only) and the octave n / 12 - 1.
const char* const kStrNote[kNoteCount] = {
    "C-1", "C#-1", "D-1", "D#-1", "E-1", "F-1", "F#-1", "G-1", "G#-1", "A-1", "A#-1", "B-1",
    "C0", "C#0", "D0", "D#0", "E0", "F0", "F#0", "G0", "G#0", "A0", "A#0", "B0",
    "C1", "C#1", "D1", "D#1", "E1", "F1", "F#1", "G1", "G#1", "A1", "A#1", "B1",
    "C2", "C#2", "D2", "D#2", "E2", "F2", "F#2", "G2", "G#2", "A2", "A#2", "B2",
    "C3", "C#3", "D3", "D#3", "E3", "F3", "F#3", "G3", "G#3", "A3", "A#3", "B3",
    "C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4",
    "C5", "C#5", "D5", "D#5", "E5", "F5", "F#5", "G5", "G#5", "A5", "A#5", "B5",
    "C6", "C#6", "D6", "D#6", "E6", "F6", "F#6", "G6", "G#6", "A6", "A#6", "B6",
    "C7", "C#7", "D7", "D#7", "E7", "F7", "F#7", "G7", "G#7", "A7", "A#7", "B7",
    "C8", "C#8", "D8", "D#8", "E8", "F8", "F#8", "G8", "G#8", "A8", "A#8", "B8",
    "C9", "C#9", "D9", "D#9", "E9", "F9", "F#9", "G9",
};

const char* const kProgramBankString[kProgramBankCount] = {
    "A", "B", "C", "D", "GM", "g(1)", "g(2)", "g(3)", "g(4)", "g(5)", "g(6)", "g(7)", "g(8)",
    "g(9)", "g(d)",
};

const char* const kCombiBankString[kCombiBankCount] = {"A", "B", "C"};

// Program bank ids by position in the program bank list (4 and 5 are no banks).
const int32_t kProgramBankIDs[kProgramBankCount] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

const char* const kCategoryNames[kCategoryCount] = {
    "Keyboard", "Strings/Brass/Woodwind", "Guitar", "Bass & Bass Split",
    "Synth", "Lead & Solo Split", "Drum/Mallet/Hits", "USER",
};

// Pure major and pure minor (scale types 1 and 2), by note and by key.
const int8_t major_tbl[kScaleNotes] = {40, -35, 50, 80, 5, 35, -40, 45, -30, 0, 85, 10};
const int8_t major_off_tbl[kScaleNotes] = {0, -30, 45, -40, 35, 5, 80, 50, -35, 40, 10, 85};
const int8_t minor_tbl[kScaleNotes] = {40, 125, 50, 80, 5, 35, 120, 45, 75, 0, 85, 10};
const int8_t minor_off_tbl[kScaleNotes] = {0, 75, 45, 120, 35, 5, 80, 50, 125, 40, 10, 85};

// Rows for scale types 3 (Arabic) to 8 (Pelog).
const int8_t s_akcRomScale[kRomScaleRows][kScaleNotes] = {
    {0, 0, 0, 0, -52, 0, 0, 0, 0, 0, 0, -52},
    {0, 14, 4, -6, 8, -2, 12, 2, 16, 6, -4, 10},
    {0, -10, -8, -6, -10, -2, -12, -4, -8, -12, -4, -8},
    {0, -9, -7, -6, -13, -2, -9, -3, -8, -10, -4, -12},
    {0, 0, 63, 0, 0, -14, 0, 39, 0, 75, 0, 0},
    {0, 0, -33, 0, 12, 37, 0, -17, 0, 35, 0, 0},
};

// Scale type 9 (Stretch), one entry per note.
const int8_t s_akcStretch[kNoteCount] = {
    -12, -12, -12, -12, -11, -11, -11, -11, -10, -10, -10, -10, -9, -9, -9, -9,
    -8, -8, -8, -8, -7, -7, -7, -7, -6, -6, -6, -6, -5, -5, -5, -5,
    -4, -4, -4, -4, -3, -3, -3, -3, -2, -2, -2, -2, -2, -1, -1, -1,
    -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1,
    0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2,
    2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7,
    7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11,
    11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15,
};

}  // namespace XEUtils::tables

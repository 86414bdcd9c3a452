/*
 * Pairs the multisample category names with their range sizes by index, and finds a multisample's
 * category by summing the counts of the table its set selects.
 */
#include "editor/browsers/MultisampleCategories.h"

#include "editor/browsers/CategoryRanges.h"

const char* const mscatlist[kMultisampleCategoryCount] = {
    "Keyboard", "Organ",          "Mallet/Bell", "Woodwind",    "Brass", "Choir", "String", "Guitar",
    "Bass",     "Ethnic Plucked", "Synth Wave",  "Single Wave", "PXWF",  "SE 1",  "SE 2",   "Drum Wave",
};

const int32_t mscatnumitems_mono[kMultisampleCategoryCount] = {
    24,  // Keyboard         0-23
    24,  // Organ           24-47
    18,  // Mallet/Bell     48-65
    24,  // Woodwind        66-89
    11,  // Brass           90-100
    10,  // Choir          101-110
    8,   // String         111-118
    20,  // Guitar         119-138
    17,  // Bass           139-155
    9,   // Ethnic Plucked 156-164
    40,  // Synth Wave     165-204
    18,  // Single Wave    205-222
    30,  // PXWF           223-252
    36,  // SE 1           253-288
    36,  // SE 2           289-324
    35,  // Drum Wave      325-359
};

// Every range here is empty, so no value falls in one and each stereo multisample gets -1.
const int32_t mscatnumitems_stereo[kMultisampleCategoryCount] = {};

// Mono multisample 100 passes the range ends 24, 48, 66 and 90, then lies below 101: category 4,
// Brass.
int32_t getMultisampleCategory(int32_t set, int32_t v) {
  if (set == 0) return browsers::CategoryOfValue(mscatnumitems_mono, v);
  if (set == 1) return browsers::CategoryOfValue(mscatnumitems_stereo, v);
  return -1;
}

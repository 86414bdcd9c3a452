#include "editor/browsers/DrumSampleCategories.h"

#include "editor/browsers/CategoryRanges.h"

const char* const dscatlist[kDrumSampleCategoryCount] = {
    "BD Normal",    "BD Dance",    "SD Normal", "SD Dance",  "Tom",
    "HH Normal",    "HH Dance",    "Crash/Ride", "Orchestral", "Perc. Normal",
    "Perc. Dance",  "Industry",    "Voice",     "SE",
};

const int32_t dscatnumitems_mono[kDrumSampleCategoryCount] = {
    25,  // BD Normal      0-24
    32,  // BD Dance      25-56
    41,  // SD Normal     57-97
    44,  // SD Dance      98-141
    36,  // Tom          142-177
    20,  // HH Normal    178-197
    30,  // HH Dance     198-227
    24,  // Crash/Ride   228-251
    7,   // Orchestral   252-258
    93,  // Perc. Normal 259-351
    37,  // Perc. Dance  352-388
    7,   // Industry     389-395
    29,  // Voice        396-424
    58,  // SE           425-482
};

const int32_t dscatnumitems_stereo[kDrumSampleStereoCategoryCount] = {};

int32_t getDrumsampleCategory(int32_t set, int32_t v) {
  if (set == 0) return browsers::CategoryOfValue(dscatnumitems_mono, v);
  if (set == 1) return browsers::CategoryOfValue(dscatnumitems_stereo, v);
  return -1;
}

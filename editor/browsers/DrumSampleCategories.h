#pragma once
// The drum-sample categories of the drum-sample picker's menu: the mono
// samples lie in fourteen consecutive ranges from sample 0; the stereo set
// has no categorised samples.

#include <cstdint>

inline constexpr int32_t kDrumSampleCategoryCount = 14;
inline constexpr int32_t kDrumSampleStereoCategoryCount = 16;

extern const char* const dscatlist[kDrumSampleCategoryCount];
extern const int32_t dscatnumitems_mono[kDrumSampleCategoryCount];
extern const int32_t dscatnumitems_stereo[kDrumSampleStereoCategoryCount];

// The category of sample v in set 0 (mono) or 1 (stereo); -1 for another set
// or a sample outside every range.
int32_t getDrumsampleCategory(int32_t set, int32_t v);

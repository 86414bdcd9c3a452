#pragma once
// The multisample categories of the multisample picker's menu: the mono
// multisamples lie in sixteen consecutive ranges from 0; the stereo set has
// no categorised multisamples.

#include <cstdint>

inline constexpr int32_t kMultisampleCategoryCount = 16;

extern const char* const mscatlist[kMultisampleCategoryCount];
extern const int32_t mscatnumitems_mono[kMultisampleCategoryCount];
extern const int32_t mscatnumitems_stereo[kMultisampleCategoryCount];

// The category of multisample v in set 0 (mono) or 1 (stereo); -1 for
// another set or a multisample outside every range.
int32_t getMultisampleCategory(int32_t set, int32_t v);

#pragma once
// The effect categories of the effect picker's menu: the effect types lie in
// twelve consecutive ranges from type 0; the last one, the double-size
// effects, is offered only to slots whose type range reaches above 119.

#include <cstdint>

inline constexpr int32_t kFxCategoryCount = 12;
// A slot whose type range ends at or below this is not offered the last
// category.
inline constexpr int32_t kMaxTypeWithoutDoubleSizeMenu = 119;

extern const char* const sTheFxCatList[kFxCategoryCount];
extern const int32_t numCategoryItems[kFxCategoryCount];

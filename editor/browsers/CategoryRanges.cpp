/*
 * Works out category ranges by adding up the per-category counts, so the tables need no stored
 * start values.
 */
#include "editor/browsers/CategoryRanges.h"

#include <algorithm>

namespace browsers {

int32_t CategoryOfValue(std::span<const int32_t> counts, int32_t value) {
  if (value < 0) return -1;
  int32_t end = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    end += counts[i];
    if (value < end) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t FirstValueOfCategory(std::span<const int32_t> counts, int32_t index) {
  int32_t first = 0;
  // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
  // number.
  const size_t n = std::min(counts.size(), static_cast<size_t>(std::max(index, 0)));
  for (size_t i = 0; i < n; ++i) first += counts[i];
  return first;
}

}  // namespace browsers

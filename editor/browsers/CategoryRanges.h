#pragma once
// The category tables of the value pickers give how many consecutive values
// each category holds, the first category starting at value 0.

#include <cstdint>
#include <span>

namespace browsers {

// The index of the category whose range holds value, or -1 (a negative value,
// or one past the last range).
int32_t CategoryOfValue(std::span<const int32_t> counts, int32_t value);
// The first value of category index (the sum of the counts before it); the
// end of the last range for an index past the table.
int32_t FirstValueOfCategory(std::span<const int32_t> counts, int32_t index);

}  // namespace browsers

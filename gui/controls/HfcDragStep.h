#pragma once
// The linear drag of the framework's value controls: each pixel the pointer
// moves up adds a factor (the step, or 1 with shift) to the drag value.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// A drag value that is not a multiple of the factor is first cut back to one
// (the remainder keeps the dividend's sign); when the pointer moved down one
// factor is added back, so that the first pixel either way lands on the
// neighbouring multiple. Then (anchorY - y) factors are added.
inline int HfcStepDrag(int value, int factor, int anchorY, int y) {
  if (factor != 0 && value % factor != 0) {
    value -= value % factor;
    if (y > anchorY) value += factor;
  }
  const int64_t next = static_cast<int64_t>(value) + static_cast<int64_t>(anchorY - y) * factor;
  return static_cast<int>(std::clamp<int64_t>(next, INT_MIN, INT_MAX));
}

// The whole steps of an accumulated drag, rounded down: none for a step
// that is not above 0, and within the int range however far the drag went.
inline int HfcFloorSteps(float accumulator, float step) {
  if (!(step > 0.0f)) return 0;
  const double steps = std::floor(static_cast<double>(accumulator) / static_cast<double>(step));
  if (!(steps == steps)) return 0;
  return static_cast<int>(std::clamp(steps, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

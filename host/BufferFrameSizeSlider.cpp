/*
 * Converts between slider positions and buffer sizes; both conversions take their last position
 * from BufferFrameSize_GetSliderMaxValue, so the ends agree.
 */
#include "host/BufferFrameSizeSlider.h"

namespace {
constexpr int32_t kStep = 64;
}

int32_t BufferFrameSize_GetSliderMaxValue(int32_t min, int32_t max) {
  const bool minOnStep = min % kStep == 0;
  const bool maxOnStep = max % kStep == 0;
  // With 100 and 1000, lo is 128 and hi 960: 13 steps, plus one for each off-step end, gives 15.
  const int32_t lo = minOnStep ? min : kStep * ((min + kStep) / kStep);
  const int32_t hi = maxOnStep ? max : max - ((max - kStep) % kStep);
  const int32_t extra = (minOnStep ? 0 : 1) + (maxOnStep ? 0 : 1);
  return (hi - lo) / kStep + extra;
}

int32_t BufferFrameSize_SliderValueToBufferSize(int32_t min, int32_t max, int32_t position) {
  if (position <= 0) return min;
  if (position >= BufferFrameSize_GetSliderMaxValue(min, max)) return max;
  return (min / kStep) * kStep + kStep * position;
}

int32_t BufferFrameSize_BufferSizeToSliderValue(int32_t min, int32_t max, int32_t frames) {
  if (frames <= min) return 0;
  if (frames >= max) return BufferFrameSize_GetSliderMaxValue(min, max);
  // Rounds up: with min 100, 130 frames give 3 - 1 = 2, which maps back to 192.
  return (frames + kStep - 1) / kStep - min / kStep;
}

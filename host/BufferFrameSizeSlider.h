#pragma once
// The buffer-size slider's steps: 64 frames apart, with the device's own
// minimum and maximum as the first and last step when they are not
// multiples of 64. Position 0 is the minimum, the last position the maximum.
// All divisions truncate.

#include <cstdint>

// The last position (the slider runs 0..this).
int32_t BufferFrameSize_GetSliderMaxValue(int32_t min, int32_t max);
int32_t BufferFrameSize_SliderValueToBufferSize(int32_t min, int32_t max, int32_t position);
// A size between two steps goes to the step above it.
int32_t BufferFrameSize_BufferSizeToSliderValue(int32_t min, int32_t max, int32_t frames);

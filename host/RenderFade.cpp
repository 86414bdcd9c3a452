/*
 * Scales rendered buffers by a gain that moves one step per buffer; the whole state travels in one
 * 64-bit word, which Begin replaces and Apply swaps only if unchanged.
 */
#include "host/RenderFade.h"

#include <bit>

uint64_t CRenderFade::Pack(State s) {
  return uint64_t(std::bit_cast<uint32_t>(s.gain)) | (uint64_t(s.fading) << 32) | (uint64_t(s.toStart) << 33);
}

CRenderFade::State CRenderFade::Unpack(uint64_t word) {
  return State{std::bit_cast<float>(static_cast<uint32_t>(word)), ((word >> 32) & 1) != 0, ((word >> 33) & 1) != 0};
}

void CRenderFade::Begin(float step, bool toStart) {
  // Stored before the state, so a render call that sees the new fade also reads its step.
  mStep.store(step);
  mState.store(Pack(State{toStart ? 0.0f : 1.0f, true, toStart}));
}

void CRenderFade::Apply(float* const* buffers, uint32_t bufferCount, uint32_t frames) {
  const uint64_t word = mState.load();
  State s = Unpack(word);
  if (!s.fading) return;
  for (uint32_t b = 0; b < bufferCount; ++b) {
    for (uint32_t f = 0; f < frames; ++f) buffers[b][f] *= s.gain;
  }
  const float step = mStep.load();
  if (s.toStart) {
    s.gain += step;
    // With a step of 0.4 the buffers get 0, 0.4 and 0.8; then 1.2 ends the fade.
    if (s.gain > 1.0f) s.fading = false;
  } else {
    s.gain -= step;
    if (s.gain < 0.0f) s.gain = 0.0f;  // silent until the device stops
  }
  // A fade begun meanwhile on the main thread wins over this step.
  uint64_t expected = word;
  mState.compare_exchange_strong(expected, Pack(s));
}

#pragma once
// The gain fade around playback: the main thread begins a fade-in or a
// fade-out, the render thread applies the gain to every rendered sample and
// steps it once per buffer. The state is one atomic word, so a fade begun
// while a buffer is being faded is never overwritten by that buffer's step.

#include <atomic>
#include <cstdint>

class CRenderFade {
public:
  // Main thread. A fade-in starts silent and ends once the gain passes 1.0;
  // a fade-out starts at 1.0 and holds at 0.0.
  void BeginIn(float step) { Begin(step, true); }
  void BeginOut(float step) { Begin(step, false); }

  float Gain() const { return Unpack(mState.load()).gain; }
  bool Fading() const { return Unpack(mState.load()).fading; }

  // Render thread: multiplies the buffers by the gain, then steps it.
  void Apply(float* const* buffers, uint32_t bufferCount, uint32_t frames);

private:
  struct State {
    float gain = 1.0f;
    bool fading = false;
    bool toStart = false;
  };
  static uint64_t Pack(State s);
  static State Unpack(uint64_t word);
  void Begin(float step, bool toStart);

  std::atomic<uint64_t> mState{Pack(State{})};
  std::atomic<float> mStep{0.0f};
};

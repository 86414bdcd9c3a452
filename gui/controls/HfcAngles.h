#pragma once
// Angles of the round controls (knobs, the multi-tap display), in radians.

#include <numbers>

namespace hfcangle {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
// One degree.
inline constexpr float kDegree = kPi / 180.0f;

}  // namespace hfcangle

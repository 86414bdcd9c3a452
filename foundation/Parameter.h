#pragma once
// Mappings between the host's normalised automation values (0 to 1) and the
// integer values of the instrument's parameters. All arithmetic is in single
// precision; float to integer conversions truncate toward zero.

#include <cstdint>

class CParameter {
public:
  // (value - low) / (high - low)
  static float Regulate(float value, float low, float high) { return (value - low) / (high - low); }

  // (high - low) * x + low
  static float Convert(float x, float low, float high) { return (high - low) * x + low; }

  // base + truncate(count * x), the step limited to 0 ... count - 1.
  static int32_t Quantize(float x, int32_t count, int32_t base) {
    return base + Step(static_cast<float>(count) * x, count);
  }

  // True when x is not below 0.5 (a NaN counts as on).
  static bool SwitchOn(float x) { return !(x < 0.5f); }

  // (value - base) / (count - 1), the step limited to 0 ... count - 1. A range
  // of one value (or none) gives 0.
  static float RegulateFromInt(int32_t value, int32_t count, int32_t base) {
    if (count <= 1) return 0.0f;
    int64_t k = static_cast<int64_t>(value) - base;
    if (k < 0) k = 0;
    if (k > count - 1) k = count - 1;
    return static_cast<float>(k) / static_cast<float>(count - 1);
  }

  // The inverse of RegulateFromInt: base + truncate(count * x - 1 / (2 * count)),
  // the step limited to 0 ... count - 1. Exact round trip for count <= 4096.
  static int32_t QuantizeToInt(float x, int32_t count, int32_t base) {
    const float n = static_cast<float>(count);
    return base + Step(n * x - 1.0f / (2.0f * n), count);
  }

private:
  // truncate(scaled) limited to 0 ... count - 1, limited before converting so
  // that a NaN or a huge value from the host never reaches the conversion.
  static int32_t Step(float scaled, int32_t count) {
    if (count <= 1 || !(scaled > 0.0f)) return 0;
    if (scaled >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int32_t>(scaled);
  }
};

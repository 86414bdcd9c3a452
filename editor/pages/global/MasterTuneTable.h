#pragma once
// The frequency of the tuning reference A for each master-tune setting.

// Hz for master tune -50 ... +50 cents (index cents + 50): 440 × 2^(c / 1200)
// rounded to two decimals.
inline constexpr int kMasterTuneLowest = -50;
inline constexpr int kMasterTuneHighest = 50;
extern const float kMasterTuneHz[kMasterTuneHighest - kMasterTuneLowest + 1];

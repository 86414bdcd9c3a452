#pragma once
// Envelopes and LFOs of a program's oscillator part, and the conversions the
// copy commands use between layouts of different kinds. Each conversion
// writes the destination bytes it maps and leaves the others.

#include <cstdint>

namespace Z52407 {

struct CHUNK_PITCHEG { uint8_t bytes[26]; };
struct CHUNK_COMMONLFO { uint8_t bytes[23]; };
struct CHUNK_LFO { uint8_t bytes[26]; };
struct CHUNK_FILTEREG { uint8_t bytes[34]; };
struct CHUNK_AMPEG { uint8_t bytes[33]; };

// The common part, from the first byte of the oscillator part.
struct CHUNK_PROGCOMMON {
  static constexpr uint32_t kPitchEG = 28;
  static constexpr uint32_t kCommonLFO = 56;
  uint8_t bytes[96];

  CHUNK_PITCHEG& PitchEG() { return *reinterpret_cast<CHUNK_PITCHEG*>(bytes + kPitchEG); }
  CHUNK_COMMONLFO& CommonLFO() {
    return *reinterpret_cast<CHUNK_COMMONLFO*>(bytes + kCommonLFO);
  }
  void SetPitchEG(const CHUNK_FILTEREG& source);
  void SetPitchEG(const CHUNK_AMPEG& source);
  void SetCommonLFO(const CHUNK_LFO& source);
};

// One oscillator, 380 bytes; oscillator k starts at byte 96 + 380 k of the
// oscillator part.
struct CHUNK_SINGLEPCMOSC {
  static constexpr uint32_t kLFO1 = 48;
  static constexpr uint32_t kLFO2 = 76;
  static constexpr uint32_t kFilterEG = 216;
  static constexpr uint32_t kAmpEG = 280;
  uint8_t bytes[380];

  CHUNK_LFO& LFO1() { return *reinterpret_cast<CHUNK_LFO*>(bytes + kLFO1); }
  CHUNK_LFO& LFO2() { return *reinterpret_cast<CHUNK_LFO*>(bytes + kLFO2); }
  CHUNK_FILTEREG& FilterEG() { return *reinterpret_cast<CHUNK_FILTEREG*>(bytes + kFilterEG); }
  CHUNK_AMPEG& AmpEG() { return *reinterpret_cast<CHUNK_AMPEG*>(bytes + kAmpEG); }
  void SetLFO1(const CHUNK_COMMONLFO& source);
  void SetLFO2(const CHUNK_COMMONLFO& source);
  void SetFilterEG(const CHUNK_AMPEG& source);
  void SetFilterEG(const CHUNK_PITCHEG& source);
  void SetAmpEG(const CHUNK_PITCHEG& source);
  void SetAmpEG(const CHUNK_FILTEREG& source);
};

}  // namespace Z52407

#pragma once
// Realistic data for the block archive's tests and benchmark, built from
// fixed seeds so that both see the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ArchiveSamples {

constexpr size_t kProgramSize = 1496;
constexpr size_t kProgramsPerBank = 128;  // a bank: 191,488 bytes

// Program records that share their layout and fall into a few families, with
// varied names and parameter values.
std::vector<uint8_t> ProgramBank(size_t programs = kProgramsPerBank);

// English-like text with punctuation and line breaks.
std::vector<uint8_t> Text(size_t size);

// Stretches of records, text, zero runs, ramps, 16-bit tables and random bytes.
std::vector<uint8_t> Mixed(size_t size);

std::vector<uint8_t> Random(size_t size, uint32_t seed);

}  // namespace ArchiveSamples

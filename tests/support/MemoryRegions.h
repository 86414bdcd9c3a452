#pragma once
// The instrument's memory as a user tells it apart: the global data, the drum
// kits, the arpeggio patterns, each program and combination bank, the songs
// and the two current sounds. Tests compare each region before and after what
// a host or the editor did, and name the one that changed.

#include <cstdint>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "tests/support/SimulatedInstrument.h"

namespace testsupport {

struct SMemoryRegion {
  const char* name;
  uint32_t offset;
  uint32_t size;
};

inline constexpr SMemoryRegion kMemoryRegions[] = {
    {"global data", Z52407::layout::kGlobalOffset, Z52407::layout::kGlobalSize},
    {"drum kits", Z52407::layout::kDrumKitOffset, Z52407::layout::kDrumKitBytes},
    {"arpeggio patterns", Z52407::layout::kArpPatternOffset, Z52407::layout::kArpPatternBytes},
    {"program bank A", Z52407::layout::kProgramBankOffset, Z52407::layout::kProgramBankSize},
    {"program bank B", Z52407::layout::kProgramBankOffset + Z52407::layout::kProgramBankSize,
     Z52407::layout::kProgramBankSize},
    {"program bank C", Z52407::layout::kProgramBankOffset + 2 * Z52407::layout::kProgramBankSize,
     Z52407::layout::kProgramBankSize},
    {"program bank D", Z52407::layout::kProgramBankOffset + 3 * Z52407::layout::kProgramBankSize,
     Z52407::layout::kProgramBankSize},
    {"combination bank A", Z52407::layout::kCombiBankOffset, Z52407::layout::kCombiBankSize},
    {"combination bank B", Z52407::layout::kCombiBankOffset + Z52407::layout::kCombiBankSize,
     Z52407::layout::kCombiBankSize},
    {"combination bank C", Z52407::layout::kCombiBankOffset + 2 * Z52407::layout::kCombiBankSize,
     Z52407::layout::kCombiBankSize},
    {"songs", Z52407::layout::kSongBankOffset, Z52407::layout::kSongBankBytes},
    {"current program", Z52407::layout::kCurrentProgramOffset, Z52407::layout::kProgramSize},
    {"current combination", Z52407::layout::kCurrentCombiOffset, Z52407::layout::kCombiSize},
};

// What the instrument holds in each region, in the order above.
inline std::vector<CSimulatedInstrument::Bytes> Memory(const CSimulatedInstrument& instrument) {
  std::vector<CSimulatedInstrument::Bytes> memory;
  for (const SMemoryRegion& region : kMemoryRegions) {
    memory.push_back(instrument.ReadImage(region.offset, region.size));
  }
  return memory;
}

}  // namespace testsupport

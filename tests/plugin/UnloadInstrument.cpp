// The simulated instrument for the unload loop (UnloadLoop.cpp), as a module
// of its own that the loop loads after the plug-in and unloads before it:
// both use the bundle's MIDI system library, loaded once, so the instrument
// sits on the virtual system the plug-in finds, and once both are unloaded
// nothing holds that library any more. Test time runs while the instrument
// lives (the connection's pauses pass at once), so that a run takes moments.
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TestTime.h"

namespace {

struct SPlanted {
  testsupport::CTestTime time;
  testsupport::CPassingTimeouts passing{time.Clock()};
  CSimulatedInstrument instrument;
};

}  // namespace

#define PV_UNLOAD_EXPORT extern "C" __attribute__((visibility("default")))

// Test time and the instrument, its memory filled from the seed, until
// UprootInstrument.
PV_UNLOAD_EXPORT void* PlantInstrument(uint32_t seed) {
  auto* planted = new SPlanted;
  planted->instrument.FillImage(seed);
  return planted;
}

// Whether the instrument received this short message.
PV_UNLOAD_EXPORT int InstrumentHeard(void* planted, uint8_t status, uint8_t data1, uint8_t data2) {
  const std::vector<uint8_t> wanted{status, data1, data2};
  for (const CSimulatedInstrument::Bytes& m : static_cast<SPlanted*>(planted)->instrument.Received()) {
    if (m == wanted) return 1;
  }
  return 0;
}

// Whether a program bank's dump has reached the instrument: a bank is on its
// way.
PV_UNLOAD_EXPORT int InstrumentTakesABank(void* planted) {
  for (const CSimulatedInstrument::Bytes& m : static_cast<SPlanted*>(planted)->instrument.Received()) {
    if (m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXDump && m[7] == Z52407::kDumpProgramBank) return 1;
  }
  return 0;
}

// The instrument leaves the MIDI system, and the system's clock is its own
// again.
PV_UNLOAD_EXPORT void UprootInstrument(void* planted) { delete static_cast<SPlanted*>(planted); }

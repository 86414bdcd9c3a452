#pragma once
// Switches of the software setup stored where the remote-instrument object
// reads them when it starts (the user's preferences), so that a test decides
// what the host's song holds before the object exists.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/PreferencesStore.h"
#include "sections/SetupSectionImpl.h"

namespace testsupport {

inline bool StoreSetupSwitches(std::initializer_list<std::pair<const char*, int64_t>> switches) {
  platform::CPreferencesStore prefs(CSetupSectionImpl::kPreferencesDomain);
  for (const auto& [key, value] : switches) prefs.Set(key, value);
  return prefs.Synchronize();
}

// A short song: program bank A and the current program, and the drum kits
// when asked (the factory setup puts everything into the song).
inline bool StoreShortSong(bool drumKits) {
  return StoreSetupSwitches({{"Filter.AllSw", 0},
                             {"Filter.ProgBSw", 0},
                             {"Filter.ProgCSw", 0},
                             {"Filter.ProgDSw", 0},
                             {"Filter.CombiSw", 0},
                             {"Filter.MultiSw", 0},
                             {"Filter.DrumkitSw", drumKits ? 1 : 0},
                             {"Filter.ArpPatSw", 0}});
}

}  // namespace testsupport

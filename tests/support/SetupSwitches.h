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

}  // namespace testsupport

/*
 * Swaps interface tables with a music unit through one record: the host's goes in and the unit's
 * comes back in the same record.
 */
#include "host/VelmorHostInterface.h"

IVELMORVST_velmorvstinterface1* VelmorHostInterface::InitializeForHost(platform::IMusicUnit* unit,
                                                                       VelmorHostInterface* host) {
  if (unit == nullptr) return nullptr;
  SInterfaceExchange record;
  record.host = host;
  // Stays null if the unit accepts but fills in nothing.
  record.unit = nullptr;
  record.version = kInterfaceExchangeVersion;
  if (unit->SetInterfaceExchange(&record) != platform::kMusicUnitOk) return nullptr;
  return record.unit;
}

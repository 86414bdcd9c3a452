#pragma once
// The host's side of the interface exchanged with the music unit: the host's
// table and the constants, and the exchange itself.

#include "platform/MusicUnit.h"
#include "platform/UnitInterfaceTables.h"

class VelmorHostInterface : public IVELMORHOST_velmorvstinterface1, public CONSTANT_velmorvstinterface1 {
public:
  // Hands host's table to the unit and answers the unit's table: null when
  // there is no unit, the unit refuses the exchange or leaves its table out.
  static IVELMORVST_velmorvstinterface1* InitializeForHost(platform::IMusicUnit* unit, VelmorHostInterface* host);
};

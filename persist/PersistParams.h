#pragma once
// The arguments of one load or save of the native stream.

#include "model/RemoteSynthLayout.h"
#include "persist/PersistTypes.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SetupRecord.h"

#include <cstdint>

namespace Z52407 {

class CPackedBlocks;

struct PERSISTPARAMS {
  FTYPE type;      // a load sets it to the kind it found
  uint32_t index;  // program or combination bank, drum kit, or pattern number 5-644
  CHUNK_REMOTESYNTH* image;
  FXBFILTERINFO filter;  // what a filtered set holds; a load puts the stored one here
  RTCSTAT rtcState;      // a load of all data or a filtered set puts the stored one here
  // When set, a save writes saveMode in place of the image's mode byte, so
  // that the image itself never has to change for a save.
  bool hasSaveMode;
  uint8_t saveMode;
  // When set, a save writes these program bytes in place of the image's
  // current program, again without the image having to change.
  const uint8_t* saveCurrentProgram;
  // When set, a save of a filtered set takes its packed blocks from here,
  // and a load keeps there the packed blocks it expanded.
  CPackedBlocks* packedBlocks = nullptr;
};

}  // namespace Z52407

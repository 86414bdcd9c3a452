/*
 * Hands a reported change to the section its kind selects, tagged as coming from the instrument so
 * that section can tell it from a local edit; both combination modes share one section.
 */
#include "sections/ParamChangeSections.h"

void SParamChangeSections::Take(uint8_t kind, int32_t id, int32_t value) const {
  switch (kind) {
    case eModeCombiPlay:
    case eModeCombiEdit: combi.OnRcvMIDIParam(id, value, eChgSourceRemoteParam); break;
    case eModeProgPlay: progPlay.OnRcvMIDIParam(id, value, eChgSourceRemoteParam); break;
    case eModeProgEdit: progEdit.OnRcvMIDIParam(id, value, eChgSourceRemoteParam); break;
    case eModeMulti: multi.OnRcvMIDIParam(id, value, eChgSourceRemoteParam); break;
    case eModeGlobal: global.OnRcvMIDIParam(id, value, eChgSourceRemoteParam); break;
    default: break;
  }
}

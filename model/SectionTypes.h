#pragma once
// The small value types that travel with every section operation: the mode byte,
// the origin of a change and the record of a mode change.

#include <cstdint>

// The instrument's mode, the editor's section selector and the mode byte of the
// parameter changes a section sends. 5 and 7 select nothing.
enum eMode : uint8_t {
  eModeCombiPlay = 0,
  eModeCombiEdit = 1,
  eModeProgPlay = 2,
  eModeProgEdit = 3,
  eModeMulti = 4,
  eModeGlobal = 6,
  eModeDrumKit = 8,
  eModeArpPattern = 9,
  eModeExtControl = 10,
  eModeSetup = 11,
  eModeNoSend = 255,  // as a section's mode byte: the section never sends
};

// Who caused a change. Whether a put reaches the instrument is decided by the
// put's send flag alone; hooks use the source to avoid echoing the instrument.
enum eChgSource : int32_t {
  eChgSourceEditor = 0,
  eChgSourceRemoteParam = 2,   // a parameter change received from the instrument
  eChgSourceEditorMIDI = 4,    // the editor's own keyboard and wheels, outgoing
  eChgSourceRemoteMIDI = 5,    // a channel message received from the instrument
  eChgSourceHostMIDI = 6,      // MIDI from the host, outgoing
};

// Flags of PutParamIEx and PutParamSEx.
enum : uint32_t {
  kPutNotify = 0x0001,
  kPutSend = 0x0002,
  kPutOverride = 0x8000,  // write even a parameter marked disabled or read-only
  kPutDefault = 255,      // what PutParamI and PutParamS pass: notify and send
};

// Descriptor state flags that refuse a put without kPutOverride.
enum : uint32_t {
  kParamDisabled = 0x1,
  kParamReadOnly = 0x2,
  kParamHidden = 0x4,
  // Shown greyed and refusing puts.
  kParamDisabledLocked = kParamDisabled | kParamReadOnly,
};

// A program's oscillator mode.
enum : int32_t {
  kOscModeSingle = 0,
  kOscModeDouble = 1,
  kOscModeDrums = 2,
};

// Section events, posted through the owner's dispatcher and delivered to the
// sinks on the main thread.
enum : int32_t {
  kSectionEventReinitialized = 1,  // argument 0
  kSectionEventParamProps = 2,     // argument: the parameter id
  kSectionEventParamValue = 3,     // argument: the parameter id
};

namespace Z52407 {

// Passed to a section's reinitialised hook when the instrument changed mode;
// a null record means the section's data was replaced.
struct SModeChangeInfo {
  uint8_t previousMode;
  uint8_t newMode;
  uint8_t modeChange;  // 1 for a mode change reported by the instrument
};

}  // namespace Z52407

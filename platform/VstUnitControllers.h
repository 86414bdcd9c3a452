#pragma once
// The hardware controllers as the music unit over a VST plug-in serves them
// (the unit's side of the controller slots of UnitInterfaceTables.h):
//
// - Channel: the instrument's global MIDI channel, which the plug-in tells
//   through its vendor-specific call (kUnitAskGlobalChannel); 0 while it
//   knows none. When it changes while controllers are attached, the host is
//   asked to move them to it.
// - Knobs: controller knob 1-8 (function 03, a relative turn of -64..63
//   detents) moves the plug-in's automation parameter 0-7 by that many of the
//   parameter's steps; the plug-in sends the change on to the instrument.
// - Display and lights, for each attached controller of the first or second
//   kind: LCD 1-3 show the current program's name (8 characters each), LCD 4
//   its number ("Prog 012"), LCD 5-8 nothing; the light of knob k (LED id
//   k-1) shows its parameter's level, 0-31, lit (state 0). They are sent when
//   a controller is attached and whenever the program, its name or a level
//   changes. The Ht48zP controller, which has no knobs or display, is only
//   noted.
//
// Knob turns come on the MIDI receive thread; everything else on the main
// thread. The turns touch only the plug-in's parameter calls, which hosts
// make from any thread.

#include "platform/AudioFormat.h"
#include "platform/Midi.h"
#include "platform/UnitInterfaceTables.h"
#include "platform/Vst2Abi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The plug-in's vendor-specific call (index, value) that answers the
// instrument's global MIDI channel plus one; 0 when it knows none.
constexpr int32_t kUnitAskGlobalChannel = static_cast<int32_t>(FourCharCode("PVgc"));
constexpr intptr_t kUnitAskGlobalChannelValue = 0;

constexpr int32_t kUnitKnobCount = 8;
constexpr int32_t kUnitLightLevels = 32;

class CVstUnitControllers {
public:
  explicit CVstUnitControllers(vst2::AEffect* effect);

  void SetHost(IVELMORHOST_velmorvstinterface1* host) { mHost = host; }

  // Main thread.
  int32_t Channel();
  void Attach(int32_t kind, MidiRef source);
  void Detach(MidiRef source);
  // Sends what changed (the unit's idle step); true while controllers are
  // attached, whose displays follow the plug-in at every step.
  bool Idle();

  // MIDI receive thread: knob id 1-8 turned by delta detents.
  void Turn(int32_t id, int32_t delta);

private:
  struct SController {
    MidiRef source = 0;
    int32_t kind = 0;
    bool shown = false;  // the display and lights were sent since it came
  };
  struct SShown {
    int32_t program = -1;
    std::string name;
    std::array<int32_t, kUnitKnobCount> levels{};
  };

  intptr_t Send(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr);
  SShown Current();
  void Show(SController& controller, const SShown& now, bool everything);

  vst2::AEffect* mEffect;
  IVELMORHOST_velmorvstinterface1* mHost = nullptr;
  std::vector<SController> mControllers;
  SShown mShown;
  int32_t mChannel = -1;
  // Each knob's step, read on the main thread for the receive thread.
  std::array<std::atomic<float>, kUnitKnobCount> mSteps;
};

}  // namespace platform

#include "platform/MidiSystemChoice.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/AlsaMidi.h"
#include "platform/VirtualMidi.h"

namespace platform {
namespace {

// The process's one sequencer client, opened on first use; null (with the
// reason in why) when there is no sequencer.
AlsaMidi* TheAlsaMidi(std::string* why) {
  static std::string reason;
  static const std::unique_ptr<AlsaMidi> alsa = AlsaMidi::Open(&reason);
  *why = reason;
  return alsa.get();
}

}  // namespace

IMidiSystem& ChooseMidiSystem(const char* choice, std::ostream& log) {
  if (choice != nullptr && std::string(choice) == "virtual") return VirtualMidi::Instance();
  std::string why;
  if (AlsaMidi* alsa = TheAlsaMidi(&why)) return *alsa;
  log << "pocketVERSAL: no ALSA sequencer (" << why << "); MIDI reaches the virtual system only" << std::endl;
  return VirtualMidi::Instance();
}

IMidiSystem& MidiSystem() {
  static IMidiSystem& system = ChooseMidiSystem(std::getenv("PV_MIDI"), std::cerr);
  return system;
}

}  // namespace platform

/*
 * Checks which MIDI system ChooseMidiSystem returns for a choice string and what it writes to the
 * log. Systems are told apart by comparing addresses with VirtualMidi::Instance().
 */
#include "platform/MidiSystemChoice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/VirtualMidi.h"

namespace platform {
namespace {

TEST(MidiSystemChoice, VirtualWhenAsked) {
  std::ostringstream log;
  EXPECT_EQ(&VirtualMidi::Instance(), &ChooseMidiSystem("virtual", log));
  EXPECT_EQ("", log.str());
  // The tests run with it chosen.
  const char* env = std::getenv("PV_MIDI");
  if (env != nullptr && std::string(env) == "virtual") {
    EXPECT_EQ(&VirtualMidi::Instance(), &MidiSystem());
  }
}

TEST(MidiSystemChoice, OtherwiseTheSequencerOrOneLineSayingWhyNot) {
  // Null stands for no choice made. The cast gives both list elements one type, which the braced
  // list needs.
  for (const char* choice : {static_cast<const char*>(nullptr), "alsa"}) {
    std::ostringstream log;
    IMidiSystem& system = ChooseMidiSystem(choice, log);
    // Either outcome passes, so the test runs with or without a sequencer; only the fallback to
    // the virtual system must explain itself.
    if (&system != &VirtualMidi::Instance()) {
      EXPECT_EQ("", log.str());
      continue;
    }
    const std::string line = log.str();
    EXPECT_EQ(1, std::count(line.begin(), line.end(), '\n')) << line;
    EXPECT_NE(std::string::npos, line.find("no ALSA sequencer (")) << line;
    // Where the device is missing, the line names it.
    if (access("/dev/snd/seq", F_OK) != 0) {
      EXPECT_NE(std::string::npos, line.find("/dev/snd/seq")) << line;
    }
  }
}

}  // namespace
}  // namespace platform

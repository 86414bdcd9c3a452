// The plug-in's MIDI in a test host, against the simulated instrument: what
// the host's track plays reaches the instrument once the plug-in has
// connected and synchronised, and what the instrument plays reaches the host
// when the setup asks for it.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/SetupSwitches.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using Bytes = CSimulatedInstrument::Bytes;

using PluginMidi = testsupport::PluginHostTest;

// The names the threads of this process carry now.
std::set<std::string> ThreadNames() {
  std::set<std::string> names;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return names;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  closedir(tasks);
  return names;
}

// A user tells the plug-in's threads apart in top -H or a debugger: the
// router's worker, the link's sender, the MIDI system's receiver and the
// message thread each carry a name of their own, not the host's.
TEST_F(PluginMidi, ThePluginsThreadsCarryTheirNames) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const std::set<std::string> names = ThreadNames();
  for (const char* name : {"pv-midi-router", "pv-link-sender", "pv-midi-receive", "pv-messages"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST_F(PluginMidi, TheHostsNotesReachTheInstrumentAfterConnecting) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  // Nothing of the host's reaches the instrument while the connection
  // synchronises; from its end on, every block's notes do, in order.
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const std::vector<Msg> notes = {
      {0x91, 60, 100}, {0x91, 64, 90}, {0x81, 60, 0}, {0x91, 67, 80}, {0x81, 64, 0}, {0x81, 67, 0}};
  Play(effect, notes);
  std::vector<Bytes> wanted;
  for (const auto& n : notes) wanted.push_back({n[0], n[1], n[2]});
  EXPECT_TRUE(Eventually([&] { return ReceivedInOrder(instrument, wanted); }, 10));
}

TEST_F(PluginMidi, AProgramChangeLaterInTheBlockReachesTheInstrumentAfterTheNote) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const size_t before = instrument.Received().size();
  CHostEvents events({{0x90, 60, 100, 500}, {0xB0, 0, 0, 900}, {0xB0, 32, 1, 901}, {0xC0, 9, 0, 1000},
                      {0x80, 60, 0, 1010}});
  effect.Send(kEffProcessEvents, 0, 0, events.List());
  float left[1024], right[1024];
  float* outputs[2] = {left, right};
  effect.effect->processReplacing(effect.effect, nullptr, outputs, 1024);
  // The instrument hears the note, then the selection, then the note-off.
  size_t note = 0, program = 0, off = 0;
  // A bank select ends the block's pass: the rest comes with the next blocks.
  ASSERT_TRUE(Eventually([&] {
    Play(effect, {});
    const auto received = instrument.Received();
    note = program = off = 0;
    for (size_t i = before; i < received.size(); ++i) {
      const Bytes& m = received[i];
      if (m == Bytes{0x90, 60, 100} && note == 0) note = i;
      if (m == Bytes{0xC0, 9} && program == 0) program = i;
      if (m == Bytes{0x80, 60, 0} && off == 0) off = i;
    }
    return note != 0 && program != 0 && off != 0;
  }, 30));
  EXPECT_LT(note, program);
  EXPECT_LT(program, off);
}

TEST_F(PluginMidi, TheInstrumentsNotesReachTheHostWhenTheSetupAsksForIt) {
  ASSERT_TRUE(testsupport::StoreSetupSwitches({{"PlugInMIDIOut", 1}}));
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  instrument.PanelSend({0x92, 48, 70});
  instrument.PanelSend({0x82, 48, 0});
  instrument.PanelSend({0xF8});  // system messages never reach the host
  const std::vector<Msg> wanted = {{0x92, 48, 70}, {0x82, 48, 0}};
  EXPECT_TRUE(Eventually([&] {
    Play(effect, {});
    const auto midi = host.MidiFromPlugin();
    return std::search(midi.begin(), midi.end(), wanted.begin(), wanted.end()) != midi.end();
  }, 30));
  for (const Msg& m : host.MidiFromPlugin()) EXPECT_LT(m[0], 0xF0);
}

}  // namespace

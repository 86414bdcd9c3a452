// The plug-in's MIDI in a test host, against the simulated instrument: what
// the host's track plays reaches the instrument once the plug-in has
// connected and synchronised.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using Bytes = CSimulatedInstrument::Bytes;

using PluginMidi = testsupport::PluginHostTest;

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

}  // namespace

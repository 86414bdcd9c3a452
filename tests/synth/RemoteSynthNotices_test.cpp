// Every kind of notice the object raises, whether it starts on the main
// thread (connection, audition, utility) or from what the simulated
// instrument sends on its panel (volume, mode, sound, bank list, channel
// message, sequencer state), reaches the observers on the main thread.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;

namespace {

TEST(RemoteSynthNotices, EveryKindReachesTheSinksOnTheMainThread) {
  RemoteSynthFixture f;
  CRemoteSynthImpl& synth = *f.synth;
  CSimulatedInstrument& panel = *f.instrument;
  const auto arrived = [&](const char* kind) {
    return RemoteSynthFixture::Pump([&] { return !f.recorder.Of(kind).empty(); });
  };
  const struct {
    const char* kind;
    std::function<void()> raise;
  } cases[] = {
      {"connection", [&] { ASSERT_TRUE(synth.Connect(false, false)); }},
      {"volume", [&] { panel.PanelSend({0xF0, 0x7F, 0x00, 0x04, 0x01, 0x40, 0x00, 0xF7}); }},
      {"sound", [&] { panel.PanelSend({0xC0, 5}); }},
      {"banks", [&] { ASSERT_EQ(0, synth.GetRemoteMidi()->SendProgDumpReq(eBankB, -1)); }},
      {"midi", [&] { panel.PanelSend({0x90, 60, 100}); }},
      {"audition", [&] { ASSERT_TRUE(synth.BeginAudition(eAudCurrentSound)); ASSERT_TRUE(synth.EndAudition(true)); }},
      {"begin", [&] { synth.BeginUtility(); }},
      {"end", [&] { synth.EndUtility(true); }},
      {"mode", [&] { panel.PanelModeChange(eModeMulti); }},
      {"seq", [&] { panel.PanelSend({0xFA}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    c.raise();
    ASSERT_TRUE(arrived(c.kind));
  }
  for (const auto& notice : f.recorder.notices) {
    EXPECT_EQ(std::this_thread::get_id(), notice.thread) << notice.kind;
  }
  EXPECT_EQ(0x2000, f.recorder.Of("volume")[0].a);
  EXPECT_EQ(eModeMulti, f.recorder.Of("mode").back().a);
  EXPECT_EQ(1, f.recorder.Of("seq")[0].a);
  EXPECT_EQ(eModeProgPlay, f.recorder.Of("banks")[0].a);
  EXPECT_EQ(1 << 8 | 0xFF, f.recorder.Of("banks")[0].b);
}

}  // namespace

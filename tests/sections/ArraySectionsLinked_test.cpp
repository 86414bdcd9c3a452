// The drum-kit, arpeggio-pattern and global sections against the simulated
// instrument: the exact messages their puts and selections produce, and the
// instrument's own changes arriving in the right record with a notice.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "sections/ArpPatSectionImpl.h"
#include "sections/DrumKitSectionImpl.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalSectionImpl.h"
#include "sections/SoundTables.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

namespace layout = Z52407::layout;
using Bytes = CSimulatedInstrument::Bytes;

// How many messages of a function the instrument has received.
size_t CountOf(const CSimulatedInstrument& instrument, uint8_t function) {
  size_t n = 0;
  for (const Bytes& m : instrument.Received()) n += m.size() > 6 && m[6] == function;
  return n;
}

// Waits until the instrument has received count messages of the function and
// answers the last of them.
Bytes Received(const CSimulatedInstrument& instrument, uint8_t function, size_t count) {
  EXPECT_TRUE(platform::RunUntil([&] { return CountOf(instrument, function) >= count; }, 10000000));
  Bytes last;
  for (const Bytes& m : instrument.Received())
    if (m.size() > 6 && m[6] == function) last = m;
  return last;
}

TEST(DrumKitSectionLinked, ExactMessagesBothWays) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  auto& section = *static_cast<CDrumKitSectionImpl*>(synth.GetDrumKits());
  RecordingSectionSink sink;
  section.AdviseSink(&sink);
  synth.GetRemoteMidi()->SendModeChange(eModeDrumKit);

  // Kit 33 (bank byte 0x40, kit byte 1), key 60: the announcement, then pan 100.
  section.Select(33, 60);
  EXPECT_EQ(Received(instrument, 0x53, 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x53, 60, 0x40, 0x01, 0x00, 0x02,
                   0x00, 0x00, 0x00, 0x00, 60, 0xF7}));
  section.PutParamI(60 * 256 + 10, 100);
  EXPECT_EQ(Received(instrument, 0x53, 2),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x53, 60, 0x40, 0x01, 0x00, 0x0A,
                   0x00, 0x00, 0x00, 0x00, 100, 0xF7}));
  // The bus select Off of key 61 leaves as 12.
  section.PutParamI(61 * 256 + DRUMKIT_SUB_BUS, 6);
  Received(instrument, 0x53, 3);
  EXPECT_EQ(instrument.DrumkitParamValue(33, 61, DRUMKIT_SUB_BUS), 12);

  // The panel: another key's pan of the selected kit, then a value of kit 40.
  instrument.PanelDrumkitParamChange(33, 62, 10, 7);
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 62 * 256 + 10) > 0; },
                                 10000000));
  EXPECT_EQ(section.GetParamI(62 * 256 + 10), 7);
  EXPECT_EQ(std::this_thread::get_id(), sink.events.back().thread);
  instrument.PanelDrumkitParamChange(40, 1, 11, 12);
  ASSERT_TRUE(platform::RunUntil([&] { return section.GetSelection().index == 40u; }, 10000000));
  uint8_t* kit40 = synth.Image() + layout::kDrumKitOffset + 40 * DRUMKIT_SIZE;
  EXPECT_EQ(kit40[85 + DRUMKIT_KEY_SIZE] & 0x1F, 12) << "the instrument's code for Off";
  EXPECT_EQ(section.GetParamI(1 * 256 + DRUMKIT_SUB_BUS), 6);
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(CountOf(instrument, 0x53), 3u) << "nothing is sent back";
  section.UnadviseSink(&sink);
}

TEST(ArpPatternSectionLinked, ExactMessagesBothWays) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  ASSERT_EQ(eModeCombiPlay, synth.PutMode(eModeCombiPlay));
  auto& arp = *static_cast<CArpPatSectionImpl*>(synth.GetArpPatterns());
  RecordingSectionSink sink;
  arp.AdviseSink(&sink);
  synth.GetRemoteMidi()->SendModeChange(eModeArpPattern);
  const size_t globalChanges = CountOf(instrument, 0x41);

  // User pattern 600: the combination's pattern becomes 605, sent as global 0x5400.
  arp.Select(605, 0);
  EXPECT_EQ(Received(instrument, 0x41, globalChanges + 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x06, 0x00, 0x54, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x04, 0x5D, 0xF7}));
  // Step 12's gate 80.
  arp.PutParamI(12 * 256 + 0x07, 80);
  EXPECT_EQ(Received(instrument, 0x54, 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x54, 0x00, 0x04, 0x58, 12, 0x00,
                   0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 80, 0xF7}));

  instrument.PanelArpPatternParamChange(600, 0x08, 3, 127, 0);
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 3 * 256 + 8) > 0; },
                                 10000000));
  EXPECT_EQ(arp.GetParamI(3 * 256 + 8), 127);
  uint8_t* user600 = synth.Image() + layout::kArpPatternOffset + 600 * ARPPATTERN_SIZE;
  EXPECT_EQ(user600[40 + 8 * 3 + 2], 127);
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(CountOf(instrument, 0x54), 1u) << "nothing is sent back";
  arp.UnadviseSink(&sink);
}

TEST(GlobalSectionLinked, TheSoundsArpeggiatorFromThePanel) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  ASSERT_EQ(eModeCombiPlay, synth.PutMode(eModeCombiPlay));
  Z52407::ISection& global = *synth.GetGlobal();
  auto& arp = *static_cast<CArpPatSectionImpl*>(synth.GetArpPatterns());
  uint8_t* image = synth.Image();
  platform::RunPending();
  RecordingSectionSink sink, arpSink;
  global.AdviseSink(&sink);
  arp.AdviseSink(&arpSink);
  instrument.PanelParamChange(eModeGlobal, 0x5401, 3);
  instrument.PanelParamChange(eModeGlobal, 0x5400, 12);
  ASSERT_TRUE(platform::RunUntil(
      [&] {
        return sink.Count(kSectionEventParamValue, 0x5400) > 0 &&
               arpSink.Count(kSectionEventReinitialized) > 0;
      },
      10000000));
  EXPECT_EQ((image[layout::kCurrentCombiOffset + 630] >> 2) & 7, 3);
  EXPECT_EQ(image[layout::kCurrentCombiOffset + 628], 12);
  EXPECT_EQ(sink.Count(kSectionEventParamValue, 0x5401), 1u);
  EXPECT_EQ(arp.GetCurSel(), 12u) << "the pattern section follows";
  platform::RunPending();
  // Once as the global section follows its pattern id, once as the object
  // re-reads the pattern after a received pattern change.
  EXPECT_EQ(arpSink.Count(kSectionEventReinitialized), 2u);
  global.UnadviseSink(&sink);
  arp.UnadviseSink(&arpSink);
}

}  // namespace

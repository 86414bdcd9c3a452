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
#include "tests/support/LinkedArrayInstrument.h"
#include "tests/support/LinkedInstrument.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionTestHelpers.h"
#include "tests/support/TestRemoteSynth.h"

namespace {

namespace layout = Z52407::layout;
using Bytes = CSimulatedInstrument::Bytes;

// How many messages of a function the instrument has received.
size_t CountOf(CLinkedArrayInstrument& linked, uint8_t function) {
  size_t n = 0;
  for (const Bytes& m : linked.Instrument().Received()) n += m.size() > 6 && m[6] == function;
  return n;
}

// Waits until the instrument has received count messages of the function and
// answers the last of them.
Bytes Received(CLinkedArrayInstrument& linked, uint8_t function, size_t count) {
  EXPECT_TRUE(platform::RunUntil([&] { return CountOf(linked, function) >= count; }, 10000000));
  Bytes last;
  for (const Bytes& m : linked.Instrument().Received())
    if (m.size() > 6 && m[6] == function) last = m;
  return last;
}

TEST(DrumKitSectionLinked, ExactMessagesBothWays) {
  CLinkedArrayInstrument linked;
  ASSERT_TRUE(linked.Connected());
  TestRemoteSynth host(linked.Link());
  CDrumKitSectionImpl section;
  section.Init(&host, host.Image() + layout::kDrumKitOffset, nullptr);
  RecordingSectionSink sink;
  section.AdviseSink(&sink);
  linked.Link()->SendModeChange(eModeDrumKit);

  // Kit 33 (bank byte 0x40, kit byte 1), key 60: the announcement, then pan 100.
  section.Select(33, 60);
  EXPECT_EQ(Received(linked, 0x53, 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x53, 60, 0x40, 0x01, 0x00, 0x02,
                   0x00, 0x00, 0x00, 0x00, 60, 0xF7}));
  section.PutParamI(60 * 256 + 10, 100);
  EXPECT_EQ(Received(linked, 0x53, 2),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x53, 60, 0x40, 0x01, 0x00, 0x0A,
                   0x00, 0x00, 0x00, 0x00, 100, 0xF7}));
  // The bus select Off of key 61 leaves as 12.
  section.PutParamI(61 * 256 + DRUMKIT_SUB_BUS, 6);
  Received(linked, 0x53, 3);
  EXPECT_EQ(linked.Instrument().DrumkitParamValue(33, 61, DRUMKIT_SUB_BUS), 12);

  // The panel: another key's pan of the selected kit, then a value of kit 40.
  linked.RouteDrumKits([&](uint32_t kit, uint32_t key, int32_t parameter, int32_t value) {
    section.OnRcvMIDIGlobalArrayParam(static_cast<int32_t>(key * 256) + parameter, kit, value,
                                      eChgSourceRemoteParam);
  });
  linked.Instrument().PanelDrumkitParamChange(33, 62, 10, 7);
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 62 * 256 + 10) > 0; },
                                 10000000));
  EXPECT_EQ(section.GetParamI(62 * 256 + 10), 7);
  EXPECT_EQ(std::this_thread::get_id(), sink.events.back().thread);
  linked.Instrument().PanelDrumkitParamChange(40, 1, 11, 12);
  ASSERT_TRUE(linked.Reports().WaitFor("DrumkitParamChange", 2));
  platform::RunPending();
  EXPECT_EQ(section.GetSelection().index, 40u);
  uint8_t* kit40 = host.Image() + layout::kDrumKitOffset + 40 * DRUMKIT_SIZE;
  EXPECT_EQ(kit40[85 + DRUMKIT_KEY_SIZE] & 0x1F, 12) << "the instrument's code for Off";
  EXPECT_EQ(section.GetParamI(1 * 256 + DRUMKIT_SUB_BUS), 6);
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(CountOf(linked, 0x53), 3u) << "nothing is sent back";
  section.UnadviseSink(&sink);
}

TEST(ArpPatternSectionLinked, ExactMessagesBothWays) {
  CLinkedArrayInstrument linked;
  ASSERT_TRUE(linked.Connected());
  TestRemoteSynth host(linked.Link());
  uint8_t* image = host.Image();
  PlainSection combination;
  combination.Init(&host, Z52407::TABLEDESC_COMBIPLAY, eModeCombiPlay,
                   image + layout::kCurrentCombiOffset, SOUND_RECORD_SIZE);
  CArpPatSectionImpl arp;
  CGlobalSectionImpl global;
  arp.Init(&host, image + layout::kArpPatternOffset, &global);
  global.Init(&host, nullptr, &arp, nullptr, nullptr, &combination, nullptr,
              reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image));
  host.SetVirtualMode(eModeCombiPlay);
  RecordingSectionSink sink;
  arp.AdviseSink(&sink);
  linked.Link()->SendModeChange(eModeArpPattern);

  // User pattern 600: the combination's pattern becomes 605, sent as global 0x5400.
  arp.Select(605, 0);
  EXPECT_EQ(Received(linked, 0x41, 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x06, 0x00, 0x54, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x04, 0x5D, 0xF7}));
  // Step 12's gate 80.
  arp.PutParamI(12 * 256 + 0x07, 80);
  EXPECT_EQ(Received(linked, 0x54, 1),
            (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x54, 0x00, 0x04, 0x58, 12, 0x00,
                   0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 80, 0xF7}));

  linked.RouteArpPatterns([&](uint32_t pattern, int32_t parameter, uint32_t step, int32_t value) {
    const bool indexed = parameter >= 5 && parameter <= 21;
    arp.OnRcvMIDIGlobalArrayParam(static_cast<int32_t>(indexed ? step * 256 : 0) + parameter,
                                  pattern + 5, value, eChgSourceRemoteParam);
  });
  linked.Instrument().PanelArpPatternParamChange(600, 0x08, 3, 127, 0);
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 3 * 256 + 8) > 0; },
                                 10000000));
  EXPECT_EQ(arp.GetParamI(3 * 256 + 8), 127);
  uint8_t* user600 = image + layout::kArpPatternOffset + 600 * ARPPATTERN_SIZE;
  EXPECT_EQ(user600[40 + 8 * 3 + 2], 127);
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_EQ(CountOf(linked, 0x54), 1u) << "nothing is sent back";
  arp.UnadviseSink(&sink);
}

TEST(GlobalSectionLinked, TheSoundsArpeggiatorFromThePanel) {
  CLinkedInstrument linked;
  ASSERT_TRUE(linked.Connected());
  TestRemoteSynth host(linked.Link());
  uint8_t* image = host.Image();
  PlainSection combination;
  combination.Init(&host, Z52407::TABLEDESC_COMBIPLAY, eModeCombiPlay,
                   image + layout::kCurrentCombiOffset, SOUND_RECORD_SIZE);
  CArpPatSectionImpl arp;
  CGlobalSectionImpl global;
  arp.Init(&host, image + layout::kArpPatternOffset, &global);
  global.Init(&host, nullptr, &arp, nullptr, nullptr, &combination, nullptr,
              reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image));
  host.SetVirtualMode(eModeCombiPlay);
  RecordingSectionSink sink, arpSink;
  global.AdviseSink(&sink);
  arp.AdviseSink(&arpSink);
  linked.Route(eModeGlobal, [&](int32_t id, int32_t value) {
    global.OnRcvMIDIParam(id, value, eChgSourceRemoteParam);
  });
  linked.Instrument().PanelParamChange(eModeGlobal, 0x5401, 3);
  linked.Instrument().PanelParamChange(eModeGlobal, 0x5400, 12);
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
  EXPECT_EQ(arpSink.Count(kSectionEventReinitialized), 1u);
  global.UnadviseSink(&sink);
  arp.UnadviseSink(&arpSink);
}

}  // namespace

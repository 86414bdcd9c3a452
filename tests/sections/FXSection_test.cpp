// The effect-slot section: binding to a type, re-binding, the equaliser labels
// and auto-reverse range, the time-over indicators of the tempo delays, and
// parameter changes to and from the instrument.

#include "sections/FXSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "catalogue/FxCatalogue.h"
#include "platform/RunLoop.h"
#include "sections/SoundRecords.h"
#include "sections/ProgPlaySectionImpl.h"
#include "tests/sections/SectionChecks.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"

using namespace Z52407;

namespace {

// Base of the slot's ids. The tests add a low byte to it, so parameter 13 of the bound effect is
// 0x50D.
constexpr int32_t kBase = 0x500;

class FXSectionTest : public ::testing::Test {
protected:
  // The tempo of the current program, which the object gives as the instrument's.
  void SetTempo(int32_t tempo) {
    // Tempos are in hundredths of a beat per minute: 6000 is 60 BPM. The value is read back
    // through the host, which is where the 3999 setting looks for it. A failed ASSERT here leaves
    // only this helper, not the calling test.
    host.GetEditBuffer(eModeProgPlay)->PutParamIEx(0x200, tempo, kPutOverride, eChgSourceEditor);
    ASSERT_EQ(tempo, host.GetRemoteTempo());
  }
  FXSectionTest() {
    platform::SetMainThread();
    std::memset(&set, 0, sizeof(set));
  }
  // The initial block is picked with the type limited to 134, so an oversized type does not read
  // past the table. Init still gets the type as given, which puts its own limit to the test.
  void Bind(uint32_t type) {
    std::memcpy(set.params, VINITCHUNK_FX[std::min<uint32_t>(type, 134)], 64);
    section.Init(&host, type, eModeProgPlay, kBase, &set);
    section.AdviseSink(&sink);
  }
  // A value as the instrument would report it: raw, unclamped.
  void Receive(int32_t lowByte, int32_t value) {
    section.OnRcvMIDIParam(kBase + lowByte, value, eChgSourceRemoteParam);
  }
  int32_t Raw(int32_t lowByte) { return section.GetParamI_AvoidToCallISectionsPrepareParamDesc(kBase + lowByte); }

  // Declaration order matters: link is taken from host, and set must outlive section, whose
  // descriptors point into it.
  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  CHUNK_FXSET set;
  CFXSectionImpl section;
  RecordingSectionSink sink;
};

TEST_F(FXSectionTest, BindsTheTableAndInitialBlockOfItsType) {
  struct Case { uint32_t type, bound; };
  // 134 is the last type, so 135 and the largest unsigned value must both bind to it.
  for (const Case& c : {Case{0, 0}, Case{100, 100}, Case{134, 134}, Case{135, 134},
                        Case{0xFFFFFFFFu, 134}}) {
    Bind(c.type);
    EXPECT_EQ(c.bound, section.GetFXType());
    EXPECT_EQ(TABLEARRAY_FX[c.bound].count, section.GetParamCount()) << c.type;
    EXPECT_EQ(64u, section.RawSize());
  }
  Bind(101);
  SParamDesc desc{};
  ASSERT_TRUE(section.GetParamDesc(kBase + 12, &desc));  // Spread: initial from the block
  EXPECT_EQ(100, desc.initial);
  EXPECT_EQ(reinterpret_cast<void*>(&set), desc.data);
  EXPECT_EQ(-1, section.GetIndexByParamID(12)) << "ids carry the slot's base";

  // InitFXType changes the type without a new Init. The descriptors must still point into the same
  // block, and the limit of 134 holds here too.
  section.InitFXType(8);
  EXPECT_EQ(8u, section.GetFXType());
  EXPECT_EQ(TABLEARRAY_FX[8].count, section.GetParamCount());
  ASSERT_TRUE(section.GetParamDesc(kBase + 2, &desc));
  EXPECT_EQ(reinterpret_cast<void*>(&set), desc.data);
  section.InitFXType(200);
  EXPECT_EQ(134u, section.GetFXType());
}

TEST_F(FXSectionTest, GraphicEqualiserBandsFollowItsLayout) {
  Bind(8);
  SParamDesc desc{};
  // The first parameter picks the layout, and ids 2 to 8 are the seven bands that take their names
  // from it.
  section.PutParamIEx(kBase, 5, kPutNotify, eChgSourceEditor);
  const char* expected[] = {"120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz", "8kHz"};
  for (int32_t band = 0; band < 7; ++band) {
    ASSERT_TRUE(section.GetParamDesc(kBase + 2 + band, &desc));
    EXPECT_STREQ(expected[band], desc.name);
  }
  EXPECT_EQ(1u, sink.Count(kSectionEventReinitialized)) << "a new layout renames the bands";
  Receive(0, 11);
  ASSERT_TRUE(section.GetParamDesc(kBase + 8, &desc));
  EXPECT_STREQ("16kHz", desc.name);
  // A received value skips the clamping, so 15 really is stored and the name lookup itself has to
  // cope with it.
  Receive(0, 15);  // no such layout: the last one
  ASSERT_TRUE(section.GetParamDesc(kBase + 2, &desc));
  EXPECT_STREQ("1kHz", desc.name);
}

TEST_F(FXSectionTest, AutoReverseTimeRangeFollowsTheRecordingMode) {
  Bind(97);
  SParamDesc desc{};
  for (int32_t mode : {1, 0}) {
    // Clearing the events ties each count to its own put. Parameter 8 must be announced once each
    // time because its upper limit moves: 114 in mode 1, 139 in mode 0.
    sink.events.clear();
    section.PutParamIEx(kBase, mode, kPutNotify, eChgSourceEditor);
    EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, kBase + 8));
    ASSERT_TRUE(section.GetParamDesc(kBase + 8, &desc));
    EXPECT_EQ(mode == 1 ? 114 : 139, desc.max);
  }
}

// The length in samples is the note's time in ms x 48 x times, raised by adjust in hundredths of a
// percent, and it is over only when greater than the limit. At 6000 a 1/4 note lasts 1000 ms, so
// three of them give 144,000, above 131,071. At 30000 it lasts 200 ms and three give 28,800. Rows
// with unequal tempos show which of the two was used.
TEST(FXSectionTimeOver, TapLengthAgainstTheLimit) {
  struct Case { int64_t limit; int32_t system, tempo, note, times, adjust; bool over; };
  // The rows without a usable note or tempo have limit 0, where a length of even one sample would
  // count as over. The false result therefore shows that they are turned away before the
  // comparison.
  const Case cases[] = {
      {131071, 6000, 3999, 6, 1, 0, false},  // 1000 ms at the instrument's tempo: 48,000
      {131071, 6000, 3999, 6, 3, 0, true},   // 144,000
      {131071, 30000, 6000, 6, 3, 0, true},  // the effect's own tempo from 4000 up
      {131071, 6000, 30000, 6, 3, 0, false},
      {48000, 6000, 6000, 6, 1, 0, false},   // equal is not over
      {47999, 6000, 6000, 6, 1, 0, true},
      {49200, 6000, 6000, 6, 1, 250, false},  // +2.5 %: 49,200
      {49199, 6000, 6000, 6, 1, 250, true},
      {191999, 6000, 6000, 9, 1, 0, true},   // 1/1: 4000 ms
      {0, 6000, 6000, 10, 1, 0, false},      // no such note value
      {0, 6000, 6000, -1, 1, 0, false},
      {0, 0, 3999, 6, 1, 0, false},          // no tempo
      {70000000, 4000, 4000, 9, 255, 250, true},  // 255 x 24,000,000 needs 64 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.over, CFXSectionImpl::timeoverhelper(c.limit, c.system, c.tempo, c.note, c.times,
                                                     c.adjust))
        << c.limit << " " << c.tempo << " " << c.note << " " << c.times;
  }
}

TEST_F(FXSectionTest, StereoBpmDelayIndicatorsUseTheInstrumentsTempoAt3999) {
  SetTempo(6000);
  Bind(100);
  // 3999 lies below 4000, so the host's 60 BPM counts: one 1/4 note is 48,000 samples and three
  // are 144,000. Only the second sets indicator 5, while indicator 9 stays clear.
  Receive(0, 3999);
  Receive(2, 6);  // base note 1/4, a raw code the page's list does not offer
  Receive(3, 1);
  EXPECT_EQ(0, Raw(5));
  Receive(3, 3);
  EXPECT_EQ(1, Raw(5));
  EXPECT_EQ(0, Raw(9));
  SParamDesc desc{};
  ASSERT_TRUE(section.GetParamDesc(kBase + 5, &desc));
  EXPECT_EQ(kParamDisabled, desc.flags & kParamDisabled);
  EXPECT_EQ(0, section.PutParamI(kBase + 5, 0)) << "the indicator is not for the user";
  SetTempo(30000);
  EXPECT_EQ(1, Raw(5)) << "recomputed on a change or reinitialisation only";
  // At 300 BPM the same three notes take 28,800 samples, but the section does not see the host's
  // new tempo until something makes it recompute.
  section.OnReinitialized(nullptr);
  EXPECT_EQ(0, Raw(5));
  EXPECT_TRUE(link.ParamChanges().empty()) << "indicators are never sent";
}

TEST_F(FXSectionTest, MultitapBaseNoteChangeRecomputesItsIndicators) {
  Bind(101);
  // 6000 is the effect's own tempo, so this test needs no SetTempo. With three repeats held, only
  // the base note changes: 125 ms x 3, then 1000 ms x 3.
  Receive(17, 6000);
  Receive(20, 3);
  Receive(18, 0);  // 1/32: 375 ms
  EXPECT_EQ(0, Raw(0));
  Receive(18, 6);  // 1/4: 3000 ms
  EXPECT_EQ(1, Raw(0));
  EXPECT_EQ(0, Raw(1));
  section.OnReinitialized(nullptr);
  // A change of the repeat count recomputes as well: one 1/4 note is 1000 ms and fits again.
  Receive(20, 1);
  EXPECT_EQ(0, Raw(0));
}

TEST_F(FXSectionTest, SendsWithTheOwnersModeByteAndTheSlotsIds) {
  Bind(100);
  link.Clear();
  section.PutParamI(kBase + 13, -20);  // Feedback, a signed field
  ASSERT_EQ(1u, link.ParamChanges().size());
  // The id goes out whole, base included, and the value keeps its sign instead of appearing as the
  // unsigned bits of its field.
  EXPECT_EQ((RecordingRemoteMIDI::ParamChange{eModeProgPlay, kBase + 13, -20}),
            link.ParamChanges()[0]);
}

TEST(FXSectionLinked, PutReachesTheInstrumentAndItsPanelReachesTheSection) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  // The current program's IFX1 with effect 100, whose ids start at kBase.
  auto& play = *static_cast<Z52407CProgPlaySectionImpl*>(synth.GetEditBuffer(eModeProgPlay));
  ASSERT_EQ(100, play.PutParamI(0x400, 100));
  ISection& section = *play.GetIFX1();
  RecordingSectionSink sink;
  section.AdviseSink(&sink);
  // Choosing the effect may still have messages under way. They must arrive before the count is
  // taken, or one of them could pass for the put below.
  platform::VirtualMidi::Instance().WaitIdle();

  const size_t before = instrument.Received().size();
  section.PutParamI(kBase + 13, -20);
  ASSERT_TRUE(instrument.WaitForReceived(before + 1));
  EXPECT_EQ(-20, instrument.ParamValue(eModeProgPlay, kBase + 13));

  instrument.PanelParamChange(eModeProgPlay, kBase + 14, 33);
  // The panel change reaches the sink only while this thread runs its loop, which is why the
  // thread check below expects the current one.
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, kBase + 14) > 0; },
                                 10000000));
  EXPECT_EQ(33, section.GetParamI(kBase + 14));
  EXPECT_EQ(std::this_thread::get_id(), sink.events.back().thread);
  // Waiting again gives an echo time to arrive, so that its absence means something. The check
  // looks for parameter 14 only, so the earlier put of 13 does not disturb it.
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_FALSE(ParamChangeReceivedSince(instrument, before, kBase + 14)) << "a received value is not sent back";
  // The sink is declared after the synth and is destroyed first, so the section must let go of it
  // here.
  section.UnadviseSink(&sink);
}

}  // namespace

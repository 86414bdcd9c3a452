// The program edit section and its oscillator section: the edit buffer, the
// oscillator mode and what it enables, multisample and drum-kit lists, start
// points, filter and AMS mixer rules, the drum-kit codes both ways, and the
// whole way to the simulated instrument and back.

#include "sections/ProgEditSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "model/ParamTable.h"
#include "model/RomSamples.h"
#include "platform/RunLoop.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgPlaySectionImpl.h"
#include "sections/ProgramTables.h"
#include "sections/RTCSectionImpl.h"
#include "tests/sections/SectionChecks.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"

using namespace Z52407;
using Change = RecordingRemoteMIDI::ParamChange;

namespace {

// The first ROM multisample with this many alternative start points.
int32_t SampleWithStartPoints(uint32_t points) {
  // The index found is also the number to put to 0x302. Callers check for -1 before they use it.
  for (uint32_t i = 0; i < kRomMultiSampleCount; ++i) {
    if (SAMPLENAMES_MS_Z52407[i].startOffsets == points) return static_cast<int32_t>(i);
  }
  return -1;
}

TEST(ProgEditTable, EditBufferRows) {
  ASSERT_EQ(36u, TABLEDESC_PROGEDIT.count);
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_PROGEDIT, 0).empty());
  const CParamTable* table = CParamTable::GetInstance(TABLEDESC_PROGEDIT, 0);
  // Row 0 is left out of the pattern. From row 1 the ids run without a gap, from 0x2300 to 0x2322
  // at row 35.
  for (uint32_t i = 1; i < 36; ++i) {
    const SParamDesc& row = *table->GetAt(i);
    EXPECT_EQ(0x400u, row.flags) << i;
    EXPECT_EQ(static_cast<int32_t>(0x2300 + i - 1), row.id);
    // Tests the last byte a row touches: atype 26 takes two bytes, so its offset plus 1 must still
    // lie inside the buffer.
    EXPECT_LT(row.offset + (row.atype == 26 ? 1u : 0u), Z52407CProgEditSectionImpl::kEditBufferSize);
  }
}

// Joins the edit, play and RTC sections to one owner whose image holds the program they work on.
// Sent parameter changes collect in link and the oscillator section's notifications in sink, so a
// test clears whichever it is about to count.
class ProgEditTest : public ::testing::Test {
protected:
  ProgEditTest() {
    platform::SetMainThread();
    host.EnterMode(eModeProgEdit);
    // The initial program has to be in the image before OnReinitialized is called, because the
    // sections work on that same chunk.
    std::memcpy(Program(), INITCHUNK_PROG().bytes, layout::kProgramSize);
    rtc.Init(&host, &play, &edit, nullptr, nullptr, nullptr);
    play.Init(&host, &rtc, &edit, host.GetRawChunk());
    edit.Init(&host, &rtc, &play, host.GetRawChunk());
    play.OnReinitialized(nullptr);
    edit.OnReinitialized(nullptr);
    osc = edit.GetOSC();
    edit.PutParamI(0x300, 1);  // oscillator 1's first multisample in use
    osc->AdviseSink(&sink);
    // Lets notifications queued during set-up arrive before both recorders are emptied; left
    // pending, they could turn up in the counts of a test.
    platform::RunPending();
    sink.events.clear();
    link.Clear();
  }
  // Runs before the members are destroyed, while both the oscillator section and the sink still
  // exist.
  ~ProgEditTest() override { osc->UnadviseSink(&sink); }

  uint8_t* Program() { return host.Image() + layout::kCurrentProgramOffset; }
  // In the tests below 0 is a usable row and 3 one that is out of use. A 4 marks the AMS mixer
  // rows that do not belong to the chosen mixer type.
  uint32_t Flags(int32_t id) { return StateFlags(edit, id); }
  // The range depends on the current state, so ask again after each change: the maximum of 0x302
  // is 359 for mono multisamples and 56 for drum kits.
  SParamDesc Desc(int32_t id) { return PreparedDesc(edit, id); }

  CSectionOwner host;
  // Bound to a part of host, which must therefore stay declared before it.
  RecordingRemoteMIDI& link = host.Link();
  Z52407CRTCSectionImpl rtc;
  Z52407CProgPlaySectionImpl play;
  Z52407CProgEditSectionImpl edit;
  ISection* osc = nullptr;
  RecordingSectionSink sink;
};

TEST_F(ProgEditTest, EnteringDrumsInTheEditorRestartsTheKitAndSendsIt) {
  edit.PutParamI(0x301, 0);
  edit.PutParamI(0x302, 17);
  link.Clear();
  edit.PutParamI(0, 2);
  // The order counts: the mode leaves before the kit number, which restarts at 0 because 17 was a
  // multisample.
  EXPECT_EQ((std::vector<Change>{{3, 0, 2}, {3, 0x302, 0}}), link.ParamChanges());
  EXPECT_EQ(0, edit.GetParamI(0x302));
  EXPECT_EQ(56, Desc(0x302).max) << "the 48 user kits and 9 GM kits";
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0xF05));
  edit.PutParamI(0x302, 5);
  // Leaving Drums works the same way in reverse. Kit 5 must not live on as multisample 5, so a 0
  // is sent after the mode.
  link.Clear();
  edit.PutParamI(0, 0);
  EXPECT_EQ((std::vector<Change>{{3, 0, 0}, {3, 0x302, 0}}), link.ParamChanges());
  edit.PutParamI(0x302, 5);
  link.Clear();
  edit.PutParamI(0, 1);  // Single to Double keeps the multisample
  EXPECT_EQ((std::vector<Change>{{3, 0, 1}}), link.ParamChanges());
  EXPECT_EQ(5, edit.GetParamI(0x302));
}

TEST_F(ProgEditTest, DrumsFromTheInstrumentRefreshesTheOscillatorPages) {
  EXPECT_EQ(9, edit.PutParamIEx(0x302, 9, kPutOverride, eChgSourceEditor));
  EXPECT_EQ(9, edit.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x302));
  sink.events.clear();
  edit.OnRcvMIDIParam(0, 2, eChgSourceRemoteParam);
  // The link has not been cleared since set-up, so this also shows that the override put above
  // sends nothing.
  EXPECT_TRUE(link.ParamChanges().empty());
  EXPECT_EQ(2, edit.GetParamI(0));
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0x300));
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0x1324));
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0x2206));
  // 0x1325 lies just past the refreshed 0x1324. The counts of exactly 1 above would also fail on a
  // repeated notification.
  EXPECT_EQ(0u, sink.Count(kSectionEventParamProps, 0x1325));
  EXPECT_EQ(9, edit.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x302)) << "nothing reset";
}

TEST_F(ProgEditTest, DrumKitCodesBothWays) {
  edit.OnRcvMIDIParam(0, 2, eChgSourceRemoteParam);
  edit.PutParamI(0x302, 50);
  edit.PutParamI(0x302, 47);
  // Kits from 48 upward are sent with 96 added, so 50 leaves as 146, while 47 leaves unchanged.
  EXPECT_EQ((std::vector<Change>{{3, 0x302, 146}, {3, 0x302, 47}}), link.ParamChanges());
  struct Case { int32_t received, kit; };
  // From 144 upward the 96 is taken off again: 152 gives 56. Codes 48, 60 and 143 land in kits 32
  // to 47, each at 32 plus its remainder by 16: 60 leaves 12 and gives 44, 143 leaves 15 and gives
  // 47. Codes 20 and 47 are kept.
  for (const Case& c : {Case{146, 50}, Case{144, 48}, Case{152, 56}, Case{143, 47}, Case{60, 44},
                        Case{48, 32}, Case{47, 47}, Case{20, 20}}) {
    edit.OnRcvMIDIParam(0x302, c.received, eChgSourceRemoteParam);
    EXPECT_EQ(c.kit, edit.GetParamI(0x302)) << c.received;
  }
  EXPECT_EQ(2u, link.ParamChanges().size()) << "received kits are not sent back";
  edit.OnRcvMIDIParam(0, 0, eChgSourceRemoteParam);  // Single: a multisample number as it comes
  edit.OnRcvMIDIParam(0x302, 146, eChgSourceRemoteParam);
  EXPECT_EQ(146, edit.GetParamI(0x302));
}

TEST_F(ProgEditTest, StartPointsFollowTheMultisample) {
  // Looks the samples up by their property, so the test does not depend on particular multisample
  // numbers.
  const int32_t none = SampleWithStartPoints(0), three = SampleWithStartPoints(3);
  ASSERT_GE(none, 0);
  ASSERT_GE(three, 0);
  edit.PutParamI(0x300, 1);
  edit.PutParamI(0x301, 0);
  edit.PutParamI(0x302, three);
  EXPECT_EQ(359, Desc(0x302).max);
  EXPECT_EQ(3, Desc(0x304).max);
  EXPECT_EQ(3, edit.PutParamI(0x304, 3));
  // With three alternative points the values are 0 to 3, so a 4 is cut to 3 and the put returns
  // what was stored.
  EXPECT_EQ(3, edit.PutParamI(0x304, 4));
  EXPECT_EQ(0u, Flags(0x304));
  edit.PutParamI(0x302, none);
  EXPECT_EQ(0, edit.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x304)) << "a new multisample";
  edit.PutParamIEx(0x304, 2, kPutOverride, eChgSourceEditor);
  EXPECT_EQ(3u, Flags(0x304));
  // Read after the flags have been asked for: the 2 put by override is gone, because this
  // multisample has no start points.
  EXPECT_EQ(0, edit.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x304)) << "forced to 0";
  // Stereo: the one blank entry, no start points.
  link.Clear();
  edit.PutParamI(0x302, three);
  edit.PutParamI(0x301, 1);
  EXPECT_EQ(0, edit.GetParamI(0x302)) << "a mono/stereo change restarts the multisample";
  EXPECT_EQ(0, Desc(0x302).max);
  // The switch to stereo goes out before the multisample's new 0, as with the drum kits. The first
  // entry is the put that preceded it.
  EXPECT_EQ((std::vector<Change>{{3, 0x302, three}, {3, 0x301, 1}, {3, 0x302, 0}}),
            link.ParamChanges());
  // Takes the multisample out of use, and the rows that depend on it follow.
  edit.PutParamI(0x300, 0);
  EXPECT_EQ(3u, Flags(0x302));
  EXPECT_EQ(3u, Flags(0x303));
  EXPECT_EQ(3u, Flags(0x301));
}

TEST_F(ProgEditTest, SecondOscillatorOnlyInDoubleMode) {
  const CParamTable* table = CParamTable::GetInstance(TABLEDESC_PROGEDITPCM, 0);
  for (int32_t mode : {0, 1, 2}) {
    edit.PutParamI(0, mode);
    uint32_t enabled = 0, osc2 = 0;
    for (uint32_t i = 0; i < table->GetCount(); ++i) {
      const int32_t id = table->GetAt(i)->id;
      // The limits keep out the common groups at 0x1200 and 0x2200. What remains is oscillator 2's
      // run of 299 and its first multisample, 0x1302, stored apart from it.
      if (id < 0x1300 || id > 0x21FF) continue;
      ++osc2;
      // Only the lowest bit is tested, so a row flagged 4 still counts as enabled.
      enabled += (Flags(id) & 1) == 0;
    }
    EXPECT_EQ(299u + 1u, osc2);
    if (mode == 1) {
      // Just a lower bound, since filter routing, mixer types and the like can keep rows disabled
      // in Double mode too.
      EXPECT_GT(enabled, 100u);
    } else {
      EXPECT_EQ(0u, enabled) << "mode " << mode;
    }
    EXPECT_EQ(mode == 1 ? 0u : 3u, Flags(0x2321));
    EXPECT_EQ(mode == 1 ? 0u : 3u, Flags(0x2322));
    EXPECT_EQ(mode == 1 ? 0u : 3u, StateFlags(play, 0x10C)) << "the play section agrees";
  }
}

TEST_F(ProgEditTest, FilterBOnlyWithItsRouting) {
  for (int32_t routing : {0, 1, 2, 3}) {
    edit.PutParamI(0x700, routing);
    const uint32_t expected = routing == 1 || routing == 2 ? 0u : 3u;
    EXPECT_EQ(expected, Flags(0x901)) << routing;
    EXPECT_EQ(expected, Flags(0x91A)) << routing;
  }
  // The loop ended with routing 3, where filter B is off, so the next put switches it on and has
  // to announce its rows.
  sink.events.clear();
  edit.PutParamI(0x700, 1);
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0x91A));
}

TEST_F(ProgEditTest, GateControlMixerShowsItsGateValues) {
  const int32_t m = 0x1000;
  edit.PutParamI(m, 0);  // A + B
  EXPECT_EQ(0u, Flags(m + 1));
  EXPECT_EQ(0u, Flags(m + 4));
  // The rows at 5 and 12 belong to other mixer types, hence 4 and not 3.
  EXPECT_EQ(4u, Flags(m + 5));
  EXPECT_EQ(4u, Flags(m + 12));
  sink.events.clear();
  edit.PutParamI(m, 6);  // Gate Control
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, m + 20));
  for (int32_t k : {1, 2, 3, 4, 5, 11}) EXPECT_EQ(4u, Flags(m + k)) << k;
  for (int32_t k : {12, 13, 14, 15, 17}) EXPECT_EQ(0u, Flags(m + k)) << k;
  // The row at 15 decides which of two others counts: 0 uses the fixed value at 16, 1 uses the
  // source at 19. The one not chosen gets 3, since it still belongs to this mixer type.
  edit.PutParamI(m + 15, 0);  // the first value: Fixed Value
  EXPECT_EQ(3u, Flags(m + 19)) << "its source is not used";
  EXPECT_EQ(0u, Flags(m + 16));
  edit.PutParamI(m + 15, 1);  // AMS
  EXPECT_EQ(0u, Flags(m + 19));
  EXPECT_EQ(3u, Flags(m + 16));
  edit.PutParamI(m, 3);  // Smoothing
  EXPECT_EQ(0u, Flags(m + 7));
  // The same row that was 0 or 3 under Gate Control becomes 4 here, as Smoothing has no such row.
  EXPECT_EQ(4u, Flags(m + 19));
}

TEST_F(ProgEditTest, EditBufferKeptAcrossAReportedModeChangeOnly) {
  EXPECT_EQ(-1, edit.GetParamI(0x2301));
  EXPECT_EQ(-1, edit.GetParamI(0x2319));
  EXPECT_EQ(1, edit.PutParamI(0x2301, 1));
  EXPECT_EQ(-1200, edit.PutParamI(0x231F, -1300));
  // The value sent is the limited one: -1300 was put, -1200 was stored and leaves.
  EXPECT_EQ((std::vector<Change>{{3, 0x2301, 1}, {3, 0x231F, -1200}}), link.ParamChanges());
  // The last number makes the difference: 1 keeps the buffer, while 0, or no info at all, sets it
  // back to -1.
  SModeChangeInfo keep{2, 3, 1};
  edit.OnReinitialized(&keep);
  EXPECT_EQ(1, edit.GetParamI(0x2301));
  SModeChangeInfo reset{2, 3, 0};
  edit.OnReinitialized(&reset);
  EXPECT_EQ(-1, edit.GetParamI(0x2301));
  // Puts a value other than -1 first, otherwise the check after the null case would pass without
  // any reset.
  edit.PutParamI(0x2301, 0);
  edit.OnReinitialized(nullptr);
  EXPECT_EQ(-1, edit.GetParamI(0x2301));
  edit.OnRcvMIDIParam(0x2319, 1, eChgSourceRemoteParam);
  EXPECT_EQ(1, edit.GetParamI(0x2319));
  EXPECT_EQ(0, std::memcmp(Program(), "INIT PROG", 9)) << "the buffer is not in the record";
}

TEST_F(ProgEditTest, ProgramBusDecidesTheDriveRows) {
  EXPECT_EQ(0u, Flags(0xF03));
  // The bus belongs to the play section, yet it decides rows of the oscillator section: 3 disables
  // them, 6 enables them again.
  play.PutParamI(0x103, 3);
  EXPECT_EQ(3u, Flags(0xF03));
  EXPECT_EQ(3u, Flags(0x1F04));
  play.PutParamI(0x103, 6);
  EXPECT_EQ(0u, Flags(0xF04));
  EXPECT_EQ(3u, Flags(0xF05)) << "outside Drums";
  edit.PutParamI(0, 2);
  EXPECT_EQ(0u, Flags(0xF05));
  // Disables the drive row although the bus is still 6, so both parameters have to allow it.
  play.PutParamI(0x105, 1);
  EXPECT_EQ(3u, Flags(0xF03));
  edit.PutParamI(0xF05, 1);
  EXPECT_EQ(3u, Flags(0xF00));
  ISection* found = nullptr;
  // The search starts at the edit section and finds the part that owns the id: the oscillator
  // section for 0xF03, itself for the edit buffer's 0x2305.
  EXPECT_TRUE(edit.FindSectionByPID(0xF03, &found));
  EXPECT_EQ(osc, found);
  EXPECT_TRUE(edit.FindSectionByPID(0x2305, &found));
  EXPECT_EQ(&edit, found);
}

TEST(ProgEditLinked, PutsReachTheInstrumentAndItsPanelReachesTheSection) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  auto& edit = *static_cast<Z52407CProgEditSectionImpl*>(synth.GetEditBuffer(eModeProgEdit));
  ASSERT_EQ(0, std::memcmp(synth.Image() + layout::kCurrentProgramOffset, "INIT PROG", 9));
  edit.PutParamIEx(0x300, 1, 0, eChgSourceEditor);
  RecordingSectionSink sink;
  edit.GetOSC()->AdviseSink(&sink);
  platform::RunPending();
  // Set-up traffic must have arrived before the messages are counted, or the totals awaited below
  // would be reached too early.
  platform::VirtualMidi::Instance().WaitIdle();

  size_t received = instrument.Received().size();
  edit.PutParamI(0, 2);  // Drums: the mode and the kit leave
  received += 2;
  ASSERT_TRUE(instrument.WaitForReceived(received));
  edit.PutParamI(0x302, 52);
  ASSERT_TRUE(instrument.WaitForReceived(++received));
  EXPECT_EQ(2, instrument.ParamValue(eModeProgEdit, 0));
  // Kit 52 travels as 52 + 96 = 148.
  EXPECT_EQ(148, instrument.ParamValue(eModeProgEdit, 0x302));

  // Shows that the helper does recognise such a change, which gives the negative check at the end
  // its weight.
  ASSERT_TRUE(ParamChangeReceivedSince(instrument, 0, 0x302)) << "the put itself is seen";
  sink.events.clear();
  const size_t beforePanel = instrument.Received().size();
  instrument.PanelParamChange(eModeProgEdit, 0x302, 150);
  // The run loop has to turn here, since the panel's change reaches the section through it. The
  // thread check below holds each notification to this thread.
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 0x302) > 0; },
                                 10000000));
  EXPECT_EQ(54, edit.GetParamI(0x302));
  for (const auto& e : sink.events) EXPECT_EQ(std::this_thread::get_id(), e.thread);
  // Wait first: a reply still on its way would otherwise be missed and the check would pass
  // wrongly.
  platform::VirtualMidi::Instance().WaitIdle();
  EXPECT_FALSE(ParamChangeReceivedSince(instrument, beforePanel, 0x302)) << "a received value is not sent back";
  // The sink is a local that is destroyed before synth, so it must be detached while both exist.
  edit.GetOSC()->UnadviseSink(&sink);
}

}  // namespace

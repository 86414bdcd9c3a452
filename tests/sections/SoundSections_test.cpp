// The combination and multi sections: their ids and the multi's translation
// of them, effect slots and their size rules, chain targets, the timbres and
// tracks they own, the multi's current track and tempo, and both against the
// simulated instrument.

#include "sections/CombiPlaySectionImpl.h"
#include "sections/MultiSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "catalogue/FxCatalogue.h"
#include "model/RemoteSynthLayout.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "sections/GlobalTables.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"
#include "tests/sections/SectionChecks.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SectionTestHelpers.h"

namespace {

namespace layout = Z52407::layout;
using Z52407::ISection;

// The ids both sections have, as the combination numbers them, and the
// multi's number for each.
struct Twin {
  int32_t combi;
  int32_t multi;
  uint32_t byte;  // of the record
};
// A multi id here is the combination's less 0x100, as 0x1500 to 0x1400, except for the ids from
// 0x103 to 0x109. Those lose 0x103 and so start at zero: 0x109 becomes 0x6.
constexpr Twin kTwins[] = {
    {0x1500, 0x1400, 88},  {0x1504, 0x1404, 392}, {0x150A, 0x140A, 92},  {0x1514, 0x1414, 94},
    {0x1B00, 0x1A00, 468}, {0x1B04, 0x1A04, 540}, {0x1E02, 0x1D02, 612}, {0x103, 0x0, 655},
    {0x106, 0x3, 660},     {0x109, 0x6, 663},     {0x200, 0x100, 620},   {0x203, 0x103, 625},
    {0x305, 0x205, 634},   {0x40D, 0x30D, 649},
};

class SoundSectionsTest : public ::testing::Test {
protected:
  // The global section is set up first because both sound sections keep a pointer to it. The link
  // is cleared last, so that a test finds only the traffic it caused itself.
  SoundSectionsTest() {
    platform::SetMainThread();
    uint8_t* image = host.Image();
    image[layout::kProgramSelectionOffset] = 3;
    image[layout::kProgramSelectionOffset + 1] = 127;
    global.Init(&host, Z52407::TABLEDESC_GLOBAL, eModeGlobal, image, GLOBAL_RECORD_SIZE);
    auto* chunk = reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image);
    combi.Init(&host, nullptr, chunk, nullptr, nullptr, &global);
    multi.Init(&host, nullptr, chunk, &global, nullptr, nullptr);
    combi.AdviseSink(&sink);
    link.Clear();
  }
  // The sink is declared after the combination and is therefore destroyed before it, so it has to
  // be taken off here, while both still exist.
  ~SoundSectionsTest() override { combi.UnadviseSink(&sink); }

  uint8_t* Combi() { return host.Image() + layout::kCurrentCombiOffset; }
  uint8_t* Song() { return host.Image() + layout::kCurrentSongTimbresOffset; }
  // Compares against the whole mask, so passing 7 asks for all three low bits at once. The result
  // is also false when the section has no description for the id.
  bool Flags(ISection& s, int32_t id, uint32_t flags) {
    SParamDesc desc{};
    return s.GetParamDesc(id, &desc) && (desc.flags & flags) == flags;
  }

  // Must stay the first member: the link below refers into it and the sections work on its image,
  // so it has to be built before them and destroyed after them.
  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  PlainSection global;
  Z52407CCombiPlaySectionImpl combi;
  CMultiSectionImpl multi;
  RecordingSectionSink sink;
};

// Puts the same value through each pair of ids and expects the same byte to change in either
// record, while each message leaves with its own section's mode and id.
TEST_F(SoundSectionsTest, TheMultiNumbersTheSameRecordBytesItsOwnWay) {
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(testing::Message() << std::hex << t.combi);
    // Zeroes two record lengths from the start of the combination, so a byte that is not zero
    // afterwards was written by the put.
    std::memset(Combi(), 0, 2 * layout::kCombiSize);
    link.Clear();
    combi.PutParamI(t.combi, 3);
    multi.PutParamI(t.multi, 3);
    EXPECT_EQ(Combi()[t.byte], Song()[t.byte]);
    // Equality alone would also hold if neither put had written anything.
    EXPECT_NE(Combi()[t.byte], 0);
    // The expected values are read back instead of being taken as 3, since 3 is outside some of
    // the ranges: 0x200, for one, starts at 4000.
    const std::vector<RecordingRemoteMIDI::ParamChange> sent{{eModeCombiPlay, t.combi, combi.GetParamI(t.combi)},
                                                            {eModeMulti, t.multi, multi.GetParamI(t.multi)}};
    EXPECT_EQ(link.ParamChanges(), sent);
  }
}

// The bits above the low byte choose the section. The multi's pages lie one below the
// combination's, so the same id can lead to a different slot or timbre in each.
TEST_F(SoundSectionsTest, SectionsByIdPage) {
  struct Found {
    int32_t id;
    ISection* combiSection;
    ISection* multiSection;
  };
  // Timbre pages start at 0x05 in the combination and at 0x04 in the multi. Page 0x05 is thus
  // timbre 0 but track 1, and page 0x14 is timbre 15 (0x14 - 0x05) but already one of the multi's
  // own pages. The last two ids are negative as signed numbers: the first belongs to the global
  // section, the second to the section that is asked.
  const Found cases[] = {
      {0x1605, combi.GetIFX1(), multi.GetIFX2()}, {0x1A05, combi.GetIFX5(), &multi},
      {0x1C00, combi.GetMFX1(), multi.GetMFX2()}, {0x1F00, combi.GetTFX(), &multi},
      {0x1505, &combi, multi.GetIFX1()},          {0x1E00, &combi, multi.GetTFX()},
      {0x0500, combi.GetTrack()->GetAt(0), multi.GetTrack()->GetAt(1)},
      {0x1434, combi.GetTrack()->GetAt(15), &multi},
      {0x0434, &combi, multi.GetTrack()->GetAt(0)},
      {static_cast<int32_t>(0x80000100), &global, &global},
      {static_cast<int32_t>(0xFFFF0000), &combi, &multi},
  };
  for (const Found& f : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << f.id);
    ISection* found = nullptr;
    EXPECT_TRUE(combi.FindSectionByPID(f.id, &found));
    EXPECT_EQ(found, f.combiSection);
    EXPECT_TRUE(multi.FindSectionByPID(f.id, &found));
    EXPECT_EQ(found, f.multiSection);
  }
  EXPECT_EQ(combi.GetTrack()->GetCount(), 16u);
  // A combination has no oscillator section of its own, which it reports as a null pointer and a
  // mode of -1.
  EXPECT_EQ(combi.GetOSC(), nullptr);
  EXPECT_EQ(combi.GetOSCMode(), -1);
}

// The value is the number of the target slot, while the message carries its distance from the
// first slot that can be reached. IFX1 starts at 2, IFX2 at 3 and IFX3 at 4, so 5 put on 0x152D
// leaves as 5 - 3 = 2.
TEST_F(SoundSectionsTest, ChainTargetsTravelFromTheirSlotsFirstTarget) {
  struct Case {
    int32_t id, value, sent;
  };
  for (const Case& c : {Case{0x152C, 4, 2}, Case{0x152C, 2, 0}, Case{0x152D, 5, 2},
                        Case{0x152E, 4, 0}, Case{0x152E, 5, 1}}) {
    link.Clear();
    EXPECT_EQ(combi.PutParamI(c.id, c.value), c.value);
    EXPECT_EQ(link.ParamChanges(), (std::vector<RecordingRemoteMIDI::ParamChange>{{0, c.id, c.sent}}));
    // Feeding the sent code back checks the opposite direction: code 2 on 0x152C has to become 4
    // again, not be stored as 2.
    combi.OnRcvMIDIParam(c.id, c.sent, eChgSourceRemoteParam);
    EXPECT_EQ(combi.GetParamI(c.id), c.value);
  }
  link.Clear();
  multi.PutParamI(0x142C, 4);
  EXPECT_EQ(link.ParamChanges(), (std::vector<RecordingRemoteMIDI::ParamChange>{{4, 0x142C, 2}}));
}

TEST_F(SoundSectionsTest, ADoubleSizeEffectTakesTheNextSlot) {
  // Type 121 is the first double-size one. It occupies IFX3 as well, whose type (0x1502) and
  // switch (0x1507) are then locked and hidden.
  combi.PutParamI(0x1501, 121);  // IFX2 double-size
  EXPECT_TRUE(Flags(combi, 0x1502, kParamReadOnly | kParamHidden));
  EXPECT_TRUE(Flags(combi, 0x1507, kParamReadOnly | kParamHidden));
  // Its routing with it: pan, bus select, sends, FX control bus, chain,
  // chain target, control channel and individual output.
  for (int32_t id : {0x150C, 0x1511, 0x1516, 0x151B, 0x1520, 0x152A, 0x152E, 0x1531, 0x1525}) {
    EXPECT_TRUE(Flags(combi, id, 7)) << std::hex << id;
  }
  EXPECT_FALSE(Flags(combi, 0x1524, kParamHidden)) << "IFX2's own output";
  EXPECT_FALSE(Flags(combi, 0x1526, kParamHidden)) << "IFX4's output";
  SParamDesc desc{};
  ASSERT_TRUE(combi.GetParamDesc(0x1500, &desc));
  // While IFX2 is double-size, IFX1 is offered nothing above 120, because a double-size effect
  // there would need the slot that IFX2 stands in. IFX2 itself keeps the full list up to 134.
  EXPECT_EQ(desc.max, 120) << "IFX1 in front of a double-size effect";
  ASSERT_TRUE(combi.GetParamDesc(0x1501, &desc));
  EXPECT_EQ(desc.max, 134);
  combi.PutParamI(0x1502 + 0, 0);  // refused: hidden and locked
  // Type 120 needs one slot only, so IFX3 must become writable again.
  combi.PutParamI(0x1501, 120);
  EXPECT_FALSE(Flags(combi, 0x1502, kParamReadOnly));
  // A hidden switch still follows the instrument.
  combi.PutParamI(0x1501, 121);
  // The lock holds back puts from the editor. A change received from the instrument has to be
  // stored all the same, or the image would no longer agree with it.
  combi.OnRcvMIDIParam(0x1507, 1, eChgSourceRemoteParam);
  EXPECT_EQ(combi.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x1507), 1);
}

// A chained slot passes its sound on, so its own pan, bus select and sends are out of use until
// the chain is interrupted.
TEST_F(SoundSectionsTest, ChainedOutputsAreDisabledUnlessADoubleEffectStandsInFront) {
  combi.PutParamI(0x1528, 1);  // IFX1 chained
  combi.PutParamI(0x152C, 3);  // to IFX3
  for (int32_t id : {0x150A, 0x150F, 0x1514, 0x1519}) EXPECT_TRUE(Flags(combi, id, 3)) << id;
  // IFX2 now spreads over IFX3, the slot IFX1 was chained to, and the outputs of IFX1 come back to
  // life.
  combi.PutParamI(0x1501, 121);
  for (int32_t id : {0x150A, 0x150F, 0x1514, 0x1519}) EXPECT_FALSE(Flags(combi, id, 1)) << id;
}

TEST_F(SoundSectionsTest, ADoubleSizeTypeTellsEveryRowItHidesOrFrees) {
  // The two ids are the type rows of the first insert slot and the first master slot, from which
  // the shared check works.
  ExpectDoubleSizeTypesTellEveryRowTheyHideOrFree(combi, sink, 0x1500, 0x1B00);
}

TEST_F(SoundSectionsTest, ATypeChangeRestartsTheSlotFromItsInitialBlock) {
  // The 64-byte block of IFX3 inside the combination. The 0x55 pattern makes it visible whether
  // the whole block was rewritten.
  uint8_t* ifx3 = Combi() + 176;
  std::memset(ifx3, 0x55, 64);
  combi.PutParamI(0x1502, 7);
  EXPECT_EQ(0, std::memcmp(ifx3, VINITCHUNK_FX[7], 64));
  EXPECT_EQ(combi.GetIFX3()->GetParamCount(), Z52407::TABLEARRAY_FX[7].count);
  std::memset(ifx3, 0x55, 64);
  // An early return for an unchanged value would break this: putting type 7 on a slot that already
  // has type 7 must still restore the initial block.
  combi.PutParamI(0x1502, 7);
  EXPECT_EQ(0, std::memcmp(ifx3, VINITCHUNK_FX[7], 64)) << "also for the same type";
}

TEST_F(SoundSectionsTest, AMasterTypeChangeTellsItsDependantsFirst) {
  // Notices are posted and arrive only when the loop runs. What the set-up left behind is
  // delivered and dropped first, so that the list below comes from this one put.
  platform::RunPending();
  sink.events.clear();
  combi.PutParamI(0x1B00, 125);
  platform::RunPending();
  std::vector<int32_t> props;
  for (const auto& e : sink.events)
    if (e.type == kSectionEventParamProps) props.push_back(e.id);
  // The vectors are compared in order, so the sequence of the notices is part of the rule,
  // including 0x1B0A ahead of 0x1B06.
  EXPECT_EQ(props, (std::vector<int32_t>{0x1B01, 0x1B03, 0x1B05, 0x1B0A, 0x1B06, 0x1B08}));
  SParamDesc desc{};
  ASSERT_TRUE(combi.GetParamDesc(0x1B01, &desc));
  EXPECT_EQ(desc.max, 120);
  // Type 125 is double-size and takes the second master slot too, so that slot's type row is still
  // described but has both of these flag bits set.
  EXPECT_EQ(desc.flags & 6u, 6u);
  EXPECT_EQ(combi.GetMFX1()->GetParamCount(), Z52407::TABLEARRAY_FX[125].count);
}

TEST_F(SoundSectionsTest, ArpeggiatorRulesOfBothSections) {
  SParamDesc desc{};
  // Patterns 0 to 4 are presets and user patterns start at 5. With preset 4 the range of 0x403
  // stops at 100, leaving out the table's 101, \"Step\"; with user pattern 5 the range of 0x404
  // reaches its full 129.
  combi.PutParamI(0x400, 4);
  ASSERT_TRUE(combi.GetParamDesc(0x403, &desc));
  EXPECT_EQ(desc.max, 100);
  combi.PutParamI(0x400, 5);
  ASSERT_TRUE(combi.GetParamDesc(0x404, &desc));
  EXPECT_EQ(desc.max, 129);
  // The lower limit of 0x20B follows the value of 0x20C: with 40 there, 0x20B may no longer go
  // below 40.
  multi.PutParamI(0x20B, 100);
  multi.PutParamI(0x20C, 40);
  ASSERT_TRUE(multi.GetParamDesc(0x20B, &desc));
  EXPECT_EQ(desc.min, 40);
  ASSERT_TRUE(multi.GetParamDesc(0x300, &desc));
  EXPECT_EQ(desc.ptype, 6);
  EXPECT_EQ(desc.max, 644);
}

TEST_F(SoundSectionsTest, TheCurrentTrackAsTextSendsTheWholeSong) {
  EXPECT_EQ(multi.GetParamI(CMultiSectionImpl::kIdTempo), 10000);
  link.Clear();
  // The text counts tracks from one and the value from zero, so \"5\" is stored as 4.
  multi.PutParamS(CMultiSectionImpl::kIdCurrentTrack, "5");
  EXPECT_EQ(multi.GetParamI(CMultiSectionImpl::kIdCurrentTrack), 4);
  const auto calls = link.Calls();
  // One dump takes the place of a parameter change. The count is asserted because the next line
  // reads the first call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SendCurSongTimbreDump");
  EXPECT_TRUE(link.ParamChanges().empty());
  // The object keeps the current track in the selected song's record.
  const uint8_t* song = host.GetRawChunk()->Song(host.Image()[layout::kSongSelectionOffset + 1]);
  EXPECT_EQ(0, song[layout::kSongTrack]) << "put without notice";
  // Unlike the text put, which left the song's record at 0, a put by number is carried into the
  // record.
  multi.PutParamI(CMultiSectionImpl::kIdCurrentTrack, 7);
  EXPECT_EQ(7, song[layout::kSongTrack]);
}

TEST_F(SoundSectionsTest, TrackChannelsAndSounds) {
  // Track 15 has its page at 0x400 + 15 * 0x100 = 0x1300, and number 4 on that page is its MIDI
  // channel.
  multi.GetTrack()->GetAt(15)->PutParamI(0x1304, 9);
  EXPECT_EQ(multi.GetTrackMIDICh(15), 9);
  EXPECT_EQ(multi.GetTrackMIDICh(16), -1);
  EXPECT_EQ(multi.GetTrackMIDICh(-1), -1);
  ISection* track3 = multi.GetTrack()->GetAt(3);
  // A sound is stored as bank * 128 + program, here 266 for program 10 of bank 2.
  track3->PutParamI(0x700, 2 * 128 + 10);
  link.Clear();
  // With a plain program number only its low seven bits count and the bank stays: 0x85 gives
  // program 5, and the stored value becomes 2 * 128 + 5 = 261.
  multi.PutTrackSound(3, 0x85);
  EXPECT_EQ(track3->GetParamI(0x700), 2 * 128 + 5);
  Z52407::SSoundIndex index{1, 0x80 | 20};
  // The index is passed by reference and is itself corrected: its program 148 loses the top bit
  // and returns as 20, while bank 1 replaces bank 2.
  multi.PutTrackSound(3, index);
  EXPECT_EQ(index.program, 20);
  EXPECT_EQ(track3->GetParamI(0x700), 128 + 20);
  // Track numbers run from 0 to 15, so this call has no track to change and must do nothing.
  multi.PutTrackSound(16, 1);
  EXPECT_TRUE(link.ParamChanges().empty()) << "notified, not sent";
}

// The sixteen texts lie 16 bytes apart inside the track records.
TEST_F(SoundSectionsTest, AMultiTextNeverReachesItsNeighbour) {
  for (uint32_t k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    // Fills all sixteen track records, so that a single byte written outside the text can be
    // found. Text 0 starts at 960, which is 32 bytes into the record of track 6 (664 + 6 * 44 =
    // 928), and it runs on into track 7.
    std::memset(Song() + 664, 0x11, 16 * 44);
    const int32_t id = static_cast<int32_t>(0xFFFF0005u + k);
    // The rows are read-only, so an ordinary put is refused: it returns two null characters and
    // leaves the record alone.
    EXPECT_EQ(multi.PutParamS(id, "Refused"), std::string(2, '\0'));
    EXPECT_EQ(Song()[960 + 16 * k], 0x11);
    // The override flag gets past the lock. Only 16 of the 26 characters may be stored, since the
    // next text begins right behind them.
    multi.PutParamSEx(id, "A text longer than sixteen", kPutOverride, eChgSourceEditor);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Song() + 960 + 16 * k), 16), "A text longer th");
    for (uint32_t b = 664; b < 664 + 16 * 44; ++b) {
      if (b < 960 + 16 * k || b >= 976 + 16 * k) {
        // Asserted instead of expected, so that an overrun stops at its first byte and does not
        // report hundreds.
        ASSERT_EQ(Song()[b], 0x11) << b;
      }
    }
  }
}

TEST_F(SoundSectionsTest, FactoryRecords) {
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Z52407::INITCHUNK_COMBI()), 24),
            "INIT COMBI              ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Z52407::INITCHUNK_SEQTIMBRE()), 24),
            std::string(24, ' '));
  for (const uint8_t* record : {Z52407::INITCHUNK_COMBI(), Z52407::INITCHUNK_SEQTIMBRE()}) {
    // The tempo is stored low byte first: 12000 is 0x2EE0, so byte 620 holds 0xE0 and byte 621
    // holds 0x2E.
    EXPECT_EQ(record[620] | (record[621] << 8), 12000);
    for (uint32_t t = 0; t < 16; ++t) {
      EXPECT_EQ(record[664 + 44 * t + 14], 64) << "pan";
      EXPECT_EQ(record[664 + 44 * t + 6], 0) << "sub 0x0E starts at 0, not PRG";
    }
  }
}

// Written from the first timbre, the factory records are those that writing
// every timbre from its table gives.
TEST(SoundFactoryRecords, AreTheRecordsOfEveryTimbresRows) {
  // Builds the expected record the long way: the sound's defaults, then the name or 24 spaces when
  // there is none, then the timbre table's defaults at each of the sixteen offsets.
  const auto everyTimbre = [](const TABLEDESC& sound, const TABLEDESC& timbre, const char* name) {
    CInitChunkBuilder builder(SOUND_RECORD_SIZE);
    builder.Defaults(sound);
    if (name) builder.Text(sound, kNameParamId, name);
    else builder.Fill(0, 24, ' ');
    for (uint32_t t = 0; t < 16; ++t) builder.Defaults(timbre, SOUND_TIMBRES_OFFSET + TIMBRE_RECORD_SIZE * t);
    return builder.Record();
  };
  const auto record = [](const uint8_t* bytes) { return std::vector<uint8_t>(bytes, bytes + SOUND_RECORD_SIZE); };
  EXPECT_EQ(everyTimbre(Z52407::TABLEDESC_COMBIPLAY, Z52407::TABLEDESC_COMBIPLAYTRK, "INIT COMBI"),
            record(Z52407::INITCHUNK_COMBI()));
  EXPECT_EQ(everyTimbre(Z52407::TABLEDESC_MULTI, Z52407::TABLEDESC_MULTITRK, nullptr),
            record(Z52407::INITCHUNK_SEQTIMBRE()));
}

TEST_F(SoundSectionsTest, AReinitialisationRebuildsEveryTimbresFilter) {
  // Writes straight into the image, behind the sections' backs. Their filters cannot know of it
  // until the reinitialisation below, and the alternating pattern shows that each timbre reads its
  // own byte.
  for (int32_t t = 0; t < 16; ++t) Combi()[664 + 44 * t + 27] = t % 2 ? 0x10 : 0;  // sub 0x28
  for (int32_t t = 0; t < 16; ++t) {
    auto* timbre = dynamic_cast<CTimbreStdSectionImpl*>(combi.GetTrack()->GetAt(t));
    ASSERT_NE(timbre, nullptr);
    EXPECT_FALSE(timbre->IsEnableControlChange(7)) << "empty before";
  }
  RecordingSectionSink timbreSink;
  // The last timbre is watched because a notice that reaches it shows that the pass went through
  // to the end of the list.
  combi.GetTrack()->GetAt(15)->AdviseSink(&timbreSink);
  combi.OnReinitialized(nullptr);
  platform::RunPending();
  for (int32_t t = 0; t < 16; ++t) {
    auto* timbre = dynamic_cast<CTimbreStdSectionImpl*>(combi.GetTrack()->GetAt(t));
    EXPECT_EQ(timbre->IsEnableControlChange(7), t % 2 == 1) << t;
  }
  EXPECT_EQ(timbreSink.Count(kSectionEventReinitialized), 1u);
  EXPECT_EQ(sink.Count(kSectionEventReinitialized), 1u);
  // The sink is local to this test while the timbre belongs to the fixture, so it must be taken
  // off before it goes out of scope.
  combi.GetTrack()->GetAt(15)->UnadviseSink(&timbreSink);
}

TEST_F(SoundSectionsTest, ATimbresChannelChangeResetsTheKnobMemory) {
  Z52407CRTCSectionImpl rtc;
  rtc.Init(&host, nullptr, nullptr, &combi, &multi, &global);
  auto* chunk = reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(host.Image());
  // The fixture's combination was set up without a realtime control section, so a second one is
  // made over the same image with that pointer filled in.
  Z52407CCombiPlaySectionImpl withRtc;
  withRtc.Init(&host, &rtc, chunk, nullptr, nullptr, &global);
  Z52407::RTCSTAT stat{};
  // Restores a state of zeros, so that the 64 found later can only come from the reset. Timbre 4
  // has page 0x900, where number 4 is the channel.
  rtc.RestoreStat(&stat, 0);
  withRtc.GetTrack()->GetAt(4)->PutParamI(0x904, 3);
  ASSERT_TRUE(rtc.SaveStat(&stat));
  EXPECT_EQ(stat.rows[4][0], 64) << "knob values back to rest";
}

// --- Against the simulated instrument ---

TEST(SoundSectionsLinked, ExactMessagesAndChangesFromThePanel) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  auto& combi = *static_cast<Z52407CCombiPlaySectionImpl*>(synth.GetEditBuffer(eModeCombiPlay));
  auto& multi = *static_cast<CMultiSectionImpl*>(synth.GetEditBuffer(eModeMulti));
  RecordingSectionSink combiSink, trackSink;
  combi.AdviseSink(&combiSink);
  multi.GetTrack()->GetAt(2)->AdviseSink(&trackSink);
  // Lets the traffic of connecting run out before the messages are counted, so that everything
  // from this position on belongs to the test.
  platform::VirtualMidi::Instance().WaitIdle();
  const size_t first = instrument.Received().size();

  // Timbre 1's pan (1280 + 256 + 1) and track 2's bus select Off (1024 + 512 + 0x34).
  combi.GetTrack()->GetAt(1)->PutParamI(0x601, 100);
  multi.GetTrack()->GetAt(2)->PutParamI(0x634, 7);
  combi.PutParamI(0x152C, 4);
  ASSERT_TRUE(instrument.WaitForReceived(first + 3));
  // Waits again after the third message, so that a surplus one would also be caught by the exact
  // count below.
  platform::VirtualMidi::Instance().WaitIdle();
  using Bytes = CSimulatedInstrument::Bytes;
  const std::vector<Bytes> received = instrument.Received();
  std::vector<Bytes> changes;
  for (size_t i = first; i < received.size(); ++i)
    if (received[i].size() > 6 && received[i][6] == 0x41) changes.push_back(received[i]);
  ASSERT_EQ(changes.size(), 3u);
  // Byte 7 is the mode, byte 9 the page, byte 11 the number on that page and byte 16 the value:
  // mode 0, id 0x0601, value 100. The next message has mode 4 for the multi and carries bus 7 as
  // code 13; the last carries chain target 4 as 4 - 2 = 2.
  EXPECT_EQ(changes[0], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x00, 0x00, 0x06, 0x00,
                               0x01, 0x00, 0x00, 0x00, 0x00, 100, 0xF7}));
  EXPECT_EQ(changes[1], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x04, 0x00, 0x06, 0x00,
                               0x34, 0x00, 0x00, 0x00, 0x00, 13, 0xF7}));
  EXPECT_EQ(changes[2], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x0D, 0x41, 0x00, 0x00, 0x15, 0x00,
                               0x2C, 0x00, 0x00, 0x00, 0x00, 2, 0xF7}));

  platform::RunPending();
  combiSink.events.clear();
  trackSink.events.clear();
  // Keeps the byte that lies in the combination where track 2 has its own in the multi's record.
  // The two records are laid out alike, so a change that was given the wrong mode would show here.
  const uint8_t combiTimbre2 = synth.Image()[layout::kCurrentCombiOffset + 664 + 2 * 44 + 22];
  instrument.PanelParamChange(eModeCombiPlay, 0x150A, 20);
  // Code 13 from the panel has to be stored as bus 7, the reverse of what was sent above.
  instrument.PanelParamChange(eModeMulti, 0x634, 13);
  ASSERT_TRUE(platform::RunUntil(
      [&] {
        return combiSink.Count(kSectionEventParamValue, 0x150A) > 0 &&
               trackSink.Count(kSectionEventParamValue, 0x634) > 0;
      },
      10000000));
  EXPECT_EQ(synth.Image()[layout::kCurrentCombiOffset + 92], 20);
  EXPECT_EQ(multi.GetTrack()->GetAt(2)->GetParamI(0x634), 7);
  EXPECT_EQ(synth.Image()[layout::kCurrentCombiOffset + 664 + 2 * 44 + 22], combiTimbre2)
      << "not the combination";
  // Although the messages come in through the MIDI link, the sink has to be called on the thread
  // that runs the loop.
  EXPECT_EQ(std::this_thread::get_id(), combiSink.events.back().thread);
  platform::VirtualMidi::Instance().WaitIdle();
  const std::vector<Bytes> after = instrument.Received();
  // Looks only at messages that arrived after the earlier snapshot. A parameter change among them
  // would mean that the editor echoes what the instrument told it.
  for (size_t i = received.size(); i < after.size(); ++i)
    EXPECT_FALSE(after[i].size() > 6 && after[i][6] == 0x41) << "nothing is sent back";
  combi.UnadviseSink(&combiSink);
  multi.GetTrack()->GetAt(2)->UnadviseSink(&trackSink);
}

}  // namespace

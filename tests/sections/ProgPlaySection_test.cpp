// The program play section: its table and the factory program, effect slots
// and their size rules, chains, the drum-kit indicators, the arpeggiator
// ranges, what is sent and received, and the whole way to the simulated
// instrument and back.

#include "sections/ProgPlaySectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "catalogue/FxCatalogue.h"
#include "model/ParamTable.h"
#include "platform/RunLoop.h"
#include "sections/ParamRows.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgramTables.h"
#include "sections/RTCSectionImpl.h"
#include "tests/sections/FakeSoundSection.h"
#include "tests/sections/SectionChecks.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"

using namespace Z52407;
using Change = RecordingRemoteMIDI::ParamChange;

namespace {

// The pointer leads straight into the host's image, so a write through it changes the current
// program behind the section's back. Tests use it to set up a state or to check which bytes a put
// has touched.
uint8_t* CurrentProgram(CSectionOwner& host) {
  return host.Image() + layout::kCurrentProgramOffset;
}

TEST(ProgPlayTable, EntriesFieldsAndFormats) {
  ASSERT_EQ(147u, TABLEDESC_PROGPLAY.count);
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_PROGPLAY, 0).empty());
  const CParamTable* table = CParamTable::GetInstance(TABLEDESC_PROGPLAY, 0);
  EXPECT_EQ(-1, table->GetAt(128)->id) << "the blank entry";
  // Both oscillator ranges carry the same ids, with the second set of fields 380 bytes further on.
  // A lookup by id gives the second range's row, so the first range can be reached only by its
  // index.
  for (uint32_t i = 0; i < PROGPLAY_OSC_ROWS; ++i) {
    const SParamDesc& one = *table->GetAt(PROGPLAY_OSC1_FIRST + i);
    const SParamDesc& two = *table->GetAt(PROGPLAY_OSC2_FIRST + i);
    EXPECT_EQ(one.id, two.id);
    EXPECT_EQ(one.offset + 380, two.offset);
    EXPECT_EQ(static_cast<int32_t>(PROGPLAY_OSC2_FIRST + i), table->GetIndex(one.id));
  }
  // The oscillator rows lie on the oscillator table's rows of id - 0xF00.
  const CParamTable* osc = CParamTable::GetInstance(TABLEDESC_PROGEDITPCM, 0);
  // The oscillator table counts its offsets from the start of the oscillator part, while this
  // table counts from the start of the program, hence the PROG_OSC_PART added before comparing.
  // Bits and type have to agree exactly, since both rows edit the same stored field.
  for (uint32_t i = 0; i < PROGPLAY_OSC_ROWS; ++i) {
    const SParamDesc& row = *table->GetAt(PROGPLAY_OSC1_FIRST + i);
    const SParamDesc& same = *osc->GetAt(static_cast<uint32_t>(osc->GetIndex(row.id - 0xF00)));
    EXPECT_EQ(row.offset, same.offset + PROG_OSC_PART) << std::hex << row.id;
    EXPECT_EQ(row.firstBit, same.firstBit) << std::hex << row.id;
    EXPECT_EQ(row.lastBit, same.lastBit) << std::hex << row.id;
    EXPECT_EQ(row.atype, same.atype) << std::hex << row.id;
  }
  EXPECT_STREQ("%", table->GetAt(static_cast<uint32_t>(table->GetIndex(0x303)))->unit);
  EXPECT_STREQ("%", table->GetAt(static_cast<uint32_t>(table->GetIndex(0x305)))->unit);
}

TEST(ProgPlayTable, FactoryProgram) {
  const uint8_t* program = INITCHUNK_PROG().bytes;
  EXPECT_EQ(0, std::memcmp(program, "INIT PROG               ", 24));
  ExpectValidInitialValues(TABLEDESC_PROGPLAY, program, 0);
  ExpectValidInitialValues(TABLEDESC_PROGEDITPCM, program, PROG_OSC_PART);
  // A 16-bit value with its low byte first: 0xE0 at 620 and 0x2E at 621 give 46 * 256 + 224 =
  // 12000.
  EXPECT_EQ(12000, program[620] | program[621] << 8);
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
    for (uint32_t b = 0; b < 64; ++b) EXPECT_EQ(0, program[kFxSetPlaces[slot].offset + b]);
  }
  // Slots start at 24 and are 76 bytes apart: a 64-byte effect block, then 12 bytes of type and
  // routing. Offsets 66 and 68 therefore fall in the routing bytes of the first slot, and 176 + 66
  // in those of the third.
  EXPECT_EQ(64, program[24 + 68]);
  EXPECT_EQ(2, program[24 + 66]);
  EXPECT_EQ(4, program[176 + 66]);
  EXPECT_EQ(0, std::memcmp(program + PROG_OSC_PART, INITCHUNK_PCMOSC(), PCMOSC_SIZE));
}

// Runs the section against a recording link, with a fake edit section whose values the tests set
// by hand. The factory program is copied in before OnReinitialized, so the section starts from
// known bytes. Pending work is then run and the records are cleared, so a test counts just its own
// events and messages. The host is declared first because link refers into it, and the sink is
// unadvised in the destructor because it is destroyed before the section.
class ProgPlayTest : public ::testing::Test {
protected:
  ProgPlayTest() {
    platform::SetMainThread();
    host.EnterMode(eModeProgPlay);
    std::memcpy(CurrentProgram(host), INITCHUNK_PROG().bytes, layout::kProgramSize);
    rtc.Init(&host, &play, nullptr, nullptr, nullptr, nullptr);
    play.Init(&host, &rtc, &edit, host.GetRawChunk());
    play.OnReinitialized(nullptr);
    play.AdviseSink(&sink);
    platform::RunPending();
    sink.events.clear();
    link.Clear();
  }
  ~ProgPlayTest() override { play.UnadviseSink(&sink); }

  uint32_t Flags(int32_t id) { return StateFlags(play, id); }
  int32_t Max(int32_t id) { return PreparedDesc(play, id).max; }
  void SetType(int32_t typeId, int32_t type) {
    // The put returns the value it kept, so a type above the row's present limit fails here
    // instead of being quietly clamped. With kPutNotify alone the change is told to sinks but not
    // sent. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(type, play.PutParamIEx(typeId, type, kPutNotify, eChgSourceEditor)) << std::hex << typeId;
  }

  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  TFakeSection<ISection> edit;
  Z52407CRTCSectionImpl rtc;
  Z52407CProgPlaySectionImpl play;
  RecordingSectionSink sink;
};

TEST_F(ProgPlayTest, ADoubleSizeInsertEffectTakesTheNextSlot) {
  SetType(0x401, 121);
  // Type 121 is the first double-size type and 120 the last single one. With IFX2 double, IFX3's
  // type and its row 0x407 get flags 6, while its routing and chain rows get 7.
  for (int32_t id : {0x402, 0x407}) EXPECT_EQ(6u, Flags(id)) << std::hex << id;
  for (int32_t id : {0x40C, 0x411, 0x416, 0x41B, 0x420, 0x42A, 0x42E}) {
    EXPECT_EQ(7u, Flags(id)) << std::hex << id;
  }
  // IFX1 may no longer grow, because a double type there would need the slot that IFX2 now
  // occupies. IFX2 itself keeps the full range up to 134.
  EXPECT_EQ(120, Max(0x400));
  EXPECT_EQ(134, Max(0x401));
  EXPECT_EQ(0u, Flags(0x403));
  EXPECT_EQ(0u, Flags(0x40B)) << "the double slot's own routing stays";
  SetType(0x401, 120);
  EXPECT_EQ(0u, Flags(0x402));
  EXPECT_EQ(0u, Flags(0x40C));
  EXPECT_EQ(134, Max(0x400));
  // These slots stay at 120 even with no double type set, so a put of 125 into 0x404 comes back as
  // 120.
  for (int32_t id : {0x404, 0xA01, 0xD00}) EXPECT_EQ(120, Max(id)) << std::hex << id;
  EXPECT_EQ(120, play.PutParamI(0x404, 125));
}

TEST_F(ProgPlayTest, ADoubleSizeTypeTellsEveryRowItHidesOrFrees) {
  ExpectDoubleSizeTypesTellEveryRowTheyHideOrFree(play, sink, 0x400, 0xA00);
}

TEST_F(ProgPlayTest, TypeChangeStartsFromTheTypesInitialBlock) {
  uint8_t* ifx3 = CurrentProgram(host) + 176;
  uint8_t routing[12];
  std::memcpy(routing, ifx3 + 64, sizeof(routing));
  // Type 100 is put twice on purpose: choosing the type a slot already has must still replace the
  // 0x5A filler with that type's initial block. Type 8 then shows the same for a real change.
  for (int32_t type : {100, 100, 8}) {
    std::memset(ifx3, 0x5A, 64);
    SetType(0x402, type);
    EXPECT_EQ(0, std::memcmp(ifx3, VINITCHUNK_FX[type], 64)) << type;
    EXPECT_EQ(static_cast<uint32_t>(type), static_cast<CFXSectionImpl*>(play.GetIFX3())->GetFXType());
    EXPECT_EQ(TABLEARRAY_FX[type].count, play.GetIFX3()->GetParamCount());
  }
  EXPECT_EQ(8, ifx3[64]) << "the type byte";
  // The saved copy begins with the type byte, which has just changed, so the comparison skips it
  // and covers the other 11 bytes.
  EXPECT_EQ(0, std::memcmp(routing + 1, ifx3 + 65, 11)) << "the routing after the block stays";
  // Rows of the following slot, IFX4, are told as well, although neither 100 nor 8 is a
  // double-size type.
  EXPECT_GE(sink.Count(kSectionEventParamProps, 0x403), 1u);
  EXPECT_GE(sink.Count(kSectionEventParamProps, 0x42B), 1u);
  // A master effect: the new type's block, the second master effect's limits.
  SetType(0xA00, 130);
  EXPECT_EQ(0, std::memcmp(CurrentProgram(host) + 404, VINITCHUNK_FX[130], 64));
  EXPECT_EQ(130u, static_cast<CFXSectionImpl*>(play.GetMFX1())->GetFXType());
  // Type 130 is double-size, so MFX1 covers MFX2 much as an insert effect covers its neighbour.
  // Type 87 further down is single-size and frees it again.
  EXPECT_EQ(6u, Flags(0xA01));
  EXPECT_EQ(6u, Flags(0xA03));
  EXPECT_EQ(7u, Flags(0xA05));
  EXPECT_EQ(3u, Flags(0xA06));
  EXPECT_EQ(3u, Flags(0xA08));
  EXPECT_EQ(0u, Flags(0xA04));
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, 0xA01));
  SetType(0xA00, 87);
  EXPECT_EQ(0u, Flags(0xA01));
}

TEST_F(ProgPlayTest, ChainedSlotsRouteThroughTheirTarget) {
  play.PutParamI(0x428, 1);  // IFX1 chained
  play.PutParamI(0x42C, 3);  // to IFX3
  // These are IFX1's four routing rows. While the chain is on and its target can be used, the
  // signal leaves through IFX3, so IFX1's own routing is disabled.
  for (int32_t id : {0x40A, 0x40F, 0x414, 0x419}) EXPECT_EQ(3u, Flags(id)) << std::hex << id;
  SetType(0x401, 122);  // IFX2 double: it takes IFX3's place
  // The chain setting is unchanged, but its target is now covered by IFX2, so IFX1 falls back on
  // its own routing and the rows become free.
  for (int32_t id : {0x40A, 0x40F, 0x414, 0x419}) EXPECT_EQ(0u, Flags(id)) << std::hex << id;
  play.PutParamI(0x42B, 1);  // IFX4 chains to IFX5
  EXPECT_EQ(3u, Flags(0x40D));
  SetType(0x403, 121);
  EXPECT_EQ(0u, Flags(0x40D)) << "a double IFX4 fills IFX5";
  EXPECT_EQ(7u, Flags(0x40E));
  // A chain target the instrument never sends leaves the slot's routing alone.
  SetType(0x401, 0);
  play.OnRcvMIDIParam(0x42C, 9, eChgSourceRemoteParam);
  EXPECT_EQ(0u, Flags(0x40A));
}

TEST_F(ProgPlayTest, DrumKitIndicatorsFollowTheKitsKeys) {
  CurrentProgram(host)[PROG_OSC_PART] = 2;  // Drums
  // The fake edit section does not read the image, so the oscillator mode and the kit number have
  // to be given to it separately.
  edit.values[0] = 2;
  edit.values[0x302] = 3;
  uint8_t* kit3 = host.Image() + layout::kDrumKitOffset + 3 * layout::kDrumKitSize;
  std::memset(kit3, 0, layout::kDrumKitSize);
  // A key's bus byte lies at 85 + 68 * key, and the value n + 1 stands for indicator n. Here 2
  // lights the second indicator. The 5 on key 127 lights the fifth and shows that the scan reaches
  // the last key.
  kit3[85 + 68 * 10] = 2;  // a key on IFX2
  kit3[85 + 68 * 127] = 5;
  const int32_t first = PID(0xFFFF0003u);
  // The kit already uses two slots, yet the indicators stay disabled until 0x105 is switched on.
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(3u, Flags(first + n)) << "use drum kit setting off";
  EXPECT_EQ(0u, Flags(0x105));
  play.PutParamI(0x105, 1);
  EXPECT_EQ(3u, Flags(0x103));
  EXPECT_EQ(3u, Flags(0x104));
  EXPECT_EQ(1u, sink.Count(kSectionEventParamProps, first + 4));
  const uint32_t userKit[5] = {3, 0, 3, 3, 0};
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(userKit[n], Flags(first + n)) << n;
  EXPECT_EQ(1, play.PutParamI(first + 1, 1));
  EXPECT_EQ(1, play.GetParamI(first + 1));
  EXPECT_EQ(0, std::memcmp(CurrentProgram(host), "INIT PROG", 9)) << "kept by the section";
  // The preset kits 48-56: the slots their keys use, as the preset image has them.
  for (int32_t kit = 48; kit < 57; ++kit) {
    edit.values[0x302] = kit;
    const auto* preset = reinterpret_cast<const CHUNK_DRUMKIT*>(host.GetRawChunkROM()->gmDrumKits +
                                                                (kit - 48) * layout::kDrumKitSize);
    for (int32_t n = 0; n < 5; ++n) {
      bool uses = false;
      // The expected answer is worked out key by key from the same ROM data: one key on bus n + 1
      // is enough to enable indicator n.
      for (int32_t key = 0; key < 128; ++key) uses = uses || preset->GetBusSelect(key) == n + 1;
      EXPECT_EQ(uses ? 0u : 3u, Flags(first + n)) << kit << " " << n;
    }
  }
  edit.values[0x302] = 57;  // no such kit
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(3u, Flags(first + n)) << n;
  // Just the byte in the program changes here, while the fake edit section still says 2. The flags
  // of 0x105 and 0x103 swap, so they follow the record.
  CurrentProgram(host)[PROG_OSC_PART] = 0;
  EXPECT_EQ(3u, Flags(0x105));
  EXPECT_EQ(0u, Flags(0x103));
}

TEST_F(ProgPlayTest, ArpeggiatorStepValuesOnlyForUserPatterns) {
  struct Case { int32_t pattern, gateMax, velocityMax; };
  // Patterns 0 to 4 are presets and 5 to 644 are user patterns. The cases sit on both sides of
  // that border and at the last pattern, and the user patterns allow one more value in each row.
  for (const Case& c : {Case{0, 100, 128}, Case{4, 100, 128}, Case{5, 101, 129}, Case{644, 101, 129}}) {
    play.PutParamI(0x300, c.pattern);
    EXPECT_EQ(c.gateMax, Max(0x303)) << c.pattern;
    EXPECT_EQ(c.velocityMax, Max(0x304)) << c.pattern;
  }
  EXPECT_EQ(644, Max(0x300));
  EXPECT_EQ(644, play.PutParamI(0x300, 700));
  play.PutParamI(0x300, 5);
  EXPECT_EQ(0, play.GetParamS(0x300).rfind("U000", 0)) << "the first user pattern's name";
  play.PutParamI(0x30B, 60);  // top key
  play.PutParamI(0x30C, 40);  // bottom key
  EXPECT_EQ(40, play.PutParamI(0x30B, 10)) << "the top key stays at or above the bottom key";
  // The bottom key is held at the top key, which the put before has moved from 60 to 40, so 70
  // becomes 40 and not 60.
  EXPECT_EQ(40, play.PutParamI(0x30C, 70));
  play.PutParamI(0x30D, 100);
  // The second row of this pair is likewise held by the first: 101 is cut to the 100 just stored
  // in 0x30D.
  EXPECT_EQ(100, play.PutParamI(0x30E, 101));
}

TEST_F(ProgPlayTest, SentValuesAndRemaps) {
  play.PutParamI(0x42C, 2);
  play.PutParamI(0x42D, 5);
  play.PutParamI(0x40F, 1);  // IFX1 bus select Off
  play.PutParamI(0x103, 6);  // program bus Off
  play.PutParamI(0x40A, 10);
  play.PutParamI(0x10F, 1);  // solo: kept by the section, sent like the others
  // A chain target is sent relative to the first slot it may name: IFX1 starts at 2, so 2 goes out
  // as 0, and IFX2 starts at 3, so 5 goes out as 2. The Off entries also change, 1 to 7 for the
  // effect's bus and 6 to 12 for the program's.
  EXPECT_EQ((std::vector<Change>{{2, 0x42C, 0}, {2, 0x42D, 2}, {2, 0x40F, 7}, {2, 0x103, 12},
                                 {2, 0x40A, 10}, {2, 0x10F, 1}}),
            link.ParamChanges());
  EXPECT_EQ(0, std::memcmp(CurrentProgram(host), "INIT PROG", 9));
  EXPECT_EQ(1, play.GetParamI(0x10F));
  play.InitSolo();
  EXPECT_EQ(0, play.GetParamI(0x10F));
}

TEST_F(ProgPlayTest, ReceivedValuesAndRemaps) {
  struct Case { int32_t id, received, stored; };
  // These are the reverse mappings: IFX3's targets start at 4, so a received 1 is stored as 5. The
  // 200 is out of range for 0x40A and reads back as 127.
  for (const Case& c : {Case{0x42C, 0, 2}, Case{0x42E, 1, 5}, Case{0x40F, 7, 1}, Case{0x40F, 0, 0},
                        Case{0x103, 12, 6}, Case{0x103, 5, 5}, Case{0x40A, 200, 127}}) {
    play.OnRcvMIDIParam(c.id, c.received, eChgSourceRemoteParam);
    EXPECT_EQ(c.stored, play.GetParamI(c.id)) << std::hex << c.id << " " << c.received;
  }
  // GetParamI limits what it returns, whereas this call shows the byte as stored. Later checks use
  // it to see whether a value was taken or dropped, whatever the row's state.
  EXPECT_EQ(200, play.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x40A)) << "stored raw";
  SetType(0x400, 121);
  play.OnRcvMIDIParam(0x406, 1, eChgSourceRemoteParam);  // hidden by IFX1's size, still followed
  EXPECT_EQ(1, play.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x406));
  play.OnRcvMIDIParam(0x40B, 99, eChgSourceRemoteParam);  // locked: dropped
  EXPECT_EQ(64, play.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x40B));
  play.OnRcvMIDIParam(0x105, 1, eChgSourceRemoteParam);  // disabled outside Drums: dropped
  EXPECT_EQ(0, play.GetParamI_AvoidToCallISectionsPrepareParamDesc(0x105));
  // Covers both directions: received values are not echoed, and SetType does not send.
  EXPECT_TRUE(link.ParamChanges().empty());

  sink.events.clear();
  SetType(0x400, 100);
  // Drops the events of the type change, so the count below concerns the received feedback alone.
  sink.events.clear();
  play.OnRcvMIDIParam(0x50D, -20, eChgSourceRemoteParam);  // IFX1 feedback
  EXPECT_EQ(-20, play.GetIFX1()->GetParamI(0x50D));
  EXPECT_EQ(0u, sink.Count(kSectionEventParamValue)) << "the effect section tells its own sinks";
  ISection* found = nullptr;
  // Effect parameters belong to the effect sections, but the slot rows such as 0x40D belong to the
  // program section itself.
  EXPECT_TRUE(play.FindSectionByPID(0x50D, &found));
  EXPECT_EQ(play.GetIFX1(), found);
  EXPECT_TRUE(play.FindSectionByPID(0xC01, &found));
  EXPECT_EQ(play.GetMFX2(), found);
  EXPECT_TRUE(play.FindSectionByPID(0x40D, &found));
  EXPECT_EQ(&play, found);
}

TEST(ProgPlayLinked, PutsReachTheInstrumentAndItsPanelReachesTheSection) {
  // The thread named here is the one on which events must arrive, as checked at the end. The
  // instrument is declared before the owner, so it is there when the owner connects and is
  // destroyed after it.
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  auto& play = *static_cast<Z52407CProgPlaySectionImpl*>(synth.GetEditBuffer(eModeProgPlay));
  ASSERT_EQ(0, std::memcmp(synth.Image() + layout::kCurrentProgramOffset, "INIT PROG", 9));
  RecordingSectionSink sink;
  play.AdviseSink(&sink);
  // Lets the traffic of connecting finish before the received messages are counted. Each put below
  // waits for exactly one more message, so a straggler would satisfy the wait too early.
  platform::RunPending();
  platform::VirtualMidi::Instance().WaitIdle();

  size_t received = instrument.Received().size();
  play.PutParamI(0x42D, 4);
  ASSERT_TRUE(instrument.WaitForReceived(++received));
  EXPECT_EQ(1, instrument.ParamValue(eModeProgPlay, 0x42D));
  play.PutParamI(0x410, 1);
  ASSERT_TRUE(instrument.WaitForReceived(++received));
  EXPECT_EQ(7, instrument.ParamValue(eModeProgPlay, 0x410));

  // Shows that the search does find a change that was sent. Without this, the two negative checks
  // at the end could pass for the wrong reason.
  ASSERT_TRUE(ParamChangeReceivedSince(instrument, 0, 0x410)) << "the put itself is seen";
  const size_t beforePanel = instrument.Received().size();
  instrument.PanelParamChange(eModeProgPlay, 0x401, 125);  // IFX2 double
  instrument.PanelParamChange(eModeProgPlay, 0x42C, 1);    // IFX1 to IFX3
  // Waiting for the second panel change is enough, because it follows the first on the same path.
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, 0x42C) > 0; },
                                 10000000));
  EXPECT_EQ(125, play.GetParamI(0x401));
  EXPECT_EQ(125u, static_cast<CFXSectionImpl*>(play.GetIFX2())->GetFXType());
  EXPECT_EQ(0, std::memcmp(synth.Image() + layout::kCurrentProgramOffset + 100, VINITCHUNK_FX[125], 64));
  EXPECT_EQ(3, play.GetParamI(0x42C));
  for (const auto& e : sink.events) EXPECT_EQ(std::this_thread::get_id(), e.thread);
  EXPECT_GE(sink.Count(kSectionEventParamProps, 0x402), 1u);
  // An echo would travel asynchronously, so the link must be idle before its absence means
  // anything.
  platform::VirtualMidi::Instance().WaitIdle();
  for (int32_t id : {0x401, 0x42C})
    EXPECT_FALSE(ParamChangeReceivedSince(instrument, beforePanel, id)) << std::hex << id << " is not sent back";
  play.UnadviseSink(&sink);
}

}  // namespace

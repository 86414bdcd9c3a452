// The timbre and track sections: their parameter changes on the combination's
// and the multi's pages, the bus codes both ways, a drum program's kit buses,
// the controller filter, the combination's switch groups and the multi's
// locks while its song plays.

#include "sections/TimbreSections.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "model/Accessors.h"
#include "model/ParamTable.h"
#include "model/RemoteSynthLayout.h"
#include "platform/RunLoop.h"
#include "sections/GlobalTables.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SectionTestHelpers.h"

namespace {

namespace layout = Z52407::layout;
using Z52407::ISection;

// An owner of sixteen timbres: its own record values through a plain section
// and the global values through another.
template <class Timbre>
class TestSound : public CSectionImplBaseT<TestSound<Timbre>, Z52407::ISoundSection> {
public:
  void Init(IHostProxy* host, const TABLEDESC& table, uint8_t* record, ISection* global) {
    this->BindSection(host, table, eModeCombiPlay, 0, record, SOUND_RECORD_SIZE, nullptr);
    mGlobal = global;
  }
  bool FindSectionByPID(int32_t id, ISection** found) override {
    const int32_t page = (id & 0xFF00) - Timbre::kTimbre0Base;
    if (id < 0) *found = mGlobal;
    else if (page >= 0 && page < 0x1000) *found = &timbres[page / 0x100];
    else *found = this;
    return *found != nullptr;
  }
  int32_t GetOSCMode() const override { return -1; }
  ISection* GetIFX1() override { return nullptr; }
  ISection* GetIFX2() override { return nullptr; }
  ISection* GetIFX3() override { return nullptr; }
  ISection* GetIFX4() override { return nullptr; }
  ISection* GetIFX5() override { return nullptr; }
  ISection* GetMFX1() override { return nullptr; }
  ISection* GetMFX2() override { return nullptr; }
  ISection* GetTFX() override { return nullptr; }
  ISection* GetOSC() override { return nullptr; }
  Z52407::ISectionList* GetTrack() override { return nullptr; }

  std::array<Timbre, 16> timbres;

private:
  ISection* mGlobal = nullptr;
};

class TimbreSectionTest : public ::testing::Test {
protected:
  TimbreSectionTest() {
    platform::SetMainThread();
    uint8_t* image = host.Image();
    // The selected program is D127, which no timbre plays unless a test says so.
    image[layout::kProgramSelectionOffset] = 3;
    image[layout::kProgramSelectionOffset + 1] = 127;
    global.Init(&host, Z52407::TABLEDESC_GLOBAL, eModeGlobal, image, GLOBAL_RECORD_SIZE);
    combi.Init(&host, Z52407::TABLEDESC_COMBIPLAY, Combi(), &global);
    multi.Init(&host, Z52407::TABLEDESC_MULTI, Song(), &global);
    for (int32_t t = 0; t < 16; ++t) {
      combi.timbres[t].Init(&host, Z52407::TABLEDESC_COMBIPLAYTRK, eModeCombiPlay,
                            0x500 + 0x100 * t, Combi() + 664 + 44 * t, 44, nullptr, nullptr,
                            nullptr, &combi, t, nullptr);
      multi.timbres[t].Init(&host, Z52407::TABLEDESC_MULTITRK, eModeMulti, 0x400 + 0x100 * t,
                            Song() + 664 + 44 * t, 44, nullptr, nullptr, nullptr, &multi, t);
    }
    link.Clear();
  }

  uint8_t* Combi() { return host.Image() + layout::kCurrentCombiOffset; }
  uint8_t* Song() { return host.Image() + layout::kCurrentSongTimbresOffset; }
  uint8_t* Timbre(int32_t t) { return Combi() + 664 + 44 * t; }
  uint8_t* Program(uint32_t bank, uint32_t index) {
    return host.Image() + layout::kProgramBankOffset + bank * layout::kProgramBankSize +
           index * layout::kProgramSize;
  }
  uint8_t* UserKit(uint32_t kit) {
    return host.Image() + layout::kDrumKitOffset + kit * layout::kDrumKitSize;
  }
  // A drum program whose first multisample field holds the stored kit code.
  static void MakeDrumProgram(uint8_t* program, uint16_t storedKit) {
    program[640] = 2;
    program[640 + 98] = storedKit & 0xFF;
    program[640 + 99] = storedKit >> 8;
  }
  bool Disabled(ISection& section, int32_t id) {
    SParamDesc desc{};
    EXPECT_TRUE(section.GetParamDesc(id, &desc)) << id;
    return desc.flags & kParamDisabled;
  }

  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  PlainSection global;
  TestSound<CCombiTimbreSectionImpl> combi;
  TestSound<CMultiTrackSectionImpl> multi;
};

struct Sent {
  bool multi;
  int32_t timbre;
  int32_t sub;
  int32_t value;
  int32_t code;  // what the parameter change carries
};

TEST_F(TimbreSectionTest, PutsLeaveOnTheTimbresPageWithTheInstrumentsCodes) {
  // Every timbre plays A000, a drum program whose kit uses all five buses,
  // so the kit buses are live while the bus select is DKit.
  MakeDrumProgram(Program(0, 0), 3);
  for (int32_t bus = 1; bus <= 5; ++bus) UserKit(3)[24 + 68 * bus + 61] = static_cast<uint8_t>(bus);
  const Sent cases[] = {
      {false, 0, 0x01, 100, 100},  {false, 15, 0x01, 5, 5},     {false, 3, 0x38, 5, 5},
      {false, 3, 0x38, 6, 12},     {false, 3, 0x34, 6, 6},      {false, 3, 0x34, 7, 13},
      {false, 0, 0x0C, -1200, -1200}, {true, 15, 0x3C, 6, 12},  {true, 0, 0x34, 7, 13},
      {true, 7, 0x04, 15, 15},
  };
  for (const Sent& c : cases) {
    SCOPED_TRACE(testing::Message() << c.multi << " " << c.timbre << " " << c.sub);
    link.Clear();
    const int32_t base = c.multi ? 1024 : 1280;
    const int32_t id = base + 256 * c.timbre + c.sub;
    ISection& section = c.multi ? static_cast<ISection&>(multi.timbres[c.timbre])
                                : static_cast<ISection&>(combi.timbres[c.timbre]);
    section.PutParamI(id, c.value);
    const std::vector<RecordingRemoteMIDI::ParamChange> sent{
        {static_cast<uint8_t>(c.multi ? eModeMulti : eModeCombiPlay), id, c.code}};
    EXPECT_EQ(link.ParamChanges(), sent);
  }
}

TEST_F(TimbreSectionTest, ReceivedCodesAreStoredAsValuesAndProgramsAbove767Lowered) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[2];
  const int32_t page = 0x700;
  MakeDrumProgram(Program(0, 0), 3);  // A000, whose kit buses are live
  UserKit(3)[24 + 61] = 1;
  timbre.PutParamI(page + 0x34, 0);
  link.Clear();
  struct Case {
    int32_t sub, code, stored;
  };
  for (const Case& c : {Case{0x38, 12, 6}, Case{0x38, 5, 5}, Case{0x34, 13, 7},
                        Case{0x34, 6, 6}, Case{0x00, 767, 767}, Case{0x00, 768, 640},
                        Case{0x00, 1919, 1791}}) {
    timbre.OnRcvMIDIParam(page + c.sub, c.code, eChgSourceRemoteParam);
    EXPECT_EQ(timbre.GetParamI_AvoidToCallISectionsPrepareParamDesc(page + c.sub), c.stored)
        << c.sub << " " << c.code;
  }
  EXPECT_TRUE(link.Calls().empty());
}

TEST_F(TimbreSectionTest, DrumKitBusSelectReadsAsLRUnlessTheProgramIsDrums) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[0];
  timbre.PutParamI(0x500, 5);   // A005
  timbre.PutParamI(0x534, 0);   // DKit
  EXPECT_EQ(timbre.GetParamI(0x534), 1);
  MakeDrumProgram(Program(0, 5), 3);
  EXPECT_EQ(timbre.GetParamI(0x534), 0);
}

TEST_F(TimbreSectionTest, KitBusesFollowTheKeysOfTheTimbresOwnKit) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[1];
  MakeDrumProgram(Program(1, 9), 3);  // B009, user kit 3
  UserKit(3)[24 + 68 * 40 + 61] = 2;  // key 40 on IFX2
  UserKit(3)[24 + 68 * 41 + 61] = 5;  // key 41 on IFX5
  // The current program is another one; it must stay as it is.
  uint8_t* current = host.Image() + layout::kCurrentProgramOffset;
  for (uint32_t b = 0; b < layout::kProgramSize; ++b) current[b] = static_cast<uint8_t>(b * 7);
  std::vector<uint8_t> before(current, current + layout::kProgramSize);
  timbre.PutParamI(0x600, 128 + 9);
  timbre.PutParamI(0x634, 0);
  const bool expected[] = {true, false, true, true, false};  // buses 1-5 disabled?
  for (int32_t bus = 1; bus <= 5; ++bus) EXPECT_EQ(Disabled(timbre, 0x637 + bus), expected[bus - 1]) << bus;
  EXPECT_EQ(std::vector<uint8_t>(current, current + layout::kProgramSize), before);

  // The selected program's record is the current buffer; kit 49 is a preset.
  host.Image()[layout::kProgramSelectionOffset] = 1;
  host.Image()[layout::kProgramSelectionOffset + 1] = 9;
  MakeDrumProgram(current, 49 + 96);
  const auto* presetKit =
      reinterpret_cast<const Z52407::CHUNK_DRUMKIT*>(host.GetRawChunkROM()->gmDrumKits + layout::kDrumKitSize);
  for (int32_t bus = 1; bus <= 5; ++bus) {
    bool used = false;
    for (int32_t key = 0; key < 128; ++key) used = used || presetKit->GetBusSelect(key) == bus;
    EXPECT_EQ(Disabled(timbre, 0x637 + bus), !used) << bus;
  }
  // With a bus other than DKit every kit bus is off.
  timbre.PutParamI(0x634, 1);
  EXPECT_TRUE(Disabled(timbre, 0x638));
}

TEST_F(TimbreSectionTest, KitBusesOfAKitNumberPastThePresetsAreOff) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[1];
  MakeDrumProgram(Program(1, 9), 57 + 96);
  timbre.PutParamI(0x600, 128 + 9);
  timbre.PutParamI(0x634, 0);
  for (int32_t bus = 1; bus <= 5; ++bus) EXPECT_TRUE(Disabled(timbre, 0x637 + bus)) << bus;
}

TEST_F(TimbreSectionTest, TheFilterPassesUncoveredControllersOnlyWithItsLastSwitch) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[0];
  combi.PutParamI(0x106, 10);                          // knob 1B: Expression, CC 11
  global.PutParamI(static_cast<int32_t>(0x8000010D), 4);  // pedal: Volume, CC 7
  global.PutParamI(static_cast<int32_t>(0x8000010C), 5);  // foot switch: Damper, CC 64
  timbre.PutParamI(0x528, 1);
  struct Case {
    int32_t controller;
    bool passes;
  };
  // Knob 1A (74) and 1B (11), the pedal (7), damper (64) are covered and off.
  for (const Case& c : {Case{74, false}, Case{11, false}, Case{7, false}, Case{64, false},
                        Case{4, true}, Case{5, true}, Case{0, true}, Case{95, true},
                        Case{96, false}, Case{127, false}, Case{-1, false}}) {
    EXPECT_EQ(timbre.IsEnableControlChange(c.controller), c.passes) << c.controller;
  }
  timbre.PutParamI(0x51C, 1);  // knob 1A's switch
  timbre.PutParamI(0x520, 1);  // knob 1B's switch
  timbre.PutParamI(0x526, 1);  // pedal and foot switch
  for (int32_t cc : {74, 11, 7, 64}) EXPECT_TRUE(timbre.IsEnableControlChange(cc)) << cc;
  timbre.PutParamI(0x528, 0);
  EXPECT_TRUE(timbre.IsEnableControlChange(74));
  EXPECT_FALSE(timbre.IsEnableControlChange(5));
}

TEST_F(TimbreSectionTest, TrackKnobsTakeTheMultisAssigns) {
  CMultiTrackSectionImpl& track = multi.timbres[4];
  multi.PutParamI(0x3, 10);  // knob 1B: Expression
  multi.PutParamI(0x4, 5);   // knob 2B: Master Volume, no controller
  EXPECT_EQ(track.GetKnobControlChange(0), 74);
  EXPECT_EQ(track.GetKnobControlChange(4), 11);
  EXPECT_EQ(track.GetKnobControlChange(5), -1);
  EXPECT_EQ(track.GetKnobControlChange(8), -1);
  EXPECT_EQ(combi.timbres[0].GetKnobControlChange(4), -1) << "the combination's own assign: Off";
}

TEST_F(TimbreSectionTest, ABusChangePostsItsEightDependants) {
  RecordingSectionSink sink;
  combi.timbres[5].AdviseSink(&sink);
  combi.timbres[5].PutParamI(0xA34, 3);
  platform::RunPending();
  std::vector<int32_t> props;
  for (const auto& e : sink.events)
    if (e.type == kSectionEventParamProps) props.push_back(e.id);
  EXPECT_EQ(props, (std::vector<int32_t>{0xA35, 0xA36, 0xA37, 0xA38, 0xA39, 0xA3A, 0xA3B, 0xA3C}));
  combi.timbres[5].UnadviseSink(&sink);
}

TEST_F(TimbreSectionTest, OneSwitchOfEachCombinationGroupStaysOn) {
  combi.timbres[2].PutParamI(0x72B, 1);
  link.Clear();
  EXPECT_EQ(combi.timbres[2].PutParamI(0x72B, 0), 0);
  EXPECT_EQ(combi.timbres[2].GetParamI(0x72B), 1);
  EXPECT_TRUE(link.Calls().empty());
  combi.timbres[4].PutParamI(0x92B, 1);
  EXPECT_EQ(combi.timbres[2].PutParamI(0x72B, 0), 0);
  EXPECT_EQ(combi.timbres[2].GetParamI(0x72B), 0) << "two were on";
  // Timbres 6-11 are a group of their own; 12-15 have no rule.
  combi.timbres[6].PutParamI(0xB2B, 1);
  combi.timbres[6].PutParamI(0xB2B, 0);
  EXPECT_EQ(combi.timbres[6].GetParamI(0xB2B), 1);
  combi.timbres[12].PutParamI(0x112B, 1);
  combi.timbres[12].PutParamI(0x112B, 0);
  EXPECT_EQ(combi.timbres[12].GetParamI(0x112B), 0);
}

TEST_F(TimbreSectionTest, OwnChannelValuesAreLiveWithTheExternalStatus) {
  for (int32_t status = 0; status <= 3; ++status) {
    combi.timbres[0].PutParamI(0x503, status);
    EXPECT_EQ(Disabled(combi.timbres[0], 0x505), status != 2) << status;
  }
  for (int32_t status = 0; status <= 4; ++status) {
    multi.timbres[0].PutParamI(0x403, status);
    EXPECT_EQ(Disabled(multi.timbres[0], 0x406), status != 4) << status;
  }
}

TEST_F(TimbreSectionTest, APlayingSongLocksATracksMidiSettings) {
  CMultiTrackSectionImpl& track = multi.timbres[1];
  link.SetSongRunning(true);
  for (int32_t sub : {0x03, 0x04, 0x14, 0x28}) EXPECT_TRUE(Disabled(track, 0x500 + sub)) << sub;
  EXPECT_FALSE(Disabled(track, 0x501));
  track.OnRcvMIDIParam(0x504, 9, eChgSourceRemoteParam);
  EXPECT_EQ(track.GetParamI(0x504), 0);
  link.SetSongRunning(false);
  track.OnRcvMIDIParam(0x504, 9, eChgSourceRemoteParam);
  EXPECT_EQ(track.GetParamI(0x504), 9);
  EXPECT_FALSE(Disabled(combi.timbres[1], 0x604)) << "combination timbres do not lock";
}

// The filter is rebuilt on the main thread while the receive thread asks it,
// and the kit of a drum timbre is read while another reader switches the
// oscillator table's shared sample accessor between its mappings.
TEST_F(TimbreSectionTest, FilterAndKitLookupAreSafeAcrossThreads) {
  CCombiTimbreSectionImpl& timbre = combi.timbres[1];
  MakeDrumProgram(Program(1, 9), 3);
  UserKit(3)[24 + 61] = 2;
  timbre.PutParamI(0x600, 128 + 9);
  timbre.PutParamI(0x634, 0);
  const CParamTable* pcm = CParamTable::GetInstance(Z52407::TABLEDESC_PROGEDITPCM, 0);
  auto* shared = static_cast<CAcccessorU16SampleNumWithDKIT*>(
      pcm->GetAt(static_cast<uint32_t>(pcm->GetIndex(0x302)))->accessor);
  std::atomic<bool> stop{false};
  std::atomic<int> wrongKit{0};
  std::thread receiver([&] {
    while (!stop) {
      timbre.IsEnableControlChange(7);
      SParamDesc desc{};
      if (!timbre.GetParamDesc(0x639, &desc) || (desc.flags & kParamDisabled)) ++wrongKit;
    }
  });
  std::thread other([&] {
    for (int i = 0; i < 2000; ++i) shared->SetDKITSelectMode(i % 2 == 0);
  });
  for (int i = 0; i < 200; ++i) {
    timbre.PutParamIEx(0x628, i % 2, kPutDefault & ~kPutSend, eChgSourceEditor);
  }
  other.join();
  stop = true;
  receiver.join();
  EXPECT_EQ(wrongKit, 0);
  shared->SetDKITSelectMode(false);
}

}  // namespace

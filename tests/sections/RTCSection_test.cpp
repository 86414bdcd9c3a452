// The realtime controls: knob pages and targets, the controller messages the
// knobs send, received controllers and master volume, the knob memory, the
// mode-change reset, the timbre controllers of the combination and multi
// modes, and the host-automation view.

#include "sections/RTCSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/ParamTable.h"
#include "platform/RunLoop.h"
#include "sections/AutomationSectionImpl.h"
#include "tests/sections/FakeSoundSection.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"

using namespace Z52407;
using namespace Z52407::rtc;

namespace {

using Bytes = std::vector<uint8_t>;

// Sets the real knob and automation sections between fake sound sections, whose values stand for
// the program, combination or multi, and a link that records what is sent. The combination and
// multi fakes have 16 timbres each. Global channel 2 is why controller messages in these tests
// normally start with 0xB2. The knob section is initialised before the automation section that
// forwards to it, and link refers into host, so host has to be declared first.
class RTCSectionTest : public ::testing::Test {
protected:
  RTCSectionTest() : combi(16), multi(16) {
    platform::SetMainThread();
    link.SetGlobalChannel(2);
    SetModes(eModeProgPlay, eModeProgPlay);
    rtc.Init(&host, &progPlay, &progEdit, &combi, &multi, &global);
    automation.Init(&host, &rtc, &progPlay, &combi, &multi);
  }
  void SetModes(eMode remote, eMode virtualMode) { host.EnterModes(remote, virtualMode); }
  // The short messages sent, each as its bytes.
  std::vector<Bytes> ShortMessages() const {
    // Gathers the recorded calls in sending order since the link was last cleared, so comparing
    // with a full list also catches a message that is extra or repeated.
    std::vector<Bytes> out;
    for (const auto& call : link.Calls()) {
      if (call.name == "SendShortMsg") out.push_back(call.bytes);
    }
    return out;
  }
  std::vector<int64_t> MasterVolumes() const {
    std::vector<int64_t> out;
    for (const auto& call : link.Calls()) {
      if (call.name == "SendMasterVolumeChange") out.push_back(call.args[0]);
    }
    return out;
  }

  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  FakeSoundSection progPlay, progEdit, combi, multi;
  TFakeSection<ISection> global;
  Z52407CRTCSectionImpl rtc;
  CZ52407AutomationSectionImpl automation;
};

TEST(RTCTable, EntriesAndRanges) {
  ASSERT_EQ(9u, TABLEDESC_RTCTL.count);
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_RTCTL, 0).empty());
  const CParamTable* table = CParamTable::GetInstance(TABLEDESC_RTCTL, 0);
  EXPECT_EQ(2, table->GetAt(0)->max);
  for (uint32_t i = 1; i < 9; ++i) {
    EXPECT_EQ(static_cast<int32_t>(0x8000 + i), table->GetAt(i)->id);
    EXPECT_EQ(127, table->GetAt(i)->max);
  }
  ASSERT_EQ(8u, TABLEDESC_AUTOMATION.count);
  EXPECT_STREQ("Filter Cutoff", TABLEDESC_AUTOMATION.entries[0].name);
  EXPECT_STREQ("Knob 4", TABLEDESC_AUTOMATION.entries[7].name);
  EXPECT_TRUE(CParamTable::FormatFaults(TABLEDESC_AUTOMATION, 0).empty());
}

TEST(RTCTable, KnobBControllers) {
  struct Case { int32_t assign, controller; };
  // Negative entries are not controller numbers: assign 0 has -1 and sends nothing. The other
  // cases sit mostly at the ends of runs, for instance 125 to 142 against 102 to 119, both 17
  // apart, so a shifted table would show.
  for (const Case& c : {Case{0, -1}, Case{1, 17}, Case{4, 21}, Case{5, -2}, Case{6, 5},
                        Case{13, 74}, Case{19, 72}, Case{26, 83}, Case{27, 93}, Case{28, 91},
                        Case{29, 0}, Case{124, 95}, Case{125, 102}, Case{142, 119}}) {
    EXPECT_EQ(c.controller, RTCKNOBTABLE_PAGEB_CC[c.assign]) << c.assign;
  }
}

TEST(RTCTable, ResetValues) {
  struct Case { int32_t controller, rest; };
  // Cases are paired across the borders where the resting value changes, such as 69 with 0 and 70
  // with 64, or 117 with 0 and 118 with 64. The numbers -1 and 120 lie outside the controllers and
  // give 0.
  for (const Case& c : {Case{-1, 0}, Case{1, 0}, Case{7, 127}, Case{8, 64}, Case{10, 64},
                        Case{11, 127}, Case{16, 64}, Case{18, 0}, Case{69, 0}, Case{70, 64},
                        Case{79, 64}, Case{80, 0}, Case{92, 127}, Case{93, 0}, Case{117, 0},
                        Case{118, 64}, Case{119, 64}, Case{120, 0}}) {
    EXPECT_EQ(c.rest, Z52407CRTCSectionImpl::GetCCResetValue(c.controller)) << c.controller;
  }
  struct Assign { int32_t assign, rest; };
  // The assign is first turned into a controller: 9 is controller 10, which rests at 64, and 142
  // is controller 119, also 64. Assigns outside the table, -1 and 143, rest at 0.
  for (const Assign& a : {Assign{0, 0}, Assign{5, 127}, Assign{7, 127}, Assign{9, 64},
                          Assign{142, 64}, Assign{143, 0}, Assign{-1, 0}}) {
    EXPECT_EQ(a.rest, Z52407CRTCSectionImpl::GetKnobBResetValue(a.assign)) << a.assign;
  }
}

TEST_F(RTCSectionTest, KnobOnPageASendsItsFixedController) {
  progPlay.values[0x111] = 0;
  // Row 0x111 holds the page. On page 0 the current knob 2 is knob 2A, so both ids read the same
  // stored value, and the fixed controller 71 is sent.
  EXPECT_EQ(100, rtc.PutParamI(kCurrentKnob + 1, 100));
  EXPECT_EQ(100, rtc.GetParamI(kKnobA + 1));
  EXPECT_EQ(100, rtc.GetParamI(kCurrentKnob + 1));
  EXPECT_EQ((std::vector<Bytes>{{0xB2, 71, 100}}), ShortMessages());
  EXPECT_TRUE(link.ParamChanges().empty());
  // The flags lack kPutSend, so the knob moves to the clamped 127 without a second message.
  EXPECT_EQ(127, rtc.PutParamIEx(kKnobA, 300, kPutNotify, eChgSourceEditor)) << "clamped, not sent";
  EXPECT_EQ(1u, ShortMessages().size());
}

TEST_F(RTCSectionTest, KnobOnPageBSendsItsAssign) {
  progPlay.values[0x111] = 1;
  // Knob 2B looks up its assign in 0x107: 13 leads to controller 74, not the fixed 71 it would
  // have on page A.
  progPlay.values[0x107] = 13;  // knob 2B: Cutoff
  rtc.PutParamI(kCurrentKnob + 1, 90);
  EXPECT_EQ(90, rtc.GetParamI(kKnobB + 1));
  EXPECT_EQ((std::vector<Bytes>{{0xB2, 74, 90}}), ShortMessages());
}

TEST_F(RTCSectionTest, KnobsOnOneAssignMoveTogetherAndSendOnce) {
  progPlay.values[0x106] = 9;  // Pan
  progPlay.values[0x108] = 9;
  progPlay.values[0x107] = 10;
  // Knobs 1B and 3B share assign 9, so one put moves both and a single message for controller 10
  // goes out. Knob 2B has assign 10 and stays at its resting 64.
  rtc.PutParamI(kKnobB, 20);
  EXPECT_EQ(20, rtc.GetParamI(kKnobB + 2));
  EXPECT_EQ(64, rtc.GetParamI(kKnobB + 1));
  EXPECT_EQ((std::vector<Bytes>{{0xB2, 10, 20}}), ShortMessages());
}

TEST_F(RTCSectionTest, MasterVolumeAssign) {
  progPlay.values[0x109] = kMasterVolumeAssign;
  progPlay.values[0x106] = 0;  // Off sends nothing
  rtc.PutParamI(kKnobB + 3, 77);
  rtc.PutParamI(kKnobB, 5);
  EXPECT_TRUE(ShortMessages().empty());
  EXPECT_EQ(std::vector<int64_t>{77}, MasterVolumes());
  // The knob takes the low seven bits of the 14-bit volume: 0x3F80 has them all clear and gives 0,
  // although its upper half is full, and 0x0040 gives 64.
  rtc.OnRcvMasterVolume(0x3F80);
  EXPECT_EQ(0, rtc.GetParamI(kKnobB + 3));
  rtc.OnRcvMasterVolume(0x0040);
  EXPECT_EQ(64, rtc.GetParamI(kKnobB + 3));
  EXPECT_EQ(5, rtc.GetParamI(kKnobB)) << "only master-volume knobs follow";
  EXPECT_EQ(1u, MasterVolumes().size()) << "received values are not sent";
}

TEST_F(RTCSectionTest, ReceivedControllersOnTheKnobsChannel) {
  progPlay.values[0x106] = 13;  // knob 1B follows controller 74 as well
  // Status 0xB3 is channel 3 while the knobs listen on 2, so the value is ignored. The same
  // message with 0xB2 reaches knob 3A.
  rtc.OnRcvMIDICC(0xB3, 79, 55, eChgSourceRemoteMIDI);
  EXPECT_EQ(64, rtc.GetParamI(kKnobA + 2));
  rtc.OnRcvMIDICC(0xB2, 79, 55, eChgSourceRemoteMIDI);
  EXPECT_EQ(55, rtc.GetParamI(kKnobA + 2));
  // One controller can move several knobs: 74 is the fixed controller of knob 1A and also the
  // assign of knob 1B.
  rtc.OnRcvMIDICC(0xB2, 74, 12, eChgSourceRemoteMIDI);
  EXPECT_EQ(12, rtc.GetParamI(kKnobA));
  EXPECT_EQ(12, rtc.GetParamI(kKnobB));
  EXPECT_TRUE(ShortMessages().empty());
}

TEST_F(RTCSectionTest, ArpeggiatorControlsFollowTheirControllers) {
  // The controller numbers for the five arpeggiator controls come from the global section, here 80
  // to 84, so these values must be in place before a message can be matched.
  for (int32_t n = 0; n < 5; ++n) global.values[static_cast<int32_t>(0x8000051Du) + n] = 80 + n;
  rtc.OnRcvMIDICC(0xB2, 80, 100, eChgSourceRemoteMIDI);
  rtc.OnRcvMIDICC(0xB2, 81, 0x20, eChgSourceRemoteMIDI);
  rtc.OnRcvMIDICC(0xB2, 82, 10, eChgSourceRemoteMIDI);
  using Put = FakePut;
  // Each control scales its value in its own way: 100 becomes 1 for the first, 32 becomes 1 for
  // the second, and the third is centred on 64, so 10 becomes 10 - 64 = -54.
  EXPECT_EQ((std::vector<Put>{{0x201, 1, kPutNotify, eChgSourceRemoteMIDI},
                              {0x202, 1, kPutNotify, eChgSourceRemoteMIDI},
                              {0x203, -54, kPutNotify, eChgSourceRemoteMIDI}}),
            progPlay.puts);
  SetModes(eModeMulti, eModeMulti);
  // The fifth control is centred too, so 64 stores 0, and in multi mode its row is 0x105. A sixth
  // control does not exist, and the global mode has no arpeggiator to address, so both are
  // refused.
  EXPECT_TRUE(rtc.PutParamArpCtrl(4, 64, eChgSourceEditor));
  EXPECT_EQ(0, multi.values[0x105]);
  EXPECT_FALSE(rtc.PutParamArpCtrl(5, 64, eChgSourceEditor));
  SetModes(eModeGlobal, eModeGlobal);
  EXPECT_FALSE(rtc.PutParamArpCtrl(0, 64, eChgSourceEditor));
}

TEST_F(RTCSectionTest, PagesPanelSwitchAndTargets) {
  // On the third page the knobs have no values of their own. They read and write rows of the
  // program section: knob 1 is 0x203, knob 2 is 0x204 and knob 4 is 0x200.
  progPlay.values[0x111] = 2;
  progPlay.values[0x200] = 12000;
  progPlay.values[0x204] = 7;
  EXPECT_EQ(2, rtc.GetParamI(kPage));
  EXPECT_EQ(12000, rtc.GetParamI(kCurrentKnob + 3));
  EXPECT_EQ(7, rtc.GetParamI(kCurrentKnob + 1));
  rtc.PutParamI(kCurrentKnob, 9);
  EXPECT_EQ(9, progPlay.values[0x203]);
  int32_t id = 0;
  EXPECT_EQ(&progPlay, rtc.GetTargetSectionAndPId(0, 6, &id, false));
  EXPECT_EQ(0xA03, id);
  // On page B the value belongs to the knob section itself, so no other section is returned and
  // the id names the knob.
  EXPECT_EQ(nullptr, rtc.GetTargetSectionAndPId(1, 2, &id, true));
  EXPECT_EQ(kKnobB + 2, id);
  id = 1234;
  // An unknown page returns null and leaves the caller's id untouched, unlike the cases further
  // down that set it to -1.
  EXPECT_EQ(nullptr, rtc.GetTargetSectionAndPId(3, 0, &id, true));
  EXPECT_EQ(1234, id);

  RecordingSectionSink sink;
  rtc.AdviseSink(&sink);
  rtc.PutParamI(kPanelSwitch, 1);
  EXPECT_EQ(1, progPlay.values[0x10A]);
  // What the knobs stand for changes as a whole, so sinks get one reinitialised event and not one
  // per knob.
  EXPECT_EQ(1u, sink.Count(kSectionEventReinitialized));
  EXPECT_EQ(&progPlay, rtc.GetTargetSectionAndPId(2, 0, &id, true));
  EXPECT_EQ(-1, id);
  EXPECT_EQ(0, rtc.GetParamI(kCurrentKnob + 3)) << "with the panel switch on, knobs reach nothing";
  rtc.UnadviseSink(&sink);

  SetModes(eModeCombiPlay, eModeCombiPlay);
  // The combination keeps its page in 0x10B, not in 0x111 like the program.
  combi.values[0x10B] = 1;
  EXPECT_EQ(1, rtc.GetParamI(kPage));
  EXPECT_EQ(&combi, rtc.GetTargetSectionAndPId(0, 1, &id, false));
  EXPECT_EQ(0x1506, id);
  host.EnterMode(eModeGlobal);
  EXPECT_EQ(nullptr, rtc.GetTargetSectionAndPId(0, 1, &id, false));
  EXPECT_EQ(-1, id);
  EXPECT_EQ(&combi, rtc.GetTargetSectionAndPId(2, 3, &id, true)) << "page C follows the sound";
  EXPECT_EQ(0x200, id);
  host.GetRawChunk()->Mode() = 5;  // no mode the instrument reports; a loaded file may hold it
  EXPECT_EQ(nullptr, rtc.GetTargetSectionAndPId(2, 3, &id, true));
  EXPECT_EQ(-1, id);
}

TEST_F(RTCSectionTest, KnobMemorySavedResetAndRestored) {
  progPlay.values[0x106] = 7;  // Volume: rests at 127
  rtc.PutParamIEx(kKnobA + 1, 33, kPutNotify, eChgSourceEditor);
  rtc.PutParamIEx(kKnobB, 99, kPutNotify, eChgSourceEditor);
  RTCSTAT saved{};
  ASSERT_TRUE(rtc.SaveStat(&saved));
  // A moved knob is saved with bit 0x80 set: 33 becomes 161. Columns 0 to 3 are the page A knobs
  // and 4 to 7 the page B knobs. Knob 1A has not been moved, so its 64 has no mark.
  EXPECT_EQ(33 | 0x80, saved.rows[0][1]);
  EXPECT_EQ(99 | 0x80, saved.rows[0][4]);
  EXPECT_EQ(64, saved.rows[0][0]);

  // Page A knobs go back to 64, while a page B knob goes to the resting value of its assign, which
  // is 127 for Volume. Row 15 below shows that the reset is not confined to the first row.
  ASSERT_TRUE(rtc.ResetStat(0));
  EXPECT_EQ(64, rtc.GetParamI(kKnobA + 1));
  EXPECT_EQ(127, rtc.GetParamI(kKnobB));
  RTCSTAT reset{};
  rtc.SaveStat(&reset);
  EXPECT_EQ(127, reset.rows[15][4]);
  EXPECT_EQ(0, reset.rows[15][5]) << "knob 2B is Off";
  EXPECT_EQ(64, reset.rows[15][0]);

  link.Clear();
  ASSERT_TRUE(rtc.RestoreStat(&saved, kPutNotify | kPutSend));
  EXPECT_EQ(33, rtc.GetParamI(kKnobA + 1));
  EXPECT_EQ(99, rtc.GetParamI(kKnobB));
  EXPECT_EQ(64, rtc.GetParamI(kKnobA)) << "unmarked knobs keep their value";
  // Restoring sends the two marked knobs and no others: knob 2A through its fixed controller 71
  // and knob 1B through assign 7.
  EXPECT_EQ((std::vector<Bytes>{{0xB2, 71, 33}, {0xB2, 7, 99}}), ShortMessages());
}

TEST_F(RTCSectionTest, MultiModeRestoresEveryTracksKnobs) {
  SetModes(eModeMulti, eModeMulti);
  // Gives track t channel t, so the status byte of a message reveals which track it was sent for.
  for (uint32_t t = 0; t < 16; ++t) multi.Timbre(t).values[0x404 + 0x100 * t] = static_cast<int32_t>(t);
  multi.values[0x1F00] = 2;
  RTCSTAT stat;
  // The filler 64 has no 0x80 bit, so it marks nothing, and just the two entries set below are
  // restored.
  std::memset(&stat, 64, sizeof(stat));
  stat.rows[0][0] = 0x80 | 10;  // track 0, knob 1A
  stat.rows[2][5] = 0x80 | 20;  // track 2, knob 2B
  multi.puts.clear();
  RecordingSectionSink sink;
  rtc.AdviseSink(&sink);
  ASSERT_TRUE(rtc.RestoreStat(&stat, kPutNotify | kPutSend));
  // The restore selects the 16 tracks in turn, because the knobs act on the current one, and then
  // returns to track 2. The selecting puts have flags 0, so they are neither told nor sent.
  ASSERT_EQ(17u, multi.puts.size());
  for (int32_t t = 0; t < 16; ++t) EXPECT_EQ((FakePut{0x1F00, t, 0, eChgSourceEditor}), multi.puts[t]);
  EXPECT_EQ((FakePut{0x1F00, 2, 0, eChgSourceEditor}), multi.puts[16]) << "the current track again";
  EXPECT_EQ((std::vector<Bytes>{{0xB0, 74, 10}}), ShortMessages()) << "knob 2B has no assign";
  EXPECT_EQ(0u, sink.Count(kSectionEventParamValue, kKnobA)) << "told for the current track only";
  EXPECT_EQ(1u, sink.Count(kSectionEventParamValue, kKnobB + 1));
  EXPECT_EQ(20, rtc.GetParamI(kKnobB + 1));
  rtc.UnadviseSink(&sink);
}

TEST_F(RTCSectionTest, ModeChangesResetTheKnobsAcrossFamiliesOnly) {
  struct Step { uint8_t from, to; bool reset; };
  // The steps form one chain, each starting in the mode where the last one ended, so their order
  // matters. Modes 6 and 8 cause no reset when entered. On leaving them, the family before them
  // counts: 1, 6, 1 keeps the knobs, but 4, 6, 2 resets them.
  const Step steps[] = {
      {2, 2, false}, {2, 3, false}, {3, 2, false}, {2, 0, true}, {0, 1, false}, {1, 6, false},
      {6, 1, false}, {1, 8, false}, {8, 4, true},  {4, 6, false}, {6, 2, true},
  };
  for (const Step& s : steps) {
    const SModeChangeInfo info{s.from, s.to, 1};
    EXPECT_EQ(s.reset, Z52407CRTCSectionImpl::CheckModeForReset(&info)) << int(s.from) << "->" << int(s.to);
  }
  EXPECT_TRUE(Z52407CRTCSectionImpl::CheckModeForReset(nullptr));

  const SModeChangeInfo toProgram{2, 2, 1};
  // The check is a static function, so what it remembers is not tied to rtc. This call puts it in
  // the program family before the knob is moved.
  Z52407CRTCSectionImpl::CheckModeForReset(&toProgram);
  rtc.PutParamIEx(kKnobA, 10, kPutNotify, eChgSourceEditor);
  SModeChangeInfo edit{2, 3, 1};
  rtc.OnReinitialized(&edit);
  EXPECT_EQ(10, rtc.GetParamI(kKnobA));
  // From mode 3 to mode 0 leaves the program family, so the knob returns to 64, whereas the step
  // from 2 to 3 above left it at 10.
  SModeChangeInfo combination{3, 0, 1};
  rtc.OnReinitialized(&combination);
  EXPECT_EQ(64, rtc.GetParamI(kKnobA));
}

TEST_F(RTCSectionTest, MultiModeUsesTheCurrentTracksChannel) {
  SetModes(eModeMulti, eModeMulti);
  multi.values[0x1F00] = 3;
  // A track's channel is row 0x404 + 0x100 * track, which is 0x704 for track 3. Channel 5 then
  // gives status 0xB5 in place of the global 0xB2.
  multi.Timbre(3).values[0x704] = 5;
  multi.values[8] = 0;
  rtc.PutParamI(kCurrentKnob + 2, 40);
  EXPECT_EQ((std::vector<Bytes>{{0xB5, 79, 40}}), ShortMessages());
  RTCSTAT stat{};
  rtc.SaveStat(&stat);
  EXPECT_EQ(40, stat.rows[5][2]) << "the value in the row of the track's channel";
  EXPECT_EQ(40 | 0x80, stat.rows[0][2]) << "the mark in row 0";
  multi.Timbre(3).values[0x704] = 40;  // no such channel: the global one
  EXPECT_EQ(2, rtc.GetMIDIChannelHelper());
}

TEST_F(RTCSectionTest, ControllersReachTimbresInCombinationAndMultiModes) {
  SetModes(eModeCombiPlay, eModeCombiPlay);
  for (uint32_t t = 0; t < 3; ++t) {
    // Timbre rows are 0x100 apart: 0x503 is the status of timbre 0 and 0x504 its channel, and
    // timbre 1 has 0x603 and 0x604.
    combi.Timbre(t).values[0x503 + 0x100 * t] = 1;  // playing
    combi.Timbre(t).values[0x504 + 0x100 * t] = 2;
  }
  combi.Timbre(1).values[0x604] = 16;  // the global channel
  combi.Timbre(2).values[0x703] = 2;   // not playing in a combination
  combi.Timbre(0).refused[91] = true;
  rtc.OnRcvMIDICC(0xB2, 10, 0, eChgSourceRemoteMIDI);
  rtc.OnRcvMIDICC(0xB2, 91, 30, eChgSourceRemoteMIDI);
  rtc.OnRcvMIDICC(0xB2, 7, 30, eChgSourceRemoteMIDI);  // volume reaches tracks only
  using Put = FakePut;
  // Pan 0 is stored as 1. Timbre 0 refuses controller 91, so just the pan arrives, while timbre 1,
  // listening on the global channel, receives both.
  EXPECT_EQ((std::vector<Put>{{0x501, 1, kPutNotify, eChgSourceRemoteMIDI}}), combi.Timbre(0).puts);
  EXPECT_EQ((std::vector<Put>{{0x601, 1, kPutNotify, eChgSourceRemoteMIDI},
                              {0x637, 30, kPutNotify, eChgSourceRemoteMIDI}}),
            combi.Timbre(1).puts);
  EXPECT_TRUE(combi.Timbre(2).puts.empty());

  // Each insert effect has its own channel setting. IFX3 is set to channel 3, so a message on
  // channel 2 passes it by and row 0x150C is never written.
  combi.values[0x152F] = 16;  // IFX1 bus: global channel
  combi.values[0x1530] = 17;  // IFX2: the timbres that use it
  combi.values[0x1531] = 3;
  rtc.OnRcvMIDICC(0xB2, 8, 77, eChgSourceRemoteMIDI);
  EXPECT_EQ(77, combi.values[0x150A]);
  EXPECT_EQ(77, combi.values[0x150B]);
  EXPECT_EQ(0u, combi.values.count(0x150C));
  EXPECT_EQ((Put{0x150B, 77, kPutOverride | kPutNotify, eChgSourceRemoteMIDI}), combi.puts.back());

  SetModes(eModeMulti, eModeMulti);
  // Status 2 kept timbre 2 silent in the combination, but a multi track with it does follow
  // controllers.
  multi.Timbre(4).values[0x803] = 2;
  multi.Timbre(4).values[0x804] = 2;
  multi.Timbre(4).values[0x80A] = -1;
  rtc.OnRcvMIDICC(0xB2, 7, 30, eChgSourceRemoteMIDI);
  rtc.OnRcvMIDICC(0xB2, 5, 30, eChgSourceRemoteMIDI);  // no portamento for this track
  EXPECT_EQ((std::vector<Put>{{0x802, 30, kPutNotify, eChgSourceRemoteMIDI}}), multi.Timbre(4).puts);

  SetModes(eModeProgPlay, eModeProgPlay);
  // The track still matches by status and channel, but in program mode it is not addressed, so its
  // count of puts stays at one.
  rtc.OnRcvMIDICC(0xB2, 7, 31, eChgSourceRemoteMIDI);
  EXPECT_EQ(1u, multi.Timbre(4).puts.size());
}

TEST_F(RTCSectionTest, AutomationForwardsKnobsAndEffectSwitches) {
  rtc.PutParamIEx(kKnobB + 1, 70, kPutNotify, eChgSourceEditor);
  // The automation view lists the four A knobs before the four B knobs, so index 5 is knob 2B.
  EXPECT_EQ(70, automation.GetParamI(automation::kFirstKnob + 5));
  // The text holds two strings, each with its own terminator. The zeros are appended as characters
  // because a std::string built from a literal would end at the first one.
  EXPECT_EQ(std::string("070") + '\0' + "070" + '\0', automation.GetParamS(automation::kFirstKnob + 5));
  automation.PutParamI(automation::kFirstKnob, 15);
  EXPECT_EQ(15, rtc.GetParamI(kKnobA));
  EXPECT_EQ((std::vector<Bytes>{{0xB2, 74, 15}}), ShortMessages()) << "the host's move is sent";

  SetModes(eModeCombiEdit, eModeCombiEdit);
  // The switches are forwarded to the section of the current mode: the second is row 0x1506 in the
  // combination and the seventh 0x1B03. In program edit mode the target is still the program play
  // section, not the edit section.
  combi.values[0x1506] = 1;
  EXPECT_EQ(1, automation.GetParamI(automation::kFirstSwitch + 1));
  automation.PutParamI(automation::kFirstSwitch + 6, 1);
  EXPECT_EQ(1, combi.values[0x1B03]);
  SetModes(eModeProgEdit, eModeProgEdit);
  automation.PutParamI(automation::kFirstSwitch + 7, 1);
  EXPECT_EQ(1, progPlay.values[0xD01]);
  // No sound section is current in global mode, so a read gives 0, the text is "error" and a put
  // returns 0.
  host.EnterMode(eModeGlobal);
  EXPECT_EQ(0, automation.GetParamI(automation::kFirstSwitch + 1));
  EXPECT_EQ(std::string("error") + '\0' + "error" + '\0',
            automation.GetParamS(automation::kFirstSwitch + 1));
  EXPECT_EQ(0, automation.PutParamI(automation::kFirstSwitch + 1, 1));

  CZ52407AutomationSectionImpl unlinked;
  // Values need the knob section, but descriptions come from the table, so a view without any
  // links can still name its parameters.
  unlinked.Init(&host, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(0, unlinked.GetParamI(automation::kFirstKnob));
  EXPECT_EQ(std::string("error") + '\0' + "error" + '\0', unlinked.GetParamS(automation::kFirstKnob));
  SParamDesc desc{};
  ASSERT_TRUE(unlinked.GetParamDescByIndex(2, &desc));
  EXPECT_STREQ("EG-Intensity", desc.name);
}

TEST(RTCSectionLinked, KnobControllersReachTheInstrument) {
  platform::SetMainThread();
  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  ASSERT_TRUE(synth.ConnectNow());
  auto& rtc = *static_cast<Z52407CRTCSectionImpl*>(synth.GetRealtimeControl());
  // Lets the messages of connecting arrive first, so that before + 1 can only be the knob's own
  // message.
  platform::VirtualMidi::Instance().WaitIdle();
  const size_t before = instrument.Received().size();
  rtc.PutParamI(kKnobA + 3, 101);
  ASSERT_TRUE(instrument.WaitForReceived(before + 1));
  EXPECT_EQ((Bytes{0xB0, 72, 101}), instrument.Received().back());

  // A knob turned on the instrument: stored, told on the main thread, not echoed.
  RecordingSectionSink sink;
  rtc.AdviseSink(&sink);
  instrument.PanelSend({0xB0, 74, 33});
  // The controller arrives outside the test's own flow, so pending work is run until the sink has
  // been told.
  ASSERT_TRUE(platform::RunUntil([&] { return sink.Count(kSectionEventParamValue, kKnobA) > 0; },
                                 10000000));
  EXPECT_EQ(33, rtc.GetParamI(kKnobA));
  EXPECT_EQ(std::this_thread::get_id(), sink.events.back().thread);
  platform::VirtualMidi::Instance().WaitIdle();
  const auto received = instrument.Received();
  // The search starts after the knob message sent above and looks at whatever came later. The link
  // was idle first, so a late echo cannot be missed.
  for (size_t i = before + 1; i < received.size(); ++i) EXPECT_NE((Bytes{0xB0, 74, 33}), received[i]);
  rtc.UnadviseSink(&sink);
}

}  // namespace

// The global section with its external-control section, and the
// arpeggio-pattern section that shows the current sound's pattern: the
// arpeggiator redirection by mode, the scale notes that must not be written,
// what a reinitialisation tells the owner, selections and their notices.

#include "sections/GlobalSectionImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "model/SpecialConverters.h"
#include "platform/RunLoop.h"
#include "sections/ArpPatSectionImpl.h"
#include "sections/GlobalTables.h"
#include "sections/ParamRows.h"
#include "sections/SoundTables.h"
#include "tests/support/RecordingRemoteMIDI.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/RecordingSectionSink.h"
#include "tests/support/SectionTestHelpers.h"

namespace {

namespace layout = Z52407::layout;

// A sound section reduced to its table: enough to be the target of the
// arpeggiator ids.
class GlobalSectionTest : public ::testing::Test {
protected:
  // Lays three sound sections over their own areas of the host's image, so that a test can check a
  // put both through a section and in the bytes beneath it.
  GlobalSectionTest() {
    platform::SetMainThread();
    uint8_t* image = host.Image();
    // The program's arpeggiator lies where the combination's does.
    program.Init(&host, Z52407::TABLEDESC_COMBIPLAY, eModeProgPlay,
                 image + layout::kCurrentProgramOffset, SOUND_RECORD_SIZE);
    combination.Init(&host, Z52407::TABLEDESC_COMBIPLAY, eModeCombiPlay,
                     image + layout::kCurrentCombiOffset, SOUND_RECORD_SIZE);
    multi.Init(&host, Z52407::TABLEDESC_MULTI, eModeMulti,
               image + layout::kCurrentSongTimbresOffset, SOUND_RECORD_SIZE);
    // The two sections refer to each other. arp is given the address of global before global is
    // bound, and global then receives arp.
    arp.Init(&host, image + layout::kArpPatternOffset, &global);
    // One program section serves both program modes, so play and edit lead to the same record.
    global.Init(&host, nullptr, &arp, &program, &program, &combination, &multi,
                reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image));
    global.AdviseSink(&sink);
    arp.AdviseSink(&arpSink);
    global.GetExtControls()->AdviseSink(&extSink);
    // Drops whatever the setup sent, so each test starts with an empty call list.
    link.Clear();
  }
  // The sinks are declared last and so are destroyed before the sections. They have to be
  // withdrawn while both sides still exist.
  ~GlobalSectionTest() override {
    global.UnadviseSink(&sink);
    arp.UnadviseSink(&arpSink);
    global.GetExtControls()->UnadviseSink(&extSink);
  }

  uint8_t* Image() { return host.Image(); }
  uint8_t& Combi(uint32_t byte) { return Image()[layout::kCurrentCombiOffset + byte]; }
  uint8_t& Song(uint32_t byte) { return Image()[layout::kCurrentSongTimbresOffset + byte]; }
  uint8_t& Program(uint32_t byte) { return Image()[layout::kCurrentProgramOffset + byte]; }
  // Takes the user pattern's own number, which is the selection index less the five presets: index
  // 22 is user pattern 17.
  uint8_t* UserPattern(uint32_t user) {
    return Image() + layout::kArpPatternOffset + user * ARPPATTERN_SIZE;
  }
  std::vector<std::vector<int64_t>> Calls(const char* name) { return CallArgs(link, name); }

  CSectionOwner host;
  RecordingRemoteMIDI& link = host.Link();
  PlainSection program, combination, multi;
  CArpPatSectionImpl arp;
  CGlobalSectionImpl global;
  RecordingSectionSink sink, arpSink, extSink;
};

// One case of the redirection: the mode and arpeggiator chosen, the global id written, and the
// byte and record where the value must land.
struct Redirect {
  eMode mode;
  uint8_t ab;
  int32_t globalId;
  uint32_t byte;  // of the target's record
  const char* record;
};

// In a combination or multi, 0x5402 lands in byte 630 for arpeggiator A and 12 bytes further on,
// in 642, for B. A program stays at 630 even with B asked for, as it has one arpeggiator. 0x5413
// goes to byte 625 whichever is chosen, since both share it.
TEST_F(GlobalSectionTest, ArpeggiatorIdsReachTheCurrentSoundsArpeggiator) {
  const Redirect cases[] = {
      {eModeCombiPlay, 0, 0x5402, 630, "combi"}, {eModeCombiPlay, 1, 0x5402, 642, "combi"},
      {eModeCombiEdit, 0, 0x5402, 630, "combi"}, {eModeCombiEdit, 1, 0x5402, 642, "combi"},
      {eModeProgPlay, 1, 0x5402, 630, "program"}, {eModeProgEdit, 0, 0x5402, 630, "program"},
      {eModeMulti, 0, 0x5402, 630, "song"},      {eModeMulti, 1, 0x5402, 642, "song"},
      {eModeCombiPlay, 0, 0x5413, 625, "combi"}, {eModeMulti, 1, 0x5413, 625, "song"},
  };
  for (const Redirect& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.ab) << " " << std::hex << c.globalId);
    // One call clears all three sound records, which counts on their lying one after another from
    // the program's offset.
    std::memset(Image() + layout::kCurrentProgramOffset, 0, 3 * SOUND_RECORD_SIZE);
    host.EnterMode(c.mode);
    // The choice is made after the mode is entered, because the mode decides whether there is a
    // second arpeggiator. Its own message is then cleared, so that only the redirected put is left
    // to compare.
    arp.PutParamIEx(ARPPATTERN_ID_AB, c.ab, kPutNotify, eChgSourceEditor);
    link.Clear();
    EXPECT_EQ(global.PutParamI(c.globalId, 2), 2);
    uint8_t& byte = std::string(c.record) == "combi" ? Combi(c.byte)
                    : std::string(c.record) == "song" ? Song(c.byte) : Program(c.byte);
    EXPECT_EQ(byte & 3, 2);
    EXPECT_EQ(global.GetParamI(c.globalId), 2);
    // Although the byte changed belongs to a sound, the message carries the global mode and the
    // global id.
    const std::vector<std::vector<int64_t>> sent{{eModeGlobal, c.globalId, 2}};
    EXPECT_EQ(Calls("SendParamChange"), sent);
  }
}

TEST_F(GlobalSectionTest, ProgramEditResolutionAndWhatHasNoTarget) {
  host.EnterMode(eModeProgEdit);
  EXPECT_EQ(global.PutParamI(0x5401, 5), 5);
  // The resolution occupies bits 2 to 4 of the byte whose two lowest bits hold 0x5402, hence the
  // shift before the comparison.
  EXPECT_EQ((Program(630) >> 2) & 7, 5);
  EXPECT_EQ(Calls("SendParamChange"), (std::vector<std::vector<int64_t>>{{eModeGlobal, 0x5401, 5}}));
  SParamDesc desc{};
  // These two ids lie inside the arpeggiator range but have no entry. They get no descriptor and
  // read as 0.
  EXPECT_FALSE(global.GetParamDesc(0x5403, &desc));
  EXPECT_FALSE(global.GetParamDesc(0x5412, &desc));
  EXPECT_EQ(global.GetParamI(0x5403), 0);
  // Without a sound mode there is no current arpeggiator, so even an id that worked above loses
  // its descriptor.
  host.EnterModes(eModeGlobal, eModeGlobal);
  EXPECT_FALSE(global.GetParamDesc(0x5401, &desc));
}

TEST_F(GlobalSectionTest, ThePatternIdShowsPatternNames) {
  host.EnterMode(eModeMulti);
  arp.PutParamIEx(ARPPATTERN_ID_AB, 1, kPutNotify, eChgSourceEditor);
  SParamDesc desc{};
  ASSERT_TRUE(global.GetParamDesc(0x5400, &desc));
  // The descriptor must carry the id that was asked for, not the one the parameter has in the
  // sound it was redirected to.
  EXPECT_EQ(desc.id, 0x5400);
  EXPECT_EQ(desc.ptype, 6);
  EXPECT_EQ(desc.min, 0);
  EXPECT_EQ(desc.max, 644);
  global.PutParamI(0x5400, 7);
  // The pattern number takes two bytes, low byte first, because 644 does not fit in one. Index 7
  // is past the five presets and so shows a user pattern's name, starting with U.
  EXPECT_EQ(Song(640) | (Song(641) << 8), 7) << "arpeggiator B of the multi";
  EXPECT_EQ(global.GetParamS(0x5400).substr(0, 1), "U");
}

// The all-notes scale starts at byte 5184 with one byte per note, so note 128 would fall on 5312,
// where the first sub-category name begins. Notes 128 to 131 must therefore refuse every route
// tried here: plain, overriding, textual and received. Note 127, at 5311, is the last that may be
// written.
TEST_F(GlobalSectionTest, ScaleNotesAbove127NeverWriteTheFirstSubCategoryName) {
  std::memcpy(Image() + 5312, "Piano Sub Category Zero ", 24);
  for (uint32_t id = 0x81000180; id <= 0x81000183; ++id) {
    SParamDesc desc{};
    ASSERT_TRUE(global.GetParamDesc(PID(id), &desc));
    EXPECT_EQ(desc.flags & (kParamHidden | kParamReadOnly), kParamHidden | kParamReadOnly);
    EXPECT_EQ(global.PutParamI(PID(id), 5), 0);
    EXPECT_EQ(global.PutParamIEx(PID(id), 5, kPutDefault | kPutOverride, eChgSourceEditor), 0);
    global.PutParamSEx(PID(id), "7", kPutDefault | kPutOverride, eChgSourceEditor);
    global.OnRcvMIDIParam(PID(id), 9, eChgSourceRemoteParam);
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Image() + 5312), 24), "Piano Sub Category Zero ");
  SParamDesc note127{};
  ASSERT_TRUE(global.GetParamDesc(PID(0x8100017F), &note127));
  EXPECT_EQ(note127.flags & (kParamHidden | kParamReadOnly), 0u);
  EXPECT_EQ(global.PutParamI(PID(0x8100017F), -99), -99);
  EXPECT_EQ(static_cast<int8_t>(Image()[5311]), -99);
}

TEST_F(GlobalSectionTest, SettingsTheEditorOnlyShows) {
  for (uint32_t id : {0x80000104u, 0x80000400u, 0x8000040Bu, 0x80000412u}) {
    SParamDesc desc{};
    ASSERT_TRUE(global.GetParamDesc(PID(id), &desc));
    EXPECT_EQ(desc.flags & kParamDisabled, kParamDisabled) << std::hex << id;
    // The byte is compared as well as the return value, because a refused put returns 0 and that
    // alone does not show that the record was left alone.
    const uint8_t before = Image()[desc.offset];
    EXPECT_EQ(global.PutParamI(PID(id), 1), 0);
    global.OnRcvMIDIParam(PID(id), 1, eChgSourceRemoteParam);
    EXPECT_EQ(Image()[desc.offset], before);
  }
  SParamDesc desc{};
  ASSERT_TRUE(global.GetParamDesc(PID(0x80000402), &desc));
  EXPECT_EQ(desc.flags & kParamDisabled, 0u);
  // This setting depends on the connection: it is open until the host connects standalone and
  // disabled from then on.
  ASSERT_TRUE(host.Connect(true, false));  // standalone
  ASSERT_TRUE(global.GetParamDesc(PID(0x80000402), &desc));
  EXPECT_EQ(desc.flags & kParamDisabled, kParamDisabled);
  // A setting outside the arpeggiator is written but not sent.
  EXPECT_EQ(global.PutParamI(PID(0x80000101), -12), -12);
  EXPECT_EQ(static_cast<int8_t>(Image()[1]), -12);
  EXPECT_TRUE(Calls("SendParamChange").empty());
}

TEST_F(GlobalSectionTest, ClockSourceAndBankMapReachTheOwnerAtOnce) {
  // No run loop is pumped between the put and the check, so the owner must learn of the value
  // within the call itself.
  global.PutParamI(PID(0x80000403), 3);
  EXPECT_EQ(host.GetExtCtlState().clock, 3);
  global.PutParamI(PID(0x80000200), 1);
  EXPECT_EQ(Calls("SetBankMap"), (std::vector<std::vector<int64_t>>{{1}}));
}

struct Channel {
  uint8_t stored;
  int32_t kept;
};

// Channels run from 0 to 15, and a stored 16 or 0xFF has to reach the link as 15. The bytes are
// written straight into the image, so the section knows nothing of them until OnReinitialized
// makes it read the record.
TEST_F(GlobalSectionTest, AReinitialisationTellsOwnerAndLinkTheRecordsSettings) {
  for (const Channel& c : {Channel{0, 0}, Channel{14, 14}, Channel{15, 15}, Channel{16, 15},
                           Channel{0xFF, 15}}) {
    Image()[layout::kGlobalChannelOffset] = c.stored;
    // Clock source and bank map share this byte: the clock is in bits 1 to 3 and the bank map in
    // bit 4, which makes 4 + 16 = 20 for clock 2 and map 1.
    Image()[layout::kClockBankMapOffset] = (2 << 1) | (1 << 4);
    Image()[EXTCONTROL_SELECTION_OFFSET] = 33;
    link.Clear();
    global.OnReinitialized(nullptr);
    EXPECT_NE(std::string::npos, CStringConverterEnumCombiMIDICh().getat(c.kept).find('G'))
        << "every channel list marks the global channel";
    EXPECT_EQ(Calls("SetGlobalChannel"), (std::vector<std::vector<int64_t>>{{c.kept}}));
    EXPECT_EQ(host.GetExtCtlState().clock, 2);
    EXPECT_EQ(Calls("SetBankMap"), (std::vector<std::vector<int64_t>>{{1}}));
    EXPECT_EQ(global.GetExtControls()->GetCurSel(), 33u);
  }
  // Notices to the sinks wait for the run loop, unlike the calls to owner and link checked inside
  // the loop. Five passes give five notices.
  platform::RunPending();
  EXPECT_EQ(sink.Count(kSectionEventReinitialized), 5u);
  EXPECT_GE(extSink.Count(kSectionEventReinitialized), 5u);
}

TEST_F(GlobalSectionTest, CategoryNamesAreTheSectionsAndSubCategoriesTheRecords) {
  EXPECT_EQ(global.GetParamS(PID(0x90000000)).substr(0, 8), "Keyboard");
  EXPECT_EQ(global.GetParamS(PID(0x90000106)).substr(0, 16), "Drum/Mallet/Hits");
  // Sub-category names are 24 bytes each and fill their ids from 0x20 up, so 0x5F is name 63, at
  // 6848 + 1512 = 8360.
  std::memcpy(Image() + 6848 + 24 * 63, "Last Combi Sub          ", 24);
  EXPECT_EQ(global.GetParamS(PID(0x9000015F)).substr(0, 14), "Last Combi Sub");
  global.PutParamI(PID(0x88000000), 1);
  EXPECT_EQ(global.GetParamI(PID(0x88000000)), 1);
}

TEST_F(GlobalSectionTest, ExternalControlSetsOneAtATime) {
  CExternalControlSectionImpl& ext = *global.GetExtControls();
  // An index past the end is held at the last of the 128 sets, and the second argument comes back
  // as 0, since a set has no sub-selection.
  const auto sel = ext.Select(200, 5);
  EXPECT_EQ(sel.index, 127u);
  EXPECT_EQ(sel.sub, 0u);
  EXPECT_EQ(ext.Select(126, 0).index, 126u);
  EXPECT_EQ(ext.GetNames()->GetCount(), 128u);
  uint8_t* set = Image() + EXTCONTROL_SETS_OFFSET + 126 * EXTCONTROL_SET_SIZE;
  // Controller ids start at 6, so id 7 is the second knob. Its byte in the set is 24 for the name
  // + 4 for the first knob + 1 for the channel = 29.
  EXPECT_EQ(ext.PutParamI(7, 74), 74);  // knob 2's controller
  EXPECT_EQ(set[29], 74);
  Image()[EXTCONTROL_SELECTION_OFFSET] = 9;
  EXPECT_EQ(ext.GetParamI(0), 9) << "the global record's selection byte";
  EXPECT_TRUE(link.Calls().empty());
  platform::RunPending();
  // One notice for each of the two selections. The knob's put adds none of this kind.
  EXPECT_EQ(extSink.Count(kSectionEventReinitialized), 2u);
}

TEST_F(GlobalSectionTest, FactoryGlobalRecord) {
  const uint8_t* record = Z52407::INITCHUNK_GLOBAL();
  EXPECT_EQ(0, std::memcmp(record + EXTCONTROL_SETS_OFFSET, Z52407::VINITCHUNK_EXTCONTROL.data(),
                           Z52407::VINITCHUNK_EXTCONTROL.size()));
  EXPECT_EQ(static_cast<int8_t>(record[9]), -1) << "CC assign Off";
  EXPECT_EQ(record[layout::kClockBankMapOffset] & 1, 1);
  EXPECT_EQ(record[5312], ' ');
}

// --- The arpeggio-pattern section ---

TEST_F(GlobalSectionTest, SelectingAPatternMakesItTheSoundsPattern) {
  host.EnterMode(eModeCombiPlay);
  // Selecting beyond the 645 patterns stops at 644. Both selections are written to the sound, so
  // the last message is the one for pattern 3.
  EXPECT_EQ(arp.Select(700, 3).index, 644u);
  EXPECT_EQ(arp.Select(3, 0).index, 3u);
  EXPECT_EQ(Combi(628), 3);
  EXPECT_EQ(Calls("SendParamChange").back(), (std::vector<int64_t>{eModeGlobal, 0x5400, 3}));
  // Preset patterns are shown, not edited.
  SParamDesc desc{};
  ASSERT_TRUE(arp.GetParamDesc(0x0C07, &desc));
  // The two lowest flag bits, disabled and read-only, are both set for a preset, and the put is
  // refused without a message.
  EXPECT_EQ(desc.flags & 3u, 3u);
  EXPECT_EQ(arp.PutParamI(0x0C07, 50), 0);
  EXPECT_EQ(arp.GetParamS(kNameParamId).substr(0, 4), "ALT2");
  EXPECT_TRUE(Calls("SendArpPatternParamChange").empty());
  platform::RunPending();
  EXPECT_EQ(arpSink.Count(kSectionEventReinitialized), 2u);
}

TEST_F(GlobalSectionTest, UserPatternChangesCarryTheirStep) {
  host.EnterMode(eModeCombiPlay);
  // Selecting a pattern sends a message of its own, so the link is cleared after it and before the
  // edits.
  arp.Select(5 + 17, 0);
  link.Clear();
  // A step parameter's id has the step in its high byte and the parameter in its low byte: 0x0C07
  // is parameter 7 of step 12. Steps follow a 40-byte header at 8 bytes each, which puts this gate
  // at 40 + 96 + 1 = 137.
  EXPECT_EQ(arp.PutParamI(0x0C07, 80), 80);  // step 12's gate
  EXPECT_EQ(UserPattern(17)[40 + 8 * 12 + 1], 80);
  arp.PutParamI(0x3, 1);                     // Fixed Note, so the tones are live
  arp.PutParamI(0x0305, 64);                 // tone 3
  arp.PutParamI(0x2, 16);                    // length: a header value
  // Each message gives the user pattern, the parameter, the step or tone, and the value. The id is
  // split to make them: 0x0305 becomes parameter 5 of tone 3, while header values go out with 0 in
  // the third place.
  const std::vector<std::vector<int64_t>> sent{
      {17, 0x07, 12, 80, 0}, {17, 0x03, 0, 1, 0}, {17, 0x05, 3, 64, 0}, {17, 0x02, 0, 16, 0}};
  EXPECT_EQ(Calls("SendArpPatternParamChange"), sent);
}

TEST_F(GlobalSectionTest, TonesFollowTheFixedNoteMode) {
  // The first user pattern. A preset would show both flags set in either mode, and the test could
  // not tell the modes apart.
  arp.Select(5, 0);
  SParamDesc desc{};
  for (int32_t mode : {0, 1}) {
    arp.PutParamI(0x3, mode);
    for (int32_t id : {0x4, 0x005, 0xB05}) {
      ASSERT_TRUE(arp.GetParamDesc(id, &desc));
      EXPECT_EQ(desc.flags & 3u, mode == 0 ? 3u : 0u) << id;
    }
  }
}

TEST_F(GlobalSectionTest, ArpeggiatorChoiceFollowsTheSound) {
  host.EnterMode(eModeCombiPlay);
  // Set directly in the record, so the selection can become 9 only if switching to B makes the
  // section read B's pattern number.
  Combi(640) = 9;  // arpeggiator B's pattern
  link.Clear();
  EXPECT_EQ(arp.PutParamI(ARPPATTERN_ID_AB, 1), 1);
  EXPECT_EQ(Calls("SendArpPatternParamChange"), (std::vector<std::vector<int64_t>>{{0, 0x16, 0, 1, 1}}));
  EXPECT_EQ(arp.GetCurSel(), 9u);
  SParamDesc desc{};
  host.EnterMode(eModeProgPlay);
  ASSERT_TRUE(arp.GetParamDesc(ARPPATTERN_ID_AB, &desc));
  EXPECT_EQ(desc.max, 0) << "a program has one arpeggiator";
  host.EnterMode(eModeCombiPlay);
  // The global section follows a received change of its pattern.
  Combi(640) = 11;
  global.OnRcvMIDIParam(0x5400, 11, eChgSourceRemoteParam);
  EXPECT_EQ(arp.GetCurSel(), 11u);
}

TEST_F(GlobalSectionTest, ChangesFromTheInstrumentMoveThePatternSelection) {
  arp.Select(6, 0);
  // Delivers and then discards the notice of the selection above, so that the counts below cover
  // the received changes only.
  platform::RunPending();
  arpSink.events.clear();
  link.Clear();
  // The second argument is a pattern index, so 305 means user pattern 300. A change to a pattern
  // that is not shown selects it first. The next change finds it already selected and is announced
  // as a parameter value, which leaves one reinitialisation in all.
  arp.OnRcvMIDIGlobalArrayParam(0x0107, 5 + 300, 55, eChgSourceRemoteParam);
  EXPECT_EQ(arp.GetCurSel(), 305u);
  EXPECT_EQ(UserPattern(300)[40 + 8 + 1], 55);
  arp.OnRcvMIDIGlobalArrayParam(0x0207, 5 + 300, 56, eChgSourceRemoteParam);
  platform::RunPending();
  EXPECT_EQ(arpSink.Count(kSectionEventReinitialized), 1u);
  EXPECT_EQ(arpSink.Count(kSectionEventParamValue, 0x0207), 1u);
  EXPECT_TRUE(link.Calls().empty());
  // 645 is one past the last pattern: the change is dropped and the selection stays, rather than
  // being moved to 644.
  arp.OnRcvMIDIGlobalArrayParam(0x0207, 645, 1, eChgSourceRemoteParam);
  EXPECT_EQ(arp.GetCurSel(), 305u);
}

TEST_F(GlobalSectionTest, TheStepShownIsKeptToThePattern) {
  // A pattern has 48 steps, so both ends are tested just outside and just inside the range 0 to
  // 47.
  for (auto [step, kept] : {std::pair{-1, 0}, {0, 0}, {47, 47}, {48, 47}, {60, 47}}) {
    arp.SetCurrentArpStep(step);
    EXPECT_EQ(arp.GetCurStep(), kept) << step;
  }
}

}  // namespace

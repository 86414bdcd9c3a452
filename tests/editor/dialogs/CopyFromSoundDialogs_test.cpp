// The copy-from-sound dialogs against the simulated instrument: a program
// into a timbre (GM banks by their ids), with or without its arpeggiator, a
// combination over the current song, another song over it; the
// memory-protect switch by the sound being edited; typed numbers.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "editor/shell/XEUtilsSynth.h"
#include "sections/SoundTables.h"

#include <cstring>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

// These tests open a copy dialog in the hosted window, set its controls as a user would, press OK
// and check what happened. The expected image is a snapshot taken before OK with the bytes that
// should change patched in; it is then compared with the editor's image, and in several tests with
// the instrument's too. Sent() lists only what arrived after the mark, so the mark is taken just
// before OK. The alerts, by contrast, pile up over a whole test. The mode and the current sound
// are set before a dialog opens, because its start values come from them.
constexpr uint32_t kTimbreSize = 44;
constexpr uint32_t kNameSize = 24;
// The arpeggiator settings, at the same place in a program, a combination and
// a song: four common bytes, then arpeggiator A; a combination's or song's
// arpeggiator B follows A.
constexpr uint32_t kArpCommon = 624;
constexpr uint32_t kArpCommonSize = 4;
constexpr uint32_t kArpA = 628;
constexpr uint32_t kArpB = 640;
constexpr uint32_t kArpSize = 12;

class CopyFromSoundTest : public DialogTest {
protected:
  // Combination 3 is made current, and that 3 is the number the program field later starts at. The
  // flush and the tick come before a test takes its mark, which leaves the messages counted after
  // it to the dialog.
  void InCombinationMode() {
    Synth().PutMode(eModeCombiPlay);
    Synth().PutCurSound({0, 3});
    f.FlushShortMessages();
    Tick();
  }
  // SetMultiEmptyStat marks the song as one in use: the song test below copies from song 9, which
  // got this call, and is refused song 10, which did not.
  void InMultiMode(int song) {
    Synth().SetMultiEmptyStat(song);
    Synth().PutMode(eModeMulti);
    Synth().PutCurSound({0, static_cast<uint8_t>(song)});
    f.FlushShortMessages();
    Tick();
  }
  // Gives the first two bytes of a timbre: the program number, then the bank id. Timbre 5, for
  // instance, starts 5 * 44 = 220 bytes after SOUND_TIMBRES_OFFSET.
  Bytes Timbre(uint32_t buffer, int timbre) {
    return Image(buffer + SOUND_TIMBRES_OFFSET + static_cast<uint32_t>(timbre) * kTimbreSize, 2);
  }
};

TEST_F(CopyFromSoundTest, ProgramIntoATimbreOfTheCurrentCombination) {
  InCombinationMode();
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  EXPECT_EQ(15, Dropdown(CopyFromProgramBrowser::kIdBank)->GetItemCount());
  EXPECT_EQ(0, Value(CopyFromProgramBrowser::kIdBank));
  // The program field takes its start from the number of the current combination, 3, while the
  // bank starts at the first one.
  EXPECT_EQ(3, Value(CopyFromProgramBrowser::kIdProgram));
  EXPECT_EQ("003 P0-3", Text(Field(CopyFromProgramBrowser::kIdProgram)).substr(0, 8));
  EXPECT_EQ(0, Value(CopyFromProgramBrowser::kIdWithFX));
  EXPECT_EQ(1, Value(CopyFromProgramBrowser::kIdWithArp));
  EXPECT_EQ(16u, Items(CopyFromProgramBrowser::kIdTimbre).size());
  Choose(CopyFromProgramBrowser::kIdBank, 2);
  TypeInto(CopyFromProgramBrowser::kIdProgram, "17");
  EXPECT_EQ("017 P2-17", Text(Field(CopyFromProgramBrowser::kIdProgram)).substr(0, 9)) << "a typed number is taken";
  // The arpeggiator choice starts at 1, so it has to be turned off here; otherwise bytes from 624
  // on would change too and the two-byte patch below would not describe the result.
  Choose(CopyFromProgramBrowser::kIdWithArp, 0);
  Choose(CopyFromProgramBrowser::kIdTimbre, 5);
  Bytes expected = Image(kCurrentCombiOffset, kCombiSize);
  expected[SOUND_TIMBRES_OFFSET + 5 * kTimbreSize] = 17;
  expected[SOUND_TIMBRES_OFFSET + 5 * kTimbreSize + 1] = 2;
  const size_t first = f.Mark();
  PressOK();
  // The change arrives as one dump of the current combination, not as separate parameter changes.
  EXPECT_EQ(Messages{"cur combi"}, Sent(first));
  EXPECT_EQ(expected, Image(kCurrentCombiOffset, kCombiSize)) << "only the timbre's bank and program";
  EXPECT_EQ(expected, OnInstrument(kCurrentCombiOffset, kCombiSize));
  EXPECT_TRUE(Alerts().empty());
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

// "With Arp?" "Yes": the program's common arpeggiator bytes and its
// arpeggiator land in the destination's, in the arpeggiator "To Arp" names;
// the other one stays as it was.
TEST_F(CopyFromSoundTest, WithArpCopiesTheProgramsArpeggiatorIntoTheChosenOne) {
  // Crosses both kinds of destination with both arpeggiators, since A and B lie at the same
  // offsets in a combination and in a song.
  const struct {
    const char* what;
    bool song;
    int arp;  // the "To Arp" item: A, B
  } cases[] = {{"combination, A", false, 0}, {"combination, B", false, 1}, {"song, A", true, 0}, {"song, B", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.song) {
      InMultiMode(6);
    } else {
      InCombinationMode();
    }
    const uint32_t current = c.song ? kCurrentSongTimbresOffset : kCurrentCombiOffset;
    const uint32_t size = c.song ? kSongTimbreSetSize : kCombiSize;
    // The stored program is prepared directly in the image, before the dialog opens; bank 2,
    // program 17 is the same sound the controls pick below.
    uint8_t* source = Program(2, 17);
    // The seeds are 40, 41, 42 and 43 over the four cases, so bytes left by an earlier case cannot
    // pass for this one's copy. The 16 bytes filled are 624 to 639: the common ones and
    // arpeggiator A.
    Fill(source + kArpCommon, kArpCommonSize + kArpSize, static_cast<uint8_t>(40 + 2 * c.song + c.arp));
    ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
    Choose(CopyFromProgramBrowser::kIdBank, 2);
    TypeInto(CopyFromProgramBrowser::kIdProgram, "17");
    Choose(CopyFromProgramBrowser::kIdWithArp, 1);
    Choose(CopyFromProgramBrowser::kIdTimbre, 9);
    Choose(CopyFromProgramBrowser::kIdArp, c.arp);
    EXPECT_EQ(1, Value(CopyFromProgramBrowser::kIdWithArp));
    Bytes expected = Image(current, size);
    std::memcpy(&expected[kArpCommon], source + kArpCommon, kArpCommonSize);
    // The source is kArpA in both cases, as a program has one arpeggiator; only the destination
    // moves, to 628 or to 640. The common bytes go to 624 either way.
    std::memcpy(&expected[c.arp == 0 ? kArpA : kArpB], source + kArpA, kArpSize);
    expected[SOUND_TIMBRES_OFFSET + 9 * kTimbreSize] = 17;
    expected[SOUND_TIMBRES_OFFSET + 9 * kTimbreSize + 1] = 2;
    // If the image already held the expected bytes, the comparisons after OK would pass even with
    // no copy made.
    ASSERT_NE(expected, Image(current, size)) << "the copy must show";
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Messages{c.song ? "cur song" : "cur combi"}, Sent(first));
    EXPECT_EQ(expected, Image(current, size)) << "the editor's image";
    EXPECT_EQ(expected, OnInstrument(current, size)) << "the instrument's image";
    EXPECT_TRUE(Alerts().empty());
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

// The bank list holds the GM banks from position 4 on, whose ids are two
// further on: the name and the command take the id.
TEST_F(CopyFromSoundTest, AGMBankIsNamedAndCopiedByItsId) {
  InCombinationMode();
  // Positions 3 and 4 stand on either side of the jump in the ids, and 14 is the last of the 15
  // entries: 14 + 2 = 16.
  struct {
    int position;
    uint8_t id;
  } const cases[] = {{3, 3}, {4, 6}, {5, 7}, {14, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
    Choose(CopyFromProgramBrowser::kIdBank, c.position);
    TypeInto(CopyFromProgramBrowser::kIdProgram, "9");
    Choose(CopyFromProgramBrowser::kIdWithArp, 0);
    // The name is looked up by id, independently of the dialog, so a dialog that used the list
    // position would show another bank's program.
    const std::string name = XEUtils::GetProgramName(f.synth.get(), eModeProgPlay,
                                                     static_cast<Z52407::eBankID>(c.id), 9, false, false);
    EXPECT_EQ("009 " + name, Text(Field(CopyFromProgramBrowser::kIdProgram)));
    // Rules out that both sides agree only because each is a row of 24 dashes.
    EXPECT_NE(std::string(24, '-'), name);
    PressOK();
    // The timbre dropdown is left alone, so the copy goes to timbre 0. Its bank byte holds the id:
    // position 14 gives {9, 16}.
    EXPECT_EQ((Bytes{9, c.id}), Timbre(kCurrentCombiOffset, 0));
    EXPECT_TRUE(Alerts().empty());
    Tick();
  }
}

TEST_F(CopyFromSoundTest, ProgramDialogProtectFollowsTheSoundBeingEdited) {
  const char* protectText = "Copy From Program Error!\nWrite Protected.";
  // Into a song: the song switch alone counts.
  InMultiMode(6);
  Protect(UtilityCommandDialog::kProtectPrograms, 1);
  Protect(UtilityCommandDialog::kProtectCombinations, 1);
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  Choose(CopyFromProgramBrowser::kIdWithArp, 0);
  size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"cur song"}, Sent(first)) << "program and combination protect do not stop a copy into a song";
  EXPECT_TRUE(Alerts().empty());
  Tick();
  Protect(UtilityCommandDialog::kProtectPrograms, 0);
  Protect(UtilityCommandDialog::kProtectCombinations, 0);
  Protect(UtilityCommandDialog::kProtectSongs, 1);
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  // The mark is taken again for this dialog, because the copy into the song just before has
  // already sent a message.
  first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(Messages{protectText}, Alerts());
  Tick();
  // Into a combination: the combination switch.
  Protect(UtilityCommandDialog::kProtectSongs, 0);
  Protect(UtilityCommandDialog::kProtectCombinations, 1);
  InCombinationMode();
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  PressOK();
  // The alert list is not cleared between dialogs: the first entry is from the refused song copy,
  // the second from this combination.
  EXPECT_EQ((Messages{protectText, protectText}), Alerts());
  Tick();
}

// The fixture starts on a program, so no mode is set here. The write-protect text in the first
// round shows that the switch is looked at before the missing timbres are; with the switch off,
// the same press gives the plain error.
TEST_F(CopyFromSoundTest, ProgramDialogInProgramModeChecksTheProgramSwitchThenFails) {
  Protect(UtilityCommandDialog::kProtectPrograms, 1);
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  PressOK();
  EXPECT_EQ(Messages{"Copy From Program Error!\nWrite Protected."}, Alerts());
  Tick();
  Protect(UtilityCommandDialog::kProtectPrograms, 0);
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ("Copy From Program Error!", Alerts().back()) << "no timbres in program mode";
}

TEST_F(CopyFromSoundTest, ATypedNumberBeyondTheSoundsIsRefused) {
  InCombinationMode();
  const Bytes before = Image(kCurrentCombiOffset, kCombiSize);
  ASSERT_NE(nullptr, Open(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
  TypeInto(CopyFromProgramBrowser::kIdProgram, "128");
  // The field keeps 128 as typed, so the range is checked at OK and not on entry. Cut to seven
  // bits, 128 would become 0, a valid program.
  EXPECT_EQ(128, Value(CopyFromProgramBrowser::kIdProgram));
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(Messages{"Copy From Program Error!"}, Alerts());
  EXPECT_EQ(before, Image(kCurrentCombiOffset, kCombiSize)) << "not program 0 through the low seven bits";
}

TEST_F(CopyFromSoundTest, CombinationOverTheCurrentSongKeepsItsName) {
  InMultiMode(6);
  Fill(Combi(1, 4), kCombiSize, 91);
  // The two seeds make the song differ from the combination, name bytes included, so it shows
  // which record each part of the result came from.
  Fill(Synth().Image().At(kCurrentSongTimbresOffset), kSongTimbreSetSize, 17);
  ASSERT_NE(nullptr, Open(new CopyFromCombiBrowser(f.synth.get(), "Copy From Commbi")));
  EXPECT_EQ(nullptr, Control(0)) << "no control with id 0";
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Items(CopyFromCombiBrowser::kIdBank));
  EXPECT_EQ(6, Value(CopyFromCombiBrowser::kIdCombi));
  EXPECT_EQ(1, Value(CopyFromCombiBrowser::kIdMultiRec));
  Choose(CopyFromCombiBrowser::kIdBank, 1);
  // The field starts at 6, the current song's number, and two steps down give 4.
  Drag(CopyFromCombiBrowser::kIdCombi, -2);
  EXPECT_EQ(4, Value(CopyFromCombiBrowser::kIdCombi));
  Choose(CopyFromCombiBrowser::kIdWithFX, 1);
  const Bytes song = Image(kCurrentSongTimbresOffset, kSongTimbreSetSize);
  const size_t first = f.Mark();
  PressOK();
  const Messages sent = Sent(first);
  ASSERT_FALSE(sent.empty());
  // Only the last message is pinned down: other messages may come before it, but the song dump has
  // to close the sequence.
  EXPECT_EQ("cur song", sent.back());
  // A combination and a song's timbre set share one layout over this length, so the expected bytes
  // are the combination's, with the first 24, the name, put back from the song.
  Bytes expected(Combi(1, 4), Combi(1, 4) + kSongTimbreSetSize);
  std::memcpy(expected.data(), song.data(), kNameSize);
  EXPECT_EQ(expected, Image(kCurrentSongTimbresOffset, kSongTimbreSetSize));
  EXPECT_EQ(expected, OnInstrument(kCurrentSongTimbresOffset, kSongTimbreSetSize));
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(CopyFromSoundTest, SongStartsAtSong0AndRefusesTheCurrentOrAnEmptySong) {
  InMultiMode(6);
  Synth().SetMultiEmptyStat(9);
  Fill(Synth().Image().Song(9), kSongTimbreSetSize, 55);
  // Song 6 is the current one, 10 was never marked as in use, and 9 is both marked and filled. The
  // copying case stands last, so the refusals run before the current song is changed.
  struct {
    const char* typed;
    bool copies;
  } const cases[] = {{"6", false}, {"10", false}, {"9", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_NE(nullptr, Open(new CopyFromSongBrowser(f.synth.get(), "Copy From Song")));
    // Unlike the combination dialog, this one does not start from the current song's number 6.
    EXPECT_EQ(0, Value(CopyFromSongBrowser::kIdSong));
    EXPECT_EQ("000 ", Text(Field(CopyFromSongBrowser::kIdSong)).substr(0, 4));
    TypeInto(CopyFromSongBrowser::kIdSong, c.typed);
    const size_t alerts = f.alerts.Requests().size();
    PressOK();
    if (c.copies) {
      EXPECT_EQ(alerts, f.alerts.Requests().size());
      // The whole set is compared, name included: a song brings its name along, where a
      // combination leaves the old one.
      EXPECT_EQ(Image(kSongBankOffset + 9 * kSongSize, kSongTimbreSetSize),
                Image(kCurrentSongTimbresOffset, kSongTimbreSetSize));
    } else {
      ASSERT_EQ(alerts + 1, f.alerts.Requests().size());
      EXPECT_EQ("Copy From Song Error!", f.alerts.Requests().back().message);
    }
    Tick();
  }
  Protect(UtilityCommandDialog::kProtectSongs, 1);
  ASSERT_NE(nullptr, Open(new CopyFromSongBrowser(f.synth.get(), "Copy From Song")));
  PressOK();
  EXPECT_EQ("Copy From Song Error!\nWrite Protected.", f.alerts.Requests().back().message);
}

}  // namespace

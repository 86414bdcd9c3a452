// The numbered commands against the simulated instrument: for each case its
// result, what it reports, the messages the instrument receives and what it
// does to the image; arguments outside what the image holds are refused
// before anything is touched or sent.

#include <gtest/gtest.h>

#include "tests/synth/RemoteSynthCommandTable.h"

using namespace Z52407;
using namespace Z52407::layout;
using namespace commandtable;

namespace {

// --- The frame and refusals ---------------------------------------------------

TEST(RemoteSynthCommands, RefusedArgumentsTouchNothingAndSendNothing) {
  // All rows run on one connected object and none has a check of its own, so RunCase also demands
  // an unchanged image after each. An err of kUntouched shows that an ordinary refusal writes no
  // code; a source that can be addressed but whose data is not known does write one,
  // kCmdResultFactoryDataUnknown.
  Commands t;
  // Commands 3, 4 and 5 take the mode as their first argument. It decides which limits apply:
  // combinations have banks 0 to 2, programs 0 to 3, and both have positions 0 to 127, as songs
  // do.
  const int32_t kProgPlay = 2, kCombi = 0, kMulti = 4;
  // Some arguments pack two numbers, the first in the high byte. For command 14, 6 << 8 is source
  // slot 6 with destination 0, while a plain 5 is source slot 0 with destination 5. For command
  // 19, 4 << 8 is program 0 of bank 4, and 128 stays in bank 0, one past its last program. The
  // rows for an empty song need songs 5 and 1 to be empty, and "23 the selected song" needs song 0
  // selected.
  const Case cases[] = {
      {"no command 0", 0, 0, 0, 0, 0, false, kUntouched, {}},
      {"no command 8", 8, 0, 0, 0, 0, false, kUntouched, {}},
      {"no command 21", 21, 0, 0, 0, 0, false, kUntouched, {}},
      {"no command 45", 45, 0, 0, 0, 0, false, kUntouched, {}},
      {"no command 46", 46, 0, 0, 0, 0, false, kUntouched, {}},
      {"no command 49", 49, 0, 0, 0, 0, false, kUntouched, {}},
      {"3 combination bank 3", 3, kCombi, 3, 0, 2, false, kUntouched, {}},
      {"3 combination bank -2", 3, kCombi, -2, -1, 2, false, kUntouched, {}},
      {"3 combination 128", 3, kCombi, 2, 128, 2, false, kUntouched, {}},
      {"3 combination -2", 3, kCombi, 0, -2, 2, false, kUntouched, {}},
      {"3 write into combination bank 3", 3, kCombi, 3, 0, 4, false, kUntouched, {}},
      {"3 program bank 4", 3, kProgPlay, 4, 0, 2, false, kUntouched, {}},
      {"3 program bank 5", 3, kProgPlay, 5, -1, 2, false, kUntouched, {}},
      {"3 program bank 6", 3, kProgPlay, 6, 0, 2, false, kUntouched, {}},
      {"3 write into program bank 4", 3, kProgPlay, 4, 0, 4, false, kUntouched, {}},
      {"3 write into program 128", 3, kProgPlay, 0, 128, 4, false, kUntouched, {}},
      {"3 song 128", 3, kMulti, 0, 128, 2, false, kUntouched, {}},
      {"3 song -2", 3, kMulti, 0, -2, 2, false, kUntouched, {}},
      {"4 program bank 4", 4, kProgPlay, 4, -1, 2, false, kUntouched, {}},
      {"4 program 128", 4, kProgPlay, 3, 128, 2, false, kUntouched, {}},
      {"4 combination bank 3", 4, kCombi, 3, -1, 2, false, kUntouched, {}},
      {"4 song 128", 4, kMulti, 0, 128, 2, false, kUntouched, {}},
      {"5 combination bank 3", 5, kCombi, 3, 0, 0, false, kUntouched, {}},
      {"5 combination -1", 5, kCombi, 0, -1, 0, false, kUntouched, {}},
      {"5 program bank 4", 5, kProgPlay, 4, 0, 0, false, kUntouched, {}},
      {"5 program bank -1", 5, kProgPlay, -1, 0, 0, false, kUntouched, {}},
      {"5 program 128", 5, kProgPlay, 3, 128, 0, false, kUntouched, {}},
      {"5 multi bank 1", 5, kMulti, 1, 0, 0, false, kUntouched, {}},
      {"5 song 128", 5, kMulti, 0, 128, 0, false, kUntouched, {}},
      {"20 song 128", 20, 0, 0, 128, 2, false, kUntouched, {}},
      {"20 song -1", 20, 0, 0, -1, 2, false, kUntouched, {}},
      {"29 kit 48", 29, 48, 0, 0, 0, false, kUntouched, {}},
      {"29 kit -2", 29, -2, 0, 0, 0, false, kUntouched, {}},
      {"30 kit 48", 30, 48, 4, 0, 0, false, kUntouched, {}},
      {"31 kit 48", 31, 48, 0, 0, 0, false, kUntouched, {}},
      {"35 pattern 645", 35, 645, 0, 0, 0, false, kUntouched, {}},
      {"35 pattern -2", 35, -2, 0, 0, 0, false, kUntouched, {}},
      {"37 pattern 645", 37, 645, 0, 0, 0, false, kUntouched, {}},
      {"6 source bank 4", 6, 4, 0, 0, 0, false, kUntouched, {}},
      {"6 source in the GM bank, not known", 6, 6, 0, 0, 0, false, kCmdResultFactoryDataUnknown, {}},
      {"6 source in g(d), not known", 6, 16, 127, 0, 0, false, kCmdResultFactoryDataUnknown, {}},
      {"6 source bank 17", 6, 17, 0, 0, 0, false, kUntouched, {}},
      {"6 source program 128", 6, 0, 128, 0, 0, false, kUntouched, {}},
      {"6 source oscillator 2", 6, 0, 0, 2, 0, false, kUntouched, {}},
      {"6 destination oscillator 2", 6, 0, 0, 0, 2, false, kUntouched, {}},
      {"9 source EG 5", 9, 0, 0, 5, 0, false, kUntouched, {}},
      {"9 destination EG -1", 9, 0, 0, 0, -1, false, kUntouched, {}},
      {"10 source LFO 5", 10, 0, 0, 5, 0, false, kUntouched, {}},
      {"13 source kind 3", 13, 3, 0, 0, 0, false, kUntouched, {}},
      {"13 source bank -1", 13, 1, -1, 0, 0, false, kUntouched, {}},
      {"13 source combination bank 3", 13, 1, 3, 0, 0, false, kUntouched, {}},
      {"13 source position 128", 13, 1, 0, 128, 0, false, kUntouched, {}},
      {"13 source program bank 17", 13, 0, 17, 0, 0, false, kUntouched, {}},
      {"13 source program of g(9), not known", 13, 0, 15, 0, 0, false, kCmdResultFactoryDataUnknown, {}},
      {"13 empty song", 13, 2, 0, 5, 0, false, kUntouched, {}},
      {"13 destination 5", 13, 0, 0, 0, 5, false, kUntouched, {}},
      {"14 source slot 6", 14, 0, 0, 0, 6 << 8, false, kUntouched, {}},
      {"14 destination slot 5", 14, 0, 0, 0, 5, false, kUntouched, {}},
      {"15 equal slots", 15, 1, 1, 0, 0, false, kUntouched, {}},
      {"15 slot 5", 15, 0, 5, 0, 0, false, kUntouched, {}},
      {"16 source slot 9", 16, 0, 0, 0, 9 << 8, false, kUntouched, {}},
      {"16 destination 3", 16, 0, 0, 0, 3, false, kUntouched, {}},
      {"17 combination bank 3", 17, 3, 0, 0, 0, false, kUntouched, {}},
      {"17 position 128", 17, 0, 128, 0, 0, false, kUntouched, {}},
      {"17 position -1", 17, 0, -1, 0, 0, false, kUntouched, {}},
      {"19 program bank 4", 19, 4 << 8, 0, 0, 0, false, kUntouched, {}},
      {"19 the effects of a GM program, not known", 19, 6 << 8, 1, 0, 0, false, kCmdResultFactoryDataUnknown, {}},
      {"19 program 128", 19, 128, 0, 0, 0, false, kUntouched, {}},
      {"19 negative source", 19, -1, 0, 0, 0, false, kUntouched, {}},
      {"19 outside the combination and multi modes", 19, 0, 0, 0, 0, false, kUntouched, {}},
      {"23 the selected song", 23, 0, 0, 0, 0, false, kUntouched, {}},
      {"23 an empty song", 23, 1, 0, 0, 0, false, kUntouched, {}},
      {"23 song 128", 23, 128, 0, 0, 0, false, kUntouched, {}},
      {"23 song -1", 23, -1, 0, 0, 0, false, kUntouched, {}},
      {"27 source 14", 27, 14, 0, 0, 0, false, kUntouched, {}},
      {"27 key 12", 27, 0, 12, 0, 0, false, kUntouched, {}},
      {"27 key -1", 27, 0, -1, 0, 0, false, kUntouched, {}},
      {"27 destination 5", 27, 0, 0, 5, 0, false, kUntouched, {}},
      {"32 kit 57", 32, 57, 0, 0, 0, false, kUntouched, {}},
      {"32 kit -1", 32, -1, 0, 0, 0, false, kUntouched, {}},
      {"33 key 128", 33, 0, 128, 0, 0, false, kUntouched, {}},
      {"33 destination 128", 33, 0, 1, 128, 0, false, kUntouched, {}},
      {"33 key -1", 33, -1, 1, 0, 0, false, kUntouched, {}},
      {"34 key 128", 34, 0, 128, 0, 0, false, kUntouched, {}},
      {"38 preset current pattern", 38, 6, 0, 0, 0, false, kUntouched, {}},
      {"39 preset current pattern", 39, 1, 0, 0, 0, false, kUntouched, {}},
      {"40 preset current pattern", 40, 0, 1, 2, 0, false, kUntouched, {}},
      {"41 preset pattern", 41, 4, 0, 0, 0, false, kUntouched, {}},
      {"41 pattern 645", 41, 645, 0, 0, 0, false, kUntouched, {}},
      {"42 preset pattern", 42, 4, 0, 0, 0, false, kUntouched, {}},
      {"43 preset current pattern", 43, 0, 0, 0, 0, false, kUntouched, {}},
  };
  // RunCase uses only expectations that do not stop the test, so a failing row is reported by its
  // name and the rest still run.
  for (const Case& k : cases) RunCase(t, k);
}

// --- Transfers ------------------------------------------------------------------

TEST(RemoteSynthCommands, Transfers) {
  // One object serves the whole table, so protection, the selected song and the instrument's
  // contents stay as the row before left them.
  Commands t;
  // These ids lie above the largest int32_t, so they are written unsigned and cast. With this one
  // set to 1, sending the current program is refused with kCmdResultProtected; the next does the
  // same for the current combination.
  const int32_t kIdProgProtect = static_cast<int32_t>(0x80000205u);
  const int32_t kIdCombiProtect = static_cast<int32_t>(0x80000206u);
  // For commands 3 and 4 the flags choose the transfer: 1 the current buffer, 2 the stored data.
  // In command 3, 4 writes the current buffer to the given position. Flags combine, so 1 | 4 gives
  // "cur prog" and then "write prog 0 3". An index of -1 with flag 2 means a whole bank, or every
  // song. In the expected words a dump's bank comes before its index: "dump kit 1 15" is kit 47,
  // as the second bank begins at kit 32.
  const Case cases[] = {
      {"3 mode 5", 3, 5, 0, 0, 1, false, kCmdResultBadMode, {}},
      {"3 mode -1", 3, -1, 0, 0, 1, false, kCmdResultBadMode, {}},
      {"4 mode 5", 4, 5, 0, 0, 1, false, kCmdResultBadMode, {}},
      {"5 mode 5 cannot run", 5, 5, 0, 0, 0, false, kCmdResultBadMode, {}},
      {"3 combination: write only copies the current one and asks for the write", 3, 0, 1, 5, 4, true, 0,
       {"write combi 1 5"},
       [](Commands& t) { Commands::Fill(t.Combi(), kCombiSize, 11); },
       [](Commands& t) { EXPECT_EQ(0, std::memcmp(t.StoredCombi(1, 5), t.Combi(), kCombiSize)); }},
      {"3 combination current buffer while protected", 3, 1, 0, 0, 1, false, kCmdResultProtected, {},
       [&](Commands& t) { t.Protect(kIdCombiProtect, 1); }, nullptr},
      {"3 combination current buffer unprotected", 3, 0, -1, -1, 1, true, 0, {"cur combi"},
       [&](Commands& t) { t.Protect(kIdCombiProtect, 0); },
       [](Commands& t) { EXPECT_EQ(Range(t.Combi(), kCombiSize), t.inst().ReadImage(kCurrentCombiOffset, kCombiSize)); }},
      {"3 combination C127", 3, 0, 2, 127, 2, true, 0, {"dump combi 2 127"},
       [](Commands& t) { Commands::Fill(t.StoredCombi(2, 127), kCombiSize, 3); },
       [](Commands& t) {
         // Bank 2, position 127 is the highest combination the commands accept. The instrument's
         // copy is read at the offset the image uses, so the row fails if the dump lands one place
         // off.
         EXPECT_EQ(Range(t.StoredCombi(2, 127), kCombiSize),
                   t.inst().ReadImage(kCombiBankOffset + 2 * layout::kCombiBankSize + 127 * kCombiSize, kCombiSize));
       }},
      {"3 combination bank A", 3, 0, 0, -1, 2, true, 0, {"dump combibank 0 -1"}, nullptr,
       [](Commands& t) { EXPECT_TRUE(Showed(t, "COMBI A Transmitting...")); }},
      {"3 program bank D", 3, 2, 3, -1, 2, true, 0, {"dump progbank 3 -1"},
       [](Commands& t) { Commands::Fill(t.Stored(3, 0), kProgramSize, 5); },
       [](Commands& t) { EXPECT_EQ(Range(t.Stored(3, 0), kProgramSize), t.inst().ReadImage(kProgramBankOffset + 3 * kProgramBankSize, kProgramSize)); }},
      {"3 program current buffer while protected", 3, 3, 0, 0, 1 | 4, false, kCmdResultProtected, {},
       [&](Commands& t) { t.Protect(kIdProgProtect, 1); }, nullptr},
      {"3 program current buffer written to A3", 3, 2, 0, 3, 1 | 4, true, 0, {"cur prog", "write prog 0 3"},
       [&](Commands& t) {
         // The row before left the protection on, and this send would be refused too. The new
         // pattern makes a match in A3 depend on this row's write.
         t.Protect(kIdProgProtect, 0);
         Commands::Fill(t.Program(), kProgramSize, 9);
       },
       [](Commands& t) {
         // The write must reach both sides: the command copies the current program into the
         // image's own A3, and the instrument stores what "cur prog" brought. Bank A is bank 0, so
         // the offset below has no bank term.
         EXPECT_EQ(0, std::memcmp(t.Stored(0, 3), t.Program(), kProgramSize));
         EXPECT_EQ(Range(t.Program(), kProgramSize), t.inst().ReadImage(kProgramBankOffset + 3 * kProgramSize, kProgramSize));
       }},
      {"3 song 5 stores the current song into the selected song first", 3, 4, 0, 5, 2, true, 0,
       {"dump songctrl -1 5", "dump songtimbre -1 5", "dump songevent -1 5"},
       [](Commands& t) { Commands::Fill(t.CurSong(), kCombiSize, 21); },
       [](Commands& t) { EXPECT_EQ(0, std::memcmp(t.image.Song(0), t.CurSong(), kCombiSize)); }},
      {"3 current song stored", 3, 4, 0, 0, 1 | 4, true, 0, {"cur song", "store 2"}},
      {"3 the current song knows no memory protect", 3, 4, 0, 0, 1, true, 0, {"cur song"},
       [&](Commands& t) {
         // Both protections are on, yet the row expects success: neither guards the current song.
         t.Protect(kIdProgProtect, 1);
         t.Protect(kIdCombiProtect, 1);
       },
       [&](Commands& t) {
         // Turned off again here because later rows send the current program and combination.
         t.Protect(kIdProgProtect, 0);
         t.Protect(kIdCombiProtect, 0);
       }},
      {"4 program bank C", 4, 2, 2, -1, 2, true, 0, {"req progbank 2 -1"}, nullptr,
       [](Commands& t) { EXPECT_TRUE(Showed(t, "PROGRAM C Receiving...")); }},
      {"4 program B7", 4, 3, 1, 7, 2, true, 0, {"req prog 1 7"},
       [](Commands& t) { t.inst().WriteImage(kProgramBankOffset + kProgramBankSize + 7 * kProgramSize, Bytes(kProgramSize, 0x33)); },
       [](Commands& t) { EXPECT_EQ(Bytes(kProgramSize, 0x33), Range(t.Stored(1, 7), kProgramSize)); }},
      {"4 current combination", 4, 1, 0, 0, 1, true, 0, {"req cur combi"},
       [](Commands& t) { t.inst().WriteImage(kCurrentCombiOffset, Bytes(kCombiSize, 0x44)); },
       [](Commands& t) { EXPECT_EQ(Bytes(kCombiSize, 0x44), Range(t.Combi(), kCombiSize)); }},
      {"4 every song is marked empty before the songs are asked for", 4, 4, 0, -1, 2, true, 0, {"req songtimbre -1 0", "..."},
       [](Commands& t) {
         // Marked as used and named first, so that the empty flag and the blank name must come
         // from the command.
         t.image.Song(3)[kSongEmptyFlag] = 0;
         PutName(t.image.Song(3), "KEPT");
       },
       [](Commands& t) {
         // The flag is 1 for an empty song and 0 for a used one; an empty song's name is 24 spaces
         // rather than zeros.
         EXPECT_EQ(1, t.image.Song(3)[kSongEmptyFlag]);
         EXPECT_EQ(std::string(24, ' '), Text(t.image.Song(3), 24));
       }},
      {"5 combination into C10", 5, 0, 2, 10, 0, true, 0, {"cur combi", "write combi 2 10", "req cur combi"},
       [](Commands& t) { Commands::Fill(t.Combi(), kCombiSize, 0x55); },
       [](Commands& t) {
         // The command ends by asking for the current combination again, so this compares what
         // came back from the instrument with the copy kept in C10.
         EXPECT_EQ(0, std::memcmp(t.Combi(), t.StoredCombi(2, 10), kCombiSize));
         EXPECT_EQ(Range(t.Combi(), kCombiSize),
                   t.inst().ReadImage(kCombiBankOffset + 2 * layout::kCombiBankSize + 10 * kCombiSize, kCombiSize));
         // Rows above may have left notices, so the last one counts. Its a is the mode, and its b
         // has the bank in the high byte with the position below: 2 << 8 | 10 is 522.
         const auto banks = t.f.recorder.Of("banks");
         ASSERT_FALSE(banks.empty());
         EXPECT_EQ(0, banks.back().a);
         EXPECT_EQ(2 << 8 | 10, banks.back().b);
       }},
      {"5 program into B20 keeps the name of the current program", 5, 2, 1, 20, 0, true, 0,
       {"write prog 1 20", "req cur prog", "cur prog", "write prog 1 20", "req cur prog"},
       [](Commands& t) { PutName(t.Program(), "MY PROGRAM"); },
       [](Commands& t) {
         // The name was put only into the host's image. The first write therefore cannot store it;
         // it reaches the instrument with the "cur prog" before the second write, which is why the
         // row lists the write twice.
         EXPECT_EQ("MY PROGRAM", Text(t.Stored(1, 20), 10));
         EXPECT_EQ(0, std::memcmp(t.Program(), t.Stored(1, 20), kProgramSize));
         const auto banks = t.f.recorder.Of("banks");
         ASSERT_FALSE(banks.empty());
         EXPECT_EQ(2, banks.back().a);
         EXPECT_EQ(1 << 8 | 20, banks.back().b);
       }},
      {"5 multi into song 127", 5, 4, 0, 127, 0, true, 0, {"cur song", "store 2"},
       [](Commands& t) { Commands::Fill(t.CurSong(), kCombiSize, 4); },
       [](Commands& t) {
         // Compares the first kCombiSize bytes, where the stored song takes the current song's
         // block; what follows them in the song is not compared.
         EXPECT_EQ(0, std::memcmp(t.CurSong(), t.image.Song(127), kCombiSize));
         const auto banks = t.f.recorder.Of("banks");
         ASSERT_FALSE(banks.empty());
         EXPECT_EQ(4, banks.back().a);
         // The notice carries the bare song number, since multi mode has no bank but 0.
         EXPECT_EQ(127, banks.back().b);
       }},
      {"5 mode -1 cannot run", 5, -1, 0, 0, 0, false, kCmdResultBadMode, {}},
      {"20 new song 127, then the current song, stored", 20, 0, 0, 127, 2 | 1 | 4, true, 0,
       {"dump songctrl -1 127", "dump songtimbre -1 127", "dump songevent -1 127", "cur song", "store 2"}, nullptr,
       [](Commands& t) {
         EXPECT_EQ("NEW SONG", Text(t.image.Song(127), 8));
         EXPECT_EQ(0, t.image.Song(127)[kSongEmptyFlag]);
         // The tempo is two bytes, low byte first: 10000 is 0x2710, so 0x10 then 0x27, and 0x10 |
         // 0x27 << 8 gives it back. The shift binds before the or.
         EXPECT_EQ(10000, t.image.Song(127)[kSongTempo] | t.image.Song(127)[kSongTempo + 1] << 8);
         // Asks the instrument itself, since the checks above see only the host's image and would
         // pass without the dumps.
         EXPECT_FALSE(t.inst().SongEmpty(127));
       }},
      {"20 new song 0", 20, 0, 0, 0, 2, true, 0, {"dump songctrl -1 0", "dump songtimbre -1 0", "dump songevent -1 0"}},
      {"22 deletes the selected song", 22, 0, 0, 0, 0, true, 0, {"dump songctrl -1 3"},
       [](Commands& t) {
         // Command 22 gets no song number and works on the selected one, so the selection is
         // written straight into the image. Song 3 is marked used so that the flag's change shows.
         t.image.At(kSongSelectionOffset)[kSelectionProgram] = 3;
         t.image.Song(3)[kSongEmptyFlag] = 0;
         PutName(t.CurSong(), "GOING");
       },
       [](Commands& t) {
         EXPECT_EQ(std::string(24, ' '), Text(t.CurSong(), 24));
         EXPECT_EQ(1, t.image.Song(3)[kSongEmptyFlag]);
         // Selects song 0 again, so that the rows after this one do not find the deleted song
         // selected.
         t.image.At(kSongSelectionOffset)[kSelectionProgram] = 0;
       }},
      {"24 GM initialise", 24, 0, 0, 0, 0, true, 0, {"gm on", "req cur song"}},
      {"25 transmits the global data", 25, 0, 0, 0, 0, true, 0, {"dump global -1 -1"},
       [](Commands& t) { t.Global()[100] = 0x12; },
       [](Commands& t) { EXPECT_EQ(0x12, t.inst().ReadImage(100, 1)[0]); }},
      {"44 as 25", 44, 0, 0, 0, 0, true, 0, {"dump global -1 -1"}},
      {"26 receives the global data", 26, 0, 0, 0, 0, true, 0, {"req global -1 -1"},
       [](Commands& t) { t.inst().WriteImage(200, {0x21}); },
       [](Commands& t) { EXPECT_EQ(0x21, t.Global()[200]); }},
      {"29 kit 47 and the store", 29, 47, 0, 0, 0, true, 0, {"dump kit 1 15", "store 4"},
       [](Commands& t) { PutName(t.Kit(47), "MY KIT"); },
       [](Commands& t) { EXPECT_EQ(Range(t.Kit(47), kDrumKitSize), t.inst().ReadImage(kDrumKitOffset + 47 * kDrumKitSize, kDrumKitSize)); }},
      {"30 kit 0 without store", 30, 0, 0, 0, 0, true, 0, {"dump kit 0 0"}},
      {"30 kit 3 with store", 30, 3, 4, 0, 0, true, 0, {"dump kit 0 3", "store 4"}},
      {"31 kit 47", 31, 47, 0, 0, 0, true, 0, {"req kit 1 15"},
       [](Commands& t) { t.inst().WriteImage(kDrumKitOffset + 47 * kDrumKitSize, Bytes(kDrumKitSize, 0x47)); },
       [](Commands& t) { EXPECT_EQ(Bytes(kDrumKitSize, 0x47), Range(t.Kit(47), kDrumKitSize)); }},
      {"31 every kit", 31, -1, 0, 0, 0, true, 0, {"req kitbank 0 -1", "req kitbank 1 -1"}, nullptr,
       [](Commands& t) { EXPECT_TRUE(Showed(t, "All Drumkit Receiving...")); }},
      {"35 preset pattern 4", 35, 4, 0, 0, 0, false, kCmdResultPresetPattern, {}},
      {"35 pattern 5", 35, 5, 0, 0, 0, true, 0, {"dump pattern -1 0", "store 23"}},
      {"35 pattern 644", 35, 644, 0, 0, 0, true, 0, {"dump pattern -1 639", "store 23"},
       [](Commands& t) { PutName(t.Pattern(644), "LAST"); },
       [](Commands& t) {
         // The image starts at pattern 5, so 644 is entry 644 - 5 = 639, the same number the dump
         // carries. It is the last one: the refusal table has 645 turned away.
         EXPECT_EQ(Range(t.Pattern(644), kArpPatternSize),
                   t.inst().ReadImage(kArpPatternOffset + 639 * kArpPatternSize, kArpPatternSize));
       }},
      {"35 every pattern leaves err", 35, -1, 0, 0, 0, true, kUntouched, {"dump patterns -1 -1", "store 23"}},
      {"36 every pattern reports", 36, -1, 0, 0, 0, true, 0, {"dump patterns -1 -1", "store 23"}},
      {"36 preset pattern 0", 36, 0, 0, 0, 0, false, kCmdResultPresetPattern, {}},
      {"37 preset pattern 4", 37, 4, 0, 0, 0, false, kCmdResultPresetPattern, {}},
      {"37 pattern 5", 37, 5, 0, 0, 0, true, 0, {"req pattern -1 0"},
       [](Commands& t) { t.inst().WriteImage(kArpPatternOffset, Bytes(kArpPatternSize, 0x05)); },
       [](Commands& t) { EXPECT_EQ(Bytes(kArpPatternSize, 0x05), Range(t.Pattern(5), kArpPatternSize)); }},
      {"37 every pattern", 37, -1, 0, 0, 0, true, 0, {"req patterns -1 -1"}, nullptr,
       [](Commands& t) { EXPECT_TRUE(Showed(t, "All Arpeggio Pattern Receiving...")); }},
      {"47 saves the setup", 47, 0, 0, 0, 0, true, kUntouched, {}},
      {"48 does nothing", 48, 0, 0, 0, 0, true, kUntouched, {}},
  };
  // For every pattern, commands 35 and 36 send the same messages and differ only in err: 35 leaves
  // it at kUntouched, 36 writes 0.
  for (const Case& k : cases) RunCase(t, k);
}

// The arguments here are valid, so the commands fail at the link and put its code in err, unlike
// the refusals that leave err alone. RunCase finds no instrument and skips the comparison of
// messages, so the empty lists check nothing.
TEST(RemoteSynthCommands, WithoutInstrumentTransfersReportTheLinksCode) {
  Commands t(false);
  const Case cases[] = {
      {"1", 1, 0, 0, 0, 0, false, kNotConnected, {}},
      {"2", 2, 0, 0, 0, 0, false, kNotConnected, {}},
      {"25", 25, 0, 0, 0, 0, false, kNotConnected, {}},
      {"26", 26, 0, 0, 0, 0, false, kNotConnected, {}},
      {"3 current program", 3, 2, 0, 0, 1, false, kNotConnected, {}},
      {"3 every song: the current song is stored into the selected one before the send fails", 3, 4, 0, -1, 2,
       false, kNotConnected, {},
       [](Commands& t) {
         // This command changes the image before it fails, so the row brings its own check in
         // place of the test for an unchanged image.
         Commands::Fill(t.CurSong(), kCombiSize, 17);
         // Song 2 rather than 0 shows that the copy follows the selection. The selection stays
         // there afterwards, which does not disturb the later rows because they use no song.
         t.image.At(kSongSelectionOffset)[kSelectionProgram] = 2;
       },
       [](Commands& t) { EXPECT_EQ(Range(t.CurSong(), kCombiSize), Range(t.image.Song(2), kCombiSize)); }},
      {"29 kit 0", 29, 0, 0, 0, 0, false, kNotConnected, {}},
      {"36 every pattern", 36, -1, 0, 0, 0, false, kNotConnected, {}},
      {"37 pattern 5", 37, 5, 0, 0, 0, false, kNotConnected, {}},
  };
  for (const Case& k : cases) RunCase(t, k);
}

}  // namespace

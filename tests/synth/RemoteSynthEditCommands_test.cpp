// The numbered commands that edit the image, against the simulated
// instrument: what each changes, what it sends, and the edge cases of the
// oscillators, envelopes, LFOs, arpeggiators, effects, songs, scales, kits
// and patterns.

#include <gtest/gtest.h>

#include <cstring>

#include "model/XEUtils.h"
#include "sections/ProgramLayouts.h"
#include "sections/SoundTables.h"
#include "tests/synth/RemoteSynthCommandTable.h"

using namespace Z52407;
using namespace Z52407::layout;
using namespace commandtable;

namespace {

// The two oscillator blocks lie back to back: 736 + 380 = 1116. Inside a block these tests use LFO
// 1 at +48, LFO 2 at +76, the filter EG at +216 and the amp EG at +280. The common part starts at
// 640, with the pitch EG at 668 and the common LFO at 696.
constexpr uint32_t kOsc1 = 736, kOsc2 = 1116, kOscSize = 380;

// Puts a set of the type into a slot of a sound record.
void SetFxType(uint8_t* record, int32_t slot, uint8_t type) {
  // The fill must come before the type is written, because byte 64 lies inside the filled range:
  // even the shortest set used here, MFX1, is 68 bytes long. The fill value depends on the slot,
  // so that a set taken from the wrong slot can be told apart.
  Commands::Fill(record + kFxSetPlaces[slot].offset, kFxSetPlaces[slot].length, static_cast<uint8_t>(slot * 16));
  record[kFxSetPlaces[slot].offset + 64] = type;
}

// The current program after a conversion applied to a copy of it.
template <typename F>
Bytes Converted(Commands& t, F apply) {
  Bytes copy = Range(t.Program(), kProgramSize);
  apply(copy.data());
  return copy;
}

// Each case names the command, its four arguments, the expected result and the expected messages,
// then a setup and a check. The setup takes a snapshot of the program, and the check rebuilds the
// expected record from that snapshot plus the one permitted change, so a stray write elsewhere in
// the program also fails.
TEST(RemoteSynthCommands, ProgramParts) {
  Commands t;
  Commands::Fill(t.Stored(0, 1), kProgramSize, 77);
  const uint8_t* source = t.Stored(0, 1);
  Bytes before;
  // The snapshot has to be taken in the setup of each case rather than once, since the cases share
  // one program and each starts from what the previous one left.
  auto keep = [&](Commands& c) { before = Range(c.Program(), kProgramSize); };
  const Case cases[] = {
      {"6 oscillator 2 of A1 into oscillator 1", 6, 0, 1, 1, 0, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         // Here c = 1 selects oscillator 2 as the source and d = 0 selects oscillator 1 as the
         // destination, both counted from zero. The second check proves that the destination
         // program's own oscillator 2 is left alone.
         EXPECT_EQ(Range(source + kOsc2, kOscSize), Range(c.Program() + kOsc1, kOscSize));
         EXPECT_EQ(Range(before.data() + kOsc2, kOscSize), Range(c.Program() + kOsc2, kOscSize));
       }},
      {"7 in single oscillator mode", 7, 0, 0, 0, 0, false, kUntouched, {},
       [](Commands& c) { c.Program()[640] = 0; }},
      {"7 in double oscillator mode", 7, 0, 0, 0, 0, true, kUntouched, {"cur prog"},
       [&](Commands& c) {
         // Byte 640 holds the oscillator mode. The exchange is refused at 0 and allowed at 1, so
         // it is set here explicitly, undoing the 0 of the case before.
         c.Program()[640] = 1;
         Commands::Fill(c.Program() + kOsc2, kOscSize, 5);
         // The snapshot comes last, so that it holds the refilled oscillator 2. Taken earlier, it
         // would compare against bytes that the fill has replaced.
         keep(c);
       },
       [&](Commands& c) {
         EXPECT_EQ(Range(before.data() + kOsc2, kOscSize), Range(c.Program() + kOsc1, kOscSize));
         EXPECT_EQ(Range(before.data() + kOsc1, kOscSize), Range(c.Program() + kOsc2, kOscSize));
       }},
      {"9 filter EG into the pitch EG converts", 9, 0, 1, 1, 0, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Command 9 numbers the envelopes 0 for pitch, 1 and 2 for filter and amp of oscillator
         // 1, 3 and 4 for filter and amp of oscillator 2. The expected value goes through the same
         // SetPitchEG conversion, so the case proves which envelope is read and written, not the
         // arithmetic of the conversion.
         reinterpret_cast<CHUNK_PROGCOMMON*>(expected.data() + 640)
             ->SetPitchEG(*reinterpret_cast<const CHUNK_FILTEREG*>(source + kOsc1 + 216));
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"9 amp EG of oscillator 1 into amp EG of oscillator 2 copies 36 bytes", 9, 0, 1, 2, 4, true, kUntouched,
       {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Source and destination are of the same kind, so the bytes are copied raw. With d = 4
         // the target is 1116 + 280 = 1396, and the 36 bytes end at 1431.
         std::memcpy(expected.data() + kOsc2 + 280, source + kOsc1 + 280, 36);
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"9 pitch EG into the filter EG of oscillator 2 converts", 9, 0, 1, 0, 3, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         reinterpret_cast<CHUNK_SINGLEPCMOSC*>(expected.data() + kOsc2)
             ->SetFilterEG(*reinterpret_cast<const CHUNK_PITCHEG*>(source + 668));
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"10 common LFO into LFO 2 of oscillator 2 converts", 10, 0, 1, 4, 3, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Command 10 counts differently from command 9: 0 and 1 are the LFOs of oscillator 1, 2
         // and 3 those of oscillator 2, and the common LFO comes last as 4. So c = 4, d = 3 reads
         // offset 696 and converts it into LFO 2 of the second oscillator.
         reinterpret_cast<CHUNK_SINGLEPCMOSC*>(expected.data() + kOsc2)
             ->SetLFO2(*reinterpret_cast<const CHUNK_COMMONLFO*>(source + 696));
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"10 LFO 1 of oscillator 1 into LFO 1 of oscillator 2 copies 28 bytes", 10, 0, 1, 0, 2, true, kUntouched,
       {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         std::memcpy(expected.data() + kOsc2 + 48, source + kOsc1 + 48, 28);
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"10 LFO 2 of oscillator 1 into the common LFO converts", 10, 0, 1, 1, 4, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         reinterpret_cast<CHUNK_PROGCOMMON*>(expected.data() + 640)
             ->SetCommonLFO(*reinterpret_cast<const CHUNK_LFO*>(source + kOsc1 + 76));
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"12 swaps the LFOs of oscillator 2", 12, 0, 0, 0, 0, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         // The two LFOs are adjacent 28-byte blocks, 48-75 and 76-103. Checking both directions
         // catches an exchange without a temporary copy, which would leave the same LFO in both
         // places.
         EXPECT_EQ(Range(before.data() + kOsc2 + 48, 28), Range(c.Program() + kOsc2 + 76, 28));
         EXPECT_EQ(Range(before.data() + kOsc2 + 76, 28), Range(c.Program() + kOsc2 + 48, 28));
         EXPECT_EQ(Range(before.data() + kOsc1, kOscSize), Range(c.Program() + kOsc1, kOscSize));
       }},
      {"11 swaps the LFOs of oscillator 1", 11, 0, 0, 0, 0, true, kUntouched, {"cur prog"}, keep,
       [&](Commands& c) {
         EXPECT_EQ(Range(before.data() + kOsc1 + 48, 28), Range(c.Program() + kOsc1 + 76, 28));
         EXPECT_EQ(Range(before.data() + kOsc2, kOscSize), Range(c.Program() + kOsc2, kOscSize));
       }},
  };
  // The cases run in the order listed and on the same object, so moving one can change what a
  // later one starts from.
  for (const Case& k : cases) RunCase(t, k);
  // Some setups write straight into the local program, past the commands. The final comparison
  // with the instrument's memory shows that what was sent brought the two copies back into step.
  EXPECT_EQ(Range(t.Program(), kProgramSize), t.inst().ReadImage(kCurrentProgramOffset, kProgramSize));
}

TEST(RemoteSynthCommands, ArpeggiatorsAndEffects) {
  Commands t;
  // Combination A1: no arpeggiator timing, so its whole area goes; program A2 has one.
  Commands::Fill(t.StoredCombi(0, 1), kCombiSize, 31);
  // Both bytes are cleared after the fill, which would otherwise leave a timing in them.
  t.StoredCombi(0, 1)[620] = t.StoredCombi(0, 1)[621] = 0;
  Commands::Fill(t.Stored(0, 2), kProgramSize, 41);
  t.Stored(0, 2)[620] = 3;
  uint8_t* fx = t.Stored(0, 3);  // effect sets of several types
  // The types are chosen around what the slots accept. 70 is refused by IFX1 and IFX2, and 63 by
  // IFX4, while 125 fits IFX2 and IFX4 but not IFX5. 61 is the highest type that IFX5 takes, and
  // 10 fits wherever it is tried here.
  SetFxType(fx, eFX_IFX1, 70);
  SetFxType(fx, eFX_IFX2, 125);
  SetFxType(fx, eFX_IFX3, 10);
  SetFxType(fx, eFX_IFX4, 63);
  SetFxType(fx, eFX_IFX5, 61);
  SetFxType(fx, eFX_MFX1, 87);
  SetFxType(fx, eFX_MFX2, 120);
  SetFxType(fx, eFX_TFX, 62);
  Bytes before;
  auto keepCombi = [&](Commands& c) {
    // The sound mode decides which record commands 13, 14 and 16 write to, so it is set before the
    // snapshot. The combination is not refilled, so it carries the edits of the earlier cases
    // along.
    c.SoundMode(eModeCombiPlay);
    before = Range(c.Combi(), kCombiSize);
  };
  auto keepProgram = [&](Commands& c) {
    c.SoundMode(eModeProgPlay);
    before = Range(c.Program(), kProgramSize);
  };
  auto combiWith = [&](uint32_t offset, const uint8_t* from, uint32_t n) {
    // The snapshot is captured by reference because it is filled only later, by the setup of the
    // case. The offset, pointer and length are captured by value, since these parameters are gone
    // by the time the check runs. The source bytes are read at check time, so the source record
    // must not change in between.
    return [&before, offset, from, n](Commands& c) {
      Bytes expected = before;
      std::memcpy(expected.data() + offset, from, n);
      EXPECT_EQ(expected, Range(c.Combi(), kCombiSize));
    };
  };
  auto programWith = [&](uint32_t offset, const uint8_t* from, uint32_t n) {
    return [&before, offset, from, n](Commands& c) {
      // For command 16 with all sets, one call covers both master effects: MFX1 at 404 with 68
      // bytes and MFX2 at 472 with 72 make 140 adjacent bytes. The bytes from 544 on must stay as
      // they were, which proves that the refused TFX was not written.
      Bytes expected = before;
      std::memcpy(expected.data() + offset, from, n);
      EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
    };
  };
  const Case cases[] = {
      {"13 combination without timing copies 620-651 whole", 13, 1, 0, 1, 0, true, kUntouched, {"cur combi"},
       keepCombi, combiWith(620, t.StoredCombi(0, 1) + 620, 32)},
      {"13 the same source into a program fails", 13, 1, 0, 1, 0, false, kUntouched, {}, keepProgram},
      {"13 a program into a program takes its arpeggiator", 13, 0, 0, 2, 0, true, kUntouched, {"cur prog"},
       keepProgram, [&](Commands& c) {
         Bytes expected = before;
         // Only 620-621 and 624-639 are taken over. Bytes 622 and 623 stay those of the
         // destination, which a single 20-byte copy would overwrite.
         std::memcpy(expected.data() + 620, t.Stored(0, 2) + 620, 2);
         std::memcpy(expected.data() + 624, t.Stored(0, 2) + 624, 16);
         EXPECT_EQ(expected, Range(c.Program(), kProgramSize));
       }},
      {"13 a program into arpeggiator B of a combination", 13, 0, 0, 2, 1, true, kUntouched, {"cur combi"},
       keepCombi, combiWith(640, t.Stored(0, 2) + 628, 12)},
      {"13 a combination with timing but source arpeggiator 2 copies 620-651 whole", 13, 1, 0, 5, 2 << 8 | 1, true,
       kUntouched, {"cur combi"},
       [&](Commands& c) {
         keepCombi(c);
         Commands::Fill(c.StoredCombi(0, 5), kCombiSize, 19);
         // A value of 1 gives the source a timing, so the whole-area copy here can only come from
         // the 2 in the high byte of d, which asks for both arpeggiators. The low byte still names
         // a destination, but it does not narrow the copy.
         c.StoredCombi(0, 5)[620] = 1;
       },
       [&](Commands& c) {
         Bytes expected = before;
         std::memcpy(expected.data() + 620, c.StoredCombi(0, 5) + 620, 32);
         EXPECT_EQ(expected, Range(c.Combi(), kCombiSize));
       }},
      {"13 arpeggiator B of song 0 into B of the current song (destination 4)", 13, 2, 0, 0, 1 << 8 | 4, true,
       kUntouched, {"cur song"},
       [&](Commands& c) {
         c.SoundMode(eModeMulti);
         // Only the stored song 0 is filled, not the current song, so the two differ and the copy
         // becomes visible. In d = 1 << 8 | 4 the high byte names source arpeggiator B, and the
         // low byte the destination.
         Commands::Fill(c.image.Song(0) + 620, 32, 80);
         before = Range(c.CurSong(), kCombiSize);
       },
       [&](Commands& c) {
         Bytes expected = before;
         // Arpeggiator B occupies the 12 bytes 640-651 in songs as in combinations, so the offset
         // is the same on both sides.
         std::memcpy(expected.data() + 640, c.image.Song(0) + 640, 12);
         EXPECT_EQ(expected, Range(c.CurSong(), kCombiSize));
       }},
      {"14 IFX5 (61) into IFX1", 14, 0, 0, 3, 5 << 8 | 0, true, kUntouched, {"cur combi"}, keepCombi,
       combiWith(24, fx + 328, 76)},
      {"14 IFX3 (10) into IFX5", 14, 0, 0, 3, 3 << 8 | 4, true, kUntouched, {"cur combi"}, keepCombi,
       combiWith(328, fx + 176, 76)},
      {"14 type 70 into IFX2", 14, 0, 0, 3, 1 << 8 | 1, false, kUntouched, {}, keepCombi},
      {"14 type 70 into IFX1", 14, 0, 0, 3, 1 << 8 | 0, false, kUntouched, {}, keepCombi},
      {"14 type 125 into IFX5", 14, 0, 0, 3, 2 << 8 | 4, false, kUntouched, {}, keepCombi},
      {"14 type 125 into IFX4", 14, 0, 0, 3, 2 << 8 | 3, true, kUntouched, {"cur combi"}, keepCombi,
       combiWith(252, fx + 100, 76)},
      {"14 all five: IFX2, IFX3 and IFX5 take theirs, IFX1 (70) and IFX4 (63) refuse", 14, 0, 0, 3, 0, true, kUntouched, {"cur combi"}, keepCombi,
       [&](Commands& c) {
         Bytes expected = before;
         // A source number of 0 means all five, while single sets count from 1 and destinations
         // from 0. Refused slots are skipped without failing the command. Slot 4 sits at 24 + 76 *
         // 4 = 328.
         for (uint32_t slot : {1u, 2u, 4u}) std::memcpy(expected.data() + 24 + 76 * slot, fx + 24 + 76 * slot, 76);
         EXPECT_EQ(expected, Range(c.Combi(), kCombiSize));
       }},
      {"15 a slot that refuses the other's type", 15, 1, 4, 0, 0, false, kUntouched, {}, keepCombi},
      {"15 swaps IFX2 and IFX3", 15, 1, 2, 0, 0, true, kUntouched, {"cur combi"}, keepCombi,
       [&](Commands& c) {
         // Command 15 takes both slots counted from zero, so 1 and 2 are the sets at 100 and 176.
         // Their types, 125 and 10, were put there by the all-five case above. The refused case
         // before this one relies on them too: 125 cannot move into slot 4.
         EXPECT_EQ(Range(before.data() + 100, 76), Range(c.Combi() + 176, 76));
         EXPECT_EQ(Range(before.data() + 176, 76), Range(c.Combi() + 100, 76));
       }},
      {"16 an IFX set into MFX1 writes 68 bytes", 16, 0, 0, 3, 3 << 8 | 0, true, kUntouched, {"cur prog"},
       keepProgram, programWith(404, fx + 176, 68)},
      {"16 TFX of type 62 into TFX is refused", 16, 0, 0, 3, 8 << 8 | 2, false, kUntouched, {}, keepProgram},
      {"16 all: MFX1 and MFX2 fit, TFX of type 62 does not", 16, 0, 0, 3, 0, true, kUntouched, {"cur prog"},
       keepProgram, programWith(404, fx + 404, 140)},
  };
  for (const Case& k : cases) RunCase(t, k);
}

TEST(RemoteSynthCommands, CombinationsAndSongs) {
  Commands t;
  Commands::Fill(t.StoredCombi(1, 4), kCombiSize, 90);
  Bytes before;
  auto keepSong = [&](Commands& c) {
    // The refill makes the name and effects of the song differ from those of the combination, so
    // that keeping them can be told from copying them.
    Commands::Fill(c.CurSong(), kCombiSize, 12);
    before = Range(c.CurSong(), kCombiSize);
  };
  // Replacing a song sends its control, timbre and event parts and then the current song. Commands
  // 17 and 23 share this list.
  const std::vector<std::string> songSet = {"dump songctrl -1 0", "dump songtimbre -1 0", "dump songevent -1 0", "cur song"};
  const Case cases[] = {
      {"17 keeps the song's name and effects", 17, 1, 4, 0, 0, true, kUntouched, songSet, keepSong,
       [&](Commands& c) {
         Bytes expected = Range(c.StoredCombi(1, 4), kCombiSize);
         // Without the effects flag, bytes 0-631 stay those of the song and everything from 632 on
         // comes from the combination. The limit falls inside the arpeggiator area 620-651, so
         // bytes 620-631 are kept as well.
         std::memcpy(expected.data(), before.data(), 632);
         EXPECT_EQ(expected, Range(c.CurSong(), kCombiSize));
         // The stored song 0 and the current song are separate copies, and the command has to
         // update both.
         EXPECT_EQ(expected, Range(c.image.Song(0), kCombiSize));
       }},
      {"17 with the effects keeps only the name", 17, 1, 4, 1, 0, true, kUntouched, songSet, keepSong,
       [&](Commands& c) {
         Bytes expected = Range(c.StoredCombi(1, 4), kCombiSize);
         // With c = 1 only the 24-byte name survives, and the effects are replaced along with the
         // rest.
         std::memcpy(expected.data(), before.data(), 24);
         EXPECT_EQ(expected, Range(c.CurSong(), kCombiSize));
       }},
      {"18 initialises the current combination", 18, 0, 0, 0, 0, true, kUntouched, {"cur combi"},
       [](Commands& c) { Commands::Fill(c.Combi(), kCombiSize, 1); },
       [](Commands& c) {
         EXPECT_EQ(Range(INITCHUNK_COMBI(), kCombiSize), Range(c.Combi(), kCombiSize));
         // The name field is filled up with spaces and has no terminator: 10 characters and 14
         // spaces make 24.
         EXPECT_EQ(std::string("INIT COMBI") + std::string(14, ' '), Text(c.Combi(), 24));
         EXPECT_FALSE(c.f.recorder.Of("banks").empty());
       }},
      {"17 the last combination, C127", 17, 2, 127, 1, 0, true, kUntouched, songSet, keepSong,
       [&](Commands& c) {
         // Bank 2 with number 127 is the upper end of the range. The record is not filled here, so
         // the case compares with whatever it holds.
         Bytes expected = Range(c.StoredCombi(2, 127), kCombiSize);
         std::memcpy(expected.data(), before.data(), 24);
         EXPECT_EQ(expected, Range(c.CurSong(), kCombiSize));
       }},
      {"19 program D127 into track 15 of the song, arpeggiator A, no effects", 19, 3 << 8 | 127, 0, 0x3F, 0x0100,
       true, kUntouched, {"cur song"},
       [&](Commands& c) {
         c.SoundMode(eModeMulti);
         Commands::Fill(c.Stored(3, 127), kProgramSize, 70);
         before = Range(c.CurSong(), kCombiSize);
       },
       [&](Commands& c) {
         Bytes expected = before;
         // Timbre entries are 44 bytes each from 664 on, with the program number first and its
         // bank second. Track 15 is at 664 + 660 = 1324. The argument 0x3F is expected to reach
         // that track and not an entry beyond it.
         expected[664 + 15 * 44] = 127;
         expected[664 + 15 * 44 + 1] = 3;
         // For arpeggiator A the program's 16 bytes go to the same offset, 624-639. The timing
         // bytes at 620 are not touched, unlike with command 13 between two programs.
         std::memcpy(expected.data() + 624, c.Stored(3, 127) + 624, 16);
         EXPECT_EQ(expected, Range(c.CurSong(), kCombiSize));
       }},
      {"19 program C5 into timbre 3 with effects and arpeggiator B", 19, 2 << 8 | 5, 1, 3, 0x0101, true, kUntouched,
       {"cur combi"},
       [&](Commands& c) {
         c.SoundMode(eModeCombiPlay);
         Commands::Fill(c.Stored(2, 5), kProgramSize, 60);
         SetFxType(c.Stored(2, 5), eFX_IFX5, 62);  // IFX5 takes no type above 61
         before = Range(c.Combi(), kCombiSize);
       },
       [&](Commands& c) {
         const uint8_t* p = c.Stored(2, 5);
         Bytes expected = before;
         expected[664 + 3 * 44] = 5;
         expected[664 + 3 * 44 + 1] = 2;
         for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
           // The fill leaves arbitrary types in the other slots, so the expectation asks ValidCopy
           // for each slot instead of listing the accepted ones.
           if (reinterpret_cast<const CHUNK_FXSET*>(p + kFxSetPlaces[slot].offset)->ValidCopy(slot)) {
             std::memcpy(expected.data() + kFxSetPlaces[slot].offset, p + kFxSetPlaces[slot].offset,
                         kFxSetPlaces[slot].length);
           }
         }
         // This checks the expectation itself: had ValidCopy let type 62 into IFX5, the loop would
         // have copied it, and the final comparison could pass with the wrong bytes on both sides.
         EXPECT_EQ(Range(before.data() + 328, 76), Range(expected.data() + 328, 76));
         // For arpeggiator B the program's 16 bytes are split. The first four stay at 624-627, and
         // the other twelve move from 628 to 640, so that arpeggiator A's bytes 628-639 survive.
         // Command 13 into B copies only the twelve.
         std::memcpy(expected.data() + 624, p + 624, 4);
         std::memcpy(expected.data() + 640, p + 628, 12);
         EXPECT_EQ(expected, Range(c.Combi(), kCombiSize));
       }},
      {"23 copies song 127 into the selected song", 23, 127, 0, 0, 0, true, kUntouched, songSet,
       [](Commands& c) {
         Commands::Fill(c.image.Song(127), kSongSize, 66);
         // The flag is cleared after the fill, so that the source does not count as an empty song.
         c.image.Song(127)[kSongEmptyFlag] = 0;
       },
       [](Commands& c) {
         EXPECT_EQ(Range(c.image.Song(127), kSongSize), Range(c.image.Song(0), kSongSize));
         // The current song holds only the first kCombiSize bytes of a song, so just that part is
         // compared. The whole song, events included, is checked in the stored copy.
         EXPECT_EQ(Range(c.image.Song(127), kCombiSize), Range(c.CurSong(), kCombiSize));
       }},
  };
  for (const Case& k : cases) RunCase(t, k);
}

TEST(RemoteSynthCommands, ScalesAndControlAssigns) {
  Commands t;
  Bytes scales;
  // The four user scales of 12 bytes fill 5136-5183, directly before the all-notes scale at 5184.
  // The third argument of command 27 selects the target: 0 to 3 for a user scale, 4 for all notes.
  auto octave = [](Commands& c, int32_t s) { return Range(c.Global() + 5136 + 12 * s, 12); };
  auto allNotes = [](Commands& c) { return Range(c.Global() + 5184, 128); };
  auto signedBytes = [](std::initializer_list<int32_t> v) {
    Bytes b;
    // Tunings are signed values kept in bytes, so -13 becomes 243, which is what the comparison
    // with the raw image needs.
    for (int32_t x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
  };
  const Case cases[] = {
      {"27 stretch into an octave scale changes nothing", 27, 9, 0, 2, 0, true, kUntouched, {},
       [&](Commands& c) {
         // Stretch tuning has a value for each of the 128 notes and cannot be reduced to one
         // octave. The command still reports success, so only this known filling shows that
         // nothing was written.
         Commands::Fill(c.Global() + 5136, 48, 3);
         scales = Range(c.Global() + 5136, 48);
       },
       [&](Commands& c) { EXPECT_EQ(scales, Range(c.Global() + 5136, 48)); }},
      {"27 pure major in C fills all notes repeating every 12", 27, 1, 0, 4, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) {
         const Bytes first = signedBytes({15, -13, 19, 31, 1, 13, -15, 17, -11, 0, 32, 3});
         const Bytes notes = allNotes(c);
         // The octave pattern is cut off at the top, as 128 is not a multiple of 12: the last
         // note, 127, takes entry 127 % 12 = 7, which is 17.
         for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(first[i % 12], notes[i]) << i;
       }},
      {"27 pure minor in D# into user scale 0", 27, 2, 3, 0, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) {
         Bytes expected;
         for (int32_t i = 0; i < 12; ++i) {
           // A table value of 120 means no detuning. The result is scaled by 128 / 330 in whole
           // numbers, so 153 gives 33 * 128 / 330 = 12 and the fraction is dropped. Multiplying
           // before dividing keeps the small values from becoming 0.
           expected.push_back(static_cast<uint8_t>((XEUtils::CopyScale_GetMinor(i) - 120) * 128 / 330));
         }
         // The next two cases build on this scale: types 10 to 13 stand for user scales 0 to 3 as
         // the source, so it is passed on to scale 3 and from there to scale 1.
         EXPECT_EQ(expected, octave(c, 0));
       }},
      {"27 user scale 0 into user scale 3", 27, 10, 0, 3, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) { EXPECT_EQ(octave(c, 0), octave(c, 3)); }},
      {"27 user scale 3 into user scale 1, the key left aside", 27, 13, 11, 1, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) { EXPECT_EQ(octave(c, 3), octave(c, 1)); }},
      {"27 stretch into all notes", 27, 9, 0, 4, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) {
         // Type 9 is accepted here because the target has room for all 128 entries, which are
         // copied without conversion.
         EXPECT_EQ(Range(reinterpret_cast<const uint8_t*>(XEUtils::CopyScale_GetStretchTable()), 128), allNotes(c));
       }},
      {"27 equal temperament into user scale 1", 27, 0, 5, 1, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) { EXPECT_EQ(Bytes(12, 0), octave(c, 1)); }},
      {"27 ROM scale 8", 27, 8, 0, 2, 0, true, kUntouched, {}, nullptr,
       [&](Commands& c) {
         EXPECT_EQ(Range(reinterpret_cast<const uint8_t*>(XEUtils::CopyScale_GetRomScaleTable(8)), 12), octave(c, 2));
       }},
      {"28 with a = 0 turns the five assignments off", 28, 0, 0, 0, 0, true, kUntouched,
       {}, nullptr,
       [](Commands& c) {
         // An assignment of -1 means off.
         for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(-1, c.Assign(i)) << i;
       }},
      {"28 with a = 1 sets 14, 31, 22, 23, 24", 28, 1, 0, 0, 0, true, kUntouched, {}, nullptr,
       [](Commands& c) {
         const int32_t expected[5] = {14, 31, 22, 23, 24};
         for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(expected[i], c.Assign(i)) << i;
       }},
  };
  for (const Case& k : cases) RunCase(t, k);
}

TEST(RemoteSynthCommands, DrumKits) {
  Commands t;
  t.synth.GetDrumKits()->Select(40, 0);
  // The pending work of the selection is run first, so that kit 40 is the current one before any
  // command uses it.
  platform::RunPending();
  Bytes before;
  auto keep = [&](Commands& c) {
    // The refill for each case removes what the previous one copied, so the cases that use this
    // setup do not depend on each other.
    Commands::Fill(c.Kit(40), kDrumKitSize, 8);
    before = Range(c.Kit(40), kDrumKitSize);
  };
  const Case cases[] = {
      {"32 user kit 5 into the current kit 40", 32, 5, 0, 0, 0, true, kUntouched, {"dump kit 1 8"}, keep,
       [](Commands& c) {
         EXPECT_EQ(Range(c.Kit(5), kDrumKitSize), Range(c.Kit(40), kDrumKitSize));
         // The instrument's copy is compared too, which shows that the dump carried the new
         // contents and not those from before the copy.
         EXPECT_EQ(Range(c.Kit(40), kDrumKitSize), c.inst().ReadImage(kDrumKitOffset + 40 * kDrumKitSize, kDrumKitSize));
       }},
      // The GM kits are known by name only: the user's kit is neither
      // overwritten nor sent.
      {"32 GM kit 48, not known", 32, 48, 0, 0, 0, false, kCmdResultFactoryDataUnknown, {}, keep},
      {"32 GM kit 56, not known", 32, 56, 0, 0, 0, false, kCmdResultFactoryDataUnknown, {}, keep},
      {"33 keys 10-20 to 120 copies 10-17 and skips the rest", 33, 10, 20, 120, 0, true, kUntouched, {"dump kit 1 8"},
       keep,
       [&](Commands& c) {
         Bytes expected = before;
         // A kit is a 24-byte header followed by 128 keys of 68 bytes. Eleven keys are asked for,
         // but 120 + 7 = 127 is the last one, so eight are copied and keys 18-20 have no place to
         // go.
         std::memcpy(expected.data() + 24 + 120 * 68, before.data() + 24 + 10 * 68, 8 * 68);
         EXPECT_EQ(expected, Range(c.Kit(40), kDrumKitSize));
       }},
      {"33 keys 20-30 down to 15 overlapping", 33, 20, 30, 15, 0, true, kUntouched, {"dump kit 1 8"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Keys 20-30 go to 15-25, so 20-25 are both source and destination. Every key must arrive
         // with its old contents, which is why the expectation reads from the snapshot.
         std::memmove(expected.data() + 24 + 15 * 68, before.data() + 24 + 20 * 68, 11 * 68);
         EXPECT_EQ(expected, Range(c.Kit(40), kDrumKitSize));
       }},
      {"33 keys 5-9 up to 7 overlapping", 33, 5, 9, 7, 0, true, kUntouched, {"dump kit 1 8"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Keys 5-9 go to 7-11. A plain ascending copy in place would overwrite key 7 with key 5
         // before reading it, and key 9 would then receive key 5 instead of key 7.
         std::memmove(expected.data() + 24 + 7 * 68, before.data() + 24 + 5 * 68, 5 * 68);
         EXPECT_EQ(expected, Range(c.Kit(40), kDrumKitSize));
       }},
      {"33 equal source and destination does nothing", 33, 4, 9, 4, 0, true, kUntouched, {}},
      {"33 first key above the last does nothing", 33, 9, 4, 0, 0, true, kUntouched, {}},
      {"34 swaps keys 0 and 127", 34, 0, 127, 0, 0, true, kUntouched, {"dump kit 1 8"}, keep,
       [&](Commands& c) {
         EXPECT_EQ(Range(before.data() + 24, 68), Range(c.Key(40, 127), 68));
         EXPECT_EQ(Range(before.data() + 24 + 127 * 68, 68), Range(c.Key(40, 0), 68));
       }},
      {"34 equal keys do nothing", 34, 3, 3, 0, 0, true, kUntouched, {}},
  };
  for (const Case& k : cases) RunCase(t, k);
}

// Command 40 returns false for an equal source and destination or a reversed range, whereas
// command 33 for drum keys reports success and does nothing. Neither sends anything in those
// cases.
TEST(RemoteSynthCommands, ArpeggioPatterns) {
  Commands t;
  t.synth.GetArpPatterns()->Select(10, 0);
  platform::RunPending();
  Bytes before;
  auto keep = [&](Commands& c) {
    Commands::Fill(c.Pattern(10), kArpPatternSize, 2);
    before = Range(c.Pattern(10), kArpPatternSize);
  };
  // A pattern is a 40-byte header followed by 48 steps of 8 bytes, so step s starts at 40 + 8 * s.
  auto step = [&](const Bytes& p, int32_t s) { return Bytes(p.begin() + 40 + 8 * s, p.begin() + 48 + 8 * s); };
  const Case cases[] = {
      {"38 the current pattern itself", 38, 10, 0, 0, 0, false, kUntouched, {}},
      {"38 a preset", 38, 4, 0, 0, 0, false, kUntouched, {}},
      {"38 pattern 645", 38, 645, 0, 0, 0, false, kUntouched, {}},
      {"38 pattern 644 into the current pattern", 38, 644, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"}, keep,
       [](Commands& c) { EXPECT_EQ(Range(c.Pattern(644), kArpPatternSize), Range(c.Pattern(10), kArpPatternSize)); }},
      {"39 every step with all tones", 39, 1, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"}, keep,
       [&](Commands& c) {
         for (int32_t s = 0; s < 48; ++s) {
           // All tones means twelve set bits across two bytes, 0xFF and 0x0F. The four bytes
           // before them are cleared, and the last two bytes of the step are not part of the edit
           // and keep their values.
           EXPECT_EQ((Bytes{0, 0, 0, 0, 0xFF, 0x0F, before[40 + 8 * s + 6], before[40 + 8 * s + 7]}),
                     Range(c.Step(10, s), 8)) << s;
         }
       }},
      {"40 equal source and destination", 40, 3, 5, 3, 0, false, kUntouched, {}},
      {"40 first step above the last", 40, 5, 3, 0, 0, false, kUntouched, {}},
      {"40 step 48", 40, 0, 48, 10, 0, false, kUntouched, {}},
      {"40 steps 0-9 to 44 skip beyond step 47", 40, 0, 9, 44, 0, true, kUntouched, {"dump pattern -1 5"}, keep,
       [&](Commands& c) {
         Bytes expected = before;
         // Of the ten steps only 0-3 fit, into 44-47. Steps 4-9 are dropped and do not wrap round
         // to the start.
         std::memcpy(expected.data() + 40 + 44 * 8, before.data() + 40, 4 * 8);
         EXPECT_EQ(expected, Range(c.Pattern(10), kArpPatternSize));
       }},
      {"41 deletes step 47 of pattern 10: nothing moves", 41, 10, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         // Commands 41 and 42 act at the current step, which is not among their arguments, so the
         // setup has to select it.
         c.synth.SetCurrentArpStep(47);
       },
       [&](Commands& c) { EXPECT_EQ(before, Range(c.Pattern(10), kArpPatternSize)); }},
      {"41 deletes step 0: the others move down, step 47 stays", 41, 10, 0, 0, 0, true, kUntouched,
       {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.synth.SetCurrentArpStep(0);
       },
       [&](Commands& c) {
         const Bytes after = Range(c.Pattern(10), kArpPatternSize);
         for (int32_t s = 0; s < 47; ++s) EXPECT_EQ(step(before, s + 1), step(after, s)) << s;
         // No blank step is added at the end: after the deletion steps 46 and 47 both hold the old
         // step 47.
         EXPECT_EQ(step(before, 47), step(after, 47));
       }},
      {"42 at step 47 clears step 47 only", 42, 10, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.synth.SetCurrentArpStep(47);
       },
       [&](Commands& c) {
         Bytes expected = before;
         // Clearing covers the first six bytes of the step, here 416-421. The last two are kept,
         // as with command 39.
         std::memset(expected.data() + 40 + 47 * 8, 0, 6);
         EXPECT_EQ(expected, Range(c.Pattern(10), kArpPatternSize));
       }},
      {"42 at step 0 moves every step up and loses step 47", 42, 10, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.synth.SetCurrentArpStep(0);
       },
       [&](Commands& c) {
         const Bytes after = Range(c.Pattern(10), kArpPatternSize);
         for (int32_t s = 1; s < 48; ++s) EXPECT_EQ(step(before, s - 1), step(after, s)) << s;
         // The inserted step is blank in its first six bytes but retains bytes 6 and 7 of the old
         // step 0, found at 40 + 6 = 46 and 47 of the snapshot.
         EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, before[46], before[47]}), step(after, 0));
       }},
      {"43 a length byte of 0 reads as one step: nothing moves", 43, 0, 0, 0, 0, true, kUntouched,
       {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.Pattern(10)[25] = 0;
         // Byte 25 is the pattern length. The setup changes it after the snapshot, so the snapshot
         // gets the same value, or the comparison would report the setup's own edit.
         before[25] = 0;
       },
       [&](Commands& c) { EXPECT_EQ(before, Range(c.Pattern(10), kArpPatternSize)); }},
      {"43 a length of one step: nothing moves, the pattern is sent", 43, 1, 0, 0, 0, true, kUntouched,
       {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.Pattern(10)[25] = 1;
         before[25] = 1;
       },
       [&](Commands& c) { EXPECT_EQ(before, Range(c.Pattern(10), kArpPatternSize)); }},
      {"43 a length of two steps swaps them", 43, 0, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.Pattern(10)[25] = 2;
         before[25] = 2;
       },
       [&](Commands& c) {
         const Bytes after = Range(c.Pattern(10), kArpPatternSize);
         // Two steps is the shortest length at which rotating moves anything, and there both
         // directions give the same result. Steps 2-47 lie outside the length and must stay.
         EXPECT_EQ(step(before, 1), step(after, 0));
         EXPECT_EQ(step(before, 0), step(after, 1));
         for (int32_t s = 2; s < 48; ++s) EXPECT_EQ(step(before, s), step(after, s)) << s;
       }},
      {"43 rotates up within the length", 43, 0, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.Pattern(10)[25] = 4;
         before[25] = 4;
       },
       [&](Commands& c) {
         const Bytes after = Range(c.Pattern(10), kArpPatternSize);
         // With a = 0 the steps move up, and the last one within the length wraps to the front: at
         // length 4 the order 0, 1, 2, 3 becomes 3, 0, 1, 2.
         EXPECT_EQ(step(before, 3), step(after, 0));
         for (int32_t s = 1; s < 4; ++s) EXPECT_EQ(step(before, s - 1), step(after, s)) << s;
         for (int32_t s = 4; s < 48; ++s) EXPECT_EQ(step(before, s), step(after, s)) << s;
       }},
      {"43 rotates down within the length", 43, 1, 0, 0, 0, true, kUntouched, {"dump pattern -1 5"},
       [&](Commands& c) {
         keep(c);
         c.Pattern(10)[25] = 48;
         before[25] = 48;
       },
       [&](Commands& c) {
         const Bytes after = Range(c.Pattern(10), kArpPatternSize);
         // With a = 1 the steps move down and step 0 wraps to the end. Length 48 uses the whole
         // pattern, so a step read beyond 47 would show up here.
         EXPECT_EQ(step(before, 0), step(after, 47));
         for (int32_t s = 0; s < 47; ++s) EXPECT_EQ(step(before, s + 1), step(after, s)) << s;
       }},
  };
  for (const Case& k : cases) RunCase(t, k);
}

// Counts the re-initialised notices of a section.
struct CReinitCounter : ISectionSink {
  // The count is not reset between cases, so each check sees the total so far.
  int32_t count = 0;
  void OnSectionReinitialized(ISection*) override { ++count; }
  void OnSectionParamPropsChanged(ISection*, int32_t) override {}
  void OnSectionParamChanged(ISection*, int32_t) override {}
};

TEST(RemoteSynthCommands, EditsWithoutInstrumentKeepTheEdit) {
  // Without an instrument every command here returns false, yet the edit stays in the image: a
  // failed send is not rolled back.
  Commands t(false);
  // Both sets get type 10, which their targets accept, so the false result comes from the failed
  // send and not from a refused type.
  SetFxType(t.Stored(0, 3), eFX_IFX3, 10);
  SetFxType(t.Stored(0, 3), eFX_MFX2, 10);
  CReinitCounter shown;
  ASSERT_TRUE(t.synth.GetEditBuffer(eModeProgPlay)->AdviseSink(&shown));
  const Case cases[] = {
      {"14 fails to send, keeps the copy and still shows it", 14, 0, 0, 3, 3 << 8 | 0, false, kUntouched, {},
       nullptr,
       [&](Commands& c) {
         EXPECT_EQ(Range(c.Stored(0, 3) + 176, 76), Range(c.Program() + 24, 76));
         // Exactly one notice is expected: the section is told about the new contents although
         // sending failed.
         EXPECT_EQ(1, shown.count);
       }},
      {"16 fails to send and keeps the copy; the sections wait for the instrument", 16, 0, 0, 3, 7 << 8 | 1, false,
       kUntouched, {}, nullptr,
       [&](Commands& c) {
         EXPECT_EQ(Range(c.Stored(0, 3) + 472, 72), Range(c.Program() + 472, 72));
         // The total is still 1, so command 16 gave no notice of its own, unlike command 14, even
         // though the 72 bytes of MFX2 were copied.
         EXPECT_EQ(1, shown.count);
       }},
      {"39 fails to send but keeps the steps", 39, 0, 0, 0, 0, false, kUntouched, {},
       [](Commands& c) { c.synth.GetArpPatterns()->Select(9, 0); },
       [](Commands& c) { EXPECT_EQ(Bytes(8, 0), Range(c.Step(9, 0), 8)); }},
  };
  // The last case selects pattern 9 in its setup. Command 39 with a = 0 clears the tones as well,
  // so step 0 is expected to be all zero.
  for (const Case& k : cases) RunCase(t, k);
  // The sink must be removed before the function ends: the counter is declared after t and so
  // destroyed before it, and the section would be left with a dangling pointer.
  t.synth.GetEditBuffer(eModeProgPlay)->UnadviseSink(&shown);
}

}  // namespace

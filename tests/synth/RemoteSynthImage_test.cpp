// The remote-instrument object without an instrument: its image in the
// initial state, the preset GM image, program storage, the song records, the
// plain accessors, the observer lists and where notices are delivered.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "synth/PresetImage.h"
#include "tests/synth/RemoteSynthFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using synthtest::Name;
// Names in the records are fixed at kNameLength characters without a terminator, so an expected
// name has to be brought to that width. A short text is filled with spaces, a longer one is cut,
// and an empty text gives a name of spaces only.
std::string Padded(std::string text) {
  text.resize(kNameLength, ' ');
  return text;
}

class RemoteSynthImage : public ::testing::Test {
protected:
  // Must stay first: the two references below are bound through f, and members are initialised in
  // the order they are declared.
  RemoteSynthFixture f{false};
  CTestRemoteSynth& synth = *f.synth;
  // A reference to the object's live image, not a copy. Tests write bytes through it to set up a
  // state without going through the object's methods, and see at once what those methods change.
  CHUNK_REMOTESYNTH& image = synth.Image();
};

TEST_F(RemoteSynthImage, StartsWithTheInitialImage) {
  EXPECT_EQ(eModeProgPlay, synth.GetMode());
  EXPECT_EQ(eModeProgPlay, synth.GetVirtualMode());
  EXPECT_EQ(eModeProgPlay, synth.GetSoundMode());
  EXPECT_EQ(Padded("INIT PROG"), Name(image.At(kCurrentProgramOffset)));
  EXPECT_EQ(Padded("INIT COMBI"), Name(image.At(kCurrentCombiOffset)));
  EXPECT_EQ(Padded("Drumkit000"), Name(image.At(kDrumKitOffset)));
  EXPECT_EQ(Padded("Drumkit047"), Name(image.At(kDrumKitOffset + 47 * kDrumKitSize)));
  EXPECT_EQ(Padded("ArpeggioPat0000"), Name(image.At(kArpPatternOffset)));
  EXPECT_EQ(Padded("ArpeggioPat0639"), Name(image.At(kArpPatternOffset + 639 * kArpPatternSize)));
  EXPECT_EQ(Padded("NEW SONG"), Name(image.Song(0)));
  // The flag reads 0 for a song in use and 1 for an empty one, so at the start song 0 is the only
  // one in use.
  EXPECT_EQ(0, image.Song(0)[kSongEmptyFlag]);
  for (uint32_t s = 1; s < 128; ++s) ASSERT_EQ(1, image.Song(s)[kSongEmptyFlag]) << s;
  // The current song's timbres begin as a copy of the first kSongTimbreSetSize bytes of song 0's
  // record.
  EXPECT_EQ(0, std::memcmp(image.Song(0), image.At(kCurrentSongTimbresOffset), kSongTimbreSetSize));
  for (uint32_t i = 0; i < 24; ++i) ASSERT_EQ(0, image.At(kProgramSelectionOffset)[i]) << i;
  EXPECT_EQ(0x3FFFu, synth.GetMasterVolume());
  EXPECT_FALSE(synth.GetConnected());
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_FALSE(synth.GetAuditionState());
}

TEST_F(RemoteSynthImage, PresetBanksHoldTheGMProgramsVariationsAndDrums) {
  EXPECT_EQ(Padded("Acoustic Grand Piano"), Name(synth.GetProgramFromStorage(eBankGM, 0)));
  EXPECT_EQ(Padded("Gunshot"), Name(synth.GetProgramFromStorage(eBankGM, 127)));
  // Each variation bank has its own programs; the other slots offer the
  // capital program starred, its name one place to the right.
  const int32_t own[9] = {64, 31, 18, 7, 4, 1, 1, 1, 1};
  // Counts on the nine variation banks having consecutive numbers from eBankG1 on.
  for (int32_t b = 0; b < 9; ++b) {
    int32_t count = 0;
    for (int32_t p = 0; p < 128; ++p) {
      const std::string name = Name(synth.GetProgramFromStorage(static_cast<eBankID>(eBankG1 + b), p));
      const std::string capital = Name(synth.GetProgramFromStorage(eBankGM, p));
      if (name[0] == '*') {
        // The star takes one place, so just the first kNameLength - 1 characters of the capital
        // name fit after it; a name that filled the whole width would lose its last character.
        ASSERT_EQ("*" + capital.substr(0, kNameLength - 1), name) << b << " " << p;
      } else {
        ++count;
      }
    }
    EXPECT_EQ(own[b], count) << "g(" << b + 1 << ")";
  }
  EXPECT_EQ(Padded("*Bright Acoustic Piano"), Name(synth.GetProgramFromStorage(eBankG1, 1)));
  EXPECT_EQ(Padded("GM STANDARD"), Name(synth.GetProgramFromStorage(eBankGd, 0)));
  EXPECT_EQ(Padded("GM ELECTRONIC"), Name(synth.GetProgramFromStorage(eBankGd, 24)));
  EXPECT_EQ(Padded("GM ANALOG"), Name(synth.GetProgramFromStorage(eBankGd, 25)));
  EXPECT_EQ(Padded("GM SFX"), Name(synth.GetProgramFromStorage(eBankGd, 127)));
  // Just the low three bits of this byte hold the oscillator mode, hence the mask; the drum
  // programs have mode 2.
  EXPECT_EQ(2, synth.GetProgramFromStorage(eBankGd, 0)->bytes[kProgramOscModeByte] & 7);
  EXPECT_EQ(Padded("SFX"), Name(synth.GetRawChunkROM()->gmDrumKits + 8 * kDrumKitSize));
}

// The preset image is made when first reached, by any of the ways in.
TEST(RemoteSynthPresetImage, IsCompleteWhicheverWayItIsFirstReached) {
  // Each entry is a different first call on the object: the sound list, program storage, then the
  // raw chunk read at its programs and at its drum kits. The results pair by index with the
  // expected names below.
  const std::function<std::string(CTestRemoteSynth&)> ways[] = {
      [](CTestRemoteSynth& s) { return s.GetAllSounds(eModeProgPlay)->GetAt(4)->GetAt(0)->GetName(); },
      [](CTestRemoteSynth& s) { return Name(s.GetProgramFromStorage(eBankGM, 0)); },
      [](CTestRemoteSynth& s) { return Name(s.GetRawChunkROM()->gmPrograms); },
      [](CTestRemoteSynth& s) { return Name(s.GetRawChunkROM()->gmDrumKits + 8 * kDrumKitSize); },
  };
  const std::string expected[] = {Padded("Acoustic Grand Piano"), Padded("Acoustic Grand Piano"),
                                  Padded("Acoustic Grand Piano"), Padded("SFX")};
  for (size_t i = 0; i < std::size(ways); ++i) {
    // A new object for each way, so that no earlier call on it has already reached the preset
    // image.
    RemoteSynthFixture f{false};
    EXPECT_EQ(expected[i], ways[i](*f.synth)) << i;
  }
}

TEST_F(RemoteSynthImage, ProgramStorageAnswersOnlyBanksWithPrograms) {
  // Valid bank numbers are 0 to 3 and 6 to 16. These four cover the value below the range, both
  // numbers in the gap and the first one past the end; storage and buffer lookups alike answer
  // null.
  for (int32_t bank : {-1, 4, 5, 17}) {
    EXPECT_EQ(nullptr, synth.GetProgramFromStorage(static_cast<eBankID>(bank), 0)) << bank;
    EXPECT_EQ(nullptr, synth.GetProgramFromBuffer(&image, static_cast<eBankID>(bank), 0)) << bank;
  }
  // Program numbers wrap at 128 instead of failing: 130 - 128 = 2, so both calls give the same
  // address.
  EXPECT_EQ(synth.GetProgramFromStorage(eBankD, 2), synth.GetProgramFromStorage(eBankD, 130));
  EXPECT_EQ(image.At(kProgramBankOffset + 3 * kProgramBankSize + 127 * kProgramSize),
            synth.GetProgramFromStorage(eBankD, 127)->bytes);
  EXPECT_EQ(synth.GetProgramFromStorage(eBankGd, 0), synth.GetProgramBankFromStorage(eBankGd));

  CHUNK_PROG record;
  std::memset(record.bytes, 0x5A, kProgramSize);
  // Copied by value, because the getter returns a pointer into storage and comparing through that
  // pointer later would compare the record with itself.
  CHUNK_PROG before = *synth.GetProgramFromStorage(eBankGM, 0);
  // Preset banks can be read but not written: the call is refused and the record keeps its bytes.
  EXPECT_FALSE(synth.SetProgramToStorage(eBankGM, 0, &record));
  EXPECT_EQ(0, std::memcmp(before.bytes, synth.GetProgramFromStorage(eBankGM, 0), kProgramSize));
  EXPECT_FALSE(synth.SetProgramToStorage(static_cast<eBankID>(4), 0, &record));
  EXPECT_FALSE(synth.SetProgramToStorage(eBankA, 0, nullptr));
  // Writing wraps like reading: 129 lands in slot 1 of bank B.
  EXPECT_TRUE(synth.SetProgramToStorage(eBankB, 129, &record));
  EXPECT_EQ(0, std::memcmp(record.bytes, synth.GetProgramFromStorage(eBankB, 1), kProgramSize));

  // The lookup has to be resolved inside the buffer passed in, not the object's own image. Program
  // 133 wraps to 5, in bank C, the third bank.
  auto other = std::make_unique<CHUNK_REMOTESYNTH>();
  EXPECT_EQ(other->At(kProgramBankOffset + 2 * kProgramBankSize + 5 * kProgramSize),
            synth.GetProgramFromBuffer(other.get(), eBankC, 133)->bytes);
}

TEST_F(RemoteSynthImage, ProgramModeOfABankWithoutProgramsIsSingle) {
  // 0xF9 & 7 = 1, so the expected mode 1 also shows that the upper bits of the byte are ignored.
  synth.GetProgramFromStorage(eBankB, 7)->bytes[kProgramOscModeByte] = 0xF9;
  // The selection still points at bank A, program 0, so asking for that program must give this 2
  // from the current program and not the stored record's value.
  image.At(kCurrentProgramOffset)[kProgramOscModeByte] = 2;
  EXPECT_EQ(1, synth.GetProgramMode(eBankB, 7));
  EXPECT_EQ(2, synth.GetProgramMode(eBankA, 0));  // the selection: the current program
  EXPECT_EQ(2, synth.GetProgramMode(eBankGd, 3));
  for (int32_t bank : {4, 5, 17}) EXPECT_EQ(0, synth.GetProgramMode(static_cast<eBankID>(bank), 0));
}

TEST_F(RemoteSynthImage, UIStateWordsLiveInTheSelections) {
  // Indexed by kind: 0 and 1 share the combination selection, 2 and 3 the program selection, and 4
  // has the song selection to itself. Saving one kind of a pair therefore overwrites the other.
  const uint32_t places[5] = {kCombiSelectionOffset, kCombiSelectionOffset, kProgramSelectionOffset,
                              kProgramSelectionOffset, kSongSelectionOffset};
  for (uint8_t kind = 0; kind < 5; ++kind) {
    // Differs for each kind, so a word left behind by the other kind of a pair cannot pass for the
    // new one.
    const UISTATEDATA word = 0x11223300u + kind;
    EXPECT_TRUE(synth.SaveUIState(kind, word));
    UISTATEDATA stored;
    std::memcpy(&stored, image.At(places[kind] + kSelectionUIState), 4);
    EXPECT_EQ(word, stored);
    UISTATEDATA read = 0;
    EXPECT_TRUE(synth.LoadUIState(kind, &read));
    EXPECT_EQ(word, read);
  }
  // An unknown kind must return false and leave the caller's variable as it was.
  UISTATEDATA untouched = 77;
  EXPECT_FALSE(synth.LoadUIState(5, &untouched));
  EXPECT_EQ(77u, untouched);
  EXPECT_FALSE(synth.SaveUIState(5, 1));
}

TEST_F(RemoteSynthImage, SongRecordsAreNamedEmptiedAndCheckedByNumber) {
  // Thirty characters are given and the name field takes the first 24.
  synth.RenameMultiName(3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX", Name(image.Song(3)));
  synth.RenameMultiName(127, "abc");
  EXPECT_EQ(Padded("abc"), Name(image.Song(127)));
  // The whole song bank is kept, so the four calls with bad numbers are shown to touch no record
  // at all, not just to miss the songs they might have hit.
  const auto before = std::vector<uint8_t>(image.At(kSongBankOffset), image.At(kSongBankOffset + kSongBankBytes));
  synth.RenameMultiName(128, "x");
  synth.RenameMultiName(-1, "x");
  synth.SetMultiEmptyStat(128);
  synth.ClearMultiEmptyStat(128);
  EXPECT_EQ(0, std::memcmp(before.data(), image.At(kSongBankOffset), kSongBankBytes));

  // The names run against the flag's value: SetMultiEmptyStat writes 0, which marks the song as in
  // use, and ClearMultiEmptyStat writes 1, which marks it as empty.
  synth.SetMultiEmptyStat(127);
  EXPECT_EQ(0, image.Song(127)[kSongEmptyFlag]);
  synth.ClearMultiEmptyStat(127);
  EXPECT_EQ(1, image.Song(127)[kSongEmptyFlag]);
  EXPECT_EQ(Padded("abc"), Name(image.Song(127)));  // one song: the flag only
  // Here -1 stands for all songs, while renaming ignores it. Unlike clearing a single song, this
  // also blanks the names.
  synth.ClearMultiEmptyStat(-1);
  for (uint32_t s = 0; s < 128; ++s) {
    ASSERT_EQ(1, image.Song(s)[kSongEmptyFlag]);
    ASSERT_EQ(Padded(""), Name(image.Song(s)));
  }

  // SetSeqCurTrack takes no song number; it writes to the song the selection names, here 9. Of
  // 0x1B just 0x0B is stored, so bit 4 never reaches the record.
  image.At(kSongSelectionOffset)[kSelectionProgram] = 9;
  synth.SetSeqCurTrack(0x1B);
  EXPECT_EQ(0x0B, image.Song(9)[kSongTrack]);
}

TEST_F(RemoteSynthImage, ProgramChangesAreEnabledForWhatTheModeHas) {
  struct Case {
    eMode mode;
    int32_t bank;
    int32_t program;
    bool bankOk, programOk;
  };
  // In the program modes the bank decides and even program 500 is accepted. In multi mode the
  // program number is a song number and must name a song in use: at the start that is song 0
  // alone, so 1 and 127 are refused as empty, and -1 and 128 as out of range.
  const Case cases[] = {
      {eModeProgPlay, 3, 500, true, true},   {eModeProgPlay, 4, 0, false, true},
      {eModeProgPlay, 5, 0, false, true},    {eModeProgPlay, 6, 0, true, true},
      {eModeProgEdit, 16, 0, true, true},    {eModeProgEdit, 17, 0, false, true},
      {eModeCombiPlay, 4, 0, true, true},    {eModeMulti, 9, 0, true, true},
      {eModeMulti, 0, 1, true, false},       {eModeMulti, 0, -1, true, false},
      {eModeMulti, 0, 127, true, false},     {eModeMulti, 0, 128, true, false},
  };
  for (const Case& c : cases) {
    const auto bank = static_cast<eBankID>(c.bank);
    EXPECT_EQ(c.bankOk, synth.IsEnableProgramChangeBank(c.mode, bank)) << int(c.mode) << " " << c.bank;
    EXPECT_EQ(c.programOk, synth.IsEnableProgramChangeProgram(c.mode, c.program)) << c.program;
    EXPECT_EQ(c.bankOk && c.programOk, synth.IsEnableProgramChangeProgBank(c.mode, bank, c.program));
  }
  // Once song 127 is marked as in use, the number refused in the table above is accepted.
  synth.SetMultiEmptyStat(127);
  EXPECT_TRUE(synth.IsEnableProgramChangeProgram(eModeMulti, 127));
}

TEST_F(RemoteSynthImage, ModesChooseTheirListsAndSections) {
  EXPECT_EQ(3u, synth.GetAllSounds(0)->GetCount());
  EXPECT_EQ(synth.GetAllSounds(0), synth.GetAllSounds(1));
  auto* programs = synth.GetAllSounds(2);
  // Four writable banks and eleven preset ones. An ASSERT, since the lines below index up to 14.
  ASSERT_EQ(15u, programs->GetCount());
  EXPECT_EQ("D", programs->GetAt(3)->GetName());
  EXPECT_EQ("GM", programs->GetAt(4)->GetName());
  EXPECT_EQ("g(d)", programs->GetAt(14)->GetName());
  EXPECT_EQ(Padded("Acoustic Grand Piano"), programs->GetAt(4)->GetAt(0)->GetName().substr(0, 24));
  EXPECT_EQ(programs, synth.GetAllSounds(3));
  auto* songs = synth.GetAllSounds(4);
  ASSERT_EQ(1u, songs->GetCount());
  EXPECT_EQ(128u, songs->GetAt(0)->GetCount());
  EXPECT_EQ(kSongSize, songs->GetAt(0)->GetAt(1)->RawSize());
  EXPECT_EQ(nullptr, synth.GetAllSounds(6));

  EXPECT_EQ(synth.GetEditBuffer(0), synth.GetEditBuffer(1));
  // Program play and program edit have separate edit buffers, but the fake edit buffer of mode 3
  // is the play mode's real one. Song mode gives the same buffer either way.
  EXPECT_NE(synth.GetEditBuffer(2), synth.GetEditBuffer(3));
  EXPECT_EQ(synth.GetEditBuffer(2), synth.GetFakeEditBuffer(3));
  EXPECT_EQ(synth.GetEditBuffer(4), synth.GetFakeEditBuffer(4));
  EXPECT_EQ(nullptr, synth.GetEditBuffer(6));
  EXPECT_EQ(nullptr, synth.GetFakeEditBuffer(-1));
  EXPECT_EQ(nullptr, synth.GetTempoEditBuffer(2));
  EXPECT_NE(nullptr, synth.GetExtControls());
}

TEST_F(RemoteSynthImage, TempoFollowsTheSoundModeAndIsNeutralElsewhere) {
  EXPECT_EQ(synth.GetEditBuffer(2)->GetParamI(0x200), synth.GetRemoteTempo());
  // Writing the byte alone does not move the object to another mode; the Disconnect below makes it
  // read the byte again.
  image.Mode() = eModeGlobal;
  synth.Disconnect();  // the modes follow the image's mode byte
  EXPECT_EQ(eModeGlobal, synth.GetSoundMode());
  // Global mode has no sound to take a tempo from, so a fixed value is returned.
  EXPECT_EQ(10000, synth.GetRemoteTempo());
}

TEST_F(RemoteSynthImage, SinksJoinOnceAndHearNoticesInListOrder) {
  CNoticeRecorder second;
  EXPECT_TRUE(synth.AdviseSink(&second));
  EXPECT_FALSE(synth.AdviseSink(&second));
  EXPECT_FALSE(synth.AdviseSink(nullptr));
  // The fixture has already registered its recorder, so joining a second time is refused.
  EXPECT_FALSE(synth.AdviseMIDISink(&f.recorder));
  CNoticeRecorder absent;
  EXPECT_FALSE(synth.UnadviseSink(&absent));
  EXPECT_FALSE(synth.UnadviseSink(nullptr));
  EXPECT_FALSE(synth.UnadviseMIDISink(&absent));

  synth.BeginUtility();  // raised on the main thread: delivered before the call returns
  synth.EndUtility(true);
  ASSERT_EQ(2u, f.recorder.notices.size());
  EXPECT_EQ("begin", f.recorder.notices[0].kind);
  EXPECT_EQ("end", f.recorder.notices[1].kind);
  EXPECT_EQ(1, f.recorder.notices[1].a);
  EXPECT_EQ(2u, second.notices.size());
  // The list refers to the caller's object, and this recorder is destroyed before the fixture's
  // synth, so it has to leave the list before the test ends. The next notice must then reach the
  // fixture's recorder only.
  EXPECT_TRUE(synth.UnadviseSink(&second));
  synth.EndUtility(false);
  EXPECT_EQ(2u, second.notices.size());
  EXPECT_EQ(0, f.recorder.notices.back().a);
}

TEST_F(RemoteSynthImage, NoticesFromAnotherThreadArriveOnTheMainThreadLater) {
  // Joined at once, so the call has finished before the checks and an empty recorder means the
  // notice is waiting, not that it was never raised. The two calls differ only in their last
  // argument, and together they produce a single notice.
  std::thread([&] { synth.OnRcvPlayStopContinue(nullptr, 0xFA, true, false); }).join();
  std::thread([&] { synth.OnRcvPlayStopContinue(nullptr, 0xFA, true, true); }).join();
  EXPECT_TRUE(f.recorder.notices.empty());
  // Runs what was queued for the main thread, on the thread that calls it, which is why the notice
  // carries this thread's id.
  platform::RunPending();
  ASSERT_EQ(1u, f.recorder.notices.size());
  EXPECT_EQ("seq", f.recorder.notices[0].kind);
  EXPECT_EQ(1, f.recorder.notices[0].a);
  EXPECT_EQ(std::this_thread::get_id(), f.recorder.notices[0].thread);
}

TEST_F(RemoteSynthImage, InterruptedAuditionNoticeWithoutAnAuditionDoesNothing) {
  synth.OnAsyncEvent(eNoticeAuditionInterrupted, 0x10000 | 5);
  // Even with a mode as its value, the notice must not change the object's mode when no audition
  // is running.
  synth.OnAsyncEvent(eNoticeAuditionInterrupted, eModeMulti);
  EXPECT_TRUE(f.recorder.notices.empty());
  EXPECT_EQ(eModeProgPlay, synth.GetMode());
}

TEST_F(RemoteSynthImage, CaptionsNameTheHost) {
  EXPECT_STREQ("pocketVERSAL Editor", CRemoteSynthImpl::GetModalCaption(0, true));
  EXPECT_STREQ("pocketVERSAL Plug-In Editor", CRemoteSynthImpl::GetModalCaption(0, false));
}

}  // namespace

// Loading and saving through the remote-instrument object without an
// instrument: every kind saved from one object and loaded into a fresh one,
// the filtered set under another setup, what a load settles (modes,
// selections, current sounds), refused loads that change nothing, saves that
// never touch the image, the auto-load file and the host's chunk.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "persist/PersistNative.h"
#include "persist/PersistStream.h"
#include "persist/PersistTypes.h"
#include "catalogue/FxCatalogue.h"
#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "sections/ArpPatternTable.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalTables.h"
#include "sections/ProgEditPcmTable.h"
#include "sections/ProgramTables.h"
#include "sections/SoundTables.h"
#include "sections/TimbreTables.h"
#include "synth/PresetImage.h"
#include "tests/persist/PersistSamples.h"
#include "tests/persist/PersistTestImage.h"
#include "tests/support/RecordValues.h"
#include "tests/support/TestBytes.h"
#include "tests/synth/RemoteSynthFixture.h"
#include "tests/synth/RemoteSynthPersistFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using persisttest::Save;
using persisttest::Scribble;

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSelectionsOffset = kProgramSelectionOffset;  // program, combination, multi

struct Span {
  uint32_t offset, size;
};

Bytes ImageBytes(CTestRemoteSynth& synth) { return Bytes(synth.Image().bytes, synth.Image().bytes + kImageSize); }
// Whether the image holds these bytes, without copying it.
bool ImageHolds(CTestRemoteSynth& synth, const Bytes& bytes) {
  return bytes.size() == kImageSize && std::memcmp(synth.Image().bytes, bytes.data(), kImageSize) == 0;
}

bool Equal(CTestRemoteSynth& a, CTestRemoteSynth& b, Span s) {
  return std::memcmp(a.Image().At(s.offset), b.Image().At(s.offset), s.size) == 0;
}

using synthtest::SetSetup;

struct LoadResult {
  bool ok;
  CDirtyFlagSet dirty;
};

LoadResult Load(CTestRemoteSynth& synth, const std::string& stream, uint32_t index = 0, bool fromHost = false) {
  std::istringstream in(stream);
  LoadResult r{false, {}};
  r.ok = synth.LoadStream(in, index, false, fromHost, r.dirty);
  return r;
}

CSetupSectionImpl& SetupOf(CTestRemoteSynth& synth) { return *static_cast<CSetupSectionImpl*>(synth.GetSetup()); }

class RemoteSynthPersist : public ::testing::Test {
protected:
  RemoteSynthFixture f{false};
  CTestRemoteSynth& synth = *f.synth;
};

// Save from one object, load into a fresh one: what the kind carries arrives
// byte for byte, and loading it once more changes nothing and marks nothing.
TEST_F(RemoteSynthPersist, EveryKindRoundTripsThroughTheObject) {
  Scribble(synth, 1);
  const Span programs{kProgramBankOffset, kProgramBankBytes}, combis{kCombiBankOffset, kCombiBankBytes},
      songs{kSongBankOffset, kSongBankBytes}, kits{kDrumKitOffset, kDrumKitBytes},
      patterns{kArpPatternOffset, kArpPatternBytes}, global{kGlobalOffset, kGlobalSize},
      currentProgram{kCurrentProgramOffset, kProgramSize}, currentCombi{kCurrentCombiOffset, kCombiSize},
      currentSong{kCurrentSongTimbresOffset, kSongTimbreSetSize};
  const Span tail{kCurrentProgramOffset, kImageSize - kCurrentProgramOffset};
  struct Case {
    FTYPE type;
    uint32_t index;
    std::vector<Span> same;  // equal to the source after the load
  };
  const std::vector<Case> cases = {
      {FTYPE_ALLDATA, 0, {{0, kImageSize}}},
      {FTYPE_FILTERED, 0, {programs, combis, songs, kits, patterns, tail}},
      {FTYPE_HOSTBANK, 0, {programs, combis, songs, kits, patterns, tail}},
      {FTYPE_ALLPROG, 0, {programs}},
      {FTYPE_ALLCOMBI, 0, {combis}},
      {FTYPE_ALLSONG, 0, {songs}},
      {FTYPE_BANKPROG, 1, {{kProgramBankOffset + kProgramBankSize, kProgramBankSize}}},
      {FTYPE_BANKCOMBI, 2, {{kCombiBankOffset + 2 * layout::kCombiBankSize, layout::kCombiBankSize}}},
      {FTYPE_CURPROG, 0, {currentProgram}},
      {FTYPE_HOSTPROG, 0, {currentProgram}},
      {FTYPE_CURCOMBI, 0, {currentCombi}},
      {FTYPE_HOSTCOMBI, 0, {currentCombi}},
      {FTYPE_CURSONG, 0, {currentSong}},
      {FTYPE_HOSTSONG, 0, {currentSong}},
      {FTYPE_ALLDRUMKIT, 0, {kits}},
      {FTYPE_ALLARPPAT, 0, {patterns}},
      {FTYPE_DRUMKIT, 47, {{kDrumKitOffset + 47 * kDrumKitSize, kDrumKitSize}}},
      {FTYPE_ARPPAT, 644, {{kArpPatternOffset + 639 * kArpPatternSize, kArpPatternSize}}},
      {FTYPE_PCG, 0, {programs, combis, kits, patterns, global}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.type);
    const std::string stream = Save(synth, c.type, c.index);
    ASSERT_FALSE(stream.empty());
    // The sounds of a single-sound kind go where the selection points, which
    // the stream does not change: here the source's.
    CTestRemoteSynth fresh;
    std::memcpy(fresh.Image().At(kSelectionsOffset), synth.Image().At(kSelectionsOffset), 3 * kSelectionSize);
    const Bytes initial = ImageBytes(fresh);
    const LoadResult first = Load(fresh, stream, c.index);
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(first.dirty.isDirty());
    for (const Span& s : c.same) EXPECT_TRUE(Equal(synth, fresh, s)) << s.offset;
    const Bytes loaded = ImageBytes(fresh);
    EXPECT_NE(initial, loaded);

    const LoadResult again = Load(fresh, stream, c.index);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.dirty.isDirty());
    EXPECT_TRUE(ImageHolds(fresh, loaded));
  }
}

// What a load of a single sound or of banks does beyond its own bytes: the
// sound takes the place the selection names, the current sound follows its
// bank, and the lists are told.
TEST_F(RemoteSynthPersist, LoadsSettleTheCurrentSoundsAndTellTheLists) {
  Scribble(synth, 2);
  CTestRemoteSynth fresh;
  CNoticeRecorder notices;
  fresh.AdviseSink(&notices);
  const uint8_t programSelection[2] = {2, 9};
  std::memcpy(fresh.Image().At(kProgramSelectionOffset), programSelection, 2);
  fresh.Image().At(kCombiSelectionOffset)[1] = 3;
  fresh.Image().At(kSongSelectionOffset)[1] = 6;

  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_CURPROG)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.GetProgramFromStorage(eBankC, 9), synth.Image().At(kCurrentProgramOffset),
                           kProgramSize));
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kProgramSelectionOffset), programSelection, 2));
  ASSERT_EQ(1u, notices.Of("banks").size());
  EXPECT_EQ(eModeProgPlay, notices.Of("banks")[0].a);
  EXPECT_EQ(2 << 8 | 9, notices.Of("banks")[0].b);
  EXPECT_EQ(1u, notices.Of("sound").size());

  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_CURCOMBI)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCombiBankOffset + 3 * kCombiSize), synth.Image().At(kCurrentCombiOffset),
                           kCombiSize));

  // A song loaded without an instrument is kept: the selected song takes it.
  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_CURSONG)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().Song(6), synth.Image().At(kCurrentSongTimbresOffset), kSongTimbreSetSize));
  EXPECT_EQ(4, fresh.Image().Song(6)[kSongTrack]);
  EXPECT_EQ(4, fresh.GetEditBuffer(eModeMulti)->GetParamI(CMultiSectionImpl::kIdCurrentTrack));

  // The bank that holds the current program brings a new current program.
  notices.notices.clear();
  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_ALLPROG)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCurrentProgramOffset), fresh.GetProgramFromStorage(eBankC, 9),
                           kProgramSize));
  ASSERT_EQ(1u, notices.Of("banks").size());
  EXPECT_EQ(0xFFFF, notices.Of("banks")[0].b);
  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_ALLCOMBI)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCurrentCombiOffset), fresh.Image().At(kCombiBankOffset + 3 * kCombiSize),
                           kCombiSize));
  ASSERT_TRUE(Load(fresh, Save(synth, FTYPE_ALLSONG)).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCurrentSongTimbresOffset), fresh.Image().Song(6), kSongTimbreSetSize));
  fresh.UnadviseSink(&notices);
}

// A whole image settles its modes and selections: edit modes become play
// modes, a mode or bank that does not exist becomes the first one.
TEST_F(RemoteSynthPersist, WholeImageLoadsSettleModesAndSelections) {
  struct Case {
    uint8_t mode, programBank, combiBank;
    FTYPE type;
    uint8_t wantMode, wantProgramBank, wantCombiBank;
  };
  const Case cases[] = {
      {eModeProgEdit, 1, 2, FTYPE_ALLDATA, eModeProgPlay, 1, 2},
      {eModeCombiEdit, 3, 0, FTYPE_ALLDATA, eModeCombiPlay, 3, 0},
      {eModeMulti, 6, 1, FTYPE_ALLDATA, eModeMulti, 6, 1},
      {5, 4, 3, FTYPE_ALLDATA, eModeCombiPlay, 0, 0},
      {0xFF, 16, 0xFF, FTYPE_ALLDATA, eModeCombiPlay, 16, 0},
      {eModeProgPlay, 17, 0, FTYPE_ALLDATA, eModeProgPlay, 0, 0},
      // Without an instrument a filtered set keeps banks 4 and 5 (no sound
      // is sent for them); only banks beyond the presets are refused.
      {eModeProgPlay, 5, 0, FTYPE_FILTERED, eModeProgPlay, 5, 0},
      {eModeProgPlay, 17, 0, FTYPE_FILTERED, eModeProgPlay, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.mode} << " " << int{c.programBank} << " " << c.type);
    Scribble(synth, 3);
    CTestRemoteSynth source;
    source.Image() = synth.Image();
    source.Image().At(kProgramSelectionOffset)[0] = c.programBank;
    source.Image().At(kCombiSelectionOffset)[0] = c.combiBank;
    source.Image().At(kSongSelectionOffset)[1] = 200;  // songs 0-127, tracks 0-15
    source.Image().At(kSongSelectionOffset)[2] = 30;
    // The stream carries the mode last entered, here the one wanted.
    PERSISTPARAMS params{};
    params.type = c.type;
    params.image = &source.Image();
    params.filter = persisttest::AllFilter();
    source.Image().Mode() = c.mode;
    std::ostringstream out;
    ASSERT_TRUE(PersistSaveStream(out, 0, &params));
    CTestRemoteSynth fresh;
    ASSERT_TRUE(Load(fresh, out.str()).ok);
    EXPECT_EQ(c.wantMode, fresh.Image().Mode());
    EXPECT_EQ(c.wantMode, fresh.GetVirtualMode());
    EXPECT_EQ(c.wantProgramBank, fresh.Image().At(kProgramSelectionOffset)[0]);
    EXPECT_EQ(c.wantCombiBank, fresh.Image().At(kCombiSelectionOffset)[0]);
    EXPECT_EQ(200 & 0x7F, fresh.Image().At(kSongSelectionOffset)[1]);
    EXPECT_EQ(30 & 0x0F, fresh.Image().At(kSongSelectionOffset)[2]);
  }
}

TEST_F(RemoteSynthPersist, SoundModeFollowsTheLoadedMode) {
  const std::pair<uint8_t, eMode> cases[] = {{eModeCombiPlay, eModeCombiPlay}, {eModeCombiEdit, eModeCombiPlay},
                                             {eModeProgPlay, eModeProgPlay},   {eModeProgEdit, eModeProgPlay},
                                             {eModeMulti, eModeMulti}};
  for (const auto& [mode, soundMode] : cases) {
    Scribble(synth, 4);
    PERSISTPARAMS params{};
    params.type = FTYPE_ALLDATA;
    params.image = &synth.Image();
    synth.Image().Mode() = mode;
    std::ostringstream out;
    ASSERT_TRUE(PersistSaveStream(out, 0, &params));
    CTestRemoteSynth fresh;
    ASSERT_TRUE(Load(fresh, out.str()).ok);
    EXPECT_EQ(soundMode, fresh.GetSoundMode()) << int{mode};
  }
}

// A PCG file holds no current sounds: they follow the loaded selections.
TEST_F(RemoteSynthPersist, PcgFileTakesTheCurrentSoundsFromTheSelections) {
  Scribble(synth, 5);
  const std::string file = Save(synth, FTYPE_PCG);
  CTestRemoteSynth fresh;
  const uint8_t selections[2][2] = {{7, 20}, {1, 30}};  // a preset program, a combination of bank B
  std::memcpy(fresh.Image().At(kProgramSelectionOffset), selections[0], 2);
  std::memcpy(fresh.Image().At(kCombiSelectionOffset), selections[1], 2);
  ASSERT_TRUE(Load(fresh, file).ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCurrentProgramOffset), fresh.GetProgramFromStorage(static_cast<eBankID>(7), 20),
                           kProgramSize));
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCurrentCombiOffset),
                           synth.Image().At(kCombiBankOffset + layout::kCombiBankSize + 30 * kCombiSize), kCombiSize));
}

// The filtered set's own selection says what it holds, the loading setup
// what it takes: here the file holds program banks A and B, the setup takes
// only B, and everything after the passed-over bank still loads.
TEST_F(RemoteSynthPersist, FilteredSetLoadsWhatBothSelectionsName) {
  Scribble(synth, 6);
  auto select = [](CTestRemoteSynth& s, std::vector<int32_t> programBanks) {
    SetSetup(s, setup::kAllSw, 0);
    for (int32_t id : {setup::kCombiSw, setup::kMultiSw, setup::kArpPatSw}) SetSetup(s, id, 0);
    SetSetup(s, setup::kProgSw, 1);
    SetSetup(s, setup::kDrumkitSw, 1);
    for (int32_t b = 0; b < 4; ++b) SetSetup(s, setup::kProgASw + b * setup::kBankStep, 0);
    for (int32_t b : programBanks) SetSetup(s, setup::kProgASw + b * setup::kBankStep, 1);
  };
  select(synth, {0, 1});
  const std::string stream = Save(synth, FTYPE_FILTERED);
  CTestRemoteSynth fresh;
  select(fresh, {1});
  const Bytes before = ImageBytes(fresh);
  const LoadResult r = Load(fresh, stream);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kProgramBankOffset), before.data() + kProgramBankOffset, kProgramBankSize));
  EXPECT_TRUE(Equal(synth, fresh, {kProgramBankOffset + kProgramBankSize, kProgramBankSize}));
  EXPECT_TRUE(Equal(synth, fresh, {kDrumKitOffset, kDrumKitBytes}));
  EXPECT_TRUE(Equal(synth, fresh, {kCurrentProgramOffset, kProgramSize}));
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kCombiBankOffset), before.data() + kCombiBankOffset, kCombiBankBytes));
  EXPECT_FALSE(r.dirty.mProgBanks[0]);
  EXPECT_TRUE(r.dirty.mProgBanks[1]);
  EXPECT_FALSE(r.dirty.mCombiBanks[0]);
  EXPECT_TRUE(r.dirty.mDrumKits);
}

// Refused streams and files: false, and the image, the modes, the recall and
// the observers see nothing.
TEST_F(RemoteSynthPersist, RefusedLoadsChangeNothing) {
  Scribble(synth, 7);
  synth.Image().Mode() = eModeProgEdit;
  const std::string whole = Save(synth, FTYPE_ALLDATA);
  std::string badPcg = Save(synth, FTYPE_PCG);
  badPcg[1983016 + 100] ^= 0x10;  // the global block no longer matches its checksum
  const std::string pattern = Save(synth, FTYPE_ARPPAT, 5);
  const std::string bank = Save(synth, FTYPE_BANKPROG);
  std::string shortPcg = Save(synth, FTYPE_PCG);
  shortPcg.resize(shortPcg.size() - 100);
  // A program file (1,540 bytes) with its header's size, or its length, changed.
  const std::string program = Save(synth, FTYPE_CURPROG);
  ASSERT_EQ(program.size(), 1540u);
  auto sized = [&](uint32_t size, size_t added) {
    std::string damaged = program + std::string(added, '\0');
    for (int i = 0; i < 4; ++i) damaged[4 + static_cast<size_t>(i)] = static_cast<char>(size >> (24 - 8 * i));
    return damaged;
  };
  std::string retagged = program;
  retagged[2] = 'q';
  // A bank file whose header names another model, or bytes of none.
  std::string otherModel = Save(synth, FTYPE_FILTERED);
  otherModel.replace(16, 4, "TQF9");
  std::string noModel = otherModel;
  noModel.replace(16, 4, std::string("\0\x01\x7F\xFF", 4));
  // The words of the code stay first; what is wrong with the file follows.
  const struct {
    std::string name;
    std::string stream;
    uint32_t index;
    const char* reason;  // what the user is told
  } cases[] = {
      {"empty", "", 0, "unknown format: the file is empty"},
      {"four bytes", "tra ", 0, "unknown format: the file holds 4 bytes, too few for the 32-byte header of a data file"},
      {"five bytes", "tra \x01", 0,
       "unknown format: the file holds 5 bytes, too few for the 32-byte header of a data file"},
      {"unknown", std::string(5000, 'x'), 0,
       "unknown format: the file (5,000 bytes) begins with \"xxxx\", which begins no data file of this editor"},
      {"program file with another tag", retagged, 0,
       "unknown format: the file (1,540 bytes) begins with \"trq \", which begins no data file of this editor"},
      {"bank file for another model", otherModel, 0,
       "unknown format: it is a bank file for the model \"TQF9\" (bytes 16 to 19 of its header), not for \"TQF8\", "
       "the model of this editor"},
      {"bank file for no model", noModel, 0,
       "unknown format: it is a bank file for the model the bytes 00 01 7F FF (bytes 16 to 19 of its header), not for "
       "\"TQF8\", the model of this editor"},
      {"program file whose header gives 10 bytes fewer", sized(1522, 0), 0,
       "unknown format: its header gives a Program file of 1,530 bytes, fewer than the 1,540 one holds"},
      {"program file whose header gives 10 bytes more", sized(1542, 0), 0,
       "load native failed: the file holds 1,540 bytes where its header gives 1,550: it is cut short"},
      {"program file with 10 bytes added that its header counts", sized(1542, 10), 0,
       "load native failed: its records fill 1,540 bytes of the 1,550 its header gives"},
      {"all data without its last byte", whole.substr(0, whole.size() - 1), 0,
       "load native failed: the file holds 2,170,001 bytes where its header gives 2,170,002: it is cut short"},
      {"all data without its closing zeros", whole.substr(0, whole.size() - 4), 0,
       "load native failed: the file holds 2,169,998 bytes where its header gives 2,170,002: it is cut short"},
      {"PCG file with a wrong checksum", badPcg, 0, "[Import PCG] checksum error"},
      {"PCG file cut short", shortPcg, 0, "[Import PCG] illegal parameter size"},
      {"pattern 4 (a preset)", pattern, 4,
       "load native failed: the selected arpeggio pattern is one of the five presets, which no file replaces; "
       "select a user pattern (U000 or later)"},
      {"pattern 645", pattern, 645,
       "load native failed: there is no user arpeggio pattern U640 to load it into (they are U000 to U639)"},
      {"program bank 4", bank, 4,
       "load native failed: there is no user program bank E to load it into (they are A to D)"},
  };
  synth.SetRecallPending(false);
  const Bytes before = ImageBytes(synth);
  const eMode virtualMode = synth.GetVirtualMode();
  const eMode soundMode = synth.GetSoundMode();
  f.recorder.notices.clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadResult r = Load(synth, c.stream, c.index);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.dirty.isDirty());
    EXPECT_EQ(synth.GetLastLoadError(), c.reason);
    if (c.index != 0) continue;  // the host's chunk has no index
    std::istringstream in(c.stream);
    EXPECT_FALSE(synth.LoadStreamFromHost(in, false, false, nullptr));
    EXPECT_FALSE(synth.GetRecallPending());
    EXPECT_EQ(synth.GetLastLoadError(), c.reason);
  }
  EXPECT_TRUE(ImageHolds(synth, before));
  EXPECT_EQ(virtualMode, synth.GetVirtualMode());
  EXPECT_EQ(soundMode, synth.GetSoundMode());
  EXPECT_TRUE(f.recorder.notices.empty());
  EXPECT_FALSE(synth.LoadFile((f.config.Path() + "/missing.pvl").c_str(), 0));
  EXPECT_EQ(synth.GetLastLoadError(), "the file cannot be opened");
  EXPECT_FALSE(synth.LoadFile(nullptr, 0));
  EXPECT_EQ(synth.GetLastLoadError(), "the file cannot be opened");
  const std::string damaged = f.config.Path() + "/damaged.pcg";
  std::ofstream(damaged, std::ios::binary) << badPcg;
  EXPECT_FALSE(synth.LoadFile(damaged.c_str(), 0));
  EXPECT_EQ(synth.GetLastLoadError(), "[Import PCG] checksum error");
  EXPECT_TRUE(ImageHolds(synth, before));
  // A load that succeeds leaves no reason behind.
  EXPECT_TRUE(Load(synth, whole).ok);
  EXPECT_EQ(synth.GetLastLoadError(), "");
}

// A bank kept by a host (its banks packed) with a byte of its first packed
// block changed is refused naming the block and where it begins.
TEST_F(RemoteSynthPersist, ADamagedPackedBlockIsRefusedNamingIt) {
  Scribble(synth, 3);
  std::string chunk = Save(synth, FTYPE_HOSTBANK);
  const size_t first = kHostBankHeaderSize + kNativeHeaderSize + sizeof(FXBFILTERINFO);  // its length, then the block
  chunk[first + 4 + 40] = static_cast<char>(chunk[first + 4 + 40] ^ 0x5A);
  const Bytes before = ImageBytes(synth);
  EXPECT_FALSE(Load(synth, chunk).ok);
  const std::string why = synth.GetLastLoadError();
  EXPECT_EQ(why.rfind("load VST failed: the packed data of ", 0), 0u) << why;
  EXPECT_NE(why.find(" (from byte " + std::to_string(first) + ") is damaged"), std::string::npos) << why;
  EXPECT_TRUE(ImageHolds(synth, before));
}

// A program file whose numbers lie outside their parameters' ranges is
// refused, saying which value: one value one above its range (a send level
// of 128 of 0-127), and a host chunk kept in a file whose bytes were all
// inverted. A host's chunk itself is taken as the host gave it. The limit is
// pinned from both sides, and the programs the object itself holds (the
// initial one, the preset GM ones) all load.
TEST_F(RemoteSynthPersist, AProgramFileWithAValueOutsideItsRangeIsRefusedNamingIt) {
  constexpr uint32_t kSendLevel = 94;  // parameter 0414, bits 0-7, 0-127
  const std::string kLoudSend = "the current program: parameter 0414 (byte 94) holds 128, outside 0 to 127";
  uint8_t* program = synth.Image().At(kCurrentProgramOffset);
  for (const uint8_t level : {uint8_t{126}, uint8_t{127}}) {
    program[kSendLevel] = level;
    EXPECT_TRUE(Load(synth, Save(synth, FTYPE_CURPROG)).ok) << int{level};
    std::istringstream chunk(Save(synth, FTYPE_HOSTPROG));
    EXPECT_TRUE(synth.StreamLoads(chunk, true)) << int{level};
  }
  program[kSendLevel] = 128;
  const std::string file = Save(synth, FTYPE_CURPROG);
  const std::string chunk = Save(synth, FTYPE_HOSTPROG);
  program[kSendLevel] = 0;
  const Bytes before = ImageBytes(synth);
  EXPECT_FALSE(Load(synth, file).ok);
  EXPECT_EQ(synth.GetLastLoadError(), kLoudSend);
  const std::string path = f.config.Path() + "/loud.pvl";
  std::ofstream(path, std::ios::binary) << file;
  EXPECT_FALSE(synth.LoadFile(path.c_str(), 0));
  EXPECT_EQ(synth.GetLastLoadError(), kLoudSend);
  std::istringstream checked(chunk);
  EXPECT_FALSE(synth.StreamLoads(checked, true));
  EXPECT_EQ(synth.GetLastLoadError(), kLoudSend);
  EXPECT_TRUE(ImageHolds(synth, before));
  std::istringstream fromHost(chunk);
  EXPECT_TRUE(synth.LoadStreamFromHost(fromHost, true, false, nullptr));
  EXPECT_EQ(128, synth.Image().At(kCurrentProgramOffset)[kSendLevel]);

  // Every data byte inverted, the sizes intact.
  std::string inverted = Save(synth, FTYPE_HOSTPROG);
  const std::string record(reinterpret_cast<const char*>(program), kProgramSize);
  const size_t at = inverted.find(record);
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at; i < at + kProgramSize; ++i) inverted[i] = static_cast<char>(~inverted[i]);
  std::istringstream damaged(inverted);
  EXPECT_FALSE(synth.StreamLoads(damaged, true));
  EXPECT_EQ(synth.GetLastLoadError().rfind("the current program: parameter ", 0), 0u) << synth.GetLastLoadError();

  // What the object holds of its own.
  const std::pair<const uint8_t*, uint32_t> presets[] = {{VINITCHUNK_PROG_GM_CAPITAL(), kGMCapitalCount},
                                                         {VINITCHUNK_PROG_GM_VARIATION(), kGMVariationCount},
                                                         {VINITCHUNK_PROG_GMD(), kGMDrumProgramCount},
                                                         {INITCHUNK_PROG().bytes, 1}};
  for (const auto& [records, count] : presets) {
    for (uint32_t i = 0; i < count; ++i) {
      std::memcpy(program, records + i * kProgramSize, kProgramSize);
      EXPECT_TRUE(Load(synth, Save(synth, FTYPE_CURPROG)).ok) << i << ": " << synth.GetLastLoadError();
    }
  }
}

// Every kind of file is held to its parameters' ranges: one value of a
// record the kind carries at its parameter's limit loads, one step beyond it
// is refused naming the record, the parameter, its byte and its range, and
// the image stays as it was. An effect slot's values are those of its type.
TEST_F(RemoteSynthPersist, EveryKindOfFileWithAValueOutsideItsRangeIsRefusedNamingIt) {
  constexpr uint32_t kIFX1 = 24, kTFX = 544;  // effect sets in a sound record
  constexpr uint32_t kTimbres = 664, kTimbreSize = 44;
  constexpr int32_t kCompressor = 1;  // its wet/dry: 0-100, bits 1-7 of its block's byte 0
  const uint32_t program = kProgramBankOffset, combi = kCombiBankOffset;
  struct Case {
    FTYPE type;
    uint32_t index;
    uint32_t record;  // in the image
    uint32_t at;      // the table's bytes in the record
    const TABLEDESC* table;  // null: the slot's effect type, the set at `at`
    int32_t fxType;          // the slot's type first, -1 none
    int32_t id;
    int32_t inside, outside;
    const char* refusal;
  };
  const Case cases[] = {
      {FTYPE_ALLDATA, 0, kGlobalOffset, 0, &TABLEDESC_GLOBAL, -1, static_cast<int32_t>(0x80000102), 7, 8,
       "the global settings: parameter 80000102 (byte 2) holds 8, outside 0 to 7"},
      {FTYPE_PCG, 0, kGlobalOffset, 0, &TABLEDESC_GLOBAL, -1, static_cast<int32_t>(0x80000102), 7, 8,
       "the global settings: parameter 80000102 (byte 2) holds 8, outside 0 to 7"},
      {FTYPE_FILTERED, 0, program + 5 * kProgramSize, PROG_OSC_PART, &TABLEDESC_PROGEDITPCM, -1, 0x0008, 6, 7,
       "program A005: parameter 0F08 (byte 642) holds 7, outside 2 to 6"},
      {FTYPE_ALLPROG, 0, program + 511 * kProgramSize, PROG_OSC_PART, &TABLEDESC_PROGEDITPCM, -1, 0x0008, 2, 1,
       "program D127: parameter 0F08 (byte 642) holds 1, outside 2 to 6"},
      {FTYPE_BANKPROG, 1, program + 133 * kProgramSize, kIFX1, &TABLEARRAY_FX[kCompressor], kCompressor, 9, 100, 101,
       "program B005, IFX1: parameter 0009 \"Wet/Dry\" (byte 24) holds 101, outside 0 to 100"},
      {FTYPE_CURPROG, 0, kCurrentProgramOffset, kIFX1 + 76, nullptr, -1, 0, 134, 135,
       "the current program, IFX2: the effect type (byte 164) holds 135, outside 0 to 134"},
      {FTYPE_HOSTPROG, 0, kCurrentProgramOffset, 0, &TABLEDESC_PROGPLAY, -1, 0x0414, 127, 128,
       "the current program: parameter 0414 (byte 94) holds 128, outside 0 to 127"},
      {FTYPE_HOSTBANK, 0, combi + 200 * kCombiSize, 0, &TABLEDESC_COMBIPLAY, -1, 0x1514, 127, 128,
       "combination B072: parameter 1514 (byte 94) holds 128, outside 0 to 127"},
      {FTYPE_ALLCOMBI, 0, combi + 383 * kCombiSize, kTFX, &TABLEARRAY_FX[kCompressor], kCompressor, 9, 100, 101,
       "combination C127, TFX: parameter 0009 \"Wet/Dry\" (byte 544) holds 101, outside 0 to 100"},
      {FTYPE_BANKCOMBI, 2, combi + 256 * kCombiSize, kTimbres + 15 * kTimbreSize, &TABLEDESC_COMBIPLAYTRK, -1,
       0x0002, 127, 128, "combination C000, timbre 16: parameter 0002 (byte 1,329) holds 128, outside 0 to 127"},
      {FTYPE_CURCOMBI, 0, kCurrentCombiOffset, kTimbres, &TABLEDESC_COMBIPLAYTRK, -1, 0x0002, 127, 128,
       "the current combination, timbre 1: parameter 0002 (byte 669) holds 128, outside 0 to 127"},
      {FTYPE_HOSTCOMBI, 0, kCurrentCombiOffset, 0, &TABLEDESC_COMBIPLAY, -1, 0x1514, 127, 128,
       "the current combination: parameter 1514 (byte 94) holds 128, outside 0 to 127"},
      {FTYPE_ALLSONG, 0, kSongBankOffset + 127 * kSongSize, 0, &TABLEDESC_MULTI, -1, 0x1414, 127, 128,
       "song 127: parameter 1414 (byte 94) holds 128, outside 0 to 127"},
      {FTYPE_CURSONG, 0, kCurrentSongTimbresOffset, kTimbres + 7 * kTimbreSize, &TABLEDESC_MULTITRK, -1, 0x0002,
       127, 128, "the current song, timbre 8: parameter 0002 (byte 977) holds 128, outside 0 to 127"},
      {FTYPE_HOSTSONG, 0, kCurrentSongTimbresOffset, 0, &TABLEDESC_MULTI, -1, 0x1414, 127, 128,
       "the current song: parameter 1414 (byte 94) holds 128, outside 0 to 127"},
      {FTYPE_ALLDRUMKIT, 0, kDrumKitOffset, 0, &TABLEDESC_DRUMKIT(), -1, 0x000E, 1, 2,
       "drum kit 000: parameter 000E (byte 25) holds 2, outside 0 to 1"},
      {FTYPE_DRUMKIT, 47, kDrumKitOffset + 47 * kDrumKitSize, 0, &TABLEDESC_DRUMKIT(), -1, 0x7F12, -99, -100,
       "drum kit 047: parameter 7F12 (byte 8,664) holds -100, outside -99 to 99"},
      {FTYPE_ALLARPPAT, 0, kArpPatternOffset, 0, &TABLEDESC_ARPPATTERN, -1, 0x0002, 48, 49,
       "arpeggio pattern U000: parameter 0002 (byte 25) holds 49, outside 1 to 48"},
      {FTYPE_ARPPAT, 644, kArpPatternOffset + 639 * kArpPatternSize, 0, &TABLEDESC_ARPPATTERN, -1, 0x0002, 1, 0,
       "arpeggio pattern U639: parameter 0002 (byte 25) holds 0, outside 1 to 48"},
  };
  Scribble(synth, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    uint8_t* record = synth.Image().At(c.record);
    auto put = [&](int32_t value) {
      if (c.table == nullptr) {
        record[c.at + 64] = static_cast<uint8_t>(value);
        return;
      }
      const CParamTable* table = CParamTable::GetInstance(*c.table, 0);
      const SParamDesc* entry = table->GetAt(static_cast<uint32_t>(table->GetIndex(c.id)));
      ASSERT_NE(entry, nullptr);
      static_cast<const IAccessorI*>(entry->accessor)->Put(record + c.at, entry->offset, value);
    };
    if (c.fxType >= 0) record[c.at + 64] = static_cast<uint8_t>(c.fxType);
    put(c.inside);
    // The rest of the record as an instrument holds it (an effect's block
    // as its type has it).
    testsupport::BringIntoRange(synth.Image().bytes, c.record + c.at, 1);
    const std::string good = Save(synth, c.type, c.index);
    put(c.outside);
    const std::string bad = Save(synth, c.type, c.index);
    put(c.inside);
    EXPECT_TRUE(Load(synth, good, c.index).ok) << synth.GetLastLoadError();
    const Bytes before = ImageBytes(synth);
    const LoadResult refused = Load(synth, bad, c.index);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.dirty.isDirty());
    EXPECT_EQ(synth.GetLastLoadError(), c.refusal);
    EXPECT_TRUE(ImageHolds(synth, before));
    // The standalone program's check of a file's host chunk.
    if (c.type >= FTYPE_HOSTBANK && c.type <= FTYPE_HOSTSONG) {
      std::istringstream checkedGood(good), checkedBad(bad);
      EXPECT_TRUE(synth.StreamLoads(checkedGood, true)) << synth.GetLastLoadError();
      EXPECT_FALSE(synth.StreamLoads(checkedBad, true));
      EXPECT_EQ(synth.GetLastLoadError(), c.refusal);
    }
  }
}

// What the object holds of its own, saved as a file of each kind that
// carries it, loads: the initial records of every kind, the preset drum
// kits and the GM programs (above).
TEST_F(RemoteSynthPersist, TheInitialRecordsOfEveryKindLoad) {
  for (const FTYPE type : {FTYPE_ALLDATA, FTYPE_PCG})
    EXPECT_TRUE(Load(synth, Save(synth, type)).ok) << type << ": " << synth.GetLastLoadError();
  for (uint32_t kit = 0; kit < kGMDrumKitCount; ++kit) {
    std::memcpy(synth.Image().At(kDrumKitOffset), VINITCHUNK_DRUMKIT() + kit * kDrumKitSize, kDrumKitSize);
    EXPECT_TRUE(Load(synth, Save(synth, FTYPE_DRUMKIT, 0)).ok) << kit << ": " << synth.GetLastLoadError();
  }
  for (uint32_t pattern = 0; pattern < ARPPATTERN_PRESETS; ++pattern) {
    std::memcpy(synth.Image().At(kArpPatternOffset), VINITCHUNK_ARPPATTERN_ROM() + pattern * kArpPatternSize,
                kArpPatternSize);
    EXPECT_TRUE(Load(synth, Save(synth, FTYPE_ARPPAT, 5), 5).ok) << pattern << ": " << synth.GetLastLoadError();
  }
}

// The host's chunks cut and damaged, through the object: each is taken or
// refused, and one refused changes nothing and leaves no recall. (The corpus
// test cuts and damages every byte at the loader; here every 97th.)
TEST_F(RemoteSynthPersist, DamagedHostChunksChangeNothing) {
  Scribble(synth, 12);
  const Bytes before = ImageBytes(synth);
  const Bytes flips = testsupport::PatternBytes(1 << 16, 13);
  for (const persistsamples::Sample& chunk : persistsamples::HostChunks()) {
    SCOPED_TRACE(chunk.name);
    const std::string whole(chunk.bytes.begin(), chunk.bytes.end());
    std::vector<std::string> streams;
    for (size_t cut = 0; cut < whole.size(); cut += 97) streams.push_back(whole.substr(0, cut));
    for (size_t at = 0; at < whole.size(); at += 97) {
      std::string damaged = whole;
      damaged[at] = static_cast<char>(damaged[at] ^ (flips[at] != 0 ? flips[at] : 1));
      streams.push_back(damaged);
    }
    for (const std::string& stream : streams) {
      synth.SetRecallPending(false);
      const eMode virtualMode = synth.GetVirtualMode();
      std::istringstream in(stream);
      CDirtyFlagSet dirty;
      if (synth.LoadStream(in, 0, false, true, dirty)) {
        synth.Image() = *reinterpret_cast<const CHUNK_REMOTESYNTH*>(before.data());
        continue;
      }
      ASSERT_TRUE(ImageHolds(synth, before)) << stream.size();
      ASSERT_FALSE(dirty.isDirty());
      std::istringstream again(stream);
      ASSERT_FALSE(synth.LoadStreamFromHost(again, false, false, nullptr));
      ASSERT_FALSE(synth.GetRecallPending());
      ASSERT_EQ(virtualMode, synth.GetVirtualMode());
    }
  }
}

// A stream buffer that checks, at every write, that the image still holds
// the mode byte it held before the save began.
class CModeWatchBuf : public std::stringbuf {
public:
  CModeWatchBuf(const CHUNK_REMOTESYNTH& image, uint8_t mode) : mImage(image), mMode(mode) {}
  bool changed = false;

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    changed |= mImage.Mode() != mMode;
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type c) override {
    changed |= mImage.Mode() != mMode;
    return std::stringbuf::overflow(c);
  }

private:
  const CHUNK_REMOTESYNTH& mImage;
  uint8_t mMode;
};

TEST_F(RemoteSynthPersist, SavesStoreTheVirtualModeAndNeverTouchTheImage) {
  Scribble(synth, 8);
  synth.Image().Mode() = eModeProgEdit;  // the virtual mode stays program play
  ASSERT_EQ(eModeProgPlay, synth.GetVirtualMode());
  const Bytes before = ImageBytes(synth);
  for (FTYPE type : {FTYPE_ALLDATA, FTYPE_FILTERED, FTYPE_HOSTBANK}) {
    CModeWatchBuf buffer(synth.Image(), eModeProgEdit);
    std::ostream out(&buffer);
    ASSERT_TRUE(synth.SaveStream(out, type, 0)) << type;
    EXPECT_FALSE(buffer.changed) << type;
    const std::string stream = buffer.str();
    // The mode byte is the fourth byte from the end of the stream before the
    // realtime-control state and the closing zeros.
    EXPECT_EQ(eModeProgPlay, static_cast<uint8_t>(stream[stream.size() - 4 - 128 - 3 - 1])) << type;
  }
  const std::string path = f.config.Path() + "/all.pvl";
  EXPECT_TRUE(synth.SaveFile(path.c_str(), FTYPE_ALLDATA, 0));
  EXPECT_TRUE(ImageHolds(synth, before));
  FTYPE found = FTYPE_NONE;
  EXPECT_TRUE(PersistFindStreamType(path.c_str(), &found, nullptr));
  EXPECT_EQ(FTYPE_ALLDATA, found);
  EXPECT_FALSE(synth.SaveFile(path.c_str(), FTYPE_ANYPCG, 0));
  EXPECT_FALSE(synth.SaveFile(nullptr, FTYPE_ALLDATA, 0));
  EXPECT_TRUE(PersistFindStreamType(path.c_str(), &found, nullptr));
}

TEST_F(RemoteSynthPersist, FilesLoadWithTheirIndex) {
  Scribble(synth, 9);
  const std::string path = f.config.Path() + "/kit.pvl";
  ASSERT_TRUE(synth.SaveFile(path.c_str(), FTYPE_DRUMKIT, 12));
  CTestRemoteSynth fresh;
  EXPECT_FALSE(fresh.LoadFile(path.c_str(), 48));
  EXPECT_TRUE(fresh.LoadFile(path.c_str(), 47));
  EXPECT_EQ(0, std::memcmp(fresh.Image().At(kDrumKitOffset + 47 * kDrumKitSize),
                           synth.Image().At(kDrumKitOffset + 12 * kDrumKitSize), kDrumKitSize));
}

// The setup's field holds 256 bytes: a longer path is refused whole, not cut.
TEST_F(RemoteSynthPersist, SelectFileNameTakesOnlyPathsTheSetupHolds) {
  auto current = [&] { return std::string(synth.GetSetup()->GetParamS(setup::kAutoLoadFileName).c_str()); };
  const std::string kept = "/data/kept.pvl";
  ASSERT_TRUE(synth.SelectFileName(kept.c_str(), 0));
  EXPECT_EQ(kept, current());
  for (size_t length : {255u, 256u}) {
    const std::string path = "/" + std::string(length - 1, 'p');
    EXPECT_TRUE(synth.SelectFileName(path.c_str(), 0)) << length;
    EXPECT_EQ(path, current()) << length;
  }
  ASSERT_TRUE(synth.SelectFileName(kept.c_str(), 0));
  const std::string tooLong = "/" + std::string(256, 'p');
  EXPECT_FALSE(synth.SelectFileName(tooLong.c_str(), 0));
  EXPECT_FALSE(synth.SelectFileName(nullptr, 0));
  EXPECT_EQ(kept, current());
}

// The auto-load file is loaded when the object is made, and comes up in
// program play on the first sound of every bank.
TEST_F(RemoteSynthPersist, AutoLoadFileIsLoadedAtConstruction) {
  Scribble(synth, 10);
  const std::string path = f.config.Path() + "/auto.pvl";
  ASSERT_TRUE(synth.SaveFile(path.c_str(), FTYPE_ALLDATA, 0));
  ASSERT_TRUE(synth.SelectFileName(path.c_str(), 0));
  SetSetup(synth, setup::kAllSw, 0);
  SetSetup(synth, setup::kAutoLoadData, 1);
  ASSERT_TRUE(SetupOf(synth).PersistSave());

  CTestRemoteSynth loaded;
  EXPECT_TRUE(Equal(synth, loaded, {0, kCurrentProgramOffset}));
  const Bytes zeros(3 * kSelectionSize, 0);
  EXPECT_EQ(0, std::memcmp(loaded.Image().At(kSelectionsOffset), zeros.data(), zeros.size()));
  EXPECT_EQ(eModeProgPlay, loaded.Image().Mode());
  EXPECT_EQ(eModeProgPlay, loaded.GetVirtualMode());
  EXPECT_EQ(eModeProgPlay, loaded.GetSoundMode());
  EXPECT_EQ(0, std::memcmp(loaded.Image().At(kCurrentProgramOffset), synth.Image().At(kProgramBankOffset), kProgramSize));
  EXPECT_EQ(0, std::memcmp(loaded.Image().At(kCurrentCombiOffset), synth.Image().At(kCombiBankOffset), kCombiSize));
  EXPECT_EQ(0, std::memcmp(loaded.Image().At(kCurrentSongTimbresOffset), synth.Image().Song(0), kSongTimbreSetSize));
  EXPECT_EQ(synth.Image().Song(0)[kSongTrack] & 0x0F,
            loaded.GetEditBuffer(eModeMulti)->GetParamI(CMultiSectionImpl::kIdCurrentTrack));

  // With every filter on, nothing is loaded.
  SetSetup(synth, setup::kAllSw, 1);
  ASSERT_TRUE(SetupOf(synth).PersistSave());
  CTestRemoteSynth plain;
  CTestRemoteSynth reference;
  EXPECT_TRUE(ImageBytes(plain) == ImageBytes(reference));
  EXPECT_FALSE(Equal(synth, plain, {kProgramBankOffset, kProgramBankBytes}));
}

// A bank chunk loaded without an instrument leaves a recall, whatever the
// host, even one that changes nothing in the image (the plug-in's own state
// handed back, or a song given again): what the instrument holds is learnt
// only when it connects, which then sends what the song has that it lacks.
// A program chunk never does.
TEST_F(RemoteSynthPersist, HostChunksLeaveARecallWhenTheyShould) {
  Scribble(synth, 11);
  const std::string bank = Save(synth, FTYPE_FILTERED);
  const std::string program = Save(synth, FTYPE_CURPROG);
  const struct {
    const char* name;
    const std::string* stream;
    bool preset, rtas, loadTwice, pending;
  } cases[] = {
      {"bank chunk", &bank, false, false, false, true},
      {"bank chunk, unchanged", &bank, false, false, true, true},
      {"bank chunk under RTAS", &bank, false, true, false, true},
      {"unchanged bank chunk under RTAS", &bank, false, true, true, true},
      {"program chunk", &program, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool recall : {false, true}) {
      SCOPED_TRACE(recall ? "taken as a recall" : "loaded");
      CTestRemoteSynth fresh;
      if (c.loadTwice) {
        ASSERT_TRUE(Load(fresh, *c.stream).ok);
      }
      fresh.SetRecallPending(false);
      std::istringstream in(*c.stream);
      bool changed = c.loadTwice;
      EXPECT_TRUE(recall ? fresh.RecallStreamFromHost(in, c.preset, c.rtas, &changed)
                         : fresh.LoadStreamFromHost(in, c.preset, c.rtas, &changed));
      EXPECT_EQ(!c.loadTwice, changed);
      EXPECT_EQ(c.pending, fresh.GetRecallPending());
      EXPECT_TRUE(Equal(synth, fresh, {kCurrentProgramOffset, kProgramSize}));
    }
  }
}

}  // namespace

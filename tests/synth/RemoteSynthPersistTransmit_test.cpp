// Loading with the simulated instrument: what a load transmits before the
// image takes it, a transmission that fails and leaves the image as it was,
// and the host's chunk restored before the instrument was connected and
// transmitted on connecting instead of being overwritten by a reception.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "persist/PersistTypes.h"
#include "tests/support/TestBytes.h"
#include "tests/synth/RemoteSynthFixture.h"
#include "tests/synth/RemoteSynthPersistFixture.h"

using namespace Z52407;
using namespace Z52407::layout;

namespace {

using persisttest::Save;
using persisttest::Scribble;

using Bytes = std::vector<uint8_t>;
using Trace = std::vector<std::string>;

using synthtest::SetSetup;

// The setup selects program bank A and the drum kits, nothing else.
void SelectBankAAndKits(CTestRemoteSynth& synth) {
  for (int32_t id : {setup::kAllSw, setup::kCombiSw, setup::kMultiSw, setup::kArpPatSw}) SetSetup(synth, id, 0);
  SetSetup(synth, setup::kProgSw, 1);
  SetSetup(synth, setup::kDrumkitSw, 1);
  for (int32_t b = 0; b < 4; ++b) SetSetup(synth, setup::kProgASw + b * setup::kBankStep, b == 0);
}

bool SameAsInstrument(const CSimulatedInstrument& instrument, CTestRemoteSynth& synth, uint32_t offset,
                      uint32_t size) {
  const Bytes theirs = instrument.ReadImage(offset, size);
  return std::memcmp(theirs.data(), synth.Image().At(offset), size) == 0;
}

class RemoteSynthPersistTransmit : public ::testing::Test {
protected:
  void SetUp() override { f.instrument->FillImage(5); }
  // What arrived from `first` on, once everything sent before has arrived.
  Trace Since(size_t first) {
    f.FlushShortMessages();
    return f.TraceSince(first);
  }
  // The dump requests among them.
  Trace DumpsSince(size_t first) {
    Trace dumps;
    for (const std::string& step : Since(first))
      if (step.rfind("Dump", 0) == 0) dumps.push_back(step);
    return dumps;
  }
  // The host's chunk of the source's program bank A and drum kits, scribbled
  // with the seed; the object connects with the same setup.
  std::string BankAChunkAndConnect(CTestRemoteSynth& source, uint32_t seed) {
    Scribble(source, seed);
    SelectBankAAndKits(source);
    SelectBankAAndKits(synth);
    const std::string chunk = Save(source, FTYPE_FILTERED);
    synth.Connect(false, true);
    return chunk;
  }
  bool Load(const std::string& stream, uint32_t index, bool fromHost) {
    std::istringstream in(stream);
    CDirtyFlagSet dirty;
    return synth.LoadStream(in, index, false, fromHost, dirty);
  }

  RemoteSynthFixture f;
  CTestRemoteSynth& synth = *f.synth;
};

// A single sound, bank, kit or pattern goes to the instrument first: a
// sound from the host's song without the write request, from a file with it;
// a host's sound the instrument holds already is not sent again.
TEST_F(RemoteSynthPersistTransmit, SingleItemsAreSentBeforeTheImageTakesThem) {
  CTestRemoteSynth source;
  Scribble(source, 21);
  ASSERT_TRUE(synth.Connect(false, true));
  const uint8_t programSelection[2] = {1, 9}, combiSelection[2] = {2, 11};
  std::memcpy(synth.Image().At(kProgramSelectionOffset), programSelection, 2);
  std::memcpy(synth.Image().At(kCombiSelectionOffset), combiSelection, 2);
  synth.Image().At(kSongSelectionOffset)[1] = 0;
  const struct {
    FTYPE type;
    uint32_t index;
    bool fromHost;
    Trace trace;
    uint32_t instrumentOffset;  // where the instrument must now hold the loaded bytes
    uint32_t sourceOffset, size;
  } cases[] = {
      {FTYPE_CURPROG, 0, false, {"Cur 0", "Dump 0 1", "Write 0"},
       kProgramBankOffset + kProgramBankSize + 9 * kProgramSize, kCurrentProgramOffset, kProgramSize},
      // A host's chunk selects the program it was taken from before its values.
      {FTYPE_CURPROG, 0, true, {"PC 5", "Cur 0", "Dump 0 1"}, kCurrentProgramOffset, kCurrentProgramOffset,
       kProgramSize},
      {FTYPE_CURCOMBI, 0, false, {"Cur 1", "Dump 1 2", "Write 1"},
       kCombiBankOffset + 2 * layout::kCombiBankSize + 11 * kCombiSize, kCurrentCombiOffset, kCombiSize},
      // The file before brought the same combination: the instrument has it.
      {FTYPE_CURCOMBI, 0, true, {}, kCurrentCombiOffset, kCurrentCombiOffset, kCombiSize},
      {FTYPE_CURSONG, 0, true, {"Songs", "Store 2"}, kSongBankOffset, kCurrentSongTimbresOffset, kSongTimbreSetSize},
      {FTYPE_BANKPROG, 2, false, {"Dump 15 2", "Store 0"}, kProgramBankOffset + 2 * kProgramBankSize,
       kProgramBankOffset + kProgramBankSize, kProgramBankSize},
      {FTYPE_BANKCOMBI, 1, false, {"Dump 17 1", "Store 1"}, kCombiBankOffset + layout::kCombiBankSize,
       kCombiBankOffset + 2 * layout::kCombiBankSize, layout::kCombiBankSize},
      {FTYPE_DRUMKIT, 40, false, {"Dump 4 64", "Store 4"}, kDrumKitOffset + 40 * kDrumKitSize, kDrumKitOffset,
       kDrumKitSize},
      {FTYPE_ARPPAT, 600, false, {"Dump 22 0", "Store 23"}, kArpPatternOffset + 595 * kArpPatternSize,
       kArpPatternOffset, kArpPatternSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.type << (c.fromHost ? " from the host" : " from a file"));
    // Single-item kinds are saved from the source's selected bank, kit 0 or pattern 5.
    const uint32_t saveIndex = c.type == FTYPE_DRUMKIT ? 0 : c.type == FTYPE_ARPPAT ? 5 : 0;
    const std::string stream = Save(source, c.type, saveIndex);
    const size_t first = f.Mark();
    ASSERT_TRUE(Load(stream, c.index, c.fromHost));
    EXPECT_EQ(c.trace, Since(first));
    const Bytes theirs = f.instrument->ReadImage(c.instrumentOffset, c.size);
    EXPECT_EQ(0, std::memcmp(theirs.data(), source.Image().At(c.sourceOffset), c.size));
  }
  EXPECT_TRUE(SameAsInstrument(*f.instrument, synth, kProgramBankOffset, kProgramBankBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, synth, kDrumKitOffset, kDrumKitBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, synth, kArpPatternOffset, kArpPatternBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, synth, kCurrentProgramOffset, kProgramSize));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, synth, kCurrentCombiOffset, kCombiSize));
}

// The host's current sound as a fresh instance holds it is nobody's: given
// while connected, it sends nothing and the instrument plays its own.
TEST_F(RemoteSynthPersistTransmit, AFreshSoundFromTheHostSendsNothing) {
  CTestRemoteSynth fresh;
  ASSERT_TRUE(synth.Connect(false, true));
  for (const auto& [type, offset, size] : {std::tuple{FTYPE_CURPROG, kCurrentProgramOffset, kProgramSize},
                                           std::tuple{FTYPE_CURCOMBI, kCurrentCombiOffset, kCombiSize},
                                           std::tuple{FTYPE_CURSONG, kCurrentSongTimbresOffset, kSongTimbreSetSize}}) {
    SCOPED_TRACE(testing::Message() << "kind " << type);
    const Bytes before = f.instrument->ReadImage(offset, size);
    const std::string stream = Save(fresh, type, 0);
    const size_t first = f.Mark();
    ASSERT_TRUE(Load(stream, 0, true));
    EXPECT_EQ(Trace{}, Since(first));
    EXPECT_TRUE(f.instrument->ReadImage(offset, size) == before);
  }
}

// The host's program is the one stored where the selection points, while
// the instrument plays an edit of it: the program goes to the instrument as
// its current one, and nothing is stored, since the slot holds it already.
TEST_F(RemoteSynthPersistTransmit, AHostsProgramStoredInItsSlotAlreadyIsNotStoredAgain) {
  // The instrument plays A000 as stored.
  const uint32_t slot = kProgramBankOffset;
  const Bytes stored = f.instrument->ReadImage(slot, kProgramSize);
  f.instrument->WriteImage(kCurrentProgramOffset, stored);
  ASSERT_TRUE(synth.Connect(false, true));
  ASSERT_TRUE(synth.PutMode(eModeProgPlay) == eModeProgPlay);
  ASSERT_EQ((Bytes{eBankA, 0}), Bytes(synth.Image().At(kProgramSelectionOffset), synth.Image().At(kProgramSelectionOffset) + 2));
  const std::string program = Save(synth, FTYPE_CURPROG, 0);
  // An edit on the instrument, which the image heard of.
  Bytes edited = stored;
  edited[0] ^= 0x01;
  f.instrument->WriteImage(kCurrentProgramOffset, edited);
  std::memcpy(synth.Image().At(kCurrentProgramOffset), edited.data(), kProgramSize);

  const size_t first = f.Mark();
  ASSERT_TRUE(Load(program, 0, true));
  EXPECT_EQ(Trace{"Cur 0"}, Since(first));
  EXPECT_TRUE(f.instrument->ReadImage(kCurrentProgramOffset, kProgramSize) == stored);
  EXPECT_TRUE(f.instrument->ReadImage(slot, kProgramSize) == stored);
}

// A song bank selects a song in use on the instrument and in the editor.
TEST_F(RemoteSynthPersistTransmit, SongBankMovesToASongInUse) {
  CTestRemoteSynth source;
  Scribble(source, 22);
  for (uint32_t s = 0; s < layout::kSongCount; ++s) source.Image().Song(s)[kSongEmptyFlag] = s == 9 || s == 12 ? 0 : 1;
  ASSERT_TRUE(synth.Connect(false, true));
  synth.Image().At(kSongSelectionOffset)[1] = 3;
  const size_t first = f.Mark();
  ASSERT_TRUE(Load(Save(source, FTYPE_ALLSONG), 0, false));
  EXPECT_EQ((Trace{"Songs", "PC 9", "Store 2"}), Since(first));
  EXPECT_EQ(9, synth.Image().At(kSongSelectionOffset)[1]);
  EXPECT_EQ(0, std::memcmp(synth.Image().At(kCurrentSongTimbresOffset), source.Image().Song(9), kSongTimbreSetSize));
  EXPECT_FALSE(f.instrument->SongEmpty(9));
}

// A whole image sends only what differs from the image it replaces.
TEST_F(RemoteSynthPersistTransmit, AllDataSendsWhatChanged) {
  ASSERT_TRUE(synth.Connect(false, true));
  const std::string saved = Save(synth, FTYPE_ALLDATA);
  Bytes before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  synth.Image().At(kProgramBankOffset + 2 * kProgramBankSize + 100)[0] ^= 0x11;
  synth.Image().At(kCombiBankOffset + layout::kCombiBankSize + 100)[0] ^= 0x11;
  const size_t first = f.Mark();
  ASSERT_TRUE(Load(saved, 0, false));
  // The global block takes the state the instrument reports as it is sent.
  before[kGlobalOffset + kGlobalStateByte] = synth.Image().At(kGlobalOffset)[kGlobalStateByte];
  Trace dumps;
  for (const std::string& step : Since(first))
    if (step.rfind("Dump", 0) == 0 || step.rfind("Cur", 0) == 0) dumps.push_back(step);
  EXPECT_EQ((Trace{"Dump 15 2", "Dump 17 1"}), dumps);
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
}

// A transmission that fails ends the load: the image stays as it was.
TEST_F(RemoteSynthPersistTransmit, AFailedTransmissionLeavesTheImage) {
  CTestRemoteSynth source;
  Scribble(source, 23);
  ASSERT_TRUE(synth.Connect(false, true));
  const Bytes before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  const eMode virtualMode = synth.GetVirtualMode();
  // How many answered requests pass before the one that fails: a whole
  // image asks for the instrument's state first.
  const std::pair<FTYPE, uint32_t> cases[] = {
      {FTYPE_ALLPROG, 0}, {FTYPE_ALLPROG, 3}, {FTYPE_CURPROG, 0}, {FTYPE_CURPROG, 1}, {FTYPE_DRUMKIT, 0},
      {FTYPE_ALLDATA, 1}, {FTYPE_ALLDATA, 3}};
  for (const auto& [type, skip] : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << type << " after " << skip);
    f.instrument->FailRequestAfter(skip, 0x01);
    EXPECT_FALSE(Load(Save(source, type), 0, false));
    EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
    EXPECT_EQ(virtualMode, synth.GetVirtualMode());
  }
}

// The host's song restored before the instrument is there: on connecting,
// what the instrument holds is received first, then what the song holds
// that it lacks is sent; the image keeps what the host restored.
TEST_F(RemoteSynthPersistTransmit, HostChunkRestoredBeforeConnectingSendsWhatTheInstrumentLacks) {
  CTestRemoteSynth source;
  Scribble(source, 24);
  SelectBankAAndKits(source);
  const std::string chunk = Save(source, FTYPE_FILTERED);
  SelectBankAAndKits(synth);
  std::istringstream in(chunk);
  EXPECT_TRUE(synth.LoadStreamFromHost(in, false, false, nullptr));
  EXPECT_TRUE(synth.GetRecallPending());
  EXPECT_TRUE(f.instrument->Received().empty());
  const Bytes bankB = f.instrument->ReadImage(kProgramBankOffset + kProgramBankSize, kProgramBankSize);

  ASSERT_TRUE(synth.Connect(false, true));
  EXPECT_FALSE(synth.GetRecallPending());
  const Trace trace = From(Since(0), "Mode 2");
  Trace transfers;
  for (const std::string& step : trace)
    if (step.rfind("Dump", 0) == 0 || step.rfind("Req", 0) == 0 || step.rfind("Cur", 0) == 0) transfers.push_back(step);
  EXPECT_EQ((Trace{"Req 3", "Req 15 0", "ReqCur 0", "Req 18 0", "Req 18 64", "Dump 15 0", "Cur 0", "Dump 18 0",
                   "Dump 18 64"}),
            transfers);
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kProgramBankOffset, kProgramBankSize));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kDrumKitOffset, kDrumKitBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kCurrentProgramOffset, kProgramSize));
  EXPECT_EQ(bankB, f.instrument->ReadImage(kProgramBankOffset + kProgramBankSize, kProgramBankSize));
  EXPECT_EQ(0, std::memcmp(synth.Image().At(kProgramBankOffset), source.Image().At(kProgramBankOffset),
                           kProgramBankSize));
}

// Connected, a bank chunk sends at once what the instrument lacks of it and
// leaves no recall, and given again sends nothing; while the start-up
// sequence runs it is kept for the recall instead; one whose transmission
// fails is refused.
TEST_F(RemoteSynthPersistTransmit, HostChunkWhileConnected) {
  CTestRemoteSynth source;
  const std::string chunk = BankAChunkAndConnect(source, 25);
  ASSERT_TRUE(synth.GetConnected());
  const Bytes instrument(synth.Image().bytes, synth.Image().bytes + kImageSize);

  synth.Set_NowInitializing(true);
  size_t first = f.Mark();
  std::istringstream during(chunk);
  EXPECT_TRUE(synth.LoadStreamFromHost(during, false, false, nullptr));
  const Trace duringTrace = Since(first);
  EXPECT_EQ(Trace{}, duringTrace);
  EXPECT_TRUE(synth.GetRecallPending());
  synth.Set_NowInitializing(false);
  synth.SetRecallPending(false);
  // As the synchronisation that follows a start-up leaves it.
  std::memcpy(synth.Image().bytes, instrument.data(), kImageSize);

  first = f.Mark();
  std::istringstream after(chunk);
  EXPECT_TRUE(synth.LoadStreamFromHost(after, false, false, nullptr));
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_EQ((Trace{"Dump 15 0", "Dump 18 0", "Dump 18 64"}), DumpsSince(first));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kProgramBankOffset, kProgramBankSize));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kDrumKitOffset, kDrumKitBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kCurrentProgramOffset, kProgramSize));

  // One program changed in the song sends that program alone; the song
  // again sends nothing.
  std::memcpy(source.Image().At(kProgramBankOffset + 7 * kProgramSize),
              source.Image().At(kProgramBankOffset + 8 * kProgramSize), kProgramSize);
  first = f.Mark();
  std::istringstream changed(Save(source, FTYPE_FILTERED));
  EXPECT_TRUE(synth.LoadStreamFromHost(changed, false, false, nullptr));
  EXPECT_EQ((Trace{"Dump 0 0"}), DumpsSince(first));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kProgramBankOffset, kProgramBankSize));
  first = f.Mark();
  std::istringstream again(Save(source, FTYPE_FILTERED));
  EXPECT_TRUE(synth.LoadStreamFromHost(again, false, false, nullptr));
  EXPECT_EQ(Trace{}, Since(first));

  // A chunk whose transmission fails is not taken: the image stays as it
  // was and nothing is left to recall.
  CTestRemoteSynth other;
  Scribble(other, 26);
  SelectBankAAndKits(other);
  const Bytes before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  f.instrument->FailRequestAfter(1, 0x01);
  std::istringstream failing(Save(other, FTYPE_FILTERED));
  EXPECT_FALSE(synth.LoadStreamFromHost(failing, false, false, nullptr));
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
}

// A bank chunk taken as a recall while connected transmits nothing and
// changes the image at once; sending the recall transmits what the
// instrument lacks of it and clears it; sending with nothing pending sends nothing. A
// stream that does not load is refused by both the check and the recall, with
// nothing changed and nothing left to recall.
TEST_F(RemoteSynthPersistTransmit, HostChunkTakenAsARecallWhileConnected) {
  CTestRemoteSynth source;
  const std::string chunk = BankAChunkAndConnect(source, 27);
  ASSERT_TRUE(synth.GetConnected());

  std::string damaged = chunk;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  const Bytes before(synth.Image().bytes, synth.Image().bytes + kImageSize);
  std::istringstream checkDamaged(damaged);
  EXPECT_FALSE(synth.StreamLoads(checkDamaged, false));
  std::istringstream recallDamaged(damaged);
  EXPECT_FALSE(synth.RecallStreamFromHost(recallDamaged, false, false, nullptr));
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));

  size_t first = f.Mark();
  std::istringstream check(chunk);
  EXPECT_TRUE(synth.StreamLoads(check, false));
  EXPECT_EQ(0, std::memcmp(before.data(), synth.Image().bytes, kImageSize));
  std::istringstream recall(chunk);
  EXPECT_TRUE(synth.RecallStreamFromHost(recall, false, false, nullptr));
  EXPECT_TRUE(synth.GetRecallPending());
  EXPECT_EQ(Trace{}, Since(first));
  EXPECT_EQ(0, std::memcmp(synth.Image().At(kProgramBankOffset), source.Image().At(kProgramBankOffset),
                           kProgramBankSize));
  EXPECT_FALSE(SameAsInstrument(*f.instrument, source, kProgramBankOffset, kProgramBankSize));

  first = f.Mark();
  EXPECT_TRUE(synth.TransmitRecall());
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_EQ((Trace{"Dump 15 0", "Dump 18 0", "Dump 18 64"}), DumpsSince(first));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kProgramBankOffset, kProgramBankSize));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kDrumKitOffset, kDrumKitBytes));
  EXPECT_TRUE(SameAsInstrument(*f.instrument, source, kCurrentProgramOffset, kProgramSize));

  first = f.Mark();
  EXPECT_TRUE(synth.TransmitRecall());
  EXPECT_EQ(Trace{}, Since(first));

  // Given again at rest, the same bank changes nothing and leaves nothing to
  // send, whatever the host: the image follows the instrument.
  for (const bool rtas : {false, true}) {
    SCOPED_TRACE(rtas ? "under RTAS" : "other hosts");
    std::istringstream again(chunk);
    bool changed = true;
    EXPECT_TRUE(synth.RecallStreamFromHost(again, false, rtas, &changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(synth.GetRecallPending());
  }
}

// A song saved by an object that never met the instrument, with one edit of
// its current program as the editor makes it: opened with the instrument,
// only that program reaches it, as its current program. The rest of the song
// is the fresh image, nobody's data, and the instrument keeps its own.
TEST_F(RemoteSynthPersistTransmit, ASongMadeWithoutTheInstrumentSendsOnlyItsEdit) {
  constexpr int32_t kLevel = 0xA08;
  CTestRemoteSynth offline;
  ISoundSection* program = offline.GetEditBuffer(eModeProgPlay);
  ASSERT_NE(nullptr, program);
  program->PutParamI(kLevel, program->GetParamI(kLevel) == 30 ? 31 : 30);
  const std::string song = Save(offline, FTYPE_FILTERED);
  const Bytes before = f.instrument->ReadImage(0, kImageSize);

  std::istringstream in(song);
  EXPECT_TRUE(synth.LoadStreamFromHost(in, false, false, nullptr));
  EXPECT_TRUE(synth.GetRecallPending());
  ASSERT_TRUE(synth.Connect(false, true));
  Trace sent;
  for (const std::string& step : Since(0))
    if (step.rfind("Dump", 0) == 0 || step.rfind("Cur", 0) == 0) sent.push_back(step);
  EXPECT_EQ(Trace{"Cur 0"}, sent);
  EXPECT_TRUE(SameAsInstrument(*f.instrument, offline, kCurrentProgramOffset, kProgramSize));
  Bytes after = f.instrument->ReadImage(0, kImageSize);
  std::copy(before.begin() + kCurrentProgramOffset, before.begin() + kCurrentProgramOffset + kProgramSize,
            after.begin() + kCurrentProgramOffset);
  EXPECT_TRUE(after == before) << "more than the edited program reached the instrument";
}

}  // namespace

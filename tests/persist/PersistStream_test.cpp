/*
 * Saves synth memory images through PersistSaveStream, loads them back with PersistLoadStream and
 * checks bytes, sizes, dirty flags and refusals. A typical test builds a source and a target image
 * from different seeds, saves the one, loads into the other and compares the target with an
 * expected copy patched block by block from the source. The spans hold block offsets as plain
 * numbers, so a shifted layout shows up here instead of moving the expectation along with it. A
 * load writes straight into the buffer its parameters point to, so expected copies have to be
 * taken before it runs.
 */
#include "persist/PersistStream.h"

#include "archive/CTavoArchiver.h"
#include "tests/persist/PersistTestImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using namespace persisttest;
using namespace Z52407;
namespace L = Z52407::layout;

// A stretch of the image and the dirty flag its change marks.
struct Span {
  // Counted from the start of the image. The spans below lie end to end, from the global block at
  // 0 to the mode byte at 2169832, so a wrong size in one shows as a gap or an overlap with its
  // neighbour.
  uint32_t offset;
  uint32_t size;
  // Calling an empty std::function throws, so the spans in KindCases need one; lists that are just
  // copied from may leave it empty.
  std::function<void(CDirtyFlagSet&)> mark;
};

// One flag covers the whole current state: program, combination, song, their three selections and
// the mode.
const auto kCurrent = [](CDirtyFlagSet& d) { d.mCurrent = true; };
// 128 programs of 1496 bytes make a bank of 191488. b must stay below 4: bank 3 starts at 698696 +
// 3 * 191488 = 1273160, and a bank 4 would start at 1464648, where the combinations begin.
Span ProgBank(uint32_t b) {
  return {698696 + b * 191488, 191488, [b](CDirtyFlagSet& d) { d.mProgBanks[b] = true; }};
}
// 128 combinations of 1368 bytes each. b must stay below 3, since a bank 3 would start at 1989960,
// on top of the songs.
Span CombiBank(uint32_t b) {
  return {1464648 + b * 175104, 175104, [b](CDirtyFlagSet& d) { d.mCombiBanks[b] = true; }};
}
// 128 songs of 1372 bytes, four more than the 1368 of the current song in kCurSong, so the two
// record sizes are not interchangeable.
const Span kSongs{1989960, 175616, [](CDirtyFlagSet& d) { d.mSongBanks[0] = true; }};
// 48 kits of 8728 bytes.
const Span kKits{8392, 418944, [](CDirtyFlagSet& d) { d.mDrumKits = true; }};
// 640 patterns of 424 bytes.
const Span kPatterns{427336, 271360, [](CDirtyFlagSet& d) { d.mArpPatterns = true; }};
const Span kGlobal{0, 8392, [](CDirtyFlagSet& d) { d.mGlobal = true; }};
const Span kCurProg{2165576, 1496, kCurrent};
const Span kCurCombi{2167072, 1368, kCurrent};
const Span kCurSong{2168440, 1368, kCurrent};
const Span kProgSel{2169808, 8, kCurrent};
const Span kCombiSel{2169816, 8, kCurrent};
const Span kSongSel{2169824, 8, kCurrent};
const Span kMode{2169832, 1, kCurrent};

std::vector<Span> AllBanks() {
  return {ProgBank(0), ProgBank(1), ProgBank(2), ProgBank(3), CombiBank(0), CombiBank(1), CombiBank(2),
          kSongs, kKits, kPatterns};
}
std::vector<Span> Plus(std::vector<Span> a, const std::vector<Span>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct KindCase {
  std::string name;
  FTYPE type;
  // Where the load puts a single item. Kits and patterns are also saved by it, while a bank save
  // goes by the image's selection.
  uint32_t index;
  std::vector<Span> spans;  // what a load takes from the saved image
  // The kind the load reports. A host chunk reports the kind of the stream inside its wrapper, so
  // FTYPE_HOSTPROG comes back as FTYPE_CURPROG.
  FTYPE loadedType;
  // True where the stream carries the 128 realtime-control bytes; otherwise the state passed to
  // the load has to survive.
  bool takesRtcState;
};

std::vector<KindCase> KindCases() {
  // The filtered kinds below lack kGlobal because AllFilter has the global byte of the selection
  // at 0. A PCG file lacks the songs and this whole current state.
  const std::vector<Span> current = {kCurProg, kCurCombi, kCurSong, kProgSel, kCombiSel, kSongSel, kMode};
  // Pattern numbers start at 5, so pattern 644 is slot 639, the last of 640, at 427336 + 639 * 424
  // = 698272. Kits count from 0, and 47 is the last.
  return {
      {"all data", FTYPE_ALLDATA, 0, Plus(Plus(AllBanks(), current), {kGlobal}), FTYPE_ALLDATA, true},
      {"filtered set", FTYPE_FILTERED, 0, Plus(AllBanks(), current), FTYPE_FILTERED, true},
      {"all programs", FTYPE_ALLPROG, 0, {ProgBank(0), ProgBank(1), ProgBank(2), ProgBank(3)}, FTYPE_ALLPROG, false},
      {"all combinations", FTYPE_ALLCOMBI, 0, {CombiBank(0), CombiBank(1), CombiBank(2)}, FTYPE_ALLCOMBI, false},
      {"all songs", FTYPE_ALLSONG, 0, {kSongs}, FTYPE_ALLSONG, false},
      {"program bank", FTYPE_BANKPROG, 2, {ProgBank(2)}, FTYPE_BANKPROG, false},
      {"combination bank", FTYPE_BANKCOMBI, 1, {CombiBank(1)}, FTYPE_BANKCOMBI, false},
      {"current program", FTYPE_CURPROG, 0, {kCurProg, kProgSel}, FTYPE_CURPROG, false},
      {"current combination", FTYPE_CURCOMBI, 0, {kCurCombi, kCombiSel}, FTYPE_CURCOMBI, false},
      {"current song", FTYPE_CURSONG, 0, {kCurSong, kSongSel}, FTYPE_CURSONG, false},
      {"all drum kits", FTYPE_ALLDRUMKIT, 0, {kKits}, FTYPE_ALLDRUMKIT, false},
      {"all patterns", FTYPE_ALLARPPAT, 0, {kPatterns}, FTYPE_ALLARPPAT, false},
      {"drum kit 47", FTYPE_DRUMKIT, 47, {{8392 + 47 * 8728, 8728, [](CDirtyFlagSet& d) { d.mDrumKits = true; }}},
       FTYPE_DRUMKIT, false},
      {"pattern 644", FTYPE_ARPPAT, 644, {{427336 + 639 * 424, 424, [](CDirtyFlagSet& d) { d.mArpPatterns = true; }}},
       FTYPE_ARPPAT, false},
      {"host bank chunk", FTYPE_HOSTBANK, 0, Plus(AllBanks(), current), FTYPE_FILTERED, true},
      {"host program chunk", FTYPE_HOSTPROG, 0, {kCurProg, kProgSel}, FTYPE_CURPROG, false},
      {"host combination chunk", FTYPE_HOSTCOMBI, 0, {kCurCombi, kCombiSel}, FTYPE_CURCOMBI, false},
      {"host song chunk", FTYPE_HOSTSONG, 0, {kCurSong, kSongSel}, FTYPE_CURSONG, false},
      {"PCG file", FTYPE_PCG, 0, {kGlobal, kKits, kPatterns, ProgBank(0), ProgBank(1), ProgBank(2), ProgBank(3),
                                  CombiBank(0), CombiBank(1), CombiBank(2)},
       FTYPE_PCG, false},
  };
}

// A source image whose selections name user banks, so that the bank kinds
// save the selected bank.
Bytes SourceImage() {
  // These two values must equal the indexes in the bank rows of KindCases, 2 for programs and 1
  // for combinations. The save picks the bank from here, the load puts it where the index says,
  // and the test expects the same offset on both sides.
  Bytes image = Image(100);
  image[L::kProgramSelectionOffset] = 2;
  image[L::kCombiSelectionOffset] = 1;
  return image;
}

// Save from one image, load into another: exactly the kind's blocks change,
// each marking its flag; loading the same stream again changes and marks
// nothing.
TEST(PersistStream, EveryKindRoundTrips) {
  Bytes source = SourceImage();
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    // Saved with state 7 and loaded over state 8, so the state that comes back tells whether the
    // stream carried one.
    const Bytes stream = Save(Params(source, c.type, c.index, AllFilter(), RtcState(7)));
    ASSERT_FALSE(stream.empty());

    // Another seed than the source's, because a load marks a block when its bytes change, not just
    // because the stream holds it.
    Bytes target = Image(200);
    // Bytes outside the kind's spans stay as they are here, so a load that writes too much fails
    // the comparison as well.
    Bytes expected = target;
    CDirtyFlagSet expectedDirty;
    for (const Span& s : c.spans) {
      std::copy(source.begin() + s.offset, source.begin() + s.offset + s.size, expected.begin() + s.offset);
      s.mark(expectedDirty);
    }
    // FTYPE_NONE goes in because the load finds the kind in the stream and writes it back into the
    // params.
    const Loaded first = Load(stream, Params(target, FTYPE_NONE, c.index, AllFilter(), RtcState(8)));
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(target == expected);
    EXPECT_EQ(first.params.type, c.loadedType);
    EXPECT_EQ(first.params.index, c.index);
    const RTCSTAT rtc = c.takesRtcState ? RtcState(7) : RtcState(8);
    EXPECT_EQ(std::memcmp(&first.params.rtcState, &rtc, sizeof rtc), 0);
    EXPECT_EQ(first.dirty.mProgBanks, expectedDirty.mProgBanks);
    EXPECT_EQ(first.dirty.mCombiBanks, expectedDirty.mCombiBanks);
    EXPECT_EQ(first.dirty.mSongBanks, expectedDirty.mSongBanks);
    EXPECT_EQ(first.dirty.mDrumKits, expectedDirty.mDrumKits);
    EXPECT_EQ(first.dirty.mGlobal, expectedDirty.mGlobal);
    EXPECT_EQ(first.dirty.mArpPatterns, expectedDirty.mArpPatterns);
    EXPECT_EQ(first.dirty.mCurrent, expectedDirty.mCurrent);

    // first.params still points at target and now holds the loaded realtime-control state. Reusing
    // the params of the first load would bring state 8 back, and a stream with state 7 would then
    // mark mCurrent again.
    const Loaded again = Load(stream, first.params);
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(target == expected);
    EXPECT_FALSE(again.dirty.isDirty());
  }
}

// Streams of version 0 hold no valid realtime-control state: it is passed
// over, everything else loads.
TEST(PersistStream, VersionZeroKeepsTheRealtimeState) {
  Bytes source = Image(121);
  for (FTYPE type : {FTYPE_ALLDATA, FTYPE_FILTERED}) {
    Bytes stream = Save(Params(source, type, 0, AllFilter(), RtcState(15)));
    // The version is a big-endian number in header bytes 8 to 11. Saves write 1, so clearing the
    // last byte makes it 0.
    stream[11] = 0;
    Bytes target = Image(122);
    const Loaded r = Load(stream, Params(target, FTYPE_NONE, 0, AllFilter(), RtcState(16)));
    ASSERT_TRUE(r.ok) << type;
    const RTCSTAT kept = RtcState(16);
    EXPECT_EQ(std::memcmp(&r.params.rtcState, &kept, sizeof kept), 0) << type;
    // Starts behind the 8392 bytes of the global block, which a filtered set saved with AllFilter
    // does not hold.
    EXPECT_TRUE(std::equal(source.begin() + 8392, source.end(), target.begin() + 8392)) << type;
  }
}

// A changed realtime-control state alone is a change of the current state.
TEST(PersistStream, RealtimeStateAloneMarksCurrent) {
  Bytes image = Image(101);
  const Bytes stream = Save(Params(image, FTYPE_ALLDATA, 0, AllFilter(), RtcState(9)));
  // With equal images, states 9 and 10 are the one difference the load can find.
  Bytes copy = image;
  const Loaded r = Load(stream, Params(copy, FTYPE_NONE, 0, AllFilter(), RtcState(10)));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(copy == image);
  EXPECT_TRUE(r.dirty.mCurrent);
  EXPECT_FALSE(r.dirty.mGlobal || r.dirty.mDrumKits || r.dirty.mProgBanks[0]);
}

// The stream, byte for byte: 32-byte header, then the body items in their
// order, built here from the image's blocks.
TEST(PersistStream, AllDataLayout) {
  Bytes image = Image(102);
  const RTCSTAT rtc = RtcState(11);
  const Bytes stream = Save(Params(image, FTYPE_ALLDATA, 0, AllFilter(), rtc));
  // After the tag comes 0x00211C8A = 2169994, the number of bytes behind the size field, so the
  // whole stream is 8 longer. Version 1, four zeros and the plug-in id at byte 16 follow.
  Bytes expected = {'t', 'r', 'a', ' ', 0x00, 0x21, 0x1C, 0x8A, 0, 0, 0, 1, 0, 0, 0, 0, 'T', 'Q', 'F', '8'};
  expected.resize(32, 0);
  // Appends in call order, which is not the image's order: combinations come before programs, and
  // the global block, first in the image, comes almost last.
  const auto block = [&](const Span& s) {
    expected.insert(expected.end(), image.begin() + s.offset, image.begin() + s.offset + s.size);
  };
  for (const Span& s : {CombiBank(0), CombiBank(1), CombiBank(2), kSongs, ProgBank(0), ProgBank(1), ProgBank(2),
                        ProgBank(3), kKits, kPatterns, kCurCombi, kCurSong, kCurProg, kCombiSel, kSongSel, kProgSel,
                        kGlobal})
    block(s);
  // The zeros count in the length: 32 header bytes + 2169833 image bytes + 2 + 3 + 128 + 4 =
  // 2170002, which is the 2169994 + 8 checked below.
  expected.insert(expected.end(), 2, 0);
  block(kMode);
  expected.insert(expected.end(), 3, 0);
  expected.insert(expected.end(), &rtc.rows[0][0], &rtc.rows[0][0] + 128);
  expected.insert(expected.end(), 4, 0);
  ASSERT_EQ(expected.size(), 2169994u + 8);
  EXPECT_TRUE(stream == expected);
}

TEST(PersistStream, HeaderBytesAndSizes) {
  struct Case {
    FTYPE type;
    uint32_t index;
    const char* tag;
    uint32_t size;
  };
  Bytes image = SourceImage();
  // A size is the body plus 28, for the 24 header bytes behind the size field and the 4 zeros at
  // the end. A program bank gives 191488 + 28 = 191516; the current program, with its 8-byte
  // selection, 1496 + 8 + 28 = 1532.
  for (const Case& c : {Case{FTYPE_ALLDATA, 0, "tra ", 2169994}, Case{FTYPE_ALLPROG, 0, "trpa", 765980},
                        Case{FTYPE_ALLCOMBI, 0, "trca", 525340}, Case{FTYPE_ALLSONG, 0, "trma", 175644},
                        Case{FTYPE_BANKPROG, 0, "trpb", 191516}, Case{FTYPE_BANKCOMBI, 0, "trcb", 175132},
                        Case{FTYPE_CURPROG, 0, "trp ", 1532}, Case{FTYPE_CURCOMBI, 0, "trc ", 1404},
                        Case{FTYPE_CURSONG, 0, "trm ", 1404}, Case{FTYPE_ALLDRUMKIT, 0, "trda", 418972},
                        Case{FTYPE_ALLARPPAT, 0, "trua", 271388}, Case{FTYPE_DRUMKIT, 3, "trd ", 8756},
                        Case{FTYPE_ARPPAT, 5, "tru ", 452}}) {
    const Bytes stream = Save(Params(image, c.type, c.index));
    ASSERT_EQ(stream.size(), c.size + 8u) << c.tag;
    Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'T', 'Q', 'F', '8'};
    header.resize(32, 0);
    std::memcpy(header.data(), c.tag, 4);
    Put32(header, 4, c.size);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 32), header) << c.tag;
    EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), Bytes(4, 0)) << c.tag;
    FTYPE found = FTYPE_NONE;
    uint8_t model = 0;
    std::istringstream in(TextOf(stream));
    EXPECT_TRUE(PersistFindStreamType(in, &found, &model)) << c.tag;
    EXPECT_EQ(found, c.type) << c.tag;
    EXPECT_EQ(model, 0x85) << c.tag;
  }
}

// The filtered set: the selection, then for each selected block its
// big-endian length and a block archive of its first records, then the raw
// tail.
TEST(PersistStream, FilteredSetLayout) {
  Bytes image = Image(103);
  const RTCSTAT rtc = RtcState(12);
  // Read by byte: 0x02 is combination bank B (bit 1) and 3 the records taken from it; 0xFF and 2
  // are the song bank and count; 0x09 is program banks A and D (bits 0 and 3) with 5 programs
  // each; then come 48 kits, the patterns and, in the eleventh byte, no global block.
  FXBFILTERINFO f = {0x02, 0, 3, 0xFF, 2, 0x09, 0, 5, 48, 0xFF, {0, 0}};
  const Bytes stream = Save(Params(image, FTYPE_FILTERED, 0, f, rtc));

  // The selection is stored as it lies in memory. That works because its fields are single bytes,
  // with no padding and no byte order to settle.
  Bytes body(reinterpret_cast<const uint8_t*>(&f), reinterpret_cast<const uint8_t*>(&f) + 12);
  // The length in front of each block is what lets a load step over a block that its own selection
  // leaves out.
  const auto compressed = [&](uint32_t offset, uint32_t size) {
    uint32_t length = 0;
    const auto block = CTavoArchiver::compressData(image.data() + offset, size, length);
    Bytes prefix(4);
    Put32(prefix, 0, length);
    body.insert(body.end(), prefix.begin(), prefix.end());
    body.insert(body.end(), block.get(), block.get() + length);
  };
  compressed(1464648 + 175104, 3 * 1368);  // combination bank B, 3 combinations
  compressed(1989960, 2 * 1372);           // 2 songs
  compressed(698696, 5 * 1496);            // program banks A and D, 5 programs each
  compressed(698696 + 3 * 191488, 5 * 1496);
  compressed(8392, 418944);
  compressed(427336, 271360);
  // The tail keeps the order of the all-data stream, but without the global block and the two
  // zeros behind it.
  for (const Span& s : {kCurCombi, kCurSong, kCurProg, kCombiSel, kSongSel, kProgSel, kMode}) {
    body.insert(body.end(), image.begin() + s.offset, image.begin() + s.offset + s.size);
  }
  body.insert(body.end(), 3, 0);
  body.insert(body.end(), &rtc.rows[0][0], &rtc.rows[0][0] + 128);
  body.insert(body.end(), 4, 0);

  ASSERT_EQ(stream.size(), 32 + body.size());
  EXPECT_EQ(TextOf(Bytes(stream.begin(), stream.begin() + 4)), "trx ");
  // 24 is the 32-byte header less the tag and the size field.
  EXPECT_EQ(Get32(stream, 4), 24 + body.size());
  EXPECT_TRUE(Bytes(stream.begin() + 32, stream.end()) == body);
}

// Saved with program banks A and B, loaded under a selection of bank B only:
// A's block is passed over, B loads, and every later block and the tail land
// where they belong.
TEST(PersistStream, FilteredSetLoadsAcrossSelections) {
  Bytes source = Image(104);
  // 0x03 is program banks A and B in full; kits and patterns are stored too, combinations and
  // songs are not.
  const FXBFILTERINFO saved = {0, 0, 0, 0xFF, 0, 0x03, 0, 128, 48, 0xFF, {0, 0}};
  const Bytes stream = Save(Params(source, FTYPE_FILTERED, 0, saved, RtcState(13)));

  // 0x02 wants bank B alone, and the kit count 0 turns the stored kits away. Bank A and the kits
  // must each be stepped over by their exact length, or bank B, the patterns and the tail would be
  // read from the wrong place.
  const FXBFILTERINFO loading = {0, 0, 0, 0xFF, 0, 0x02, 0, 128, 0, 0xFF, {0, 0}};
  Bytes target = Image(105);
  Bytes expected = target;
  // The current program and its selection come along with the programs. The current combination
  // and song stay as the target had them, since neither selection names any combinations or songs.
  for (const Span& s : {ProgBank(1), kPatterns, kCurProg, kProgSel, kMode})
    std::copy(source.begin() + s.offset, source.begin() + s.offset + s.size, expected.begin() + s.offset);
  const Loaded r = Load(stream, Params(target, FTYPE_NONE, 0, loading, RtcState(14)));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(target == expected);
  EXPECT_EQ(std::memcmp(&r.params.filter, &saved, sizeof saved), 0);  // the stored selection comes back
  const RTCSTAT rtc = RtcState(13);
  EXPECT_EQ(std::memcmp(&r.params.rtcState, &rtc, sizeof rtc), 0);
  EXPECT_TRUE(r.dirty.mProgBanks[1] && r.dirty.mArpPatterns && r.dirty.mCurrent);
  EXPECT_FALSE(r.dirty.mProgBanks[0] || r.dirty.mDrumKits || r.dirty.mGlobal);
}

// Fewer records than a bank holds fill the first ones; the global block,
// when a stored selection holds it, loads whatever the loading one says.
TEST(PersistStream, FilteredSetPartsOfBanksAndGlobal) {
  Bytes source = Image(106);
  // 0x81 with 0x80 behind it brings all three combination banks, though bit 0 is the only low bit
  // set. The count 2 cuts each bank to 2 * 1368 = 2736 bytes. The 1 in the eleventh byte is the
  // global block, which AllFilter, used for the load, has at 0.
  FXBFILTERINFO saved = {0x81, 0x80, 2, 0x80, 1, 0, 0, 0, 0, 0, {1, 0}};
  const Bytes stream = Save(Params(source, FTYPE_FILTERED, 0, saved));
  Bytes target = Image(107);
  Bytes expected = target;
  // Records past the count keep the target's bytes: of the song bank just the first 1372 change.
  for (const Span& s : {Span{1464648, 2 * 1368, {}}, Span{1464648 + 175104, 2 * 1368, {}},
                        Span{1464648 + 2 * 175104, 2 * 1368, {}}, Span{1989960, 1372, {}}, kCurCombi, kCurSong,
                        kCombiSel, kSongSel, kGlobal, kMode})
    std::copy(source.begin() + s.offset, source.begin() + s.offset + s.size, expected.begin() + s.offset);
  const Loaded r = Load(stream, Params(target, FTYPE_NONE, 0, AllFilter()));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(target == expected);
  EXPECT_TRUE(r.dirty.mGlobal && r.dirty.mCombiBanks[2] && r.dirty.mSongBanks[0]);
}

// Counts at their limits pass; one more fails to save, and a stored one fails
// to load.
TEST(PersistStream, FilteredSetCountsAreBounded) {
  struct Case {
    std::string name;
    // Offset within the 12-byte selection, which itself starts at byte 32 of the stream.
    size_t byte;
    uint8_t value;
    bool valid;
  };
  // The limits are the records a block holds. A count of 129 songs would run 1372 bytes past the
  // song bank, into the current program. For the song bank, 0 and 0x80 pass while 1 and 0x7F do
  // not.
  const std::vector<Case> cases = {
      {"combinations 128", 2, 128, true}, {"combinations 129", 2, 129, false}, {"songs 128", 4, 128, true},
      {"songs 129", 4, 129, false},       {"programs 128", 7, 128, true},      {"programs 129", 7, 129, false},
      {"drum kits 48", 8, 48, true},      {"drum kits 49", 8, 49, false},      {"song bank 0", 3, 0, true},
      {"song bank 1", 3, 1, false},       {"song bank 0x7F", 3, 0x7F, false},  {"song bank 0x80", 3, 0x80, true},
  };
  Bytes image = Image(108);
  const Bytes good = Save(Params(image, FTYPE_FILTERED, 0, AllFilter()));
  for (const Case& c : cases) {
    FXBFILTERINFO f = AllFilter();
    reinterpret_cast<uint8_t*>(&f)[c.byte] = c.value;
    EXPECT_EQ(!Save(Params(image, FTYPE_FILTERED, 0, f)).empty(), c.valid) << c.name;
    if (c.valid) continue;
    Bytes stored = good;  // same lengths, only the stored selection differs
    stored[32 + c.byte] = c.value;
    // The header is valid and the bad value sits in the body, so the target stays unchanged only
    // if the load checks the selection before it writes its first block.
    Bytes target = Image(109);
    const Bytes before = target;
    EXPECT_FALSE(Load(stored, Params(target, FTYPE_NONE)).ok) << c.name;
    EXPECT_TRUE(target == before) << c.name;
  }
}

TEST(PersistStream, HostChunkHeaders) {
  Bytes image = Image(110);
  struct Case {
    FTYPE type;
    size_t wrapper;
    const char* id;
    const char* inner;
    FTYPE found;
  };
  for (const Case& c : {Case{FTYPE_HOSTBANK, 160, "FBCh", "trx ", FTYPE_FILTERED},
                        Case{FTYPE_HOSTPROG, 60, "FPCh", "trp ", FTYPE_CURPROG},
                        Case{FTYPE_HOSTCOMBI, 60, "FPCh", "trc ", FTYPE_CURCOMBI},
                        Case{FTYPE_HOSTSONG, 60, "FPCh", "trm ", FTYPE_CURSONG}}) {
    const Bytes stream = Save(Params(image, c.type));
    // Ends the test here if the save failed, before the iterators below could run past a short
    // stream.
    ASSERT_GT(stream.size(), c.wrapper + 32) << c.id;
    Bytes wrapper(c.wrapper, 0);
    std::memcpy(wrapper.data(), "Ccnk", 4);
    // Both size fields count the bytes behind themselves. With an inner stream of 1540 bytes after
    // a 60-byte wrapper, the whole is 1600 long, this field holds 1592 and the inner one 1532.
    Put32(wrapper, 4, static_cast<uint32_t>(stream.size() - 8));
    std::memcpy(wrapper.data() + 8, c.id, 4);
    std::memcpy(wrapper.data() + 16, "TQF8", 4);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + c.wrapper), wrapper) << c.id;
    EXPECT_EQ(TextOf(Bytes(stream.begin() + c.wrapper, stream.begin() + c.wrapper + 4)), c.inner);
    EXPECT_EQ(Get32(stream, c.wrapper + 4), stream.size() - c.wrapper - 8) << c.id;
    std::istringstream in(TextOf(stream));
    FTYPE found = FTYPE_NONE;
    uint8_t model = 0;
    EXPECT_TRUE(PersistFindStreamType(in, &found, &model));
    EXPECT_EQ(found, c.found) << c.id;
    EXPECT_EQ(model, 0x85);
  }
}

// Detection: each kind's minimum size is accepted and one less is not (all
// data accepts a size two bytes below what it writes); the plug-in id must be
// there; a PCG file is kind 20 with model 0x8D.
TEST(PersistStream, Detection) {
  struct Case {
    const char* tag;
    uint32_t minimum;
    FTYPE type;
  };
  for (const Case& c : {Case{"tra ", 2169992, FTYPE_ALLDATA}, Case{"trpa", 765980, FTYPE_ALLPROG},
                        Case{"trp ", 1532, FTYPE_CURPROG}, Case{"tru ", 452, FTYPE_ARPPAT},
                        Case{"trx ", 0, FTYPE_FILTERED}}) {
    // For the filtered set the minimum is 0 and one less wraps to 0xFFFFFFFF, which is not a size
    // too small; the next line drops that round.
    for (uint32_t size : {c.minimum, c.minimum - 1}) {
      if (c.minimum == 0 && size != 0) continue;
      Bytes header(32, 0);
      std::memcpy(header.data(), c.tag, 4);
      Put32(header, 4, size);
      std::memcpy(header.data() + 16, "TQF8", 4);
      // The stream ends with its 32 header bytes, so the kind has to be told from the header
      // alone, without a body to match the size field.
      std::istringstream in(TextOf(header));
      FTYPE found = FTYPE_NONE;
      EXPECT_EQ(PersistFindStreamType(in, &found, nullptr), size == c.minimum) << c.tag << size;
      EXPECT_EQ(found, size == c.minimum ? c.type : FTYPE_NONE) << c.tag << size;
      // Byte 19 is the last letter of the plug-in id; with it changed, even the size accepted
      // above must be refused.
      header[19] = '9';
      std::istringstream other(TextOf(header));
      EXPECT_FALSE(PersistFindStreamType(other, &found, nullptr)) << c.tag;
    }
  }
  Bytes image = Image(111);
  std::istringstream pcg(TextOf(ExportPcg(image)));
  FTYPE found = FTYPE_NONE;
  uint8_t model = 0;
  EXPECT_TRUE(PersistFindStreamType(pcg, &found, &model));
  EXPECT_EQ(found, FTYPE_PCG);
  EXPECT_EQ(model, 0x8D);
  std::istringstream junk("not instrument data at all, just words");
  // Both outputs start with other values, so the checks show that a failed search resets them.
  found = FTYPE_ALLDATA;
  model = 1;
  EXPECT_FALSE(PersistFindStreamType(junk, &found, &model));
  EXPECT_EQ(found, FTYPE_NONE);
  EXPECT_EQ(model, 0);
}

// Indexes of the single-item kinds, pinned at both ends.
TEST(PersistStream, IndexesAreBounded) {
  struct Case {
    FTYPE type;
    uint32_t index;
    bool valid;
  };
  Bytes source = Image(112);
  for (const Case& c : {Case{FTYPE_BANKPROG, 3, true}, Case{FTYPE_BANKPROG, 4, false},
                        Case{FTYPE_BANKCOMBI, 2, true}, Case{FTYPE_BANKCOMBI, 3, false},
                        Case{FTYPE_DRUMKIT, 47, true}, Case{FTYPE_DRUMKIT, 48, false},
                        Case{FTYPE_ARPPAT, 4, false}, Case{FTYPE_ARPPAT, 5, true}, Case{FTYPE_ARPPAT, 644, true},
                        Case{FTYPE_ARPPAT, 645, false}}) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.index));
    // Saving: kits and patterns by the index.
    if (c.type == FTYPE_DRUMKIT || c.type == FTYPE_ARPPAT) {
      // The bank kinds are not checked here, as their save goes by the selection and not by the
      // index.
      EXPECT_EQ(Save(Params(source, c.type, c.index)).empty(), !c.valid);
    }
    // Loading: every kind by the index.
    const uint32_t saveIndex = c.type == FTYPE_ARPPAT ? 5 : 0;
    // The seed may put a preset bank into these bytes, and then the bank saves would fail; 0 names
    // a user bank.
    source[L::kProgramSelectionOffset] = 0;
    source[L::kCombiSelectionOffset] = 0;
    const Bytes stream = Save(Params(source, c.type, saveIndex));
    ASSERT_FALSE(stream.empty());
    Bytes target = Image(113);
    const Bytes before = target;
    EXPECT_EQ(Load(stream, Params(target, FTYPE_NONE, c.index)).ok, c.valid);
    if (!c.valid) {
      EXPECT_TRUE(target == before);
    }
  }
  // Pattern 5 is slot 0.
  Bytes target = Image(114);
  // Pattern 6 is slot 1, at 427336 + 424 = 427760, and must land in slot 0: the index given to the
  // load decides, not the one it was saved under.
  ASSERT_TRUE(Load(Save(Params(source, FTYPE_ARPPAT, 6)), Params(target, FTYPE_NONE, 5)).ok);
  EXPECT_TRUE(std::equal(source.begin() + 427336 + 424, source.begin() + 427336 + 848, target.begin() + 427336));
}

// A bank save takes the bank of the current selection; a preset bank (above
// the user banks) cannot be saved.
TEST(PersistStream, BankSavesFollowTheSelection) {
  struct Case {
    FTYPE type;
    uint32_t selectionOffset;
    uint8_t bank;
    bool valid;
  };
  // Banks 3 and 2 are the last program and combination banks the image has room for. The index 0
  // given to the save plays no part in the choice.
  for (const Case& c : {Case{FTYPE_BANKPROG, L::kProgramSelectionOffset, 3, true},
                        Case{FTYPE_BANKPROG, L::kProgramSelectionOffset, 4, false},
                        Case{FTYPE_BANKPROG, L::kProgramSelectionOffset, 6, false},
                        Case{FTYPE_BANKCOMBI, L::kCombiSelectionOffset, 2, true},
                        Case{FTYPE_BANKCOMBI, L::kCombiSelectionOffset, 3, false}}) {
    Bytes image = Image(115);
    image[c.selectionOffset] = c.bank;
    const Bytes stream = Save(Params(image, c.type, 0));
    ASSERT_EQ(!stream.empty(), c.valid) << int(c.bank);
    if (!c.valid) continue;
    const uint32_t bankOffset = c.type == FTYPE_BANKPROG ? 698696 + c.bank * 191488 : 1464648 + c.bank * 175104;
    // Without the 32 header bytes and the 4 closing zeros, what remains is the raw bank.
    EXPECT_TRUE(std::equal(stream.begin() + 32, stream.end() - 4, image.begin() + bankOffset));
  }
}

// A save never changes the image; a mode given for the save goes into the
// stream in place of the image's.
TEST(PersistStream, SaveModeLeavesTheImage) {
  Bytes image = Image(116);
  image[L::kModeOffset] = 3;
  const Bytes before = image;
  PERSISTPARAMS params = Params(image, FTYPE_ALLDATA);
  // Without this flag the save writes the image's own mode.
  params.hasSaveMode = true;
  params.saveMode = 2;
  const Bytes stream = Save(params);
  EXPECT_TRUE(image == before);
  // Counted from the end: 4 zeros, 128 realtime-control bytes, 3 zeros, then the mode itself. In
  // the all-data stream of 2170002 bytes that is index 2169866. The filtered set has the same
  // tail, so the same count serves it below.
  const size_t modeAt = stream.size() - 4 - 128 - 3 - 1;
  EXPECT_EQ(stream[modeAt], 2);
  EXPECT_EQ(stream[modeAt - 3], before[8391]);  // the global block's last byte, then 2 zeros
  params.type = FTYPE_FILTERED;
  EXPECT_EQ(Save(params)[Save(params).size() - 4 - 128 - 3 - 1], 2);
}

// Program bytes given for the save take the current program's place in every
// kind that holds it; the image keeps its own, and other kinds are as before.
TEST(PersistStream, SaveCurrentProgramLeavesTheImage) {
  const auto currentProgram = [](const Bytes& b) {
    return Bytes(b.begin() + L::kCurrentProgramOffset, b.begin() + L::kCurrentProgramOffset + L::kProgramSize);
  };
  Bytes image = Image(118);
  const Bytes before = image;
  const Bytes program = testsupport::PatternBytes(L::kProgramSize, 119);
  // The current combination is the counter-case: its stream holds no program, so the target must
  // keep its own from seed 120.
  for (FTYPE type : {FTYPE_ALLDATA, FTYPE_FILTERED, FTYPE_CURPROG, FTYPE_HOSTBANK, FTYPE_HOSTPROG, FTYPE_CURCOMBI}) {
    SCOPED_TRACE(type);
    PERSISTPARAMS params = Params(image, type);
    // A bare pointer, so the buffer has to stay alive until the save returns.
    params.saveCurrentProgram = program.data();
    Bytes target = Image(120);
    ASSERT_TRUE(Load(Save(params), Params(target, FTYPE_NONE)).ok);
    EXPECT_EQ(type == FTYPE_CURCOMBI ? currentProgram(Image(120)) : program, currentProgram(target));
    EXPECT_TRUE(image == before);
  }
}

TEST(PersistStream, SaveRefusesKindsWithoutAFormat) {
  Bytes image = Image(117);
  // 19 and 21 lie on either side of the PCG kind, 20. The save must refuse such a value before it
  // writes a byte, as the empty output shows.
  for (int32_t type : {0, 19, 21, -1}) {
    std::ostringstream out;
    const PERSISTPARAMS params = Params(image, static_cast<FTYPE>(type));
    EXPECT_FALSE(PersistSaveStream(out, 0, &params)) << type;
    EXPECT_TRUE(out.str().empty()) << type;
  }
  std::ostringstream out;
  PERSISTPARAMS params = Params(image, FTYPE_ALLDATA);
  params.image = nullptr;
  EXPECT_FALSE(PersistSaveStream(out, 0, &params));
  EXPECT_FALSE(PersistSaveStream(out, 0, nullptr));
}

// Host chunks are saved on the host's thread while the editor saves files:
// two filtered sets saved at once are each what they are alone.
TEST(PersistStream, ConcurrentSavesAreWhole) {
  Bytes a = Image(118);
  Bytes b = Image(119);
  // Made one after the other before the threads start, as the undisturbed results to compare with.
  const Bytes aloneA = Save(Params(a, FTYPE_HOSTBANK));
  const Bytes aloneB = Save(Params(b, FTYPE_FILTERED));
  Bytes fromA;
  Bytes fromB;
  // Each thread has its own image, stream and result, so anything the two could disturb lies
  // inside the save itself. The results are read after both joins.
  std::thread first([&] { fromA = Save(Params(a, FTYPE_HOSTBANK)); });
  std::thread second([&] { fromB = Save(Params(b, FTYPE_FILTERED)); });
  first.join();
  second.join();
  EXPECT_TRUE(fromA == aloneA);
  EXPECT_TRUE(fromB == aloneB);
  Bytes target = Image(120);
  ASSERT_TRUE(Load(fromB, Params(target, FTYPE_NONE)).ok);
  // 2169833 is one past the mode byte, so this covers everything but the global block.
  EXPECT_TRUE(std::equal(b.begin() + 8392, b.begin() + 2169833, target.begin() + 8392));
}

}  // namespace

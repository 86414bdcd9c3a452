/*
 * Checks the ROM sample name tables and the list converters that turn an entry number into text
 * and back. The tables come first, then Range, Format and Parse of each converter with literal
 * values, and last RoundTrip sends Format's texts for a whole range back through Parse. Format
 * returns one string with a long and a short text, each ended by a zero byte. The drum kit and
 * arpeggio lists read user names from a byte image the test builds. The MIDI channel converters
 * share one global channel, so their tests set it back to 0 at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "model/SpecialConverters.h"
#include "tests/model/TwoPartText.h"

namespace {

using twopart::Both;

// Pads with spaces to the 24 characters a listed name fills: "Mine" gets 20. A longer argument
// would make the unsigned subtraction wrap to a huge count, and std::string would throw.
std::string Name(const std::string& name) { return name + std::string(24 - name.size(), ' '); }

TEST(RomSampleTest, NameListsAreComplete) {
  struct List {
    const SRomSample* samples;
    uint32_t count;
  };
  // The stereo table is walked one entry past its count, because one more entry follows the
  // counted ones; QuotedEntries looks at it as index 24.
  for (const List& list : {List{SAMPLENAMES_MS_Z52407, kRomMultiSampleCount},
                           List{SAMPLENAMES_DS_Z52407, kRomDrumSampleCount},
                           List{SAMPLENAMES_DS_Z52407_STEREO, kRomStereoSampleCount + 1}}) {
    for (uint32_t i = 0; i < list.count; ++i) {
      const char* name = list.samples[i].name;
      // Must be an ASSERT: std::strlen and the loop below would read through a null pointer if the
      // test went on.
      ASSERT_NE(name, nullptr);
      EXPECT_LE(std::strlen(name), 24u) << name;
      // Accepts 0x20 to 0x7E, the printable ASCII range. Where char is signed, a byte from 0x80 up
      // is negative and fails the lower bound.
      for (const char* c = name; *c; ++c) EXPECT_TRUE(*c >= 0x20 && *c < 0x7F) << name;
      EXPECT_LE(list.samples[i].startOffsets, 4) << name;
    }
  }
}

TEST(RomSampleTest, QuotedEntries) {
  struct Quoted {
    const SRomSample* samples;
    uint32_t index;
    const char* name;
    int startOffsets;
    bool compressed;
  };
  // Double spaces are part of the names: the drum table has "Tom 1-Lo  f -L" with two, the stereo
  // table "Tom 1-Lo f" with one. "Timpani" stands in two tables at different indexes, 356 and 258.
  const Quoted quoted[] = {
      {SAMPLENAMES_MS_Z52407, 0, "Acoustic Piano", 2, true},
      {SAMPLENAMES_MS_Z52407, 1, "A.Piano-Y4", 4, true},
      {SAMPLENAMES_MS_Z52407, 5, "E.Piano-Suit Bright  f", 2, true},
      {SAMPLENAMES_MS_Z52407, 16, "E.P. Wave mp", 0, true},
      {SAMPLENAMES_MS_Z52407, 20, "Clavi-AD", 2, true},
      {SAMPLENAMES_MS_Z52407, 27, "E.Organ-2' Perc", 1, true},
      {SAMPLENAMES_MS_Z52407, 55, "Vibraphone", 3, true},
      {SAMPLENAMES_MS_Z52407, 63, "XQM Bell", 2, false},
      {SAMPLENAMES_MS_Z52407, 97, "Trumpet-Muted", 3, true},
      {SAMPLENAMES_MS_Z52407, 208, "Pulse-02%", 0, false},
      {SAMPLENAMES_MS_Z52407, 249, "PXWF-Wire 2", 1, false},
      {SAMPLENAMES_MS_Z52407, 270, "Voice *Do it*", 1, true},
      {SAMPLENAMES_MS_Z52407, 356, "Timpani", 2, false},
      {SAMPLENAMES_MS_Z52407, 359, "Chinese Gong", 2, true},
      {SAMPLENAMES_DS_Z52407, 0, "BD-amb 1 mf -L", 1, true},
      {SAMPLENAMES_DS_Z52407, 39, "BD-Dance 05 (Rap)", 2, true},
      {SAMPLENAMES_DS_Z52407, 144, "Tom 1-Lo  f -L", 1, true},
      {SAMPLENAMES_DS_Z52407, 236, "Crash-Jungle", 0, true},
      {SAMPLENAMES_DS_Z52407, 258, "Timpani", 2, false},
      {SAMPLENAMES_DS_Z52407, 349, "Flexatone", 3, true},
      {SAMPLENAMES_DS_Z52407, 368, "Zap 2", 3, false},
      {SAMPLENAMES_DS_Z52407, 409, "\"Four...\" Solo", 1, true},
      {SAMPLENAMES_DS_Z52407, 410, "\"Three...\" Solo", 1, true},
      {SAMPLENAMES_DS_Z52407, 411, "\"Two...\" Solo", 1, true},
      {SAMPLENAMES_DS_Z52407, 412, "\"One...\" Solo", 1, true},
      {SAMPLENAMES_DS_Z52407, 463, "Xylophone Spectr", 0, false},
      {SAMPLENAMES_DS_Z52407, 483, "Guitar Amp Noise", 2, true},
      {SAMPLENAMES_DS_Z52407_STEREO, 0, "BD-amb 1 mf", 1, true},
      {SAMPLENAMES_DS_Z52407_STEREO, 12, "Tom 1-Lo f", 1, true},
      {SAMPLENAMES_DS_Z52407_STEREO, 23, "Hand Claps 1", 1, true},
      {SAMPLENAMES_DS_Z52407_STEREO, 24, "", 1, true},
  };
  for (const Quoted& q : quoted) {
    const SRomSample& sample = q.samples[q.index];
    // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(sample.name, q.name) << q.index;
    EXPECT_EQ(sample.startOffsets, q.startOffsets) << q.name;
    EXPECT_EQ(sample.compressed, q.compressed) << q.name;
  }
}

TEST(RomSampleTest, UncompressedCounts) {
  // Totals over whole tables catch a wrong flag in an entry that QuotedEntries leaves out, though
  // two opposite mistakes in one table would cancel out.
  auto uncompressed = [](const SRomSample* samples, uint32_t count) {
    int n = 0;
    for (uint32_t i = 0; i < count; ++i) n += samples[i].compressed ? 0 : 1;
    return n;
  };
  EXPECT_EQ(uncompressed(SAMPLENAMES_MS_Z52407, kRomMultiSampleCount), 78);
  EXPECT_EQ(uncompressed(SAMPLENAMES_DS_Z52407, kRomDrumSampleCount), 19);
  EXPECT_EQ(uncompressed(SAMPLENAMES_DS_Z52407_STEREO, kRomStereoSampleCount + 1), 0);
}

TEST(SampleListTest, MonoLists) {
  CStringConverterEnumMSDSROMMono multi;
  // false picks the multisample table and true, further down, the drum sample table.
  multi.Init(false);
  // Both ends of the range are inclusive, so 0 to 359 means 360 entries.
  EXPECT_EQ(multi.Range(), (std::pair<int32_t, int32_t>(0, 359)));
  EXPECT_EQ(multi.Format(0), Both("0000:" + Name("Acoustic Piano")));
  EXPECT_EQ(multi.Format(359), Both("0359:" + Name("Chinese Gong")));
  // Numbers just outside the range give two empty texts instead of being clamped to the nearest
  // entry.
  EXPECT_EQ(multi.Format(360), Both(""));
  EXPECT_EQ(multi.Format(-1), Both(""));
  // Parse accepts the start of a long text: "0012" begins the text of entry 12.
  EXPECT_EQ(multi.Parse("0012"), 12);
  EXPECT_EQ(multi.Parse("Acoustic Piano"), 0);  // a bare name matches nothing
  // Case is ignored and the text may stop early: this matches "0001:A.Piano-Y4".
  EXPECT_EQ(multi.Parse("0001:a.piano"), 1);
  EXPECT_EQ(multi.Use2ndStart(1), 4);
  EXPECT_EQ(multi.Use2ndStart(360), 0);
  // Neighbours with different flags, so an index off by one would show.
  EXPECT_FALSE(multi.IsCompressSample(64));
  EXPECT_TRUE(multi.IsCompressSample(65));

  CStringConverterEnumMSDSROMMono drums;
  drums.Init(true);
  EXPECT_EQ(drums.Range().second, 483);
  EXPECT_EQ(drums.Format(409), Both("0409:" + Name("\"Four...\" Solo")));
  EXPECT_EQ(drums.Use2ndStart(349), 3);
  EXPECT_FALSE(drums.IsCompressSample(472));
}

TEST(SampleListTest, StereoLists) {
  CStringConverterEnumMSDSROMStereo none;
  none.Init(false);
  // With false the list is a single blank entry.
  EXPECT_EQ(none.Range(), (std::pair<int32_t, int32_t>(0, 0)));
  EXPECT_EQ(none.Format(0), Both("0000:" + std::string(24, ' ')));
  EXPECT_EQ(none.Format(1), Both(""));
  EXPECT_EQ(none.Use2ndStart(0), 1);
  EXPECT_EQ(none.Use2ndStart(1), 0);
  // Out of range the two queries differ: Use2ndStart gives 0, but IsCompressSample gives true.
  EXPECT_TRUE(none.IsCompressSample(5));

  CStringConverterEnumMSDSROMStereo stereo;
  stereo.Init(true);
  // The list stops at 23 although the table holds an entry 24, so Format(24) is empty.
  EXPECT_EQ(stereo.Range().second, 23);
  EXPECT_EQ(stereo.Format(23), Both("0023:" + Name("Hand Claps 1")));
  EXPECT_EQ(stereo.Format(24), Both(""));
}

TEST(DrumKitListTest, UserKitsThenGMKits) {
  // Records full of spaces, so a kit the test does not name shows 24 blanks after its prefix.
  std::vector<uint8_t> image(48 * CStringConverterEnumDKit::kRecordBytes, ' ');
  std::memcpy(&image[0], "Power Kit", 9);
  // Copies the zero byte as well. It ends the name there, so kit 47 formats as "Last" without the
  // padding that space-filled names keep.
  std::memcpy(&image[47 * CStringConverterEnumDKit::kRecordBytes], "Last\0", 5);
  CStringConverterEnumDKit kits;
  kits.Init(image.data(), 48);
  // The 48 kits of the image come first, then 9 GM kits at 48 to 56. Image kits up to 31 are
  // marked INT, those from 32 on USER.
  EXPECT_EQ(kits.Range(), (std::pair<int32_t, int32_t>(0, 56)));
  EXPECT_EQ(kits.Format(0), Both("000:(INT)" + Name("Power Kit")));
  EXPECT_EQ(kits.Format(31), Both("031:(INT)" + std::string(24, ' ')));
  EXPECT_EQ(kits.Format(32), Both("032:(USER)" + std::string(24, ' ')));
  EXPECT_EQ(kits.Format(47), Both("047:(USER)Last"));
  EXPECT_EQ(kits.Format(48), Both("048:(GM)" + Name("STANDARD")));
  EXPECT_EQ(kits.Format(56), Both("056:(GM)" + Name("SFX")));
  EXPECT_EQ(kits.Format(57), Both(""));
  EXPECT_EQ(kits.Parse("048"), 48);

  // Nine characters, so the two trailing spaces also wipe the end of "Power Kit". Init is not
  // called again: Format reads the image when it runs, so the buffer must outlive the converter's
  // use.
  std::memcpy(&image[0], "Renamed  ", 9);  // a rename shows at once
  EXPECT_EQ(kits.Format(0), Both("000:(INT)" + Name("Renamed")));
}

TEST(ArpPatternListTest, PresetsThenUserPatterns) {
  std::vector<uint8_t> image(640 * CStringConverterEnumArppat::kRecordBytes, ' ');
  std::memcpy(&image[0], "Mine", 4);
  CStringConverterEnumArppat patterns;
  patterns.Init(image.data(), 640);
  // Five presets come first, so user pattern n is entry n + 5: U511 is entry 516, the last one
  // marked INT, and U639 is entry 644.
  EXPECT_EQ(patterns.Range(), (std::pair<int32_t, int32_t>(0, 644)));
  EXPECT_EQ(patterns.Format(0), Both("P0:" + Name("UP")));
  EXPECT_EQ(patterns.Format(4), Both("P4:" + Name("RANDOM")));
  EXPECT_EQ(patterns.Format(5), Both("U000(INT):" + Name("Mine")));
  EXPECT_EQ(patterns.Format(516), Both("U511(INT):" + std::string(24, ' ')));
  EXPECT_EQ(patterns.Format(517), Both("U512(USER):" + std::string(24, ' ')));
  EXPECT_EQ(patterns.Format(644), Both("U639(USER):" + std::string(24, ' ')));
  EXPECT_EQ(patterns.Format(645), Both(""));
  EXPECT_EQ(patterns.Parse("u512"), 517);

  CStringConverterEnumArppat presetsOnly;
  // A null image leaves only the five presets, even with a count of 640.
  presetsOnly.Init(nullptr, 640);
  EXPECT_EQ(presetsOnly.Range().second, 4);
}

TEST(MidiChannelListTest, MarksTheGlobalChannel) {
  CStringConverterEnumCombiMIDICh channels;
  channels.Init("Gch");
  CStringConverterEnumCombiMIDICh plain;
  // Set after both converters exist, and both follow it: the channel is read when Format runs, not
  // kept by Init.
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
  EXPECT_EQ(channels.Range(), (std::pair<int32_t, int32_t>(0, 16)));
  EXPECT_EQ(channels.Format(0), Both("1G"));
  EXPECT_EQ(channels.Format(1), Both("2"));
  // The length is given because a string built from the literal alone would stop at the first
  // zero: 14 characters, a zero, 3 characters and a zero make 19.
  EXPECT_EQ(channels.Format(16), std::string("Global Channel\0Gch\0", 19));
  EXPECT_EQ(plain.Format(16), Both("Global Channel"));
  EXPECT_EQ(channels.Format(17), Both(""));
  EXPECT_EQ(channels.Parse("1"), 0);  // "1G", "10" ... all prefixes: the first wins

  // 18 marks entry 2, which is 18 modulo 16, and the G leaves entry 0.
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(18);
  EXPECT_EQ(channels.Format(2), Both("3G"));
  EXPECT_EQ(plain.Format(2), Both("3G"));
  EXPECT_EQ(channels.Format(0), Both("1"));
  EXPECT_EQ(channels.Parse("1"), 0);
  // Matches "3G" by its start.
  EXPECT_EQ(channels.Parse("3"), 2);
  EXPECT_EQ(channels.Parse("global"), 16);
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

// The entries of a converter whose long text, or whose short text where it
// differs from the long one, does not parse back to the entry.
struct Unparsed {
  std::vector<int32_t> byLong, byShort;
};

// Collects failures over the inclusive range instead of asserting, so a caller can also expect
// certain entries to fail, as MidiChannels does with 16.
Unparsed RoundTrip(const IStringConverter& converter) {
  Unparsed unparsed;
  const auto [first, last] = converter.Range();
  for (int32_t value = first; value <= last; ++value) {
    const std::string both = converter.Format(value);
    // c_str() ends at the first zero, which cuts out the long text.
    const std::string longText = both.c_str();
    // The short text starts one past that zero: in "Global Channel\0Gch\0" at 14 + 1 = 15. Format
    // must include the zero after the long text, or this pointer would leave the string.
    const std::string shortText = both.c_str() + longText.size() + 1;
    if (converter.Parse(longText.c_str()) != value) unparsed.byLong.push_back(value);
    // Equal texts are skipped, as the line above has already tested them.
    if (shortText != longText && converter.Parse(shortText.c_str()) != value)
      unparsed.byShort.push_back(value);
  }
  return unparsed;
}

TEST(SpecialListRoundTrip, SampleLists) {
  // In the pass with false the stereo list has one entry, so only its entry 0 is tried.
  for (bool drums : {false, true}) {
    CStringConverterEnumMSDSROMMono mono;
    mono.Init(drums);
    const Unparsed unparsed = RoundTrip(mono);
    EXPECT_EQ(unparsed.byLong, std::vector<int32_t>{}) << "drums " << drums;
    EXPECT_EQ(unparsed.byShort, std::vector<int32_t>{}) << "drums " << drums;

    CStringConverterEnumMSDSROMStereo stereo;
    stereo.Init(drums);
    const Unparsed stereoUnparsed = RoundTrip(stereo);
    EXPECT_EQ(stereoUnparsed.byLong, std::vector<int32_t>{}) << "stereo samples " << drums;
    EXPECT_EQ(stereoUnparsed.byShort, std::vector<int32_t>{}) << "stereo samples " << drums;
  }
}

// User names that repeat, are blank, empty, a prefix of another or a GM kit's
// name: the numbering prefix still tells every entry apart.
TEST(SpecialListRoundTrip, DrumKits) {
  // 34 kits and 9 GM kits make 43 entries, so the last one is 42.
  constexpr uint32_t kKits = 34;  // internal kits and two user kits
  std::vector<uint8_t> image(kKits * CStringConverterEnumDKit::kRecordBytes, ' ');
  // "power kit" is here because Parse ignores case: without the number in front it could not be
  // told from "Power Kit".
  const char* const names[] = {"Power Kit", "Power", "Power", "STANDARD", "power kit"};
  const auto kit = [&](uint32_t i) { return &image[i * CStringConverterEnumDKit::kRecordBytes]; };
  for (uint32_t i = 0; i < std::size(names); ++i)
    std::memcpy(kit(i), names[i], std::strlen(names[i]));
  // Zeros over the 24 name bytes make an empty name, unlike the blank names of the untouched
  // records.
  std::memset(kit(32), 0, 24);
  std::memcpy(kit(33), "Power", 5);
  CStringConverterEnumDKit kits;
  kits.Init(image.data(), kKits);
  ASSERT_EQ(kits.Range().second, 42);
  const Unparsed unparsed = RoundTrip(kits);
  EXPECT_EQ(unparsed.byLong, std::vector<int32_t>{});
  EXPECT_EQ(unparsed.byShort, std::vector<int32_t>{});
}

TEST(SpecialListRoundTrip, ArpeggioPatterns) {
  std::vector<uint8_t> image(640 * CStringConverterEnumArppat::kRecordBytes, ' ');
  // User pattern 0 then reads "U000(INT):UP" against the preset's "P0:UP".
  std::memcpy(&image[0], "UP", 2);  // a preset's name
  std::memcpy(&image[1 * CStringConverterEnumArppat::kRecordBytes], "Mine", 4);
  // The same name as pattern 1 but beyond 511, so the two texts differ in the number and in INT or
  // USER.
  std::memcpy(&image[600 * CStringConverterEnumArppat::kRecordBytes], "Mine", 4);
  CStringConverterEnumArppat patterns;
  patterns.Init(image.data(), 640);
  const Unparsed unparsed = RoundTrip(patterns);
  EXPECT_EQ(unparsed.byLong, std::vector<int32_t>{});
  EXPECT_EQ(unparsed.byShort, std::vector<int32_t>{});
}

// Parse reads long texts only, so the short text of "Global Channel" ("Gch")
// selects nothing and gives entry 0; every other short text is its long text.
TEST(SpecialListRoundTrip, MidiChannels) {
  CStringConverterEnumCombiMIDICh named;
  named.Init("Gch");
  CStringConverterEnumCombiMIDICh plain;
  // Moves the G over all 16 channels. A plain "1" begins several texts, but entry 0 comes before
  // "10" to "16" and so still parses back.
  for (int32_t global = 0; global < 16; ++global) {
    SCOPED_TRACE(global);
    CStringConverterEnumCombiMIDICh::SetGlobalChannel(global);
    const Unparsed unparsedNamed = RoundTrip(named);
    EXPECT_EQ(unparsedNamed.byLong, std::vector<int32_t>{});
    // Only entry 16 has a short text that differs from its long one, so it is the only one the
    // short pass can report.
    EXPECT_EQ(unparsedNamed.byShort, std::vector<int32_t>{16});
    EXPECT_EQ(named.Parse("Gch"), 0);
    const Unparsed unparsedPlain = RoundTrip(plain);
    EXPECT_EQ(unparsedPlain.byLong, std::vector<int32_t>{});
    EXPECT_EQ(unparsedPlain.byShort, std::vector<int32_t>{});
  }
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

}  // namespace

// Display texts of chosen rows of every family of effect types, as the
// effect page shows them.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

#include "catalogue/FxCatalogue.h"
#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/StringConverter.h"
#include "tests/catalogue/FxRows.h"

namespace {

using fxrows::kModel;
using fxrows::Row;

// The long text of a value (a list position for enumerated rows).
std::string Show(uint32_t type, int32_t id, int32_t value) {
  // The formatted string holds the long text, a null character and then the short text. Going
  // through c_str() cuts it at the first null.
  return Row(type, id).converter->Format(value).c_str();
}

// Steps over the long text and its null to reach the short text, as in "AZURE CAB", null, "AZURE".
// Meant for rows whose converter supplies both parts. The local string keeps the characters alive
// until the result has been built.
std::string ShowShort(uint32_t type, int32_t id, int32_t value) {
  const std::string both = Row(type, id).converter->Format(value);
  return both.c_str() + std::strlen(both.c_str()) + 1;
}

// Takes off trailing spaces only, so padding inside or before the text still shows up in a
// comparison. An empty string stays empty.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(FxDisplay, DynamicsAndEqualisers) {
  EXPECT_EQ(Show(1, 9, 0), "Dry");
  // Between the two named ends the text is the value and its remainder to 100.
  EXPECT_EQ(Show(1, 9, 30), "30:70");
  EXPECT_EQ(Show(1, 9, 100), "Wet");
  // These rows count in halves: -30 is -15.0, and 1 is +0.5 with an explicit plus sign.
  EXPECT_EQ(Show(1, 4, -30), "-15.0");
  EXPECT_EQ(Show(1, 4, 1), "+0.5");
  EXPECT_EQ(Show(1, 12, 1), "Mid-Low");
  EXPECT_EQ(Show(3, 1, 0), "1.0:1");
  // The ratio scale is not linear: 25 steps of 0.1 above 1.0 give 3.5, but 100 already gives 20.0,
  // and 131 stands for infinity.
  EXPECT_EQ(Show(3, 1, 25), "3.5:1");
  EXPECT_EQ(Show(3, 1, 100), "20.0:1");
  EXPECT_EQ(Show(3, 1, 131), "Inf:1");
  EXPECT_EQ(Show(3, 5, -39), "-Inf");
  EXPECT_EQ(Show(3, 5, 5), "+5");
  // 4 and 50 both fit 20 Hz a step, while 200 reads 12 kHz, so the steps widen higher up.
  EXPECT_EQ(Show(3, 10, 4), "80");
  EXPECT_EQ(Show(3, 10, 50), "1.00k");
  EXPECT_EQ(Show(3, 10, 200), "12.00k");
  EXPECT_EQ(Show(3, 0, 3), "L/R Individually");
}

TEST(FxDisplay, WahsFiltersAndModulators) {
  // Type 13 after a type change: Type 1, Mode 1 and Pedal Source 10.
  EXPECT_EQ(Show(13, 0, 1), "QW-2");
  EXPECT_EQ(Show(13, 3, 1), "Auto");
  // The untrimmed text is kept because its padded width is checked as well.
  const std::string source = Show(13, 4, 10);
  EXPECT_EQ(Trimmed(source), "JS+Y: #01");
  EXPECT_EQ(source.size(), 23u);
  EXPECT_EQ(Show(17, 11, 1), "I");
  EXPECT_EQ(Show(14, 19, -100), "-Wet");
  // The value is a tempo in hundredths, so 12000 reads 120.00, and 3999, just under 40.00, reads
  // MIDI.
  EXPECT_EQ(Show(11, 11, 3999), "MIDI");
  EXPECT_EQ(Show(11, 11, 12000), "120.00");
  EXPECT_EQ(Show(11, 7, 100), "2.00");
  // The \x1C and \r are characters of the display text itself and have to match exactly.
  EXPECT_EQ(Show(11, 12, 6), "\x1C  \r (1/4)");
}

TEST(FxDisplay, DriveAmplifierAndPreampModels) {
  EXPECT_EQ(Row(21, 4).max, 9);
  EXPECT_EQ(Row(22, 4).max, 11);
  EXPECT_EQ(Show(21, 4, 6), "AZURE CAB");
  EXPECT_EQ(ShowShort(21, 4, 6), "AZURE");
  // Here the short text is still the ten-character name, whereas "LARCH CAB" below is cut to
  // "LARCH C".
  EXPECT_EQ(ShowShort(21, 4, 5), "INDIGO CAB");
  EXPECT_EQ(Show(24, 3, 4), "VALVE2");
  EXPECT_EQ(Show(24, 13, 7), "LARCH CAB");
  EXPECT_EQ(ShowShort(24, 13, 7), "LARCH C");
  // Thru lies at opposite ends in these two rows: at 0 in row 3 and at 101 in row 4.
  EXPECT_EQ(Show(26, 3, 0), "Thru");
  EXPECT_EQ(Show(26, 3, 13), "42");
  EXPECT_EQ(Show(26, 4, 101), "Thru");
  EXPECT_EQ(Show(28, 3, 2), "Percussion Condenser");
  EXPECT_EQ(ShowShort(28, 3, 2), "Perc. Condenser");
}

TEST(FxDisplay, PhasersTremolosAndRingModulator) {
  // The resonator's pitch rows store note codes from 81.
  const SParamDesc& pitch = Row(36, 6);
  std::array<uint8_t, FX_BLOCK_SIZE> block{};
  std::memcpy(block.data(), VINITCHUNK_FX[36], FX_BLOCK_SIZE);
  const IAccessorI* acc = dynamic_cast<const IAccessorI*>(pitch.accessor);
  acc->PutRaw(block.data(), pitch.offset, 93);
  // The accessor turns the stored code into a list position: 93 - 81 = 12.
  EXPECT_EQ(acc->Get(block.data(), pitch.offset), 12);
  EXPECT_EQ(Show(36, 6, 12), "A7");
  EXPECT_EQ(Row(36, 6).max, 26);
  // This mix moves in steps of two percent, so 10 reads 20:80 and -50 is already fully wet.
  EXPECT_EQ(Show(41, 15, -50), "-Wet");
  EXPECT_EQ(Show(41, 15, 10), "20:80");
  EXPECT_EQ(Show(41, 15, 25), "50:50");
  // One step is 0.02: 5 gives 0.10 and 100 gives 2.00.
  EXPECT_EQ(Show(30, 0, 5), "0.10");
  EXPECT_EQ(Show(30, 0, 100), "2.00");
}

TEST(FxDisplay, EqualiserCompressorAndLimiterChains) {
  EXPECT_EQ(Row(44, 15).max, 2);
  EXPECT_EQ(Show(44, 15, 2), "LFO");
  // Steps of 10 Hz from a base of 50: 50 + 95 * 10 = 1000 and 50 + 495 * 10 = 5000.
  EXPECT_EQ(Show(43, 4, 95), "1.00k");
  EXPECT_EQ(Show(43, 4, 495), "5.00k");
  EXPECT_EQ(Show(48, 9, 3), "1.0");
}

TEST(FxDisplay, ExciterDriveWahAndDecimatorChains) {
  EXPECT_EQ(Row(61, 1).max, 4);
  // Position 4 lies beyond the stored maximum of 2 and is in range only because completion takes
  // the list's length.
  EXPECT_EQ(Show(61, 1, 4), "Down");
  EXPECT_EQ(Show(61, 1, 0), "Triangle");
}

TEST(FxDisplay, OrganRotaryChorusAndEnsemble) {
  EXPECT_EQ(Show(63, 11, 0), "Rotor");
  // Only the ends of a balance row have names; the middle is shown as a plain number.
  EXPECT_EQ(Show(63, 11, 50), "50");
  EXPECT_EQ(Show(63, 11, 100), "Horn");
  EXPECT_EQ(Show(62, 5, 0), "Vib");
  EXPECT_EQ(Show(62, 5, 30), "30:70");
  EXPECT_EQ(Show(62, 5, 100), "Cho");
  EXPECT_EQ(Show(69, 1, 50), "50");
  // The scale follows the value at 50 but has grown coarser by 101, which reads 110.
  EXPECT_EQ(Show(69, 1, 101), "110");
  EXPECT_EQ(Show(64, 10, 115), "25.0");
}

TEST(FxDisplay, FlangersVibratoAndDoppler) {
  EXPECT_EQ(Row(72, 15).min, -100);
  EXPECT_EQ(Show(72, 15, -100), "-Wet");
  // The sign of a negative mix goes in front of the pair, and the two shares still add up to 100.
  EXPECT_EQ(Show(72, 15, -30), "-30:70");
  EXPECT_EQ(Show(72, 15, 0), "Dry");
  EXPECT_EQ(Show(72, 0, 99), "9.9");
  // Up to 99 a step is a tenth; 140 reading 50.0 shows the larger steps above that.
  EXPECT_EQ(Show(72, 0, 140), "50.0");
  EXPECT_EQ(Show(77, 7, 300), "30.0");
}

TEST(FxDisplay, PitchEffectsAndChorusFlangerChains) {
  EXPECT_EQ(Show(80, 0, 1), "Medium");
  EXPECT_EQ(Show(80, 0, 2), "Fast");
  // Both samples equal the value less 65: 75 gives 10.0 and 1415 gives 1350.0.
  EXPECT_EQ(Show(82, 13, 75), "10.0");
  EXPECT_EQ(Show(82, 13, 1415), "1350.0");
}

TEST(FxDisplay, Delays) {
  EXPECT_EQ(Show(89, 0, 350), "350");
  // This row counts in tenths, while the row of type 89 above counts in whole units.
  EXPECT_EQ(Show(90, 0, 2000), "200.0");
  EXPECT_EQ(Show(95, 8, 0), "L");
  EXPECT_EQ(Show(95, 8, 100), "R");
}

TEST(FxDisplay, TempoSynchronisedDelays) {
  // The lowest tempo differs by type: type 98 shows MIDI up to 5499, type 99 only up to 3999.
  EXPECT_EQ(Show(98, 0, 5499), "MIDI");
  EXPECT_EQ(Show(98, 0, 5500), "55.00");
  EXPECT_EQ(Show(99, 0, 3999), "MIDI");
  EXPECT_EQ(Show(99, 0, 4000), "40.00");
  EXPECT_EQ(Show(99, 0, 30000), "300.00");
  EXPECT_EQ(Show(99, 11, 0), "----");
  EXPECT_EQ(Show(99, 11, 1), "OVER!");
  EXPECT_EQ(Row(99, 2).max, 1);
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the 3 would become part of it.
  EXPECT_EQ(Show(99, 2, 1), "\x1A" "3\r (1/24)");
  EXPECT_EQ(Row(98, 2).max, 20);
  EXPECT_EQ(Show(98, 2, 14), "\x1A \x1A \x1A \x1A");
}

TEST(FxDisplay, ReverbsAndDelayChains) {
  EXPECT_EQ(Show(105, 0, 30), "3.0");
  EXPECT_EQ(Show(113, 1, 132), "420");
  EXPECT_EQ(Show(114, 13, 3500), "350.0");
}

TEST(FxDisplay, DoubleSizeEffects) {
  // Ten per step: 144 gives 540, in line with 132 giving 420 in type 113 and 155 giving 650 in
  // type 132.
  EXPECT_EQ(Show(134, 1, 144), "540");
  EXPECT_STREQ(Row(134, 2).name, "Pre Dly");
  EXPECT_STREQ(Row(113, 2).name, "Pre Delay");
  EXPECT_EQ(Row(123, 3).max, 15);
  EXPECT_EQ(Show(123, 3, 15), "CEDAR QUAD");
  EXPECT_EQ(Row(128, 3).max, 2);
  EXPECT_EQ(Show(128, 3, 2), "HARBOR CROWN");
  EXPECT_EQ(Show(132, 16, 3), "Off->On(dm)");
  EXPECT_EQ(Show(132, 4, 155), "650");
}

TEST(FxDisplay, SelectorListsAreTheCataloguesLongLists) {
  // Kind 7 is kept for the modulation sources, the base notes, the rhythm
  // patterns and the resonator's notes.
  const std::set<int32_t> sizes{38, 10, 2, 21, 27};
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
    CParamTable* table = CParamTable::GetInstance(Z52407::TABLEARRAY_FX[t], kModel);
    for (uint32_t i = 0; i < table->GetCount(); ++i) {
      const SParamDesc& d = *table->GetAt(i);
      if (d.ptype != 7) continue;
      // Lists start at position 0, so the completed maximum plus one is the number of items: 37
      // gives 38 sources, 26 gives 27 notes.
      EXPECT_TRUE(sizes.count(d.max + 1)) << "type " << t << " id " << d.id << ": " << d.max + 1;
    }
  }
}

TEST(FxDisplay, ModulationSourcesArePaddedTo23Characters) {
  const SParamDesc& source = Row(1, 7);
  // The loop below runs to a fixed 37, so the test stops here if the list has another length.
  ASSERT_EQ(source.max, 37);
  for (int32_t v = 0; v <= 37; ++v) EXPECT_EQ(Show(1, 7, v).size(), 23u) << v;
  EXPECT_EQ(Trimmed(Show(1, 7, 0)), "Off");
  EXPECT_EQ(Trimmed(Show(1, 7, 37)), "Tempo");
}

}  // namespace

// Record operations: effect sizes, the slots' type rules and lists, copying
// an effect set, the drum-kit and pattern views, and the envelope and LFO
// conversions.

#include "sections/SoundRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "sections/ProgramLayouts.h"

using namespace Z52407;

namespace {

// Most checks fill records with marker bytes, run one operation and look at fixed offsets, so that
// a byte taken from the wrong place or written outside the target shows. Effect types run through
// the first tests: a type's size and its slot decide what ValidCopy and SetFX accept, and the type
// lists must agree with those rules. The last test passes each conversion through Converted, whose
// result shows for every destination byte where it came from or that it was left alone.
TEST(SoundRecords, EffectSizes) {
  struct Case { eFxType type; int32_t size; };
  for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{120, 1}, Case{121, 2}, Case{134, 2},
                        Case{135, 0}}) {
    EXPECT_EQ(c.size, GetFXSize(c.type)) << c.type;
  }
}

TEST(SoundRecords, SlotsTakeTheirTypes) {
  struct Case { int32_t type; int32_t slot; bool valid; };
  // The cases sit on both sides of each limit: IFX1 takes single types up to 63 where the other
  // inserts and TFX stop at 61, and double ones up to 131 where IFX4 is tried at 130. IFX5, MFX2
  // and TFX take no double type. Slots -1 and 8 are outside the range, so even type 0 is refused.
  const Case cases[] = {
      {62, eFX_IFX1, true},  {62, eFX_IFX2, false}, {63, eFX_IFX1, true},  {64, eFX_IFX1, false},
      {61, eFX_IFX2, true},  {61, eFX_IFX5, true},  {61, eFX_TFX, true},   {62, eFX_TFX, false},
      {120, eFX_IFX1, false}, {121, eFX_IFX1, true}, {131, eFX_IFX1, true}, {132, eFX_IFX1, false},
      {130, eFX_IFX4, true}, {131, eFX_IFX2, false}, {121, eFX_IFX5, false},
      {87, eFX_MFX1, true},  {88, eFX_MFX1, false}, {121, eFX_MFX1, true}, {134, eFX_MFX1, true},
      {120, eFX_MFX2, true}, {121, eFX_MFX2, false}, {121, eFX_TFX, false},
      {0, -1, false},        {0, 8, false},         {0, eFX_TFX, true},
      {135, eFX_MFX1, false}, {255, eFX_MFX1, false},
  };
  for (const Case& c : cases) {
    CHUNK_FXSET set{};
    set.type = static_cast<uint8_t>(c.type);
    EXPECT_EQ(c.valid, set.ValidCopy(c.slot)) << "type " << c.type << " slot " << c.slot;
  }
}

TEST(SoundRecords, EffectTypeListsPerModeAndSlot) {
  const SFxTypeList* mfx2 = GetFxTypeList(4, 0x1A01);
  ASSERT_NE(nullptr, mfx2);
  EXPECT_EQ(1, mfx2->valid[0]);
  EXPECT_EQ(1, mfx2->valid[120]);
  EXPECT_EQ(0, mfx2->valid[121]);
  // A lookup needs both mode and id to match: 0x400 has a list in mode 2 but none in mode 3.
  EXPECT_EQ(nullptr, GetFxTypeList(2, 0x1500));
  EXPECT_EQ(nullptr, GetFxTypeList(3, 0x400));
  std::set<std::pair<int32_t, int32_t>> keys;
  for (const SFxTypeList& row : TABLE_FxValidList) {
    keys.insert({row.mode, row.id});
    // Addresses are compared, not contents. If two rows had the same mode and id, the lookup would
    // return one of them for both and this would fail for the other.
    EXPECT_EQ(&row, GetFxTypeList(row.mode, row.id));
  }
  EXPECT_EQ(24u, keys.size());
  // The same slot rules as ValidCopy, slot by slot.
  const int32_t programIds[] = {0x400, 0x401, 0x402, 0x403, 0x404, 0xA00, 0xA01, 0xD00};
  // The slot number is the index into programIds, so the ids must stand in slot order.
  for (int32_t slot = 0; slot < kFxSlotCount; ++slot) {
    const SFxTypeList* list = GetFxTypeList(2, programIds[slot]);
    ASSERT_NE(nullptr, list);
    for (int32_t type = 0; type <= kLastFxType; ++type) {
      CHUNK_FXSET set{};
      set.type = static_cast<uint8_t>(type);
      EXPECT_EQ(set.ValidCopy(slot), list->valid[type] == 1) << slot << " " << type;
    }
  }
}

TEST(SoundRecords, SetFXCopiesTheSlotsOwnLength) {
  auto program = std::make_unique<CHUNK_PROG>();
  std::memset(program->bytes, 0xEE, sizeof(program->bytes));
  CHUNK_FXSET set;
  std::memset(&set, 0x11, sizeof(set));
  // A type every slot below accepts, so only the copied length differs between the cases.
  set.type = 5;
  struct Case { int32_t slot; uint32_t offset, length; };
  for (const Case& c : {Case{eFX_IFX3, 176, 76}, Case{eFX_MFX1, 404, 68}, Case{eFX_MFX2, 472, 72},
                        Case{eFX_TFX, 544, 72}}) {
    // Refilled for each case; otherwise the bytes of the slot copied before would be taken for an
    // overrun.
    std::memset(program->bytes, 0xEE, sizeof(program->bytes));
    EXPECT_EQ(1, program->SetFX(c.slot, &set));
    EXPECT_EQ(program->bytes + c.offset, reinterpret_cast<uint8_t*>(program->GetFX(c.slot)));
    EXPECT_EQ(0xEE, program->bytes[c.offset - 1]) << c.slot;
    EXPECT_EQ(0x11, program->bytes[c.offset + c.length - 1]) << c.slot;
    // The slots lie end to end and differ in length. MFX1 ends at 404 + 68 = 472, where MFX2
    // begins, so copying 72 bytes into it would damage the first four of MFX2.
    EXPECT_EQ(0xEE, program->bytes[c.offset + c.length]) << "the neighbour of slot " << c.slot;
  }
  set.type = 62;  // only IFX1 takes it
  std::memset(program->bytes, 0xEE, sizeof(program->bytes));
  EXPECT_EQ(0, program->SetFX(eFX_IFX2, &set));
  // A refused type must write nothing: byte 100, 76 bytes before IFX3, still has its marker.
  EXPECT_EQ(0xEE, program->bytes[100]);
  EXPECT_EQ(1, program->SetFX(eFX_IFX1, &set));
  EXPECT_EQ(0, program->SetFX(8, &set));
  EXPECT_EQ(0, program->SetFX(eFX_IFX1, nullptr));
  EXPECT_EQ(nullptr, program->GetFX(-1));
  EXPECT_EQ(nullptr, program->GetFX(8));
  auto combi = std::make_unique<CHUNK_COMBI>();
  EXPECT_EQ(combi->bytes + 544, reinterpret_cast<uint8_t*>(combi->GetFX(eFX_TFX)));
}

TEST(SoundRecords, DrumKitBusSelectAndPatternSteps) {
  auto kit = std::make_unique<CHUNK_DRUMKIT>();
  std::memset(kit->bytes, 0, sizeof(kit->bytes));
  // Only the low part of the byte counts, so 0xF3 reads 3. Keys are 68 bytes apart, which puts key
  // 127 at 85 + 8636 = 8721.
  kit->bytes[85] = 0xF3;
  kit->bytes[85 + 68 * 127] = 0x05;
  EXPECT_EQ(3, kit->GetBusSelect(0));
  EXPECT_EQ(5, kit->GetBusSelect(127));
  // The first and last keys hold 3 and 5, so 0 shows that an index outside the range is refused
  // and not moved to the nearest key.
  EXPECT_EQ(0, kit->GetBusSelect(-1));
  EXPECT_EQ(0, kit->GetBusSelect(128));
  auto pattern = std::make_unique<CHUNK_ARPPATTERN>();
  EXPECT_EQ(pattern->bytes + 40, pattern->Step(0));
  // Steps are 8 bytes long and start at 40: 40 + 47 * 8 = 416 for the last one.
  EXPECT_EQ(pattern->bytes + 416, pattern->Step(47));
  EXPECT_EQ(nullptr, pattern->Step(48));
  EXPECT_EQ(nullptr, pattern->Step(-1));
}

// Destination bytes after a conversion from source bytes 0x40 + i (0x80 + i
// for the pitch envelope's signed levels): -1 keeps the old 0xEE.
template <class D, class S, class Op>
std::vector<int> Converted(Op op, uint8_t firstSource = 0x40) {
  D destination;
  std::memset(&destination, 0xEE, sizeof(D));
  S source;
  // Each source byte tells its own offset: with the default start, 0x4B in a result is source byte
  // 11. The source must stay shorter than 175 bytes, or its byte 174 would be 0xEE and pass for
  // one that was not written.
  for (size_t i = 0; i < sizeof(S); ++i) source.bytes[i] = static_cast<uint8_t>(firstSource + i);
  op(destination, source);
  std::vector<int> out;
  for (uint8_t b : destination.bytes) out.push_back(b == 0xEE ? -1 : b);
  return out;
}

TEST(ProgramLayouts, EnvelopeAndLFOConversions) {
  auto pitchFromFilter = Converted<CHUNK_PROGCOMMON, CHUNK_FILTEREG>(
      [](CHUNK_PROGCOMMON& d, const CHUNK_FILTEREG& s) { d.SetPitchEG(s); });
  // Source byte 10 (0x4A) has no place in the pitch envelope and is left out, and four bytes
  // without a source become 0. The bytes at 27 and 54, on either side of the envelope, must keep
  // their old value.
  const std::vector<int> pitchEG(pitchFromFilter.begin() + 28, pitchFromFilter.begin() + 54);
  EXPECT_EQ((std::vector<int>{0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4B, 0x4C, 0x40, 0x41, 0x42,
                              0x43, 0x4D, 0x4E, 0x4F, 0x50, 0, 0, 0, 0, 0x51, 0x52, 0x53, 0x54,
                              0x60, 0x61}),
            pitchEG);
  EXPECT_EQ(-1, pitchFromFilter[27]);
  EXPECT_EQ(-1, pitchFromFilter[54]);

  auto lfo = Converted<CHUNK_PROGCOMMON, CHUNK_LFO>(
      [](CHUNK_PROGCOMMON& d, const CHUNK_LFO& s) { d.SetCommonLFO(s); });
  EXPECT_EQ((std::vector<int>{0x48, 0x49, -1, -1, 0x4C, 0x4D, -1, -1, 0x50, 0x51, -1, -1, 0x54,
                              0x55, -1, -1, 0x40, 0x41, -1, 0x43, 0x44, 0x45, 0}),
            std::vector<int>(lfo.begin() + 56, lfo.begin() + 79));

  // Runs the opposite way to the conversion above: the four groups that began the common LFO now
  // follow its later bytes, from 76 + 8 = 84 on. Its byte 18, which that conversion left
  // unwritten, is not read here, and 0 is stored in its place.
  auto lfo2 = Converted<CHUNK_SINGLEPCMOSC, CHUNK_COMMONLFO>(
      [](CHUNK_SINGLEPCMOSC& d, const CHUNK_COMMONLFO& s) { d.SetLFO2(s); });
  EXPECT_EQ((std::vector<int>{0x50, 0x51, 0, 0x53, 0x54, 0x55, 0, 0, 0x40, 0x41, -1, -1, 0x44,
                              0x45, -1, -1, 0x48, 0x49, -1, -1, 0x4C, 0x4D, -1, -1, 0, 0}),
            std::vector<int>(lfo2.begin() + 76, lfo2.begin() + 102));
  EXPECT_EQ(-1, lfo2[48]) << "LFO 1 untouched";

  // Starting at 0x7E makes the first two source bytes positive and the following ones negative as
  // signed values. An expected 0x81 is therefore source byte 3, moved unchanged.
  auto ampFromPitch = Converted<CHUNK_SINGLEPCMOSC, CHUNK_PITCHEG>(
      [](CHUNK_SINGLEPCMOSC& d, const CHUNK_PITCHEG& s) { d.SetAmpEG(s); }, 0x7E);
  EXPECT_EQ((std::vector<int>{0x7E, 0x7F, 0, 0x81, 0, 0x83, 0, 0x84, 0x86, 0x87, 0x88, 0x89,
                              0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0, 0, 0, 0, 0, -1,
                              0, 0, 0, 0, 0, 0x96, 0x97}),
            std::vector<int>(ampFromPitch.begin() + 280, ampFromPitch.begin() + 313));

  auto ampFromFilter = Converted<CHUNK_SINGLEPCMOSC, CHUNK_FILTEREG>(
      [](CHUNK_SINGLEPCMOSC& d, const CHUNK_FILTEREG& s) { d.SetAmpEG(s); });
  EXPECT_EQ(0x44, ampFromFilter[280]);
  EXPECT_EQ(0x40, ampFromFilter[288]);
  EXPECT_EQ(0x59, ampFromFilter[304]);
  EXPECT_EQ(-1, ampFromFilter[305]);
  EXPECT_EQ(0x61, ampFromFilter[312]);

  // Undoes the exchange checked just before: filter byte 4 went to amplifier byte 0 and filter
  // byte 0 to byte 8, and here amplifier bytes 8 and 0 return to filter bytes 0 and 4.
  auto filterFromAmp = Converted<CHUNK_SINGLEPCMOSC, CHUNK_AMPEG>(
      [](CHUNK_SINGLEPCMOSC& d, const CHUNK_AMPEG& s) { d.SetFilterEG(s); });
  EXPECT_EQ(0x48, filterFromAmp[216]);
  EXPECT_EQ(0x40, filterFromAmp[220]);
  EXPECT_EQ(0, filterFromAmp[228]);
  EXPECT_EQ(0x60, filterFromAmp[249]);

  auto filterFromPitch = Converted<CHUNK_SINGLEPCMOSC, CHUNK_PITCHEG>(
      [](CHUNK_SINGLEPCMOSC& d, const CHUNK_PITCHEG& s) { d.SetFilterEG(s); });
  // The 0 at index 10 is the filter byte that the pitch envelope has no counterpart for, the same
  // one that was left out in the other direction.
  EXPECT_EQ((std::vector<int>{0x48, 0x49, 0x4A, 0x4B, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0,
                              0x46, 0x47, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0x58, 0x59}),
            std::vector<int>(filterFromPitch.begin() + 216, filterFromPitch.begin() + 250));

  auto pitchFromAmp = Converted<CHUNK_PROGCOMMON, CHUNK_AMPEG>(
      [](CHUNK_PROGCOMMON& d, const CHUNK_AMPEG& s) { d.SetPitchEG(s); });
  // Amplifier byte 7 goes to pitch byte 6, the reverse of the move above, where pitch byte 6
  // (0x84) landed at index 7.
  EXPECT_EQ(0x47, pitchFromAmp[28 + 6]);
  EXPECT_EQ(0, pitchFromAmp[28 + 7]);
  EXPECT_EQ(0x50, pitchFromAmp[28 + 20]);
  EXPECT_EQ(0x60, pitchFromAmp[28 + 25]);
}

}  // namespace

// The arpeggio-pattern record. The header is written out; the entries of
// step 0 are repeated for every step with id + 256 s and byte + 8 s.

#include <array>
#include <vector>

#include "sections/ArpPatternTable.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"

namespace {

constexpr char FMTSTR_ARP_GATE_STEP[] = "0\tOff\n0~100\t%03.0f%%,v\n101\tLegato";
constexpr char FMTSTR_ARP_STEP_VELOCITY[] = "1~127\t%03.0f,v\n128\tKey";

constexpr uint32_t kHeaderEntries = 20;
constexpr uint32_t kStepEntries = 17;
constexpr uint32_t kArpPatternEntries = kHeaderEntries + ARPPATTERN_STEPS * kStepEntries;

constexpr SParamDesc HEADER_ROWS[kHeaderEntries] = {
  //                 id kind acc off from to def min max init  flags  format
    ParamRow(ARPPATTERN_ID_AB, 6, 2, 0, 0, 7, 0, 0, 0, 0, 0x010, "0\tA\n1\tB"),
    ParamRow(kNameParamId,  4, 31,  0, 0, 0, 0, 0,  0, 0, 0x000, ""),
    ParamRow(       0x001,  6,  2, 24, 0, 1, 0, 0,  0, 0, 0x000, "0\tUp\n1\tDown\n2\tBoth\n3\tParallel"),
    ParamRow(       0x000,  6,  2, 24, 2, 3, 0, 0,  0, 0, 0x000, "0\tAs Played\n1\tAs Played(Fill)\n2\tRunning Up\n3\tUp&Down"),
    ParamRow(       0x003,  6,  2, 24, 4, 4, 0, 0,  0, 0, 0x000, "0\tNormal\n1\tFixed Note"),
    ParamRow(       0x004,  6,  2, 24, 5, 5, 0, 0,  0, 0, 0x000, "0\tAs Played\n1\tAll Tones"),
    ParamRow(       0x002,  5,  2, 25, 0, 7, 1, 1, 48, 1, 0x000, FMT_UNSIGNED),
    ParamRow(       0x005,  6,  2, 28, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x105,  6,  2, 29, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x205,  6,  2, 30, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x305,  6,  2, 31, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x405,  6,  2, 32, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x505,  6,  2, 33, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x605,  6,  2, 34, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x705,  6,  2, 35, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x805,  6,  2, 36, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0x905,  6,  2, 37, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0xA05,  6,  2, 38, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    ParamRow(       0xB05,  6,  2, 39, 0, 7, 0, 0,  0, 0, 0x000, FMT_NOTENAMES),
    BlankRow(),
};

// Step 0: key offset, gate, velocity, a signed value, the twelve tone switches.
constexpr SParamDesc STEP_ROWS[kStepEntries] = {
  //       id kind acc off from to def  min  max init  flags  format
    ParamRow(0x06, 5, 7, 40, 0, 7, 0, -48,  48, 0, 0x000, FMT_UNSIGNED),
    ParamRow(0x07, 5, 2, 41, 0, 7, 0,   0, 101, 0, 0x000, FMTSTR_ARP_GATE_STEP),
    ParamRow(0x08, 5, 2, 42, 0, 7, 1,   1, 128, 1, 0x000, FMTSTR_ARP_STEP_VELOCITY),
    ParamRow(0x09, 5, 7, 43, 0, 7, 0, -99,  99, 0, 0x000, FMT_UNSIGNED),
    ParamRow(0x0A, 8, 2, 44, 0, 0, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x0B, 8, 2, 44, 1, 1, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x0C, 8, 2, 44, 2, 2, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x0D, 8, 2, 44, 3, 3, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x0E, 8, 2, 44, 4, 4, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x0F, 8, 2, 44, 5, 5, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x10, 8, 2, 44, 6, 6, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x11, 8, 2, 44, 7, 7, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x12, 8, 2, 45, 0, 0, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x13, 8, 2, 45, 1, 1, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x14, 8, 2, 45, 2, 2, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    ParamRow(0x15, 8, 2, 45, 3, 3, 0,   0,   0, 0, 0x000, FMTSTR_DISENA),
    BlankRow(),
};

constexpr std::array<SParamDesc, kArpPatternEntries> BuildTable() {
  std::array<SParamDesc, kArpPatternEntries> table{};
  for (uint32_t i = 0; i < kHeaderEntries; ++i) table[i] = HEADER_ROWS[i];
  for (uint32_t step = 0; step < ARPPATTERN_STEPS; ++step) {
    for (uint32_t i = 0; i < kStepEntries; ++i) {
      SParamDesc row = STEP_ROWS[i];
      if (row.ptype != 0) {
        row.id += static_cast<int32_t>(step * 256);
        row.offset += step * ARPPATTERN_STEP_SIZE;
      }
      table[kHeaderEntries + step * kStepEntries + i] = row;
    }
  }
  return table;
}

constinit const std::array<SParamDesc, kArpPatternEntries> TABLE_ARPPATTERN = BuildTable();

}  // namespace

namespace Z52407 {
const TABLEDESC TABLEDESC_ARPPATTERN = {TABLE_ARPPATTERN.data(), kArpPatternEntries, ARPPATTERN_SIZE};
}  // namespace Z52407

namespace {
// The header and step 0's rows: every step starts with the same values, so a
// new pattern is step 0's bytes repeated, written from these rows instead of
// completing all 836 rows for it.
const TABLEDESC kHeaderAndFirstStep = {TABLE_ARPPATTERN.data(), kHeaderEntries + kStepEntries,
                                       ARPPATTERN_SIZE};

// A new pattern with the given name.
std::vector<uint8_t> NewPattern(const char* name) {
  return CInitChunkBuilder(ARPPATTERN_SIZE)
      .Defaults(kHeaderAndFirstStep)
      .Text(kHeaderAndFirstStep, kNameParamId, name)
      .Repeat(ARPPATTERN_STEP_OFFSET, ARPPATTERN_STEP_SIZE, ARPPATTERN_STEPS)
      .Record();
}

}  // namespace

namespace Z52407 {

const uint8_t* INITCHUNK_ARPPATTERN() {
  static const std::vector<uint8_t> record = NewPattern("ArpeggioPat000");
  return record.data();
}

const uint8_t* VINITCHUNK_ARPPATTERN_ROM() {
  // Name and the direction the preset plays (byte 24, bits 0-1).
  struct SPreset {
    const char* name;
    int32_t direction;
  };
  static constexpr SPreset kPresets[ARPPATTERN_PRESETS] = {
      {"UP", 0}, {"DOWN", 1}, {"ALT1", 2}, {"ALT2", 3}, {"RANDOM", 2}};
  static const std::vector<uint8_t> records = [] {
    std::vector<uint8_t> all;
    for (const SPreset& preset : kPresets) {
      const std::vector<uint8_t> one = CInitChunkBuilder(ARPPATTERN_SIZE)
                                           .Bytes(0, NewPattern(preset.name).data(), ARPPATTERN_SIZE)
                                           .Value(kHeaderAndFirstStep, 1, preset.direction)
                                           .Record();
      all.insert(all.end(), one.begin(), one.end());
    }
    return all;
  }();
  return records.data();
}

}  // namespace Z52407

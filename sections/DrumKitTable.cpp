// The drum-kit record. The entries of key 0 are written out below (bytes are
// kit bytes); every other key repeats them with id + 256 k and byte + 68 k.

#include <memory>
#include <vector>

#include "sections/DrumKitTable.h"
#include "sections/InitChunkBuilder.h"
#include "sections/ParamRows.h"
#include "sections/SectionFormats.h"

namespace {

// The table's sample-number text; the section shows the sample names instead.
constexpr char FMTSTR_SAMPLENO[] = "%04.0f,v";

// Key 0, subs 1 to 69 in order. Four sample layers of 15 entries start at
// subs 13, 28, 43 and 58, their bytes 12 apart from 24, their velocity values
// 4 apart from 72; the fourth layer ends at its 12th entry (bytes 84 to 86 are
// the key's pan and buses). Velocity values are unsigned in every layer:
// their range 1..127 reads the same either way.
constexpr SParamDesc KEY_ROWS[DRUMKIT_SUBS] = {
  //   id kind acc off from to def  min   max init  flags  format
    ParamRow( 1, 5,  2,  0, 0,  7,  0,   0,   47,  0,  0x020, FMT_UNSIGNED),  // kit selector
    ParamRow( 2, 6,  2,  0, 0,  7,  0,   0,  127,  0,  0x020, FMT_NOTENAMES),  // key selector
    ParamRow( 3, 8,  2, 89, 0,  0,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow( 4, 8,  2, 89, 1,  1,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow( 5, 8,  2, 89, 2,  2,  0,   0,    1,  0,  0x000, FMTSTR_DISENA),
    ParamRow( 6, 8,  2, 89, 3,  3,  0,   0,    1,  0,  0x000, FMTSTR_DISENA),
    ParamRow( 7, 5,  2, 88, 0,  7,  0,   0,  127,  0,  0x000, FMTSTR_FLOAT030_WITHOFF),
    ParamRow( 8, 5,  2, 86, 0,  7,  0,   0,  127,  0,  0x000, FMT_UNSIGNED03),
    ParamRow( 9, 5,  2, 87, 0,  7,  0,   0,  127,  0,  0x000, FMT_UNSIGNED03),
    ParamRow(10, 5,  2, 84, 0,  7, 64,   0,  127, 64,  0x000, FMTSTR_PAN_WITH_RND),
    ParamRow(11, 6, 11, 85, 0,  4,  0,   0,    0,  0, 0x2000, FMTSTR_EFFECTBUSSEL_WITHIFX),  // bus select
    ParamRow(12, 6,  2, 85, 5,  7,  0,   0,    0,  0,  0x000, FMTSTR_FXCTRLBUS),
  // Layer 1
    ParamRow(13, 6,  2, 24, 0,  0,  0,   0,    0,  0,  0x000, FMT_OFFON),  // layer switch
    ParamRow(14, 5,  2, 25, 0,  7,  0,   0,    1,  0,  0x000, FMTSTR_PCMBANK),  // sample kind
    ParamRow(15, 5, 25, 26, 0, 15,  0,   0, 3999,  0,  0x000, FMTSTR_SAMPLENO),  // sample number
    ParamRow(16, 6,  2, 29, 0,  3,  0,   0,    8,  0,  0x000, FMTSTR_STARTOFFSET),  // start offset
    ParamRow(17, 8,  2, 29, 7,  7,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow(18, 5,  7, 28, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(19, 5,  7, 30, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(20, 5,  7, 31, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(21, 5,  7, 34, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(22, 5,  7, 35, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(23, 5,  7, 32, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(24, 5,  7, 33, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(25, 5,  2, 72, 0,  7,  1,   1,  127,  1,  0x000, FMT_UNSIGNED03),  // velocity value
    ParamRow(26, 6,  2, 74, 0,  1,  0,   0,    0,  0,  0x000, FMTSTR_XFADECURVE),
    ParamRow(27, 5,  2, 73, 0,  7,  0,   0,  127,  0,  0x000, FMTSTR_FLOAT030_WITHOFF),
  // Layer 2
    ParamRow(28, 6,  2, 36, 0,  0,  0,   0,    0,  0,  0x000, FMT_OFFON),  // layer switch
    ParamRow(29, 5,  2, 37, 0,  7,  0,   0,    1,  0,  0x000, FMTSTR_PCMBANK),  // sample kind
    ParamRow(30, 5, 25, 38, 0, 15,  0,   0, 3999,  0,  0x000, FMTSTR_SAMPLENO),  // sample number
    ParamRow(31, 6,  2, 41, 0,  3,  0,   0,    8,  0,  0x000, FMTSTR_STARTOFFSET),  // start offset
    ParamRow(32, 8,  2, 41, 7,  7,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow(33, 5,  7, 40, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(34, 5,  7, 42, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(35, 5,  7, 43, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(36, 5,  7, 46, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(37, 5,  7, 47, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(38, 5,  7, 44, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(39, 5,  7, 45, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(40, 5,  2, 76, 0,  7,  1,   1,  127,  1,  0x000, FMT_UNSIGNED03),  // velocity value
    ParamRow(41, 6,  2, 78, 0,  1,  0,   0,    0,  0,  0x000, FMTSTR_XFADECURVE),
    ParamRow(42, 5,  2, 77, 0,  7,  0,   0,  127,  0,  0x000, FMTSTR_FLOAT030_WITHOFF),
  // Layer 3
    ParamRow(43, 6,  2, 48, 0,  0,  0,   0,    0,  0,  0x000, FMT_OFFON),  // layer switch
    ParamRow(44, 5,  2, 49, 0,  7,  0,   0,    1,  0,  0x000, FMTSTR_PCMBANK),  // sample kind
    ParamRow(45, 5, 25, 50, 0, 15,  0,   0, 3999,  0,  0x000, FMTSTR_SAMPLENO),  // sample number
    ParamRow(46, 6,  2, 53, 0,  3,  0,   0,    8,  0,  0x000, FMTSTR_STARTOFFSET),  // start offset
    ParamRow(47, 8,  2, 53, 7,  7,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow(48, 5,  7, 52, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(49, 5,  7, 54, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(50, 5,  7, 55, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(51, 5,  7, 58, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(52, 5,  7, 59, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(53, 5,  7, 56, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(54, 5,  7, 57, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(55, 5,  2, 80, 0,  7,  1,   1,  127,  1,  0x000, FMT_UNSIGNED03),  // velocity value
    ParamRow(56, 6,  2, 82, 0,  1,  0,   0,    0,  0,  0x000, FMTSTR_XFADECURVE),
    ParamRow(57, 5,  2, 81, 0,  7,  0,   0,  127,  0,  0x000, FMTSTR_FLOAT030_WITHOFF),
  // Layer 4
    ParamRow(58, 6,  2, 60, 0,  0,  0,   0,    0,  0,  0x000, FMT_OFFON),  // layer switch
    ParamRow(59, 5,  2, 61, 0,  7,  0,   0,    1,  0,  0x000, FMTSTR_PCMBANK),  // sample kind
    ParamRow(60, 5, 25, 62, 0, 15,  0,   0, 3999,  0,  0x000, FMTSTR_SAMPLENO),  // sample number
    ParamRow(61, 6,  2, 65, 0,  3,  0,   0,    8,  0,  0x000, FMTSTR_STARTOFFSET),  // start offset
    ParamRow(62, 8,  2, 65, 7,  7,  0,   0,    1,  0,  0x000, FMT_OFFON),
    ParamRow(63, 5,  7, 64, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(64, 5,  7, 66, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(65, 5,  7, 67, 0,  7,  0, -99,   99,  0,  0x000, FMT_SIGNED03),
    ParamRow(66, 5,  7, 70, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(67, 5,  7, 71, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(68, 5,  7, 68, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
    ParamRow(69, 5,  7, 69, 0,  7,  0, -64,   63,  0,  0x000, FMT_SIGNED03),
};

constexpr uint32_t kDrumKitEntries = 1 + DRUMKIT_KEY_COUNT * DRUMKIT_SUBS;

// The whole table is 127 copies of key 0's rows: expanded when it is first
// asked for instead of stored, so neither the file nor the loader carries its
// 26,000 text addresses (each one a relocation on a page of its own to copy),
// and a plug-in that is only loaded does not pay for its 777 KB.

// Row i of the whole table: the name, then key 0's rows moved to each key.
SParamDesc KitRow(uint32_t i) {
  if (i == 0) return ParamRow(kNameParamId, 4, 31, 0, 0, 0, 0, 0, 0, 0, 0, "");
  const uint32_t key = (i - 1) / DRUMKIT_SUBS;
  SParamDesc row = KEY_ROWS[(i - 1) % DRUMKIT_SUBS];
  row.id += static_cast<int32_t>(key * 256);
  if (!(row.flags & 0x20)) row.offset += key * DRUMKIT_KEY_SIZE;
  return row;
}

// The first count rows of the whole table, made once.
template <uint32_t count>
const SParamDesc* KitRows() {
  static const std::unique_ptr<SParamDesc[]> rows = [] {
    auto made = std::make_unique<SParamDesc[]>(count);
    for (uint32_t i = 0; i < count; ++i) made[i] = KitRow(i);
    return made;
  }();
  return rows.get();
}

}  // namespace

namespace Z52407 {
const TABLEDESC& TABLEDESC_DRUMKIT() {
  static const TABLEDESC table = {KitRows<kDrumKitEntries>(), kDrumKitEntries, DRUMKIT_SIZE};
  return table;
}
}  // namespace Z52407

namespace Z52407 {
const uint8_t* INITCHUNK_DRUMKIT() {
  // The name and key 0's rows: every key starts with the same values, so the
  // factory kit is key 0's record repeated, written from these rows instead
  // of completing all 8,833 rows for it.
  static const TABLEDESC kNameAndFirstKey = {KitRows<1 + DRUMKIT_SUBS>(), 1 + DRUMKIT_SUBS, DRUMKIT_SIZE};
  static const std::vector<uint8_t> record =
      CInitChunkBuilder(DRUMKIT_SIZE)
          .Defaults(kNameAndFirstKey)
          .Text(kNameAndFirstKey, kNameParamId, "Drumkit00")
          .Repeat(DRUMKIT_KEY_OFFSET, DRUMKIT_KEY_SIZE, DRUMKIT_KEY_COUNT)
          .Record();
  return record.data();
}
}  // namespace Z52407

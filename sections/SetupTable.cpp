/*
 * Describes the 404-byte setup record row by row and builds the factory record from that
 * description. The factory values come in layers: table defaults first, then blanks and zeros,
 * then the switches that start on and the file text. CSetupSectionImpl uses the row names as
 * preference keys, so renaming a row cuts it off from values already stored, and it falls back to
 * the factory record for missing keys.
 */
#include "sections/InitChunkBuilder.h"
#include "sections/SectionFormats.h"
#include "sections/SetupRecord.h"
#include "sections/ParamRows.h"

#include <cstring>
#include <iterator>

namespace Z52407 {

namespace {

// -1 stands for all records of a kind and is the default of the number rows, hence their minimum
// of -1.
constexpr char kAllOr127[] = "-1\tAll\n0~127\t%.0f,v";

// The drum-kit number shares the signed byte of the other numbers, so its range
// ends at 127 like theirs.
const SParamDesc kSetupRows[] = {
    BlankRow(),
    //    key                   id           P  A  byte bits   def  min  max flags format
    NamedParamRow("Filter.AllSw",       0x80008100u, 8, 2,   0, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgSw",      0x80008200u, 8, 2,   1, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgASw",     0x80008300u, 8, 2,   2, 0, 0,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgBSw",     0x80008400u, 8, 2,   2, 1, 1,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgCSw",     0x80008500u, 8, 2,   2, 2, 2,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgDSw",     0x80008600u, 8, 2,   2, 3, 3,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgESw",     0x80008700u, 8, 2,   2, 4, 4,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ProgNum",     0x80009000u, 5, 7,   4, 0, 7,  -1, -1, 127, 0, kAllOr127),
    NamedParamRow("Filter.CombiSw",     0x80009100u, 8, 2,   5, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.CombiASw",    0x80009200u, 8, 2,   6, 0, 0,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.CombiBSw",    0x80009300u, 8, 2,   6, 1, 1,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.CombiCSw",    0x80009400u, 8, 2,   6, 2, 2,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.CombiDSw",    0x80009500u, 8, 2,   6, 3, 3,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.CombiNum",    0x8000A000u, 5, 7,   8, 0, 7,  -1, -1, 127, 0, kAllOr127),
    NamedParamRow("Filter.MultiSw",     0x8000A100u, 8, 2,   9, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.MultiNum",    0x8000A200u, 5, 7,  10, 0, 7,  -1, -1, 127, 0, kAllOr127),
    NamedParamRow("Filter.DrumkitSw",   0x8000A300u, 8, 2,  11, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.DrumkitNum",  0x8000A400u, 5, 7,  12, 0, 7,  -1, -1, 127, 0, kAllOr127),
    NamedParamRow("Filter.ArpPatSw",    0x8000A500u, 8, 2,  13, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("Filter.ArpPatNum",   0x8000A600u, 5, 7,  14, 0, 7,  -1, -1, 127, 0, kAllOr127),
    NamedParamRow("Filter.GlobalSw",    0x8000A700u, 8, 2,  15, 0, 7,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("AutoLocalCtrl",      0x8000A800u, 8, 2,  16, 0, 0,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("AutoLoadData",       0x8000AA00u, 8, 2,  17, 0, 0,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("AutoLoadFileName",   0x8000AB00u, 4, 33, 18, 0, 0,   0,  0,   0, 0, ""),
    NamedParamRow("MIDIInName",         0x8000AC00u, 4, 32, 274, 0, 0,  0,  0,   0, 0, ""),
    NamedParamRow("MIDIOutName",        0x8000AD00u, 4, 32, 306, 0, 0,  0,  0,   0, 0, ""),
    NamedParamRow("PlugInMIDIOut",      0x8000B000u, 8, 2,  16, 1, 1,   0,  0,   1, 0, FMT_OFFON),
    NamedParamRow("PrgChgToGUI",        0x8000B200u, 8, 2,  16, 4, 4,   0,  0,   1, 0, FMT_OFFON),
};

// Order matters: Defaults covers the whole table, so the single values must follow it or they
// would be lost. Switches not named below, such as Filter.GlobalSw and AutoLoadData, stay at the
// table's 0.
CHUNK_SETUP BuildFactorySetup() {
  CInitChunkBuilder b(CHUNK_SETUP::kSize);
  // 274 + 128 = 402, so the blanks stop just before the last two bytes, which the next call sets
  // to zero.
  b.Defaults(TABLEDESC_SETUP).Fill(274, 128, ' ');  // port names and the unused tail: blanks
  b.Fill(402, 2, 0);
  for (int32_t id : {setup::kAllSw, setup::kProgSw, setup::kCombiSw, setup::kMultiSw,
                     setup::kDrumkitSw, setup::kArpPatSw, setup::kAutoLocalCtrl}) {
    b.Value(TABLEDESC_SETUP, id, 1);
  }
  // Five steps from 0x80008300 end at 0x80008700, banks A to E, which are bits 0 to 4 of byte 2.
  for (int32_t bank = 0; bank < 5; ++bank) {
    b.Value(TABLEDESC_SETUP, setup::kProgASw + bank * setup::kBankStep, 1);
  }
  // Banks A to D, bits 0 to 3 of byte 6.
  for (int32_t bank = 0; bank < 4; ++bank) {
    b.Value(TABLEDESC_SETUP, setup::kCombiASw + bank * setup::kBankStep, 1);
  }
  // A notice for the user, not a path; it is also what PersistLoad falls back to when no file name
  // is stored.
  b.Text(TABLEDESC_SETUP, setup::kAutoLoadFileName, "(no file. Do \"Select Auto Load File\" menu)");
  CHUNK_SETUP record;
  std::memcpy(record.bytes, b.Record().data(), sizeof(record.bytes));
  return record;
}

}  // namespace

// The size is that of the whole record, although the rows end at byte 337 with MIDIOutName (306 +
// 32 bytes).
const TABLEDESC TABLEDESC_SETUP{kSetupRows, std::size(kSetupRows), CHUNK_SETUP::kSize};

// Built on the first call and then kept until the program ends, so pointers into it, like the one
// Init passes to BindSection, stay valid.
const CHUNK_SETUP& INITCHUNK_SETUP() {
  static const CHUNK_SETUP record = BuildFactorySetup();
  return record;
}

}  // namespace Z52407

/*
 * Lays out the entries of the edit section. The name row lies in the program record, while the
 * other rows describe the section's own 43-byte buffer. PrepareParamDesc recognises them by
 * kBuffer, so their byte numbers count from the buffer's start.
 */
#include "sections/ParamRows.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/SectionFormats.h"

#include <iterator>

namespace Z52407 {

namespace {

constexpr char kProgOffOn[] = "-1\tPROG\n0\tOff\n1\tOn";
constexpr uint32_t kBuffer = 0x400;  // the value lives in the section's edit buffer

// Row of a signed one-byte buffer value -99..99.
constexpr SParamDesc Offset99(int32_t id, uint32_t byte) {
  // A signed byte spans -128 to 127, so -99 to 99 fits; Offset99(0x2302, 2) describes buffer byte
  // 2 with default 0.
  return ParamRow(id, 5, 7, byte, 0, 7, 0, -99, 99, 0, kBuffer, FMT_SIGNED03);
}

// The -1 defaults at bytes 1, 25 and 29 must agree with kProgSwitchBytes. The rows at bytes 32 and
// 36 are 16 bits wide, so they take bytes 33 and 37 too.
const SParamDesc TABLE_PROGEDIT[36] = {
  //        id            P   A byte bits  def    min   max  init  flags   format
    ParamRow(kNameParamId, 4, 31,  0, 0,  0,   0,     0,    0,    0, 0,       ""),
    ParamRow(0x2300,       5,  7,  0, 0,  7,   0,   -12,   12,    0, kBuffer, FMT_SIGNED03),
    ParamRow(0x2301,       5,  7,  1, 0,  7,  -1,    -1,    1,   -1, kBuffer, kProgOffOn),
    Offset99(0x2302,  2), Offset99(0x2303,  3), Offset99(0x2304,  4), Offset99(0x2305,  5),
    Offset99(0x2306,  6), Offset99(0x2307,  7), Offset99(0x2308,  8), Offset99(0x2309,  9),
    Offset99(0x230A, 10), Offset99(0x230B, 11), Offset99(0x230C, 12), Offset99(0x230D, 13),
    Offset99(0x230E, 14), Offset99(0x230F, 15), Offset99(0x2310, 16), Offset99(0x2311, 17),
    Offset99(0x2312, 18), Offset99(0x2313, 19), Offset99(0x2314, 20), Offset99(0x2315, 21),
    Offset99(0x2316, 22), Offset99(0x2317, 23), Offset99(0x2318, 24),
    ParamRow(0x2319,       5,  7, 25, 0,  7,  -1,    -1,    1,   -1, kBuffer, kProgOffOn),
    Offset99(0x231A, 26), Offset99(0x231B, 27), Offset99(0x231C, 28),
    ParamRow(0x231D,       5,  7, 29, 0,  7,  -1,    -1,    1,   -1, kBuffer, kProgOffOn),
    Offset99(0x231E, 30),
    ParamRow(0x231F,       5, 26, 32, 0, 15,   0, -1200, 1200,    0, kBuffer, FMTSTR_FLOAT040_SIGNED),
    ParamRow(0x2320,       5,  7, 31, 0,  7,   0,   -60,   60,    0, kBuffer, FMT_SIGNED03),
    ParamRow(0x2321,       5, 26, 36, 0, 15,   0, -1200, 1200,    0, kBuffer, FMTSTR_FLOAT040_SIGNED),
    ParamRow(0x2322,       5,  7, 35, 0,  7,   0,   -60,   60,    0, kBuffer, FMT_SIGNED03),
};

}  // namespace

// The extern declaration in the section's header gives this const external linkage; without it
// other files could not link to it.
const TABLEDESC TABLEDESC_PROGEDIT{TABLE_PROGEDIT, std::size(TABLE_PROGEDIT), layout::kProgramSize};

}  // namespace Z52407

/*
 * Supplies the filter graph's lookup data, indexed by a parameter value of 0 to 99. The two cutoff
 * tables are plain literals, while MakeRows expands the high-pass coefficients from a few measured
 * rows. No index is checked here, so callers must keep to the range.
 */
#include "editor/controls/XBFilterTables.h"

#include <cstddef>

const std::array<int32_t, 100> kConvertCutoffRealWave = {
    6,  7,  8,  9,  10, 11, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 23,
    24, 25, 26, 27, 28, 29, 29, 30, 31, 32, 33, 34, 35, 35, 36, 37, 38, 39, 40, 41,
    42, 43, 44, 45, 46, 47, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 58, 59,
    60, 61, 62, 63, 64, 65, 66, 67, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,
    78, 79, 80, 81, 82, 83, 83, 84, 85, 86, 87, 88, 88, 89, 90, 91, 92, 93, 94, 95,
};

const std::array<int32_t, 100> kConvertCutoffRoutingJumpWave = {
    3,  4,  5,  6,  7,  8,  8,  9,  10, 10, 11, 12, 12, 13, 13, 14, 15, 15, 16, 16,
    17, 17, 18, 19, 19, 20, 20, 21, 21, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 28,
    28, 29, 29, 30, 30, 31, 31, 32, 32, 33, 34, 34, 35, 35, 36, 36, 37, 37, 38, 38,
    39, 39, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 48, 48, 49, 49,
    50, 50, 51, 51, 52, 52, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60,
};

namespace {

struct SMeasuredRow {
  int row;
  SFilterCoefRow coef;
};

constexpr SMeasuredRow kMeasured[] = {
    {0, {0.998358011, 0.998358011, -0.00039999999}},
    {25, {0.989428997, 0.989428997, -0.00266400003}},
    {50, {0.933620989, 0.933620989, -0.0174850002}},
    {75, {0.645654976, 0.645654976, -0.126038998}},
    {87, {0.369727999, 0.369767994, -0.368102014}},
    {99, {0.0563319996, 0.178479001, -0.954657018}},
};

constexpr double Between(double a, double b, int i, int n) { return a + (b - a) * i / n; }

constexpr std::array<SFilterCoefRow, 100> MakeRows() {
  std::array<SFilterCoefRow, 100> rows{};
  for (size_t m = 0; m + 1 < std::size(kMeasured); ++m) {
    const SMeasuredRow& lo = kMeasured[m];
    const SMeasuredRow& hi = kMeasured[m + 1];
    const int n = hi.row - lo.row;
    // Only row 99 depends on this store; the next segment's first pass (i = 0) writes the other
    // upper rows again with the same numbers. Measured rows must ascend, or n is not positive and
    // rows stay unfilled.
    rows[static_cast<size_t>(hi.row)] = hi.coef;
    for (int i = 0; i < n; ++i) {
      SFilterCoefRow& r = rows[static_cast<size_t>(lo.row + i)];
      r.p0 = Between(lo.coef.p0, hi.coef.p0, i, n);
      // The measured p1 first differs from p0 at row 87, so rows 76 to 86 copy p0 instead of
      // sloping towards it. Row 81 (i = 6, n = 12) gets about 0.5077 in both.
      r.p1 = lo.row + i < 87 ? r.p0 : Between(lo.coef.p1, hi.coef.p1, i, n);
      r.p2 = Between(lo.coef.p2, hi.coef.p2, i, n);
    }
  }
  return rows;
}

}  // namespace

const std::array<SFilterCoefRow, 100> kFilterCoefTBLHighPassWave = MakeRows();

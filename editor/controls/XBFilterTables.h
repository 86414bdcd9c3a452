#pragma once
// The filter graphs' tables: the cutoff conversions of the plain filter
// graph (a parameter value 0-99 to the curve's cutoff, one table for wide
// graphs and one for narrow ones) and the coefficient rows of its high-pass
// response.

#include <array>
#include <cstdint>

// Rows 0-99, indexed by the parameter value.
extern const std::array<int32_t, 100> kConvertCutoffRealWave;
extern const std::array<int32_t, 100> kConvertCutoffRoutingJumpWave;

struct SFilterCoefRow {
  double p0, p1, p2;
};
// 100 rows. Rows 0, 25, 50, 75, 87 and 99 are the measured ones; the rows
// between follow each column in a straight line from one measured row to
// the next (p1 equals p0 up to row 86).
extern const std::array<SFilterCoefRow, 100> kFilterCoefTBLHighPassWave;

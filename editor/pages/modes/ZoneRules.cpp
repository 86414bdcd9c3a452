/*
 * Trims an edit of one zone value to the space left by the other three. ZoneValueFor turns the
 * stored slope indices into widths, then limits a top or bottom directly, or finds a slope index
 * through FittingIndex or GetNearestIndex. Nothing is stored here; the caller gets the value back.
 */
#include "editor/pages/modes/ZoneRules.h"

#include <algorithm>
#include <cstdlib>

namespace zonerules {

namespace {

constexpr int kLastIndex = static_cast<int>(SlopeTable().size()) - 1;

// The wanted index, lowered until its width fits into room; never below 0.
int FittingIndex(const SlopeTable& table, int index, int room) {
  int result = std::clamp(index, 0, kLastIndex);
  while (result > 0 && table[result] > room) --result;
  return result;
}

}  // namespace

int SlopeWidth(const SlopeTable& table, int index) { return table[std::clamp(index, 0, kLastIndex)]; }

int GetNearestIndex(const SlopeTable& table, int width, int room) {
  for (int i = 0; i < kLastIndex; ++i) {
    if (table[i + 1] > room) return i;
    // Key widths 12 and 18 surround a wanted 14: the distances are 2 and 4, so index 8 (12) wins.
    // At 15 both are 3 and the lower index stays.
    if (table[i + 1] > width) return std::abs(table[i] - width) > std::abs(table[i + 1] - width) ? i + 1 : i;
  }
  return kLastIndex;
}

int ZoneValueFor(const SlopeTable& table, const SZone& zone, EZoneValue which, int value, bool valueIsIndex) {
  const int topWidth = SlopeWidth(table, zone.topSlope);
  const int bottomWidth = SlopeWidth(table, zone.bottomSlope);
  switch (which) {
    case kTop:
      // With bottom 36 and slopes 12 and 6 wide, the top cannot go below 54.
      return std::max(value, zone.bottom + topWidth + bottomWidth);
    case kBottom:
      return std::min(value, zone.top - topWidth - bottomWidth);
    case kTopSlope: {
      const int room = zone.top - zone.bottom - bottomWidth;
      // A dropped handle is measured down from the top. One dropped above the top gives a negative
      // width and so index 0.
      return valueIsIndex ? FittingIndex(table, value, room) : GetNearestIndex(table, zone.top - value, room);
    }
    case kBottomSlope: {
      const int room = zone.top - zone.bottom - topWidth;
      return valueIsIndex ? FittingIndex(table, value, room) : GetNearestIndex(table, value - zone.bottom, room);
    }
  }
  return value;
}

}  // namespace zonerules

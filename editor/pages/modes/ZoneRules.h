#pragma once
// The rules that keep a key or velocity zone whole: the zone's bottom, its
// bottom slope, its top slope and its top never overlap (bottom + both
// slope widths <= top). A slope is stored as an index into a table of 16
// widths; an edit of one of the four values is trimmed to what the other
// three leave room for, and a slope dragged to a key becomes the width
// nearest to the wanted one that fits.

#include <array>

namespace zonerules {

using SlopeTable = std::array<int, 16>;

// Key slope widths in keys, by index.
inline constexpr SlopeTable kParam2SlopeValue = {0, 1, 2, 3, 4, 6, 8, 10, 12, 18, 24, 30, 36, 48, 60, 72};
// Velocity slope widths in velocity steps, by index.
inline constexpr SlopeTable kVelSlopeValue = {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120};

// The four values of one zone, as their parameters hold them.
struct SZone {
  int top;
  int bottom;
  int topSlope;     // index
  int bottomSlope;  // index
};

// Which value an edit is for, in the order of the zone's parameter ids.
enum EZoneValue { kTop = 0, kTopSlope = 1, kBottomSlope = 2, kBottom = 3 };

// The width of a slope index; an index outside the table (a value read
// without a section is -1) counts as the nearest end of it.
int SlopeWidth(const SlopeTable& table, int index);

// Over an ascending table whose first entry is 0: the index of the entry
// nearest to width among those not above room (a tie goes to the lower
// index); 0 when even entry 1 does not fit.
int GetNearestIndex(const SlopeTable& table, int width, int room);

// The value to store for an edit of one of the zone's values. value is a
// key or velocity for the top and bottom; for a slope it is the wanted
// index when valueIsIndex, otherwise the key (velocity) where the slope's
// handle was dropped.
int ZoneValueFor(const SlopeTable& table, const SZone& zone, EZoneValue which, int value, bool valueIsIndex);

}  // namespace zonerules

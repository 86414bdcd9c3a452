#pragma once
// Pixel points and rectangles of the GUI framework (origin at the top left,
// right and bottom exclusive) and their conversions to the 16-bit records of
// the classic drawing interface. Every function takes the record to fill first.

#include <cstdint>

struct tagHfcPoint {
  int32_t x;
  int32_t y;
};

struct tagHfcRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The classic 16-bit point {v, h} and rectangle {top, left, bottom, right}.
struct tagMacPoint {
  int16_t v;
  int16_t h;
};

struct tagMacRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

void HfcSetPoint(tagHfcPoint* p, int32_t x, int32_t y);
void HfcSetRect(tagHfcRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);

// out = the smallest rectangle holding a and b; empty rectangles count like any
// other. out may be a or b.
void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b);

void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b);  // b += a
void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b);  // b -= a
bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b);
bool HfcEqualRect(const tagHfcRect* a, const tagHfcRect* b);

// Whether (x, y) lies in r: its left and top edges are inside, its right and
// bottom edges outside.
inline bool HfcRectHolds(const tagHfcRect& r, int32_t x, int32_t y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

int32_t HfcGetRectWidth(const tagHfcRect* r);   // right - left
int32_t HfcGetRectHeight(const tagHfcRect* r);  // bottom - top

// A coordinate cut to the 16 bits of the platform's point records.
inline int16_t HfcShortCoord(int32_t value) { return static_cast<int16_t>(value); }

// Conversions; towards the 16-bit records each coordinate is cut to 16 bits.
void MacPoint2HfcPoint(tagHfcPoint* out, const tagMacPoint* in);
void HfcPoint2MacPoint(tagMacPoint* out, const tagHfcPoint* in);
void MacRect2HfcRect(tagHfcRect* out, const tagMacRect* in);
void HfcRect2MacRect(tagMacRect* out, const tagHfcRect* in);

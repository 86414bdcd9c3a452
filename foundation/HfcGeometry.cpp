/*
 * Does plain integer arithmetic on caller-supplied records, each of which must be a valid pointer.
 * The conversions match fields by name, because the classic records put the vertical coordinate
 * first.
 */
#include "foundation/HfcGeometry.h"

#include <algorithm>

void HfcSetPoint(tagHfcPoint* p, int32_t x, int32_t y) {
  p->x = x;
  p->y = y;
}

void HfcSetRect(tagHfcRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

void HfcUnionRect(tagHfcRect* out, const tagHfcRect* a, const tagHfcRect* b) {
  // {0, 0, 10, 10} and {5, -5, 20, 8} give {0, -5, 20, 10}. An all-zero rectangle still stretches
  // the result to the origin.
  const tagHfcRect result = {std::min(a->left, b->left), std::min(a->top, b->top),
                             std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  *out = result;  // computed first: out may be a or b
}

void HfcAddPoint(const tagHfcPoint* a, tagHfcPoint* b) {
  b->x += a->x;
  b->y += a->y;
}

void HfcSubPoint(const tagHfcPoint* a, tagHfcPoint* b) {
  b->x -= a->x;
  b->y -= a->y;
}

bool HfcEqualPoint(const tagHfcPoint* a, const tagHfcPoint* b) { return a->x == b->x && a->y == b->y; }

bool HfcEqualRect(const tagHfcRect* a, const tagHfcRect* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The right edge is exclusive, so left 10 and right 15 give 5 with no 1 to add; reversed edges
// give a negative width.
int32_t HfcGetRectWidth(const tagHfcRect* r) { return r->right - r->left; }

int32_t HfcGetRectHeight(const tagHfcRect* r) { return r->bottom - r->top; }

void MacPoint2HfcPoint(tagHfcPoint* out, const tagMacPoint* in) {
  out->x = in->h;
  out->y = in->v;
}

void HfcPoint2MacPoint(tagMacPoint* out, const tagHfcPoint* in) {
  // Only the low 16 bits survive: 40000 becomes -25536.
  out->h = static_cast<int16_t>(in->x);
  out->v = static_cast<int16_t>(in->y);
}

void MacRect2HfcRect(tagHfcRect* out, const tagMacRect* in) {
  HfcSetRect(out, in->left, in->top, in->right, in->bottom);
}

void HfcRect2MacRect(tagMacRect* out, const tagHfcRect* in) {
  out->top = static_cast<int16_t>(in->top);
  out->left = static_cast<int16_t>(in->left);
  out->bottom = static_cast<int16_t>(in->bottom);
  out->right = static_cast<int16_t>(in->right);
}

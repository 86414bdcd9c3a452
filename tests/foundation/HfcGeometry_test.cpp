/*
 * Checks rectangle and point arithmetic, and conversion to and from 16-bit records that store the
 * vertical coordinate first. Results are written through a pointer, which comes first in the union
 * and the conversions but second in point addition and subtraction.
 */
#include "foundation/HfcGeometry.h"

#include <gtest/gtest.h>

namespace {

bool Same(const tagHfcRect& a, const tagHfcRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(HfcGeometry, UnionRect) {
  tagHfcRect a, b, out;
  HfcSetRect(&a, 10, 10, 20, 20);
  HfcSetRect(&b, 15, 5, 30, 12);
  HfcUnionRect(&out, &a, &b);
  EXPECT_TRUE(Same(out, {10, 5, 30, 20}));
  // Writing an edge of the output before reading the same edge of the input would spoil the
  // result; both input positions are tried as output.
  HfcUnionRect(&a, &a, &b);  // out may be an input
  EXPECT_TRUE(Same(a, {10, 5, 30, 20}));
  HfcSetRect(&a, 10, 10, 20, 20);
  HfcUnionRect(&b, &a, &b);
  EXPECT_TRUE(Same(b, {10, 5, 30, 20}));
  const tagHfcRect empty = {0, 0, 0, 0};  // not treated specially
  HfcUnionRect(&out, &a, &empty);
  // The zero rectangle still contributes its edges, pulling left and top from 10 to 0.
  EXPECT_TRUE(Same(out, {0, 0, 20, 20}));
}

TEST(HfcGeometry, PointsAndSizes) {
  tagHfcPoint a, b;
  HfcSetPoint(&a, 3, -4);
  HfcSetPoint(&b, 10, 10);
  // The second point is changed: 10 + 3 = 13 and 10 + (-4) = 6. The subtraction below brings it
  // back to (10, 10).
  HfcAddPoint(&a, &b);
  EXPECT_EQ(b.x, 13);
  EXPECT_EQ(b.y, 6);
  HfcSubPoint(&a, &b);
  const tagHfcPoint expected = {10, 10};
  EXPECT_TRUE(HfcEqualPoint(&b, &expected));
  EXPECT_FALSE(HfcEqualPoint(&a, &b));
  const tagHfcRect r = {5, 7, 25, 10};
  EXPECT_EQ(HfcGetRectWidth(&r), 20);
  EXPECT_EQ(HfcGetRectHeight(&r), 3);
  // Equal only in all four edges.
  const tagHfcRect same = r;
  EXPECT_TRUE(HfcEqualRect(&r, &same));
  for (const tagHfcRect other : {tagHfcRect{6, 7, 25, 10}, tagHfcRect{5, 8, 25, 10}, tagHfcRect{5, 7, 24, 10},
                                 tagHfcRect{5, 7, 25, 11}}) {
    EXPECT_FALSE(HfcEqualRect(&r, &other)) << other.left << "," << other.top << "," << other.right << ","
                                           << other.bottom;
  }
}

TEST(HfcGeometry, ClassicRecordConversions) {
  tagMacPoint mac = {-2, 7};
  tagHfcPoint p;
  MacPoint2HfcPoint(&p, &mac);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, -2);
  HfcSetPoint(&p, 70000, -1);  // cut to 16 bits
  HfcPoint2MacPoint(&mac, &p);
  // 70000 does not fit in 16 bits, so the low bits remain: 4464.
  EXPECT_EQ(mac.h, static_cast<int16_t>(70000 - 65536));
  EXPECT_EQ(mac.v, -1);

  // The fields run top, left, bottom, right, so the same numbers come out pairwise swapped in a
  // left, top, right, bottom rectangle.
  const tagMacRect in = {1, 2, 3, 4};
  tagHfcRect r;
  MacRect2HfcRect(&r, &in);
  EXPECT_TRUE(Same(r, {2, 1, 4, 3}));
  tagMacRect back;
  HfcRect2MacRect(&back, &r);
  EXPECT_EQ(back.top, 1);
  EXPECT_EQ(back.left, 2);
  EXPECT_EQ(back.bottom, 3);
  EXPECT_EQ(back.right, 4);
}

}  // namespace

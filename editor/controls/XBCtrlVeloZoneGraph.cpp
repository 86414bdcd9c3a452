/*
 * Stacks up to four velocity zones down a field, one bar per lane, and shapes the bars where
 * neighbouring zones crossfade. The set calls only store zone values; Draw works out the lane
 * rectangles afresh in CalculateClientRect, and DrawLines then reads them, so that order matters.
 * Record 0 supplies the graph's top, bottom and oscillator mode for all lanes. A lane's
 * laneEnabled follows two switches, the graph's and the lane's own in mLaneEnable.
 */
#include "editor/controls/XBCtrlVeloZoneGraph.h"

#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>

const tagXBCtrlVeloZoneGraphParam CXBCtrlVeloZoneGraph::sm_mInitParam = {
    0, 0, 250, 100, 100, nullptr, 0, 0, 0, 0, 127, 0xff000000, 10.0f};

// Dark at the bar's edges, light in its middle; the last column is its shadow.
const uint32_t CXBCtrlVeloZoneGraph::sm_normalLineColorArray[8] = {
    0xff102080, 0xff0060c0, 0xff3080d0, 0xff70b0e0, 0xff3080d0, 0xff0060c0, 0xff102080, 0xff000000};

bool CXBCtrlVeloZoneGraph::Create(const tagXBCtrlVeloZoneGraphParam* param, int id, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  // The set and get calls index the four lanes by the count; the scaler
  // divides by the range.
  if (param->recordCount < 0 || param->recordCount > 4 || param->maxValue < param->minValue) return false;
  mParam = *param;
  CHfcControl::Create(mParam.x, mParam.y, mParam.width, mParam.height, id);
  SetMinIntValue(mParam.minValue, true);
  SetMaxIntValue(mParam.maxValue, true);
  mMaxVelocity = mParam.maxValue, mMinVelocity = mParam.minValue;
  // Both ends count, so 0 to 127 gives 128. The subtraction is done in 64 bits because limits far
  // apart would overflow an int.
  mLaneRange = static_cast<int>(int64_t{mMaxVelocity} - mMinVelocity + 1);
  // A margin of 6 pixels, in the control's own coordinates. A width of 250 gives right = 244 and
  // lanes of 60 pixels: a bar width of 58 and a gap of 2.
  mField = {6, 6, mParam.width - 6, mParam.height - 6};
  mLaneWidth = (mField.right - 4) / 4;
  for (int i = 0; i < 4; ++i) {
    tagVeloZoneValue& l = mRecords[static_cast<size_t>(i)];
    l = {};
    l.index = i, l.bottomVelocity = 1, l.xfadeCurve = i == 3 ? 2 : 0;
    l.graphTopVelocity = i == 0 ? 127 : 0;
    l.laneRange = mLaneRange, l.barWidth = mLaneWidth - 2, l.barGap = 2, l.laneEnabled = 1;
  }
  mLaneEnable.fill(1);
  mGraphEnabled = true;
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  return true;
}

void CXBCtrlVeloZoneGraph::Destroy() {
  mParam = sm_mInitParam;
  mLaneWidth = 2;
  CHfcControl::Destroy();
  mCreated = false;
}

void CXBCtrlVeloZoneGraph::SetVeloZoneValue(const tagVeloZoneValue* v, bool redraw) {
  if (v) SetVeloZoneValue(v->index, v, redraw);
}

void CXBCtrlVeloZoneGraph::SetVeloZoneValue(int index, const tagVeloZoneValue* v, bool redraw) {
  if (!v || !mCreated || index < 0 || index >= mParam.recordCount) return;
  tagVeloZoneValue& l = mRecords[static_cast<size_t>(index)];
  // Takes the zone's values only; laneEnabled and the layout fields belong to the graph and stay
  // as they are.
  l.zoneOn = v->zoneOn, l.bottomVelocity = v->bottomVelocity, l.xfadeRange = v->xfadeRange;
  l.xfadeCurve = v->xfadeCurve, l.graphTopVelocity = v->graphTopVelocity;
  l.graphBottomVelocity = v->graphBottomVelocity, l.oscMode = v->oscMode;
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlVeloZoneGraph::GetVeloZoneValue(tagVeloZoneValue* v, int index) const {
  if (!v || !mCreated || index < 0 || index >= mParam.recordCount) return false;
  const tagVeloZoneValue& l = mRecords[static_cast<size_t>(index)];
  v->index = index;
  v->zoneOn = l.zoneOn, v->bottomVelocity = l.bottomVelocity, v->xfadeRange = l.xfadeRange;
  v->xfadeCurve = l.xfadeCurve;
  // These come from record 0 whichever lane is asked for, so what was stored for them in another
  // lane does not read back.
  v->graphTopVelocity = mRecords[0].graphTopVelocity, v->graphBottomVelocity = mRecords[0].graphBottomVelocity;
  v->oscMode = mRecords[0].oscMode;
  return true;
}

void CXBCtrlVeloZoneGraph::SetVeloZoneAllValue(const tagVeloZoneValue* v, bool redraw) {
  if (!v) return;
  // v must hold at least recordCount entries.
  for (int i = 0; i < mParam.recordCount; ++i) SetVeloZoneValue(i, &v[i], false);
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlVeloZoneGraph::GetVeloZoneAllValue(tagVeloZoneValue* out) const {
  if (!out || !mCreated) return false;
  for (int i = 0; i < mParam.recordCount; ++i) GetVeloZoneValue(&out[i], i);
  return true;
}

void CXBCtrlVeloZoneGraph::SetPtrValue(void* value, bool redraw) {
  SetVeloZoneValue(static_cast<const tagVeloZoneValue*>(value), redraw);
}

void CXBCtrlVeloZoneGraph::EnableGraph(bool on) {
  if (on) {
    Enabled();
  } else {
    Disabled();
  }
}

void CXBCtrlVeloZoneGraph::Enabled() {
  if (mGraphEnabled) return;
  mGraphEnabled = true;
  // Brings back the lanes' own switches, including those changed by EnableSegment while the graph
  // was off.
  for (size_t i = 0; i < 4; ++i) mRecords[i].laneEnabled = mLaneEnable[i];
}

void CXBCtrlVeloZoneGraph::Disabled() {
  if (!mGraphEnabled) return;
  mGraphEnabled = false;
  // mLaneEnable is left alone, since Enabled restores the lanes from it.
  for (tagVeloZoneValue& l : mRecords) l.laneEnabled = 0;
}

void CXBCtrlVeloZoneGraph::EnableSegment(int lane, bool on) {
  if (lane < 0 || lane > 3) return;
  mLaneEnable[static_cast<size_t>(lane)] = on ? 1 : 0;
  // While the graph is off the change is only remembered, and takes effect in Enabled.
  if (mGraphEnabled) mRecords[static_cast<size_t>(lane)].laneEnabled = on ? 1 : 0;
}

int CXBCtrlVeloZoneGraph::VerticalScaler(int velocity) const {
  const int64_t v = std::clamp(velocity, mMinVelocity, mMaxVelocity);
  // The pixels from the field's bottom up to the velocity, rounded down. With a field from 6 to 94
  // and a range of 128 starting at 0, velocity 64 gives 65 * 88 / 128 = 44, so row 50; velocity
  // 127 gives 88, so row 6.
  const int64_t t = ((v - mMinVelocity + 1) * (mField.bottom - mField.top) * 2 + 1) / (2 * int64_t{mLaneRange});
  // The lowest velocities can come to 0 pixels; they are put on the field's last row, so the
  // result stays inside the field.
  return t <= 0 ? mField.bottom - 1 : static_cast<int>(mField.bottom - t);
}

void CXBCtrlVeloZoneGraph::CalculateClientRect() {
  const tagVeloZoneValue& first = mRecords[0];
  // Lane bottoms are exclusive, hence the + 1 on the lower limit and on each lane below.
  const int yTop = VerticalScaler(first.graphTopVelocity), yLow = VerticalScaler(first.graphBottomVelocity) + 1;
  int c = yTop;
  for (int i = 0; i < 4; ++i) {
    tagVeloZoneValue& l = mRecords[static_cast<size_t>(i)];
    // c is where the next lane starts. In that same field, with the graph's top at 127 and its
    // bottom at 0, bottom velocities of 64 and 32 give lane 0 rows 6 to 51 and lane 1 rows 51 to
    // 73.
    const int bottom = std::min(VerticalScaler(SingleLane() ? 1 : l.bottomVelocity) + 1, yLow);
    // A lane that would end above its start, or a linked one switched off, collapses to nothing at
    // the field's bottom. c does not move, so the next lane takes over its rows.
    if (bottom < c || (l.linkedLane == 1 && (l.laneEnabled & 0xff) == 0)) {
      l.laneTop = l.laneBottom = mField.bottom;
    } else {
      l.laneTop = c, l.laneBottom = bottom;
      c = bottom;
    }
    l.laneX = mLaneWidth * i + 6;
  }
}

void CXBCtrlVeloZoneGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const bool greyed = mId == kDoubleOnlyId && mRecords[0].oscMode != 1;
  if (mParam.backBmp) ctx->CopyBmpAlpha(&mRect, mParam.backBmp, greyed ? 0.5f : 1.0f, mParam.backX, mParam.backY);
  // A greyed graph is only its background at half strength.
  if (greyed) return;
  CalculateClientRect();
  if (mGraphEnabled) {
    ctx->SetPenWidth(1.0f);
    ctx->SetPenColor(0xffa00000);
    for (const tagVeloZoneValue& l : mRecords) {
      // The last row inside the lane, as laneBottom is exclusive. Collapsed lanes put their line
      // on the field's last row.
      const auto y = static_cast<float>(mRect.top + l.laneBottom - 1);
      ctx->MoveTo(static_cast<float>(mRect.left + 6), y);
      ctx->LineTo(static_cast<float>(mRect.left + mField.right - 1), y);
    }
  }
  for (int b = 0; b < 4; ++b) DrawLines(ctx, b);
}

// Eight columns per bar; the shapes are kept within 16 bits.
void CXBCtrlVeloZoneGraph::DrawLines(CHfcDrawContext* ctx, int b) {
  if (SingleLane() && b != 0) return;
  const tagVeloZoneValue& lane = mRecords[static_cast<size_t>(b)];
  const auto shape = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -32768, 32767)); };
  // Doubled to match R, which is twice the range, so S * c / R is the crossfade's height in
  // pixels.
  const int64_t c = SingleLane() ? 0 : 2 * int64_t{lane.xfadeRange};
  // Rows here count from the field's top, 6 pixels down; drawing adds the margin back.
  const int D = lane.laneBottom - 6, l = D - 1;
  const int64_t S = mField.bottom - mField.top, R = 2 * int64_t{mLaneRange};
  const int E = shape(D - ((S * c) | 1) / R);
  int A[8], B[8];
  if (lane.xfadeCurve == 0 || lane.xfadeCurve == 1) {
    for (int j = 0; j < 4; ++j) {
      // u is how far a column falls short of the full shape: A ends the bar's foot, B starts the
      // next zone's lead-in. With S = 88, a range of 128 and an xfadeRange of 32, curve 0 gives
      // 22, 14, 7, 0 from the edge to the middle, a straight slope; curve 1 gives 12, 5, 1, 0, a
      // rounded one. Columns j and 7 - j mirror each other.
      const int64_t u = lane.xfadeCurve == 0 ? ((3 - j) * c * S + 1) / (3 * R)
                                             : (((3 - j) * (3 - j) * c * S) | 1) / (16 * R);
      A[j] = A[7 - j] = shape(l - u);
      B[j] = B[7 - j] = shape(E + u);
    }
  } else {
    std::fill(A, A + 8, l);
    std::fill(B, B + 8, E);
  }
  const int L = mRect.left, T = mRect.top;
  ctx->SetPenWidth(1.0f);
  if (lane.zoneOn) {
    for (int j = 0; j < 8; ++j) {
      // A crossfade taller than the lane must not pull the bar's end above its start.
      A[j] = std::max(A[j], lane.laneTop - 6);
      ctx->SetPenColor(sm_normalLineColorArray[j]);
      ctx->MoveTo(static_cast<float>(L + lane.laneX + j), static_cast<float>(T + lane.laneTop));
      ctx->LineTo(static_cast<float>(L + lane.laneX + j), static_cast<float>(T + A[j] + 6));
    }
  }
  if (SingleLane()) return;
  int next = b + 1, skipped = 0;
  // Linked zones that are on are passed over; the lead-in belongs to the first unlinked zone after
  // them, and there is none if that zone is off.
  while (next < 4 && mRecords[static_cast<size_t>(next)].zoneOn &&
         mRecords[static_cast<size_t>(next)].linkedLane == 1) {
    ++next, ++skipped;
  }
  if (next >= 4 || !mRecords[static_cast<size_t>(next)].zoneOn) return;
  const tagVeloZoneValue& reached = mRecords[static_cast<size_t>(next)];
  // Lanes are evenly spaced, so with 58 + 2 pixels each and one zone skipped the lead-in is drawn
  // 120 pixels to the right.
  const int64_t d = (int64_t{reached.barWidth} + reached.barGap) * (skipped + 1);
  for (int j = 0; j < 8; ++j) {
    if (B[j] >= mField.bottom) continue;
    B[j] = std::max(B[j], lane.laneTop - 6);
    // Row 0 would start the stroke at 5, one pixel above the field.
    if (B[j] == 0) B[j] = 1;
    const auto x = static_cast<float>(L + lane.laneX + d + j);
    ctx->SetPenColor(sm_normalLineColorArray[j]);
    ctx->MoveTo(x, static_cast<float>(T + B[j] + 5));
    // Ends at laneBottom - 1, just above the row where the following lane starts, so the lead-in
    // joins that zone's bar.
    ctx->LineTo(x, static_cast<float>(T + D + 5));
  }
}

void CXBCtrlVeloZoneGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.backBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.width, mParam.height, mParam.backBmp, mParam.backX, mParam.backY);
  }
}

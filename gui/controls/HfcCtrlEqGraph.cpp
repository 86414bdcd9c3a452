/*
 * Draws the summed decibel response of a set of bands and turns mouse drags on their handles into
 * reports to the listener. Create sets the axis limits, the band array and the logarithms that the
 * position helpers share, so it has to succeed before positions mean anything. A drag only
 * reports: the bands stay as they are until the owner writes values back through SetPtrValue,
 * which can also ask for the redraw. Drawing and hit testing both go through GetBandPosition,
 * which keeps handles and clicks aligned.
 */
#include "gui/controls/HfcCtrlEqGraph.h"

#include "gui/HfcDrawContext.h"
#include "gui/HfcKey.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kHandle = 5.0f;
// Reach of a click on either side of a handle's centre: 3 gives a 7 by 7 pixel target around the 5
// by 5 square that is drawn.
constexpr int kHit = 3;
constexpr int kNear = 6;

}  // namespace

const tagHfcCtrlEqGraphParam CHfcCtrlEqGraph::sm_mInitParam = {
    0,     0,       120,    61,   0,     nullptr, 0,    0,          0,          4,          16.0f,      24000.0f,
    20.0f, 20000.0f, -18.0f, 18.0f, -18.0f, 18.0f, 0xFF7F7F7F, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
const tagHfcCtrlEqBand CHfcCtrlEqGraph::sm_mInitEqCoef = {1000.0f, 0.3f, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}};

// The float tests are written as negated comparisons so that a NaN limit fails too. A refused
// parameter block leaves the members untouched. The edit limits aren't checked here, yet
// ReportPoint hands them to std::clamp, so each minimum must not exceed its maximum.
bool CHfcCtrlEqGraph::Create(tagHfcCtrlEqGraphParam* p, int id, int sub) {
  // The axes take logarithms of the frequencies and divide by both spans.
  if (!p || p->w <= 0 || p->h <= 0 || p->bands < 0 || !(p->showMinFreq > 0.0f) ||
      !(p->showMaxFreq > p->showMinFreq) || !(p->showMaxGain > p->showMinGain)) {
    return false;
  }
  mParam = *p;
  CHfcControl::Create(p->x, p->y, p->w, p->h, id);
  mSubId = sub;
  // The starting coefficients {1, 0, 0, 0, 0} make each band contribute 0 dB, so the curve is flat
  // until the owner sends real ones.
  mBands.assign(static_cast<size_t>(p->bands), sm_mInitEqCoef);
  mLog0 = std::log10(p->showMinFreq);
  mLog1 = std::log10(p->showMaxFreq);
  mDragged = mHighlighted = -1;
  mEnabled = true;
  return true;
}

void CHfcCtrlEqGraph::Destroy() {
  CHfcControl::Destroy();
  mParam = sm_mInitParam;
  mBands.clear();
}

// Places a frequency by its share of the logarithmic span. With the default 16 to 24000 Hz over
// 120 pixels, 1000 Hz lands at 120 * (3 - 1.204) / 3.176, about 67.9. Positions on the axis start
// at 0, which leaves -1 free to mean off the axis.
float CHfcCtrlEqGraph::GetFreqPosition(float f) const {
  if (f < mParam.showMinFreq || f > mParam.showMaxFreq) return -1.0f;
  return static_cast<float>(mParam.w) * (std::log10(f) - mLog0) / (mLog1 - mLog0);
}

// Levels grow upwards while y grows downwards: the highest shown gain maps to 0 and the lowest to
// h. With -18 to 18 dB over 61 pixels, 0 dB sits at 30.5.
float CHfcCtrlEqGraph::GetGainPosition(float g) const {
  if (g < mParam.showMinGain || g > mParam.showMaxGain) return -1.0f;
  return static_cast<float>(mParam.h) * ((mParam.showMinGain - g) / (mParam.showMaxGain - mParam.showMinGain) + 1.0f);
}

// Inverse of GetFreqPosition without its range check, so an x outside the control extrapolates.
// Exponents of 0 or less become 0.0001 Hz; on the default axis that starts about 46 pixels left of
// the edge, and ReportPoint then lifts the result to the edit minimum.
float CHfcCtrlEqGraph::GetPositionFreq(float x) const {
  const float p = mLog0 + (mLog1 - mLog0) * x / static_cast<float>(mParam.w);
  return p <= 0.0f ? 0.0001f : std::pow(10.0f, p);
}

float CHfcCtrlEqGraph::GetPositionGain(float y) const {
  const float h = static_cast<float>(mParam.h);
  return (mParam.showMaxGain - mParam.showMinGain) * (h - y) / h + mParam.showMinGain;
}

// Evaluates each band's transfer function on the unit circle at angle w and adds the results in
// dB, which equals multiplying the magnitudes. The factor 4.343 is 10 / ln 10 and applies to the
// squared magnitude, so no square root is needed: c0 = 2 with the rest 0 gives 4.343 * ln 4, about
// 6.02 dB.
float CHfcCtrlEqGraph::GetGain(float f, bool limit) const {
  const float w = f * 2.0f * std::numbers::pi_v<float> / mSampleRate;
  const float c1 = std::cos(w), c2 = std::cos(2.0f * w), s1 = std::sin(w), s2 = std::sin(2.0f * w);
  float sum = 0.0f;
  for (const tagHfcCtrlEqBand& b : mBands) {
    const float nr = b.c[0] + b.c[1] * c1 + b.c[2] * c2, ni = -b.c[1] * s1 - b.c[2] * s2;
    const float dr = 1.0f + b.c[3] * c1 + b.c[4] * c2, di = -b.c[3] * s1 - b.c[4] * s2;
    sum += 4.343f * std::log((nr * nr + ni * ni) / (dr * dr + di * di));
  }
  return limit ? std::clamp(sum, mParam.showMinGain, mParam.showMaxGain) : sum;
}

// An invalid band leaves both outputs unwritten, which is why the callers initialise theirs.
// Either pointer may be null.
void CHfcCtrlEqGraph::GetBandPosition(int band, float* x, float* y) const {
  if (band < 0 || band >= static_cast<int>(mBands.size())) return;
  if (x) *x = GetFreqPosition(mBands[static_cast<size_t>(band)].frequency);
  if (y) *y = GetGainPosition(mBands[static_cast<size_t>(band)].gain);
}

int CHfcCtrlEqGraph::GetPositionBand(float x, float y) const {
  int best = -1;
  float bestDistance = static_cast<float>(kNear);
  for (int b = 0; b < static_cast<int>(mBands.size()); ++b) {
    float bx = 0.0f, by = 0.0f;
    GetBandPosition(b, &bx, &by);
    const float d = std::hypot(bx - x, by - y);
    if (d <= bestDistance) {
      // The first band may lie exactly 6 pixels away; after that only a strictly smaller distance
      // wins, so the lower index keeps a tie.
      if (best < 0 || d < bestDistance) best = b;
      bestDistance = d;
    }
  }
  return best;
}

// The band index is checked for every kind, so even the shared sample rate and the highlight need
// a valid band. A refused record still sets the redraw flag when redraw is asked for.
void CHfcCtrlEqGraph::SetPtrValue(void* value, bool redraw) {
  const auto* v = static_cast<const tagHfcCtrlEqGraphValue*>(value);
  if (v && v->band >= 0 && v->band < static_cast<int>(mBands.size())) {
    tagHfcCtrlEqBand& b = mBands[static_cast<size_t>(v->band)];
    switch (v->kind) {
      case 0: b.frequency = v->value[0]; break;
      case 1: b.width = v->value[0]; break;
      case 2: b.gain = v->value[0]; break;
      case 3: std::copy(v->value, v->value + 5, b.c); break;
      case 4:
        // A rate of 0 or less would divide the curve's frequencies by nothing.
        if (v->value[0] > 0.0f) mSampleRate = v->value[0];
        break;
      case 5: mHighlighted = v->band; break;
      default: break;
    }
  }
  if (redraw) mNeedsRedraw = true;
}

// Sends frequency and gain together as kind 0, but SetPtrValue reads only the frequency from a
// kind 0 record. The owner has to store the gain with a separate kind 2 record.
void CHfcCtrlEqGraph::ReportPoint() {
  tagHfcCtrlEqGraphValue v{0, mDragged, {}};
  v.value[0] = std::clamp(GetPositionFreq(mFreqAccumulator), mParam.editMinFreq, mParam.editMaxFreq);
  v.value[1] = std::clamp(GetPositionGain(mGainAccumulator), mParam.editMinGain, mParam.editMaxGain);
  if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, &v);
}

bool CHfcCtrlEqGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  for (int b = 0; b < static_cast<int>(mBands.size()); ++b) {
    float bx = 0.0f, by = 0.0f;
    GetBandPosition(b, &bx, &by);
    // Floored exactly as in Draw, so the target stays centred on the painted square.
    const int hx = static_cast<int>(std::floor(bx)), hy = static_cast<int>(std::floor(by));
    if (x < hx - kHit || x > hx + kHit || y < hy - kHit || y > hy + kHit) continue;
    mDragged = b;
    // The drag starts from the pointer, not from the handle's centre, so a click 2 pixels off
    // centre already reports the pointer's own position.
    mFreqAccumulator = static_cast<float>(x);
    mGainAccumulator = static_cast<float>(y);
    mWidthValue = 9.5f * mBands[static_cast<size_t>(b)].width + 0.5f;
    mLast = {x, y};
    ReportPoint();
    return true;
  }
  return true;
}

bool CHfcCtrlEqGraph::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) {
  return OnHfcMouseLButtonDown(mouse, x, y, mods);
}

bool CHfcCtrlEqGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mListener && mListener->OnHfcCtrlMouseMove(this, x, y, mods)) return true;
  if (!HasMouseCapture() || mDragged < 0) return false;
  const float scale = (mods & kHfcModShift) ? 0.1f : 1.0f;
  const float dx = static_cast<float>(x - mLast.x) * scale, dy = static_cast<float>(y - mLast.y) * scale;
  // Updated on each drag move, so every step is scaled on its own and pressing or releasing shift
  // halfway changes the speed without a jump.
  mLast = {x, y};
  if (mods & kHfcModOption) {
    // Horizontal movement changes the width value by 0.1 per pixel, or 0.01 with shift. The
    // position accumulators stand still meanwhile, so the handle doesn't move when option is let
    // go.
    mWidthValue += dx * 0.1f;
    tagHfcCtrlEqGraphValue v{1, mDragged, {mWidthValue}};
    if (mListener) mListener->OnHfcCtrlPtrValueChanged(this, &v);
    return true;
  }
  // The accumulators are not limited, only the reported values are. A pointer that ran past an
  // edit limit must come back the same distance before the report changes.
  mFreqAccumulator += dx;
  mGainAccumulator += dy;
  ReportPoint();
  return true;
}

bool CHfcCtrlEqGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

// The dragged band is forgotten here and not in the button-up handler, so losing the capture in
// any other way ends the drag as well.
bool CHfcCtrlEqGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  mDragged = -1;
  if (GetIntValue() != 0 && mListener) mListener->OnHfcCtrlIntValueChanged(this, 1);
  return true;
}

void CHfcCtrlEqGraph::DrawXLine(CHfcDrawContext* ctx, float gain, uint32_t colour) {
  const float y = GetGainPosition(gain);
  if (y < 0.0f) return;
  ctx->SetPenColor(colour);
  ctx->MoveTo(static_cast<float>(mRect.left), static_cast<float>(mRect.top) + y);
  ctx->LineTo(static_cast<float>(mRect.left + mParam.w), static_cast<float>(mRect.top) + y);
}

void CHfcCtrlEqGraph::DrawYLine(CHfcDrawContext* ctx, float frequency, uint32_t colour) {
  const float x = GetFreqPosition(frequency);
  if (x < 0.0f) return;
  ctx->SetPenColor(colour);
  ctx->MoveTo(static_cast<float>(mRect.left) + x, static_cast<float>(mRect.top));
  ctx->LineTo(static_cast<float>(mRect.left) + x, static_cast<float>(mRect.top + mParam.h));
}

void CHfcCtrlEqGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const float ox = static_cast<float>(mRect.left), oy = static_cast<float>(mRect.top);
  ctx->ClearRect(mRect.left, mRect.top, mParam.w, mParam.h);
  if (mParam.background) ctx->CopyBmp(&mRect, mParam.background, mParam.bgX, mParam.bgY);
  ctx->SetPenWidth(1.0f);
  ctx->SetPenColor(mParam.curveColor);
  const float bottom = static_cast<float>(GetHeight() - 1);
  auto inside = [bottom](float y) { return y >= 0.0f && y <= bottom; };
  // Gains are taken unlimited on purpose: a value beyond the axis becomes -1 and breaks the curve,
  // where a limited one would run along the edge.
  float previous = GetGainPosition(GetGain(GetPositionFreq(0.0f), false));
  ctx->MoveTo(ox, oy + previous);
  for (int x = 1; x <= mParam.w; ++x) {
    const float f = GetPositionFreq(static_cast<float>(x));
    // The response is only meaningful below half the sample rate. At 44100 Hz on the default axis
    // the last point is x = 118, since x = 119 is already about 22580 Hz.
    if (f >= mSampleRate / 2.0f) break;
    const float y = GetGainPosition(GetGain(f, false));
    // A segment needs both ends inside. Otherwise the pen just moves on, ready for the curve to
    // resume.
    if (inside(previous) && inside(y)) {
      ctx->LineTo(ox + static_cast<float>(x), oy + y);
    } else {
      ctx->MoveTo(ox + static_cast<float>(x), oy + y);
    }
    previous = y;
  }
  for (int b = 0; b < static_cast<int>(mBands.size()); ++b) {
    float bx = 0.0f, by = 0.0f;
    GetBandPosition(b, &bx, &by);
    const float left = ox + std::floor(bx) - 2.0f, top = oy + std::floor(by) - 2.0f;
    const bool lit = b == mHighlighted;
    ctx->ClearRect(left, top, kHandle, kHandle);
    ctx->SetBrushColor(lit ? mParam.highlightFill : mParam.bandFill);
    ctx->FillRect(left, top, kHandle, kHandle);
    ctx->SetPenColor(lit ? mParam.highlightFrame : mParam.bandFrame);
    ctx->FrameRect(left, top, kHandle, kHandle);
  }
}

/*
 * Shows a cutoff and a resonance as one draggable point over a computed frequency response.
 * Setters clamp the values and CalcPoints turns them into the point's place, while the curve is
 * worked out afresh from the values at each Draw. Two DrawCurve methods evaluate different filters
 * sample by sample and hand each result to PlotSample, which carries the previous sample in an
 * SCurveState and does the stroking. Wanted values go to the listener and are not stored here.
 */
#include "editor/controls/XBCtrlFilterGraph.h"

#include "editor/controls/XBFilterTables.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

const tagXBCtrlFilterGraphParam CXBCtrlFilterGraph::sm_mInitParam = {
    0,          0,          250,        100,        nullptr,    nullptr, 0,    0,     0, 5, nullptr, 0, 127,
    0xff000000, 0xff000000, 0xffff0000, 0xff000000, 0xff000000, 0xff000000, 1.0f, 10.0f, 1};

bool CXBCtrlFilterGraph::Create(const tagXBCtrlFilterGraphParam* param, int id, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  // The layout divides by maxValue and the drag by the width and height
  // left beside the point.
  const tagXBCtrlFilterGraphParam& p = *param;
  if (!Divisible(p.minValue, p.maxValue, p.pointSize, p.height, p.dragScale) || p.width <= p.pointSize) return false;
  mParam = p;
  StartPoints(p.x, p.y, p.width, p.height, {p.minValue, p.maxValue, p.pointSize, p.keyStepAdjust, true, true, true},
              p.dragScale, id, subId);
  // SetFilterType changes this copy; mParam.filterType keeps what Create was given.
  mFilterType = p.filterType;
  const int zero = std::clamp(0, p.minValue, p.maxValue);
  mValues.assign(2, tagFilterValue{0, zero, zero});
  mPoints.assign(2, tagHfcPoint{0, 0});
  CalcPoints();
  return true;
}

void CXBCtrlFilterGraph::Destroy() {
  mValues.clear();
  mPoints.clear();
  mParam = sm_mInitParam;
  CXBPointGraph::Destroy();
}

// Values ------------------------------------------------------------------------

void CXBCtrlFilterGraph::SetFilterType(int type, bool redraw) {
  // Any number is stored, but Draw shows a curve for 0 to 3 and leaves it out otherwise.
  mFilterType = type;
  if (redraw) mNeedsRedraw = true;
}

void CXBCtrlFilterGraph::SetFilterValue(const tagFilterValue* v, bool redraw) {
  if (v) SetFilterValue(v->index, v, redraw);
}

// Slot 1 is kept but never shown.
void CXBCtrlFilterGraph::SetFilterValue(int index, const tagFilterValue* v, bool redraw) {
  // The index may equal mPointCount, one more than the layout and drawing loops reach; that is how
  // the hidden slot gets its value.
  if (!v || index < 0 || index > mPointCount || mValues.empty()) return;
  tagFilterValue& s = mValues[static_cast<size_t>(index)];
  s.resonance = std::clamp(v->resonance, mParam.minValue, mParam.maxValue);
  s.cutoff = std::clamp(v->cutoff, mParam.minValue, mParam.maxValue);
  CalcPoints();
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlFilterGraph::GetFilterValue(tagFilterValue* v, int index) const {
  if (!v || !IsPoint(index)) return false;
  const tagFilterValue& s = mValues[static_cast<size_t>(index)];
  *v = {index, s.resonance, s.cutoff};
  return true;
}

void CXBCtrlFilterGraph::SetFilterAllValue(const tagFilterValue* v, bool redraw) {
  if (!v || mValues.empty()) return;
  // One record goes to every shown point, its own index ignored.
  for (int i = 0; i < mPointCount; ++i) SetFilterValue(i, v, false);
  if (redraw) mNeedsRedraw = true;
}

bool CXBCtrlFilterGraph::GetFilterAllValue(tagFilterValue* out) const {
  if (!out || mValues.empty()) return false;
  for (int i = 0; i < mPointCount; ++i) {
    out[i].resonance = mValues[static_cast<size_t>(i)].resonance;
    out[i].cutoff = mValues[static_cast<size_t>(i)].cutoff;
  }
  return true;
}

void CXBCtrlFilterGraph::SetPtrValue(void* value, bool redraw) {
  SetFilterValue(static_cast<const tagFilterValue*>(value), redraw);
}

void CXBCtrlFilterGraph::CalcPoints() {
  if (mValues.empty()) return;
  // 64-bit terms keep the products from overflowing. For width 100, height 60, point size 5 and
  // maximum 127, cutoff 64 gives x = 2 + 64 * 95 / 127 = 49, resonance 127 gives y 2 and resonance
  // 0 gives y 57.
  const int64_t ps = mParam.pointSize, max = mParam.maxValue;
  for (int i = 0; i < mPointCount; ++i) {
    const tagFilterValue& v = mValues[static_cast<size_t>(i)];
    mPoints[static_cast<size_t>(i)] = {static_cast<int>(ps / 2 + v.cutoff * (mParam.width - ps) / max),
                                       static_cast<int>(mParam.height + ps / 2 - ps -
                                                        v.resonance * (mParam.height - ps) / max)};
  }
}

int CXBCtrlFilterGraph::GetPointNumberFromPosition(const tagHfcPoint* p) const {
  if (!p || mValues.empty()) return kNone;
  const tagHfcPoint& q = mPoints[0];
  // Point size 5 gives a reach of 7 and a side of 15, a far larger target than the square drawn.
  return XBPointHit(p->x, p->y, q.x, q.y, mParam.pointSize / 2 + 5, mParam.pointSize + 10) ? 0 : kNone;
}

int CXBCtrlFilterGraph::ConvertCutoffValue(int value) {
  // The clamp keeps the row inside the 100 entries used. Which table applies depends on the width:
  // graphs narrower than 100 pixels have their own.
  const size_t row = static_cast<size_t>(std::clamp(value, 0, 99));
  return mParam.width < 100 ? kConvertCutoffRoutingJumpWave[row] : kConvertCutoffRealWave[row];
}

// Drawing -------------------------------------------------------------------------

void CXBCtrlFilterGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  if (mParam.backBmp) {
    ctx->CopyBmp(&mRect, mParam.backBmp, mParam.backX - 2, mParam.backY - 2);
  } else {
    ctx->ClearRect(&mRect);
  }
  if (mParam.overlayBmp) {
    ctx->CopyBmpAlpha(&mRect, mParam.overlayBmp, mEnabled ? 1.0f : mDisabledAlpha, mParam.backX - 2,
                      mParam.backY - 2);
  }
  if (mValues.empty()) return;
  DrawRegion(ctx);
  if (mFilterType >= 0 && mFilterType <= 3) {
    const tagFilterValue& v = mValues[0];
    // With a range of 0 to 127, the halved cutoff runs from 0 to 63 and the shifted resonance from
    // -99 to 28. A stored resonance below 99 therefore reaches DrawCurve as a negative number.
    DrawCurve(ctx, ConvertCutoffValue(v.cutoff / 2), v.resonance - 99, mFilterType);
  }
  DrawPoints(ctx);
}

void CXBCtrlFilterGraph::DrawRegion(CHfcDrawContext* ctx) {
  // The upper half is tinted while a point is active.
  if (mActivePoint == kNone) return;
  ctx->SetBrushColor(0x30a5acb3);
  ctx->FillRect(mParam.x - 1, mParam.y, mParam.width + 3, mParam.height / 2);
}

void CXBCtrlFilterGraph::DrawPoints(CHfcDrawContext* ctx) {
  const float alpha = mEnabled ? 1.0f : mDisabledAlpha;
  ctx->SetPenWidth(1.0f);
  ctx->SetBrushColor(XBScaleAlpha(mParam.pointFillColour, alpha));
  ctx->SetPenColor(XBScaleAlpha(mParam.pointFrameColour, alpha));
  const int ps = mParam.pointSize;
  for (int i = 0; i < mPointCount; ++i) {
    const tagHfcPoint& p = mPoints[static_cast<size_t>(i)];
    const int left = mParam.x - ps / 2 + p.x, top = mParam.y - ps / 2 + p.y;
    ctx->FillRect(left, top, ps, ps);
    ctx->FrameRect(left, top, ps, ps);
    if (mParam.labelBmp) {
      ctx->CopyBmpAlpha(left + 2, top + 2, mParam.labelBmp->GetWidth(), mParam.labelBmp->GetHeight(),
                        mParam.labelBmp, alpha, 0, 0);
    }
  }
}

void CXBCtrlFilterGraph::DrawFocus(CHfcDrawContext* ctx) {
  if (!ctx || !mCreated || !mVisible || mFocusColor == 0 || !IsPoint(mFocusPoint)) return;
  DrawFocusCalc(ctx, mFocusPoint);
}

void CXBCtrlFilterGraph::DrawFocusCalc(CHfcDrawContext* ctx, int point) {
  if (!IsPoint(point)) return;
  const tagHfcPoint& p = mPoints[static_cast<size_t>(point)];
  XBDrawFocusCorners(ctx, mFocusColor, mParam.x + p.x, mParam.y + p.y, 5, 3);
}

void CXBCtrlFilterGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.backBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.width, mParam.height, mParam.backBmp, mParam.backX, mParam.backY);
  }
}

void CXBCtrlFilterGraph::PlotSample(CHfcDrawContext* ctx, SCurveState& state, double level, float x, float y) {
  // Written as a negated comparison so that NaN, which fails every comparison, counts as a gap, as
  // does the minus infinity of a zero numerator. The place is still recorded.
  if (!(level >= -90.0)) {
    state.afterGap = true;
    state.prevX = x, state.prevY = y;
    return;
  }
  // The first sample has nothing to be joined to, so it draws nothing.
  if (!state.started) {
    // Samples outside the area draw nothing but still become the previous sample, so the line
    // enters from its true direction. Here x and y count from the corner of mRect, not from the
    // graph origin that the points use.
    state.started = true;
  } else if (mParam.height + 1 > y && y > 2 && mParam.width - 1 > x && x > 2) {
    const float alpha = mEnabled ? 1.0f : mDisabledAlpha;
    const float left = static_cast<float>(mRect.left), top = static_cast<float>(mRect.top);
    // A wide stroke down to the bottom makes the fill; the thin line follows so that it lies over
    // this sample's fill.
    ctx->SetPenWidth(4.0f);
    ctx->SetPenColor(XBScaleAlpha(mParam.fillColour, alpha));
    ctx->MoveTo(left + x, top + y);
    ctx->LineTo(left + x, top + static_cast<float>(mParam.height + 1));
    ctx->SetPenWidth(0.5f);
    ctx->SetPenColor(XBScaleAlpha(mParam.lineColour, alpha));
    // After a gap the line starts and ends at this sample, so the two sides of the gap are not
    // joined.
    if (state.afterGap) {
      ctx->MoveTo(left + x, top + y);
    } else {
      ctx->MoveTo(left + state.prevX, top + state.prevY);
    }
    ctx->LineTo(left + x, top + y);
  }
  state.afterGap = false;
  state.prevX = x, state.prevY = y;
}

// A fourth-order response whose coefficients come from the table row of the
// cutoff, sampled every twelfth of an octave.
void CXBCtrlFilterGraph::DrawCurve(CHfcDrawContext* ctx, int cutoff, int resonance, int type) {
  const SFilterCoefRow& row = kFilterCoefTBLHighPassWave[static_cast<size_t>(std::clamp(cutoff, 0, 99))];
  double g, e, f;
  // With e and f at 0 the denominator below reduces to (1 - g z)^4 and the numerator to (1 - g)^4:
  // four equal one-pole stages with a gain of 1 at the lowest frequencies.
  if (resonance < 0) {
    g = row.p0, e = 0, f = 0;
  } else {
    // f is the feedback: resonance 28 gives 28 * 3.9 / 99, about 1.1. For the types other than 1
    // the gain at the lowest frequencies falls to 1 / (1 + f).
    g = row.p1, e = row.p2, f = resonance > 99 ? 3.8999999999999995 : resonance * 3.9 / 99;
  }
  // These are the expanded coefficients of (1 - e z)(1 - g z)^4 + f t z (z - e), with z a delay of
  // one sample and t = (1 - g)^4. Change them together, or the denominator is no longer that
  // product.
  const double t = std::pow(1 - g, 4), R = e * t, S = f * e * t + 4 * g + e, u = f * t + 4 * e * g + 6 * g * g,
               v = 6 * e * g * g + 4 * g * g * g, rr = 4 * e * g * g * g + g * g * g * g, h = e * g * g * g * g;
  SCurveState state;
  for (int k = 0; k < 10 * mParam.width; k += 5) {
    // k 290 is 440 Hz and 60 steps make an octave, so k 0 is about 15.4 Hz.
    const double F = 440.0 * std::pow(2.0, (k - 290) / 60.0);
    // 15625 is half the 31250 rate used below, above which a sampled response merely mirrors
    // itself. From width 60 upward the last k drawn is 595.
    if (F > 15625) break;
    const double a = 2 * std::numbers::pi * F / 31250;
    const auto z = [a](int n) { return std::polar(1.0, -n * a); };
    std::complex<double> D = 1.0 - S * z(1) + u * z(2) - v * z(3) + rr * z(4) - h * z(5);
    std::complex<double> N;
    if (type == 1) {
      N = {R * std::cos(a) + std::cos(2 * a), t - R * std::sin(a) + std::sin(2 * a)};
      // Four times the denominator lowers the curve by about 12 dB.
      D *= 4.0;
    } else {
      N = t - R * z(1);
    }
    const double L = 20 * std::log10(std::abs(N) / std::abs(D));
    float X, Y;
    // The scales are fixed pixels, and the width merely picks between the two. In the larger one 0
    // dB lies at y 19.9, 12 dB about 9.8 pixels higher, and 440 Hz near x 51.
    if (mParam.width < 51) {
      Y = 16.0f - static_cast<float>(L * 0.6000000238418579 + 0.5);
      X = static_cast<float>(25 * std::log10(F) - 20);
    } else {
      Y = 20.4f - static_cast<float>(L * 0.8159999847412109 + 0.5);
      X = static_cast<float>(30 * std::log10(F) - 28);
    }
    PlotSample(ctx, state, L, X, Y);
  }
}

// Mouse and keys ------------------------------------------------------------------

void CXBCtrlFilterGraph::PointValues(int i, int* h, int* v) const {
  const tagFilterValue& p = mValues[static_cast<size_t>(i)];
  *h = p.cutoff, *v = p.resonance;
}

void CXBCtrlFilterGraph::ReportPoint(int i, int h, int v) {
  if (!mListener) return;
  // The record holds resonance before cutoff, so v comes before h. It ends with this call, so a
  // listener must copy what it keeps.
  tagFilterValue value{i, v, h};
  mListener->OnHfcCtrlPtrValueChanged(this, &value);
}

// Across, the range over the width beside the point, whatever the speed; up
// and down over the height, slow moves counting less.
void CXBCtrlFilterGraph::MoveAccumulators(float dx, float dy, int mods) {
  // The scale is applied before the shift test, so a shifted pixel adds 0.5 * scale: 5 for a scale
  // of 10. Unshifted, with range 0 to 127 and 95 pixels beside the point, it adds 10 * 128 / 95,
  // about 13.5.
  dx *= mDragScale, dy *= mDragScale;
  const float r = GetMouseDeltaRatio();
  if (mods & kHfcModShift) {
    mDrag.accX += dx * 0.5f;
    mDrag.accY += dy * 0.5f;
    return;
  }
  const float range = static_cast<float>(int64_t{mParam.maxValue} - mParam.minValue + 1);
  mDrag.accX += dx * range / static_cast<float>(mParam.width - mParam.pointSize);
  mDrag.accY += dy * range / static_cast<float>(mParam.height - mParam.pointSize) * r;
}

// The two-pole multimode filter -------------------------------------------------------

void CXBCtrlRK07FilterGraph::GenMMFCoef(double x, double q, double* g, double* k) {
  // Each 0.1 of x doubles fc, which passes 1 near x 0.95; from there the sine is held at its peak
  // instead of falling again.
  const double fc = std::pow(2.0, (x - 0.3) * 10) * 0.010901041666666667;
  const double s = fc > 1 ? std::sin(std::numbers::pi / 2) : std::sin(fc * std::numbers::pi / 2);
  const double e = std::min(s / 0.92, 1.0);
  // As q goes from 0 to 1, r falls from 1 to 0.0332 and k, which follows its square, shrinks with
  // it; less damping means a sharper peak.
  const double r = 1 - 0.9668 * q;
  const double m = (1 - r * r * e) * (1 - r * r * e) * 0.42 + 0.5;
  *g = 2 * m * e;
  *k = 2 * m * r * r;
}

// Numerators over the shared denominator, whose coefficients sum to g * g. Type 0 thus has gain 1
// at zero frequency, types 1 and 2 have none there, and type 3 has gain 1 there with a notch where
// cos w = 1 - g * g / 2. An unknown type gives all zeros, which PlotSample treats as one long gap.
void CXBCtrlRK07FilterGraph::GetBXCoef(int type, double g, double* b0, double* b1, double* b2) {
  switch (type) {
    case 0: *b0 = g * g, *b1 = 0, *b2 = 0; break;
    case 1: *b0 = 1, *b1 = -2, *b2 = 1; break;
    case 2: *b0 = g, *b1 = -g, *b2 = 0; break;
    case 3: *b0 = 1, *b1 = g * g - 2, *b2 = 1; break;
    default: *b0 = *b1 = *b2 = 0; break;
  }
}

// Sampled once per pixel column over three decades.
void CXBCtrlRK07FilterGraph::DrawCurve(CHfcDrawContext* ctx, int cutoff, int resonance, int type) {
  // The sweep divides by width - 1.
  if (mParam.width < 2) return;
  const double x = cutoff < 0 ? 0.0 : cutoff > 99 ? 0.999999999999 : cutoff * 0.010101010101;
  double g, k, b0, b1, b2;
  GenMMFCoef(x, resonance * 0.010101010101, &g, &k);
  GetBXCoef(type, g, &b0, &b1, &b2);
  const double a1 = g * k - 2 + g * g, a2 = 1 - g * k;
  SCurveState state;
  for (int i = 0; i < mParam.width; ++i) {
    // Runs from 0.0005 cycles per sample at the first column to 0.5, half the sampling rate, at
    // the last.
    const double f = std::pow(1000.0, static_cast<double>(i) / (mParam.width - 1)) * 0.0005000000237487257;
    const double w = 2 * std::numbers::pi * f;
    // Both imaginary parts have their sign flipped against a true delay, which leaves the
    // magnitudes unchanged.
    const double nRe = b0 + b1 * std::cos(w) + b2 * std::cos(2 * w), nIm = b1 * std::sin(w) + b2 * std::sin(2 * w);
    const double dRe = 1 + a1 * std::cos(w) + a2 * std::cos(2 * w), dIm = a1 * std::sin(w) + a2 * std::sin(2 * w);
    // The logarithm is natural, so L is about 2.3 times the decibel figure and PlotSample's limit
    // of -90 falls near -39 dB.
    const double L = 10 * std::log((nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm));
    // The value counts decades, being a base-10 logarithm. At width 100 it runs from -1.3 to 1.7,
    // so X goes from about 6 to 66. Level 0 sits at 0.6 of the height.
    const double octaves = std::log10(f * mParam.width);
    const auto X = static_cast<float>(mParam.width < 51 ? (octaves + 2.05) * 12 : (octaves + 1.6) * 20);
    const auto Y = static_cast<float>(mParam.height * (0.6 - 0.005 * L));
    PlotSample(ctx, state, L, X, Y);
  }
}

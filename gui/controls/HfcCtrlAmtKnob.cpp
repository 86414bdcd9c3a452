/*
 * Draws a strip frame inside a ring that holds two arcs, whose four ends the owner sets one at a
 * time. Create lays out the ring and the first ends, SetPtrValue changes one end and can mark a
 * redraw, and Draw turns the ends into angles. The value itself and the choice of frame from it
 * come from the base class.
 */
#include "gui/controls/HfcCtrlAmtKnob.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/controls/HfcAngles.h"
#include "gui/controls/HfcStrip.h"

bool CHfcCtrlAmtKnob::Create(tagHfcCtrlAmtKnobParam* p, int id, int sub) {
  if (!p || !CHfcCtrlKnob::Create(p, id, sub)) {
    HfcDebugPrintf("Failed to call CHfcCtrlKnob::Create().");
    return false;
  }
  mMarginX = p->marginX;
  mMarginY = p->marginY;
  mFrameWidth = p->strip->GetWidth();
  mFrameHeight = HfcStripSide(0, p->strip->GetHeight(), p->frames);
  // The base sized the control to the bare frame, so a side left at 0 grows by the ring: a 40 wide
  // frame with marginX 5 becomes 50.
  if (p->w == 0 || p->h == 0) {
    const int w = GetWidth() + (p->w == 0 ? 2 * mMarginX : 0);
    const int h = GetHeight() + (p->h == 0 ? 2 * mMarginY : 0);
    CHfcControl::Create(mRect.left, mRect.top, w, h, id);
  }
  const int mid = (p->min + p->max) / 2;
  mEnds[0] = p->min;
  mEnds[2] = p->max;
  // Both amount ends start at the middle, so the amount arc has no sweep yet.
  mEnds[1] = mEnds[3] = mid;
  mRangeColor = p->rangeColor;
  mAmountColor = p->amountColor;
  return true;
}

int CHfcCtrlAmtKnob::GetEnd(int which) const { return which >= 0 && which < 4 ? mEnds[which] : 0; }

void CHfcCtrlAmtKnob::SetPtrValue(void* value, bool redraw) {
  const auto* v = static_cast<const tagHfcCtrlAmtKnobValue*>(value);
  if (!v || v->which < 0 || v->which > 3 || mEnds[v->which] == v->value) return;
  mEnds[v->which] = v->value;
  if (redraw) mNeedsRedraw = true;
}

void CHfcCtrlAmtKnob::DrawArc(CHfcDrawContext* ctx, int from, int to, uint32_t colour) {
  if (Param().max <= Param().min) return;  // no range, no arc
  const float perUnit = 300.0f / static_cast<float>(Param().max - Param().min);
  const float cx = static_cast<float>(mRect.left + mRect.right - 1) * 0.5f;
  const float cy = static_cast<float>(mRect.top + mRect.bottom - 1) * 0.5f;
  // With min 0 and max 100 one unit is 3 degrees: from 50 starts at 240 - 150 = 90, the top, and
  // to 75 sweeps 75.
  const float start = 240.0f - static_cast<float>(from - Param().min) * perUnit;
  const float sweep = static_cast<float>(to - from) * perUnit;
  ctx->SetPenWidth(static_cast<float>(2 * mMarginX));
  ctx->SetPenColor(colour);
  ctx->FrameArc(cx, cy, static_cast<float>(mFrameWidth / 2), start * hfcangle::kDegree, sweep * hfcangle::kDegree);
}

void CHfcCtrlAmtKnob::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible || !Param().strip) return;
  ctx->ClearRect(static_cast<float>(mRect.left), static_cast<float>(mRect.top), static_cast<float>(GetWidth()),
                 static_cast<float>(GetHeight()));
  if (Param().background) ctx->CopyBmp(&mRect, Param().background, Param().bgX, Param().bgY);
  // The amount arc goes over the range arc, and the frame last over both.
  DrawArc(ctx, mEnds[0], mEnds[2], mRangeColor);
  DrawArc(ctx, mEnds[1], mEnds[3], mAmountColor);
  ctx->CopyBmp(mRect.left + mMarginX, mRect.top + mMarginY, mFrameWidth, mFrameHeight, Param().strip, 0,
               FrameOf(GetIntValue()) * mFrameHeight);
}

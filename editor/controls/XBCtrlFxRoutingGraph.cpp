/*
 * Stores routing records and turns them into lines on each Draw; nothing worked out while drawing
 * is kept. DrawGraph works in two passes that share local tables: SourceRows gives the effect rows
 * each source column enters, and the rows entered become the starting points for walks along
 * ChainTarget to an output. Slots 0-4 serve both passes, as source columns and as effects, while
 * the mode in slot 0 decides how the columns are read. Records are accepted only while the control
 * is created, so Create comes before the setters.
 */
#include "editor/controls/XBCtrlFxRoutingGraph.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "sections/SoundRecords.h"

#include <algorithm>

const tagXBCtrlFxRoutingGraphParam CXBCtrlFxRoutingGraph::sm_mInitParam = {0, 0, 250, 100, nullptr, nullptr, 0, 0};

namespace {

constexpr uint32_t kLit = 0xfff3f3f3;
constexpr uint32_t kShaded = 0xffaaaaaa;
// Cells of the arrow images, four rows stacked.
constexpr int kArrowInto = 0, kArrowChained = 4, kJunction = 12;
// The sources' labels and their lines' lower end, in the layer.
constexpr int kSourceTop = 115, kSourceLineBottom = 114;

// Skips an image that could not be had, so the lines are still drawn without their marks.
void Copy(CHfcDrawContext* ctx, CHfcBmp* bmp, int x, int y, int h, int sy) {
  if (bmp) ctx->CopyBmp(x, y, bmp->GetWidth(), h, bmp, 0, sy);
}

}  // namespace

bool CXBCtrlFxRoutingGraph::Create(const tagXBCtrlFxRoutingGraphParam* param, int id, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  mParam = *param;
  CHfcControl::Create(mParam.x, mParam.y, mParam.width, mParam.height, id);
  for (int i = 0; i < kSlots; ++i) {
    tagFxRoutingValue& s = mSlots[static_cast<size_t>(i)];
    // With routing 0 and every drumFx at -1, a fresh slot has no target and its column draws
    // nothing. chainTo counts effects from 1, so i + 2 names the next effect; it has no effect
    // while chain is 0.
    s = {};
    s.index = i, s.chainTo = i + 2, s.routingMode = -1;
    std::fill(std::begin(s.drumFx), std::end(s.drumFx), -1);
  }
  AdjustFieldRect();
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  return true;
}

void CXBCtrlFxRoutingGraph::AdjustFieldRect() { mFieldRect = {0, 0, GetWidth(), GetHeight()}; }

void CXBCtrlFxRoutingGraph::Destroy() {
  mParam = sm_mInitParam;
  CHfcControl::Destroy();
  mCreated = false;
}

// Each record carries the mode for the whole graph, so the last one written decides it, whichever
// slot it was for. The slot's own index and mode survive the copy.
void CXBCtrlFxRoutingGraph::SetFxRoutingValue(int index, const tagFxRoutingValue* v, bool redraw) {
  if (!v || !mCreated || index < 0 || index >= kSlots) return;
  tagFxRoutingValue& slot = mSlots[static_cast<size_t>(index)];
  const int32_t keptIndex = slot.index, keptMode = slot.routingMode;
  slot = *v;
  slot.index = keptIndex, slot.routingMode = keptMode;
  mSlots[0].routingMode = v->routingMode;
  if (redraw) mNeedsRedraw = true;
}

void CXBCtrlFxRoutingGraph::SetFxRoutingValue(const tagFxRoutingValue* v, bool redraw) {
  if (v) SetFxRoutingValue(v->index, v, redraw);
}

void CXBCtrlFxRoutingGraph::SetPtrValue(void* value, bool redraw) {
  SetFxRoutingValue(static_cast<const tagFxRoutingValue*>(value), redraw);
}

bool CXBCtrlFxRoutingGraph::GetFxRoutingValue(tagFxRoutingValue* v, int index) const {
  if (!v || !mCreated || index < 0 || index >= kSlots) return false;
  *v = mSlots[static_cast<size_t>(index)];
  v->index = index;
  v->routingMode = mSlots[0].routingMode;
  return true;
}

// Drawing -----------------------------------------------------------------------

void CXBCtrlFxRoutingGraph::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  const int w = GetWidth(), h = GetHeight();
  if (mParam.backBmp) {
    // Leaves a 200 pixel gap untouched: at a width of 600 the copies cover 0-259 and 460-599.
    // Erase, in contrast, restores the full width.
    if (w > 340) ctx->CopyBmp(mRect.left, mRect.top, w - 340, h, mParam.backBmp, mParam.backX, mParam.backY);
    ctx->CopyBmp(mRect.right - 140, mRect.top, 140, h, mParam.backBmp, mParam.backX + w - 140, mParam.backY);
  }
  DrawGraph(ctx);
  if (!mEnabled) {
    ctx->SetBrushColor(mVeilColour);
    ctx->FillRect(&mRect);
  }
}

void CXBCtrlFxRoutingGraph::Erase(CHfcDrawContext* ctx) {
  if (ctx && mParam.backBmp) {
    ctx->CopyBmp(mRect.left, mRect.top, mParam.width, mParam.height, mParam.backBmp, mParam.backX, mParam.backY);
  }
}

bool CXBCtrlFxRoutingGraph::DoubleSize(int slot) const {
  return slot >= 0 && slot < kEffects && Z52407::GetFXSize(mSlots[static_cast<size_t>(slot)].fxType) == 2;
}

// Targets are gathered as rows from 0, and -1 or an out-of-range row is dropped at the end. The
// encodings differ: with sixteen columns, routing 2 means row 0 and a drumFx entry holds the
// effect number, while with one source routing 1 means row 0 and a drumFx entry's position is the
// row.
CXBCtrlFxRoutingGraph::Rows CXBCtrlFxRoutingGraph::SourceRows(int column) const {
  std::array<int, kEffects> targets;
  targets.fill(-1);
  const tagFxRoutingValue& s = mSlots[static_cast<size_t>(column)];
  if (mSlots[0].routingMode == -1) {
    if (s.routing == 0) {
      for (size_t k = 0; k < kEffects; ++k) {
        if (s.drumFx[k] != -1) targets[k] = s.drumFx[k] - 1;
      }
    } else {
      targets[0] = s.routing - 2;
    }
  } else if (s.drumRouting == 0) {
    targets[0] = s.routing - 1;
  } else {
    for (size_t k = 0; k < kEffects; ++k) {
      if (s.drumFx[k] != -1) targets[k] = static_cast<int>(k);
    }
  }
  Rows used{};
  for (const int t : targets) {
    if (t >= 0 && t < kEffects) used[static_cast<size_t>(t)] = t > 0 && DoubleSize(t - 1) ? 2 : 1;
  }
  return used;
}

// The target must be a later row below 5 before the slot above it is looked at.
int CXBCtrlFxRoutingGraph::ChainTarget(int slot) const {
  // Asking for t above slot keeps t - 1 at 0 or more and makes every chain move downwards, so the
  // walk in DrawGraph must end. For slot 0 with chainTo 3, t is 2, refused if slot 1 is
  // double-size.
  const tagFxRoutingValue& s = mSlots[static_cast<size_t>(slot)];
  const int t = s.chainTo - 1;
  if (s.chain == 0 || t <= slot || t >= kEffects || DoubleSize(t - 1)) return -1;
  return t;
}

void CXBCtrlFxRoutingGraph::DrawGraph(CHfcDrawContext* ctx) {
  CHfcBmp* bus = ResourceManager::LoadImageIfRunning("FxBusSelect");
  CHfcBmp* arrowB = ResourceManager::LoadImageIfRunning("FxArrowB");
  CHfcBmp* arrowE = ResourceManager::LoadImageIfRunning("FxArrowE");
  const int x0 = mRect.left + mFieldRect.left, y0 = mRect.top + mFieldRect.top;
  const int fieldWidth = mFieldRect.right - mFieldRect.left;
  const auto cell = [](const CHfcBmp* b, int parts) { return b ? b->GetHeight() / parts : 0; };
  const auto width = [](const CHfcBmp* b) { return b ? b->GetWidth() : 0; };
  if (mParam.sourceBmp) {
    ctx->CopyBmp(x0, kSourceTop, mParam.sourceBmp->GetWidth(), mParam.sourceBmp->GetHeight(), mParam.sourceBmp, 0,
                 0);
  }
  ctx->SetPenWidth(1.0f);
  std::array<bool, kEffects> inputDrawn{}, inUse{};
  const int columns = mSlots[0].routingMode == -1 ? kSlots : 1;
  for (int i = 0; i < columns; ++i) {
    const Rows used = SourceRows(i);
    bool litAbove = false;
    for (size_t o = 0; o < kEffects; ++o) {
      if (used[o] == 0) continue;
      // All rows of a column share one vertical line, drawn again from the bottom for each row.
      // Once a higher row is lit, a shaded row below must use the lit colour too, or it would dim
      // the stretch leading up to the lit one.
      const bool lit = used[o] == 1 || litAbove;
      CHfcBmp* image = lit ? arrowB : arrowE;
      const int xr = x0 + 7 + 19 * i, yo = y0 + 7 + 18 * static_cast<int>(o);
      ctx->SetPenColor(lit ? kLit : kShaded);
      ctx->MoveTo(xr, kSourceLineBottom);
      ctx->LineTo(xr, yo);
      // The first column to reach a lit row draws the line into the effect. Later columns lie
      // further right on that same line and need only a junction.
      if (!inputDrawn[o]) {
        if (used[o] == 2) ctx->SetPenColor(kShaded);
        ctx->LineTo(x0 + fieldWidth - 341, yo);
        Copy(ctx, image, x0 + fieldWidth - 340 - width(image), yo + 1 - cell(image, 4), cell(image, 4), kArrowInto);
      }
      Copy(ctx, image, xr + 1 - width(image) / 2, yo + 1 - cell(image, 8), cell(image, 4), kJunction);
      // Only rows an effect really occupies count as in use, so a row taken by a double-size
      // effect starts no output or chain.
      if (used[o] == 1) inputDrawn[o] = inUse[o] = litAbove = true;
    }
  }
  // Outputs and chains: each chain walked from every effect in use.
  const int xo = x0 + fieldWidth - 140;
  const int arrowW = width(arrowB), arrowH = cell(arrowB, 4), busH = cell(bus, 8);
  std::array<std::array<bool, kEffects>, kEffects> reached{};  // [source row][target row]
  ctx->SetPenColor(kLit);
  for (int o = 0; o < kEffects; ++o) {
    if (!inUse[static_cast<size_t>(o)]) continue;
    for (int k = o;;) {
      const int y = y0 + 13 + 18 * k;
      const int t = ChainTarget(k);
      if (t < 0) {
        ctx->MoveTo(xo, y);
        ctx->LineTo(x0 + fieldWidth - 18, y);
        Copy(ctx, arrowB, x0 + fieldWidth - 17 - arrowW, y + 1 - arrowH, arrowH, kArrowInto);
        const int busCell = std::clamp(mSlots[static_cast<size_t>(k)].busSelect, 0, 7);
        Copy(ctx, bus, x0 + fieldWidth - 17, y - busH / 2 - 1, busH, busCell * busH);
        break;
      }
      // Each effect has its own vertical lane, 50 pixels out for slot 0 and 20 for slot 3, so that
      // chains do not run over each other.
      const int reach = xo + 10 * (5 - k), yt = y0 + 4 + 18 * t;
      ctx->MoveTo(xo, y);
      ctx->LineTo(reach, y);
      ctx->LineTo(reach, yt);
      ctx->LineTo(xo, yt);
      Copy(ctx, arrowB, xo, yt + 1 - arrowH, arrowH, kArrowChained);
      reached[static_cast<size_t>(k)][static_cast<size_t>(t)] = true;
      k = t;
    }
  }
  // Marks where chains join, after all lines are down. The lowest k has the outermost lane and
  // forms the corner of the shared line; the others meet it part way. Row 0 is skipped because no
  // chain can lead there.
  for (size_t v = 1; v < kEffects; ++v) {
    bool first = true;
    for (size_t k = 0; k < kEffects; ++k) {
      if (!reached[k][v]) continue;
      if (!first) {
        Copy(ctx, arrowB, x0 + fieldWidth - 90 - 10 * static_cast<int>(k) - arrowW / 2,
             y0 + 4 + 18 * static_cast<int>(v) - arrowH / 2, arrowH, kJunction);
      }
      first = false;
    }
  }
}

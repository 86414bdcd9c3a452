#include "editor/shell/FxRoutingGraphManager.h"

#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/shell/CTabPageLayer.h"

#include <cstdint>

namespace {

// How many entries of its array a list takes.
enum class ETake { kFixed, kThroughEnd, kBeforeEnd };

struct SFxList {
  ETake take;
  int count;  // fixed: the entries; else the most taken
  int lowest, highest;
  int base;  // the sub-id of slot 0's bar
  int word;  // the slot word the list drives
  bool drum;
};

constexpr int kRoutingModeList = 7;
constexpr int kDrumLists = 9;  // the first of the five drum-kit lists

constexpr SFxList kFxLists[FxRoutingGraphManager::kLists] = {
    {ETake::kFixed, 5, 0, 127, 100, 2, false},           // fxType
    {ETake::kFixed, 5, 0, 127, 100, 1, false},           // fxOn
    {ETake::kFixed, 3, 0, 127, 100, 4, false},           // chainTo
    {ETake::kFixed, 4, 0, 127, 100, 3, false},           // chain
    {ETake::kFixed, 5, 0, 127, 100, 5, false},           // busSelect
    {ETake::kFixed, 2, -100, 100, 100, 8, false},        // drumRouting
    {ETake::kThroughEnd, 16, -100, 100, 100, 9, false},  // routing
    {ETake::kFixed, 1, -100, 100, 990, 15, false},       // routingMode
    {ETake::kBeforeEnd, 16, -100, 100, 100, 10, true},   // drumFx[0..4]
    {ETake::kBeforeEnd, 16, -100, 100, 100, 11, true},
    {ETake::kBeforeEnd, 16, -100, 100, 100, 12, true},
    {ETake::kBeforeEnd, 16, -100, 100, 100, 13, true},
    {ETake::kBeforeEnd, 16, -100, 100, 100, 14, true},
};

// The bars are made from the drum routing switch, the routing mode and the
// sources' routing on, then the effects' lists and the drum-kit routing.
constexpr int kBuildOrder[] = {5, 7, 6, 0, 1, 2, 3, 4, 8, 9, 10, 11, 12};
// The routing mode is looked for last.
constexpr int kSearchOrder[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 7};
// Written back: all but the drum-kit routing.
constexpr int kWrittenLists = 8;

int32_t& Word(tagFxRoutingValue& v, int word) {
  switch (word) {
    case 1: return v.fxOn;
    case 2: return v.fxType;
    case 3: return v.chain;
    case 4: return v.chainTo;
    case 5: return v.busSelect;
    case 8: return v.drumRouting;
    case 9: return v.routing;
    case 15: return v.routingMode;
    default: return v.drumFx[word - 10];
  }
}

int TakenCount(const SFxList& l, const int* ids) {
  if (l.take == ETake::kFixed) return l.count;
  int n = 0;
  while (n < l.count && ids[n] != -1) ++n;
  return l.take == ETake::kThroughEnd && n < l.count ? n + 1 : n;
}

eMode ListMode(int n, eMode pageMode) { return n == kRoutingModeList ? eModeProgEdit : pageMode; }

}  // namespace

FxRoutingGraphManager::FxRoutingGraphManager(CTabPageLayer* page, CXBCtrlFxRoutingGraph* graph, const int* a1,
                                             const int* a2, const int* a3, const int* a4, const int* a5,
                                             const int* a6, const int* a7, const int* a8, const int* a9,
                                             const int* a10, const int* a11, const int* a12, const int* a13)
    : mLayer(page), mGraph(graph) {
  const int* arrays[kLists] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13};
  for (const int n : kBuildOrder) {
    const SFxList& l = kFxLists[n];
    mLists[n].base = l.base;
    AppendGraphIds(page, mLists[n], arrays[n], TakenCount(l, arrays[n]), l.lowest, l.highest,
                   ListMode(n, page->GetTargetMode()));
  }
}

bool FxRoutingGraphManager::ParamToControl(CHfcControl* bar, int id) {
  if (!mGraph || !bar) return false;
  for (const int n : kSearchOrder) {
    if (!GraphListHas(mLists[n], id)) continue;
    const int slot = GraphSlot(mLists[n], bar);
    tagFxRoutingValue v{};
    if (slot < 0 || !mGraph->GetFxRoutingValue(&v, slot)) return false;
    const SFxList& l = kFxLists[n];
    Word(v, l.word) = l.drum && !bar->mEnabled ? -1 : bar->GetIntValue();
    mGraph->SetFxRoutingValue(slot, &v, true);
    return true;
  }
  return false;
}

bool FxRoutingGraphManager::ControlToParam(CHfcControl* graph, const tagFxRoutingValue* v) {
  if (!mGraph || graph != mGraph || !v) return false;
  tagFxRoutingValue words = *v;
  bool written = false;
  for (int n = 0; n < kWrittenLists; ++n) {
    if (const int id = GraphIdAt(mLists[n], v->index); id != -1) {
      mLayer->PutParamValue(ListMode(n, mLayer->GetTargetMode()), id, Word(words, kFxLists[n].word));
      written = true;
    }
  }
  return written;
}

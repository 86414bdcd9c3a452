/*
 * Keeps three kinds of graph in step with the parameters they show, through hidden bars. Each
 * constructor fills its id lists and makes their bars. A changed bar then goes through
 * ParamToControl: its id picks the list, its sub-id the slot, and one word of that slot's record
 * is replaced. An edit goes back through ControlToParam, where the reported index picks an id from
 * each list for PutParamValue. Both return false for a control or id that is not theirs, so a
 * caller can offer the same change to several managers.
 */
#include "editor/shell/GraphManagers.h"

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabPageLayer.h"

#include <algorithm>
#include <cstdint>

namespace {

// Far below any page: the bars are never seen.
constexpr int kHiddenBarTop = 1000;

// The graph's levels and times run over twice the parameters' steps.
int Halved(int32_t value) { return static_cast<int>(static_cast<uint32_t>(value) / 2); }

}  // namespace

// The sub-id has to be set before the page gets the bar, since AppendGraphIds looks bars up by id
// and sub-id and GraphSlot reads the slot from it.
CXBCtrlHorizontalValueBar* CreateHiddenParamBar(CTabPageLayer* page, int id, int subId, int lowest, int highest,
                                                eMode mode) {
  XEControlCreater creater;
  creater.mBackBmp = page->mBackBmp;
  CXBCtrlHorizontalValueBar* bar = creater.CreateHorizontalValueBar(0, 0, lowest, highest, 0, id, false);
  if (!bar) return nullptr;
  // The qualified name calls the base class's Create directly, even where the bar's class
  // overrides it.
  bar->CHfcControl::Create(0, kHiddenBarTop, 0, 0, id);
  bar->mSubId = subId;
  bar->Enable(true);
  bar->Hide(true);
  page->AddControl(bar, false);
  page->LinkControlWithParam(bar, mode, id);
  page->SynchronizeControlWithParam(bar, true);
  return bar;
}

// Entry i gets sub-id base + i, counted from the array and not from the list's length, so the list
// must be empty and its base set beforehand. With base 620 and ids 40, -1, 42, bars 620 and 622
// are made and slot 1 stays without one.
void AppendGraphIds(CTabPageLayer* page, SGraphIdList& list, const int* ids, int count, int lowest, int highest,
                    eMode mode) {
  for (int i = 0; i < count; ++i) {
    const int id = ids[i];
    list.ids.push_back(id);
    // One bar a key: a second graph of the page that lists the parameter in
    // the same place (both oscillators' zones follow the oscillator mode)
    // hears it through the first graph's bar, which every manager is offered.
    // A bar of its own would take over the key's binding and leave the other
    // bar behind the parameter.
    if (id != -1 && !page->GetControlById(id, list.base + i)) {
      // A null result is ignored: the id is already in the list, so graph edits still reach its
      // parameter, but no bar brings changes back.
      CreateHiddenParamBar(page, id, list.base + i, lowest, highest, mode);
    }
  }
}

// The lists hold -1 as a placeholder, so without the first test a search for -1 would succeed.
bool GraphListHas(const SGraphIdList& list, int id) {
  return id != -1 && std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end();
}

// The subtraction is done in 64 bits so that no sub-id can overflow it. With base 610 and six ids,
// sub-id 613 gives slot 3, while 609 and 616 both give -1.
int GraphSlot(const SGraphIdList& list, const CHfcControl* bar) {
  const int64_t slot = int64_t{bar->mSubId} - list.base;
  return slot >= 0 && slot < static_cast<int64_t>(list.ids.size()) ? static_cast<int>(slot) : -1;
}

// The index comes from a graph's record and may lie past a short list; callers then skip that list
// just as they skip a -1 entry.
int GraphIdAt(const SGraphIdList& list, int i) {
  return i >= 0 && i < static_cast<int>(list.ids.size()) ? list.ids[static_cast<size_t>(i)] : -1;
}

// Envelope --------------------------------------------------------------------

namespace {
// Both id arrays must hold this many entries; no terminator is looked for.
constexpr int kEnvelopePoints = 6;
// The point whose level the next point follows unless the graph keeps them apart.
constexpr int kSustainPoint = 3;
}  // namespace

// The bases keep the two lists' sub-ids apart: level bars take 610 to 615, time bars 620 to 625.
EnvelopeGraphManager::EnvelopeGraphManager(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph, const int* levelIds,
                                           const int* timeIds)
    : mLayer(page), mGraph(graph), mLevelIds{{}, 610}, mTimeIds{{}, 620} {
  const eMode mode = page->GetTargetMode();
  AppendGraphIds(page, mLevelIds, levelIds, kEnvelopePoints, -99, 99, mode);
  AppendGraphIds(page, mTimeIds, timeIds, kEnvelopePoints, -99, 99, mode);
}

// Levels are tried first, so an id found in both lists would be treated as a level.
bool EnvelopeGraphManager::ParamToControl(CHfcControl* bar, int id) {
  if (!mGraph || !bar) return false;
  const bool level = GraphListHas(mLevelIds, id);
  if (!level && !GraphListHas(mTimeIds, id)) return false;
  // A control of the same parameter that is not one of the graph's bars (a
  // visible knob, say) has no point: it is not the manager's.
  const int slot = GraphSlot(level ? mLevelIds : mTimeIds, bar);
  // The whole record is read before one word is changed, because SetEnvelopeValue takes the level
  // and the time together.
  tagEnvelopeValue point{};
  if (slot < 0 || !mGraph->GetEnvelopeValue(&point, slot)) return false;
  const int v = bar->GetIntValue();
  const bool bipolar = mGraph->GetParam().zoneMode == 1;
  if (level) {
    // In zone mode 1 the range is shifted: -99, 0 and 99 become 0, 99 and 198. Otherwise it is
    // doubled: 50 becomes 100.
    point.level = bipolar ? v + 99 : 2 * v;
  } else {
    point.time = 2 * v;
  }
  mGraph->SetEnvelopeValue(slot, &point, true);
  tagEnvelopeValue next{};
  // Moving point 3 carries its level over to point 4 unless the levels are independent. Point 4's
  // record is read first so that its time survives.
  if (level && slot == kSustainPoint && mGraph->GetParam().independentLevels == 0 &&
      mGraph->GetEnvelopeValue(&next, kSustainPoint + 1)) {
    next.level = point.level;
    mGraph->SetEnvelopeValue(kSustainPoint + 1, &next, true);
  }
  return true;
}

// Undoes the scaling of ParamToControl. A level of 150 is written as 51 in zone mode 1 and as 75
// otherwise; an odd 101 is halved to 50. Halved divides as unsigned, so it expects values of zero
// or more.
bool EnvelopeGraphManager::ControlToParam(CHfcControl* graph, const tagEnvelopeValue* v) {
  if (!mGraph || graph != mGraph || !v) return false;
  const eMode mode = mLayer->GetTargetMode();
  bool written = false;
  if (const int id = GraphIdAt(mLevelIds, v->index); id != -1) {
    mLayer->PutParamValue(mode, id, mGraph->GetParam().zoneMode == 1 ? v->level - 99 : Halved(v->level));
    written = true;
  }
  if (const int id = GraphIdAt(mTimeIds, v->index); id != -1) {
    mLayer->PutParamValue(mode, id, Halved(v->time));
    written = true;
  }
  return written;
}

// Key track -------------------------------------------------------------------

KeyTrkGraphManager::KeyTrkGraphManager(CTabPageLayer* page, CXBCtrlKeyTrkGraph* graph, const int* keyIds,
                                       const int* intensityIds, const int* switchId)
    : mLayer(page), mGraph(graph), mKeyIds{{}, 100}, mIntensityIds{{}, 100}, mSwitchIds{{}, 100} {
  // All three lists share base 100, so the first bar of each has sub-id 100 and only the parameter
  // id tells them apart.
  const eMode mode = page->GetTargetMode();
  AppendGraphIds(page, mKeyIds, keyIds, 3, 0, 127, mode);
  AppendGraphIds(page, mIntensityIds, intensityIds, 4, -100, 100, mode);
  AppendGraphIds(page, mSwitchIds, switchId, 1, -100, 100, mode);
}

// The list that holds the id also selects, through a member pointer, the record word to replace.
// An intensity bar with sub-id 102 changes the intensity of slot 2 and leaves its key as read.
bool KeyTrkGraphManager::ParamToControl(CHfcControl* bar, int id) {
  if (!mGraph || !bar) return false;
  int32_t tagKeyTrkValue::*word = nullptr;
  const SGraphIdList* list = nullptr;
  if (GraphListHas(mKeyIds, id)) {
    list = &mKeyIds, word = &tagKeyTrkValue::key;
  } else if (GraphListHas(mIntensityIds, id)) {
    list = &mIntensityIds, word = &tagKeyTrkValue::intensity;
  } else if (GraphListHas(mSwitchIds, id)) {
    list = &mSwitchIds, word = &tagKeyTrkValue::oscMode;
  } else {
    return false;
  }
  const int slot = GraphSlot(*list, bar);
  tagKeyTrkValue record{};
  if (slot < 0 || !mGraph->GetKeyTrkValue(&record, slot)) return false;
  record.*word = bar->GetIntValue();
  mGraph->SetKeyTrkValue(slot, &record, true);
  return true;
}

// Index 3 has an intensity but no key, so at most one parameter is written for it.
bool KeyTrkGraphManager::ControlToParam(CHfcControl* graph, const tagKeyTrkValue* v) {
  if (!mGraph || graph != mGraph || !v) return false;
  const eMode mode = mLayer->GetTargetMode();
  bool written = false;
  if (const int id = GraphIdAt(mKeyIds, v->index); id != -1) {
    mLayer->PutParamValue(mode, id, v->key);
    written = true;
  }
  if (const int id = GraphIdAt(mIntensityIds, v->index); id != -1) {
    mLayer->PutParamValue(mode, id, v->intensity);
    written = true;
  }
  return written;
}

// Velocity zones ----------------------------------------------------------------

namespace {

// One row ties a list's length, bar range and first sub-id to the lane word it drives, so the same
// loops serve every list.
struct SVeloZoneList {
  int count, lowest, highest, base;
  int32_t tagVeloZoneValue::*word;
};

// The rows follow the order of the constructor's arrays. The oscillator mode must stay last, since
// only the first kVeloZoneWrittenLists rows are written back.
constexpr SVeloZoneList kVeloZoneLists[VeloZoneGraphManager::kLists] = {
    {4, 0, 127, 1610, &tagVeloZoneValue::zoneOn},
    {3, -100, 100, 1620, &tagVeloZoneValue::bottomVelocity},
    {3, -100, 100, 1630, &tagVeloZoneValue::xfadeRange},
    {3, -100, 100, 1640, &tagVeloZoneValue::xfadeCurve},
    {1, -100, 100, 1650, &tagVeloZoneValue::graphTopVelocity},
    {1, -100, 100, 1660, &tagVeloZoneValue::graphBottomVelocity},
    {1, -100, 100, 1670, &tagVeloZoneValue::oscMode},
};

// The lists that are written back: all but the oscillator mode.
constexpr int kVeloZoneWrittenLists = 6;

}  // namespace

VeloZoneGraphManager::VeloZoneGraphManager(CTabPageLayer* page, CXBCtrlVeloZoneGraph* graph, const int* a1,
                                           const int* a2, const int* a3, const int* a4, const int* a5, const int* a6,
                                           const int* a7)
    : mLayer(page), mGraph(graph) {
  const int* arrays[kLists] = {a1, a2, a3, a4, a5, a6, a7};
  const eMode mode = page->GetTargetMode();
  for (int n = 0; n < kLists; ++n) {
    const SVeloZoneList& l = kVeloZoneLists[n];
    // Must come before AppendGraphIds, which numbers the bars from it.
    mLists[n].base = l.base;
    AppendGraphIds(page, mLists[n], arrays[n], l.count, l.lowest, l.highest, mode);
  }
}

bool VeloZoneGraphManager::ParamToControl(CHfcControl* bar, int id, eMode mode) {
  if (!mGraph || !bar) return false;
  // In the drum-kit mode id 773, which is 3 * 256 + 5, is looked up as 5, so the lists must hold
  // ids below 256 to match.
  const int wanted = mode == eModeDrumKit ? (id & 0xFF) : id;
  for (int n = 0; n < kLists; ++n) {
    if (!GraphListHas(mLists[n], wanted)) continue;
    const int slot = GraphSlot(mLists[n], bar);
    tagVeloZoneValue lane{};
    if (slot < 0 || !mGraph->GetVeloZoneValue(&lane, slot)) return false;
    lane.*kVeloZoneLists[n].word = bar->GetIntValue();
    mGraph->SetVeloZoneValue(slot, &lane, true);
    return true;
  }
  return false;
}

// Slot 0 can write up to six parameters, slots 1 and 2 up to four, and slot 3 only zoneOn, whose
// list is the longest.
bool VeloZoneGraphManager::ControlToParam(CHfcControl* graph, const tagVeloZoneValue* v) {
  if (!mGraph || graph != mGraph || !v) return false;
  const eMode mode = mLayer->GetTargetMode();
  bool written = false;
  for (int n = 0; n < kVeloZoneWrittenLists; ++n) {
    if (const int id = GraphIdAt(mLists[n], v->index); id != -1) {
      mLayer->PutParamValue(mode, id, v->*kVeloZoneLists[n].word);
      written = true;
    }
  }
  return written;
}

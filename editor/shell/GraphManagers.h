#pragma once
// The bridges between a graph, which shows several parameters at once, and
// the page's binding, which ties one control to one parameter. For every
// parameter a graph shows, its manager makes a hidden value bar bound to that
// parameter like any other control; when the binding brings a bar up to date,
// the manager copies the bar's value into its slot of the graph, and when the
// graph reports an edited point, the manager writes the parameters.
//
// A bar carries the parameter id as its control id and a slot code as its
// sub-id: a base per list plus the slot. An id of -1 makes no bar but keeps
// its slot. The page owns the managers and the bars; a manager keeps plain
// lists of ids.

#include "model/SectionTypes.h"

#include <vector>

class CHfcControl;
class CTabPageLayer;
class CXBCtrlEnvelopeGraph;
class CXBCtrlHorizontalValueBar;
class CXBCtrlKeyTrkGraph;
class CXBCtrlVeloZoneGraph;
class XESynthLayer;
struct tagEnvelopeValue;
struct tagKeyTrkValue;
struct tagVeloZoneValue;

// A list of parameter ids that drives one word of a graph's slots.
struct SGraphIdList {
  std::vector<int> ids;  // one per slot, -1 for none
  int base;              // the sub-id of slot 0's bar
};

// Makes the hidden bar of one id: built by the page's factory over its
// background, then re-made with no size below the page, enabled, added to the
// page, bound to the id in the mode and synchronised once. Null when the
// factory makes no bar (the page has no background, an image is missing).
CXBCtrlHorizontalValueBar* CreateHiddenParamBar(CTabPageLayer* page, int id, int subId, int lowest, int highest,
                                                eMode mode);

// Appends count entries of the array to the list and makes a bar for each id
// but -1, bound in the mode.
void AppendGraphIds(CTabPageLayer* page, SGraphIdList& list, const int* ids, int count, int lowest, int highest,
                    eMode mode);

// Whether the list holds the id (-1 is no id).
bool GraphListHas(const SGraphIdList& list, int id);

// The slot of the list that a bar with this sub-id drives: -1 below the base
// or past the list.
int GraphSlot(const SGraphIdList& list, const CHfcControl* bar);

// The id of slot i of the list, or -1 (also for a slot outside it).
int GraphIdAt(const SGraphIdList& list, int i);

class EnvelopeGraphManager {
public:
  // Six level and six time ids (-1: the point has no such parameter).
  EnvelopeGraphManager(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph, const int* levelIds, const int* timeIds);

  // Copies the bar's value into its point when the id is one of the
  // manager's and the bar's slot is a point of the graph; false otherwise.
  bool ParamToControl(CHfcControl* bar, int id);
  // Writes the reported point's level and time to their parameters; true
  // when one was written.
  bool ControlToParam(CHfcControl* graph, const tagEnvelopeValue* v);

  XESynthLayer* mLayer;
  CXBCtrlEnvelopeGraph* mGraph;
  SGraphIdList mLevelIds;
  SGraphIdList mTimeIds;
};

class KeyTrkGraphManager {
public:
  // Three key ids, four intensity ids and one id of the oscillator mode.
  KeyTrkGraphManager(CTabPageLayer* page, CXBCtrlKeyTrkGraph* graph, const int* keyIds, const int* intensityIds,
                     const int* switchId);

  bool ParamToControl(CHfcControl* bar, int id);
  // Keys and intensities; the oscillator mode is not written back.
  bool ControlToParam(CHfcControl* graph, const tagKeyTrkValue* v);

  XESynthLayer* mLayer;
  CXBCtrlKeyTrkGraph* mGraph;
  SGraphIdList mKeyIds;
  SGraphIdList mIntensityIds;
  SGraphIdList mSwitchIds;
};

class VeloZoneGraphManager {
public:
  static constexpr int kLists = 7;
  // Lane words zoneOn, bottomVelocity, xfadeRange, xfadeCurve (4, 3, 3, 3
  // ids), graphTopVelocity, graphBottomVelocity, oscMode (one id each).
  VeloZoneGraphManager(CTabPageLayer* page, CXBCtrlVeloZoneGraph* graph, const int* a1, const int* a2, const int* a3,
                       const int* a4, const int* a5, const int* a6, const int* a7);

  // In the drum-kit mode the kit's keys repeat the same parameters 256 ids
  // apart: only the id's low byte is compared.
  bool ParamToControl(CHfcControl* bar, int id, eMode mode);
  // Words 1-6 of the lane; the oscillator mode is not written back.
  bool ControlToParam(CHfcControl* graph, const tagVeloZoneValue* v);

  XESynthLayer* mLayer;
  CXBCtrlVeloZoneGraph* mGraph;
  SGraphIdList mLists[kLists];
};

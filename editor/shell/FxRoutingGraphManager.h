#pragma once
// The bridge between the effect-routing graph and the insert-effect
// parameters of a program, combination or multi, in the way of the other
// graph managers: a hidden value bar per parameter, bound by the page, whose
// value the manager copies into one word of one of the graph's sixteen slots.

#include "editor/shell/GraphManagers.h"

class CXBCtrlFxRoutingGraph;
struct tagFxRoutingValue;

class FxRoutingGraphManager {
public:
  static constexpr int kLists = 13;
  // The lists, each driving one slot word: effect types, effect switches,
  // chain targets, chain switches, output buses (5, 5, 3, 4, 5 ids); the drum
  // routing switch (2); the sources' routing (up to 16, up to and including
  // the first -1); the routing mode (one id, bound in the program edit mode);
  // the drum kit's routing into effects 1-5 (up to 16 each, up to the first
  // -1).
  FxRoutingGraphManager(CTabPageLayer* page, CXBCtrlFxRoutingGraph* graph, const int* a1, const int* a2,
                        const int* a3, const int* a4, const int* a5, const int* a6, const int* a7, const int* a8,
                        const int* a9, const int* a10, const int* a11, const int* a12, const int* a13);

  // A drum-kit routing whose bar is disabled (its parameter is) becomes -1:
  // no route.
  bool ParamToControl(CHfcControl* bar, int id);
  // Lists 1-8 from the reported slot; the drum-kit routing is not written back.
  bool ControlToParam(CHfcControl* graph, const tagFxRoutingValue* v);

  XESynthLayer* mLayer;
  CXBCtrlFxRoutingGraph* mGraph;
  SGraphIdList mLists[kLists];
};

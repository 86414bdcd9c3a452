// The layer's side of its value bars and graph managers: a bound bar's origin
// and sign display, the offer of every synchronised control to the managers,
// and of every graph's report.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/GraphManagers.h"
#include "editor/shell/XESynthLayer.h"

#include <typeinfo>

namespace {

// The accessors of signed values.
bool IsSignedAccessor(ATYPE atype) {
  // The result sets a value bar's dispFlags. An accessor that is not listed counts as unsigned.
  switch (atype) {
    case 7:
    case 8:
    case 9:
    case 19:
    case 26:
      return true;
    default:
      return false;
  }
}

// Offers the report to the managers in order until one takes it.
template <typename Manager, typename Record>
bool Offer(const std::list<Manager*>& managers, CHfcControl* graph, void* data) {
  for (Manager* manager : managers) {
    // The cast is not checked, so the caller must pair each manager class with the record its
    // graph sends. An empty list gives false.
    if (manager->ControlToParam(graph, static_cast<const Record*>(data))) return true;
  }
  return false;
}

}  // namespace

void XESynthLayer::ApplyValueBarDisplay(CHfcControl* control, const SParamDesc& desc) {
  // The cast relies on the caller having tested for exactly this class.
  auto* bar = static_cast<CXBCtrlHorizontalValueBar*>(control);
  bar->mOriginValue = desc.def;
  bar->dispFlags = IsSignedAccessor(desc.atype) ? 1 : 0;
  bar->mNeedsRedraw = true;
}

void XESynthLayer::OfferToGraphManagers(CHfcControl* control, int paramId) {
  for (EnvelopeGraphManager* manager : mEnvelopeGraphManagers) {
    // The first envelope manager that takes the control ends the search, and the key tracking
    // managers below work the same way.
    if (manager->ParamToControl(control, paramId)) break;
  }
  for (KeyTrkGraphManager* manager : mKeyTrkGraphManagers) {
    if (manager->ParamToControl(control, paramId)) break;
  }
  for (VeloZoneGraphManager* manager : mVeloZoneGraphManagers) {
    // Here every manager is offered the control, with no stop at the first, and each is told the
    // target mode. The routing managers are likewise all asked.
    manager->ParamToControl(control, paramId, GetTargetMode());
  }
  for (FxRoutingGraphManager* manager : mFxRoutingGraphManagers) manager->ParamToControl(control, paramId);
}

bool XESynthLayer::OfferGraphReport(CHfcControl* control, void* data) {
  if (!control || !data) return false;
  // The data pointer carries no type of its own, so the graph's exact class tells which record it
  // points to. A class derived from one of these graphs would match none and its report would be
  // refused.
  const std::type_info& kind = typeid(*control);
  if (kind == typeid(CXBCtrlEnvelopeGraph)) {
    return Offer<EnvelopeGraphManager, tagEnvelopeValue>(mEnvelopeGraphManagers, control, data);
  }
  if (kind == typeid(CXBCtrlKeyTrkGraph)) {
    return Offer<KeyTrkGraphManager, tagKeyTrkValue>(mKeyTrkGraphManagers, control, data);
  }
  if (kind == typeid(CXBCtrlVeloZoneGraph)) {
    return Offer<VeloZoneGraphManager, tagVeloZoneValue>(mVeloZoneGraphManagers, control, data);
  }
  if (kind == typeid(CXBCtrlFxRoutingGraph)) {
    return Offer<FxRoutingGraphManager, tagFxRoutingValue>(mFxRoutingGraphManagers, control, data);
  }
  return false;
}

void XESynthLayer::DeleteGraphManagers() {
  for (EnvelopeGraphManager* manager : mEnvelopeGraphManagers) delete manager;
  for (KeyTrkGraphManager* manager : mKeyTrkGraphManagers) delete manager;
  for (VeloZoneGraphManager* manager : mVeloZoneGraphManagers) delete manager;
  for (FxRoutingGraphManager* manager : mFxRoutingGraphManagers) delete manager;
  // The lists are emptied because OnDestroy and the destructor both come here; pointers left
  // behind would be deleted twice.
  mEnvelopeGraphManagers.clear();
  mKeyTrkGraphManagers.clear();
  mVeloZoneGraphManagers.clear();
  mFxRoutingGraphManagers.clear();
}

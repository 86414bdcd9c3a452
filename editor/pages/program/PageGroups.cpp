/*
 * Gives pages built in code their shared steps: make a group, derive a factory from it, create
 * controls and place them, bound or not. A group belongs to the page, and a control placed in one
 * is handed to both page and group. PlaceEnvelope goes further and sets a manager between a graph
 * and its parameters.
 */
#include "editor/pages/program/PageGroups.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/GraphManagers.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"

namespace pagegroups {

XEControlContainer* AddGroup(XESynthLayer* page, const char* image, int x, int y, int width, int height) {
  auto* group = new XEControlContainer();
  group->mLayer = page;
  group->mBackBmp = ResourceManager::LoadImageIfRunning(image);
  // The size is taken as given; a 0 is not replaced by the picture's own size.
  group->mX = x, group->mY = y, group->mWidth = width, group->mHeight = height;
  page->AddContainer(group);
  return group;
}

XEControlCreater GroupCreater(const XEControlContainer* group) {
  XEControlCreater creater;
  creater.mBackBmp = group->mBackBmp;
  // The corner is copied, so moving the group afterwards does not move what this factory places.
  creater.mOriginX = group->mX;
  creater.mOriginY = group->mY;
  return creater;
}

CHfcControl* Place(XESynthLayer* page, CHfcControl* control, bool listened, XEControlContainer* group) {
  if (!control) return nullptr;
  page->AddControl(control, false);
  // Without listened the control's mListener stays as it was, which suits labels and pictures that
  // only show something.
  if (listened) control->mListener = page;
  control->Show(false);
  if (group) group->AddControl(control);
  return control;
}

CHfcControl* PlaceBound(XESynthLayer* page, CHfcControl* control, int id, XEControlContainer* group) {
  if (!Place(page, control, true, group)) return nullptr;
  page->LinkControlWithParam(control, page->GetTargetMode(), id);
  page->SynchronizeControlWithParam(control, true);
  return control;
}

void EnableIfPresent(XESynthLayer* page, int id, bool enable) {
  CHfcControl* control = page->GetControlById(id, 0);
  if (!control) return;
  if (enable) {
    control->Enable(true);
  } else {
    control->Disable(true);
  }
}

void PlaceEnvelope(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph, const int (&levels)[6], const int (&times)[6],
                   int shift) {
  if (!Place(page, graph, true)) return;
  int levelIds[6], timeIds[6];
  for (int i = 0; i < 6; ++i) {
    // -1 must pass unshifted: with a shift of 0x1000, 0xD00 becomes 0x1D00, but -1 would become
    // 0xFFF and look like a real id.
    levelIds[i] = levels[i] == -1 ? -1 : levels[i] + shift;
    timeIds[i] = times[i] == -1 ? -1 : times[i] + shift;
  }
  page->mEnvelopeGraphManagers.push_back(new EnvelopeGraphManager(page, graph, levelIds, timeIds));
}

int ImageWidth(const char* image) {
  const CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(image);
  return bmp ? bmp->GetWidth() : 0;
}

int ImageHeight(const char* image) {
  const CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(image);
  return bmp ? bmp->GetHeight() : 0;
}

}  // namespace pagegroups

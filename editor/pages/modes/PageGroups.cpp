/*
 * Creates picture-backed groups and puts controls on pages built in code. A caller loads a picture
 * with Image, passes it to AddGroup, takes from CreaterOf a factory that shares the group's corner
 * and backdrop, and hands the controls it makes to Place.
 */
#include "editor/pages/modes/PageGroups.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/pages/modes/CombiMultiLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"

namespace PageGroups {

CHfcBmp* Image(const char* name) {
  ResourceManager* resources = ResourceManager::GetInstance();
  return resources ? resources->LoadImage(name) : nullptr;
}

XEControlContainer* AddGroup(CombiMultiLayerBase* page, CHfcBmp* picture, int x, int y, int w, int h, int tag) {
  auto* group = new XEControlContainer();
  group->mLayer = page;
  group->mId = tag;
  group->mX = x, group->mY = y;
  // A zero width or height is read from the picture, so the picture must not be null then.
  group->mWidth = w ? w : picture->GetWidth();
  group->mHeight = h ? h : picture->GetHeight();
  group->mBackBmp = picture;
  page->AddContainer(group);
  return group;
}

XEControlCreater CreaterOf(const XEControlContainer* group) {
  XEControlCreater creater;
  creater.mBackBmp = group->mBackBmp;
  creater.mOriginX = group->mX;
  creater.mOriginY = group->mY;
  return creater;
}

bool Place(CombiMultiLayerBase* page, CHfcControl* control, bool listened, XEControlContainer* group, int paramId) {
  // A factory's result can be passed straight in: null is reported before the page is touched.
  if (!control) return false;
  page->AddControl(control, false);
  if (listened) control->mListener = page;
  control->Show(false);
  if (group) group->AddControl(control);
  // The value is fetched only once the link has succeeded. A failed link still ends in true, since
  // the control itself was placed.
  if (paramId >= 0 && page->LinkControlWithParam(control, page->GetTargetMode(), paramId)) {
    page->SynchronizeControlWithParam(control, true);
  }
  return true;
}

}  // namespace PageGroups

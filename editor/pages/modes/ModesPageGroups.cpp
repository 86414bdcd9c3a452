/*
 * Makes a page's control groups and the factories that place controls relative to them.
 */
#include "editor/pages/modes/ModesPageGroups.h"

#include "editor/controls/ResourceManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/HfcBmp.h"

namespace modespages {

XEControlContainer* AddGroup(XESynthLayer* page, const char* image, int x, int y, int width, int height,
                             bool frame) {
  auto* group = new XEControlContainer();
  group->mLayer = page;
  group->mBackBmp = image ? ResourceManager::LoadImageIfRunning(image) : nullptr;
  group->mX = x;
  group->mY = y;
  // A size of 0 means the picture's: with a picture 120 wide, width 0 becomes 120 and width 80
  // stays 80. Without a picture the 0 remains.
  group->mWidth = width || !group->mBackBmp ? width : group->mBackBmp->GetWidth();
  group->mHeight = height || !group->mBackBmp ? height : group->mBackBmp->GetHeight();
  group->mFrame = frame;
  page->AddContainer(group);
  return group;
}

// The corner and picture are copied, so moving the group later does not affect a factory already
// made.
XEControlCreater GroupCreater(const XEControlContainer& group) {
  XEControlCreater creater;
  creater.mBackBmp = group.mBackBmp;
  creater.mOriginX = group.mX;
  creater.mOriginY = group.mY;
  return creater;
}

}  // namespace modespages

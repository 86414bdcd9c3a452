/*
 * Forwards to the menu's own popup call; a null menu gives 0.
 */
#include "editor/controls/XEUtils.h"

#include "gui/HfcPopupMenu.h"

int XEUtils::TrackPopupMenu(CHfcPopupMenu* menu, int x, int y, CHfcWindow* window) {
  return menu ? menu->TrackPopupById(x, y, window, 0) : 0;
}

#pragma once
// Editor-wide helpers of the control set.

class CHfcPopupMenu;
class CHfcWindow;

namespace XEUtils {

// Shows the menu at the window point with no item placed under it and
// returns the chosen item's id, 0 when nothing was chosen.
int TrackPopupMenu(CHfcPopupMenu* menu, int x, int y, CHfcWindow* window);

}  // namespace XEUtils

#pragma once
// What the Program insert- and master-effect pages build their upper half
// from: panels (a picture drawn behind the controls, with the factory for the
// controls over it: the panel's picture as their background, its corner as
// their origin), the controls placed on the page, bound or not, and the
// file commands their utility menus end with.

#include "editor/controls/XEControlCreater.h"
#include "editor/shell/MenuItemInfo.h"
#include "model/SectionTypes.h"

#include <list>


class CHfcControl;
class CHfcWindow;
class CTabPageLayer;
class EditTabPageLayerBase;

class FXPagePanel {
public:
  // The panel's picture at (x, y), of its own size where w or h is 0; it
  // draws nothing when the picture is missing.
  FXPagePanel(EditTabPageLayerBase* page, const char* image, int x, int y, int w = 0, int h = 0);

  // Positions given to the factory are relative to the panel's corner.
  XEControlCreater factory;
  int x, y, width, height;
};

// A mode tab's page created over the whole "Background_MainTab_Large";
// false when the picture or the layer cannot be made.
bool CreateOnMainTabBackground(CTabPageLayer* page, CHfcWindow* window);

// An effect's row on its "Container_FxSel" panel: its check box, then its
// type's box, both 2 below the row's top; its name is the page's to place.
struct SEffectRowLayout {
  static constexpr int kSwitchX = 36, kTypeX = 51, kControlsY = 2;
};
// The row's check box and type's box from the row panel's factory, bound in
// the mode.
void PlaceEffectRowControls(EditTabPageLayerBase* page, XEControlCreater& row, eMode mode, int switchId, int typeId);
// An insert effect's row: its name "IFX" and its number (1-5) in the room
// the row leaves left of the check box, shown and hidden with the check box,
// then the check box and the type's box.
void PlaceInsertEffectRow(EditTabPageLayerBase* page, XEControlCreater& row, eMode mode, int number, int switchId,
                          int typeId);

// Added without redraw, listened to by the page and shown; null is skipped.
// Returns the control.
CHfcControl* PlaceOnPage(EditTabPageLayerBase* page, CHfcControl* control);
// The same, then bound to the parameter in the mode and synchronised.
CHfcControl* PlaceBound(EditTabPageLayerBase* page, CHfcControl* control, eMode mode, int paramId);

// The Program pages' file and transfer commands after a separator: Load,
// Save; Import, Export; then receiving and transmitting all data, all
// programs, the current bank and the current program.
void AppendProgramFileItems(std::list<MenuItemInfo>& items);

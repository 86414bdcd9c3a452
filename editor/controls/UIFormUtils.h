#pragma once
// Turns one item of a page layout form into a control through the control
// factory: the item's class name picks the factory operation, its parameter
// id becomes the control id, its rectangle and resource the control's place
// and skin. The factory's background and origin are the caller's.
// User-interface thread only.

#include "editor/controls/UIFormInfo.h"

#include <string>

class CHfcBmp;
class CHfcControl;
class XEControlCreater;
struct tagHfcBmpFontInfo;

// What a text item draws, for a caller that draws it itself.
struct UI_DRAWTEXTINFO {
  int id = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int reserved1 = 0;
  int reserved2 = 0;
  std::string text;
  tagHfcBmpFontInfo* font = nullptr;
  CHfcBmp* bmp = nullptr;
};

class UI_FORM_Utils {
public:
  // Class numbers that the form's users treat apart.
  static constexpr int kClassText = 0;
  static constexpr int kClassPopupMenu = 13;
  static constexpr int kClassKeyTrk = 19;
  static constexpr int kClassVeloZone = 20;
  static constexpr int kClassBmp = 21;
  static constexpr int kClassAudRiffSel = 28;

  // The class number of the item's class name, -1 for an unknown name.
  static int GetItemClassInt(const UI_FORMINFO& item);
  // Class numbers above 10 are controls; 0 is a label.
  static bool IsControlClass(int number) { return number > 10; }
  // The item's control, owned by the caller; null when its class makes none.
  // The background argument is not used: the factory carries it.
  static CHfcControl* CreateControl(XEControlCreater* creater, const UI_FORMINFO& item, CHfcBmp* background);
  // The item's text with its font, or the bitmap of that name when no font
  // has it.
  static UI_DRAWTEXTINFO CreateDrawTextInfo(const UI_FORMINFO& item);
};

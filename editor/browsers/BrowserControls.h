#pragma once
// The pieces every blue browser and dialog page places the same way: a
// control joined to the page (shown, reporting to the page), its labels in
// the browsers' blue, and the OK and Cancel switches at the foot.

#include <cstdint>
#include <string>

class CHfcBmp;
class CHfcControl;
class CHfcControlListener;
class CHfcCtrlSwitch;
class XEControlCreater;
class XELayerBase;
class XEStaticText;

namespace browsers {

inline constexpr uint32_t kTextColour = 0xFF6178C2;
inline constexpr int kFootSwitchY = 385;
inline constexpr int kOKSwitchX = 140;
inline constexpr int kCancelSwitchX = 49;
// The sound categories, and the sub-categories of each, that a browser lists.
inline constexpr int kCategoryCount = 8;
// The width, in characters, of the text entry for a sound's or an item's name.
inline constexpr int kNameCharacters = 27;

// Adds the control to the page, shown, with the page as its listener; a null
// control (the factory made nothing) is passed through.
template <class Control>
Control* Place(XELayerBase* page, CHfcControlListener* listener, Control* control);
CHfcControl* PlaceControl(XELayerBase* page, CHfcControlListener* listener, CHfcControl* control);

// A 13-pixel label in "FontGeneva10", or another font and height.
XEStaticText* AddLabel(XELayerBase* page, XEControlCreater& factory, int x, int y, int width, const std::string& text,
                       const char* font = nullptr, int height = 13, int id = -1);

// A two-state switch of the strip at the foot of the page, over the page's
// background, with that value and enabled or not.
CHfcCtrlSwitch* AddFootSwitch(XELayerBase* page, CHfcControlListener* listener, CHfcBmp* background,
                              const char* strip, int x, int id, int value, bool enabled);
// The dialogs' switches made ready once the page is built: OK (or Save)
// enabled, Cancel lit and enabled.
void ArmFootSwitches(CHfcCtrlSwitch* ok, CHfcCtrlSwitch* cancel);

template <class Control>
Control* Place(XELayerBase* page, CHfcControlListener* listener, Control* control) {
  PlaceControl(page, listener, control);
  return control;
}

}  // namespace browsers

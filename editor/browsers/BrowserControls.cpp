/*
 * Creates the labels and foot switches of the browser pages and joins each to its page through
 * PlaceControl. A control the factory could not make comes back as null, and callers have to allow
 * for that.
 */
#include "editor/browsers/BrowserControls.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XELayerBase.h"
#include "gui/controls/HfcCtrlSwitch.h"

namespace browsers {

CHfcControl* PlaceControl(XELayerBase* page, CHfcControlListener* listener, CHfcControl* control) {
  if (!control) return nullptr;
  control->mListener = listener;
  page->AddControl(control, false);
  control->Show(false);
  return control;
}

XEStaticText* AddLabel(XELayerBase* page, XEControlCreater& factory, int x, int y, int width, const std::string& text,
                       const char* font, int height, int id) {
  // Labels get no listener, as they have nothing to report.
  return Place(page, nullptr,
               factory.CreateStaticText(x, y, width, height, text, font ? font : FontManager::FontName_Geneva10,
                                        kTextColour, 0, 0, id));
}

CHfcCtrlSwitch* AddFootSwitch(XELayerBase* page, CHfcControlListener* listener, CHfcBmp* background,
                              const char* strip, int x, int id, int value, bool enabled) {
  XEControlCreater factory;
  factory.mBackBmp = background;
  CHfcCtrlSwitch* sw = Place(page, listener, factory.CreateSwitch(x, kFootSwitchY, strip, 2, id, 0));
  if (!sw) return nullptr;
  sw->SetIntValue(value, false);
  if (enabled) {
    // The argument does not reverse the call: Enable(false) still enables, just as Disable(false)
    // disables.
    sw->Enable(false);
  } else {
    sw->Disable(false);
  }
  return sw;
}

// Either switch may be null; OK is handled first so that a missing Cancel does not skip it.
void ArmFootSwitches(CHfcCtrlSwitch* ok, CHfcCtrlSwitch* cancel) {
  if (ok) ok->Enable(false);
  if (!cancel) return;
  cancel->SetIntValue(1, false);
  cancel->Enable(false);
}

}  // namespace browsers

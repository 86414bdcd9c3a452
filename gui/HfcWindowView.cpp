// The window embedded as a view in another program's window: the pointer
// events of its window host.

#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"

void CHfcWindow::OnHostPointer(const platform::SHostPointerEvent& e) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  const int flags = CHfcMouse::MacConvertKeyModifiers(e.modifiers);
  CHfcMouseListener* target = mouse && mouse->GetCapture() ? mouse->GetCapture() : this;
  switch (e.kind) {
    case platform::EHostPointerEvent::kDown:
      if (e.clickCount >= 2) {
        if (e.button == 1) OnHfcMouseLButtonDoubleClickGlobal(mouse, e.x, e.y, flags);
        if (e.button == 2) OnHfcMouseRButtonDoubleClickGlobal(mouse, e.x, e.y, flags);
        if (e.button == 3) OnHfcMouseMButtonDoubleClickGlobal(mouse, e.x, e.y, flags);
      } else if (e.button == 1 && !(flags & kHfcModControl)) {
        OnHfcMouseLButtonDownGlobal(mouse, e.x, e.y, flags);
      } else if (e.button == 1 || e.button == 2) {
        OnHfcMouseRButtonDownGlobal(mouse, e.x, e.y, flags);
      } else if (e.button == 3) {
        OnHfcMouseMButtonDownGlobal(mouse, e.x, e.y, flags);
      }
      break;
    case platform::EHostPointerEvent::kUp:
      // A release ends the press as it began: a primary press with control
      // was the secondary button's, as the secondary button's own is.
      if (e.button == 3) {
        target->OnHfcMouseMButtonUpGlobal(mouse, e.x, e.y, flags);
      } else if (e.button == 2 || (e.button == 1 && (flags & kHfcModControl))) {
        target->OnHfcMouseRButtonUpGlobal(mouse, e.x, e.y, flags);
      } else {
        target->OnHfcMouseLButtonUpGlobal(mouse, e.x, e.y, flags);
      }
      break;
    case platform::EHostPointerEvent::kMoved:
      target->OnHfcMouseMoveGlobal(mouse, e.x, e.y, flags);
      break;
    case platform::EHostPointerEvent::kWheel:
      OnHfcMouseWheelMovedGlobal(mouse, e.x, e.y, e.axis, e.delta, flags);
      break;
  }
}

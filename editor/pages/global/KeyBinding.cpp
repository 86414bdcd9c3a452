/*
 * Commits a field's unfinished text and moves a page's bound controls to another key's parameters.
 */
#include "editor/pages/global/KeyBinding.h"

#include "editor/shell/XESynthLayer.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlCharEditText.h"

#include <vector>

// Null and controls of other types fail the cast and are left alone.
void EndTypedEdit(CHfcControl* control) {
  if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control)) field->CommitEdit();
}

void RebindControlsToKey(XESynthLayer& layer, int key) {
  std::vector<CHfcControl*> controls;
  layer.GetControlVec(controls);
  for (CHfcControl* control : controls) {
    const SParamIdInfo bound = layer.GetParameterIdByControl(control);
    if (bound.paramId == -1) continue;
    EndTypedEdit(control);
    // Only the low byte survives: with key 3, 0x245 becomes 0x345.
    layer.RelinkControlWithParam(control, layer.GetTargetMode(), (bound.paramId & 0xFF) | key << 8);
    layer.SynchronizeControlWithParam(control, true);
  }
}

#pragma once
// Pages that edit one key (or step) of a record at a time bind each control
// to key × 256 + p and move the whole page to another key at once.

class CHfcControl;
class XESynthLayer;

// A field being typed into takes its text to the parameter it is bound to
// now: the edit ends here, before the field is bound elsewhere.
void EndTypedEdit(CHfcControl* control);

// Every bound control of the layer re-bound to the same p of the key, in the
// layer's target mode, and synchronised; unbound controls stay.
void RebindControlsToKey(XESynthLayer& layer, int key);

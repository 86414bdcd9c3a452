#pragma once
// How the Combination and SEQ pages built in code put their controls on
// the page: in groups drawn over a named picture, each control made by the
// group's own factory (origin the group's corner, backdrop its picture),
// added to the page and shown, and a parameter's control bound in the
// page's mode and showing its value at once.

class CHfcBmp;
class CHfcControl;
class CombiMultiLayerBase;
class XEControlContainer;
class XEControlCreater;

namespace PageGroups {

// The named picture; null when it cannot be had.
CHfcBmp* Image(const char* name);
// A visible, inactive group over the picture at (x, y), w x h (0: the
// picture's), with the tag, added to the page's groups.
XEControlContainer* AddGroup(CombiMultiLayerBase* page, CHfcBmp* picture, int x, int y, int w, int h, int tag);
XEControlCreater CreaterOf(const XEControlContainer* group);
// Added to the page and shown; listened to by the page when asked; listed
// in the group unless it is null; bound to paramId unless it is negative.
// False for a control that was not made.
bool Place(CombiMultiLayerBase* page, CHfcControl* control, bool listened, XEControlContainer* group, int paramId);

}  // namespace PageGroups

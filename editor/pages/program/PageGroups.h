#pragma once
// The groups a page built in code lays its controls out in: a framed area
// cut from a named picture, whose factory places controls relative to the
// group's top-left corner over the same picture, and the steps every control
// of such a page goes through (added without redraw, listened to by the
// page, shown; a bound one linked in the page's mode and synchronised).

#include "editor/controls/XEControlCreater.h"

class CHfcControl;
class CTabPageLayer;
class CXBCtrlEnvelopeGraph;
class XEControlContainer;
class XESynthLayer;

namespace pagegroups {

// The left offset and the width reduction of each oscillator's half of a
// page split in two.
inline constexpr int kHalfPreX[2] = {0, 1};
inline constexpr int kHalfPostX[2] = {2, 1};

// A group of the page (which owns it) at the page rectangle, drawn from the
// top-left corner of the image; without the image the group is still made,
// and draws nothing.
XEControlContainer* AddGroup(XESynthLayer* page, const char* image, int x, int y, int width, int height);
// The factory over the group's picture with its origin at the group's corner.
XEControlCreater GroupCreater(const XEControlContainer* group);
// Added to the page and shown, with the page as listener when asked; also
// listed in the group when one is given. A null control is passed through.
CHfcControl* Place(XESynthLayer* page, CHfcControl* control, bool listened, XEControlContainer* group = nullptr);
// Placed and listened to, then bound to the id in the page's mode and
// synchronised with its properties.
CHfcControl* PlaceBound(XESynthLayer* page, CHfcControl* control, int id, XEControlContainer* group = nullptr);
// Enables or disables (with redraw) the page's control of that id, sub-id
// 0; nothing when the page has none.
void EnableIfPresent(XESynthLayer* page, int id, bool enable);
// Placed and listened to, and its six points tied to the level and time
// parameters (-1: none) moved by the shift, by a manager the page owns.
void PlaceEnvelope(CTabPageLayer* page, CXBCtrlEnvelopeGraph* graph, const int (&levels)[6], const int (&times)[6],
                   int shift);
// The width and height of a named image; 0 when it is missing.
int ImageWidth(const char* image);
int ImageHeight(const char* image);

}  // namespace pagegroups

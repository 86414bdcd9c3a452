#pragma once
// The groups the Combination and SEQ pages lay their controls out in: a
// named picture (or none) over a rectangle of the page, added to the page,
// and the factory that places controls from the group's corner with the
// group's picture behind them.

#include "editor/controls/XEControlCreater.h"

class XEControlContainer;
class XESynthLayer;

namespace modespages {

// A visible group at (x, y) of the page; a width or height of 0 is the
// picture's (nothing without it). The page owns it.
XEControlContainer* AddGroup(XESynthLayer* page, const char* image, int x, int y, int width, int height,
                             bool frame);
// The factory of the group's controls.
XEControlCreater GroupCreater(const XEControlContainer& group);

}  // namespace modespages

/*
 * Turns a host event, identified by its class and kind, into a call of one CHfcMacWindowEvents
 * method. Two tables carry this: kHooks pairs a class and kind with a hook, and sm_amMacEventList
 * names the events to register for. Dispatch searches kHooks for the event's pair and returns
 * whatever the hook answers, or kEventNotHandledErr when there is no match. Both tables are
 * constant and Dispatch keeps nothing between calls, so the outcome rests on the window, the event
 * and the hook chosen.
 */
#include "gui/HfcMacWindowEvents.h"

namespace {

using Hook = int32_t (CHfcMacWindowEvents::*)(platform::SHostEvent&);

// One row of the dispatch table. The rows are filled by position, so the order of these fields
// must stay as the braces in kHooks have it: class, kind, hook.
struct SHookEntry {
  uint32_t eventClass;
  // Unique only within its class: kind 5 is OnMacActivated for windows, OnMacMouseMoved for the
  // mouse and OnMacHotKeyPressed for the keyboard.
  uint32_t kind;
  // Dispatch calls this without a null check, and a row written without its third value would
  // still compile and hold null, so each row must name a method. The method has to be accessible
  // from here, non-const, and take and return exactly what Hook says.
  Hook hook;
};

// An event needs an entry in both tables: here to reach a hook, and in sm_amMacEventList to be
// registered at all. The two differ on purpose of lookup: window kinds 1 and 2 stand twice in that
// list but once here, and kinds 4 and 8 stand only there. When adding to the list, kMacEventCount
// must grow with it, since too many initializers do not compile and too few leave zeroed entries
// at the end. No pair occurs twice here, so the order of rows does not affect which hook runs.
constexpr SHookEntry kHooks[] = {
    {platform::kEventClassWindow, 1, &CHfcMacWindowEvents::OnMacUpdate},
    {platform::kEventClassWindow, 2, &CHfcMacWindowEvents::OnMacDrawContent},
    {platform::kEventClassWindow, 5, &CHfcMacWindowEvents::OnMacActivated},
    {platform::kEventClassWindow, 6, &CHfcMacWindowEvents::OnMacDeactivated},
    {platform::kEventClassWindow, 7, &CHfcMacWindowEvents::OnMacGetClickActivation},
    {platform::kEventClassWindow, 22, &CHfcMacWindowEvents::OnMacShowing},
    {platform::kEventClassWindow, 23, &CHfcMacWindowEvents::OnMacHiding},
    {platform::kEventClassWindow, 24, &CHfcMacWindowEvents::OnMacShown},
    {platform::kEventClassWindow, 25, &CHfcMacWindowEvents::OnMacHidden},
    {platform::kEventClassWindow, 26, &CHfcMacWindowEvents::OnMacBoundsChanging},
    {platform::kEventClassWindow, 27, &CHfcMacWindowEvents::OnMacBoundsChanged},
    {platform::kEventClassWindow, 28, &CHfcMacWindowEvents::OnMacResizeStarted},
    {platform::kEventClassWindow, 29, &CHfcMacWindowEvents::OnMacResizeCompleted},
    {platform::kEventClassWindow, 30, &CHfcMacWindowEvents::OnMacDragStarted},
    {platform::kEventClassWindow, 31, &CHfcMacWindowEvents::OnMacDragCompleted},
    {platform::kEventClassWindow, 32, &CHfcMacWindowEvents::OnMacClickDragRgn},
    {platform::kEventClassWindow, 33, &CHfcMacWindowEvents::OnMacClickResizeRgn},
    {platform::kEventClassWindow, 34, &CHfcMacWindowEvents::OnMacClickCollapseRgn},
    {platform::kEventClassWindow, 35, &CHfcMacWindowEvents::OnMacClickCloseRgn},
    {platform::kEventClassWindow, 36, &CHfcMacWindowEvents::OnMacClickZoomRgn},
    {platform::kEventClassWindow, 37, &CHfcMacWindowEvents::OnMacClickContentRgn},
    {platform::kEventClassWindow, 38, &CHfcMacWindowEvents::OnMacClickProxyIconRgn},
    {platform::kEventClassWindow, 40, &CHfcMacWindowEvents::OnMacCursorChange},
    {platform::kEventClassWindow, 66, &CHfcMacWindowEvents::OnMacCollapse},
    {platform::kEventClassWindow, 67, &CHfcMacWindowEvents::OnMacCollapsed},
    {platform::kEventClassWindow, 68, &CHfcMacWindowEvents::OnMacCollapseAll},
    {platform::kEventClassWindow, 69, &CHfcMacWindowEvents::OnMacExpand},
    {platform::kEventClassWindow, 70, &CHfcMacWindowEvents::OnMacExpanded},
    {platform::kEventClassWindow, 71, &CHfcMacWindowEvents::OnMacExpandAll},
    {platform::kEventClassWindow, 72, &CHfcMacWindowEvents::OnMacClose},
    {platform::kEventClassWindow, 73, &CHfcMacWindowEvents::OnMacClosed},
    {platform::kEventClassWindow, 74, &CHfcMacWindowEvents::OnMacCloseAll},
    {platform::kEventClassWindow, 75, &CHfcMacWindowEvents::OnMacZoom},
    {platform::kEventClassWindow, 76, &CHfcMacWindowEvents::OnMacZoomed},
    {platform::kEventClassWindow, 77, &CHfcMacWindowEvents::OnMacZoomAll},
    {platform::kEventClassWindow, 78, &CHfcMacWindowEvents::OnMacContextualMenuSelect},
    {platform::kEventClassWindow, 79, &CHfcMacWindowEvents::OnMacPathSelect},
    {platform::kEventClassWindow, 80, &CHfcMacWindowEvents::OnMacGetIdealSize},
    {platform::kEventClassWindow, 81, &CHfcMacWindowEvents::OnMacGetMinimumSize},
    {platform::kEventClassWindow, 82, &CHfcMacWindowEvents::OnMacGetMaximumSize},
    {platform::kEventClassWindow, 83, &CHfcMacWindowEvents::OnMacConstrain},
    {platform::kEventClassWindow, 85, &CHfcMacWindowEvents::OnMacHandleContentClick},
    {platform::kEventClassWindow, 128, &CHfcMacWindowEvents::OnMacProxyBeginDrag},
    {platform::kEventClassWindow, 129, &CHfcMacWindowEvents::OnMacProxyEndDrag},
    {platform::kEventClassWindow, 200, &CHfcMacWindowEvents::OnMacFocusAcquired},
    {platform::kEventClassWindow, 201, &CHfcMacWindowEvents::OnMacFocusRelinquish},
    {platform::kEventClassWindow, 1000, &CHfcMacWindowEvents::OnMacDrawFrame},
    {platform::kEventClassWindow, 1001, &CHfcMacWindowEvents::OnMacDrawPart},
    {platform::kEventClassWindow, 1002, &CHfcMacWindowEvents::OnMacGetRegion},
    {platform::kEventClassWindow, 1003, &CHfcMacWindowEvents::OnMacHitTest},
    {platform::kEventClassWindow, 1004, &CHfcMacWindowEvents::OnMacInit},
    {platform::kEventClassWindow, 1005, &CHfcMacWindowEvents::OnMacDispose},
    {platform::kEventClassWindow, 1006, &CHfcMacWindowEvents::OnMacDragHilite},
    {platform::kEventClassWindow, 1007, &CHfcMacWindowEvents::OnMacModified},
    {platform::kEventClassWindow, 1008, &CHfcMacWindowEvents::OnMacSetupProxyDragImage},
    {platform::kEventClassWindow, 1009, &CHfcMacWindowEvents::OnMacStateChanged},
    {platform::kEventClassWindow, 1010, &CHfcMacWindowEvents::OnMacMeasureTitle},
    {platform::kEventClassWindow, 1011, &CHfcMacWindowEvents::OnMacDrawGrowBox},
    {platform::kEventClassWindow, 1012, &CHfcMacWindowEvents::OnMacGetGrowImageRegion},
    {platform::kEventClassWindow, 1013, &CHfcMacWindowEvents::OnMacPaint},
    {platform::kEventClassMouse, 1, &CHfcMacWindowEvents::OnMacMouseDown},
    {platform::kEventClassMouse, 2, &CHfcMacWindowEvents::OnMacMouseUp},
    {platform::kEventClassMouse, 5, &CHfcMacWindowEvents::OnMacMouseMoved},
    {platform::kEventClassMouse, 6, &CHfcMacWindowEvents::OnMacMouseDragged},
    {platform::kEventClassMouse, 10, &CHfcMacWindowEvents::OnMacMouseWheelMoved},
    {platform::kEventClassKeyboard, 1, &CHfcMacWindowEvents::OnMacRawKeyDown},
    {platform::kEventClassKeyboard, 2, &CHfcMacWindowEvents::OnMacRawKeyRepeat},
    {platform::kEventClassKeyboard, 3, &CHfcMacWindowEvents::OnMacRawKeyUp},
    {platform::kEventClassKeyboard, 4, &CHfcMacWindowEvents::OnMacRawKeyModifiersChanged},
    {platform::kEventClassKeyboard, 5, &CHfcMacWindowEvents::OnMacHotKeyPressed},
    {platform::kEventClassKeyboard, 6, &CHfcMacWindowEvents::OnMacHotKeyReleased},
};

}  // namespace

// Kinds 4 and 8 of the window class are registered twice over with the rest
// and have no hook.
const platform::SHostEventType CHfcMacWindowEvents::sm_amMacEventList[kMacEventCount] = {
    {platform::kEventClassWindow, 1}, {platform::kEventClassWindow, 2}, {platform::kEventClassWindow, 5},
    {platform::kEventClassWindow, 6}, {platform::kEventClassWindow, 7}, {platform::kEventClassWindow, 22},
    {platform::kEventClassWindow, 23}, {platform::kEventClassWindow, 24}, {platform::kEventClassWindow, 25},
    {platform::kEventClassWindow, 26}, {platform::kEventClassWindow, 27}, {platform::kEventClassWindow, 28},
    {platform::kEventClassWindow, 29}, {platform::kEventClassWindow, 30}, {platform::kEventClassWindow, 31},
    {platform::kEventClassWindow, 1}, {platform::kEventClassWindow, 2}, {platform::kEventClassWindow, 4},
    {platform::kEventClassWindow, 8}, {platform::kEventClassWindow, 32}, {platform::kEventClassWindow, 33},
    {platform::kEventClassWindow, 34}, {platform::kEventClassWindow, 35}, {platform::kEventClassWindow, 36},
    {platform::kEventClassWindow, 37}, {platform::kEventClassWindow, 38}, {platform::kEventClassWindow, 40},
    {platform::kEventClassWindow, 66}, {platform::kEventClassWindow, 67}, {platform::kEventClassWindow, 68},
    {platform::kEventClassWindow, 69}, {platform::kEventClassWindow, 70}, {platform::kEventClassWindow, 71},
    {platform::kEventClassWindow, 72}, {platform::kEventClassWindow, 73}, {platform::kEventClassWindow, 74},
    {platform::kEventClassWindow, 75}, {platform::kEventClassWindow, 76}, {platform::kEventClassWindow, 77},
    {platform::kEventClassWindow, 78}, {platform::kEventClassWindow, 79}, {platform::kEventClassWindow, 80},
    {platform::kEventClassWindow, 81}, {platform::kEventClassWindow, 82}, {platform::kEventClassWindow, 83},
    {platform::kEventClassWindow, 85}, {platform::kEventClassWindow, 128}, {platform::kEventClassWindow, 129},
    {platform::kEventClassWindow, 200}, {platform::kEventClassWindow, 201}, {platform::kEventClassWindow, 1000},
    {platform::kEventClassWindow, 1001}, {platform::kEventClassWindow, 1002}, {platform::kEventClassWindow, 1003},
    {platform::kEventClassWindow, 1004}, {platform::kEventClassWindow, 1005}, {platform::kEventClassWindow, 1006},
    {platform::kEventClassWindow, 1007}, {platform::kEventClassWindow, 1008}, {platform::kEventClassWindow, 1009},
    {platform::kEventClassWindow, 1010}, {platform::kEventClassWindow, 1011}, {platform::kEventClassWindow, 1012},
    {platform::kEventClassWindow, 1013}, {platform::kEventClassMouse, 1}, {platform::kEventClassMouse, 2},
    {platform::kEventClassMouse, 5}, {platform::kEventClassMouse, 6}, {platform::kEventClassMouse, 10},
    {platform::kEventClassKeyboard, 1}, {platform::kEventClassKeyboard, 2}, {platform::kEventClassKeyboard, 3},
    {platform::kEventClassKeyboard, 4}, {platform::kEventClassKeyboard, 5}, {platform::kEventClassKeyboard, 6},
};

// Static, with the window passed in, so it can be called with a null window and still give a
// proper answer. Window class, kind 72 runs OnMacClose on that window and returns its result
// unchanged; window class, kind 4 matches no row and comes back as not handled.
int32_t CHfcMacWindowEvents::Dispatch(CHfcMacWindowEvents* window, platform::SHostEvent& event) {
  // Must come before the search, because calling a member pointer on a null window is undefined
  // behaviour.
  if (!window) return platform::kEventNotHandledErr;
  // A plain search from the top, ended by the first match. The window rows come first, so a mouse
  // move (mouse class, kind 5) is found at the 63rd row, and an event without a hook is compared
  // with the whole table.
  for (const SHookEntry& entry : kHooks) {
    // Class and kind must both match, as the kinds overlap between classes. The call through the
    // member pointer keeps virtual dispatch, so where a hook is virtual a derived window's
    // override runs. The hook receives the caller's own event by reference, and what it writes
    // there is visible to the caller.
    if (entry.eventClass == event.eventClass && entry.kind == event.kind) return (window->*entry.hook)(event);
  }
  // The same answer as for a null window, so the caller cannot tell the two cases apart, nor
  // either from a hook that itself returns this code.
  return platform::kEventNotHandledErr;
}

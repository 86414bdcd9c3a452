/*
 * Turns toolkit window events into virtual calls, so a window class changes its behaviour by
 * overriding single operations instead of writing an event switch. The static table names the
 * event types to register for; an event that arrives goes through the static Dispatch together
 * with its window, and the virtual call lands in the most derived override. The hook's result
 * travels back as Dispatch's result, so an override decides by its return value whether the event
 * counts as handled. The class keeps no data of its own: whatever a hook needs comes from the
 * event or from the derived window.
 */
#pragma once
// The hooks of a standalone window's toolkit events: one virtual operation per
// event kind, in the order of the window's table. Every hook answers not
// handled, so the toolkit's standard handling runs, unless a window overrides
// it. Dispatch sends an event to its hook.

#include "platform/AppEvents.h"
#include "platform/HostEvent.h"

#include <cstdint>

// None of the hooks is pure, so a derived window overrides just the ones it needs and inherits the
// not-handled answer for the rest. An override has to repeat the signature exactly, with a
// non-const SHostEvent reference; a version with another parameter type would hide the hook and
// never be reached through the base. Marking it override lets the compiler catch that. Adding,
// removing or moving a hook changes the layout of the virtual table, so everything that uses the
// class must be rebuilt together.
class CHfcMacWindowEvents {
public:
  // The event types a standalone window registers for, in order.
  static constexpr int kMacEventCount = 75;
  // The bound is part of the declaration, so the definition and kMacEventCount have to change
  // together. More than 75 initialisers do not compile, but fewer do, and the remaining entries
  // are then value-initialised without any warning. The table has 75 entries while 71 hooks are
  // declared below, so an index into the table cannot be used as the number of a hook.
  static const platform::SHostEventType sm_amMacEventList[kMacEventCount];

  // Virtual, so that deleting a window through a pointer to this base runs the derived destructors
  // too.
  virtual ~CHfcMacWindowEvents() = default;

  // The hook's answer; kEventNotHandledErr for an event without a hook.
  static int32_t Dispatch(CHfcMacWindowEvents* window, platform::SHostEvent& event);

  // The pattern for all the hooks: the event comes in by reference, so there is no null case to
  // test, and the parameter stays unnamed because the default does not look at it. An override
  // that only wants to observe an event should still return kEventNotHandledErr, or pass on its
  // base's result, so that the standard handling is not cut off.
  virtual int32_t OnMacUpdate(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDrawContent(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  // CHfcMdiChildWindow's operation of this name runs the CHfcWindow version first, then puts the
  // child's menu bar into force, and returns the CHfcWindow result unchanged.
  virtual int32_t OnMacActivated(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  // The counterpart of activation: the MDI child uses it to bring the frame's menu bar back,
  // provided no other document window is in front by then.
  virtual int32_t OnMacDeactivated(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetClickActivation(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacShowing(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHiding(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacShown(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHidden(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacBoundsChanging(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacBoundsChanged(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacResizeStarted(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacResizeCompleted(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDragStarted(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDragCompleted(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickDragRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickResizeRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickCollapseRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickCloseRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickZoomRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickContentRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClickProxyIconRgn(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacCursorChange(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacCollapse(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacCollapsed(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacCollapseAll(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacExpand(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacExpanded(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacExpandAll(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacClose(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  // Separate from OnMacClose above. The MDI child does its menu bar work here and not in
  // OnMacClose, again after the CHfcWindow version has run.
  virtual int32_t OnMacClosed(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacCloseAll(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacZoom(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacZoomed(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacZoomAll(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacContextualMenuSelect(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacPathSelect(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetIdealSize(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetMinimumSize(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetMaximumSize(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacConstrain(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHandleContentClick(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacProxyBeginDrag(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacProxyEndDrag(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacFocusAcquired(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacFocusRelinquish(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDrawFrame(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDrawPart(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetRegion(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHitTest(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacInit(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDispose(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDragHilite(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacModified(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacSetupProxyDragImage(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacStateChanged(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacMeasureTitle(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacDrawGrowBox(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacGetGrowImageRegion(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacPaint(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  // CHfcMouse has five operations with the same names as this hook and the four after it, but they
  // take an SHfcRawMouseEvent and belong to an unrelated class. Overriding one set has no effect
  // on the other.
  virtual int32_t OnMacMouseDown(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacMouseUp(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacMouseMoved(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacMouseDragged(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacMouseWheelMoved(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacRawKeyDown(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacRawKeyRepeat(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacRawKeyUp(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacRawKeyModifiersChanged(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHotKeyPressed(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacHotKeyReleased(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
};

/*
 * Turns mouse and key input on a graph's points into reports to the owner, without storing any
 * point value itself. A press picks the active point and seeds mDrag, captured moves feed the
 * accumulators and report changes, and losing the capture closes the edit. Keys act on mFocusPoint
 * instead, and only while no capture is held. The derived graph supplies hit testing, values and
 * reporting, and StartPoints must have set the rules and drag scale first.
 */
#include "editor/controls/XBPointGraph.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcMouse.h"

void CXBPointGraph::StartPoints(int x, int y, int w, int h, const SPointRules& rules, float dragScale, int id,
                                int subId) {
  CHfcControl::Create(x - 2, y - 2, w + 6, h + 6, id);
  SetMinIntValue(rules.minValue, true);
  SetMaxIntValue(rules.maxValue, true);
  mRules = rules;
  mDragScale = dragScale;
  mSubId = subId;
  mNeedsRedraw = true;
  mEnabled = true;
  mReadOnly = false;
  mActivePoint = mFocusPoint = kNone;
}

void CXBPointGraph::Destroy() {
  mActivePoint = mFocusPoint = kNone;
  CHfcControl::Destroy();
  mCreated = false;
}

void CXBPointGraph::TakeOrGiveFocus() {
  if (mTakeFocusOnClick) {
    SetFocus(0);
  } else {
    ReleaseFocus(nullptr);
  }
}

bool CXBPointGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) {
  if (mReadOnly) return false;
  mLastDeltaTime = HfcGetSystemTimeMs();
  // Cleared before anything can return, so a press that misses every point also ends key control
  // of the previous one.
  mFocusPoint = kNone;
  const tagHfcPoint at{x, y};
  const int hit = GetPointNumberFromPosition(&at);
  if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) {
    if (mRules.focusOnHookedPress) TakeOrGiveFocus();
    return true;
  }
  if (mods & kHfcModCommand) {
    int answer = 0;
    if (mListener && mListener->OnHfcCtrlDefaultIntValueRequired(this, &answer)) SetIntValue(answer, true);
  }
  if (!IsPoint(hit)) return false;
  mActivePoint = hit;
  // Read after the listener and the default-value request have run, so the drag starts from any
  // value they have just set.
  int h, v;
  PointValues(hit, &h, &v);
  if (mListener) mListener->OnHfcCtrlBeginEdit(this);
  ReportPoint(hit, h, v);
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  TakeOrGiveFocus();
  // The seed adds half a unit, so small moves either way do not flip the value at once: h 10 at
  // scale 2 gives accX 21, read back as trunc(10.5) = 10.
  mDrag.Seed(x, y, h, v, mRules.maxValue, mRules.pointSize / 2, mDragScale);
  mNeedsRedraw = true;
  return true;
}

bool CXBPointGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int mods) {
  if (mReadOnly) return true;
  if (!HasMouseCapture() || !IsPoint(mActivePoint)) {
    if (mListener) mListener->OnHfcCtrlMouseMove(this, x, y, mods);
    mDrag.lastMouse = {x, y};
    const tagHfcPoint at{x, y};
    const int hit = GetPointNumberFromPosition(&at);
    if (IsPoint(hit)) {
      int h, v;
      PointValues(hit, &h, &v);
      mDrag.Take(h, v);
    }
    return true;
  }
  MoveAccumulators(static_cast<float>(x - mDrag.lastMouse.x), static_cast<float>(y - mDrag.lastMouse.y), mods);
  int h, v;
  mDrag.Values(&h, &v, mDragScale, mRules.minValue, mRules.maxValue, mRules.pointSize / 2);
  if (mDrag.Take(h, v)) ReportPoint(mActivePoint, h, v);
  mDrag.lastMouse = {x, y};
  return true;
}

bool CXBPointGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // The edit is not ended here but in OnHfcMouseLostCapture, which also serves a capture lost
  // without a release.
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

// Reports the point as it now stands (the owner has set it back) and ends the edit.
bool CXBPointGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  if (!IsPoint(mActivePoint)) return true;
  const int point = mActivePoint;
  int h, v;
  PointValues(point, &h, &v);
  // Cleared before the reports, so the listener already sees no active point and a second lost
  // capture returns early.
  mActivePoint = kNone;
  if (mRules.keepFocusAfterDrag) mFocusPoint = point;
  mNeedsRedraw = true;
  ReportPoint(point, h, v);
  if (mListener) mListener->OnHfcCtrlEndEdit(this);
  if (mRules.hookLostCapture && mListener) mListener->OnHfcCtrlMouseLostCapture(this);
  return true;
}

bool CXBPointGraph::OnKeyDown(int key, int, int) {
  if (HasMouseCapture() || !IsPoint(mFocusPoint)) return false;
  int h, v;
  PointValues(mFocusPoint, &h, &v);
  if (!XBArrowKeyStep(key, mRules.keyStepAdjust, mRules.minValue, mRules.maxValue, &h, &v)) return false;
  // At the end of the range the clamped step changes nothing and goes unreported, yet the key
  // still counts as handled.
  if (mDrag.Take(h, v)) ReportPoint(mFocusPoint, h, v);
  return true;
}

bool CXBPointGraph::OnKeyRepeat(int key, int code, int mods) { return OnKeyDown(key, code, mods); }

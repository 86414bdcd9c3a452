#include "editor/shell/XELayerBase.h"

#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"

#include <algorithm>

int64_t XEControlKey(int id, int subId) {
  const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32;
  return static_cast<int64_t>(high | static_cast<uint64_t>(static_cast<int64_t>(subId)));
}

int64_t XEControlKey(const CHfcControl* control) { return XEControlKey(control->mId, control->mSubId); }

bool XELayerBase::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  ReleaseFocus(nullptr);
  return true;
}

bool XELayerBase::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) {
  ReleaseFocus(nullptr);
  return true;
}

bool XELayerBase::AddControl(CHfcControl* control, bool redraw) {
  if (!control) return false;
  CHfcCriticalSectionLock hold(mControlMapLock);
  if (control->mId != -1) {
    const auto& controls = GetControls();
    if (std::find(controls.begin(), controls.end(), control) != controls.end()) return false;
    mControlMap[XEControlKey(control)] = control;
  }
  return CHfcWindowLayer::AddControl(control, redraw);
}

bool XELayerBase::RemoveControl(CHfcControl* control, bool redraw) {
  if (!control) return false;
  CHfcCriticalSectionLock hold(mControlMapLock);
  // Another control added later under the same key keeps its entry.
  const auto it = mControlMap.find(XEControlKey(control));
  if (it != mControlMap.end() && it->second == control) mControlMap.erase(it);
  return CHfcWindowLayer::RemoveControl(control, redraw);
}

void XELayerBase::RemoveAllControls() {
  CHfcCriticalSectionLock hold(mControlMapLock);
  mControlMap.clear();
  CHfcWindowLayer::RemoveAllControls();
}

void XELayerBase::RemoveAllControls(bool destroy) {
  while (!GetControls().empty()) {
    CHfcControl* control = GetControls().front();
    RemoveControl(control, false);
    if (destroy) {
      control->Destroy();
      delete control;
    }
  }
}

void XELayerBase::GetControlVec(std::vector<CHfcControl*>& out) const { out = GetControls(); }

void XELayerBase::Idle(unsigned long ms) {
  // With a whole redraw pending, a control drawn during the idle work would
  // only be painted over by it: opening a page would draw every control twice.
  const bool deferred = mNeedRefresh && IsVisible() && GetBuffer();
  DeferControlDrawing(deferred);
  OnIdle(ms);
  DeferControlDrawing(false);
  if (mNeedRefresh) {
    mNeedRefresh = false;
    OnRefresh();
  }
  // A refresh that put itself off leaves the marks kept above: those controls
  // draw now, as they would have without the wait.
  if (deferred) {
    for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) control->Update(false, false);
  }
}

CHfcControl* XELayerBase::GetControlById(int id, int subId) {
  if (id == -1) return nullptr;
  const auto it = mControlMap.find(XEControlKey(id, subId));
  return it == mControlMap.end() ? nullptr : it->second;
}

void XELayerBase::OnRefresh() {
  if (!IsVisible() || !GetBuffer()) return;
  OnDrawBackground(GetBuffer());
  OnPostDrawBackground(GetBuffer());
  UpdateAllControls();
  CopyToWindow(false);
}

void XELayerBase::UpdateAllControls() {
  // A control's drawing never adds or removes controls, but the copy keeps
  // the walk safe should a derived control do so.
  for (CHfcControl* control : std::vector<CHfcControl*>(GetControls())) control->Update(true, false);
}

void XELayerBase::OnDrawBackground(CHfcOffscreenContext* buffer) {
  const int w = GetWidth();
  const int h = GetHeight();
  // An opaque skin picture that covers the layer replaces every pixel, so
  // clearing them first would change nothing.
  const bool covered = mBackBmp && mBackBmp->GetWidth() >= w && mBackBmp->GetHeight() >= h &&
                       ResourceManager::IsOpaqueImageIfRunning(mBackBmp);
  if (!covered) buffer->ClearRect(0, 0, w, h);
  if (mBackBmp) {
    buffer->CopyBmp(0, 0, w, h, mBackBmp, 0, 0);
    return;
  }
  buffer->SetBrushColor(0x80FFFFFF);
  buffer->FillRect(0, 0, w, h);
}

#pragma once
// The base of every layer of the editor window: it finds its controls by
// their (id, sub-id) pair, does its idle work when the editor's tick reaches
// it and then redraws itself whole at most once, in a fixed order:
// background, the post-background hook, the controls.

#include "foundation/HfcCriticalSection.h"
#include "gui/HfcListeners.h"
#include "gui/HfcWindowLayer.h"

#include <cstdint>
#include <map>
#include <vector>

class CHfcBmp;
class CHfcControl;
class CHfcOffscreenContext;

// The 64-bit index of a control: id in the upper half, the sub-id taken as a
// signed 64-bit value below it (a negative sub-id fills the upper half with ones).
int64_t XEControlKey(int id, int subId);
int64_t XEControlKey(const CHfcControl* control);

class XELayerBase : public CHfcWindowLayer, public CHfcControlListener {
public:
  XELayerBase() = default;

  // A press that no control took ends any text entry.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int mods) override;
  // Indexes the control under its key (replacing another control of the same
  // key); false, changing nothing, for a control already in the layer. A
  // control with id -1 is neither checked nor indexed.
  bool AddControl(CHfcControl* control, bool redraw) override;
  // Erases the control's key only when the key names this very control.
  bool RemoveControl(CHfcControl* control, bool redraw) override;
  // The framework's removal of every control, with the index emptied too.
  void RemoveAllControls() override;
  bool OnDestroy() override { return true; }

  // The editor's tick on a shown layer: the idle work, then one whole redraw
  // when one is pending.
  virtual void Idle(unsigned long ms);
  // Null for id -1 and for keys not indexed.
  virtual CHfcControl* GetControlById(int id, int subId);
  virtual void OnIdle(unsigned long) {}
  // Nothing while hidden; else background, hook, every control, to the window.
  virtual void OnRefresh();
  // Cleared, then the layer's bitmap, or a half-white veil without one.
  virtual void OnDrawBackground(CHfcOffscreenContext* buffer);
  virtual void OnPostDrawBackground(CHfcOffscreenContext*) {}

  // Removes every control; with destroy each is destroyed and deleted.
  void RemoveAllControls(bool destroy);
  void GetControlVec(std::vector<CHfcControl*>& out) const;
  void Enable(bool) {}
  void Disable(bool) {}

  CHfcBmp* mBackBmp = nullptr;
  bool mNeedRefresh = false;

protected:
  // Draws every control of the layer into its buffer, in list order.
  void UpdateAllControls();

  std::map<int64_t, CHfcControl*> mControlMap;
  CHfcCriticalSection mControlMapLock;
};

#pragma once
// A page: a layer bound to the instrument that lives in a tab control (a mode
// page, another page's sub-page, or the page of a modal browser or dialog).
// It passes its visibility and position on to its own lower tab control and
// that control's pages, gives its controls their idle time, runs modally in a
// ModalLayer, and owns every control it holds. A page can also build its
// whole content from one of the compiled-in layout forms.

#include "editor/shell/XESynthLayer.h"

#include <string>

class CHfcBmp;
class CHfcWindow;
class CTabControl;
class IXECommandSink;
struct UI_FORMINFO;

struct CTabPageLayerCreateParam {
  int width;   // 0: the bitmap's
  int height;  // 0: the bitmap's
  CHfcBmp* backBmp;
};

class CTabPageLayer : public XESynthLayer {
public:
  CTabPageLayer(Z52407::IRemoteSynth* synth, std::string caption);

  // At (0, 0) of the window, the size from the record or its bitmap; hidden.
  using XESynthLayer::Create;
  virtual bool Create(const CTabPageLayerCreateParam& param, CHfcWindow* window);
  // Over the named background ("Background_SubTab" for an empty name; the
  // form's size and no picture when the image is missing): one control per
  // form item, each listened to, shown, and bound in the target mode when it
  // names a parameter; the key-track and velocity-zone graphs get their
  // managers instead of a binding. False when the layer cannot be made.
  virtual bool Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName);
  // Unbinds, destroys the lower tab control with its pages, leaves the host
  // tab control, then removes, destroys and deletes every control.
  bool OnDestroy() override;
  // With the active page of the lower tab control.
  bool Show(bool redraw) override;
  // With every page of the lower tab control.
  bool Hide(bool redraw) override;
  void OnMoved(int x, int y) override;
  // Idle time for every control in a layer, the keys back to a modal page
  // that nobody holds them for, then the queued notices.
  void OnIdle(unsigned long ms) override;
  // Any press first ends a running audition without keeping it. A press on
  // the page's OK switch first ends the typing in a field as Return does, so
  // that OK reads the text the field shows.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) override;

  // Shows the host tab control and the page, which takes the keys; nothing
  // when already modal.
  virtual void DoModal();
  // Marks the ModalLayer under the host tab control done; nothing unless modal.
  virtual void EndModal();
  // A press on a sound selector is the page's (true): a bound selector asks
  // the main window for its browser, in the page's target mode. Others go on.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) override;
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // Escape and Return answer a modal page as a click on its Cancel and OK
  // switches does (nothing while that switch is disabled), whether the page
  // or one of its controls holds the keys; a field being edited keeps them.
  using CHfcKeyListener::OnHfcKeyDown;
  bool OnHfcKeyDown(CHfcKeyFocus* focus, int ch, int key, int mods) override;
  bool OnHfcCtrlKeyDown(CHfcControl* control, int ch, int key, int mods) override;

  bool IsModal() const { return mModal; }
  // The switch that Return (ok) or Escape stands for; null when none does.
  CHfcControl* AnswerSwitch(bool ok) const { return ok ? mAnswerOK : mAnswerCancel; }

  std::string mCaption;
  CTabControl* mHostTabControl = nullptr;
  CTabControl* mSublevelTab = nullptr;  // owned

protected:
  // The main window's queue, found above the host tab control (one page
  // further up for a sub-page); null when the page lies on neither.
  IXECommandSink* GetCommandSink() const;
  // The mode a form item's parameter is bound in: the target mode, unless a
  // page binds some of its form's parameters elsewhere.
  virtual eMode FormItemMode(int) const { return GetTargetMode(); }
  void SetAnswerSwitches(CHfcControl* ok, CHfcControl* cancel) {
    mAnswerOK = ok;
    mAnswerCancel = cancel;
  }

  bool mModal = false;

private:
  bool AnswerKey(int ch);

  CHfcControl* mAnswerOK = nullptr;
  CHfcControl* mAnswerCancel = nullptr;
};

#pragma once
// A multi-document arrangement: the frame stands for the screen, the
// application's menu bar and the application's life, and owns no window of
// its own; each child is a document window in it that puts its own menu bar
// into force while it is active. When no child is active any more the
// frame's menu bar comes back.

#include "gui/HfcWindow.h"

class CHfcMdiChildWindow;

class CHfcMdiFrameWindow : public CHfcWindow {
public:
  CHfcMdiFrameWindow() = default;

  // Makes no window: the menu bar becomes the frame's and, when given, comes
  // into force; the title is kept (at most 255 characters). True.
  using CHfcWindow::Create;
  virtual bool Create(const char* title, int x, int y, int w, int h, unsigned attributes, CHfcMenuBar* menuBar);
  // Ends the application's event loop; true.
  bool Destroy() override;
  // Brings the child's window to the front; false for no child.
  virtual bool ActivateChildWindow(CHfcMdiChildWindow* child);
  // The window object of the front document window; null when none.
  CHfcWindow* GetActiveChildWindow();
  // Both are the bounds of the main display.
  void GetWindowRect(tagHfcRect* rect) override;
  void GetClientRect(tagHfcRect* rect) override;

  // Handed to each child as its owner application; the framework never sets it.
  CHfcAppBase* GetApplication() const { return mApplication; }
  void SetApplication(CHfcAppBase* app) { mApplication = app; }
  const char* GetFrameTitle() const { return mTitle; }

private:
  CHfcAppBase* mApplication = nullptr;
  char mTitle[256] = {};
};

class CHfcMdiChildWindow : public CHfcWindow {
public:
  CHfcMdiChildWindow() = default;

  // False when the child has a window already. Otherwise the frame becomes
  // its parent and the document window is made with the frame's application
  // as owner; when that fails, owner and parent are cleared again.
  using CHfcWindow::Create;
  virtual bool Create(const char* title, int x, int y, int w, int h, unsigned attributes, CHfcMenuBar* menuBar,
                      CHfcMdiFrameWindow* frame);
  CHfcMdiFrameWindow* GetFrame() const;

  int32_t OnMacActivated(platform::SHostEvent& event) override;
  int32_t OnMacDeactivated(platform::SHostEvent& event) override;
  int32_t OnMacClosed(platform::SHostEvent& event) override;

private:
  // The frame's menu bar comes back when no child is active any more.
  void RestoreFrameMenuBar();
};

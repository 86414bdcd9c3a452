/*
 * Runs a multi-document arrangement in which the frame makes no window and the children are real
 * document windows. The active child is not stored anywhere: it is looked up from the front
 * non-floating window each time. Menu bars follow the children's events: activation puts the
 * child's bar into force, while deactivation and closing ask RestoreFrameMenuBar whether the
 * frame's bar is due. Both sides meet through the parent pointer that the child's Create sets.
 */
#include "gui/HfcMdiWindow.h"

#include "gui/HfcMenu.h"
#include "platform/AppEvents.h"
#include "platform/DocumentWindows.h"

#include <cstring>

bool CHfcMdiFrameWindow::Create(const char* title, int, int, int, int, unsigned, CHfcMenuBar* menuBar) {
  AttachMenuBar(menuBar);
  if (menuBar) menuBar->SetMenuBar();
  // strncpy writes no terminator when the title fills the count, so the last byte is set
  // separately. A title of 300 characters keeps its first 255; a null title becomes empty.
  std::strncpy(mTitle, title ? title : "", sizeof mTitle - 1);
  mTitle[sizeof mTitle - 1] = '\0';
  return true;
}

bool CHfcMdiFrameWindow::Destroy() {
  platform::QuitApplicationEventLoop();
  return true;
}

bool CHfcMdiFrameWindow::ActivateChildWindow(CHfcMdiChildWindow* child) {
  if (!child) return false;
  platform::SelectWindow(child->GetMacWindow());
  return true;
}

CHfcWindow* CHfcMdiFrameWindow::GetActiveChildWindow() {
  platform::CDocumentWindow* front = platform::FrontNonFloatingWindow();
  // The cast is unchecked: it relies on refCon of the front document window holding a CHfcWindow
  // pointer or null.
  return front ? static_cast<CHfcWindow*>(front->refCon) : nullptr;
}

void CHfcMdiFrameWindow::GetWindowRect(tagHfcRect* rect) {
  if (!rect) return;
  const platform::SDisplayBounds d = platform::MainDisplayBounds();
  // Right and bottom are origin plus size, so a display at 0,0 that is 1440 wide gives a right
  // edge of 1440.
  HfcSetRect(rect, static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.x + d.width),
             static_cast<int>(d.y + d.height));
}

void CHfcMdiFrameWindow::GetClientRect(tagHfcRect* rect) { GetWindowRect(rect); }

bool CHfcMdiChildWindow::Create(const char* title, int x, int y, int w, int h, unsigned attributes,
                                CHfcMenuBar* menuBar, CHfcMdiFrameWindow* frame) {
  if (GetMacWindow()) return false;
  // Set before the window is made, so GetFrame already answers while CHfcWindow::Create runs.
  SetParentWindow(frame);
  const bool created =
      CHfcWindow::Create(title, x, y, w, h, attributes, menuBar, frame, frame ? frame->GetApplication() : nullptr);
  if (!created) {
    SetOwnerApp(nullptr);
    SetParentWindow(nullptr);
  }
  return created;
}

CHfcMdiFrameWindow* CHfcMdiChildWindow::GetFrame() const {
  // Null when there is no parent or when the parent is not an MDI frame, so callers must test the
  // result.
  return dynamic_cast<CHfcMdiFrameWindow*>(GetParentWindow());
}

int32_t CHfcMdiChildWindow::OnMacActivated(platform::SHostEvent& event) {
  const int32_t result = CHfcWindow::OnMacActivated(event);
  if (GetMenuBar()) GetMenuBar()->SetMenuBar();
  return result;
}

int32_t CHfcMdiChildWindow::OnMacDeactivated(platform::SHostEvent& event) {
  const int32_t result = CHfcWindow::OnMacDeactivated(event);
  RestoreFrameMenuBar();
  return result;
}

int32_t CHfcMdiChildWindow::OnMacClosed(platform::SHostEvent& event) {
  const int32_t result = CHfcWindow::OnMacClosed(event);
  RestoreFrameMenuBar();
  return result;
}

void CHfcMdiChildWindow::RestoreFrameMenuBar() {
  CHfcMdiFrameWindow* frame = GetFrame();
  // When another child has come to the front, its own bar must stay, so the frame's bar is left
  // out. A front window whose refCon is null counts as no child.
  if (frame && !frame->GetActiveChildWindow() && frame->GetMenuBar()) frame->GetMenuBar()->SetMenuBar();
}

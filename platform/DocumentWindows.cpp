/*
 * Keeps the application's windows in one front-to-back list, with a separate pointer to the active
 * one, and reports changes to each window's handler. Creating, selecting and disposing edit the
 * list, while showing and hiding change a flag that the front-window searches read. Activation
 * changes all pass through Activate, which sends the paired events. Handlers run synchronously
 * inside these calls, so list and active pointer are what a handler sees at that moment. The list
 * owns its windows: DisposeWindow deletes them.
 */
#include "platform/DocumentWindows.h"

#include <algorithm>

namespace platform {

namespace {

std::vector<CDocumentWindow*> gWindows;  // front to back
CDocumentWindow* gActive = nullptr;
SDisplayBounds gDisplay;

bool IsFloating(const CDocumentWindow* w) {
  return w->WindowClass() == kFloatingWindowClass || w->WindowClass() == kUtilityWindowClass;
}

void Send(CDocumentWindow* window, uint32_t eventClass, uint32_t kind) {
  SHostEvent event;
  event.eventClass = eventClass;
  event.kind = kind;
  window->SendEvent(event);
}

// Makes the window the active one (null: none), telling both.
void Activate(CDocumentWindow* window) {
  // Activating the window that is already active sends nothing, so callers need not check first.
  if (window == gActive) return;
  CDocumentWindow* old = gActive;
  // Set before either event goes out, so a handler that calls IsWindowActive gets the new state,
  // even while the old window hears of its deactivation.
  gActive = window;
  if (old) Send(old, kEventClassWindow, kEventWindowDeactivated);
  if (window) Send(window, kEventClassWindow, kEventWindowActivated);
}

void ActivateFront() {
  CDocumentWindow* front = FrontNonFloatingWindow();
  Activate(front);
}

}  // namespace

// The host size is clamped at zero while mContent keeps the rectangle as given: left 80 and right
// 50 give a host width of 0.
CDocumentWindow::CDocumentWindow(int32_t windowClass, uint32_t attributes, const SHostRect& content)
    : mClass(windowClass), mAttributes(attributes), mContent(content),
      mHost(std::max(0, content.right - content.left), std::max(0, content.bottom - content.top), content.left,
            content.top) {}

void CDocumentWindow::SetContentBounds(const SHostRect& content) {
  mContent = content;
  mHost.Resize(std::max(0, content.right - content.left), std::max(0, content.bottom - content.top));
}

void CDocumentWindow::SetEventHandler(const std::vector<SHostEventType>& types, HostEventHandler handler) {
  mTypes = types;
  mHandler = std::move(handler);
}

void CDocumentWindow::RemoveEventHandler() {
  mTypes.clear();
  mHandler = nullptr;
}

// The handler sees just the types it was registered for; its own result is passed back unchanged,
// and UserEvent relies on that to decide on standard handling.
int32_t CDocumentWindow::SendEvent(SHostEvent& event) {
  if (!mHandler) return kEventNotHandledErr;
  for (const SHostEventType& type : mTypes) {
    if (type.eventClass == event.eventClass && type.kind == event.kind) return mHandler(event);
  }
  return kEventNotHandledErr;
}

int32_t CDocumentWindow::AddControl(const SHostRect& rect) {
  mControls.push_back(rect);
  return static_cast<int32_t>(mControls.size()) - 1;
}

int32_t CDocumentWindow::FindControlAt(int32_t x, int32_t y) const {
  if (!mRootControl) return -1;
  // Searched from the last control added, so where two overlap the later one wins. The test comes
  // before the decrement, which keeps the unsigned index from wrapping on an empty list.
  for (size_t i = mControls.size(); i-- > 0;) {
    const SHostRect& r = mControls[i];
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return static_cast<int32_t>(i);
  }
  return -1;
}

void CDocumentWindow::TrackControl(int32_t, int32_t, int32_t) { ++mTrackCount; }

CDocumentWindow* CreateNewWindow(int32_t windowClass, uint32_t attributes, const SHostRect& content) {
  // An inverted rectangle is refused, but an empty one is accepted.
  if (content.right < content.left || content.bottom < content.top) return nullptr;
  auto* window = new CDocumentWindow(windowClass, attributes, content);
  gWindows.insert(gWindows.begin(), window);
  return window;
}

void DisposeWindow(CDocumentWindow* window) {
  auto found = std::find(gWindows.begin(), gWindows.end(), window);
  // A null or already disposed pointer is not in the list and is ignored, without being
  // dereferenced.
  if (found == gWindows.end()) return;
  // Deactivation comes first, while the window is still listed. The closed and dispose events
  // follow its removal, so their handlers no longer find it in WindowList. The next window is
  // activated after the delete.
  if (window == gActive) Activate(nullptr);
  gWindows.erase(found);
  Send(window, kEventClassWindow, kEventWindowClosed);
  Send(window, kEventClassWindow, kEventWindowDispose);
  delete window;
  ActivateFront();
}

void ShowWindow(CDocumentWindow* window) {
  if (!window || window->visible) return;
  window->visible = true;
  // Showing a window does not take activation from another. With none active, the frontmost
  // non-floating window gets it, which need not be this one.
  if (!gActive) ActivateFront();
}

void HideWindow(CDocumentWindow* window) {
  if (!window || !window->visible) return;
  // Cleared before ActivateFront, whose search would otherwise pick this same window again.
  window->visible = false;
  if (window == gActive) {
    Activate(nullptr);
    ActivateFront();
  }
}

void SelectWindow(CDocumentWindow* window) {
  auto found = std::find(gWindows.begin(), gWindows.end(), window);
  if (found == gWindows.end()) return;
  gWindows.erase(found);
  gWindows.insert(gWindows.begin(), window);
  Activate(window);
}

bool IsWindowActive(const CDocumentWindow* window) { return window && window == gActive; }

bool CollapseWindow(CDocumentWindow* window, bool collapse) {
  if (!window || std::find(gWindows.begin(), gWindows.end(), window) == gWindows.end()) return false;
  window->collapsed = collapse;
  return true;
}

// A copy, so it stays stable while windows are created or reordered, but its pointers to windows
// disposed later dangle.
std::vector<CDocumentWindow*> WindowList() { return gWindows; }

CDocumentWindow* FrontWindow() {
  for (CDocumentWindow* w : gWindows) {
    if (w->visible) return w;
  }
  return nullptr;
}

CDocumentWindow* FrontNonFloatingWindow() {
  for (CDocumentWindow* w : gWindows) {
    if (w->visible && !IsFloating(w)) return w;
  }
  return nullptr;
}

int32_t FindWindow(int32_t x, int32_t y, CDocumentWindow** window) {
  if (window) *window = nullptr;
  for (CDocumentWindow* w : gWindows) {
    if (!w->visible) continue;
    const SHostRect& c = w->ContentBounds();
    // A window that misses the point lets the search go on to those behind it. With content top
    // 100, y 78 to 99 is the drag part and y 77 falls through.
    if (x < c.left || x >= c.right) continue;
    int32_t part = kWindowPartDesk;
    if (y >= c.top && y < c.bottom) part = kWindowPartContent;
    else if (y >= c.top - kWindowTitleBarHeight && y < c.top) part = kWindowPartDrag;
    if (part == kWindowPartDesk) continue;
    if (window) *window = w;
    return part;
  }
  return kWindowPartDesk;
}

int32_t UserEvent(CDocumentWindow* window, SHostEvent& event) {
  // Read before the handler runs, since the handler may itself change which window is active.
  bool wasActive = IsWindowActive(window);
  int32_t result = window->SendEvent(event);
  if (result != kEventNotHandledErr) return result;
  if (event.eventClass == kEventClassWindow && event.kind == kEventWindowClose) {
    // The window is deleted here, so after an unhandled close the caller must not use its pointer
    // again.
    DisposeWindow(window);
  } else if (event.eventClass == kEventClassMouse && event.kind == 1 && !wasActive) {
    SelectWindow(window);
  }
  return result;
}

SDisplayBounds MainDisplayBounds() { return gDisplay; }

void SetMainDisplayBounds(const SDisplayBounds& bounds) { gDisplay = bounds; }

}  // namespace platform

#pragma once
// The application's own top-level windows, as the toolkit keeps them: a list
// from front to back, the active window, titles, reference constants, one
// event handler per window, native controls in the content, and the standard
// handling of a close or a dispose. Each window draws its content on a window
// host without a display. Tests play the user through the Send and User
// functions. Main thread only.

#include "platform/AppEvents.h"
#include "platform/HostEvent.h"
#include "platform/OffscreenWindowHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum : int32_t { kFloatingWindowClass = 5, kDocumentWindowClass = 6, kUtilityWindowClass = 8 };

// Window parts under a point (FindWindow).
enum : int32_t { kWindowPartDesk = 0, kWindowPartContent = 3, kWindowPartDrag = 4 };

// The height of a document window's title bar above its content.
constexpr int32_t kWindowTitleBarHeight = 22;

class CDocumentWindow {
public:
  CDocumentWindow(int32_t windowClass, uint32_t attributes, const SHostRect& content);

  int32_t WindowClass() const { return mClass; }
  uint32_t Attributes() const { return mAttributes; }
  const SHostRect& ContentBounds() const { return mContent; }
  // Moves and resizes the content (the surface follows), sending nothing.
  void SetContentBounds(const SHostRect& content);
  IWindowHost* Host() { return &mHost; }
  COffscreenWindowHost& Surface() { return mHost; }

  std::string title;
  void* refCon = nullptr;
  bool visible = false;
  bool collapsed = false;

  // One handler for the listed event types; replaces an earlier one.
  void SetEventHandler(const std::vector<SHostEventType>& types, HostEventHandler handler);
  void RemoveEventHandler();
  bool HasEventHandler() const { return static_cast<bool>(mHandler); }
  // The handler's answer, kEventNotHandledErr when it does not take the type.
  int32_t SendEvent(SHostEvent& event);

  // Native controls of the content, in content coordinates; the root control
  // holds them.
  void CreateRootControl() { mRootControl = true; }
  bool HasRootControl() const { return mRootControl; }
  int32_t AddControl(const SHostRect& rect);
  // The control under the content point, -1 when none.
  int32_t FindControlAt(int32_t x, int32_t y) const;
  void TrackControl(int32_t control, int32_t x, int32_t y);
  int32_t TrackCount() const { return mTrackCount; }

private:
  int32_t mClass;
  uint32_t mAttributes;
  SHostRect mContent;
  COffscreenWindowHost mHost;
  std::vector<SHostEventType> mTypes;
  HostEventHandler mHandler;
  bool mRootControl = false;
  std::vector<SHostRect> mControls;
  int32_t mTrackCount = 0;
};

// A new, hidden window in front of all others.
CDocumentWindow* CreateNewWindow(int32_t windowClass, uint32_t attributes, const SHostRect& content);
// Takes the window from the list (deactivating it when it was active), sends
// it the closed event and then the dispose event, activates the window now in
// front and deletes the window.
void DisposeWindow(CDocumentWindow* window);
void ShowWindow(CDocumentWindow* window);
// Hiding the active window activates the next visible one.
void HideWindow(CDocumentWindow* window);
// Brings the window to the front and activates it: the window active before
// receives the deactivated event, this one the activated event.
void SelectWindow(CDocumentWindow* window);
bool IsWindowActive(const CDocumentWindow* window);
bool CollapseWindow(CDocumentWindow* window, bool collapse);

// All windows from front to back, visible or not.
std::vector<CDocumentWindow*> WindowList();
// The frontmost visible window; the frontmost visible one of no floating class.
CDocumentWindow* FrontWindow();
CDocumentWindow* FrontNonFloatingWindow();
// The part of the frontmost visible window under the global point.
int32_t FindWindow(int32_t x, int32_t y, CDocumentWindow** window);

// The user: sends the event to the window, then runs the standard handling
// when the window left it unhandled (a close disposes the window, a click in
// an inactive window selects it). Answers the window's result.
int32_t UserEvent(CDocumentWindow* window, SHostEvent& event);

// The main display's bounds in global coordinates.
struct SDisplayBounds {
  double x = 0, y = 0, width = 1024, height = 768;
};
SDisplayBounds MainDisplayBounds();
void SetMainDisplayBounds(const SDisplayBounds& bounds);

}  // namespace platform

#pragma once
// A window host on an X11 display: a child window of a window another program
// gives us (a plug-in host's editor window), with its own connection to the
// display. The client area is a pixel buffer in memory that Present copies to
// the window and that exposures are repainted from.
//
// Everything runs on the thread that runs the run loop: the window's X events
// are handled as soon as the connection has data (those the library read
// while waiting for a reply on the loop's next turn); what the input changed
// is shown at once (OnHostInputHandled), only the rectangles presented
// travel to the server. StartTimer's timers are run-loop timers too. The host
// must be created, used and destroyed on that thread. It may be destroyed by a handler of its own
// events: the menus and alerts those events opened end then (their nested
// runs return, their grabs released) and dispatching stops.
//
// Pointer buttons reach the pointer target as 1 primary, 2 secondary and
// 3 middle; the wheel as its axis and delta. Keys come with the character and
// key code the framework reads (X11Keys.h); modifier keys alone are not
// keys. Control counts as command, Alt and AltGr as option and the Super
// key as control, so that the framework's command shortcuts sit where a
// Linux user expects them and option drags work where the window manager
// takes Alt drags for itself.
//
// A display that goes away does not end the process: the host stops using
// the connection (its calls do nothing, the key target loses the focus) and
// a new host connects afresh.
//
// Drags between programs go by the XDND protocol (X11Xdnd.h): the window
// takes drops while it has a receiver, and TrackDrag sends a drag in a
// nested run of the run loop until it is dropped or cancelled.

#include "platform/WindowHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class CX11WindowHost final : public IWindowHost {
public:
  // Connects to the display (null or empty: $DISPLAY) and makes a child of the
  // parent window at its top-left corner, width x height pixels, shown at
  // once; a side longer than the screen's is cut to that. The window
  // has a true-colour visual of the screen's (X11Visual.h), whatever the
  // parent's. Null when the display cannot be opened, the parent does not
  // exist, the screen has no true-colour visual (said on standard error) or
  // the window cannot be made.
  static std::unique_ptr<CX11WindowHost> Create(uint64_t parentWindow, int32_t width, int32_t height,
                                                const char* displayName = nullptr);
  // Destroys the window, its cursors and timers and closes the connection.
  ~CX11WindowHost() override;
  CX11WindowHost(const CX11WindowHost&) = delete;
  CX11WindowHost& operator=(const CX11WindowHost&) = delete;

  // Ends the pointer grabs of every window host of the process, the one a
  // press holds until its release included: a menu on a connection of its
  // own takes the pointer over.
  static void ReleaseAllPointerGrabs();

  // The surface is a segment shared with the server (MIT-SHM, offered by a
  // server on this machine); else it travels over the connection.
  bool UsesSharedMemory() const;

  // The child window's X id.
  uint64_t WindowId() const;
  // Handles the events the display has sent for the window, at most a
  // batch of them, and leaves the rest to the run loop's next turn; returns
  // how many it handled.
  int32_t DispatchEvents();

  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  int32_t ClientLeft() const override;
  int32_t ClientTop() const override;
  // Refuses a negative side and cuts a long one as Create does.
  bool Resize(int32_t width, int32_t height) override;

  SPixelBuffer Surface() override;
  void Present() override;
  void PresentRects(const std::vector<SPresentRect>& rects) override;

  void SetCursor(int32_t themeCursor) override;
  void GrabPointer() override;
  void ReleasePointer() override;
  void GetPointer(int32_t* x, int32_t* y) const override;
  void SetPointerTarget(IHostPointerTarget* target) override;

  uint64_t StartTimer(uint32_t intervalMs, std::function<void()> callback) override;
  void StopTimer(uint64_t timer) override;

  void SetKeyTarget(IHostKeyTarget* target) override;
  bool TakeKeyFocus() override;
  void DropKeyFocus() override;
  bool HasKeyFocus() const override;

  bool SetDragReceiver(IHostDragReceiver* receiver) override;
  void SetDropAction(int32_t action) override;
  int32_t TrackDrag(const SHostDrag& drag, const SImage& image, int32_t offsetX, int32_t offsetY) override;

  // Withdrawn, the window is unmapped and moved under the root window, so the
  // plug-in host may destroy its own window at once.
  void Withdraw() override;
  bool Reattach(uint64_t parentWindow) override;

  struct SImpl;

private:
  explicit CX11WindowHost(std::unique_ptr<SImpl> impl);
  std::unique_ptr<SImpl> m;
};

}  // namespace platform

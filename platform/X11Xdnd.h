#pragma once
// Drag and drop between programs for one window of an X connection, by the
// XDND protocol (version 5): drops from other programs (files as a URI list,
// text, and our own flavours) reach the window's receiver, and the window
// sends drags of its own. The window host routes its connection's events
// here first.
//
// Received drags carry every file of a URI list as an item of its own, text
// as a 'TEXT' flavour (Mac Roman, CR line ends) and the flavours of another
// editor under their own types (16 of them at most). The data is asked of
// the source once per drag, at the first position, without waiting for it:
// the window goes on handling events, and the position and drop that come
// before all of it is in are answered once it is, or a second after it was
// asked for, with what came by then. A large answer is read a piece at each
// turn of the loop (platform/X11Selection.h), a URI list parsed as it comes
// (platform/UriListReader.h: its bounds on files and on a path's length).
// The drag's items are built once: every tracking message and the drop get
// the same ones. While the receiver is set the window accepts every drag it
// can read a flavour of: the receiver decides on the drop, with SetDropAction.

#include "platform/WindowHost.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class CX11Xdnd {
public:
  // afterRequests is called after a timer of ours made requests: the
  // library may have read events meanwhile, which wait in its queue.
  CX11Xdnd(Display* display, Window window, std::function<void()> afterRequests);
  ~CX11Xdnd();
  CX11Xdnd(const CX11Xdnd&) = delete;
  CX11Xdnd& operator=(const CX11Xdnd&) = delete;

  // Announces the window as a drop target (null: withdraws it).
  void SetReceiver(IHostDragReceiver* receiver);
  // The drop's action, told by the receiver while it handles the drop.
  void SetDropAction(int32_t action);

  // Handles an event of the protocol or of the drag being sent; false for
  // every other event.
  bool Handle(const XEvent& ev);

  // Starts sending the drag from the pointer's place: the window takes the
  // pointer and keyboard and owns the drag's data. False, starting nothing,
  // without items or when the pointer cannot be taken.
  bool BeginSend(const SHostDrag& drag);
  // The drag sent has ended: dropped (and answered, or given up waiting) or
  // cancelled by Escape or a release where nobody accepts it.
  bool SendDone() const;
  // The drag was dropped and the receiver has not answered yet.
  bool WaitingForAnswer() const;
  // The drop actions the receiver chose (kHostDrop... bits), kHostDropNone
  // when cancelled; gives the pointer and keyboard back.
  int32_t EndSend();
  // Gives up waiting for the receiver's answer to a drop.
  void GiveUpWaiting();

  struct SImpl;

private:
  std::unique_ptr<SImpl> m;
};

}  // namespace platform

#pragma once
// The connection of a framework window to the screen: its client area and the
// surface to draw it on, cursors, the pointer grab during a drag, timers, the
// keyboard focus and the reception of drags from other programs.
//
// Points are in global (screen) coordinates unless a name says otherwise.
// Modifier bits and key codes are those of the classic event records, which
// the framework translates into its own.

#include "platform/Graphics2D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Modifier bits of host events.
enum : uint32_t {
  kHostModCommand = 1u << 8,
  kHostModShift = 1u << 9,
  kHostModOption = 1u << 11,
  kHostModControl = 1u << 12,
};

// Host key codes of the keys the framework names; every other key has a code
// the framework does not translate.
enum : int32_t {
  kHostKeyReturn = 36,
  kHostKeyTab = 48,
  kHostKeyBackspace = 51,
  kHostKeyEscape = 53,
  kHostKeyEnter = 76,  // the keypad's enter key
  kHostKeyHome = 115,
  kHostKeyPageUp = 116,
  kHostKeyForwardDelete = 117,
  kHostKeyEnd = 119,
  kHostKeyPageDown = 121,
  kHostKeyLeft = 123,
  kHostKeyRight = 124,
  kHostKeyDown = 125,
  kHostKeyUp = 126,
};

enum class EHostKeyEvent : int32_t { kDown, kRepeat, kUp };

// A rectangle of a client area.
struct SPresentRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// Receives the keyboard of a window while it holds the window's key focus.
class IHostKeyTarget {
public:
  virtual ~IHostKeyTarget() = default;
  // ch is the key's one-byte character; true when the key was handled, else it
  // goes on to the host.
  virtual bool OnHostKey(EHostKeyEvent event, uint8_t ch, int32_t keyCode, uint32_t modifiers) = 0;
  // The target got (true) or lost (false) the window's keyboard focus.
  virtual void OnHostKeyFocus(bool gained) = 0;
};

// One flavour of an item of a drag from another program: typed bytes, or a file.
struct SHostDragFlavor {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  bool isFile = false;
  std::string filePath;  // for a file
};

struct SHostDrag {
  int32_t x = 0;  // the pointer
  int32_t y = 0;
  uint32_t modifiers = 0;
  std::vector<std::vector<SHostDragFlavor>> items;  // every item's flavours in order
};

enum class EHostDragMessage : int32_t { kEnterWindow = 2, kInWindow = 3, kLeaveWindow = 4 };

// The drop actions a receiver can tell the sender.
enum : int32_t { kHostDropNone = 0, kHostDropCopy = 1, kHostDropAlias = 2, kHostDropMove = 16 };

class IHostDragReceiver {
public:
  virtual ~IHostDragReceiver() = default;
  virtual void OnHostDragTracking(EHostDragMessage message, const SHostDrag& drag) = 0;
  virtual void OnHostDragReceive(const SHostDrag& drag) = 0;
};

enum class EHostPointerEvent : int32_t { kDown = 1, kUp = 2, kMoved = 5, kWheel = 10 };

// A pointer event of the window, in global coordinates. Buttons: 1 primary,
// 2 secondary, 3 middle. The wheel's axis is 1 for vertical and 0 for
// horizontal scrolling, its delta +1 up or left and -1 down or right.
struct SHostPointerEvent {
  EHostPointerEvent kind = EHostPointerEvent::kMoved;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;      // the button pressed or released
  int32_t clickCount = 1;  // 2 for the second press of a double click
  uint32_t buttons = 0;    // bit b-1 set while button b is held
  uint32_t modifiers = 0;
  int32_t axis = 0;
  int32_t delta = 0;
};

// Receives the pointer events of a window.
class IHostPointerTarget {
public:
  virtual ~IHostPointerTarget() = default;
  virtual void OnHostPointer(const SHostPointerEvent& event) = 0;
  // The input that arrived together has been handled: the moment to show
  // what it changed, once for all of it.
  virtual void OnHostInputHandled() {}
};

class IWindowHost {
public:
  virtual ~IWindowHost() = default;

  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  // The global position of the client area's top-left corner.
  virtual int32_t ClientLeft() const = 0;
  virtual int32_t ClientTop() const = 0;
  // False, changing nothing, for a size the window cannot take; a side the
  // window system cannot show whole may be cut, which ClientWidth and
  // ClientHeight tell afterwards.
  virtual bool Resize(int32_t width, int32_t height) = 0;

  // The premultiplied surface of the client area, drawn on at once; Present
  // shows what was drawn. The surface changes when the window is resized.
  // Ask for it before each drawing pass, and draw on it only until the
  // Present that shows the pass: a window system may read the surface after
  // Present returned, and then Surface waits until it has.
  virtual SPixelBuffer Surface() = 0;
  virtual void Present() = 0;
  // Shows what was drawn inside the rectangles of the client area, at once.
  virtual void PresentRects(const std::vector<SPresentRect>&) { Present(); }

  // Theme cursors 0 (the arrow) to 17.
  virtual void SetCursor(int32_t themeCursor) = 0;
  // While grabbed, every pointer event reaches this window.
  virtual void GrabPointer() = 0;
  virtual void ReleasePointer() = 0;
  virtual void GetPointer(int32_t* x, int32_t* y) const = 0;
  // The one receiver of the window's pointer events (null: none).
  virtual void SetPointerTarget(IHostPointerTarget* target) = 0;

  // A repeating timer, first firing one interval after the call; returns a
  // nonzero reference. Callbacks run on the user-interface thread.
  virtual uint64_t StartTimer(uint32_t intervalMs, std::function<void()> callback) = 0;
  virtual void StopTimer(uint64_t timer) = 0;

  // The one target of the window's keys (null: none). TakeKeyFocus gives the
  // window's keyboard focus to it (telling it when it did not have it);
  // DropKeyFocus takes the focus away (telling it when it had it).
  virtual void SetKeyTarget(IHostKeyTarget* target) = 0;
  virtual bool TakeKeyFocus() = 0;
  virtual void DropKeyFocus() = 0;
  virtual bool HasKeyFocus() const = 0;

  // Drags from other programs over the window; one receiver (null: none).
  virtual bool SetDragReceiver(IHostDragReceiver* receiver) = 0;
  virtual void SetDropAction(int32_t action) = 0;
  // Sends a drag from the window, the image's top-left corner at the offset
  // from the pointer, until the user drops or cancels; the drop actions the
  // receiver chose (kHostDrop... bits), kHostDropNone when cancelled.
  virtual int32_t TrackDrag(const SHostDrag& drag, const SImage& image, int32_t offsetX, int32_t offsetY) = 0;

  // Takes the view out of the window it lives in at once, for an owner that
  // must keep it a while longer: the runs its events' handlers opened (menus,
  // alerts) end, its grabs and focus go, and it goes on unseen. A view of no
  // window does nothing.
  virtual void Withdraw() {}
  // Puts a withdrawn view into another window of the same display and shows
  // it; false when it cannot. A view of no window answers true.
  virtual bool Reattach(uint64_t /*parentWindow*/) { return true; }
};

}  // namespace platform

#pragma once
// The process-wide mouse service: the mouse capture (the one listener that
// gets every mouse event while a drag gesture lasts, with the pointer grabbed
// by its window), the last button press a window saw, theme cursors, and the
// raw pointer-move and wheel events handed to registered listeners.
//
// Reference-counted: the first Initialize creates it, the last Uninitialize
// deletes it. Callers test sm_pInstance before use. In light mode it only
// hands raw moves and wheel events on; in full mode it also turns the
// application's button-up, move and drag events into calls on the capture
// holder.

#include "foundation/HfcCriticalSection.h"
#include "foundation/HfcGeometry.h"

#include <cstdint>
#include <vector>

class CHfcMouseListener;
class CHfcWindow;

// A pointer event of the application, in global coordinates.
struct SHfcRawMouseEvent {
  int kind = 0;             // 1 down, 2 up, 5 moved, 6 dragged, 10 wheel moved
  int x = 0;
  int y = 0;
  int button = 1;           // 1 the primary button
  uint32_t modifiers = 0;   // the host's modifier bits
  int axis = 0;             // wheel events
  int delta = 0;
};

class CHfcMouse {
public:
  enum : int {
    kEventDown = 1,
    kEventUp = 2,
    kEventMoved = 5,
    kEventDragged = 6,
    kEventWheelMoved = 10,
  };
  // Results of the event operations: handled, or left to the system.
  static constexpr int kHandled = 0;
  static constexpr int kNotHandled = -9874;
  static constexpr int kCursorCount = 18;
  // Theme cursors.
  static constexpr int kCursorArrow = 0;
  static constexpr int kCursorIBeam = 4;

  static CHfcMouse* sm_pInstance;
  static int sm_iRefCount;
  static int m_iNumCursors;
  static int m_piMacCursorId[kCursorCount];

  static bool Initialize(bool full);
  static bool Uninitialize();
  // Theme cursors 0 (the arrow) to 17 on the window of the last press or
  // move; ids from 128 (custom cursors) and every other id do nothing.
  static void SetCursorById(int id);
  static void SetCursorByIndex(int index);
  static int LoadCursor(int id);
  static void MacLoadOemCursors();
  // Host modifier bits to the framework's: command 2, shift 1, option 4, control 8.
  static int MacConvertKeyModifiers(uint32_t hostModifiers);

  // The listener holds the capture and the window grabs the pointer; a
  // previous holder (even the same one) is told it lost the capture.
  void SetCapture(CHfcMouseListener* listener, CHfcWindow* window);
  // The holder is told, then nobody holds the capture.
  void ReleaseCapture();
  CHfcMouseListener* GetCapture() const { return mCapture; }
  // The pointer in global coordinates, as the window of the last press sees it.
  void GetPoint(tagHfcPoint* point);
  // A window going away is no longer the press or capture window.
  void ForgetWindow(CHfcWindow* window);
  void MacAddEventListener(CHfcMouseListener* listener);
  void MacRemoveEventListener(CHfcMouseListener* listener);

  // The application's pointer events enter here; the result says whether the
  // event was handled.
  int HandleEvent(const SHfcRawMouseEvent& event);

  virtual void OnLostCaptureBySystem();
  virtual int OnMacMouseDown(const SHfcRawMouseEvent& event);
  virtual int OnMacMouseUp(const SHfcRawMouseEvent& event);
  virtual int OnMacMouseMoved(const SHfcRawMouseEvent& event);
  virtual int OnMacMouseDragged(const SHfcRawMouseEvent& event);
  virtual int OnMacMouseWheelMoved(const SHfcRawMouseEvent& event);
  virtual int OnMacMouseMoved2(const SHfcRawMouseEvent& event);

  bool IsFullMode() const { return mFull; }

  // Written by the windows whenever a button event or a move reaches them.
  CHfcWindow* mPressWindow = nullptr;
  tagHfcPoint mPressPoint = {0, 0};
  tagHfcPoint mPressPointInWindow = {0, 0};
  int mPressModifiers = 0;

  virtual ~CHfcMouse() = default;

protected:
  explicit CHfcMouse(bool full) : mFull(full) {}

private:
  void SetCaptureWindow(CHfcWindow* window);
  // Offers a raw event to the listeners in order until one takes it.
  void Distribute(const SHfcRawMouseEvent& event, bool wheel);

  bool mFull;
  CHfcMouseListener* mCapture = nullptr;
  CHfcWindow* mCaptureWindow = nullptr;  // the window that grabbed the pointer
  CHfcCriticalSection mListenerLock;
  std::vector<CHfcMouseListener*> mListeners;
};

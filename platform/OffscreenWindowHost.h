#pragma once
// A window host without a display: the client area is a pixel buffer in
// memory, and the tests play the user (pointer, keys, focus, drags).

#include "platform/WindowHost.h"

#include <cstdint>
#include <vector>

namespace platform {

class COffscreenWindowHost final : public IWindowHost {
public:
  // A client area of width x height pixels whose top-left corner lies at
  // (left, top) on the screen; every pixel starts transparent.
  COffscreenWindowHost(int32_t width, int32_t height, int32_t left = 0, int32_t top = 0);
  ~COffscreenWindowHost() override;

  int32_t ClientWidth() const override { return mWidth; }
  int32_t ClientHeight() const override { return mHeight; }
  int32_t ClientLeft() const override { return mLeft; }
  int32_t ClientTop() const override { return mTop; }
  bool Resize(int32_t width, int32_t height) override;

  SPixelBuffer Surface() override;
  void Present() override { ++mPresentCount; }

  void SetCursor(int32_t themeCursor) override { mCursor = themeCursor; }
  void GrabPointer() override { mGrabbed = true; }
  void ReleasePointer() override { mGrabbed = false; }
  void GetPointer(int32_t* x, int32_t* y) const override;
  void SetPointerTarget(IHostPointerTarget* target) override { mPointerTarget = target; }

  uint64_t StartTimer(uint32_t intervalMs, std::function<void()> callback) override;
  void StopTimer(uint64_t timer) override;

  void SetKeyTarget(IHostKeyTarget* target) override;
  bool TakeKeyFocus() override;
  void DropKeyFocus() override;
  bool HasKeyFocus() const override { return mTarget && mFocused; }

  bool SetDragReceiver(IHostDragReceiver* receiver) override;
  void SetDropAction(int32_t action) override { mDropAction = action; }
  int32_t TrackDrag(const SHostDrag& drag, const SImage& image, int32_t offsetX, int32_t offsetY) override;

  // What the tests look at and do.
  // The client area as straight-alpha 0xAARRGGBB words, row by row.
  std::vector<uint32_t> Snapshot() const;
  int32_t PresentCount() const { return mPresentCount; }
  int32_t Cursor() const { return mCursor; }
  bool PointerGrabbed() const { return mGrabbed; }
  void MovePointer(int32_t x, int32_t y) { mPointerX = x, mPointerY = y; }
  // A pointer event as the user makes it: the pointer moves to its point and
  // the pointer target, when there is one, receives it.
  void Pointer(const SHostPointerEvent& event);
  // The end of the input that arrived together, as a window system's host
  // tells the pointer target after each batch of events.
  void InputHandled() {
    if (mPointerTarget) mPointerTarget->OnHostInputHandled();
  }
  // A key as the user types it; true when the window handled it. Without a
  // focused target nothing receives it.
  bool Key(EHostKeyEvent event, uint8_t ch, int32_t keyCode, uint32_t modifiers);
  // The system moves the keyboard focus away from the window or back.
  void SystemFocus(bool inWindow);
  int32_t TimerCount() const { return static_cast<int32_t>(mTimers.size()); }
  IHostDragReceiver* DragReceiver() const { return mDragReceiver; }
  int32_t DropAction() const { return mDropAction; }
  // What the next drag sent from the window ends with, and the last one sent.
  void SetDropActionsOfNextDrag(int32_t actions) { mNextDragActions = actions; }
  const SHostDrag& SentDrag() const { return mSentDrag; }
  int32_t SentDragCount() const { return mSentDragCount; }

private:
  void Allocate();

  int32_t mWidth, mHeight, mLeft, mTop;
  std::vector<uint32_t> mPixels;
  int32_t mPresentCount = 0;
  int32_t mCursor = 0;
  bool mGrabbed = false;
  int32_t mPointerX = 0, mPointerY = 0;
  IHostPointerTarget* mPointerTarget = nullptr;
  std::vector<uint64_t> mTimers;
  IHostKeyTarget* mTarget = nullptr;
  bool mFocused = false;     // the window's focus is on the target
  bool mSystemFocus = true;  // the system's keyboard focus is in the window
  IHostDragReceiver* mDragReceiver = nullptr;
  int32_t mDropAction = kHostDropNone;
  int32_t mNextDragActions = kHostDropNone;
  SHostDrag mSentDrag;
  int32_t mSentDragCount = 0;
};

}  // namespace platform

/*
 * Stands in for a window with a pixel vector and a few state fields. Input calls pass straight to
 * the registered pointer or key target on the caller's thread, while timers go through the run
 * loop. A key arrives only when a target is set, the system focus is in the window and
 * TakeKeyFocus has been called.
 */
#include "platform/OffscreenWindowHost.h"

#include "platform/RunLoop.h"

#include <algorithm>

namespace platform {

COffscreenWindowHost::COffscreenWindowHost(int32_t width, int32_t height, int32_t left, int32_t top)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)), mLeft(left), mTop(top) {
  Allocate();
}

COffscreenWindowHost::~COffscreenWindowHost() {
  // The callbacks may refer to owners that go with the window, so no timer is left in the run
  // loop.
  for (uint64_t t : mTimers) RemoveTimer(t);
}

void COffscreenWindowHost::Allocate() { mPixels.assign(static_cast<size_t>(mWidth) * mHeight, 0u); }

bool COffscreenWindowHost::Resize(int32_t width, int32_t height) {
  // A refused size leaves the old pixels in place; an accepted one clears them all and may move
  // them, so take Surface() again.
  if (width < 0 || height < 0) return false;
  mWidth = width;
  mHeight = height;
  Allocate();
  return true;
}

SPixelBuffer COffscreenWindowHost::Surface() {
  SPixelBuffer b;
  b.pixels = mPixels.empty() ? nullptr : mPixels.data();
  b.width = mWidth;
  b.height = mHeight;
  b.rowBytes = mWidth * 4;
  b.premultiplied = true;
  return b;
}

void COffscreenWindowHost::GetPointer(int32_t* x, int32_t* y) const {
  if (x) *x = mPointerX;
  if (y) *y = mPointerY;
}

void COffscreenWindowHost::Pointer(const SHostPointerEvent& event) {
  MovePointer(event.x, event.y);
  if (mPointerTarget) mPointerTarget->OnHostPointer(event);
}

uint64_t COffscreenWindowHost::StartTimer(uint32_t intervalMs, std::function<void()> callback) {
  // Widened before multiplying: in 32 bits, intervals above 4,294,967 ms would wrap.
  const uint64_t interval = static_cast<uint64_t>(intervalMs) * 1000u;
  const uint64_t ref = AddTimer(interval, interval, [cb = std::move(callback)](uint64_t) { cb(); });
  mTimers.push_back(ref);
  return ref;
}

void COffscreenWindowHost::StopTimer(uint64_t timer) {
  const auto it = std::find(mTimers.begin(), mTimers.end(), timer);
  // Only timers started here are removed; an unknown or already stopped one is ignored.
  if (it == mTimers.end()) return;
  mTimers.erase(it);
  RemoveTimer(timer);
}

void COffscreenWindowHost::SetKeyTarget(IHostKeyTarget* target) {
  if (target == mTarget) return;
  // Must precede the assignment, so that the old target hears of its loss. The new one starts
  // without focus.
  DropKeyFocus();
  mTarget = target;
}

bool COffscreenWindowHost::TakeKeyFocus() {
  if (!mTarget || !mSystemFocus) return false;
  if (!mFocused) {
    // Set before the call, so a nested TakeKeyFocus from the target does not notify twice.
    mFocused = true;
    mTarget->OnHostKeyFocus(true);
  }
  return true;
}

void COffscreenWindowHost::DropKeyFocus() {
  if (!mTarget || !mFocused) return;
  mFocused = false;
  mTarget->OnHostKeyFocus(false);
}

bool COffscreenWindowHost::Key(EHostKeyEvent event, uint8_t ch, int32_t keyCode, uint32_t modifiers) {
  if (!HasKeyFocus()) return false;
  return mTarget->OnHostKey(event, ch, keyCode, modifiers);
}

void COffscreenWindowHost::SystemFocus(bool inWindow) {
  // Coming back restores nothing: the target needs another TakeKeyFocus.
  if (!inWindow) DropKeyFocus();
  mSystemFocus = inWindow;
}

bool COffscreenWindowHost::SetDragReceiver(IHostDragReceiver* receiver) {
  mDragReceiver = receiver;
  return true;
}

int32_t COffscreenWindowHost::TrackDrag(const SHostDrag& drag, const SImage&, int32_t, int32_t) {
  mSentDrag = drag;
  ++mSentDragCount;
  return mNextDragActions;
}

std::vector<uint32_t> COffscreenWindowHost::Snapshot() const {
  std::vector<uint32_t> out(mPixels.size());
  std::transform(mPixels.begin(), mPixels.end(), out.begin(), UnpremultiplyPixel);
  return out;
}

}  // namespace platform

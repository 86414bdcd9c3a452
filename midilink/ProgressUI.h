#pragma once
// The progress window as the MIDI link drives it. Progress and the request to
// end the modal run may come from any thread; they reach the window as events
// on the main run loop, and identical progress reports post nothing. The
// window itself is the platform's (platform/ProgressWindow.h).

#include <cstdint>

class CHfcWindow;

// Receives the window's cancel command, on the main thread.
class IAsyncProgressHandler {
public:
  virtual ~IAsyncProgressHandler() = default;
  virtual void OnAsyncCanceled() = 0;
};

class IAsyncProgressUI {
public:
  virtual ~IAsyncProgressUI() = default;
  // Shows the window; false when one is shown already or it cannot be made.
  // The parent and the cancellable flag are not used by the window.
  virtual bool BeginModal(CHfcWindow* parentWindow, const char* windowTitle, bool cancellable,
                          IAsyncProgressHandler* progressHandler) = 0;
  // Runs the main loop modally until NotifyBreak; false without a window.
  virtual bool RunModal() = 0;
  // Ends a running modal loop and closes the window.
  virtual void EndModal() = 0;
  virtual bool IsActive() const = 0;
  virtual bool SetTitle(const char* windowTitle) = 0;
  virtual bool SetCancellable(bool cancellable) = 0;
  // Any thread: shows message with the percentage position x 100 / range.
  virtual void NotifyProgress(const char* message, int32_t range, int32_t position) = 0;
  // Any thread: asks the modal loop to end.
  virtual void NotifyBreak() = 0;
};

// A new window driver; the caller deletes it.
IAsyncProgressUI* AsyncProgressUICreate();

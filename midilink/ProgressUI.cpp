#include "midilink/ProgressUI.h"

#include "foundation/TQBMutex.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <memory>
#include <string>

namespace {

// The windows' run-loop events are of their own kind, which no other receiver
// sees. An event names one showing of one window: the generation in the high
// bits, update or break in the low bit. Events left from an earlier showing
// match no handler and are dropped, so a stale request to end cannot end a
// later run. The generation also names the showing's modal run, so a request
// to end ends this window's run and no other.
constexpr uint64_t kKindUpdate = 0;
constexpr uint64_t kKindBreak = 1;
std::atomic<uint64_t> gNextGeneration{1};

platform::CustomEventKind WindowEventKind() {
  static const platform::CustomEventKind kind = platform::NewCustomEventKind();
  return kind;
}

class CAsyncProgressUIImpl : public IAsyncProgressUI, private platform::IProgressWindowHandler {
public:
  CAsyncProgressUIImpl() : mWindow(platform::ProgressWindowCreate()) {}
  ~CAsyncProgressUIImpl() override { EndModal(); }

  bool BeginModal(CHfcWindow* /*parentWindow*/, const char* windowTitle, bool /*cancellable*/,
                  IAsyncProgressHandler* progressHandler) override {
    // Showing and closing happen on the main thread only; the window is called
    // without the mutex, so that what it calls back may report progress.
    if (mActive) {
      return false;
    }
    mHandler = progressHandler;
    if (!mWindow->Show(windowTitle != nullptr ? windowTitle : "", this)) {
      return false;
    }
    const uint64_t generation = gNextGeneration++;
    mEventHandler = platform::InstallCustomEventHandler(
        WindowEventKind(), [this, generation](uint64_t payload) { return HandleEvent(generation, payload); });
    TQBStMutexLock lock(mMutex);
    mGeneration = generation;
    mText.clear();
    mPercentage = -1;
    mActive = true;
    return true;
  }

  bool RunModal() override {
    if (!IsActive()) {
      return false;
    }
    mModalRunning = true;
    platform::RunModal(mGeneration);
    mModalRunning = false;
    return true;
  }

  void EndModal() override {
    if (mModalRunning) {
      platform::EndModal(mGeneration);
      mModalRunning = false;
    }
    if (mActive) {
      {
        TQBStMutexLock lock(mMutex);
        mActive = false;
      }
      platform::RemoveCustomEventHandler(mEventHandler);
      mWindow->Hide();
    }
  }

  bool IsActive() const override { return mActive; }

  bool SetTitle(const char* windowTitle) override {
    return mActive && mWindow->SetTitle(windowTitle != nullptr ? windowTitle : "");
  }

  bool SetCancellable(bool cancellable) override {
    mWindow->SetCancelEnabled(cancellable);
    return true;
  }

  void NotifyProgress(const char* message, int32_t range, int32_t position) override {
    const int32_t percentage =
        range == 0 ? 0 : static_cast<int32_t>(int64_t{position} * 100 / range);
    TQBStMutexLock lock(mMutex);
    const std::string text = message != nullptr ? message : "";
    if (mActive && (text != mText || percentage != mPercentage)) {
      mText = text;
      mPercentage = percentage;
      platform::PostCustomEvent(WindowEventKind(), mGeneration << 1 | kKindUpdate);
    }
  }

  void NotifyBreak() override {
    TQBStMutexLock lock(mMutex);
    if (mActive) {
      platform::PostCustomEvent(WindowEventKind(), mGeneration << 1 | kKindBreak);
    }
  }

private:
  bool HandleEvent(uint64_t generation, uint64_t payload) {
    if (payload >> 1 != generation) {
      return false;
    }
    if ((payload & 1) == kKindBreak) {
      if (mModalRunning) {
        platform::EndModal(generation);
        mModalRunning = false;
      }
      return true;
    }
    int32_t percentage;
    std::string text;
    {
      TQBStMutexLock lock(mMutex);
      percentage = mPercentage;
      text = mText;
    }
    mWindow->SetPercentage(percentage);
    mWindow->SetText(text);
    return true;
  }

  void OnProgressCancel() override {
    if (mHandler != nullptr) {
      mHandler->OnAsyncCanceled();
    }
  }

  const std::unique_ptr<platform::IProgressWindow> mWindow;
  IAsyncProgressHandler* mHandler = nullptr;
  // Guards the showing's generation and the text and percentage last sent,
  // between the reporting threads and the main thread.
  mutable TQBMutex mMutex{TQBMutex::kRecursive};
  std::atomic<bool> mActive{false};
  uint64_t mGeneration = 0;
  uint64_t mEventHandler = 0;
  std::string mText;
  int32_t mPercentage = -1;
  bool mModalRunning = false;  // main thread only
};

}  // namespace

IAsyncProgressUI* AsyncProgressUICreate() { return new CAsyncProgressUIImpl(); }

#pragma once
// The progress window: a percentage indicator, a two-line text and a cancel
// button, shown while a long exchange with the instrument runs. Every call
// belongs to the main thread; the modal run itself is the run loop's
// (platform/RunLoop.h).
//
// Windows come from the installed presenter. Until a drawn window exists the
// default presenter makes headless windows, which keep their state and are
// never cancelled. Tests install a CHeadlessProgressPresenter to read the state
// and press cancel.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Receives the cancel button's command, on the main thread.
class IProgressWindowHandler {
public:
  virtual ~IProgressWindowHandler() = default;
  virtual void OnProgressCancel() = 0;
};

class IProgressWindow {
public:
  virtual ~IProgressWindow() = default;
  // Shows the window with its title; false when it cannot be made.
  virtual bool Show(const std::string& title, IProgressWindowHandler* handler) = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // False while hidden.
  virtual bool SetTitle(const std::string& title) = 0;
  virtual void SetPercentage(int32_t percent) = 0;  // 0 to 100
  virtual void SetText(const std::string& text) = 0;  // up to two lines
  virtual void SetCancelEnabled(bool enabled) = 0;
};

class IProgressWindowPresenter {
public:
  virtual ~IProgressWindowPresenter() = default;
  virtual IProgressWindow* CreateProgressWindow() = 0;
};

// A window of the installed presenter; the caller deletes it.
IProgressWindow* ProgressWindowCreate();
// Installs a presenter (null restores the default). The caller keeps it alive
// while installed and while windows it made exist.
void SetProgressWindowPresenter(IProgressWindowPresenter* presenter);

// What the progress window shown most recently and still shown says, for a
// window of the program's own that shows it (the editor, while open); false
// while none is shown. Main thread, as every call of the windows.
struct SShownProgress {
  std::string title;
  std::string text;
  int32_t percentage = 0;
};
bool ShownProgress(SShownProgress* shown);

class CHeadlessProgressPresenter;

// A window without a display: it keeps what it was told.
class CHeadlessProgressWindow : public IProgressWindow {
public:
  explicit CHeadlessProgressWindow(CHeadlessProgressPresenter* presenter = nullptr);
  ~CHeadlessProgressWindow() override;

  bool Show(const std::string& title, IProgressWindowHandler* handler) override;
  void Hide() override;
  bool IsShown() const override { return mShown; }
  bool SetTitle(const std::string& title) override;
  void SetPercentage(int32_t percent) override;
  void SetText(const std::string& text) override;
  void SetCancelEnabled(bool enabled) override;

  const std::string& Title() const { return mTitle; }
  int32_t Percentage() const { return mPercentage; }
  const std::string& Text() const { return mText; }
  bool CancelEnabled() const { return mCancelEnabled; }
  // Delivers the cancel command as the button would, when shown and enabled.
  void PressCancel();

private:
  void Changed();

  CHeadlessProgressPresenter* mPresenter;
  IProgressWindowHandler* mHandler = nullptr;
  bool mShown = false;
  bool mCancelEnabled = true;
  std::string mTitle;
  int32_t mPercentage = 0;
  std::string mText;
};

// Makes headless windows and lets a test watch them. Every texts shown and every
// time a window was shown are recorded; OnChange (main thread) runs after each
// change of a shown window, so a test can press cancel at a chosen moment while
// the main thread is inside the modal run.
class CHeadlessProgressPresenter : public IProgressWindowPresenter {
public:
  IProgressWindow* CreateProgressWindow() override;

  // The window shown most recently and still shown, or null.
  CHeadlessProgressWindow* ShownWindow() const;
  int32_t ShowCount() const { return mShowCount; }
  const std::vector<std::string>& Texts() const { return mTexts; }
  std::function<void(CHeadlessProgressWindow&)> OnChange;

private:
  friend class CHeadlessProgressWindow;
  std::vector<CHeadlessProgressWindow*> mWindows;
  int32_t mShowCount = 0;
  std::vector<std::string> mTexts;
};

}  // namespace platform

/*
 * Keeps progress windows as plain state in memory and makes them through a replaceable presenter.
 * A window enters a process-wide list, and its presenter's list if it has one, when constructed;
 * Show moves it to the end of both and the destructor takes it out. Searches for the current
 * window walk from the end and skip hidden ones. The mutex guards the process-wide list alone, not
 * the windows' fields or a presenter's list.
 */
#include "platform/ProgressWindow.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

namespace {

class CDefaultProgressPresenter : public IProgressWindowPresenter {
public:
  IProgressWindow* CreateProgressWindow() override { return new CHeadlessProgressWindow(); }
};

CDefaultProgressPresenter gDefaultPresenter;
// Null stands for gDefaultPresenter, chosen at each ProgressWindowCreate.
std::atomic<IProgressWindowPresenter*> gPresenter{nullptr};

// Every headless window, the most recently shown last, and what each says.
struct SShownWindows {
  std::mutex mutex;
  std::vector<const CHeadlessProgressWindow*> windows;
};

SShownWindows& ShownWindows() {
  static SShownWindows shown;
  return shown;
}

}  // namespace

bool ShownProgress(SShownProgress* shown) {
  SShownWindows& all = ShownWindows();
  std::lock_guard<std::mutex> lock(all.mutex);
  // If A is shown, then B, and B is hidden again, the walk skips B and reports A.
  for (auto it = all.windows.rbegin(); it != all.windows.rend(); ++it) {
    if ((*it)->IsShown()) {
      if (shown != nullptr) *shown = {(*it)->Title(), (*it)->Text(), (*it)->Percentage()};
      return true;
    }
  }
  return false;
}

IProgressWindow* ProgressWindowCreate() {
  IProgressWindowPresenter* presenter = gPresenter.load();
  return (presenter != nullptr ? presenter : &gDefaultPresenter)->CreateProgressWindow();
}

void SetProgressWindowPresenter(IProgressWindowPresenter* presenter) { gPresenter = presenter; }

CHeadlessProgressWindow::CHeadlessProgressWindow(CHeadlessProgressPresenter* presenter)
    : mPresenter(presenter) {
  if (mPresenter != nullptr) {
    mPresenter->mWindows.push_back(this);
  }
  SShownWindows& all = ShownWindows();
  std::lock_guard<std::mutex> lock(all.mutex);
  all.windows.push_back(this);
}

CHeadlessProgressWindow::~CHeadlessProgressWindow() {
  if (mPresenter != nullptr) {
    std::erase(mPresenter->mWindows, this);
  }
  SShownWindows& all = ShownWindows();
  std::lock_guard<std::mutex> lock(all.mutex);
  std::erase(all.windows, this);
}

bool CHeadlessProgressWindow::Show(const std::string& title, IProgressWindowHandler* handler) {
  // A second Show without a Hide between changes nothing, so the first handler and title stay.
  if (mShown) {
    return false;
  }
  mShown = true;
  mHandler = handler;
  mTitle = title;
  mPercentage = 0;
  mText.clear();
  mCancelEnabled = true;
  if (mPresenter != nullptr) {
    // The most recently shown window goes last, where ShownWindow looks first.
    std::erase(mPresenter->mWindows, this);
    mPresenter->mWindows.push_back(this);
    ++mPresenter->mShowCount;
  }
  {
    // The lock ends with this block, before Changed: an OnChange that calls ShownProgress would
    // otherwise lock the same non-recursive mutex again.
    SShownWindows& all = ShownWindows();
    std::lock_guard<std::mutex> lock(all.mutex);
    std::erase(all.windows, this);
    all.windows.push_back(this);
  }
  Changed();
  return true;
}

// The window stays in the lists, and its title, text and percentage remain readable until the next
// Show resets them. OnChange does not run.
void CHeadlessProgressWindow::Hide() {
  mShown = false;
  mHandler = nullptr;
}

bool CHeadlessProgressWindow::SetTitle(const std::string& title) {
  if (!mShown) {
    return false;
  }
  mTitle = title;
  Changed();
  return true;
}

void CHeadlessProgressWindow::SetPercentage(int32_t percent) {
  // 130 is kept as 100 and -5 as 0.
  mPercentage = std::clamp(percent, 0, 100);
  Changed();
}

void CHeadlessProgressWindow::SetText(const std::string& text) {
  mText = text;
  // Text set while hidden is stored but not recorded, and the next Show clears it.
  if (mPresenter != nullptr && mShown) {
    mPresenter->mTexts.push_back(text);
  }
  Changed();
}

void CHeadlessProgressWindow::SetCancelEnabled(bool enabled) { mCancelEnabled = enabled; }

void CHeadlessProgressWindow::PressCancel() {
  if (mShown && mCancelEnabled && mHandler != nullptr) {
    mHandler->OnProgressCancel();
  }
}

void CHeadlessProgressWindow::Changed() {
  // Calling an empty std::function would throw, so an unset OnChange is skipped.
  if (mPresenter != nullptr && mShown && mPresenter->OnChange) {
    mPresenter->OnChange(*this);
  }
}

IProgressWindow* CHeadlessProgressPresenter::CreateProgressWindow() {
  return new CHeadlessProgressWindow(this);
}

CHeadlessProgressWindow* CHeadlessProgressPresenter::ShownWindow() const {
  for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it) {
    if ((*it)->IsShown()) {
      return *it;
    }
  }
  return nullptr;
}

}  // namespace platform

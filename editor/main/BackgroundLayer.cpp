#include "editor/main/BackgroundLayer.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/ResourceManager.h"
#include "editor/main/AboutLayer.h"
#include "editor/main/ProgressLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcBundle.h"
#include "foundation/HfcGeometry.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcWindow.h"
#include "platform/AudioEffectX.h"
#include "platform/RunLoop.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <fstream>

namespace {
constexpr const char* kBaseImageName = "Background_Base";
// The product string's room, its terminating zero included.
constexpr int kProductStringSize = 64;
}  // namespace

BackgroundLayer::BackgroundLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth)
    : XESynthLayer(synth), mEffect(effect) {}

BackgroundLayer::~BackgroundLayer() {
  CloseAboutBox();
  CloseProgress();
  // Closed without further calls: its listener is going.
  delete mFileDialog;
  delete mBlueBrowserData;
}

CHfcBmp* BackgroundLayer::GetBaseImage() {
  ResourceManager* resources = ResourceManager::GetInstance();
  return resources ? resources->LoadImage(kBaseImageName) : nullptr;
}

bool BackgroundLayer::GetBaseImageSize(int* w, int* h) { return CHfcBmp::PNGSize(kBaseImageName, w, h); }

bool BackgroundLayer::Create(CHfcWindow* window) {
  CHfcBmp* base = GetBaseImage();
  if (!base) return false;
  mBackBmp = base;
  return CHfcWindowLayer::Create(0, 0, base->GetWidth(), base->GetHeight(), window);
}

bool BackgroundLayer::Destroy() {
  CloseAboutBox();
  CloseProgress();
  return XESynthLayer::Destroy();
}

std::string BackgroundLayer::GetProductName() const {
  auto* effect = dynamic_cast<AudioEffectX*>(mEffect);
  char text[kProductStringSize] = {};
  if (!effect || !effect->getProductString(text)) return {};
  text[kProductStringSize - 1] = 0;
  return text;
}

std::string BackgroundLayer::GetVersionString() const {
  const HfcBundleRef bundle = HfcMacGetBundle();
  if (!bundle) return {};
  std::ifstream file(bundle->ResourceFolder() + "/version");
  std::string version;
  if (!file || !std::getline(file, version)) return {};
  while (!version.empty() && (version.back() == '\r' || version.back() == ' ')) version.pop_back();
  // A four-part version keeps its first three parts.
  size_t dot = std::string::npos;
  for (int i = 0; i < 3; ++i) {
    dot = version.find('.', dot == std::string::npos ? 0 : dot + 1);
    if (dot == std::string::npos) return version;
  }
  return version.substr(0, dot);
}

void BackgroundLayer::PostCommand(const XECommand& command) {
  CHfcCriticalSectionLock hold(mCommandLock);
  mCommands.push_back(command);
}

bool BackgroundLayer::PeekCommand(XECommand& command) {
  CHfcCriticalSectionLock hold(mCommandLock);
  if (mCommands.empty()) return false;
  command = mCommands.front();
  mCommands.pop_front();
  return true;
}

void BackgroundLayer::CancelBrowserAudition() {
  if (mBlueBrowserData) mBlueBrowserData->CancelAudition();
}

bool BackgroundLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  if (y < kLowerPartTop && mSynth && mSynth->GetAuditionState() && mPanelBrowserTabs) {
    const tagHfcRect& r = mPanelBrowserTabs->mRect;
    const bool inside = r.left <= x && x < r.right && r.top <= y && y < r.bottom;
    if (!inside) mSynth->EndAudition(false);
  }
  return XESynthLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

void BackgroundLayer::RunCommand(const XECommand& command) {
  switch (command.type) {
    case XECommand::kOpenAbout:
      OpenAbout();
      break;
    case XECommand::kOpenRedBrowser:
      OpenRedBrowser(command.a, static_cast<eMode>(command.b), command.c);
      break;
    case XECommand::kOpenWriteBrowser:
      OpenWriteBrowser();
      break;
    case XECommand::kOpenParamBrowser:
      OpenParamBrowser(command.a, static_cast<eMode>(command.b), command.c);
      break;
    default:
      break;  // unknown requests are dropped
  }
}

void BackgroundLayer::OnIdle(unsigned long ms) {
  XESynthLayer::OnIdle(ms);
  XECommand command;
  if (PeekCommand(command)) RunCommand(command);
  if (mModeChangePending) {
    mModeChangePending = false;
    OnModeChanged();
  }
  // No notice marks a connection's start: its search and start-up run for
  // seconds before the first one, and the LCD must not pass the image's
  // placeholder values off as the instrument's meanwhile.
  const bool connecting = mSynth && mSynth->GetConnecting();
  const bool searching = connecting && mSynth->GetSearching();
  if (connecting != mShownConnecting || searching != mShownSearching) {
    mShownConnecting = connecting;
    mShownSearching = searching;
    UpdateMainLCD();
  }
  if (mBlueBrowserData) mBlueBrowserData->OnIdle(static_cast<int>(ms));
  if (mBlueBrowsersDirty) {
    if (mBlueBrowserData) mBlueBrowserData->UpdateAllBrowsers(nullptr, false);
    mBlueBrowsersDirty = false;
  }
  // A finished box or browser goes only when no handler below this tick can
  // be one of its own, parked in a question or a pause (the instrument's
  // notice that ended it may arrive there).
  const bool outermost = !platform::OtherHandlersRunning();
  if (outermost && mAboutLayer && mAboutLayer->mDone) {
    CloseAboutBox();
    mNeedRefresh = true;
  }
  if (outermost && mModalBrowser && mModalBrowser->mDone) CloseModalBrowser();
  UpdateProgress();
  // Neither a connection's course nor a progress window tells the window of
  // its changes, and a finished box waits for a tick outside every nested
  // run: the ticks read them while they last.
  const bool boxWaits = (mAboutLayer && mAboutLayer->mDone) || (mModalBrowser && mModalBrowser->mDone);
  // A box that only says what the instrument lacks changes with an exchange,
  // whose progress brings the ticks.
  if (mShownConnecting || mProgressRuns || boxWaits) {
    if (CHfcWindow* window = GetWindow()) window->KeepIdlePolling();
  }
  // A control may add or remove controls of this layer during its idle:
  // the list is read anew after each call, and a control idled once is not
  // idled again in this tick.
  std::vector<CHfcControl*> done;
  for (;;) {
    CHfcControl* next = nullptr;
    for (CHfcControl* control : GetControls()) {
      if (std::find(done.begin(), done.end(), control) == done.end()) {
        next = control;
        break;
      }
    }
    if (!next) break;
    done.push_back(next);
    next->Idle(static_cast<int>(ms));
  }
}

void BackgroundLayer::OpenAbout() {
  if (mAboutLayer || !GetWindow()) return;
  mAboutLayer = new AboutLayer(GetProductName(), GetVersionString());
  if (!mAboutLayer->Create(0, 0, GetWidth(), GetHeight(), GetWindow())) {
    CloseAboutBox();
    return;
  }
  mAboutLayer->Show(true);
  mAboutLayer->mNeedRefresh = true;
}

void BackgroundLayer::CloseAboutBox() {
  if (!mAboutLayer) return;
  mAboutLayer->Destroy();
  delete mAboutLayer;
  mAboutLayer = nullptr;
}

void BackgroundLayer::UpdateProgress() {
  if (!mShowsExchanges) {
    mProgressRuns = false;
    CloseProgress();
    return;
  }
  platform::SShownProgress progress;
  mProgressRuns = platform::ShownProgress(&progress);
  if (!mProgressRuns) {
    // Between exchanges the box says what of the host's the instrument
    // lacks, a failed transmission having said it only where a host's user
    // does not look; it goes once the instrument has it.
    const std::string missing = mSynth ? mSynth->GetHostDataMissing() : std::string();
    if (missing.empty()) {
      CloseProgress();
      return;
    }
    progress = {std::string(), missing, ProgressLayer::kNoBar};
  }
  // A notice and an exchange's progress stand in boxes of their own places.
  const tagHfcRect bounds = ProgressLayer::Bounds(progress);
  if (mProgressLayer && !HfcEqualRect(&mProgressLayer->GetRect(), &bounds)) CloseProgress();
  if (!mProgressLayer && GetWindow()) {
    mProgressLayer = new ProgressLayer;
    if (!mProgressLayer->Create(bounds.left, bounds.top, HfcGetRectWidth(&bounds), HfcGetRectHeight(&bounds),
                                GetWindow())) {
      CloseProgress();
      return;
    }
    mProgressLayer->Show(true);
  }
  if (mProgressLayer) mProgressLayer->Report(progress);
}

void BackgroundLayer::CloseProgress() {
  if (!mProgressLayer) return;
  mProgressLayer->Destroy();
  delete mProgressLayer;
  mProgressLayer = nullptr;
  mNeedRefresh = true;
}

void BackgroundLayer::OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) { OnModeChanged(); }

void BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
}

void BackgroundLayer::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
}

void BackgroundLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, on);
  if (!on) UpdateRealtimeControllers();
}

void BackgroundLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  UpdateMainLCD();
  UpdateRealtimeControllers();
  XESynthLayer::OnIdleSectionReinitialized(section);
}

void BackgroundLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  UpdateRealtimeControllers();
  if (id == XEUtils::GetTempoParamId(mSynth, nullptr)) UpdateTempoEdit();
  XESynthLayer::OnIdleSectionReinitialized(section);
}

void BackgroundLayer::OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  OnModeChanged();
  UpdateLogoSwitches();
}

void BackgroundLayer::OnIdleRemoteSynthSeqStateChanged(Z52407::IRemoteSynth*, bool) { UpdateMainLCD(); }

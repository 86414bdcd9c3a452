#include "gui/HfcVstEditor.h"

#include "foundation/HfcSystem.h"
#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"

#include <algorithm>
#include <cstdint>

namespace vst2 = platform::vst2;

namespace {

constexpr uint64_t kFirstIdleMicros = 1'000'000 / 6;
constexpr uint64_t kIdleMicros = 1'000'000 / 60;
// Two host clicks at one point within this time make a double click.
constexpr uint32_t kDoubleClickMs = 500;

}  // namespace

int CHfcVstEditor::sm_iRefCount = 0;

CHfcVstEditor::CHfcVstEditor(AudioEffect* effect)
    : AEffEditor(effect), mWakeKind(platform::NewCustomEventKind()) {
  ++sm_iRefCount;
}

CHfcVstEditor::~CHfcVstEditor() {
  // A host that deletes the effect with its editor still open gets it closed first.
  CloseNow();
  --sm_iRefCount;
}

bool CHfcVstEditor::getRect(vst2::ERect** rect) {
  mVstRect.top = static_cast<int16_t>(mEditorRect.top);
  mVstRect.left = static_cast<int16_t>(mEditorRect.left);
  mVstRect.bottom = static_cast<int16_t>(mEditorRect.bottom);
  mVstRect.right = static_cast<int16_t>(mEditorRect.right);
  if (rect) *rect = &mVstRect;
  return true;
}

std::unique_ptr<platform::IWindowHost> CHfcVstEditor::CreateView(void* hostWindow, int w, int h) {
  return platform::CX11WindowHost::Create(reinterpret_cast<uintptr_t>(hostWindow), w, h);
}

bool CHfcVstEditor::open(void* window) {
  if (mCloseWork) {
    // Opened again before the close could finish: the same view comes back.
    if (!window || !mView || !mView->Reattach(reinterpret_cast<uintptr_t>(window))) return false;
    platform::CancelDeferred(mCloseWork);
    mCloseWork = 0;
    systemWindow = window;
    Update(nullptr);
    return true;
  }
  // A second open without a close would leak the first view and the services' counts.
  close();
  if (window) {
    mView = CreateView(window, mEditorRect.right - mEditorRect.left, mEditorRect.bottom - mEditorRect.top);
    // No display, or a window of the host's that is not there: the host
    // learns that nothing was opened and may try again.
    if (!mView) return false;
  }
  mEmbedded = true;
  systemWindow = window;
  CHfcMouse::Initialize(false);
  CHfcKey::Initialize();
  if (mView) {
    SetNativeWindow(mView.get());
    MacInstallDragEventHandler();
  }
  if (OnCreate()) {
    mOpened = true;
    if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->MacAddEventListener(this);
  }
  // The view shows the layers whole and drawn from the start: the idle work,
  // where layers draw what they put off (a new layer all of itself), runs
  // once now rather than at the timer's first tick 1/6 s on, which would
  // leave the host's window empty meanwhile.
  if (mView) {
    AddUpdateRect(nullptr);
    OnIdle();
    FlushUpdateRect();
  }
  if (mUseOwnIdleTimer) MacInstallIdleTimer();
  return true;
}

void CHfcVstEditor::close() {
  if (!mEmbedded || mCloseWork) return;
  if (platform::OtherHandlersRunning()) {
    // A handler below may be this window's, parked in a menu, a question or
    // a pause: the view leaves the host's window now and those runs end; the
    // layers go once every handler has returned.
    if (mView) mView->Withdraw();
    mCloseWork = platform::DeferUntilNoHandlerRuns([this] { CloseNow(); });
    return;
  }
  CloseNow();
}

void CHfcVstEditor::CloseNow() {
  if (mCloseWork) platform::CancelDeferred(mCloseWork);
  mCloseWork = 0;
  if (!mEmbedded) return;
  mEmbedded = false;
  mOpened = false;
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  if (mouse) {
    mouse->MacRemoveEventListener(this);
    // A control of this window holding the capture is about to go away.
    if (mouse->GetCapture() && mouse->mPressWindow == this) mouse->ReleaseCapture();
    mouse->ForgetWindow(this);
  }
  MacUninstallDragEventHandler();
  MacUninstallIdleTimer();
  ReleaseFocus(nullptr);
  OnDestroy();
  SetNativeWindow(nullptr);
  mView.reset();
  if (CHfcKey::sm_pInstance && CHfcKey::sm_pInstance->GetListener() == this) CHfcKey::sm_pInstance->OnKeyLostFocus();
  CHfcKey::Uninitialize();
  CHfcMouse::Uninitialize();
  systemWindow = nullptr;
}

void CHfcVstEditor::idle() {
  // While the own timer is installed it does the idle work; without a view a
  // host click in progress does its own.
  if (mOwnIdle || (!mView && mInHostClick)) return;
  OnIdle();
}

void CHfcVstEditor::draw(vst2::ERect*) {
  if (systemWindow) Update(nullptr);
}

void CHfcVstEditor::DispatchHostClick(int x, int y, bool doubleClick, bool release) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  const int mods = mouse ? mouse->mPressModifiers : 0;
  // The control key with the primary button makes it the secondary button's click.
  const bool secondary = (mods & kHfcModControl) != 0;
  CHfcMouseListener* capture = mouse ? mouse->GetCapture() : nullptr;
  if (capture) {
    tagHfcPoint p = {x, y};
    LocalToGlobal(&p);
    if (release) {
      secondary ? capture->OnHfcMouseRButtonUpGlobal(mouse, p.x, p.y, mods)
                : capture->OnHfcMouseLButtonUpGlobal(mouse, p.x, p.y, mods);
    } else if (doubleClick) {
      secondary ? capture->OnHfcMouseRButtonDoubleClickGlobal(mouse, p.x, p.y, mods)
                : capture->OnHfcMouseLButtonDoubleClickGlobal(mouse, p.x, p.y, mods);
    } else {
      secondary ? capture->OnHfcMouseRButtonDownGlobal(mouse, p.x, p.y, mods)
                : capture->OnHfcMouseLButtonDownGlobal(mouse, p.x, p.y, mods);
    }
    return;
  }
  if (release) {
    secondary ? OnHfcMouseRButtonUp(mouse, x, y, mods) : OnHfcMouseLButtonUp(mouse, x, y, mods);
  } else if (doubleClick) {
    secondary ? OnHfcMouseRButtonDoubleClick(mouse, x, y, mods) : OnHfcMouseLButtonDoubleClick(mouse, x, y, mods);
  } else {
    secondary ? OnHfcMouseRButtonDown(mouse, x, y, mods) : OnHfcMouseLButtonDown(mouse, x, y, mods);
  }
}

int32_t CHfcVstEditor::mouse(int32_t x, int32_t y) {
  mActive = true;
  mInHostClick = true;
  if (mView) {
    const uint32_t now = HfcGetSystemTimeMs();
    const bool doubleClick = x == mLastClickX && y == mLastClickY && now - mLastClickTime < kDoubleClickMs;
    mLastClickTime = now;
    // The host reports the whole click: the press, then the release, and the capture ends.
    DispatchHostClick(x, y, doubleClick, false);
    DispatchHostClick(x, y, doubleClick, true);
    if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
  }
  mInHostClick = false;
  mLastClickX = x;
  mLastClickY = y;
  return 1;
}

void CHfcVstEditor::top() { mActive = true; }

void CHfcVstEditor::sleep() {
  mActive = false;
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
  if (CHfcKey::sm_pInstance) CHfcKey::sm_pInstance->ReleaseFocus();
}

int32_t CHfcVstEditor::setKnobMode(int32_t mode) {
  CHfcControl::sm_iGlobalKnobMode = mode;
  return 0;
}

void CHfcVstEditor::update() {
  if (systemWindow) Update(nullptr);
}

void CHfcVstEditor::Update(tagHfcRect* rect) {
  if (!mView) return;
  NoteIdleActivity();
  if (!rect) {
    tagHfcRect all = mEditorRect;
    CHfcWindow::Update(&all);
    return;
  }
  rect->left = std::max(rect->left, mEditorRect.left);
  rect->top = std::max(rect->top, mEditorRect.top);
  rect->right = std::min(rect->right, mEditorRect.right);
  rect->bottom = std::min(rect->bottom, mEditorRect.bottom);
  if (rect->right <= rect->left || rect->bottom <= rect->top) return;
  CHfcWindow::Update(rect);
}

void CHfcVstEditor::GetClientRect(tagHfcRect* rect) {
  if (rect) *rect = mEditorRect;
}

bool CHfcVstEditor::IsWindowActive() { return mView && mView->HasKeyFocus(); }

bool CHfcVstEditor::IsMouseOnWindow() {
  if (!mView) return false;
  int32_t x = 0, y = 0;
  mView->GetPointer(&x, &y);
  return InView({x - mView->ClientLeft(), y - mView->ClientTop()});
}

bool CHfcVstEditor::InView(const tagHfcPoint& p) const {
  return p.x >= 0 && p.y >= 0 && p.x < mView->ClientWidth() && p.y < mView->ClientHeight();
}

bool CHfcVstEditor::EventInView(const SHfcRawMouseEvent* event, tagHfcPoint* local) {
  if (!mView || !event) return false;
  *local = {event->x, event->y};
  GlobalToLocal(local);
  return InView(*local);
}

bool CHfcVstEditor::Resize(int w, int h, bool) {
  if (!mView || w < 0 || h < 0) return false;
  const int marginX = mView->ClientWidth() - (mEditorRect.right - mEditorRect.left);
  const int marginY = mView->ClientHeight() - (mEditorRect.bottom - mEditorRect.top);
  const auto side = [](int size, int margin) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{size} + margin, INT32_MAX));
  };
  if (!mView->Resize(side(w, marginX), side(h, marginY))) return false;
  // The view may have been cut to what the window system shows: the editor
  // and the host's window take the view's size.
  const int viewW = mView->ClientWidth(), viewH = mView->ClientHeight();
  mEditorRect.right = mEditorRect.left + std::max(0, viewW - marginX);
  mEditorRect.bottom = mEditorRect.top + std::max(0, viewH - marginY);
  // The host's window is the host's to size; it is asked to fit the view.
  if (effect) effect->CallHost(vst2::kHostSizeWindow, viewW, viewH);
  // The resized view's surface starts empty.
  Update(nullptr);
  return false;
}

bool CHfcVstEditor::OnHfcMouseMacMouseMove(CHfcMouse* mouse, const SHfcRawMouseEvent* event) {
  tagHfcPoint p;
  if (!EventInView(event, &p)) return false;
  OnHfcMouseMoveGlobal(mouse, event->x, event->y, CHfcMouse::MacConvertKeyModifiers(event->modifiers));
  return false;
}

bool CHfcVstEditor::OnHfcMouseMacMouseWheelMove(CHfcMouse* mouse, const SHfcRawMouseEvent* event) {
  tagHfcPoint p;
  if (!EventInView(event, &p)) return false;
  const int mods = CHfcMouse::MacConvertKeyModifiers(event->modifiers);
  if (mouse) {
    mouse->mPressWindow = this;
    mouse->mPressPoint = {event->x, event->y};
    mouse->mPressPointInWindow = p;
    mouse->mPressModifiers = mods;
  }
  OnHfcMouseWheelMovedGlobal(mouse, event->x, event->y, event->axis, event->delta, mods);
  return false;
}

AudioEffectX* CHfcVstEditor::EffectX() const { return dynamic_cast<AudioEffectX*>(effect); }

bool CHfcVstEditor::BeginEdit(int index) {
  AudioEffectX* effectX = EffectX();
  return effectX && effectX->beginEdit(index);
}

bool CHfcVstEditor::EndEdit(int index) {
  AudioEffectX* effectX = EffectX();
  return effectX && effectX->endEdit(index);
}

bool CHfcVstEditor::SendMidiMessage(unsigned char status, unsigned char data1, unsigned char data2) {
  AudioEffectX* effectX = EffectX();
  if (!effectX) return false;
  vst2::VstMidiEvent event;
  event.byteSize = 24;
  event.midiData[0] = status;
  event.midiData[1] = data1;
  event.midiData[2] = data2;
  vst2::VstEvents events;
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
  return effectX->sendVstEventsToHost(&events);
}

bool CHfcVstEditor::MacInstallIdleTimer() {
  if (!systemWindow || mOwnIdle) return mOwnIdle;
  mWakeHandler = platform::InstallCustomEventHandler(mWakeKind, [this](uint64_t) {
    NoteIdleActivity();
    return true;
  });
  mOwnIdle = true;
  SetIdlePace(EIdlePace::kFull, kFirstIdleMicros);
  return true;
}

void CHfcVstEditor::MacUninstallIdleTimer() {
  if (mIdleTimer) platform::RemoveTimer(mIdleTimer);
  mIdleTimer = 0;
  mOwnIdle = false;
  mPace = EIdlePace::kFull;
  // A wake posted meanwhile finds no handler and is dropped.
  if (mWakeHandler) platform::RemoveCustomEventHandler(mWakeHandler);
  mWakeHandler = 0;
  mWakeWanted.store(false);
}

void CHfcVstEditor::SetIdlePace(EIdlePace pace, uint64_t firstMicros) {
  if (mIdleTimer) platform::RemoveTimer(mIdleTimer);
  mIdleTimer = 0;
  mPace = pace;
  mQuietTicks = 0;
  if (pace != EIdlePace::kStopped) {
    mIdleTimer = platform::AddTimer(firstMicros, pace == EIdlePace::kFull ? kIdleMicros : kPollIdleMicros,
                                    [this](uint64_t) { MacIdle(); });
  }
  // Only a resting timer needs another thread's wake.
  mWakeWanted.store(pace != EIdlePace::kFull);
}

void CHfcVstEditor::MacIdle() {
  if (!mView) return;
  mWoken.store(false);
  mPollWanted = false;
  OnIdle();
  const bool drew = mDrewSinceTick;
  mDrewSinceTick = false;
  if (!mOwnIdle) return;
  const EIdlePace rest = mPollWanted ? EIdlePace::kPolling : EIdlePace::kStopped;
  if (mPace == EIdlePace::kFull) {
    mQuietTicks = drew ? 0 : mQuietTicks + 1;
    if (mQuietTicks < kQuietTicks) return;
  } else if (mPace == rest) {
    return;
  }
  SetIdlePace(rest, kPollIdleMicros);
  // A wake between the start of this tick and the rest found the timer at
  // full rate and posted nothing: what it brought is shown now.
  if (mWoken.load()) SetIdlePace(EIdlePace::kFull, 0);
}

void CHfcVstEditor::NoteIdleActivity() {
  mDrewSinceTick = true;
  if (mOwnIdle && mPace != EIdlePace::kFull) SetIdlePace(EIdlePace::kFull, 0);
}

void CHfcVstEditor::WakeIdle() {
  mWoken.store(true);
  if (mWakeWanted.exchange(false)) platform::PostCustomEvent(mWakeKind, 0);
}

void CHfcVstEditor::AddUpdateRect(const tagHfcRect* rect) {
  NoteIdleActivity();
  CHfcWindow::AddUpdateRect(rect);
}

void CHfcVstEditor::OnHostInputHandled() {
  NoteIdleActivity();
  CHfcWindow::OnHostInputHandled();
}

#pragma once
// The base of a VST 2.4 plug-in's editor: the editor the host drives and, at
// the same time, the framework window that the host's window shows. On open
// the window becomes a view inside the host's window (on X11 a child window
// of the window id the host hands over) and the editor drives the window's
// idle work: by a timer of its own or, when a subclass turns that off, from
// the host's idle calls. The own timer ticks every 1/60 s (the first after
// 1/6 s) while the window changes; after a second of ticks with nothing
// drawn it stops, so an editor at rest costs the process no wake-up at all.
// It is back at full rate as soon as something is drawn, input arrives or
// another thread calls WakeIdle (work queued for the window: the
// instrument's notices, MIDI to show). A tick whose work reads a state that
// changes without a notice calls KeepIdlePolling: then the resting timer
// goes on at kPollIdleMicros instead of stopping, until no tick asks.
//
// A subclass sets the editor rectangle and the update method before the host
// opens the editor, creates its layers in OnCreate, removes them in OnDestroy
// and does its per-tick work (its own update, layer idling, FlushUpdateRect)
// in OnIdle. Everything runs on the host's user-interface thread.

#include "foundation/HfcGeometry.h"
#include "gui/HfcListeners.h"
#include "gui/HfcWindow.h"
#include "platform/AudioEffectX.h"
#include "platform/WindowHost.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CHfcVstEditor : public AEffEditor, public CHfcWindow, public CHfcKeyListener {
public:
  // Editor instances alive in the process.
  static int sm_iRefCount;

  explicit CHfcVstEditor(AudioEffect* effect);
  ~CHfcVstEditor() override;

  // The host's calls.
  bool getRect(platform::vst2::ERect** rect) override;
  // Embeds the editor in the host's window (an X11 window id) and shows it
  // drawn: the idle work runs once before the call returns, the timer's
  // ticks follow. True in every case.
  // While the close of a view is still pending, the same view moves into the
  // new window; false when it cannot.
  bool open(void* window) override;
  // Closes at once, or, while other handlers of the run loop run (one of
  // them may be this window's, parked in a nested run), withdraws the view
  // at once and finishes once they have returned.
  void close() override;
  void idle() override;
  void draw(platform::vst2::ERect* rect) override;
  // A click the host reports at (x, y) of the editor; true.
  int32_t mouse(int32_t x, int32_t y) override;
  void top() override;
  void sleep() override;
  // Sets the knob mode every knob reads on a press; 0.
  int32_t setKnobMode(int32_t mode) override;

  virtual void update();
  // Repaints at once: the editor rectangle for null, else the rectangle
  // clipped in place to the editor rectangle. Nothing without a host window.
  void Update(tagHfcRect* rect) override;
  // The editor rectangle.
  void GetClientRect(tagHfcRect* rect) override;
  bool OnCreate() override { return true; }
  // The per-tick hook.
  virtual void OnIdle() {}
  // The view holds the keyboard focus of the display.
  virtual bool IsWindowActive();
  // The pointer is over the view.
  virtual bool IsMouseOnWindow();
  // Makes the editor w x h, keeping the margin between the view and the
  // editor rectangle, and asks the host to fit its window; false. A negative
  // side changes nothing; a side the view cuts leaves editor, view and the
  // host's request at the view's size.
  bool Resize(int w, int h, bool redraw) override;
  virtual int32_t GetMouse() { return mMouseState; }
  virtual void ValueChanged(int, float) {}
  // Raw moves and wheel events over the view reach the window; both answer false.
  bool OnHfcMouseMacMouseMove(CHfcMouse* mouse, const SHfcRawMouseEvent* event) override;
  bool OnHfcMouseMacMouseWheelMove(CHfcMouse* mouse, const SHfcRawMouseEvent* event) override;

  // Calls of the effect; false without one.
  bool BeginEdit(int index);
  bool EndEdit(int index);
  // One MIDI event to the host; the host's answer.
  bool SendMidiMessage(unsigned char status, unsigned char data1, unsigned char data2);

  // The own idle timer: started only with a host window and when none runs.
  bool MacInstallIdleTimer();
  void MacUninstallIdleTimer();
  // One tick of the own timer.
  void MacIdle();
  // Any thread: something waits for the next tick (MIDI to show, say); a
  // resting timer ticks at once and goes on at full rate.
  void WakeIdle() override;
  // Loop thread, in a tick: the timer does not stop after this tick; resting,
  // it ticks at kPollIdleMicros.
  void KeepIdlePolling() override { mPollWanted = true; }
  // The own timer ticks at its slow rate or has stopped.
  bool IsIdleResting() const { return mOwnIdle && mPace != EIdlePace::kFull; }
  // The own timer is installed but does not tick until something wakes it.
  bool IsIdleStopped() const { return mOwnIdle && mPace == EIdlePace::kStopped; }
  // Ticks in a row that drew nothing before the timer rests, and the resting
  // timer's interval while a tick keeps asking to poll.
  static constexpr uint32_t kQuietTicks = 60;
  static constexpr uint64_t kPollIdleMicros = 250'000;

  // Painting marks the window as changing.
  void AddUpdateRect(const tagHfcRect* rect) override;

  bool IsOpened() const { return mOpened; }
  bool IsActive() const { return mActive; }
  // The own timer drives the idle work (running or resting).
  bool HasIdleTimer() const { return mOwnIdle; }
  void SetUseOwnIdleTimer(bool use) { mUseOwnIdleTimer = use; }
  void SetEditorRect(int w, int h) { HfcSetRect(&mEditorRect, 0, 0, w, h); }
  const tagHfcRect& GetEditorRect() const { return mEditorRect; }

protected:
  // Closes now, a pending close included: for destructors, which cannot wait.
  void CloseNow();
  // Makes the view inside the host's window, w x h; null when it cannot be
  // made. The default is an X11 child of the window id, on the display of
  // $DISPLAY.
  virtual std::unique_ptr<platform::IWindowHost> CreateView(void* hostWindow, int w, int h);
  // Input was handled: its changes are shown, and the timer is at full rate.
  void OnHostInputHandled() override;

  tagHfcRect mEditorRect = {0, 0, 0, 0};

private:
  // The effect's 2.x side, which the edit and MIDI calls need; null when the
  // effect has none.
  AudioEffectX* EffectX() const;
  // Whether a point in the view's client coordinates lies inside it.
  bool InView(const tagHfcPoint& p) const;
  // The event's point in window coordinates to *local; false when there is
  // no view or event, or the point lies outside the view.
  bool EventInView(const SHfcRawMouseEvent* event, tagHfcPoint* local);
  // The press of a host click, to the capture holder (global point) or the window.
  void DispatchHostClick(int x, int y, bool doubleClick, bool release);
  enum class EIdlePace { kFull, kPolling, kStopped };
  // Loop thread: the window changes; a resting timer goes back to full rate.
  void NoteIdleActivity();
  // Starts the own timer anew at that pace (none when stopped).
  void SetIdlePace(EIdlePace pace, uint64_t firstMicros);

  platform::vst2::ERect mVstRect;
  int32_t mMouseState = 0;
  bool mEmbedded = false;  // between open and close, even when OnCreate failed
  bool mOpened = false;
  bool mActive = false;
  bool mOwnIdle = false;    // the own timer is installed
  uint64_t mIdleTimer = 0;  // the running timer; 0 while stopped
  EIdlePace mPace = EIdlePace::kFull;
  bool mDrewSinceTick = false;  // something was drawn or input came since the last tick
  bool mPollWanted = false;     // the tick running asked to keep polling
  uint32_t mQuietTicks = 0;     // ticks in a row with nothing drawn since the one before
  // WakeIdle's event: posted once while the timer rests, handled on the loop.
  const uint32_t mWakeKind;
  uint64_t mWakeHandler = 0;
  std::atomic<bool> mWakeWanted{false};
  // A wake came since the running tick began: work it may not have seen.
  std::atomic<bool> mWoken{false};
  uint32_t mLastClickTime = 0;
  bool mInHostClick = false;
  int32_t mLastClickX = -1, mLastClickY = -1;
  bool mUseOwnIdleTimer = true;
  std::unique_ptr<platform::IWindowHost> mView;
  uint64_t mCloseWork = 0;  // the pending close's deferred work; 0 none
};

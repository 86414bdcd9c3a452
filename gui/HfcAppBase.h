#pragma once
// The base of an application built on the framework: it owns the event loop,
// answers the system's quit request and turns the application's commands and
// keys into virtual calls. A derived application sets the main window and
// fills in the command handlers it needs.

#include "platform/AppEvents.h"
#include "platform/HostEvent.h"

#include <cstdint>

class CHfcWindow;

class CHfcAppBase {
public:
  // The first application object constructed; later ones do not replace it.
  static CHfcAppBase* sm_pInstance;
  // The event types of the application: command process and update status,
  // raw key down, repeat and up, modifiers changed, hot key pressed and released.
  static const platform::SHostEventType sm_amMacEventList[8];

  CHfcAppBase();
  CHfcAppBase(const CHfcAppBase&) = delete;
  CHfcAppBase& operator=(const CHfcAppBase&) = delete;
  virtual ~CHfcAppBase();

  // Starts the mouse service in full mode and the key service; true.
  virtual bool InitInstance();
  // Stops the key service, then the mouse service.
  virtual void ExitInstance();
  // Installs the quit and event handlers, runs InitInstance, the event loop
  // and ExitInstance, and answers 0. The process ends when the handlers
  // cannot be installed or InitInstance fails.
  virtual int Run();

  virtual void OnCommandPreferences() {}
  virtual void OnCommandFileNew() {}
  virtual void OnCommandFileOpen() {}
  virtual void OnCommandFileClose() {}
  virtual void OnCommandFileSave() {}
  virtual void OnCommandFileSaveAs() {}
  // Destroys the main window when there is one; otherwise, or when that
  // window has no window of its own to destroy, ends the event loop.
  virtual void OnCommandFileQuit();
  virtual void OnCommandEditUndo() {}
  virtual void OnCommandEditCut() {}
  virtual void OnCommandEditCopy() {}
  virtual void OnCommandEditPaste() {}
  virtual void OnCommandEditClear() {}
  virtual void OnCommandEditSelectAll() {}

  // The system's quit request: OnCommandFileQuit, answered with 0.
  virtual int32_t OnMacQuit();
  // A command id to its handler (0), kEventNotHandledErr for any other id.
  virtual int32_t OnMacCommand(uint32_t commandId);
  virtual int32_t OnMacEventCommand(platform::SHostEvent& event, uint32_t kind);
  virtual int32_t OnMacEventKeyboard(platform::SHostEvent& event, uint32_t kind);
  virtual int32_t OnMacEventCommandProcess(platform::SHostEvent& event);
  virtual int32_t OnMacEventCommandUpdateStatus(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacEventKeyboardRawKeyDown(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacEventKeyboardRawKeyRepeat(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacEventKeyboardRawKeyUp(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacEventKeyboardRawKeyModifiersChanged(platform::SHostEvent&) {
    return platform::kEventNotHandledErr;
  }
  virtual int32_t OnMacEventKeyboardHotKeyPressed(platform::SHostEvent&) { return platform::kEventNotHandledErr; }
  virtual int32_t OnMacEventKeyboardHotKeyReleased(platform::SHostEvent&) { return platform::kEventNotHandledErr; }

  // The application's event handler: keyboard and command events to their
  // operations, every other class not handled.
  static int32_t MacEventHandler(platform::SHostEvent& event, CHfcAppBase* app);
  // The timer procedure of the application; it does nothing.
  static void OnMacTimerEventProc() {}

  CHfcWindow* GetMainWindow() const { return mMainWindow; }
  void SetMainWindow(CHfcWindow* window) { mMainWindow = window; }

protected:
  CHfcWindow* mMainWindow = nullptr;

private:
  void RemoveHandlers();

  uint64_t mEventHandler = 0;
  bool mQuitHandler = false;
};

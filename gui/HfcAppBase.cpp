/*
 * Runs an application's life from handler installation to shutdown and routes system events to
 * virtual methods. Run installs the handlers, starts the input services, stays in the event loop
 * and then undoes it all. An event enters at MacEventHandler, is split by class and then by kind,
 * and a command finally reaches its OnCommand method through its four-character id. Quit requests
 * from the system and from the menu command meet in OnCommandFileQuit.
 */
#include "gui/HfcAppBase.h"

#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"

#include <iterator>
#include <vector>

using platform::FourCC;

CHfcAppBase* CHfcAppBase::sm_pInstance = nullptr;

// Run registers exactly these types. The kind numbers must agree with the cases in
// OnMacEventCommand and OnMacEventKeyboard, so a new case there also needs an entry here and a
// larger array size in the header.
const platform::SHostEventType CHfcAppBase::sm_amMacEventList[8] = {
    {platform::kEventClassCommand, 1},  {platform::kEventClassCommand, 2},  {platform::kEventClassKeyboard, 1},
    {platform::kEventClassKeyboard, 2}, {platform::kEventClassKeyboard, 3}, {platform::kEventClassKeyboard, 4},
    {platform::kEventClassKeyboard, 5}, {platform::kEventClassKeyboard, 6},
};

CHfcAppBase::CHfcAppBase() {
  if (!sm_pInstance) sm_pInstance = this;
}

CHfcAppBase::~CHfcAppBase() {
  // The installed handlers hold this object's address, so they must be gone before it is.
  RemoveHandlers();
  // The test keeps the end of a later object from clearing the first one's pointer. Once cleared,
  // the next object constructed takes the place.
  if (sm_pInstance == this) sm_pInstance = nullptr;
}

// An override should call this one or start both services itself, because ExitInstance stops both.
bool CHfcAppBase::InitInstance() {
  CHfcMouse::Initialize(true);
  CHfcKey::Initialize();
  return true;
}

void CHfcAppBase::ExitInstance() {
  CHfcKey::Uninitialize();
  CHfcMouse::Uninitialize();
}

int CHfcAppBase::Run() {
  // The handlers go through virtual methods, so overrides in the derived application receive the
  // quit request and the events.
  if (!platform::InstallQuitHandler([this] { return OnMacQuit(); })) platform::ExitToShell();
  mQuitHandler = true;
  const std::vector<platform::SHostEventType> types(std::begin(sm_amMacEventList), std::end(sm_amMacEventList));
  mEventHandler = platform::InstallApplicationEventHandler(
      types, [this](platform::SHostEvent& event) { return MacEventHandler(event, this); });
  if (!InitInstance()) platform::ExitToShell();
  platform::RunApplicationEventLoop();
  ExitInstance();
  // The destructor calls this again; by then the fields are cleared and the second call does
  // nothing.
  RemoveHandlers();
  return 0;
}

void CHfcAppBase::RemoveHandlers() {
  if (mEventHandler) platform::RemoveApplicationEventHandler(mEventHandler);
  // Zero means that no handler is installed, which makes repeated removal harmless.
  mEventHandler = 0;
  if (mQuitHandler) platform::RemoveQuitHandler();
  mQuitHandler = false;
}

void CHfcAppBase::OnCommandFileQuit() {
  // A destroyed window deletes itself, so the pointer is cleared first.
  CHfcWindow* window = mMainWindow;
  mMainWindow = nullptr;
  // When Destroy answers true, the loop is not ended here. A second quit request then finds no
  // main window and ends the loop directly.
  if (window && window->Destroy()) return;
  platform::QuitApplicationEventLoop();
}

int32_t CHfcAppBase::OnMacQuit() {
  OnCommandFileQuit();
  return platform::kEventNoErr;
}

// Ids are exactly four characters, so short ones carry a trailing blank, as in "new " and "cut ".
// A known id counts as handled even when its method is the empty default.
int32_t CHfcAppBase::OnMacCommand(uint32_t commandId) {
  switch (commandId) {
    case FourCC("pref"): OnCommandPreferences(); break;
    case FourCC("new "): OnCommandFileNew(); break;
    case FourCC("open"): OnCommandFileOpen(); break;
    case FourCC("clos"): OnCommandFileClose(); break;
    case FourCC("save"): OnCommandFileSave(); break;
    case FourCC("svas"): OnCommandFileSaveAs(); break;
    case FourCC("quit"): OnCommandFileQuit(); break;
    case FourCC("undo"): OnCommandEditUndo(); break;
    case FourCC("cut "): OnCommandEditCut(); break;
    case FourCC("copy"): OnCommandEditCopy(); break;
    case FourCC("past"): OnCommandEditPaste(); break;
    case FourCC("clea"): OnCommandEditClear(); break;
    case FourCC("sall"): OnCommandEditSelectAll(); break;
    default: return platform::kEventNotHandledErr;
  }
  return platform::kEventNoErr;
}

// Being static, it takes the application as an argument; a null one leaves the event not handled.
int32_t CHfcAppBase::MacEventHandler(platform::SHostEvent& event, CHfcAppBase* app) {
  if (!app) return platform::kEventNotHandledErr;
  if (event.eventClass == platform::kEventClassKeyboard) return app->OnMacEventKeyboard(event, event.kind);
  if (event.eventClass == platform::kEventClassCommand) return app->OnMacEventCommand(event, event.kind);
  return platform::kEventNotHandledErr;
}

int32_t CHfcAppBase::OnMacEventCommand(platform::SHostEvent& event, uint32_t kind) {
  if (kind == 1) return OnMacEventCommandProcess(event);
  if (kind == 2) return OnMacEventCommandUpdateStatus(event);
  return platform::kEventNotHandledErr;
}

int32_t CHfcAppBase::OnMacEventKeyboard(platform::SHostEvent& event, uint32_t kind) {
  switch (kind) {
    case 1: return OnMacEventKeyboardRawKeyDown(event);
    case 2: return OnMacEventKeyboardRawKeyRepeat(event);
    case 3: return OnMacEventKeyboardRawKeyUp(event);
    case 4: return OnMacEventKeyboardRawKeyModifiersChanged(event);
    case 5: return OnMacEventKeyboardHotKeyPressed(event);
    case 6: return OnMacEventKeyboardHotKeyReleased(event);
    default: return platform::kEventNotHandledErr;
  }
}

// A "save" command, for example, passes MacEventHandler, OnMacEventCommand with kind 1, this
// method and OnMacCommand, and ends in OnCommandFileSave.
int32_t CHfcAppBase::OnMacEventCommandProcess(platform::SHostEvent& event) { return OnMacCommand(event.commandId); }

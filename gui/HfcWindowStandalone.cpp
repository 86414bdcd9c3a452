// The window with a document window of its own: creation and disposal, and
// the toolkit's events of that window turned into the window's hooks.

#include "foundation/HfcMacCompat.h"
#include "gui/HfcKey.h"
#include "gui/HfcMenu.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "platform/DocumentWindows.h"
#include "platform/MenuSystem.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Forced on for each window by MacAttrToWindowAttributes, whatever the caller asked for.
constexpr unsigned kStandardHandlerAttribute = 0x2000000;
constexpr unsigned kAcceptedAttributes = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x10000 | 0x20000 | 0x40000 | 0x200000 |
                                         0x1000000 | kStandardHandlerAttribute | 0x4000000 | 0x8000000 | 0x10000000;
// The toolkit activates the window and ignores the click.
constexpr int32_t kActivateAndIgnoreClick = 2;

}  // namespace

// Drops the bits outside the accepted mask, then adds the standard handler: 0x81 keeps 0x1, loses
// 0x80 and gives 0x2000001.
unsigned CHfcWindow::MacAttrToWindowAttributes(unsigned attributes) {
  return (attributes & kAcceptedAttributes) | kStandardHandlerAttribute;
}

bool CHfcWindow::Create(const char* title, int x, int y, int w, int h, unsigned attributes, CHfcMenuBar* menuBar,
                        CHfcWindow*, CHfcAppBase* app) {
  // One object serves one native window at a time, so a second Create is refused until the first
  // window is gone.
  if (mMacWindow) return false;
  // The caller's y is the top of the title bar, counted from below the menu bar, while the toolkit
  // wants the content rect. With a menu bar of 20 and a title bar of 22, y = 100 would put the
  // content at 142. w and h are the content's size.
  const int top = y + platform::GetMBarHeight() + platform::kWindowTitleBarHeight;
  platform::SHostRect content = {HfcShortCoord(x), HfcShortCoord(top), HfcShortCoord(x + w), HfcShortCoord(top + h)};
  mOwnerApp = app;
  platform::CDocumentWindow* window = platform::CreateNewWindow(platform::kDocumentWindowClass,
                                                                MacAttrToWindowAttributes(attributes), content);
  if (!window) return false;
  // This back pointer is how FindChildWindow gets from a native window to its object.
  window->refCon = this;
  const std::vector<platform::SHostEventType> types(std::begin(sm_amMacEventList), std::end(sm_amMacEventList));
  // The handler captures this, so it has to be removed before the object goes away; DropMacWindow
  // and OnMacDispose both do that.
  window->SetEventHandler(types, [this](platform::SHostEvent& event) { return OnMacWindowEvent(event, this); });
  window->CreateRootControl();
  // Must come before SetTitle, which refuses without a native window, and before OnCreate, so the
  // hook can use the window's methods.
  mMacWindow = window;
  SetNativeWindow(window->Host());
  SetTitle(title);
  MacInstallDragEventHandler();
  // On refusal the native window goes without a dispose event reaching this object, so OnDestroy
  // is not called and the caller still has the object. The menu bar is untouched, as it is
  // installed only after success.
  if (!OnCreate()) {
    DropMacWindow();
    return false;
  }
  if (menuBar) {
    mMenuBar = menuBar;
    menuBar->SetMenuBar();
  }
  return true;
}

void CHfcWindow::DropMacWindow() {
  if (!mMacWindow) return;
  // The members are cleared and the handler removed before disposal, so DisposeWindow can't call
  // back into this object. The local keeps the pointer for that last call.
  platform::CDocumentWindow* window = mMacWindow;
  mMacWindow = nullptr;
  SetNativeWindow(nullptr);
  window->RemoveEventHandler();
  window->refCon = nullptr;
  platform::DisposeWindow(window);
}

bool CHfcWindow::Destroy() {
  if (!mMacWindow) return false;
  // The dispose event deletes this object: nothing of it is read afterwards.
  platform::DisposeWindow(mMacWindow);
  return true;
}

// Show and Hide act on the native window alone; the object keeps no visible flag of its own here.
bool CHfcWindow::Show() {
  if (!mMacWindow) return false;
  platform::ShowWindow(mMacWindow);
  return true;
}

bool CHfcWindow::Hide() {
  if (!mMacWindow) return false;
  platform::HideWindow(mMacWindow);
  return true;
}

bool CHfcWindow::Activate() {
  if (mMacWindow) platform::SelectWindow(mMacWindow);
  return false;
}

bool CHfcWindow::Collapse() { return mMacWindow && platform::CollapseWindow(mMacWindow, true); }

bool CHfcWindow::Expand() { return mMacWindow && platform::CollapseWindow(mMacWindow, false); }

bool CHfcWindow::SetTitle(const char* title) {
  if (!mMacWindow) return false;
  // The title passes through a counted string: "Menu" is stored as the length 4 followed by its
  // letters, hence the text at counted + 1. A one-byte length limits it to 255 characters. A null
  // title becomes an empty one.
  HfcPString counted;
  HfcMacC2PStringCopy(counted, title ? title : "");
  mMacWindow->title.assign(reinterpret_cast<const char*>(counted + 1), counted[0]);
  return true;
}

// The caller's buffer needs room for 255 characters and the closing zero, as in FindChildWindow.
bool CHfcWindow::GetTitle(char* title) {
  if (!mMacWindow || !title) return false;
  HfcPString counted;
  HfcMacC2PStringCopy(counted, mMacWindow->title.c_str());
  HfcMacP2CStringCopy(title, counted);
  return true;
}

CHfcWindow* CHfcWindow::FindChildWindow(const char* title) {
  if (!title) return nullptr;
  // Goes through the toolkit's whole window list, not just windows below this one, and returns the
  // first exact match. Windows with a null refCon are skipped; a non-null one must point to a
  // CHfcWindow, since the cast can't check it.
  for (platform::CDocumentWindow* window : platform::WindowList()) {
    auto* object = static_cast<CHfcWindow*>(window->refCon);
    char text[256];
    if (object && object->GetTitle(text) && std::strcmp(text, title) == 0) return object;
  }
  return nullptr;
}

int32_t CHfcWindow::OnMacWindowEvent(platform::SHostEvent& event, CHfcWindow* window) {
  return Dispatch(window, event);
}

// ---- window events

int32_t CHfcWindow::OnMacDrawContent(platform::SHostEvent&) {
  tagHfcRect client = {0, 0, 0, 0};
  GetClientRect(&client);
  // The qualified call runs this class's Update even when a subclass overrides it.
  CHfcWindow::Update(&client);
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacActivated(platform::SHostEvent&) {
  OnActivated();
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacDeactivated(platform::SHostEvent&) {
  OnDeactivated();
  // The next press after reactivation then counts as a first click, whatever click count the
  // toolkit reports.
  mClickActivation = false;
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacGetClickActivation(platform::SHostEvent& event) {
  // The answer travels in the event itself, while the return value leaves the event open to
  // further handling. Dropping the flag keeps the activating click from being half of a double
  // click.
  event.clickActivation = kActivateAndIgnoreClick;
  mClickActivation = false;
  return platform::kEventNotHandledErr;
}

int32_t CHfcWindow::OnMacBoundsChanging(platform::SHostEvent& event) {
  int x = event.bounds.left;
  int y = event.bounds.top;
  int w = event.bounds.right - event.bounds.left;
  int h = event.bounds.bottom - event.bounds.top;
  // The hooks may change the proposal before it takes effect. The rect is rebuilt from position
  // and size, so limiting w to 80 turns (10, 10)-(110, 60) into (10, 10)-(90, 60), and a changed
  // origin keeps the size.
  if (event.boundsChange & platform::kBoundsChangeSize) OnSizeChanging(&w, &h);
  if (event.boundsChange & platform::kBoundsChangeOrigin) OnMoving(&x, &y);
  event.bounds = {HfcShortCoord(x), HfcShortCoord(y), HfcShortCoord(x + w), HfcShortCoord(y + h)};
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacBoundsChanged(platform::SHostEvent& event) {
  const platform::SHostRect& b = event.bounds;
  // The change is already made here, so the hooks get plain values and the event's bounds are not
  // written back.
  if (event.boundsChange & platform::kBoundsChangeSize) OnSizeChanged(b.right - b.left, b.bottom - b.top);
  if (event.boundsChange & platform::kBoundsChangeOrigin) OnMoved(b.left, b.top);
  return platform::kEventNotHandledErr;
}

int32_t CHfcWindow::OnMacCollapse(platform::SHostEvent&) {
  // The hook's true means go ahead: the event is reported as not handled and the toolkit carries
  // on. False reports it as handled, which stops the action. OnMacExpand and OnMacClose follow the
  // same rule.
  return OnCollapse() ? platform::kEventNotHandledErr : platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacExpand(platform::SHostEvent&) {
  return OnExpand() ? platform::kEventNotHandledErr : platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacClose(platform::SHostEvent&) {
  return OnClose() ? platform::kEventNotHandledErr : platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacGetMinimumSize(platform::SHostEvent& event) {
  int w = 0;
  int h = 0;
  // When the hook declines, the event's size fields stay untouched and the toolkit's own limit
  // applies. OnMacGetMaximumSize works alike.
  if (!OnGetMinSize(&w, &h)) return platform::kEventNotHandledErr;
  event.sizeH = HfcShortCoord(w);
  event.sizeV = HfcShortCoord(h);
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacGetMaximumSize(platform::SHostEvent& event) {
  int w = 0;
  int h = 0;
  if (!OnGetMaxSize(&w, &h)) return platform::kEventNotHandledErr;
  event.sizeH = HfcShortCoord(w);
  event.sizeV = HfcShortCoord(h);
  return platform::kEventNoErr;
}

int32_t CHfcWindow::OnMacDispose(platform::SHostEvent&) {
  // Runs first, while the native window is still attached, so the hook can use it.
  OnDestroy();
  // The toolkit deletes its window after this event.
  if (mMacWindow) {
    mMacWindow->RemoveEventHandler();
    mMacWindow->refCon = nullptr;
    mMacWindow = nullptr;
  }
  SetNativeWindow(nullptr);
  // Kept last: the object may be gone after this call, so no member may be read below it.
  OnPostDestroy();
  return platform::kEventNoErr;
}

// ---- pointer and keys

CHfcMouseListener* CHfcWindow::MouseTarget() {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  // The capture holder gets the events wherever the pointer is; otherwise the window itself does.
  // The result is never null, though the mouse passed along with it may be.
  return mouse && mouse->GetCapture() ? mouse->GetCapture() : this;
}

int32_t CHfcWindow::OnMacMouseDown(platform::SHostEvent& event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  // A press on an inactive window never reaches the listeners. Any capture is ended and the
  // toolkit is left to deal with the click.
  if (!platform::IsWindowActive(mMacWindow)) {
    if (mouse) mouse->ReleaseCapture();
    return platform::kEventNotHandledErr;
  }
  const int flags = CHfcMouse::MacConvertKeyModifiers(event.modifiers);
  if (mouse) mouse->mPressModifiers = flags;
  platform::CDocumentWindow* under = nullptr;
  // Only the part that was hit matters here; the window returned in under is not used.
  if (platform::FindWindow(event.x, event.y, &under) != platform::kWindowPartContent) {
    return platform::kEventNotHandledErr;
  }
  const platform::SHostRect& content = mMacWindow->ContentBounds();
  // Local coordinates serve the lookup of native controls. The listeners below get the global
  // point, because their global handlers convert it themselves.
  const int localX = event.x - content.left;
  const int localY = event.y - content.top;
  const int32_t control = mMacWindow->FindControlAt(localX, localY);
  // A negative index means no native control was hit. A hit one is tracked by the toolkit and the
  // listeners don't see the press, except that a control outside the client's left and right edges
  // is left unhandled.
  if (control >= 0) {
    tagHfcRect client = {0, 0, 0, 0};
    GetClientRect(&client);
    if (localX < client.left || localX >= client.right) return platform::kEventNotHandledErr;
    mMacWindow->TrackControl(control, localX, localY);
    return platform::kEventNoErr;
  }
  CHfcMouseListener* target = MouseTarget();
  // A double click needs an earlier press that got as far as the end of this method since
  // activation. If the first press after activation arrives with a count of 2, it is still sent as
  // a plain press; the next one with a count of 2 is a double click.
  const bool twice = event.clickCount > 1 && mClickActivation;
  bool handled = false;
  switch (event.button) {
    case 3:
      handled = twice ? target->OnHfcMouseMButtonDoubleClickGlobal(mouse, event.x, event.y, flags)
                      : target->OnHfcMouseMButtonDownGlobal(mouse, event.x, event.y, flags);
      break;
    case 2:
      handled = twice ? target->OnHfcMouseRButtonDoubleClickGlobal(mouse, event.x, event.y, flags)
                      : target->OnHfcMouseRButtonDownGlobal(mouse, event.x, event.y, flags);
      break;
    case 1:
      handled = twice ? target->OnHfcMouseLButtonDoubleClickGlobal(mouse, event.x, event.y, flags)
                      : target->OnHfcMouseLButtonDownGlobal(mouse, event.x, event.y, flags);
      break;
    default:
      break;
  }
  // Set for other buttons and unhandled presses too, since it records that a press arrived, not
  // that it was taken.
  mClickActivation = true;
  return handled ? platform::kEventNoErr : platform::kEventNotHandledErr;
}

int32_t CHfcWindow::OnMacMouseUp(platform::SHostEvent& event) {
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  const int flags = CHfcMouse::MacConvertKeyModifiers(event.modifiers);
  CHfcMouseListener* target = MouseTarget();
  if (event.button == 3) target->OnHfcMouseMButtonUpGlobal(mouse, event.x, event.y, flags);
  if (event.button == 2) target->OnHfcMouseRButtonUpGlobal(mouse, event.x, event.y, flags);
  if (event.button == 1) target->OnHfcMouseLButtonUpGlobal(mouse, event.x, event.y, flags);
  // A release is reported as not handled whatever the listener returned, so the toolkit sees it as
  // well. Moves are treated the same way.
  return platform::kEventNotHandledErr;
}

int32_t CHfcWindow::OnMacMouseMoved(platform::SHostEvent& event) {
  MouseTarget()->OnHfcMouseMoveGlobal(CHfcMouse::sm_pInstance, event.x, event.y,
                                      CHfcMouse::MacConvertKeyModifiers(event.modifiers));
  return platform::kEventNotHandledErr;
}

// A drag is delivered as a plain move; a listener that cares about buttons must remember the press
// itself.
int32_t CHfcWindow::OnMacMouseDragged(platform::SHostEvent& event) { return OnMacMouseMoved(event); }

int32_t CHfcWindow::OnMacMouseWheelMoved(platform::SHostEvent& event) {
  const bool handled = MouseTarget()->OnHfcMouseWheelMovedGlobal(
      CHfcMouse::sm_pInstance, event.x, event.y, event.wheelAxis, event.wheelDelta,
      CHfcMouse::MacConvertKeyModifiers(event.modifiers));
  return handled ? platform::kEventNoErr : platform::kEventNotHandledErr;
}

int32_t CHfcWindow::OnMacRawKey(platform::SHostEvent& event) {
  int code = event.charCode;
  // The codes are not shifted by a fixed amount: 28 and 31 become 37 and 40, but 29 becomes 39 and
  // 30 becomes 38. Codes not listed pass unchanged.
  switch (code) {
    case 28: code = 37; break;
    case 30: code = 38; break;
    case 29: code = 39; break;
    case 31: code = 40; break;
    case 127: code = 46; break;
    default: break;
  }
  // Without a key object the event stays unhandled and goes back to the toolkit.
  const bool handled = CHfcKey::sm_pInstance && CHfcKey::sm_pInstance->OnKeyChar(code, 0);
  return handled ? platform::kEventNoErr : platform::kEventNotHandledErr;
}

// First presses and repeats take the same path with the same arguments, so the key listener can't
// tell them apart.
int32_t CHfcWindow::OnMacRawKeyDown(platform::SHostEvent& event) { return OnMacRawKey(event); }

int32_t CHfcWindow::OnMacRawKeyRepeat(platform::SHostEvent& event) { return OnMacRawKey(event); }

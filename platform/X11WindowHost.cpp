#include "platform/X11WindowHost.h"

#include "platform/RunLoop.h"
#include "platform/X11DialogOwner.h"
#include "platform/X11ErrorTrap.h"
#include "platform/X11Keys.h"
#include "platform/X11Visual.h"
#include "platform/X11Xdnd.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform {

namespace {

// At most this many events are handled in one turn of the run loop: a flood
// of input (another program's fake keys, say) leaves the loop's other work
// its turns.
constexpr int32_t kEventsPerTurn = 64;
constexpr uint32_t kDoubleClickMs = 400;
constexpr int32_t kDoubleClickSlop = 4;
// X coordinates are 16-bit signed: no window side is longer.
constexpr int32_t kMaxSide = 32767;
// How often a drag being sent is looked at, and for how many looks the
// receiver of its drop may take to answer (3 s).
constexpr uint64_t kDragWatchMicros = 5000;
constexpr int kDropAnswerTicks = 600;

// The X font cursors standing in for theme cursors 0 to 17.
constexpr unsigned kThemeCursors[] = {
    XC_left_ptr, XC_left_ptr, XC_left_ptr, XC_left_ptr, XC_xterm, XC_crosshair,    XC_plus,      XC_watch,
    XC_fleur,    XC_hand1,    XC_hand2,    XC_hand2,    XC_hand2, XC_hand2,        XC_watch,     XC_left_side,
    XC_right_side, XC_sb_h_double_arrow};

uint32_t HeldButtons(unsigned state) {
  uint32_t b = 0;
  if (state & Button1Mask) b |= 1u;
  if (state & Button3Mask) b |= 2u;
  if (state & Button2Mask) b |= 4u;
  return b;
}

// X buttons 1 left, 2 middle, 3 right to ours; 0 for wheel and extra buttons.
int32_t HostButton(unsigned button) {
  switch (button) {
    case Button1: return 1;
    case Button2: return 3;
    case Button3: return 2;
    default: return 0;
  }
}

// The window hosts alive in the process; they live on the run loop's thread.
// Oldest first.
std::vector<CX11WindowHost::SImpl*>& LiveHosts() {
  static std::vector<CX11WindowHost::SImpl*> hosts;
  return hosts;
}

// A shared segment for a surface, attached to this process; no id (-1) for
// none. Each is marked for removal as it is made: it goes once every process
// attached to it has let it go.
struct SSurfaceSegment {
  int shmid = -1;
  void* address = nullptr;
  size_t bytes = 0;
};

// The segment the last surface let go, kept for the next one of its size: a
// page of fresh memory costs far more the first time it is written (on some
// machines about 15 ms for the editor's 1.9 MB) than a page written before,
// and each new editor window would pay that again.
std::mutex gSpareSegmentLock;
SSurfaceSegment gSpareSegment;

void DetachSegment(SSurfaceSegment& segment) {
  if (segment.shmid >= 0) shmdt(segment.address);
  segment = {};
}

// A segment of that size: the spare one where it fits, else a new one.
SSurfaceSegment TakeSegment(size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(gSpareSegmentLock);
    SSurfaceSegment spare = std::exchange(gSpareSegment, {});
    if (spare.shmid >= 0 && spare.bytes == bytes) return spare;
    DetachSegment(spare);
  }
  SSurfaceSegment made;
  made.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (made.shmid < 0) return {};
  made.address = shmat(made.shmid, nullptr, 0);
  shmctl(made.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  if (made.address == reinterpret_cast<void*>(-1)) return {};
  made.bytes = bytes;
  return made;
}

// Keeps a segment no server uses any more as the spare, in place of the one
// before.
void KeepSegment(SSurfaceSegment segment) {
  std::lock_guard<std::mutex> guard(gSpareSegmentLock);
  DetachSegment(gSpareSegment);
  gSpareSegment = segment;
}

}  // namespace

struct CX11WindowHost::SImpl final : IX11DialogOwner {
  Display* display = nullptr;
  Window parent = 0;
  Window root = 0;
  Window window = 0;
  GC gc = nullptr;
  SX11Visual visual;
  int32_t width = 0, height = 0;
  // The surface: in a segment shared with the server where it offers one
  // (MIT-SHM) and the visual takes its words as they are, in our own memory
  // otherwise.
  std::vector<uint32_t> pixels;
  // The image in the visual's own form, where the surface is converted.
  std::vector<char> converted;
  uint32_t* surface = nullptr;
  bool shmOffered = false;
  XShmSegmentInfo shm{};  // shmaddr set while a segment is attached
  size_t segmentBytes = 0;
  // The request number of the last upload from the segment: the server reads
  // the pixels when it handles the request, after the call has returned.
  unsigned long lastUpload = 0;
  XImage* image = nullptr;
  std::map<int32_t, Cursor> cursors;
  std::unique_ptr<CX11Xdnd> xdnd;
  CX11WindowHost* owner = nullptr;
  // The dispatch of events the library read while it waited for a reply,
  // scheduled for the loop's next turn; 0 when none is.
  uint64_t catchTimer = 0;
  uint64_t readWatch = 0;
  std::vector<uint64_t> timers;
  // Cleared when the host is destroyed, which a handler may do while events
  // are being dispatched (the plug-in host closes the editor from a menu's
  // or an alert's nested run).
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  // The modal depth when the outermost dispatch began; the runs at that depth
  // and deeper were started by our events' handlers.
  static constexpr size_t kNotDispatching = SIZE_MAX;
  size_t dispatchDepth = kNotDispatching;
  // The display went away: nothing is asked of the connection any more.
  bool lost = false;
  // Out of the plug-in host's window until reattached.
  bool withdrawn = false;
  IHostPointerTarget* pointerTarget = nullptr;
  IHostKeyTarget* keyTarget = nullptr;
  bool focused = false;
  bool grabbed = false;
  bool inputHandled = false;  // since the dispatch pass began
  // The keys held down: a press of a held key is its auto-repeat, which the
  // server sends without releases in between.
  std::bitset<256> keysDown;
  XPoint origin = {0, 0};
  bool originKnown = false;
  // The last press, for double clicks.
  Time lastPressTime = 0;
  unsigned lastPressButton = 0;
  int lastPressX = -1000, lastPressY = -1000;

  // Sets the size, cut to what the screen shows (and X allows): a larger
  // surface would cost memory and time and show nothing more.
  void SetSize(int32_t w, int32_t h) {
    Window r = 0;
    int x = 0, y = 0;
    unsigned screenW = 0, screenH = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, root, &r, &x, &y, &screenW, &screenH, &border, &depth)) {
      screenW = screenH = static_cast<unsigned>(kMaxSide);
    }
    width = std::min({w, kMaxSide, static_cast<int32_t>(screenW)});
    height = std::min({h, kMaxSide, static_cast<int32_t>(screenH)});
  }

  void ReleaseImage() {
    if (image) {
      image->data = nullptr;  // the pixels are ours
      XDestroyImage(image);
      image = nullptr;
    }
    if (shm.shmaddr) {
      if (!lost) XShmDetach(display, &shm);
      if (!lost) XSync(display, False);
      KeepSegment({shm.shmid, shm.shmaddr, segmentBytes});
      shm = {};
    }
    pixels.clear();
    converted.clear();
    surface = nullptr;
  }

  // A shared segment of the server for the surface; false (nothing made)
  // when it cannot be had.
  bool MakeSharedImage() {
    image = XShmCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, nullptr, &shm,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    SSurfaceSegment segment = image->bytes_per_line == width * 4 ? TakeSegment(bytes) : SSurfaceSegment{};
    if (segment.shmid < 0) {
      XDestroyImage(image);
      image = nullptr;
      shm = {};
      return false;
    }
    shm.shmid = segment.shmid;
    shm.shmaddr = image->data = static_cast<char*>(segment.address);
    shm.readOnly = False;
    segmentBytes = bytes;
    XShmAttach(display, &shm);
    if (Failed(display)) {  // a server on another machine, say
      DetachSegment(segment);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      shm = {};
      shmOffered = false;
      return false;
    }
    surface = reinterpret_cast<uint32_t*>(shm.shmaddr);
    std::fill(surface, surface + static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    return true;
  }

  bool MakeImage() {
    ReleaseImage();
    if (width == 0 || height == 0) return true;
    if (visual.direct && shmOffered && MakeSharedImage()) return true;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    surface = pixels.data();
    if (visual.direct) {
      image = XCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, 0,
                           reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 32, width * 4);
      return image != nullptr;
    }
    image = XCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return false;
    converted.assign(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height), 0);
    image->data = converted.data();
    return true;
  }

  // The surface's words of a rectangle into the visual's pixels.
  void Convert(int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
      const uint32_t* from = surface + static_cast<size_t>(row) * static_cast<size_t>(width);
      for (int col = x; col < x + w; ++col) XPutPixel(image, col, row, visual.Pixel(from[col]));
    }
  }

  void Blit(int x, int y, int w, int h) {
    if (!image) return;
    x = std::max(0, x), y = std::max(0, y);
    w = std::min(w, width - x), h = std::min(h, height - y);
    if (w <= 0 || h <= 0) return;
    if (!visual.direct) Convert(x, y, w, h);
    if (shm.shmaddr) {
      // The server's completion event tells that it has read the pixels.
      lastUpload = XNextRequest(display);
      XShmPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), True);
    } else {
      XPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    }
  }

  // The shared surface must not change under the server before it has read
  // every upload sent. Uploads are seldom so close together that their
  // completion events have not come in by the next drawing; when they have
  // not, wait for the server.
  void AwaitUploads() {
    if (lost || !shm.shmaddr || XLastKnownRequestProcessed(display) >= lastUpload) return;
    XEventsQueued(display, QueuedAfterReading);
    if (!lost && XLastKnownRequestProcessed(display) < lastUpload) XSync(display, False);
  }

  // A dialog may belong to the host's window while the view is in it.
  Display* OwnerDisplay() const override { return lost || withdrawn ? nullptr : display; }
  uint64_t OwnerWindow() const override { return window; }
  bool OwnerIsTopLevel() const override { return false; }
  bool OwnerShown() const override {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  }
  void OwnerAsked() override { CatchQueued(); }

  // Events are handled as soon as the connection has data. Those the library
  // read while it waited for a reply, or while it sent requests (it reads
  // whatever has come in whenever it writes), wait in its queues instead,
  // where the read watch does not see them: each call that may have read
  // looks, and a dispatch goes out on the loop's next turn. No timer runs
  // at rest.
  void CatchQueued() {
    if (lost || catchTimer || XEventsQueued(display, QueuedAfterReading) == 0) return;
    catchTimer = AddTimer(0, 0, [this, stillAlive = alive](uint64_t) {
      if (!*stillAlive) return;
      catchTimer = 0;
      owner->DispatchEvents();
    });
  }

  // The window's place on the screen, asked of the server only after it may
  // have moved: a configure or reparent event of the window or an ancestor.
  XPoint Origin() {
    if (originKnown || lost) return origin;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    origin = {static_cast<short>(x), static_cast<short>(y)};
    originKnown = true;
    return origin;
  }

  // Hears the moves of every ancestor (the plug-in host's windows) too.
  void WatchAncestors() {
    Window w = parent;
    while (w) {
      Window root = 0, up = 0, *children = nullptr;
      unsigned n = 0;
      if (!XQueryTree(display, w, &root, &up, &children, &n)) break;
      if (children) XFree(children);
      if (w == root) break;
      XSelectInput(display, w, StructureNotifyMask);
      w = up;
    }
    originKnown = false;
  }

  // The server is gone: the window, its grab and its focus with it. The
  // editor goes on drawing into the surface, which nobody shows.
  void OnLost() {
    lost = true;
    grabbed = false;
    if (catchTimer) RemoveTimer(catchTimer);
    catchTimer = 0;
    if (readWatch) RemoveReadWatch(readWatch);
    readWatch = 0;
    LoseFocus();
  }

  void Pointer(const SHostPointerEvent& e) {
    inputHandled = true;
    if (pointerTarget) pointerTarget->OnHostPointer(e);
  }

  void OnButton(const XButtonEvent& b, bool press) {
    SHostPointerEvent e;
    e.x = b.x_root;
    e.y = b.y_root;
    e.modifiers = X11HostModifiers(b.state);
    e.buttons = HeldButtons(b.state);
    if (b.button >= 4 && b.button <= 7) {
      if (!press) return;
      e.kind = EHostPointerEvent::kWheel;
      e.axis = b.button <= 5 ? 1 : 0;
      e.delta = b.button == 4 || b.button == 6 ? 1 : -1;
      Pointer(e);
      return;
    }
    e.button = HostButton(b.button);
    if (e.button == 0) return;
    if (press) {
      e.kind = EHostPointerEvent::kDown;
      const bool near = std::abs(b.x_root - lastPressX) <= kDoubleClickSlop &&
                        std::abs(b.y_root - lastPressY) <= kDoubleClickSlop;
      const bool second = b.button == lastPressButton && near && b.time - lastPressTime < kDoubleClickMs;
      e.clickCount = second ? 2 : 1;
      // A third press starts over, so that a double click needs two new presses.
      lastPressButton = second ? 0 : b.button;
      lastPressTime = b.time;
      lastPressX = b.x_root, lastPressY = b.y_root;
      e.buttons |= 1u << (e.button - 1);
    } else {
      e.kind = EHostPointerEvent::kUp;
      e.buttons &= ~(1u << (e.button - 1));
    }
    Pointer(e);
  }

  void OnKey(XKeyEvent& k, bool press) {
    if (!keyTarget || !focused) return;
    // Control stands for command, whose shortcuts come with their letters,
    // not with the control characters the library would make of them.
    XKeyEvent plain = k;
    plain.state &= ~static_cast<unsigned>(ControlMask);
    char text[8] = {};
    KeySym sym = NoSymbol;
    XLookupString(&plain, text, sizeof text, &sym, nullptr);
    if (IsModifierKey(sym)) return;  // modifiers travel with the keys and the pointer
    const SX11Key key = X11Key(sym);
    const size_t code = k.keycode & 0xFF;
    const EHostKeyEvent kind =
        !press ? EHostKeyEvent::kUp : keysDown[code] ? EHostKeyEvent::kRepeat : EHostKeyEvent::kDown;
    keysDown[code] = press;
    inputHandled = true;
    keyTarget->OnHostKey(kind, key.ch, key.keyCode, X11HostModifiers(k.state));
  }

  // Puts the keyboard's focus on our window, which must be shown.
  bool FocusWindow() {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const bool failed = Failed(display);
    CatchQueued();
    return !failed;
  }

  void OnFocusOut(const XFocusChangeEvent& f) {
    // A focus on a window inside ours, or one that only followed the pointer
    // while the focus lay on the root, is not ours to lose.
    if (f.detail == NotifyInferior || f.detail == NotifyPointer) return;
    // The window manager and hosts put the focus on their top-level window
    // when the user clicks into it, after we took it for the click: the
    // keys are still meant for us, so the focus comes back to our window.
    if (f.detail == NotifyAncestor && f.mode == NotifyNormal && focused && FocusWindow()) return;
    LoseFocus();
  }

  void LoseFocus() {
    if (!keyTarget || !focused) return;
    focused = false;
    keysDown.reset();  // their releases go elsewhere now
    keyTarget->OnHostKeyFocus(false);
  }

  void Handle(XEvent& ev) {
    if (xdnd && xdnd->Handle(ev)) return;
    switch (ev.type) {
      case Expose:
        Blit(ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height);
        break;
      case ButtonPress:
      case ButtonRelease:
        OnButton(ev.xbutton, ev.type == ButtonPress);
        break;
      case MotionNotify: {
        SHostPointerEvent e;
        e.kind = EHostPointerEvent::kMoved;
        e.x = ev.xmotion.x_root;
        e.y = ev.xmotion.y_root;
        e.modifiers = X11HostModifiers(ev.xmotion.state);
        e.buttons = HeldButtons(ev.xmotion.state);
        Pointer(e);
        break;
      }
      case KeyPress:
      case KeyRelease:
        OnKey(ev.xkey, ev.type == KeyPress);
        break;
      case FocusOut:
        OnFocusOut(ev.xfocus);
        break;
      case ConfigureNotify:
        originKnown = false;
        break;
      case ReparentNotify:
        WatchAncestors();  // a window manager framed an ancestor
        break;
      default:
        break;
    }
  }
};

CX11WindowHost::CX11WindowHost(std::unique_ptr<SImpl> impl) : m(std::move(impl)) {
  m->owner = this;
  LiveHosts().push_back(m.get());
  AddDialogOwner(m.get());
}

void CX11WindowHost::ReleaseAllPointerGrabs() {
  for (SImpl* host : LiveHosts()) {
    if (host->lost) continue;
    host->grabbed = false;
    XUngrabPointer(host->display, CurrentTime);
    XSync(host->display, False);  // the server has let go before anyone else asks
    host->CatchQueued();
  }
}

std::unique_ptr<CX11WindowHost> CX11WindowHost::Create(uint64_t parentWindow, int32_t width, int32_t height,
                                                       const char* displayName) {
  if (width < 0 || height < 0 || parentWindow == 0) return nullptr;
  Display* display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
  if (!display) return nullptr;
  auto impl = std::make_unique<SImpl>();
  TrapErrorsOf(display, [i = impl.get()] { i->OnLost(); });
  impl->display = display;
  impl->parent = static_cast<Window>(parentWindow);
  std::unique_ptr<CX11WindowHost> host(new CX11WindowHost(std::move(impl)));
  SImpl& m = *host->m;

  XWindowAttributes parentAttributes;
  const bool parentOk = XGetWindowAttributes(display, m.parent, &parentAttributes) != 0;
  if (!parentOk || Failed(display)) return nullptr;
  m.root = parentAttributes.root;
  m.SetSize(width, height);
  const int screen = XScreenNumberOfScreen(parentAttributes.screen);
  if (!ChooseX11Visual(display, screen, &m.visual)) {
    fprintf(stderr, "pocketVERSAL: the editor cannot draw on this screen: it has no true-colour visual\n");
    return nullptr;
  }
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // the window is all ours to paint
  attributes.border_pixel = 0;          // a window of another depth than its parent's needs a border of its own
  // The window takes the visual its image is made for, not the parent's.
  attributes.colormap = m.visual.visual == DefaultVisual(display, screen)
                            ? DefaultColormap(display, screen)
                            : XCreateColormap(display, RootWindow(display, screen), m.visual.visual, AllocNone);
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                          KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
  m.window = XCreateWindow(display, m.parent, 0, 0, static_cast<unsigned>(std::max(1, m.width)),
                           static_cast<unsigned>(std::max(1, m.height)), 0, m.visual.depth, InputOutput,
                           m.visual.visual, CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  if (Failed(display)) m.window = 0;
  if (!m.window) return nullptr;
  m.gc = XCreateGC(display, m.window, 0, nullptr);
  m.xdnd = std::make_unique<CX11Xdnd>(display, m.window, [impl = &m] { impl->CatchQueued(); });
  m.shmOffered = XShmQueryExtension(display) == True;
  if (!m.gc || !m.MakeImage()) return nullptr;
  // Held keys repeat as presses alone, so that a release is never taken for
  // part of a repeat.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  XMapWindow(display, m.window);
  m.WatchAncestors();
  if (Failed(display)) return nullptr;
  // Removed with the host; the weak handle keeps a call already under way
  // from reaching a host destroyed meanwhile.
  m.readWatch = AddReadWatch(ConnectionNumber(display), [h = host.get(), alive = std::weak_ptr<bool>(m.alive)] {
    const std::shared_ptr<bool> live = alive.lock();
    if (live && *live) h->DispatchEvents();
  });
  m.CatchQueued();
  return host;
}

CX11WindowHost::~CX11WindowHost() {
  if (!m) return;
  LiveHosts().erase(std::find(LiveHosts().begin(), LiveHosts().end(), m.get()));
  RemoveDialogOwner(m.get());
  *m->alive = false;
  // Menus and alerts our events opened end now, and their grabs with them;
  // the handlers they return to find the host gone.
  if (m->dispatchDepth != SImpl::kNotDispatching) EndModalRunsFrom(m->dispatchDepth);
  if (m->catchTimer) RemoveTimer(m->catchTimer);
  if (m->readWatch) RemoveReadWatch(m->readWatch);
  for (uint64_t t : m->timers) RemoveTimer(t);
  Display* display = m->display;
  if (!display) return;
  m->ReleaseImage();
  // On a lost connection the requests go nowhere; the library's memory is freed all the same.
  if (m->grabbed) XUngrabPointer(display, CurrentTime);
  for (const auto& [id, cursor] : m->cursors) XFreeCursor(display, cursor);
  if (m->gc) XFreeGC(display, m->gc);
  if (m->window && !m->lost) XDestroyWindow(display, m->window);
  if (!m->lost) Failed(display);  // the parent may have taken the window with it
  CloseTrapped(display);
}

void CX11WindowHost::Withdraw() {
  if (m->dispatchDepth != SImpl::kNotDispatching) EndModalRunsFrom(m->dispatchDepth);
  if (m->withdrawn || m->lost) return;
  m->withdrawn = true;
  DropKeyFocus();
  ReleasePointer();
  XUnmapWindow(m->display, m->window);
  XReparentWindow(m->display, m->window, DefaultRootWindow(m->display), 0, 0);
  Failed(m->display);  // the host's window may be gone already
}

bool CX11WindowHost::Reattach(uint64_t parentWindow) {
  if (m->lost || parentWindow == 0) return false;
  XReparentWindow(m->display, m->window, static_cast<Window>(parentWindow), 0, 0);
  XMapWindow(m->display, m->window);
  if (Failed(m->display)) return false;
  m->parent = static_cast<Window>(parentWindow);
  m->withdrawn = false;
  m->WatchAncestors();
  return true;
}

uint64_t CX11WindowHost::WindowId() const { return m->window; }

bool CX11WindowHost::UsesSharedMemory() const { return m->shm.shmaddr != nullptr; }

int32_t CX11WindowHost::DispatchEvents() {
  int32_t handled = 0;
  const std::shared_ptr<bool> alive = m->alive;
  SImpl* const impl = m.get();
  const bool outermost = impl->dispatchDepth == SImpl::kNotDispatching;
  if (outermost) impl->dispatchDepth = ModalDepth();
  // A pass inside a handler's nested run (a menu a press opened) keeps the
  // input of the pass it runs in: what that handler changes once the menu
  // returns goes out at the end of its own pass.
  const bool outerInput = impl->inputHandled;
  impl->inputHandled = false;
  while (!impl->lost && handled < kEventsPerTurn && XPending(impl->display) > 0) {
    XEvent ev;
    XNextEvent(impl->display, &ev);
    impl->Handle(ev);
    ++handled;
    if (!*alive) return handled;  // a handler closed us: nothing of ours is left
  }
  // Everything that arrived together is handled: its changes go out at once.
  if (impl->inputHandled && impl->pointerTarget) {
    impl->inputHandled = false;
    impl->pointerTarget->OnHostInputHandled();
    if (!*alive) return handled;
  }
  impl->inputHandled = outerInput;
  if (outermost) impl->dispatchDepth = SImpl::kNotDispatching;
  // Errors of requests already answered are of no use any more.
  ForgetErrorsOf(impl->display);
  impl->CatchQueued();
  return handled;
}

int32_t CX11WindowHost::ClientWidth() const { return m->width; }
int32_t CX11WindowHost::ClientHeight() const { return m->height; }

int32_t CX11WindowHost::ClientLeft() const {
  const int32_t x = m->Origin().x;
  m->CatchQueued();
  return x;
}
int32_t CX11WindowHost::ClientTop() const {
  const int32_t y = m->Origin().y;
  m->CatchQueued();
  return y;
}

bool CX11WindowHost::Resize(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return false;
  if (m->lost) return false;
  m->SetSize(width, height);
  XResizeWindow(m->display, m->window, static_cast<unsigned>(std::max(1, m->width)),
                static_cast<unsigned>(std::max(1, m->height)));
  const bool ok = m->MakeImage();
  XFlush(m->display);
  m->CatchQueued();
  return ok;
}

SPixelBuffer CX11WindowHost::Surface() {
  m->AwaitUploads();
  m->CatchQueued();
  SPixelBuffer b;
  b.pixels = m->surface;
  b.width = m->width;
  b.height = m->height;
  b.rowBytes = m->width * 4;
  b.premultiplied = true;
  return b;
}

void CX11WindowHost::Present() { PresentRects({{0, 0, m->width, m->height}}); }

void CX11WindowHost::PresentRects(const std::vector<SPresentRect>& rects) {
  if (m->lost) return;
  for (const SPresentRect& r : rects) m->Blit(r.x, r.y, r.width, r.height);
  // No waiting here: the next Surface waits, if the server is still reading.
  XFlush(m->display);
  m->CatchQueued();
}

void CX11WindowHost::SetCursor(int32_t themeCursor) {
  if (m->lost || themeCursor < 0 || themeCursor >= static_cast<int32_t>(std::size(kThemeCursors))) return;
  Cursor& cursor = m->cursors[themeCursor];
  if (!cursor) cursor = XCreateFontCursor(m->display, kThemeCursors[themeCursor]);
  XDefineCursor(m->display, m->window, cursor);
  XFlush(m->display);
  m->CatchQueued();
}

void CX11WindowHost::GrabPointer() {
  if (m->lost) return;
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  m->grabbed = XGrabPointer(m->display, m->window, False, mask, GrabModeAsync, GrabModeAsync, None, None,
                            CurrentTime) == GrabSuccess;
  m->CatchQueued();
}

void CX11WindowHost::ReleasePointer() {
  if (!m->grabbed) return;
  m->grabbed = false;
  XUngrabPointer(m->display, CurrentTime);
  XFlush(m->display);
  m->CatchQueued();
}

void CX11WindowHost::GetPointer(int32_t* x, int32_t* y) const {
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned state = 0;
  if (!m->lost) XQueryPointer(m->display, m->window, &root, &child, &rx, &ry, &wx, &wy, &state);
  m->CatchQueued();
  if (x) *x = rx;
  if (y) *y = ry;
}

void CX11WindowHost::SetPointerTarget(IHostPointerTarget* target) { m->pointerTarget = target; }

uint64_t CX11WindowHost::StartTimer(uint32_t intervalMs, std::function<void()> callback) {
  const uint64_t interval = static_cast<uint64_t>(intervalMs) * 1000u;
  const uint64_t ref = AddTimer(interval, interval, [cb = std::move(callback)](uint64_t) { cb(); });
  m->timers.push_back(ref);
  return ref;
}

void CX11WindowHost::StopTimer(uint64_t timer) {
  const auto it = std::find(m->timers.begin(), m->timers.end(), timer);
  if (it == m->timers.end()) return;
  m->timers.erase(it);
  RemoveTimer(timer);
}

void CX11WindowHost::SetKeyTarget(IHostKeyTarget* target) {
  if (target == m->keyTarget) return;
  DropKeyFocus();
  m->keyTarget = target;
}

bool CX11WindowHost::TakeKeyFocus() {
  if (!m->keyTarget || m->lost || !m->FocusWindow()) return false;
  if (!m->focused) {
    m->focused = true;
    m->keyTarget->OnHostKeyFocus(true);
  }
  return true;
}

void CX11WindowHost::DropKeyFocus() {
  if (!m->keyTarget || !m->focused) return;
  if (m->lost) return m->LoseFocus();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(m->display, &focus, &revert);
  if (focus == m->window) XSetInputFocus(m->display, m->parent, RevertToParent, CurrentTime);
  Failed(m->display);
  m->CatchQueued();
  m->LoseFocus();
}

bool CX11WindowHost::HasKeyFocus() const { return m->keyTarget && m->focused; }

bool CX11WindowHost::SetDragReceiver(IHostDragReceiver* receiver) {
  if (m->lost) return false;
  m->xdnd->SetReceiver(receiver);
  return true;
}

void CX11WindowHost::SetDropAction(int32_t action) { m->xdnd->SetDropAction(action); }

int32_t CX11WindowHost::TrackDrag(const SHostDrag& drag, const SImage&, int32_t, int32_t) {
  if (m->lost) return kHostDropNone;
  // The drag's own grab takes the place of the press's and the editor's.
  m->grabbed = false;
  const bool sending = m->xdnd->BeginSend(drag);
  m->CatchQueued();
  if (!sending) return kHostDropNone;
  SImpl* const impl = m.get();
  const std::shared_ptr<bool> alive = m->alive;
  const uint64_t run = reinterpret_cast<uint64_t>(impl->xdnd.get());
  // A receiver that never answers the drop is given up after a while.
  int waited = 0;
  const uint64_t watch = AddTimer(0, kDragWatchMicros, [&, alive](uint64_t) {
    if (*alive && !impl->lost && impl->xdnd->WaitingForAnswer() && ++waited > kDropAnswerTicks) {
      impl->xdnd->GiveUpWaiting();
    }
    if (!*alive || impl->lost || impl->xdnd->SendDone()) EndModal(run);
  });
  RunModal(run);
  RemoveTimer(watch);
  if (!*alive || impl->lost) return kHostDropNone;
  return impl->xdnd->EndSend();
}

}  // namespace platform

/*
 * Shows a pop-up menu in windows of its own and runs it to a choice over a separate X connection.
 * Track builds a menu tracker, which holds the menu's state, makes a window for each panel, grabs
 * the input and enters a modal run. A repeating timer feeds X events to the tracker, redraws when
 * the tracker's revision changes and ends the run once the tracker is done. Losing the display
 * sets a flag, and Track then returns an empty choice.
 */
#include "platform/X11MenuPresenter.h"

#include "platform/MenuTracker.h"
#include "platform/RunLoop.h"
#include "platform/X11ErrorTrap.h"
#include "platform/X11Keys.h"
#include "platform/X11WindowHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

constexpr uint64_t kMenuPumpMicros = 4000;

}  // namespace

struct CX11MenuPresenter::SImpl {
  Display* display = nullptr;
  bool lost = false;  // the display went away
  Visual* visual = nullptr;
  int depth = 0;
  // Track calls in progress. Added to the object's address, it gives each its own modal run id:
  // address + 1 for the outer menu, address + 2 for one nested in it.
  uint64_t runs = 0;

  // One window per open panel, with the pixels it shows.
  struct SWindow {
    Window window = 0;
    // Kept after drawing so that an Expose is answered without asking the tracker to paint again.
    std::vector<uint32_t> pixels;
    int32_t left = 0, top = 0, width = 0, height = 0;
  };

  Window MakeWindow(const CMenuTracker::SPanel& p) {
    // A window manager leaves override-redirect windows where they are put. Without a background
    // the server does not clear the window before the pixels arrive, which would flicker. Depth
    // and visual come from the root, matching the ones Show makes its images with.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixmap = None;
    a.save_under = True;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    const Window w = XCreateWindow(display, DefaultRootWindow(display), p.left, p.top,
                                   static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixmap | CWSaveUnder | CWEventMask, &a);
    XMapRaised(display, w);
    return w;
  }

  // Takes the pointer for the menu. A press in one of our windows holds it
  // on the window's connection until the release: that grab is passed over.
  bool GrabPointer(Window grab) {
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // With owner_events False, pointer events are reported against the grab window even over
    // another panel, which is why Handle reads root coordinates.
    const auto take = [&] {
      return XGrabPointer(display, grab, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
             GrabSuccess;
    };
    if (take()) return true;
    CX11WindowHost::ReleaseAllPointerGrabs();
    return take();
  }

  void Show(SWindow& w) {
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(w.pixels.data()), static_cast<unsigned>(w.width),
                                 static_cast<unsigned>(w.height), 32, w.width * 4);
    if (!image) return;
    GC gc = XCreateGC(display, w.window, 0, nullptr);
    XPutImage(display, w.window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w.width),
              static_cast<unsigned>(w.height));
    XFreeGC(display, gc);
    // XDestroyImage would otherwise free the vector's buffer.
    image->data = nullptr;  // the pixels are ours
    XDestroyImage(image);
  }

  // Makes the windows match the tracker's panels and repaints them.
  void Sync(const CMenuTracker& tracker, std::vector<SWindow>& windows) {
    const auto& panels = tracker.Panels();
    while (windows.size() > panels.size()) {
      XDestroyWindow(display, windows.back().window);
      windows.pop_back();
    }
    for (size_t i = 0; i < panels.size(); ++i) {
      const CMenuTracker::SPanel& p = panels[i];
      if (i < windows.size() && (windows[i].left != p.left || windows[i].top != p.top ||
                                 windows[i].width != p.width || windows[i].height != p.height)) {
        XDestroyWindow(display, windows[i].window);
        windows.resize(i);
      }
      if (i == windows.size()) windows.push_back({MakeWindow(p), {}, p.left, p.top, p.width, p.height});
      SWindow& w = windows[i];
      // One 32-bit word per pixel: a 200 by 100 panel takes 20,000 words, with rows 800 bytes
      // apart. Starting from zero leaves no pixels of the previous painting.
      w.pixels.assign(static_cast<size_t>(w.width) * static_cast<size_t>(w.height), 0u);
      tracker.Paint(i, {w.pixels.data(), w.width, w.height, w.width * 4, true});
      Show(w);
    }
    XFlush(display);
  }

  void Handle(XEvent& ev, CMenuTracker& tracker, std::vector<SWindow>& windows) {
    SHostPointerEvent e;
    switch (ev.type) {
      case Expose:
        for (SWindow& w : windows) {
          if (w.window == ev.xexpose.window) Show(w);
        }
        return;
      case ButtonPress:
      case ButtonRelease:
        if (ev.xbutton.button == Button4 || ev.xbutton.button == Button5) {
          // A wheel notch arrives as a press and a release; counting both would scroll twice.
          if (ev.type == ButtonRelease) return;
          e.kind = EHostPointerEvent::kWheel;
          e.axis = 1;
          e.delta = ev.xbutton.button == Button4 ? 1 : -1;
          e.x = ev.xbutton.x_root;
          e.y = ev.xbutton.y_root;
          break;
        }
        if (ev.xbutton.button > Button3) return;
        e.kind = ev.type == ButtonPress ? EHostPointerEvent::kDown : EHostPointerEvent::kUp;
        e.x = ev.xbutton.x_root;
        e.y = ev.xbutton.y_root;
        break;
      case MotionNotify:
        e.kind = EHostPointerEvent::kMoved;
        e.x = ev.xmotion.x_root;
        e.y = ev.xmotion.y_root;
        break;
      case KeyPress:
        // Index 0 is the unshifted keysym, so Shift changes nothing here. Keys the table does not
        // name reach the tracker as -1.
        tracker.Key(X11Key(XLookupKeysym(&ev.xkey, 0)).keyCode);
        return;
      default:
        return;
    }
    tracker.Pointer(e);
  }
};

CX11MenuPresenter::CX11MenuPresenter(std::unique_ptr<SImpl> impl) : m(std::move(impl)) {}

std::unique_ptr<CX11MenuPresenter> CX11MenuPresenter::Create(const char* displayName) {
  Display* display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
  if (!display) return nullptr;
  auto impl = std::make_unique<SImpl>();
  // The callback holds the address of the SImpl, which stays the same when the unique_ptr moves
  // into the presenter.
  TrapErrorsOf(display, [i = impl.get()] { i->lost = true; });
  impl->display = display;
  const int screen = DefaultScreen(display);
  impl->visual = DefaultVisual(display, screen);
  impl->depth = DefaultDepth(display, screen);
  // Built before the screen is checked, so that returning null below closes the connection through
  // the destructor.
  std::unique_ptr<CX11MenuPresenter> presenter(new CX11MenuPresenter(std::move(impl)));
  const Visual* v = presenter->m->visual;
  // Our pixels are 0x00RRGGBB words; other screens would need a conversion.
  if (presenter->m->depth < 24 || v->c_class != TrueColor || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF) {
    return nullptr;
  }
  return presenter;
}

CX11MenuPresenter::~CX11MenuPresenter() {
  if (!m || !m->display) return;
  // Runs before m is destroyed, so if closing finds the connection broken, the callback still
  // writes to a live flag.
  CloseTrapped(m->display);
}

bool CX11MenuPresenter::Lost() const { return m->lost; }

SPopupChoice CX11MenuPresenter::Track(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem) {
  if (m->lost) return {};
  Display* display = m->display;
  const int screen = DefaultScreen(display);
  CMenuTracker tracker(menu, x, y, anchorItem, DisplayWidth(display, screen), DisplayHeight(display, screen));
  std::vector<SImpl::SWindow> windows;
  m->Sync(tracker, windows);
  uint32_t shown = tracker.Revision();
  // Sync has already asked for this window to be mapped, which must come first: X refuses a grab
  // on a window that is not viewable.
  const Window grab = windows.front().window;
  const bool pointer = m->GrabPointer(grab);
  // A refused keyboard is tolerated, since the menu can still be used with the pointer.
  const bool keyboard = XGrabKeyboard(display, grab, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  // Without the pointer a click outside could never close the menu.
  if (!pointer) {
    fprintf(stderr, "pocketVERSAL menu: the pointer cannot be taken, nothing chosen\n");
    tracker.Dismiss();
  }

  bool holding = true;
  const auto release = [&] {
    if (!holding) return;
    holding = false;
    if (pointer) XUngrabPointer(display, CurrentTime);
    if (keyboard) XUngrabKeyboard(display, CurrentTime);
    for (const SImpl::SWindow& w : windows) XDestroyWindow(display, w.window);
    windows.clear();
    // The round trip makes the server carry out the ungrabs before anything else goes on; False
    // keeps the queued events.
    XSync(display, False);
  };

  // Nested menus (a timer that tracks another menu) each have their own run.
  const uint64_t run = reinterpret_cast<uint64_t>(this) + ++m->runs;
  const uint64_t pump = AddTimer(0, kMenuPumpMicros, [&](uint64_t) {
    // Reading stops at the decision, so a later click cannot reach the tracker.
    while (!tracker.Done() && !m->lost && XPending(display) > 0) {
      XEvent ev;
      XNextEvent(display, &ev);
      m->Handle(ev, tracker, windows);
    }
    if (m->lost) tracker.Dismiss();
    tracker.Tick();
    if (tracker.Revision() != shown && !tracker.Done()) {
      shown = tracker.Revision();
      m->Sync(tracker, windows);
    }
    if (tracker.Done()) EndModal(run);
  });
  // Whatever opens a run of its own meanwhile (a question an instrument's
  // notice asks, another menu) could never be answered while the menu holds
  // the pointer and the keyboard: the menu ends first, nothing chosen.
  RunModalGivingWay(run, [&] {
    // Timers keep running during the run that starts next, so the pump must go before the windows
    // it draws on.
    RemoveTimer(pump);
    tracker.Dismiss();
    if (!m->lost) release();
  });
  RemoveTimer(pump);
  --m->runs;
  // The server dropped the windows and grabs with the connection, so nothing is left to release.
  if (m->lost) return {};

  release();
  // What came after the decision belongs to no menu.
  while (XPending(display) > 0) {
    XEvent ev;
    XNextEvent(display, &ev);
  }
  return tracker.Choice();
}

}  // namespace platform

/*
 * Puts up a top-level X window with a menu strip along its top and a child window for the content
 * below it. Create opens a display connection of its own and hands its descriptor to the run loop,
 * whose watch calls DispatchEvents; that passes each event to SImpl::Handle, which repaints the
 * strip, follows moves or opens a menu. Calls that wait for a server reply can leave events in
 * Xlib's queue, so they end by queueing another dispatch. Close and command handlers are deferred
 * until no handler runs, guarded by the shared alive flag, because they may destroy the window.
 * Once lost is set, drawing and window requests are skipped.
 */
#include "platform/X11TopLevelWindow.h"

#include "platform/CairoColour.h"
#include "platform/PopupMenu.h"
#include "platform/RunLoop.h"
#include "platform/X11DialogOwner.h"
#include "platform/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The strip's colours: dark text on a light strip (contrast about 15:1), and
// the open menu's title light on a dark blue (about 6.7:1).
constexpr uint32_t kTopLevelStripColour = 0xE6E6E6;
constexpr uint32_t kTopLevelStripEdgeColour = 0xA0A0A0;
constexpr uint32_t kTopLevelTitleColour = 0x1A1A1A;
constexpr uint32_t kTopLevelOpenTitleBackColour = 0x2F5597;
constexpr uint32_t kTopLevelOpenTitleColour = 0xFFFFFF;
// Fills the content window until something is drawn into it.
constexpr uint32_t kTopLevelContentColour = 0x303030;
// Layout measures and PaintStrip draws with this same font and size; if they differed, the titles
// would no longer fit their click ranges.
constexpr double kTopLevelStripFontSize = 13.0;
constexpr int32_t kTopLevelTitlePadding = 10;

}  // namespace

// Holds the window's state and handles its events. It stays at one heap address for the window's
// whole life, which the error trap and the dialog owner list rely on, as both keep a raw pointer
// to it.
struct CX11TopLevelWindow::SImpl final : IX11DialogOwner {
  // A title's span in pixels from the window's left edge, padding included. titles runs parallel
  // to menus, index for index, and Layout rebuilds it whenever the menus change.
  struct STitle {
    int32_t left = 0, width = 0;
  };

  Display* display = nullptr;
  Window window = 0;
  Window content = 0;
  Atom protocols = 0, deleteWindow = 0, frameExtents = 0, netWmName = 0, utf8 = 0;
  uint64_t watch = 0;
  // Set by the error trap's callback and never cleared; the connection must not be used for
  // requests after that.
  bool lost = false;
  bool shown = false;
  bool locked = false;
  bool centred = false;  // placed by Centre, and not moved since
  std::string title;
  int32_t contentWidth = 0, contentHeight = 0;
  int32_t x = 0, y = 0;  // the client area on the screen
  std::vector<SMenuDefinition> menus;
  std::vector<STitle> titles;
  // Index of the menu now open, whose title is drawn highlighted; -1 when none is.
  int32_t openMenu = -1;
  std::function<void()> onClose;
  std::function<void(uint32_t)> onCommand;
  // The callbacks run from the loop once no handler runs, and only while the
  // window still lives.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // Shown, the window owns the dialogs of the process while it stands in
  // front of the others of ours; a window manager may not have shown it yet.
  Display* OwnerDisplay() const override { return lost ? nullptr : display; }
  uint64_t OwnerWindow() const override { return window; }
  bool OwnerIsTopLevel() const override { return true; }
  bool OwnerShown() const override { return shown; }
  void OwnerAsked() override { DispatchQueuedLater(); }

  // Without menus the strip takes no room: the content starts at 0 and no press can land in the
  // strip.
  int32_t StripHeight() const { return menus.empty() ? 0 : kMenuStripHeight; }
  int32_t WindowHeight() const { return contentHeight + StripHeight(); }

  // Places the titles side by side. The 1x1 surface is only there to measure text with. An advance
  // of 31.4 rounds to 31 and gets 10 of padding on each side, so the first title spans 0 to 51 and
  // the next starts at 51.
  void Layout() {
    titles.clear();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kTopLevelStripFontSize);
    int32_t left = 0;
    for (const SMenuDefinition& menu : menus) {
      cairo_text_extents_t e;
      cairo_text_extents(cr, menu.title.c_str(), &e);
      const int32_t width = static_cast<int32_t>(e.x_advance + 0.5) + 2 * kTopLevelTitlePadding;
      titles.push_back({left, width});
      left += width;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }

  void SizeHints() {
    XSizeHints* hints = XAllocSizeHints();
    // The view keeps its size; a move puts the client area itself where asked.
    hints->flags = PMinSize | PMaxSize | PPosition | USPosition | PWinGravity;
    // Equal minimum and maximum sizes tell the window manager that the user may not resize the
    // window.
    hints->min_width = hints->max_width = contentWidth;
    hints->min_height = hints->max_height = WindowHeight();
    hints->x = x;
    hints->y = y;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }

  // Brings the window in line with changed menus or content size. The hints go out before the
  // resize, since a window manager that still held the old fixed size could refuse the new one.
  void ApplySize() {
    if (lost) return;
    Layout();
    SizeHints();
    XResizeWindow(display, window, static_cast<unsigned>(contentWidth), static_cast<unsigned>(WindowHeight()));
    XMoveResizeWindow(display, content, 0, StripHeight(), static_cast<unsigned>(contentWidth),
                      static_cast<unsigned>(contentHeight));
    PaintStrip();
    XFlush(display);
  }

  // Draws the whole strip into memory and sends it in one go, so no half-drawn state shows. The
  // bottom row is the edge line, which is why titles and highlight use height - 1.
  void PaintStrip() {
    const int32_t height = StripHeight();
    if (lost || height == 0 || contentWidth < 1) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(contentWidth) * height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, contentWidth, height, contentWidth * 4);
    cairo_t* cr = cairo_create(surface);
    SetCairoColour(cr, kTopLevelStripColour);
    cairo_paint(cr);
    SetCairoColour(cr, kTopLevelStripEdgeColour);
    cairo_rectangle(cr, 0, height - 1, contentWidth, 1);
    cairo_fill(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kTopLevelStripFontSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // Centres the font's ascent and descent in the rows above the edge. With height 23, ascent 12
    // and descent 3 the baseline is 15.5, so the text spans 3.5 to 18.5 of 22 rows.
    const double baseline = (height - 1 + font.ascent - font.descent) / 2.0;
    for (size_t i = 0; i < titles.size(); ++i) {
      const bool open = static_cast<int32_t>(i) == openMenu;
      if (open) {
        SetCairoColour(cr, kTopLevelOpenTitleBackColour);
        cairo_rectangle(cr, titles[i].left, 0, titles[i].width, height - 1);
        cairo_fill(cr);
      }
      SetCairoColour(cr, open ? kTopLevelOpenTitleColour : kTopLevelTitleColour);
      cairo_move_to(cr, titles[i].left + kTopLevelTitlePadding, baseline);
      cairo_show_text(cr, menus[i].title.c_str());
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, and the pixels are read directly below.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    XImage* image = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(contentWidth),
                                 static_cast<unsigned>(height), 32, contentWidth * 4);
    if (image == nullptr) return;
    GC gc = XCreateGC(display, window, 0, nullptr);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(contentWidth),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    image->data = nullptr;  // the pixels are ours
    XDestroyImage(image);
    XFlush(display);
  }

  // A reply waited for reads the events that came before it into the
  // library's queue, where the descriptor's watch never sees them: they are
  // handled on the loop's next turn.
  std::function<void()> dispatch;  // the owner's DispatchEvents
  // Keeps at most one dispatch waiting, however many replies are read before the loop's next turn.
  bool dispatchQueued = false;
  void DispatchQueuedLater() {
    // QueuedAlready counts only what Xlib has already read; it neither flushes nor reads the
    // connection.
    if (lost || dispatchQueued || XEventsQueued(display, QueuedAlready) == 0) return;
    dispatchQueued = true;
    Defer([this] {
      // Cleared before the dispatch, because events handled there may queue another one or destroy
      // this object.
      dispatchQueued = false;
      dispatch();
    });
  }

  // The work captures the alive flag by value, so the flag outlives this object and the check is
  // valid even after the window has gone.
  void Defer(std::function<void()> work) {
    DeferUntilNoHandlerRuns([alive = alive, work = std::move(work)] {
      if (*alive) work();
    });
  }

  // Asks the server for the client area's place on the screen. A window manager's frame may be the
  // window's parent, so coordinates relative to the parent would not do. The call waits for a
  // reply and may queue events.
  void ClientPosition(int32_t* outX, int32_t* outY) {
    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
    *outX = rx;
    *outY = ry;
  }

  // Takes note of a move by the user or the window manager, or undoes it when locked. MoveTo
  // stores its target first, so the event from our own move finds no difference and leaves centred
  // set.
  void OnConfigure() {
    int32_t nowX = 0, nowY = 0;
    ClientPosition(&nowX, &nowY);
    if (locked && (nowX != x || nowY != y)) {
      XMoveWindow(display, window, x, y);
      XFlush(display);
      return;
    }
    if (!locked && (nowX != x || nowY != y)) {
      x = nowX;
      y = nowY;
      centred = false;
    }
  }

  std::function<void()> centre;  // the owner's Centre

  // Shows the menu under its title and waits for the choice. The items are copied into popup
  // first, so menus may be replaced while it is open. The window itself may be destroyed during
  // TrackMenu, hence the check before any member is touched again.
  void OpenMenu(size_t index, Time time) {
    // The press's own grab of the pointer goes, so that the menu can take it.
    XUngrabPointer(display, time);
    XFlush(display);
    SPopupMenu popup;
    // Ids start at 1: the first menu, index 0, gets 1.
    popup.id = static_cast<int32_t>(index) + 1;
    for (const SMenuItem& item : menus[index].items) {
      SPopupItem entry;
      // An item whose text is "-" becomes a separator, with no text and never enabled.
      entry.separator = item.text == "-";
      entry.text = entry.separator ? std::string() : item.text;
      entry.enabled = item.enabled && !entry.separator;
      entry.checked = item.checked;
      entry.refCon = item.commandId;
      popup.items.push_back(std::move(entry));
    }
    // The popup is placed in screen coordinates: with the client area at 100 and the title's left
    // at 51, it opens at 151.
    int32_t left = 0, top = 0;
    ClientPosition(&left, &top);
    openMenu = static_cast<int32_t>(index);
    PaintStrip();
    const std::shared_ptr<bool> stillAlive = alive;
    const SPopupChoice choice = TrackMenu(popup, left + titles[index].left, top + StripHeight(), -1);
    if (!*stillAlive) return;
    openMenu = -1;
    PaintStrip();
    if (!choice.Chosen()) return;
    // Read now, while popup still exists; the deferred work below carries only the number.
    const uint32_t command = choice.menu->items[static_cast<size_t>(choice.item)].refCon;
    Defer([this, command] {
      if (onCommand) onCommand(command);
    });
  }

  // Handles one event; false when the window went away meanwhile.
  bool Handle(XEvent& ev) {
    switch (ev.type) {
      case Expose:
        // Exposures come in runs that count down to 0. The strip is painted whole, so once at the
        // end of the run is enough.
        if (ev.xexpose.window == window && ev.xexpose.count == 0) PaintStrip();
        return true;
      case ConfigureNotify:
        if (ev.xconfigure.window == window) OnConfigure();
        return true;
      case PropertyNotify:
        // The window manager framed the window: its title bar now counts.
        if (ev.xproperty.window == window && ev.xproperty.atom == frameExtents && centred) centre();
        return true;
      case MapNotify:
        // Follows the server's view, so shown stays right when the window manager maps or unmaps
        // the window itself.
        if (ev.xmap.window == window) shown = true;
        return true;
      case UnmapNotify:
        if (ev.xunmap.window == window) shown = false;
        return true;
      case ButtonPress:
        // The content window selects no button events, so presses there can reach this window too,
        // in its own coordinates; the test on y keeps them from opening menus.
        if (ev.xbutton.window == window && ev.xbutton.button == Button1 && ev.xbutton.y < StripHeight()) {
          for (size_t i = 0; i < titles.size(); ++i) {
            // The right edge is excluded, so with titles at 0 to 51 and from 51 on, a press at 51
            // belongs to the second alone.
            if (ev.xbutton.x >= titles[i].left && ev.xbutton.x < titles[i].left + titles[i].width) {
              // A copy of the pointer, since the member goes away with the window if the menu's
              // loop destroys it.
              const std::shared_ptr<bool> stillAlive = alive;
              OpenMenu(i, ev.xbutton.time);
              return *stillAlive;
            }
          }
        }
        return true;
      case ClientMessage:
        // The window manager's close button only sends this message. The window stays until the
        // close handler acts on it.
        if (ev.xclient.window == window && ev.xclient.message_type == protocols &&
            static_cast<Atom>(ev.xclient.data.l[0]) == deleteWindow) {
          Defer([this] {
            if (onClose) onClose();
          });
        }
        return true;
      default:
        return true;
    }
  }
};

CX11TopLevelWindow::CX11TopLevelWindow(std::unique_ptr<SImpl> impl) : m(std::move(impl)) {
  AddDialogOwner(m.get());
}

// Returns null for a content size below 1, a display that cannot be opened or a screen with
// another pixel layout. The window is created unmapped; Show brings it up.
std::unique_ptr<CX11TopLevelWindow> CX11TopLevelWindow::Create(const std::string& title, int32_t contentWidth,
                                                               int32_t contentHeight,
                                                               std::vector<SMenuDefinition> menus,
                                                               const char* displayName) {
  if (contentWidth < 1 || contentHeight < 1) return nullptr;
  // A null or empty name becomes null, for which Xlib takes the DISPLAY environment variable.
  Display* display = XOpenDisplay(displayName != nullptr && *displayName != 0 ? displayName : nullptr);
  if (display == nullptr) return nullptr;
  const int screen = DefaultScreen(display);
  const Visual* v = DefaultVisual(display, screen);
  // The strip is drawn as 0x00RRGGBB words, which such a screen takes as they are.
  if (DefaultDepth(display, screen) < 24 || v->c_class != TrueColor || v->red_mask != 0xFF0000 ||
      v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
    XCloseDisplay(display);
    return nullptr;
  }
  auto impl = std::make_unique<SImpl>();
  SImpl* s = impl.get();
  // Installed before the first request, so that errors from creating the window are caught as
  // well.
  TrapErrorsOf(display, [s] { s->lost = true; });
  s->display = display;
  s->title = title;
  s->contentWidth = contentWidth;
  s->contentHeight = contentHeight;
  s->menus = std::move(menus);
  s->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  s->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  s->frameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  s->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  s->utf8 = XInternAtom(display, "UTF8_STRING", False);

  XSetWindowAttributes a{};
  a.background_pixel = kTopLevelStripColour;
  // Exposure repaints the strip, structure events report moves and mapping, button presses open
  // menus, and property changes tell when the frame's extents become known.
  a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | PropertyChangeMask;
  s->window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(contentWidth),
                            static_cast<unsigned>(s->WindowHeight()), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWEventMask, &a);
  XSetWindowAttributes c{};
  c.background_pixel = kTopLevelContentColour;
  s->content = XCreateWindow(display, s->window, 0, s->StripHeight(), static_cast<unsigned>(contentWidth),
                             static_cast<unsigned>(contentHeight), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWBackPixel, &c);
  // Mapped once here; it becomes visible only along with its parent.
  XMapWindow(display, s->content);
  XSetWMProtocols(display, s->window, &s->deleteWindow, 1);
  std::unique_ptr<CX11TopLevelWindow> window(new CX11TopLevelWindow(std::move(impl)));
  window->SetTitle(title);
  // The raw pointers in these callbacks are sound because SImpl, which stores them, is owned by
  // the window they point to.
  s->centre = [w = window.get()] { w->Centre(); };
  s->dispatch = [w = window.get()] { w->DispatchEvents(); };
  s->Layout();
  s->SizeHints();
  // Waits until the server has handled the requests so far. Events read on the way are picked up
  // by DispatchQueuedLater below.
  XSync(display, False);
  s->watch = AddReadWatch(ConnectionNumber(display), [w = window.get()] { w->DispatchEvents(); });
  s->DispatchQueuedLater();
  return window;
}

// The order matters: the owner list and the deferred work let go of SImpl first, then the watch
// goes while its descriptor is still open, and the connection is closed last, even when lost.
CX11TopLevelWindow::~CX11TopLevelWindow() {
  RemoveDialogOwner(m.get());
  *m->alive = false;
  if (m->watch != 0) RemoveReadWatch(m->watch);
  if (!m->lost) {
    XDestroyWindow(m->display, m->window);
    XSync(m->display, False);
  }
  CloseTrapped(m->display);
}

uint64_t CX11TopLevelWindow::WindowId() const { return m->window; }
uint64_t CX11TopLevelWindow::ContentWindowId() const { return m->content; }

// Sets both the old name property and the UTF-8 one, which window managers that know it prefer.
// The title is kept even when the connection is lost.
void CX11TopLevelWindow::SetTitle(const std::string& title) {
  m->title = title;
  if (m->lost) return;
  XStoreName(m->display, m->window, title.c_str());
  XChangeProperty(m->display, m->window, m->netWmName, m->utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XFlush(m->display);
}

const std::string& CX11TopLevelWindow::Title() const { return m->title; }

// The size is that of the content alone; the strip's height is added to it. X does not allow a
// window with a zero side, so smaller values are ignored.
void CX11TopLevelWindow::SetContentSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return;
  m->contentWidth = width;
  m->contentHeight = height;
  m->ApplySize();
}

int32_t CX11TopLevelWindow::ContentWidth() const { return m->contentWidth; }
int32_t CX11TopLevelWindow::ContentHeight() const { return m->contentHeight; }
int32_t CX11TopLevelWindow::MenuStripHeight() const { return m->StripHeight(); }
int32_t CX11TopLevelWindow::ScreenWidth() const { return DisplayWidth(m->display, DefaultScreen(m->display)); }
int32_t CX11TopLevelWindow::ScreenHeight() const { return DisplayHeight(m->display, DefaultScreen(m->display)); }

// Gives 0 until the window manager has set the frame's extents, or if it never does.
int32_t CX11TopLevelWindow::TitleBarHeight() const {
  if (m->lost) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int32_t top = 0;
  if (XGetWindowProperty(m->display, m->window, m->frameExtents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && count == 4) {
    // The extents are left, right, top, bottom, so index 2 is the top. Xlib hands out format 32
    // items as longs, even where a long has 64 bits.
    top = static_cast<int32_t>(reinterpret_cast<const long*>(data)[2]);
  }
  if (data != nullptr) XFree(data);
  m->DispatchQueuedLater();
  return top;
}

// Works on a locked window too: x and y change first, so OnConfigure takes the new place as the
// one to hold.
void CX11TopLevelWindow::MoveTo(int32_t x, int32_t y) {
  m->centred = false;
  m->x = x;
  m->y = y;
  if (m->lost) return;
  m->SizeHints();
  XMoveWindow(m->display, m->window, x, y);
  XFlush(m->display);
}

// Centres content and strip together, but keeps the title bar below the menu bar. On a screen 768
// high, a height of 748 gives y = 10; with a title bar of 24 and a menu bar of 20, y becomes 24 +
// 20 + 2 = 46. It runs again when the frame's extents arrive.
void CX11TopLevelWindow::Centre() {
  const int32_t width = m->contentWidth;
  const int32_t height = m->WindowHeight();
  const int32_t x = (ScreenWidth() - width) / 2;
  int32_t y = (ScreenHeight() - height) / 2;
  const int32_t titleBar = TitleBarHeight();
  const int32_t menuBar = GetMBarHeight();
  if (menuBar > y - titleBar) y = titleBar + menuBar + 2;
  MoveTo(x, y);
  // Set after MoveTo, which clears it.
  m->centred = true;
}

void CX11TopLevelWindow::GetPosition(int32_t* x, int32_t* y) const {
  if (x != nullptr) *x = m->x;
  if (y != nullptr) *y = m->y;
}

void CX11TopLevelWindow::Show() {
  if (m->lost) return;
  XMapRaised(m->display, m->window);
  XSync(m->display, False);
  // Set without waiting for the MapNotify event, so that Shown answers true at once.
  m->shown = true;
  m->PaintStrip();
  m->DispatchQueuedLater();
}

void CX11TopLevelWindow::Hide() {
  if (m->lost) return;
  XUnmapWindow(m->display, m->window);
  XSync(m->display, False);
  m->shown = false;
  m->DispatchQueuedLater();
}

bool CX11TopLevelWindow::Shown() const { return m->shown; }

void CX11TopLevelWindow::SetLocked(bool locked) { m->locked = locked; }
bool CX11TopLevelWindow::Locked() const { return m->locked; }

// Goes through ApplySize because gaining or losing the strip changes the window's height and the
// content's place in it.
void CX11TopLevelWindow::SetMenus(std::vector<SMenuDefinition> menus) {
  m->menus = std::move(menus);
  m->openMenu = -1;
  m->ApplySize();
}

const std::vector<SMenuDefinition>& CX11TopLevelWindow::Menus() const { return m->menus; }

// An index past the last title gives 0 for both; either pointer may be null.
void CX11TopLevelWindow::GetMenuTitleBounds(size_t menu, int32_t* left, int32_t* width) const {
  const SImpl::STitle title = menu < m->titles.size() ? m->titles[menu] : SImpl::STitle{};
  if (left != nullptr) *left = title.left;
  if (width != nullptr) *width = title.width;
}

void CX11TopLevelWindow::SetCloseHandler(std::function<void()> handler) { m->onClose = std::move(handler); }

void CX11TopLevelWindow::SetCommandHandler(std::function<void(uint32_t)> handler) {
  m->onCommand = std::move(handler);
}

// Handles events until none is pending and returns how many it took. A handler may destroy the
// window, so the local copy of alive is tested before m is touched.
int32_t CX11TopLevelWindow::DispatchEvents() {
  int32_t handled = 0;
  const std::shared_ptr<bool> alive = m->alive;
  while (*alive && !m->lost && XPending(m->display) > 0) {
    XEvent ev;
    XNextEvent(m->display, &ev);
    ++handled;
    if (!m->Handle(ev)) break;
  }
  return handled;
}

bool CX11TopLevelWindow::Lost() const { return m->lost; }

}  // namespace platform

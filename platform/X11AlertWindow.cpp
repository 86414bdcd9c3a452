/*
 * Shows a modal alert on an X connection opened just for it and returns the 1-based number of the
 * chosen button. Layout wraps the text and places the buttons first, because the window size
 * follows from them. Show then paints everything once into a client-side pixel buffer, which
 * Expose events copy to the window. While the modal run lasts, a run loop timer drains the
 * connection and passes events to Handle until one yields a nonzero item or the display is lost.
 * The window object must be gone before the connection closes, since its destructor still talks to
 * the server.
 */
#include "platform/X11AlertWindow.h"

#include "platform/CairoColour.h"
#include "platform/Graphics2D.h"
#include "platform/RunLoop.h"
#include "platform/X11ErrorTrap.h"
#include "platform/X11Keys.h"
#include "platform/WindowHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// How often the alert's connection is polled while the modal run lasts: every 4 ms.
constexpr uint64_t kAlertPumpMicros = 4000;
constexpr int32_t kMargin = 20;
constexpr int32_t kIconSize = 40;
constexpr int32_t kTextWidth = 360;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kButtonHeight = 28;
constexpr int32_t kButtonGap = 10;
constexpr int32_t kButtonMinWidth = 84;
constexpr double kAlertFontSize = 13.0;

// Position in window pixels; the height is kButtonHeight for all buttons. The index in mButtons
// plus one is the item number returned to the caller.
struct SButton {
  std::string text;  // UTF-8
  int32_t left = 0, top = 0, width = 0;
};

struct SLine {
  std::string text;  // UTF-8
  bool bold = false;
};

// Measures with the font currently selected in the context, so SelectFont must come first. The
// advance, unlike the ink extents, counts spaces too.
double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return e.x_advance;
}

// The UTF-8 sequences of a text, one per character.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    // Extends over continuation bytes (10xxxxxx), so a cut never falls inside a character: for the
    // bytes C3 A9, n grows to 2 and both stay together.
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// Breaks a paragraph into lines of at most the width: at spaces, and inside
// a word too long for a line of its own.
void Wrap(cairo_t* cr, const std::string& paragraph, bool bold, std::vector<SLine>& lines) {
  std::string line;
  std::string word;
  const auto flushWord = [&] {
    // Words are rejoined with a single space, so runs of spaces collapse and leading ones vanish.
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (TextWidth(cr, candidate) <= kTextWidth) {
      line = candidate;
    } else {
      if (!line.empty()) lines.push_back({line, bold});
      line.clear();
      // A word that fits a line of its own passes through here uncut. The test for an empty line
      // lets even a character wider than the limit be placed, without emitting an empty line
      // before it.
      for (const std::string& c : Characters(word)) {
        if (!line.empty() && TextWidth(cr, line + c) > kTextWidth) {
          lines.push_back({line, bold});
          line.clear();
        }
        line += c;
      }
    }
    word.clear();
  };
  for (const char c : paragraph) {
    if (c == ' ') {
      if (!word.empty()) flushWord();
    } else {
      word += c;
    }
  }
  if (!word.empty()) flushWord();
  // Pushed even when empty, so an empty paragraph still takes up one line of height.
  lines.push_back({line, bold});
}

void SelectFont(cairo_t* cr, bool bold) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kAlertFontSize);
}

class CAlertWindow {
public:
  // The request is kept by reference and must outlive the window.
  CAlertWindow(const SAlertRequest& request, Display* display) : mRequest(request), mDisplay(display) {
    Layout();
  }

  bool Show(uint64_t transientFor) {
    const int screen = DefaultScreen(mDisplay);
    Visual* visual = DefaultVisual(mDisplay, screen);
    // The buffer holds 32-bit pixels with red in bits 16 to 23 and blue in the lowest byte, and
    // goes to the server unconverted, so other visuals are refused. Nothing has been created yet,
    // and the alert's result is then 0.
    if (DefaultDepth(mDisplay, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) return false;
    // Centred across, with a third of the spare height above: a 460 by 128 alert on a 1920 by 1080
    // screen lands at 730, 317. The lower bound of 0 keeps the top left corner visible when the
    // alert is larger than the screen.
    const int x = std::max(0, (DisplayWidth(mDisplay, screen) - mWidth) / 2);
    const int y = std::max(0, (DisplayHeight(mDisplay, screen) - mHeight) / 3);
    XSetWindowAttributes a{};
    // Without a background the server does not clear exposed areas before the image is copied in,
    // which avoids flicker.
    a.background_pixmap = None;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask;
    mWindow = XCreateWindow(mDisplay, DefaultRootWindow(mDisplay), x, y, static_cast<unsigned>(mWidth),
                            static_cast<unsigned>(mHeight), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixmap | CWEventMask, &a);
    if (transientFor) XSetTransientForHint(mDisplay, mWindow, static_cast<Window>(transientFor));
    const std::string title = MacRomanToUtf8(mRequest.title.data(), mRequest.title.size());
    XChangeProperty(mDisplay, mWindow, XInternAtom(mDisplay, "_NET_WM_NAME", False),
                    XInternAtom(mDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Format 32 data is passed to Xlib as an array of longs, which is the size of an Atom, so its
    // address can be given directly.
    Atom dialog = XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(mDisplay, mWindow, XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
    // An alert stands above everything: one at the start, before any window
    // of ours shows, finds the user looking at another program.
    Atom above = XInternAtom(mDisplay, "_NET_WM_STATE_ABOVE", False);
    // Set before mapping, since a window manager reads the initial state from this property when
    // the window is mapped.
    XChangeProperty(mDisplay, mWindow, XInternAtom(mDisplay, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
    mDeleteAtom = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    // Makes the window manager send a ClientMessage when the user closes the window, instead of
    // cutting the connection.
    XSetWMProtocols(mDisplay, mWindow, &mDeleteAtom, 1);
    XSizeHints hints{};
    // Equal minimum and maximum ask for a fixed size, as the layout and the image are made for one
    // size.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = mWidth;
    hints.min_height = hints.max_height = mHeight;
    XSetWMNormalHints(mDisplay, mWindow, &hints);
    mGc = XCreateGC(mDisplay, mWindow, 0, nullptr);
    // mImage will point into this buffer, so it must not be resized once the image exists.
    mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0u);
    // Done before mapping, so the first Expose already finds the finished picture.
    Paint();
    mImage = XCreateImage(mDisplay, visual, static_cast<unsigned>(DefaultDepth(mDisplay, screen)), ZPixmap, 0,
                          reinterpret_cast<char*>(mPixels.data()), static_cast<unsigned>(mWidth),
                          static_cast<unsigned>(mHeight), 32, mWidth * 4);
    XMapRaised(mDisplay, mWindow);
    XFlush(mDisplay);
    return mImage != nullptr;
  }

  ~CAlertWindow() {
    // XDestroyImage frees the data pointer as well, which would release the memory of mPixels a
    // second time, hence the null.
    if (mImage) {
      mImage->data = nullptr;  // the pixels are ours
      XDestroyImage(mImage);
    }
    if (mGc) XFreeGC(mDisplay, mGc);
    if (mWindow) XDestroyWindow(mDisplay, mWindow);
    // Waits for the server to process the requests above, so that their errors arrive before the
    // connection is closed.
    XSync(mDisplay, False);
  }

  // Handles one event; the chosen item once the user decided, else 0.
  int32_t Handle(XEvent& ev) {
    if (ev.xany.window != mWindow) return 0;
    switch (ev.type) {
      case Expose:
        XPutImage(mDisplay, mWindow, mGc, mImage, ev.xexpose.x, ev.xexpose.y, ev.xexpose.x, ev.xexpose.y,
                  static_cast<unsigned>(ev.xexpose.width), static_cast<unsigned>(ev.xexpose.height));
        return 0;
      case MapNotify:
        // Focus can be given only to a viewable window, so this waits for the map event.
        XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
        return 0;
      case ButtonPress:
        mPressed = ButtonAt(ev.xbutton.x, ev.xbutton.y);
        return 0;
      case ButtonRelease: {
        const int32_t at = ButtonAt(ev.xbutton.x, ev.xbutton.y);
        // A click counts when press and release hit the same button: pressing on item 2 and
        // releasing on item 1 gives 0. Both outside any button also gives 0, as ButtonAt returns 0
        // there.
        return ev.xbutton.button == Button1 && at == mPressed ? at : 0;
      }
      case KeyPress: {
        KeySym sym = NoSymbol;
        char text[8];
        XLookupString(&ev.xkey, text, sizeof text, &sym, nullptr);
        const int32_t code = X11Key(sym).keyCode;
        if (code == kHostKeyReturn || code == kHostKeyEnter) return mRequest.defaultItem;
        if (code == kHostKeyEscape && mRequest.cancelItem > 0) return mRequest.cancelItem;
        return 0;
      }
      case ClientMessage:
        if (static_cast<Atom>(ev.xclient.data.l[0]) != mDeleteAtom) return 0;
        return mRequest.cancelItem > 0 ? mRequest.cancelItem : mRequest.defaultItem;
      default:
        return 0;
    }
  }

private:
  void Layout() {
    // A throwaway surface: text can be measured only through a context, and the window's size is
    // not known yet.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const auto paragraphs = [&](const std::string& text, bool bold) {
      std::string utf8 = MacRomanToUtf8(text.data(), text.size());
      size_t start = 0;
      for (;;) {
        const size_t end = utf8.find_first_of("\r\n", start);
        // Selected before Wrap, which measures with the context's current font.
        SelectFont(cr, bold);
        Wrap(cr, utf8.substr(start, end == std::string::npos ? std::string::npos : end - start), bold, mLines);
        if (end == std::string::npos) break;
        start = end + 1;
      }
    };
    if (!mRequest.title.empty()) paragraphs(mRequest.title, true);
    if (!mRequest.title.empty() && !mRequest.message.empty()) mLines.push_back({"", false});
    if (!mRequest.message.empty()) paragraphs(mRequest.message, false);
    // Labels are painted in the regular weight, and the last paragraph may have left the bold one
    // selected.
    SelectFont(cr, false);
    const int32_t textHeight = static_cast<int32_t>(mLines.size()) * kLineHeight;
    mWidth = kMargin + kIconSize + kMargin + kTextWidth + kMargin;
    // The taller of icon and text decides. Three lines take 54, so the buttons start at 20 + 54 +
    // 20 = 94 and the height is 94 + 28 + 20 = 142.
    const int32_t buttonsTop = kMargin + std::max(kIconSize, textHeight) + kMargin;
    mHeight = buttonsTop + kButtonHeight + kMargin;
    // Buttons right to left from the first: the default sits at the right.
    int32_t right = mWidth - kMargin;
    for (const std::string& text : mRequest.buttons) {
      SButton b;
      b.text = MacRomanToUtf8(text.data(), text.size());
      // The 24 is room around the label. The window is 460 wide, so a first button of minimum
      // width spans 356 to 440 and the next one ends at 346.
      b.width = std::max(kButtonMinWidth, static_cast<int32_t>(TextWidth(cr, b.text)) + 24);
      b.left = right - b.width;
      b.top = buttonsTop;
      right = b.left - kButtonGap;
      mButtons.push_back(b);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }

  // Returns the 1-based item under the point, or 0 for none. Right and bottom edges are exclusive.
  int32_t ButtonAt(int x, int y) const {
    for (size_t i = 0; i < mButtons.size(); ++i) {
      const SButton& b = mButtons[i];
      if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + kButtonHeight) {
        return static_cast<int32_t>(i) + 1;
      }
    }
    return 0;
  }

  void PaintIcon(cairo_t* cr) const {
    const double cx = kMargin + kIconSize / 2.0, cy = kMargin + kIconSize / 2.0;
    const uint32_t colour = mRequest.kind == EAlertKind::kStop      ? 0xC03030
                            : mRequest.kind == EAlertKind::kCaution ? 0xE0A020
                                                                    : 0x3468C0;
    SetCairoColour(cr, colour);
    cairo_arc(cr, cx, cy, kIconSize / 2.0, 0, 6.2832);
    cairo_fill(cr);
    SetCairoColour(cr, 0xFFFFFF);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28.0);
    const char* mark = mRequest.kind == EAlertKind::kNote || mRequest.kind == EAlertKind::kPlain ? "i" : "!";
    cairo_text_extents_t e;
    cairo_text_extents(cr, mark, &e);
    // Centred by its advance; the y coordinate is the baseline, hence below the centre.
    cairo_move_to(cr, cx - e.x_advance / 2, cy + 10);
    cairo_show_text(cr, mark);
  }

  void Paint() {
    // Cairo draws straight into mPixels, with the same row length of mWidth * 4 bytes that Show
    // gives the X image.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(mPixels.data()), CAIRO_FORMAT_ARGB32, mWidth, mHeight, mWidth * 4);
    cairo_t* cr = cairo_create(surface);
    SetCairoColour(cr, 0xEEEEEE);
    cairo_paint(cr);
    PaintIcon(cr);
    const double textLeft = kMargin + kIconSize + kMargin;
    for (size_t i = 0; i < mLines.size(); ++i) {
      SelectFont(cr, mLines[i].bold);
      SetCairoColour(cr, 0x000000);
      // The y coordinate is a baseline: 34 for the first line, 52 for the second.
      cairo_move_to(cr, textLeft, kMargin + 14.0 + static_cast<double>(i) * kLineHeight);
      cairo_show_text(cr, mLines[i].text.c_str());
    }
    SelectFont(cr, false);
    for (size_t i = 0; i < mButtons.size(); ++i) {
      const SButton& b = mButtons[i];
      const bool isDefault = static_cast<int32_t>(i) + 1 == mRequest.defaultItem;
      // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
      cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.width - 1.0, kButtonHeight - 1.0);
      SetCairoColour(cr, isDefault ? 0x3468C0 : 0xFAFAFA);
      cairo_fill_preserve(cr);
      SetCairoColour(cr, 0x808080);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      SetCairoColour(cr, isDefault ? 0xFFFFFF : 0x000000);
      cairo_move_to(cr, b.left + (b.width - TextWidth(cr, b.text)) / 2, b.top + 18.0);
      cairo_show_text(cr, b.text.c_str());
    }
    cairo_destroy(cr);
    // Completes pending drawing before the buffer is read as plain memory.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }

  const SAlertRequest& mRequest;
  Display* mDisplay;
  Window mWindow = 0;
  GC mGc = nullptr;
  XImage* mImage = nullptr;
  Atom mDeleteAtom = 0;
  std::vector<uint32_t> mPixels;
  std::vector<SLine> mLines;
  std::vector<SButton> mButtons;
  int32_t mWidth = 0, mHeight = 0;
  // Item under the last button press, 0 when it hit none.
  int32_t mPressed = 0;
};

}  // namespace

int32_t RunX11Alert(const SAlertRequest& request, const char* displayName, uint64_t transientFor) {
  // A null or empty name makes Xlib use $DISPLAY.
  Display* display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
  if (!display) return 0;
  bool lost = false;
  TrapErrorsOf(display, [&lost] { lost = true; });
  int32_t item = 0;
  {
    CAlertWindow window(request, display);
    if (window.Show(transientFor)) {
      const uint64_t run = reinterpret_cast<uint64_t>(&item);  // unique while this call runs
      const uint64_t pump = AddTimer(0, kAlertPumpMicros, [&](uint64_t) {
        // Stops at the first decision, so events still queued cannot overwrite the item.
        while (item == 0 && !lost && XPending(display) > 0) {
          XEvent ev;
          XNextEvent(display, &ev);
          item = window.Handle(ev);
        }
        if (item != 0 || lost) EndModal(run);
      });
      RunModal(run);
      // The timer's callback refers to the window and to locals here, so it must go before they
      // do.
      RemoveTimer(pump);
      // A run ended from outside (the window that asked went away) counts
      // as the window closed.
      if (item == 0 && !lost) item = request.cancelItem > 0 ? request.cancelItem : request.defaultItem;
    }
  }
  // Comes after the block above, whose end destroys the window on this connection.
  CloseTrapped(display);
  return lost ? 0 : item;
}

}  // namespace platform

/*
 * Lays a pop-up menu out as a stack of panels, turns pointer and key input into highlights,
 * scrolling and one final choice, and paints each panel with cairo. Pointer events are resolved by
 * Hit and go on to Highlight, which closes deeper panels and opens the item's sub-menu, while keys
 * act on the last panel alone. Visible changes raise mRevision. Finish ends tracking, and later
 * input is ignored. Panels point into the caller's menu, which must outlive the tracker.
 */
#include "platform/MenuTracker.h"

#include "platform/CairoColour.h"
#include "platform/Graphics2D.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr double kMenuFontSize = 13.0;
constexpr char kFontFace[] = "sans-serif";
constexpr int32_t kTextLeft = 22;   // room for the check mark
constexpr int32_t kTextRight = 24;  // room for the sub-menu arrow
constexpr int32_t kMinWidth = 80;
constexpr int32_t kMoveSlop = 3;    // pointer travel that counts as a move

// An item the highlight may rest on.
bool CanHighlight(const SPopupItem& item) { return item.enabled && !item.separator; }

int32_t ItemHeight(const SPopupItem& item) {
  return item.separator ? CMenuTracker::kSeparatorHeight : CMenuTracker::kItemHeight;
}

void SelectMenuFont(cairo_t* cr) {
  cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kMenuFontSize);
}

}  // namespace

// Measures item texts in the font the panels are painted with.
struct CMenuTracker::SText {
  // Cairo measures text only through a context, and a context needs a surface; one pixel is
  // enough.
  SText() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr(cairo_create(surface)) {
    SelectMenuFont(cr);
  }
  ~SText() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  int32_t Width(const std::string& text) const {
    cairo_text_extents_t extents;
    const std::string utf8 = MacRomanToUtf8(text.data(), text.size());
    cairo_text_extents(cr, utf8.c_str(), &extents);
    // Rounds a fraction up to the whole pixel: 41.2 gives 42, while 41.0 stays 41.
    return static_cast<int32_t>(extents.x_advance + 0.999);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

CMenuTracker::CMenuTracker(const SPopupMenu& menu, int32_t x, int32_t y, int32_t anchorItem, int32_t screenWidth,
                           int32_t screenHeight)
    : mText(std::make_unique<SText>()),
      mScreenWidth(screenWidth),
      mScreenHeight(screenHeight),
      mStartX(x),
      mStartY(y) {
  SPanel panel = Layout(menu);
  // An index outside the menu, such as -1, means no anchor: the panel's top then goes to the
  // point.
  const bool anchored = anchorItem >= 0 && anchorItem < static_cast<int32_t>(menu.items.size());
  const size_t anchor = static_cast<size_t>(anchorItem);
  // Where the whole content would have to start for the anchor to sit at the point.
  const int32_t contentTop = anchored ? y - panel.itemTops[anchor] - ItemHeight(menu.items[anchor]) / 2 : y;
  // The outer max wins, so a panel wider than the screen starts at 0 and is cut on the right.
  panel.left = std::max(0, std::min(x, mScreenWidth - panel.width));
  panel.top = std::max(0, std::min(contentTop, mScreenHeight - panel.height));
  // ScrollTo works by index, so the panel must be stored first. Example: forty plain items
  // (content 808) on a screen 600 high, anchor 20 opened at y 300. The anchor's top is 404,
  // contentTop is 300 - 404 - 10 = -114, the panel's top becomes 0 and the scroll 114, which puts
  // the item's centre at 404 - 114 + 10 = 300.
  mPanels.push_back(std::move(panel));
  // A panel cut by the screen scrolls the anchor back under the point.
  ScrollTo(0, mPanels[0].top - contentTop);
  size_t hitPanel = 0;
  int32_t hitItem = -1;
  if (Hit(x, y, &hitPanel, &hitItem)) Highlight(hitPanel, hitItem);
}

// Defined here because unique_ptr needs the complete SText to delete it.
CMenuTracker::~CMenuTracker() = default;

// Sets sizes and item tops only; the caller places the panel.
CMenuTracker::SPanel CMenuTracker::Layout(const SPopupMenu& menu) const {
  SPanel panel;
  panel.menu = &menu;
  int32_t textWidth = 0;
  int32_t y = kBorder;
  for (const SPopupItem& item : menu.items) {
    // Separators get an entry too, so itemTops and the menu's items share their indices. Item,
    // separator, item gives tops 4, 24, 33 and a content height of 57.
    panel.itemTops.push_back(y);
    y += ItemHeight(item);
    if (!item.separator) textWidth = std::max(textWidth, mText->Width(item.text));
  }
  panel.width = std::max(kMinWidth, kTextLeft + textWidth + kTextRight);
  panel.contentHeight = y + kBorder;
  // Never limited below three arrow heights, so that a long panel keeps a band of items between
  // its two arrows even on a tiny screen.
  panel.height = std::min(panel.contentHeight, std::max(3 * kArrowHeight, mScreenHeight));
  return panel;
}

bool CMenuTracker::ItemCentre(size_t panel, int32_t item, int32_t* x, int32_t* y) const {
  if (panel >= mPanels.size()) return false;
  const SPanel& p = mPanels[panel];
  if (item < 0 || item >= static_cast<int32_t>(p.itemTops.size())) return false;
  const size_t i = static_cast<size_t>(item);
  *x = p.left + p.width / 2;
  *y = p.top + p.itemTops[i] - p.scroll + ItemHeight(p.menu->items[i]) / 2;
  // An item scrolled out of the band gives false, although x and y have been written by then.
  return *y >= p.top + p.ViewTop() && *y < p.top + p.ViewBottom();
}

bool CMenuTracker::Hit(int32_t x, int32_t y, size_t* panel, int32_t* item) const {
  // Sub-menus lie over their parents: the deepest panel first.
  for (size_t k = mPanels.size(); k-- > 0;) {
    const SPanel& p = mPanels[k];
    if (x < p.left || x >= p.left + p.width || y < p.top || y >= p.top + p.height) continue;
    *panel = k;
    *item = -1;
    if (y < p.top + p.ViewTop() || y >= p.top + p.ViewBottom()) return true;  // on an arrow
    for (size_t i = 0; i < p.itemTops.size(); ++i) {
      const int32_t top = p.top + p.itemTops[i] - p.scroll;
      if (y >= top && y < top + ItemHeight(p.menu->items[i])) *item = static_cast<int32_t>(i);
    }
    // The first panel that contains the point ends the search, so a covered parent gets no hit. On
    // a border the item stays -1.
    return true;
  }
  return false;
}

void CMenuTracker::Highlight(size_t panel, int32_t item) {
  SPanel& p = mPanels[panel];
  // Resting on a disabled item or a separator counts as resting on nothing, which also closes
  // deeper panels.
  if (item >= 0 && !CanHighlight(p.menu->items[static_cast<size_t>(item)])) item = -1;
  const bool subOpen = mPanels.size() > panel + 1;
  const bool hasSub = item >= 0 && p.menu->items[static_cast<size_t>(item)].subMenu != nullptr;
  if (item == p.highlighted && subOpen == hasSub) return;  // nothing changes; an open sub-menu stays
  // Shrinking does not reallocate the vector, so p stays valid here.
  if (mPanels.size() > panel + 1) mPanels.resize(panel + 1);
  p.highlighted = item;
  ++mRevision;
  // Must come last: adding a panel can reallocate mPanels and leave p dangling.
  if (hasSub) OpenSubMenu(panel);
}

// The panel's highlighted item must exist and have a sub-menu; both callers check this.
void CMenuTracker::OpenSubMenu(size_t panel) {
  const SPanel& parent = mPanels[panel];
  const SPopupMenu* sub = parent.menu->items[static_cast<size_t>(parent.highlighted)].subMenu.get();
  // A menu that is already open in the column is not opened again.
  for (const SPanel& open : mPanels) {
    if (open.menu == sub) return;
  }
  SPanel p = Layout(*sub);
  p.left = parent.left + parent.width - 2;
  // Without room on the right the sub-menu goes to the left, with the same overlap of 2. On a
  // screen 1000 wide, a parent at 850 with width 120 and a sub-menu of width 150 would reach 1118,
  // so it opens at 702.
  if (p.left + p.width > mScreenWidth) p.left = parent.left - p.width + 2;
  p.left = std::max(0, p.left);
  // Taking off the border puts the first sub-menu item level with its parent item.
  p.top = parent.top + parent.itemTops[static_cast<size_t>(parent.highlighted)] - parent.scroll - kBorder;
  p.top = std::max(0, std::min(p.top, mScreenHeight - p.height));
  mPanels.push_back(std::move(p));
  ++mRevision;
}

bool CMenuTracker::ScrollTo(size_t panel, int32_t scroll) {
  SPanel& p = mPanels[panel];
  // For a panel that fits, the upper limit is 0 and it cannot scroll.
  scroll = std::max(0, std::min(scroll, p.contentHeight - p.height));
  if (scroll == p.scroll) return false;
  p.scroll = scroll;
  // Sub-menus hang on an item that moved.
  if (mPanels.size() > panel + 1) mPanels.resize(panel + 1);
  ++mRevision;
  return true;
}

void CMenuTracker::ScrollIntoView(size_t panel, int32_t item) {
  const SPanel& p = mPanels[panel];
  const int32_t top = p.itemTops[static_cast<size_t>(item)] - p.scroll;
  const int32_t bottom = top + ItemHeight(p.menu->items[static_cast<size_t>(item)]);
  // Measured against the band inside the arrows. In a panel 600 high with content 808 and scroll
  // 0, item 29 of plain items ends at 604 and the band at 584, so the scroll becomes 20.
  if (top < p.ViewTop()) ScrollTo(panel, p.scroll - (p.ViewTop() - top));
  else if (bottom > p.ViewBottom()) ScrollTo(panel, p.scroll + (bottom - p.ViewBottom()));
}

// The remembered pointer starts at -1, outside every panel, so nothing scrolls before the first
// pointer event. Only the topmost panel under the pointer scrolls.
void CMenuTracker::Tick() {
  if (mDone) return;
  for (size_t k = mPanels.size(); k-- > 0;) {
    const SPanel& p = mPanels[k];
    if (mPointerX < p.left || mPointerX >= p.left + p.width || mPointerY < p.top || mPointerY >= p.top + p.height) {
      continue;
    }
    if (mPointerY < p.top + p.ViewTop()) ScrollTo(k, p.scroll - kScrollStep);
    else if (mPointerY >= p.top + p.ViewBottom()) ScrollTo(k, p.scroll + kScrollStep);
    return;
  }
}

void CMenuTracker::Finish(const SPopupMenu* menu, int32_t item) {
  mDone = true;
  mChoice = {menu, item};
  ++mRevision;
}

void CMenuTracker::Dismiss() {
  // The check keeps a choice already made from being overwritten.
  if (!mDone) Finish(nullptr, -1);
}

void CMenuTracker::Pointer(const SHostPointerEvent& event) {
  if (mDone) return;
  size_t panel = 0;
  int32_t item = -1;
  const bool inside = Hit(event.x, event.y, &panel, &item);
  if (event.kind != EHostPointerEvent::kWheel) mPointerX = event.x, mPointerY = event.y;
  switch (event.kind) {
    case EHostPointerEvent::kWheel:
      if (inside && event.axis == 1) {
        // One wheel step moves three items, 60 pixels; a positive delta goes towards the top.
        ScrollTo(panel, mPanels[panel].scroll - event.delta * 3 * kItemHeight);
        // The items moved under a resting pointer, so the highlight is worked out again from its
        // last known position.
        if (Hit(mPointerX, mPointerY, &panel, &item)) Highlight(panel, item);
      }
      break;
    case EHostPointerEvent::kMoved:
      // A shift of 3 still counts as resting, 4 on either axis arms the release. Once armed,
      // tracking stays armed.
      if (std::abs(event.x - mStartX) > kMoveSlop || std::abs(event.y - mStartY) > kMoveSlop) mArmed = true;
      // Outside all panels only the deepest one loses its highlight; the parents keep theirs,
      // which mark the path to the open sub-menu.
      if (inside) Highlight(panel, item);
      else if (mPanels.back().highlighted >= 0) Highlight(mPanels.size() - 1, -1);
      break;
    case EHostPointerEvent::kDown:
      mArmed = true;
      if (!inside) Dismiss();
      else Highlight(panel, item);
      break;
    case EHostPointerEvent::kUp:
      // A release over a border or an arrow has no item and leaves the menu open.
      if (!mArmed || !inside || item < 0) break;
      if (IsChoosable(mPanels[panel].menu->items[static_cast<size_t>(item)])) Finish(mPanels[panel].menu, item);
      break;
    default:
      break;
  }
}

void CMenuTracker::Key(int32_t hostKeyCode) {
  if (mDone) return;
  // The last panel has nothing open below it, so the keys can change its highlight directly,
  // without Highlight and without opening a sub-menu.
  SPanel& p = mPanels.back();
  const int32_t count = static_cast<int32_t>(p.menu->items.size());
  switch (hostKeyCode) {
    case kHostKeyEscape:
      Dismiss();
      break;
    case kHostKeyReturn:
    case kHostKeyEnter:
      if (p.highlighted >= 0 && IsChoosable(p.menu->items[static_cast<size_t>(p.highlighted)])) {
        Finish(p.menu, p.highlighted);
      }
      break;
    case kHostKeyDown:
    case kHostKeyUp: {
      const int32_t step = hostKeyCode == kHostKeyDown ? 1 : -1;
      // With no highlight, down starts at the first item and up at the last. The search skips
      // separators and disabled items and does not wrap; if it runs off the end, the highlight
      // stays.
      int32_t i = p.highlighted < 0 ? (step > 0 ? 0 : count - 1) : p.highlighted + step;
      for (; i >= 0 && i < count; i += step) {
        if (CanHighlight(p.menu->items[static_cast<size_t>(i)])) {
          p.highlighted = i;
          ++mRevision;
          ScrollIntoView(mPanels.size() - 1, i);
          break;
        }
      }
      break;
    }
    case kHostKeyRight:
      if (p.highlighted >= 0 && p.menu->items[static_cast<size_t>(p.highlighted)].subMenu) {
        const size_t before = mPanels.size();
        OpenSubMenu(mPanels.size() - 1);
        // OpenSubMenu adds no panel when that menu is already open in the column. A new panel has
        // no highlight, so the down key picks its first usable item. The reference p may dangle by
        // now.
        if (mPanels.size() > before) Key(kHostKeyDown);
      }
      break;
    case kHostKeyLeft:
      // The first panel stays open. The parent keeps its highlight, so right can open the sub-menu
      // again.
      if (mPanels.size() > 1) {
        mPanels.pop_back();
        ++mRevision;
      }
      break;
    default:
      break;
  }
}

void CMenuTracker::Paint(size_t panel, const SPixelBuffer& buffer) const {
  if (panel >= mPanels.size() || !buffer.pixels) return;
  const SPanel& p = mPanels[panel];
  // Cairo draws straight into the caller's pixels, without a copy.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(buffer.pixels), CAIRO_FORMAT_ARGB32, buffer.width, buffer.height,
      buffer.rowBytes);
  cairo_t* cr = cairo_create(surface);
  SetCairoColour(cr, 0xF2F2F2);
  cairo_paint(cr);
  SetCairoColour(cr, 0x808080);
  cairo_set_line_width(cr, 1.0);
  // Half-pixel coordinates centre the line on a pixel row, so it stays one pixel wide and sharp.
  cairo_rectangle(cr, 0.5, 0.5, p.width - 1.0, p.height - 1.0);
  cairo_stroke(cr);
  SelectMenuFont(cr);
  // The arrows of a long panel, shown where there is more to scroll to.
  SetCairoColour(cr, 0x404040);
  if (p.CanScrollUp()) {
    cairo_move_to(cr, p.width / 2.0 - 5, kArrowHeight - 5.0);
    cairo_line_to(cr, p.width / 2.0 + 5, kArrowHeight - 5.0);
    cairo_line_to(cr, p.width / 2.0, 5.0);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  if (p.CanScrollDown()) {
    cairo_move_to(cr, p.width / 2.0 - 5, p.height - kArrowHeight + 5.0);
    cairo_line_to(cr, p.width / 2.0 + 5, p.height - kArrowHeight + 5.0);
    cairo_line_to(cr, p.width / 2.0, p.height - 5.0);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // Set after the arrows are drawn, so that partly scrolled items cannot paint over them.
  cairo_rectangle(cr, 0, p.ViewTop(), p.width, p.ViewBottom() - p.ViewTop());
  cairo_clip(cr);
  for (size_t i = 0; i < p.itemTops.size(); ++i) {
    const SPopupItem& item = p.menu->items[i];
    const double top = p.itemTops[i] - p.scroll;
    // Uses the full item height for separators too, so a row is skipped only when it lies wholly
    // outside the band.
    if (top + kItemHeight < p.ViewTop() || top > p.ViewBottom()) continue;
    if (item.separator) {
      SetCairoColour(cr, 0xC0C0C0);
      cairo_move_to(cr, 1.0, top + kSeparatorHeight / 2 + 0.5);
      cairo_line_to(cr, p.width - 1.0, top + kSeparatorHeight / 2 + 0.5);
      cairo_stroke(cr);
      continue;
    }
    const bool lit = static_cast<int32_t>(i) == p.highlighted;
    if (lit) {
      SetCairoColour(cr, 0x3468C0);
      cairo_rectangle(cr, 1.0, top, p.width - 2.0, kItemHeight);
      cairo_fill(cr);
    }
    // Grey for disabled comes before the highlight colour.
    SetCairoColour(cr, !item.enabled ? 0x9A9A9A : lit ? 0xFFFFFF : 0x000000);
    if (item.checked) {
      cairo_move_to(cr, 6.0, top + 10.0);
      cairo_line_to(cr, 9.5, top + 14.0);
      cairo_line_to(cr, 16.0, top + 5.0);
      cairo_set_line_width(cr, 2.0);
      cairo_stroke(cr);
      // Separators further down rely on a width of 1.
      cairo_set_line_width(cr, 1.0);
    }
    if (item.subMenu) {
      const double x = p.width - 14.0;
      cairo_move_to(cr, x, top + 5.0);
      cairo_line_to(cr, x + 6.0, top + 10.0);
      cairo_line_to(cr, x, top + 15.0);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    const std::string utf8 = MacRomanToUtf8(item.text.data(), item.text.size());
    cairo_move_to(cr, kTextLeft, top + 14.0);
    cairo_show_text(cr, utf8.c_str());
  }
  cairo_destroy(cr);
  // Flushed so that all drawing has reached the buffer before the caller reads it. The pixels
  // remain the caller's.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

}  // namespace platform

/*
 * Draws the settings window from the controls' model and turns pointer input back into changes of
 * that model. A press goes from OnHostPointer through PressAt, which finds the control, sets its
 * value in the model and reports the hit; a slider drag goes on through SlideTo. The model's
 * change listener then marks the view dirty, and Paint redraws the whole window, either from a
 * short timer or once the host has handled the input. Painting and hit-testing share TabBox,
 * Inside and the thumb width, so what is drawn and what is pressed stay aligned.
 */
#include "host/SettingsWindowView.h"

#include "host/SettingsWindow.h"
#include "platform/PopupMenu.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kFontSize = 13.0f;
constexpr char kFontName[] = "DejaVu Sans";
constexpr int32_t kTextInset = 6;
constexpr int32_t kArrowWidth = 18;
constexpr int32_t kCheckSize = 14;
constexpr int32_t kThumbWidth = 10;
constexpr uint32_t kRepaintMs = 30;
constexpr int32_t kFirstBaseline = 14;
constexpr int32_t kLineHeight = 17;
// Roughly a glyph's advance at the font size, to centre a caption.
constexpr int32_t kAverageAdvance = 7;

// Splits 0xRRGGBB into channels from 0 to 1 at full opacity: 0x2B5797 becomes 43/255, 87/255 and
// 151/255.
void SetFill(platform::CGraphics2D& g, uint32_t rgb) {
  g.SetFillColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
}

void SetStroke(platform::CGraphics2D& g, uint32_t rgb) {
  g.SetStrokeColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
}

// Rectangles in the window's top-down coordinates; the context counts from
// the bottom.
void Fill(platform::CGraphics2D& g, const tagHfcRect& r, uint32_t rgb) {
  SetFill(g, rgb);
  // The rectangle's bottom edge becomes its lower y: in a window 312 high, a top of 10 and a
  // bottom of 30 give y = 282 and a height of 20.
  g.FillRect(static_cast<float>(r.left), static_cast<float>(g.Height() - r.bottom), static_cast<float>(r.right - r.left),
             static_cast<float>(r.bottom - r.top));
}

void Frame(platform::CGraphics2D& g, const tagHfcRect& r, uint32_t rgb) {
  SetStroke(g, rgb);
  g.SetLineWidth(1.0f);
  // A line of width 1 is centred on its path, so the half pixel puts it over whole pixels. The
  // size is one less to keep the right and bottom lines inside the rectangle: 0 to 20 is stroked
  // from 0.5 to 19.5.
  g.StrokeRect(r.left + 0.5f, g.Height() - r.bottom + 0.5f, static_cast<float>(r.right - r.left - 1),
               static_cast<float>(r.bottom - r.top - 1));
}

// A text of several lines ('\n') starts at the top of its box; one line is
// centred in it.
void Text(platform::CGraphics2D& g, const std::string& utf8, int32_t x, const tagHfcRect& r, uint32_t rgb, bool clip) {
  if (utf8.empty()) return;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = utf8.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(utf8.substr(start, end - start));
  }
  // The rest after the last break is a line even when empty, so a text ending in '\n' counts as
  // two lines and starts at the top.
  lines.push_back(utf8.substr(start));
  // A clip can only be widened again by restoring the state; without this pair it would cut off
  // what is drawn next.
  g.SaveState();
  if (clip) {
    g.BeginPath();
    const float bottom = static_cast<float>(g.Height() - r.bottom);
    const float top = static_cast<float>(g.Height() - r.top);
    g.MoveToPoint(static_cast<float>(r.left), bottom);
    g.AddLineToPoint(static_cast<float>(r.right), bottom);
    g.AddLineToPoint(static_cast<float>(r.right), top);
    g.AddLineToPoint(static_cast<float>(r.left), top);
    g.ClosePath();
    g.ClipToPath();
  }
  g.SelectFont(kFontName, kFontSize);
  SetFill(g, rgb);
  // A box from 100 to 120 puts a single line's baseline at 115; several lines start at 114 and go
  // on at 131.
  int32_t baseline = lines.size() == 1 ? (r.top + r.bottom) / 2 + 5 : r.top + kFirstBaseline;
  for (const std::string& line : lines) {
    // The length passed on must be that of the converted text, as a character of several UTF-8
    // bytes may become one byte here.
    const std::string text = platform::Utf8ToMacRoman(line);
    g.ShowTextAtPoint(static_cast<float>(x), static_cast<float>(g.Height() - baseline), text.data(),
                      static_cast<int32_t>(text.size()));
    baseline += kLineHeight;
  }
  g.RestoreState();
}

// The tab control keeps its captions in one text, parted by '\t'. There is at least one name even
// for an empty text, so the count given to TabBox is not zero.
std::vector<std::string> TabNames(const SettingsControl& tab) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t tabAt; (tabAt = tab.text.find('\t', start)) != std::string::npos; start = tabAt + 1) {
    names.push_back(tab.text.substr(start, tabAt - start));
  }
  names.push_back(tab.text.substr(start));
  return names;
}

// Shares the width evenly and leaves 2 pixels between boxes: 500 pixels for 3 tabs give steps of
// 166 and boxes 164 wide. The 2 pixels lost in the division stay unused at the right end.
tagHfcRect TabBox(const SettingsControl& tab, size_t index, size_t count) {
  const int32_t width = (tab.bounds.right - tab.bounds.left) / static_cast<int32_t>(count);
  const int32_t left = tab.bounds.left + width * static_cast<int32_t>(index);
  return {left, tab.bounds.top, left + width - 2, tab.bounds.bottom};
}

void PaintTab(const SettingsControl& tab, platform::CGraphics2D& g) {
  const std::vector<std::string> names = TabNames(tab);
  for (size_t i = 0; i < names.size(); ++i) {
    const tagHfcRect box = TabBox(tab, i, names.size());
    // A control's value counts tabs from 1, the index from 0.
    const bool chosen = static_cast<int32_t>(i) + 1 == tab.value;
    Fill(g, box, chosen ? SettingsPalette::kPane : SettingsPalette::kTabIdle);
    Frame(g, box, SettingsPalette::kBorder);
    const int32_t width = static_cast<int32_t>(names[i].size()) * kAverageAdvance;
    // A caption of 6 bytes is taken as 42 pixels wide and starts 61 into a box of 164. One too
    // wide for its box starts at the inset and is clipped on the right.
    Text(g, names[i], box.left + std::max(kTextInset, (box.right - box.left - width) / 2), box, SettingsPalette::kText,
         true);
  }
}

// The value counts items from 1. A value of 0 or beyond the list gives an empty text, for which
// Text draws nothing.
std::string PopupText(const SettingsControl& popup) {
  return popup.value >= 1 && popup.value <= static_cast<int32_t>(popup.items.size()) ? popup.items[popup.value - 1].text
                                                                                    : std::string();
}

// Leaves out the part that the popup's arrow or the checkbox's square takes, so that clipped text
// cannot run into it.
tagHfcRect TextBox(const SettingsControl& c) {
  tagHfcRect box = c.bounds;
  if (c.kind == SettingsControlKind::Popup) box.right -= kArrowWidth;
  if (c.kind == SettingsControlKind::Checkbox) box.left += kCheckSize + kTextInset;
  return box;
}

void PaintPopup(const SettingsControl& popup, platform::CGraphics2D& g) {
  Fill(g, popup.bounds, SettingsTextBackground(popup));
  Frame(g, popup.bounds, SettingsPalette::kBorder);
  // The arrow that says a menu opens here.
  const float cx = popup.bounds.right - kArrowWidth / 2.0f;
  const float cy = static_cast<float>(g.Height() - (popup.bounds.top + popup.bounds.bottom) / 2);
  SetFill(g, SettingsTextColour(popup));
  g.BeginPath();
  // The context's y grows upwards, so cy + 3 is the upper edge and the triangle points down.
  g.MoveToPoint(cx - 5, cy + 3);
  g.AddLineToPoint(cx + 5, cy + 3);
  g.AddLineToPoint(cx, cy - 3);
  g.ClosePath();
  g.FillPath();
  PaintSettingsControlText(popup, g, true);
}

// Places the thumb by the value's share of the range; SlideTo is the reverse of this and must use
// the same travel.
void PaintSlider(const SettingsControl& slider, platform::CGraphics2D& g) {
  const int32_t mid = (slider.bounds.top + slider.bounds.bottom) / 2;
  Fill(g, {slider.bounds.left, mid - 2, slider.bounds.right, mid + 2}, SettingsPalette::kBorder);
  const int32_t span = slider.maximum - slider.minimum;
  const int32_t travel = slider.bounds.right - slider.bounds.left - kThumbWidth;
  // Multiplying before dividing keeps the fraction: with a travel of 100 and a range of 0 to 127,
  // value 64 puts the thumb at 6400 / 127 = 50. An empty range leaves it at the left end instead
  // of dividing by zero.
  const int32_t left = slider.bounds.left + (span > 0 ? travel * (slider.value - slider.minimum) / span : 0);
  const tagHfcRect thumb = {left, slider.bounds.top + 3, left + kThumbWidth, slider.bounds.bottom - 3};
  Fill(g, thumb, slider.enabled ? SettingsPalette::kAccent : SettingsPalette::kTextDisabled);
}

void PaintCheckbox(const SettingsControl& box, platform::CGraphics2D& g) {
  const int32_t top = (box.bounds.top + box.bounds.bottom - kCheckSize) / 2;
  const tagHfcRect check = {box.bounds.left, top, box.bounds.left + kCheckSize, top + kCheckSize};
  Fill(g, check, SettingsPalette::kField);
  Frame(g, check, SettingsPalette::kText);
  if (box.value != 0) Fill(g, {check.left + 3, check.top + 3, check.right - 3, check.bottom - 3}, SettingsPalette::kAccent);
  PaintSettingsControlText(box, g, true);
}

void PaintButton(const SettingsControl& button, platform::CGraphics2D& g) {
  Fill(g, button.bounds, SettingsPalette::kButton);
  Frame(g, button.bounds, SettingsPalette::kBorder);
  PaintSettingsControlText(button, g, true);
}

// The right and bottom edges are outside, so two boxes that share an edge do not both claim a
// press on it.
bool Inside(const tagHfcRect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Must agree with the faces the paint functions fill. Kinds without a face of their own lie on the
// pane or, when their pane is 0, on the bare window.
uint32_t SettingsTextBackground(const SettingsControl& control) {
  switch (control.kind) {
    case SettingsControlKind::Popup:
      return control.enabled ? SettingsPalette::kField : SettingsPalette::kFieldDisabled;
    case SettingsControlKind::Button:
      return SettingsPalette::kButton;
    case SettingsControlKind::Tab:
      return SettingsPalette::kTabIdle;
    default:
      return control.pane != 0 ? SettingsPalette::kPane : SettingsPalette::kWindow;
  }
}

uint32_t SettingsTextColour(const SettingsControl& control) {
  return control.enabled ? SettingsPalette::kText : SettingsPalette::kTextDisabled;
}

// Tabs, panes and sliders draw nothing here; PaintTab draws its captions itself, since they need a
// box each.
void PaintSettingsControlText(const SettingsControl& control, platform::CGraphics2D& g, bool clip) {
  const tagHfcRect box = TextBox(control);
  switch (control.kind) {
    case SettingsControlKind::Popup:
      Text(g, PopupText(control), box.left + kTextInset, box, SettingsTextColour(control), clip);
      break;
    case SettingsControlKind::Button: {
      const int32_t width = static_cast<int32_t>(control.text.size()) * kAverageAdvance;
      Text(g, control.text, box.left + std::max(kTextInset, (box.right - box.left - width) / 2), box,
           SettingsTextColour(control), clip);
      break;
    }
    case SettingsControlKind::Checkbox:
    case SettingsControlKind::StaticText:
      // A glyph's soft edge may reach a pixel left of its origin.
      Text(g, control.text, box.left + 1, box, SettingsTextColour(control), clip);
      break;
    default:
      break;
  }
}

// Controls are painted in the model's order, so a pane has to come before the controls lying on it
// or its fill would cover them.
void PaintSettingsWindow(const CSettingsControls& controls, platform::CGraphics2D& g) {
  Fill(g, {0, 0, g.Width(), g.Height()}, SettingsPalette::kWindow);
  for (const SettingsControl& c : controls.All()) {
    if (!c.visible) continue;
    switch (c.kind) {
      case SettingsControlKind::Tab:
        PaintTab(c, g);
        break;
      case SettingsControlKind::Pane:
        Fill(g, c.bounds, SettingsPalette::kPane);
        Frame(g, c.bounds, SettingsPalette::kBorder);
        break;
      case SettingsControlKind::Popup:
        PaintPopup(c, g);
        break;
      case SettingsControlKind::Slider:
        PaintSlider(c, g);
        break;
      case SettingsControlKind::Checkbox:
        PaintCheckbox(c, g);
        break;
      case SettingsControlKind::Button:
        PaintButton(c, g);
        break;
      case SettingsControlKind::StaticText:
        PaintSettingsControlText(c, g, true);
        break;
    }
  }
}

// The first match in the model's order wins. Texts and panes are passed over, so a press on a
// control is not caught by the pane beneath it.
SettingsControl* SettingsControlAt(CSettingsControls& controls, int32_t x, int32_t y) {
  for (SettingsControl& c : controls.All()) {
    if (!c.visible || !c.enabled || !Inside(c.bounds, x, y)) continue;
    if (c.kind == SettingsControlKind::StaticText || c.kind == SettingsControlKind::Pane) continue;
    return &c;
  }
  return nullptr;
}

CSettingsWindowView::CSettingsWindowView(platform::IWindowHost& host) : mHost(host) {
  mHost.SetPointerTarget(this);
  getSettingWindow().SetChangeListener([this](const SettingsControl&) { RepaintSoon(); });
  Paint();
}

// The timer, the host and the model's listener all hold this view's address, so each is released
// before the view goes.
CSettingsWindowView::~CSettingsWindowView() {
  if (mTimer != 0) mHost.StopTimer(mTimer);
  mHost.SetPointerTarget(nullptr);
  getSettingWindow().SetChangeListener({});
}

void CSettingsWindowView::RepaintSoon() {
  mDirty = true;
  // The changes of a moment are painted together; a window that nothing
  // changes has no timer.
  if (mTimer != 0) return;
  mTimer = mHost.StartTimer(kRepaintMs, [this] {
    // Stopping the timer makes it one-shot, and clearing its id lets the next change start
    // another. A paint after input may have come first; then the flag is clear and nothing is
    // drawn again.
    mHost.StopTimer(mTimer);
    mTimer = 0;
    if (mDirty) Paint();
  });
}

void CSettingsWindowView::Paint() {
  // Cleared before drawing, so that a change reported during the paint marks the window again
  // instead of being lost.
  mDirty = false;
  const platform::SPixelBuffer surface = mHost.Surface();
  if (std::unique_ptr<platform::CGraphics2D> g = platform::CGraphics2D::Create(surface)) {
    PaintSettingsWindow(getSettingWindow(), *g);
    g->Flush();
  }
  mHost.Present();
}

// Sets the new value first and reports the hit last, so whoever handles the hit finds the model up
// to date. A press that reaches no control does nothing.
void CSettingsWindowView::PressAt(int32_t x, int32_t y, int32_t globalX, int32_t globalY) {
  CSettingsControls& controls = getSettingWindow();
  SettingsControl* hit = SettingsControlAt(controls, x, y);
  if (hit == nullptr) return;
  // The control may move in the model while a menu runs: keep its name.
  const uint32_t signature = hit->signature;
  const int32_t id = hit->id;
  switch (hit->kind) {
    case SettingsControlKind::Tab: {
      const size_t count = TabNames(*hit).size();
      for (size_t i = 0; i < count; ++i) {
        // A press in the gap between two boxes sets no value, but the hit below is still reported.
        if (Inside(TabBox(*hit, i, count), x, y)) controls.SetValue(*hit, static_cast<int32_t>(i) + 1);
      }
      break;
    }
    case SettingsControlKind::Popup: {
      platform::SPopupMenu menu;
      for (const SettingsPopupItem& item : hit->items) {
        platform::SPopupItem entry;
        entry.text = platform::Utf8ToMacRoman(item.text);
        entry.enabled = item.enabled;
        entry.checked = item.checked;
        menu.items.push_back(entry);
      }
      // A popup without items, or a menu closed without a choice, ends here with no hit reported.
      if (menu.items.empty()) return;
      const platform::SPopupChoice choice =
          platform::TrackMenu(menu, globalX - (x - hit->bounds.left), globalY, hit->value - 1);
      if (!choice.Chosen() || choice.menu != &menu) return;
      SettingsControl& popup = controls.Find(signature, id);
      // The menu's item counts from 0 and the model's from 1, hence the + 1 in both branches.
      if (signature == kSettingsKnobMode) {
        controls.SetPopupItem(popup, choice.item + 1);
      } else {
        controls.SetValue(popup, choice.item + 1);
      }
      break;
    }
    case SettingsControlKind::Slider:
      // The value follows the pointer from the press until the release.
      mDragged = {signature, id};
      // SlideTo reports its own hit, so this returns past the one below.
      return SlideTo(x, true);
    case SettingsControlKind::Checkbox:
      controls.SetValue(*hit, hit->value != 0 ? 0 : 1);
      break;
    default:
      break;
  }
  SettingsControlHit(signature, id);
}

// Needs mDragged to be set; both callers see to that. The slider is looked up anew at each step
// rather than kept as a pointer across events.
void CSettingsWindowView::SlideTo(int32_t x, bool pressed) {
  CSettingsControls& controls = getSettingWindow();
  SettingsControl& slider = controls.Find(mDragged->first, mDragged->second);
  // A slider the window disabled or hid meanwhile takes no more.
  if (!slider.visible || !slider.enabled) {
    mDragged.reset();
    return;
  }
  // At least 1, as a slider no wider than its thumb would otherwise divide by zero below.
  const int32_t travel = std::max(1, slider.bounds.right - slider.bounds.left - kThumbWidth);
  // Half the thumb's width is taken off so that the thumb's middle sits under the pointer; beyond
  // either end the value stays at its limit.
  const int32_t offset = std::clamp(x - slider.bounds.left - kThumbWidth / 2, 0, travel);
  // Adding half the travel rounds to the nearest value: a press 55 pixels into a slider with a
  // travel of 100 and a range of 0 to 127 has offset 50 and gives (6350 + 50) / 100 = 64.
  const int32_t value = slider.minimum + ((slider.maximum - slider.minimum) * offset + travel / 2) / travel;
  // A move within the same value is silent, while a press counts even when it changes nothing.
  if (value == slider.value && !pressed) return;
  controls.SetValue(slider, value);
  SettingsControlHit(mDragged->first, mDragged->second);
}

void CSettingsWindowView::OnHostPointer(const platform::SHostPointerEvent& event) {
  const int32_t x = event.x - mHost.ClientLeft();
  switch (event.kind) {
    case platform::EHostPointerEvent::kDown:
      if (event.button != 1) return;
      // A new press ends any drag still open, for instance one whose release did not arrive here.
      mDragged.reset();
      PressAt(x, event.y - mHost.ClientTop(), event.x, event.y);
      return;
    case platform::EHostPointerEvent::kMoved:
      // The held button is checked as well, so a move after a missed release does not drag the
      // slider.
      if (mDragged && (event.buttons & 1u) != 0) SlideTo(x, false);
      return;
    case platform::EHostPointerEvent::kUp:
      if (event.button == 1) mDragged.reset();
      return;
    default:
      return;
  }
}

void CSettingsWindowView::OnHostInputHandled() {
  // Shows the effect of an input at once instead of waiting for the timer, which then finds
  // nothing left to paint.
  if (mDirty) Paint();
}

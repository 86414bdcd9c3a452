// The factory's value bars, zone bar, and the browsers' scroll bar and list.

#include "editor/controls/FontManager.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "gui/HfcBmp.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

// A bar's look by its width. A bar height of 0 is the bar image's.
struct SValueBarWidth {
  int width;
  const char* back;
  const char* bar;
  // The bar starts 2 pixels from the left edge, so in the rows without a value its width is the
  // row's width less 4: 30 gives 26 and 67 gives 63.
  int barWidth, barHeight;
  bool showDisp;
  // Where a value is shown, dispX is barWidth plus 8, as in 63 and 71. With the bar starting at 2,
  // that leaves 6 pixels between the two. Both are measured on the full back picture, before any
  // narrowing.
  int dispX, dispY, dispLength;
};

constexpr SValueBarWidth kValueBarWidths[] = {
    {30, "HorizontalValueBarBack_30X10_0C", "HorizontalValueBar_30X10", 26, 8, false, 0, 0, 0},
    {39, "HorizontalValueBarBack_39X4_0C", "HorizontalValueBar_39X4", 35, 3, false, 0, 0, 0},
    {67, "HorizontalValueBarBack_67X13_0C", "HorizontalValueBar", 63, 0, false, 0, 0, 0},
    {88, "HorizontalValueBarBack_96X13_5C", "HorizontalValueBar", 55, 0, true, 63, 2, 5},
    {96, "HorizontalValueBarBack_96X13_4C", "HorizontalValueBar", 63, 0, true, 71, 2, 4},
    {103, "HorizontalValueBarBack_103X13", "HorizontalValueBar", 63, 0, true, 71, 2, 5},
    {146, "HorizontalValueBarBack_154X13_5C", "HorizontalValueBar", 113, 0, true, 121, 2, 4},
    {154, "HorizontalValueBarBack_154X13_4C", "HorizontalValueBar", 121, 0, true, 129, 2, 4},
};

const SValueBarWidth* FindValueBarWidth(int width) {
  for (const SValueBarWidth& w : kValueBarWidths) {
    // Only an exact width matches: 90 finds nothing rather than the 88 row, and the factory method
    // turns that null into a null control.
    if (w.width == width) return &w;
  }
  return nullptr;
}

// The browsers' colour schemes: 0 blue, 1 red, 2 parameter. A list's white
// captions must stand out from the selected fill (4.5:1 at least), so the
// fill is the scheme's colour darkened where the colour itself is too light.
struct SScheme {
  uint32_t colour;        // scroll-bar thumb
  uint32_t troughColour;  // scroll-bar track
  uint32_t selectedFill;  // a list's selected item
  const char* horizontalStrip;  // null: no horizontal bar in this scheme
  const char* verticalStrip;
};

// The scheme number is the index, so the order of the rows matters. Red uses its thumb colour as
// the fill too; the other two fills are darker, the parameter scheme's going from 89ad51 to
// 587530.
constexpr SScheme kSchemes[] = {
    {0xff6178c2, 0xff07080f, 0xff5a70b8, "Scrollbar_Blue_Horizontal_IncDec", "Scrollbar_Blue_Vertical_IncDec"},
    {0xffc0543e, 0xff190b08, 0xffc0543e, nullptr, "Scrollbar_Red_Vertical_IncDec"},
    {0xff89ad51, 0xff13170b, 0xff587530, nullptr, "Scrollbar_Param_Vertical_IncDec"},
};

const SScheme* FindScheme(int scheme) {
  // The range test comes before the indexing, so a negative scheme, or one of 3 and above, gives
  // null instead of a read outside the table.
  return scheme >= 0 && scheme < static_cast<int>(std::size(kSchemes)) ? &kSchemes[scheme] : nullptr;
}

// The lit part's anchor: the minimum, but 0 for a symmetric range, the
// caller's origin for an asymmetric one across 0. The display flag marks
// ranges whose values are shown signed.
void ValueBarOrigin(int minimum, int maximum, int origin, int* originValue, int* dispFlags) {
  *originValue = minimum;
  *dispFlags = 0;
  // Ranges that do not start below 0, and those that end below it, keep their minimum as the
  // anchor with flag 0: 0 to 127 is anchored at 0, and -20 to -5 at -20.
  if (minimum >= 0 || maximum < 0) return;
  // A range ending at 0, such as -10 to 0, gets the flag but stays anchored at its minimum. -50 to
  // 50 gets the flag and the anchor 0, while -10 to 20 gets the caller's origin and no flag. The
  // comparison is made in 64 bits because negating the lowest int would overflow.
  if (maximum == 0) {
    *dispFlags = 1;
  } else if (static_cast<int64_t>(maximum) == -static_cast<int64_t>(minimum)) {
    *dispFlags = 1;
    *originValue = 0;
  } else {
    *originValue = origin;
  }
}

}  // namespace

CXBCtrlHorizontalValueBar* XEControlCreater::CreateHorizontalValueBar(int x, int y, int width, int minimum,
                                                                      int maximum, int originValue, int id,
                                                                      bool useMinImage) {
  const SValueBarWidth* w = FindValueBarWidth(width);
  if (!w) return nullptr;
  CHfcBmp* back = Image(w->back);
  CHfcBmp* bar = Image(w->bar);
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9);
  // The minimum image is looked up only to learn that it exists; the record receives just the
  // flag. Without the flag its absence does not matter.
  if (!back || !bar || !font || (useMinImage && !Image("HorizontalValueBar_RND"))) return nullptr;
  tagXBCtrlHorizontalValueBarParamEx2 r{};
  r.x = x + mOriginX, r.y = y + mOriginY;
  // A bar narrower than its picture keeps its width; the picture is narrowed,
  // and the bar gives up the columns it loses, so that its value keeps the
  // picture's room for its text.
  const int narrowing = std::max(back->GetWidth() - w->width, 0);
  // The record's width is set only when the picture has to be narrowed; otherwise it stays 0.
  r.width = narrowing > 0 ? w->width : 0;
  // The background offset leaves out the origin that the position includes: with an origin of 100,
  // an x of 20 puts the bar at 120 but reads the picture at 20.
  r.backX = x, r.backY = y, r.backBmp = mBackBmp;
  // With a back picture 96 wide and the 88 row, narrowing is 8: the bar shrinks from 55 to 47 and
  // the value moves from 63 to 55. The value keeps its 33 pixels, 55 to 88 instead of 63 to 96.
  r.barX = 2, r.barY = 1, r.barWidth = w->barWidth - narrowing, r.barHeight = w->barHeight, r.barBmp = bar;
  r.dispX = w->dispX - narrowing, r.dispY = w->dispY, r.dispLength = w->dispLength;
  r.fontBmp = font->bmp;
  r.minValue = minimum, r.maxValue = maximum;
  ValueBarOrigin(minimum, maximum, originValue, &r.originValue, &r.dispFlags);
  r.dispStepPixels = 1.0f, r.unitsPerStep = 10.0f, r.fineUnitsPerPixel = 1.0f, r.extraStep = 0;
  r.proportionalFont = true, r.fontInfo = font, r.textColour = 0xff000000;
  r.showDisp = w->showDisp, r.useMinImage = useMinImage, r.barBackBmp = back;
  auto valueBar = std::make_unique<CXBCtrlHorizontalValueBar>();
  // Until release() hands the bar to the caller, the unique_ptr owns it, so a failed creation
  // destroys it here. The other methods below do the same.
  if (!valueBar->CreateEx2(&r, id, 0)) return nullptr;
  valueBar->mFocusColor = 0;
  valueBar->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return valueBar.release();
}

CXBCtrlHorizontalValueBar* XEControlCreater::CreateHorizontalValueBar(int x, int y, int minimum, int maximum,
                                                                      int originValue, int id, bool useMinImage) {
  return CreateHorizontalValueBar(x, y, 96, minimum, maximum, originValue, id, useMinImage);
}

Z63ZoneSlopeBar* XEControlCreater::CreateZoneSlopeBar(int x, int y, int id, int width) {
  // The zone bar has a back picture of its own, so the factory's background picture plays no part
  // here.
  CHfcBmp* back = Image("ZoneSlopeBarBack");
  CHfcBmp* zone = Image("ZoneBar");
  CHfcBmp* slope = Image("SlopeBar");
  if (!back || !zone || !slope) return nullptr;
  tagY4CtrlZoneSlopeBarParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY;
  r.width = width, r.barWidth = width;
  r.backBmp = back, r.zoneBmp = zone, r.slopeBmp = slope;
  r.inColour = 0xff003983, r.outColour = 0xffdb0330;
  r.minValue = 0, r.maxValue = 127, r.unitsPerStep = 10.0f;
  auto zoneBar = std::make_unique<Z63ZoneSlopeBar>();
  if (!zoneBar->Create(&r, id, 0)) return nullptr;
  zoneBar->mPressCursor = 10;
  // Slope and zone both start across the whole range of 0 to 127, matching the limits in the
  // record above.
  zoneBar->SetParamSlopeMin(0, true);
  zoneBar->SetParamSlopeMax(127, true);
  zoneBar->SetParamZoneMin(0, true);
  zoneBar->SetParamZoneMax(127, true);
  zoneBar->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return zoneBar.release();
}

CPVQCtrlScrollBar* XEControlCreater::CreateScrollBar(int x, int y, int length, int orientation, int scheme, int id) {
  const SScheme* s = FindScheme(scheme);
  // The scheme must be tested before its strip names are read. Any orientation but 0 and 1 is
  // refused, so that below, not vertical means horizontal.
  if (!s || (orientation != 0 && orientation != 1)) return nullptr;
  const bool vertical = orientation == 1;
  CHfcBmp* strip = Image(vertical ? s->verticalStrip : s->horizontalStrip);
  if (!strip) return nullptr;
  tagPVQCtrlScrollBarParam r{};
  r.x = x, r.y = y;
  if (vertical) {
    // The strip sets the thickness and the caller the length. A vertical bar is as wide as the
    // whole strip, with its margins at the left and right.
    r.width = strip->GetWidth(), r.height = length;
    r.marginLeft = r.marginRight = 2;
  } else {
    // A horizontal bar is a quarter of its strip's height, so a strip 52 pixels high would give a
    // bar of 13. A replacement strip must keep that proportion.
    r.width = length, r.height = strip->GetHeight() / 4;
    r.marginTop = r.marginBottom = 2;
  }
  // Position and background offset are the same here because neither includes the origin.
  r.backX = x, r.backY = y, r.backBmp = mBackBmp;
  r.incDecBmp = strip, r.vertical = vertical;
  r.barColor = s->colour, r.barColor2 = 0, r.troughColor = s->troughColour;
  // The bar starts with a token range of 0 to 1 and a page of 1, since this method takes no range
  // from its caller.
  r.minValue = 0, r.maxValue = 1, r.pageSize = 1;
  auto bar = std::make_unique<CPVQCtrlScrollBar>();
  if (!bar->Create(&r, id, 0)) return nullptr;
  bar->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return bar.release();
}

CPVQCtrlList* XEControlCreater::CreateListControl(int x, int y, int w, int h, int scheme, int columns, int lines,
                                                  bool columnMajor, int id) {
  const SScheme* s = FindScheme(scheme);
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9_for_Controls);
  // The font's picture is tested as well as the font, because the record takes both.
  if (!s || !font || !font->bmp) return nullptr;
  tagPVQCtrlListParamEx r{};
  r.x = x, r.y = y, r.w = w, r.h = h;
  r.bgX = x, r.bgY = y, r.background = mBackBmp;
  r.font = font->bmp;
  r.columns = columns, r.rows = lines;
  r.textX = 1, r.textY = 0;
  r.columnMajor = columnMajor ? 1 : 0;
  // The fill is the scheme's darkened colour, not its thumb colour, to keep the white text set
  // below readable on a selected item.
  r.selectedColor = s->selectedFill, r.holdColor = 0xffffffff, r.dropTargetColor = 0xffffffff;
  r.proportional = true, r.fontInfo = font, r.textColor = 0xffffffff;
  auto list = std::make_unique<CPVQCtrlList>();
  if (!list->CreateEx(&r, id, 0)) return nullptr;
  list->mFocusColor = 0;
  list->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return list.release();
}

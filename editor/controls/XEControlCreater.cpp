/*
 * Builds the editor's controls from a position, an image name or style number, and an id. Each
 * creator looks up its images and fonts, fills a parameter record, constructs the control in a
 * unique_ptr and releases it only once its Create has succeeded, so the caller gets either a
 * control to own or null. Creators share mBackBmp as the background and the origin offsets, so
 * both must be set before the first control is made. Images and fonts come from the shared
 * managers and are only passed on, never freed here.
 */
#include "editor/controls/XEControlCreater.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlStyles.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <cstdio>
#include <memory>

namespace {

// Hands the control over when its Create succeeded, else deletes it.
template <typename Control>
Control* Created(std::unique_ptr<Control> control, bool ok) {
  // On failure the unique_ptr goes out of scope and deletes the control, so callers need no
  // clean-up. The disabled alpha is set after Create, so it replaces whatever value Create has
  // left.
  if (!ok) return nullptr;
  control->mDisabledAlpha = XEControlCreater::kDisabledAlpha;
  return control.release();
}

}  // namespace

// Gives null for a null name as well as for an absent manager, so creators have a single result to
// test.
CHfcBmp* XEControlCreater::Image(const char* name) {
  ResourceManager* cache = ResourceManager::GetInstance();
  return cache && name ? cache->LoadImage(name) : nullptr;
}

tagHfcBmpFontInfo* XEControlCreater::Font(const char* name) {
  // The manager is tested before it is used, so asking for a font before the manager exists gives
  // null, and the creators then return null too.
  return FontManager::mInstance && name ? FontManager::mInstance->GetBmpFontInfo(name) : nullptr;
}

// Text ------------------------------------------------------------------------

XEStaticText* XEControlCreater::CreateStaticText(int x, int y, int w, int h, const std::string& text,
                                                 tagHfcBmpFontInfo* font, uint32_t colour, int hAlign, int vAlign,
                                                 int id) {
  if (!font) return nullptr;
  SXEStaticText r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = w, r.height = h;
  // The control's position includes the origin but the background offset does not: with origin 100
  // and x = 20 the control sits at 120 and takes its background from column 20 of mBackBmp.
  r.backBmp = mBackBmp, r.backX = x, r.backY = y;
  r.font = font, r.text = text.c_str(), r.textColor = colour;
  r.hAlign = hAlign, r.vAlign = vAlign;
  auto label = std::make_unique<XEStaticText>();
  // The result is kept in a variable because the label is moved away in the return statement and
  // can no longer be asked there.
  const bool ok = label->Create(&r, id, 0);
  if (ok) label->Enable(true);
  return Created(std::move(label), ok);
}

XEStaticText* XEControlCreater::CreateStaticText(int x, int y, int w, int h, const std::string& text,
                                                 const char* fontName, uint32_t colour, int hAlign, int vAlign,
                                                 int id) {
  return CreateStaticText(x, y, w, h, text, Font(fontName), colour, hAlign, vAlign, id);
}

XEStaticText* XEControlCreater::CreateLabel(int x, int y, const std::string& text, int w, int h, int kind,
                                            int hAlign, int vAlign, int id) {
  // The kind supplies both font and colour; an unknown kind gives no label rather than a default
  // look.
  const SXELabelKind* k = XEFindLabelKind(kind);
  if (!k) return nullptr;
  return CreateStaticText(x, y, w, h, text, k->font, k->colour, hAlign, vAlign, id);
}

// Text fields -------------------------------------------------------------------

CHfcCtrlCharEditText* XEControlCreater::CreateTextEdit(int x, int y, int w, int h, int maxCharacters, int id,
                                                       bool displayOnly, int textAlign, int subId) {
  // The requested size serves only as a lookup key. The width then comes from the table entry and
  // the height from the frame image, so a size without an entry gives no field.
  const SXETextEditSize* size = XEFindTextEditSize(w, h);
  if (!size) return nullptr;
  CHfcBmp* frame = Image(size->frame);
  tagHfcBmpFontInfo* font = Font(size->font);
  if (!frame || !font || !font->bmp) return nullptr;
  tagHfcCtrlCharEditTextParamEx2 r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.w = size->drawnWidth, r.h = frame->GetHeight();
  r.font = font->bmp, r.background = mBackBmp, r.overlay = frame, r.bgX = x, r.bgY = y;
  r.lines = 1, r.characters = maxCharacters;
  r.selectionColor = 0x2b0000ff, r.backColor = 0, r.cursorColor = 0xff000000;
  r.dragFactor = 1.0, r.fineDragFactor = 0.1;
  r.proportional = true, r.fontInfo = font, r.textColor = 0xff000000;
  auto field = std::make_unique<CHfcCtrlCharEditText>();
  if (!field->CreateEx2(&r, id, subId)) return nullptr;
  field->mFocusColor = 0xff4e62db;
  const int drawn = size->drawnWidth;
  // Wide fields and these three narrow widths are always left-aligned and ignore textAlign: a
  // drawn width of 64 gets alignment 0, while one of 80 gets the caller's value.
  const bool left = drawn > 100 || drawn == 48 || drawn == 53 || drawn == 64;
  field->GetEngine()->mAlignment = left ? 0 : textAlign;
  field->SetFocusMergin(2);
  // The 2-pixel focus frame lies inside the requested rectangle.
  field->Move(x + 2 + mOriginX, y + 2 + mOriginY, false);
  // Four pixels come off each dimension, two for each side, to match the shift by two above: a
  // field drawn 64 wide becomes 60. This has to follow CreateEx2, which was given the full size.
  field->Resize(drawn - 4, frame->GetHeight() - 4, false);
  // A display-only field must refuse all three ways into editing: focus by click, double click and
  // single click.
  field->mTakeFocusOnClick = !displayOnly;
  field->mDoubleClickEdits = !displayOnly;
  field->mClickEdits = !displayOnly;
  return Created(std::move(field), true);
}

CHfcCtrlCharEditText* XEControlCreater::CreateTextEdit(int x, int y, int w, int h, int id, bool displayOnly) {
  // The short form derives the character limit from the size and passes alignment 2, which counts
  // only for the widths that are not forced to the left.
  return CreateTextEdit(x, y, w, h, XEShortFormMaxCharacters(w, h), id, displayOnly, 2, 0);
}

// Switches ----------------------------------------------------------------------

CHfcCtrlSwitch* XEControlCreater::CreateSwitch(int x, int y, const char* stripName, int states, int id, int subId) {
  CHfcBmp* strip = Image(stripName);
  // Besides rejecting useless switches, the test on states keeps the height division below from
  // dividing by zero.
  if (!strip || states <= 0) return nullptr;
  // A one-state switch is a push button: its strip holds the normal look
  // above the pressed one.
  const bool push = states == 1;
  tagHfcCtrlSwitchParamEx r{};
  // A strip 40 pixels high gives a height of 20 for a push button, whose single state has two
  // pictures, 20 for two states and 10 for four.
  r.x = x + mOriginX, r.y = y + mOriginY, r.h = strip->GetHeight() / (push ? 2 : states);
  r.strip = strip, r.background = mBackBmp, r.bgX = x, r.bgY = y;
  r.states = states, r.onePerState = !push;
  auto sw = std::make_unique<CHfcCtrlSwitch>();
  if (!sw->CreateEx(&r, id, subId)) return nullptr;
  sw->SetMinIntValue(0, true);
  // Values run from 0 to states - 1, so a push button has the single value 0.
  sw->SetMaxIntValue(states - 1, true);
  return Created(std::move(sw), true);
}

CHfcCtrlSwitch* XEControlCreater::CreateCheckBox(int x, int y, int id, int subId) {
  return CreateSwitch(x, y, "Switch_CheckBox", 2, id, subId);
}

CHfcCtrlSwitch* XEControlCreater::CreateSwitch(int x, int y, int id, int subId) {
  return CreateCheckBox(x, y, id, subId);
}

CHfcCtrlTextSwitch* XEControlCreater::CreateTextSwitch(int x, int y, const char* strip, int states, uint32_t colour,
                                                       int id, int yOffset) {
  // The short form fixes the font, a horizontal offset of 1 and alignment 1, leaving only the
  // vertical offset to the caller.
  return CreateTextSwitch(x, y, strip, states, FontManager::FontName_HelvB11, colour, id, 1, yOffset, 1);
}

CHfcCtrlTextSwitch* XEControlCreater::CreateTextSwitch(int x, int y, const char* stripName, int states,
                                                       const std::string& fontName, uint32_t colour, int id,
                                                       int xOffset, int yOffset, int hAlign) {
  CHfcBmp* strip = Image(stripName);
  tagHfcBmpFontInfo* font = Font(fontName.c_str());
  if (!strip || !font || states <= 0) return nullptr;
  tagHfcCtrlTextSwitchParam r{};
  // Unlike CreateSwitch there is no push button case: the strip is divided by the state count
  // alone, so one state takes the whole strip.
  r.x = x + mOriginX, r.y = y + mOriginY, r.h = strip->GetHeight() / states;
  r.strip = strip, r.background = mBackBmp, r.bgX = x, r.bgY = y;
  r.states = states, r.onePerState = true;
  r.fontInfo = font, r.caption = "", r.textColor = colour;
  r.hAlign = hAlign, r.hOffset = xOffset, r.vAlign = 1, r.vOffset = yOffset;
  auto sw = std::make_unique<CHfcCtrlTextSwitch>();
  if (!sw->Create(&r, id, 0)) return nullptr;
  sw->SetMinIntValue(0, true);
  sw->SetMaxIntValue(states - 1, true);
  return Created(std::move(sw), true);
}

// Both slide switches fill the same record fields and differ only in their types, so one template
// serves them. The strip may arrive as null from Image and is tested before its height is read.
template <typename Control, typename Record>
static Control* MakeSlide(const XEControlCreater& f, CHfcBmp* strip, int x, int y, int positions, int id) {
  if (!strip || positions <= 0) return nullptr;
  Record r{};
  r.x = x + f.mOriginX, r.y = y + f.mOriginY, r.h = strip->GetHeight() / positions;
  r.strip = strip, r.background = f.mBackBmp, r.bgX = x, r.bgY = y, r.positions = positions;
  auto sw = std::make_unique<Control>();
  const bool ok = sw->Create(&r, id, 0);
  return Created(std::move(sw), ok);
}

CHfcCtrlSlideSwitch* XEControlCreater::CreateSlideSwitch(int x, int y, const char* strip, int positions, int id) {
  return MakeSlide<CHfcCtrlSlideSwitch, tagHfcCtrlSlideSwitchParam>(*this, Image(strip), x, y, positions, id);
}

CHfcCtrlHorizontalSlideSwitch* XEControlCreater::CreateHorizontalSlideSwitch(int x, int y, const char* strip,
                                                                             int positions, int id) {
  return MakeSlide<CHfcCtrlHorizontalSlideSwitch, tagHfcCtrlHorizontalSlideSwitchParam>(*this, Image(strip), x, y,
                                                                                      positions, id);
}

// Knob ----------------------------------------------------------------------------

XEKnob* XEControlCreater::CreateKnob(int x, int y, int minimum, int maximum, int originValue, bool, int digits,
                                     int id, bool minimumMeter) {
  CHfcBmp* meter = Image("Knob_Meter");
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9_for_Controls);
  // Only the meter image and the font are required. The meter's back image is looked up further
  // down and passed on untested, so its absence does not stop the creation.
  if (!meter || !font) return nullptr;
  tagZ63lKnobParamEx r{};
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = meter->GetWidth(), r.height = meter->GetHeight();
  r.backX = x, r.backY = y, r.backBmp = mBackBmp;
  r.minValue = minimum, r.maxValue = maximum, r.originValue = originValue;
  r.centerX = 18.0f, r.centerY = 18.0f, r.radius = 18.0f;
  r.startAngle = 3.9880764f, r.endAngle = -0.8203046f, r.markHalfAngle = 0.05f;
  r.trackColour = 0, r.spareColour = 0xffffffff, r.modRangeColour = 0xff00ffff, r.modMarkColour = 0xffffff00;
  r.meterBmp = meter, r.meterBackBmp = Image("Knob_MeterBack"), r.minMeterBmp = nullptr;
  r.fontBmp = font->bmp;
  // Centred for four digits of six pixels; the division rounds down.
  const int spare = (4 - digits) * 6;
  // Integer division truncates towards zero, so the negative case is rounded by hand. Four digits
  // start at 7, three at 7 + 3 = 10 and two at 13; five give a spare of -6 and start at 7 - 3 = 4.
  r.textX = 7 + (spare >= 0 ? spare / 2 : -((-spare + 1) / 2));
  r.textY = 15, r.textLength = digits;
  r.dragStep = 1.0f, r.fineDragStep = 0.1f, r.keyStep = 1;
  r.useMinMeter = minimumMeter;
  r.proportionalFont = true, r.fontInfo = font, r.textColour = 0xff000000;
  auto knob = std::make_unique<XEKnob>();
  if (!knob->CreateEx(&r, id, 0)) return nullptr;
  knob->mFocusColor = 0;
  // Going through Created here would overwrite that alpha with kDisabledAlpha.
  return knob.release();  // the knob keeps its own disabled alpha
}

// Dropdowns -------------------------------------------------------------------------

XEDropdownList* XEControlCreater::CreateDropdownList(int x, int y, int style, int id) {
  const SXEDropdownStyle* s = XEFindDropdownStyle(style);
  if (!s) return nullptr;
  CHfcBmp* strip = Image(s->strip);
  tagHfcBmpFontInfo* font = Font(s->font);
  if (!strip || !font) return nullptr;
  SXEDropdownListParam r{};
  r.x = x + mOriginX, r.y = y + mOriginY;
  // The style tells whether its strip holds two pictures, one above the other, or just one: a
  // 40-pixel strip gives a height of 20 with kHalfStrip and 40 otherwise. A wrong frame entry
  // would show both pictures at once or cut one in half.
  r.h = s->frame == EXEDropdownFrame::kHalfStrip ? strip->GetHeight() / 2 : strip->GetHeight();
  r.strip = strip, r.background = mBackBmp, r.bgX = x, r.bgY = y;
  r.states = 1, r.onePerState = true;
  r.fontInfo = font, r.caption = "", r.textColor = s->colour;
  r.hAlign = s->hAlign, r.hOffset = s->hOffset, r.vAlign = 1, r.vOffset = 0;
  r.textRightMargin = s->textRightMargin;
  auto list = std::make_unique<XEDropdownList>();
  if (!list->Create(&r, id, 0)) return nullptr;
  // Set after Create, like the alpha in Created, so that nothing done during creation replaces it.
  list->mFocusColor = 0;
  return Created(std::move(list), true);
}

XEDropdownListSwitch* XEControlCreater::CreateDropdownListSwitch(int x, int y, int style, int hAlign, int id) {
  const SXEDropdownSwitchStyle* s = XEFindDropdownSwitchStyle(style);
  // An unknown style ends the call before any image is looked up. The style supplies only strip
  // and colour; the font is the same for all styles and the alignment comes from the caller.
  if (!s) return nullptr;
  CHfcBmp* strip = Image(s->strip);
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_HelvB11);
  if (!strip || !font) return nullptr;
  SXEDropdownListSwitchParam r{};
  r.x = x, r.y = y, r.h = strip->GetHeight() / 2;
  r.strip = strip, r.background = mBackBmp, r.bgX = x, r.bgY = y;
  r.states = 2, r.onePerState = true;
  r.fontInfo = font, r.caption = "", r.textColor = s->colour;
  r.hAlign = hAlign, r.hOffset = 4, r.vAlign = 0, r.vOffset = 4;
  auto sw = std::make_unique<XEDropdownListSwitch>();
  const bool ok = sw->Create(&r, id, 0);
  return Created(std::move(sw), ok);
}

// Selectors, pictures, lights ---------------------------------------------------------

XESoundSelector* XEControlCreater::CreateSoundSelector(int x, int y, unsigned kind, int style, int id, int subId) {
  // The style decides box, font, inset and whether only the name is shown, while kind is handed on
  // unchecked.
  const SXESoundSelectorStyle* s = XEFindSoundSelectorStyle(style);
  if (!s) return nullptr;
  CHfcBmp* box = Image(s->box);
  tagHfcBmpFontInfo* font = Font(s->font);
  if (!box || !font) return nullptr;
  SXESoundSelector r{};
  r.kind = kind, r.x = x + mOriginX, r.y = y + mOriginY;
  r.boxBmp = box, r.backBmp = mBackBmp, r.backX = x, r.backY = y;
  r.font = font, r.textInset = s->textInset, r.nameOnly = s->nameOnly, r.textColor = 0xff000000;
  auto selector = std::make_unique<XESoundSelector>();
  const bool ok = selector->Create(&r, id, subId);
  return Created(std::move(selector), ok);
}

XEStaticBmp* XEControlCreater::CreateStaticBmp(int x, int y, int w, int h, const char* image, int id) {
  CHfcBmp* bmp = Image(image);
  if (!bmp) return nullptr;
  // A width or height of 0 means the image's own, each taken separately: w = 0 and h = 20 gives
  // the full image width at 20 pixels high.
  SXEStaticBmp r{x + mOriginX, y + mOriginY, w ? w : bmp->GetWidth(), h ? h : bmp->GetHeight(), bmp, 0, 0};
  auto picture = std::make_unique<XEStaticBmp>();
  const bool ok = picture->Create(&r, id, 0);
  return Created(std::move(picture), ok);
}

CPVQCtrlFlash* XEControlCreater::CreateMIDIIndicator(int x, int y, int channel, int id, bool small) {
  char name[40];
  // Channels count from 0 but image names from 01: channel 0 loads "MidiIndicatorNum01Sw" and
  // channel 9 in the small form "MidiIndicatorNum10Sw_s". The buffer has room for any int, and a
  // channel without an image gives null below.
  std::snprintf(name, sizeof name, "MidiIndicatorNum%02dSw%s", channel + 1, small ? "_s" : "");
  CHfcBmp* strip = Image(name);
  if (!strip) return nullptr;
  // Static, so the pointer put into the record stays valid after this function returns, however
  // long the light uses it.
  static constexpr int32_t kFrames[5] = {0, 1, 2, 3, 4};
  tagPVQCtrlFlashParam r{};
  // The frame height is a sixth of the strip, although the table names only frames 0 to 4: a strip
  // of 120 pixels gives frames of 20. Changing the number of pictures in the strip means changing
  // this divisor.
  r.x = x + mOriginX, r.y = y + mOriginY, r.width = strip->GetWidth(), r.height = strip->GetHeight() / 6;
  r.stripBmp = strip, r.backX = x, r.backY = y, r.backBmp = mBackBmp;
  r.steps = 5, r.spareCount = 5, r.periodMs = 50, r.frameTable = kFrames;
  auto light = std::make_unique<CPVQCtrlFlash>();
  if (!light->Create(&r, id, 0)) return nullptr;
  return light.release();  // the light keeps its own disabled alpha
}

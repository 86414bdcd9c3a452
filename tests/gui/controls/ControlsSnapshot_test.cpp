// A window with one of each control, rendered headless and compared with the
// reference image beside this test. Bitmap copies must match exactly; where
// the 2D library draws (lines, arcs, circles, system-font text) small
// differences between its versions are allowed. Set PV_UPDATE_GUI_SNAPSHOTS=1
// to write the reference anew on purpose.

#include "gui/controls/HfcCtrlAmtKnob.h"
#include "gui/controls/HfcCtrlButton.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlCharLcd.h"
#include "gui/controls/HfcCtrlEnvelopeGraph.h"
#include "gui/controls/HfcCtrlEqGraph.h"
#include "gui/controls/HfcCtrlFader.h"
#include "gui/controls/HfcCtrlKeyboard.h"
#include "gui/controls/HfcCtrlKnob.h"
#include "gui/controls/HfcCtrlList.h"
#include "gui/controls/HfcCtrlMTap.h"
#include "gui/controls/HfcCtrlScrollBar.h"
#include "gui/controls/HfcCtrlSelectKnob.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "gui/controls/HfcCtrlTextDisplay.h"
#include "gui/controls/HfcCtrlVuMeter.h"
#include "gui/controls/HfcCtrlWheel.h"
#include "tests/gui/SnapshotCheck.h"
#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The host, the layer, the background and the row stride used to index the snapshot all rest on
// these two sizes.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

using guitest::MakeBmp;

// A glyph strip of 128 cells of 6 x 8: the code's bits as a pattern.
std::unique_ptr<CHfcBmp> Glyphs() {
  // Row 7 and column 5 stay blank, which keeps neighbouring glyphs apart. Elsewhere bit (x + row)
  // % 7 of the code decides: 65 has bits 0 and 6 set, so in its cell (0, 0) and (3, 3) are lit and
  // (1, 0) is not. Code 32 is not blank here, as its bit 5 is set.
  return MakeBmp(6, 8 * 128, [](int x, int y) {
    const int c = y / 8, row = y % 8;
    return row < 7 && x < 5 && (c >> ((x + row) % 7)) & 1 ? 0xFFE0E0E0u : 0u;
  });
}

// A strip of n frames of w x h whose frame k shows a bar of k / (n - 1) of the width.
std::unique_ptr<CHfcBmp> Bars(int w, int h, int n, uint32_t colour) {
  return MakeBmp(w, h * n, [=](int x, int y) {
    const int k = y / h, row = y % h;
    const bool edge = x == 0 || x == w - 1 || row == 0 || row == h - 1;
    // The border wins over the bar. The bar test is multiplied out to stay in integers: with w =
    // 30, n = 4 and k = 1 it is x * 3 < 30, so columns below 10 are filled. Frame 0 has no bar and
    // frame n - 1 is filled right across.
    return edge ? 0xFF404040u : (x * (n - 1) < k * w ? colour : 0xFF101010u);
  });
}

// Builds the whole scene in its constructor, control by control: make the strip, fill the
// parameters, create, set a value, then Add. Each control gets its own id from 1 to 24, which the
// second test prints when it fails.
struct SScene {
  SScene() {
    window.SetNativeWindow(&host);
    layer.Create(0, 0, kWidth, kHeight, &window);
    window.AddLayer(&layer, false);
    auto back = guitest::Filled(kWidth, kHeight, 0xFF283040);
    layer.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, back.get(), 0, 0);
    layer.Show(false);
    glyphs = Glyphs();
    // These numbers must agree with the 6 x 8 cells that Glyphs draws.
    for (int c = 0; c < 128; ++c) font.advance[c] = font.width[c] = 6;
    font.bmp = glyphs.get(), font.cellHeight = font.textHeight = 8;

    // Used by both the plain and the text switch, so a change to this strip alters two controls in
    // the reference image.
    switchStrip = Bars(30, 16, 4, 0xFF40C040);
    // Braced parameters are matched by position, so a field added in the middle of the struct
    // would shift the values behind it.
    tagHfcCtrlSwitchParam sp{10, 10, 0, 0, switchStrip.get(), nullptr, 0, 0, 2};
    sw.Create(&sp, 1, 0);
    sw.SetIntValue(1, false);
    Add(&sw);
    // Starts zeroed, so fields that are not named below are zero or null.
    tagHfcCtrlTextSwitchParam tp{};
    tp.x = 50, tp.y = 10, tp.strip = switchStrip.get(), tp.states = 2, tp.fontInfo = &font, tp.caption = "OK";
    tp.textColor = 0xFFFFFF00, tp.hAlign = 1, tp.vAlign = 1;
    textSwitch.Create(&tp, 2, 0);
    Add(&textSwitch);
    slideStrip = Bars(12, 40, 4, 0xFFC0C040);
    tagHfcCtrlSlideSwitchParam ss{90, 10, 0, 0, slideStrip.get(), nullptr, 0, 0, 4, 0};
    slide.Create(&ss, 3, 0);
    slide.SetIntValue(2, false);
    Add(&slide);
    hSlideStrip = Bars(40, 12, 4, 0xFFC08040);
    tagHfcCtrlHorizontalSlideSwitchParam hs{110, 10, 0, 0, hSlideStrip.get(), nullptr, 0, 0, 4, 0};
    hSlide.Create(&hs, 4, 0);
    hSlide.SetIntValue(1, false);
    Add(&hSlide);

    // Shared by the three knobs; each of their parameter blocks names the same 16 frames.
    knobStrip = Bars(32, 32, 16, 0xFF4080FF);
    tagHfcCtrlKnobParam kp{160, 10, 0, 0, knobStrip.get(), nullptr, 0, 0, 16, 0, 0, 127, 1};
    knob.Create(&kp, 5, 0);
    knob.SetIntValue(90, false);
    Add(&knob);
    tagHfcCtrlSelectKnobParam skp{200, 10, 0, 0, knobStrip.get(), nullptr, 0, 0, 16, 0, 4, 225.0f, -270.0f};
    selectKnob.Create(&skp, 6, 0);
    selectKnob.SetIntValue(5, false);
    Add(&selectKnob);
    tagHfcCtrlAmtKnobParam ap{};
    // Assigns the knob part through a reference to that type, leaving the amount knob's own fields
    // zeroed until the next line sets them. The values are those of the plain knob except for x.
    static_cast<tagHfcCtrlKnobParam&>(ap) = {240, 10, 0, 0, knobStrip.get(), nullptr, 0, 0, 16, 0, 0, 127, 1};
    ap.marginX = ap.marginY = 3, ap.rangeColor = 0xFF808080, ap.amountColor = 0xFF00CFFF;
    amtKnob.Create(&ap, 7, 0);
    tagHfcCtrlAmtKnobValue amount{3, 110};
    amtKnob.SetPtrValue(&amount, false);
    amtKnob.SetIntValue(100, false);
    Add(&amtKnob);

    tagHfcCtrlListParam lp{};
    lp.x = 10, lp.y = 60, lp.w = 120, lp.h = 40, lp.font = glyphs.get(), lp.columns = 2, lp.rows = 4;
    lp.selectedColor = 0xFF305090, lp.holdColor = 0xFF305030, lp.dropTargetColor = 0xFFFF0000;
    list.Create(&lp, 8, 0);
    for (const char* name : {"SINE", "SAW", "SQUARE", "NOISE", "PULSE"}) list.AddItem()->SetCaption(name);
    // The selection and the drop target sit on different entries, so neither mark can hide the
    // other.
    list.SetItemSelected(1, true);
    list.SetItemDropTarget(3, true);
    Add(&list);

    wheelStrip = Bars(14, 50, 8, 0xFFA0A0FF);
    tagHfcCtrlWheelParam wp{140, 60, 0, 0, wheelStrip.get(), nullptr, 0, 0, 8, 0, 127, 1, 64, 1};
    wheel.Create(&wp, 9, 0);
    wheel.SetIntValue(64, false);
    Add(&wheel);
    MakeKeyboard();

    // Three colour zones along 80 columns: green up to 55, yellow from 56 to 69 and red from 70
    // on.
    meterStrip = MakeBmp(80, 6, [](int x, int) { return x < 56 ? 0xFF30D030u : (x < 70 ? 0xFFD0D030u : 0xFFD03030u); });
    // Copying the class's own initial parameters keeps its presets for the fields not set here,
    // where an empty initialiser would zero them.
    tagHfcCtrlHorizontalVuMeterParam mp = CHfcCtrlVuMeterBase::sm_mInitParam;
    mp.x = 170, mp.y = 60, mp.w = mp.h = 0, mp.strip = meterStrip.get(), mp.peakHold = 1000;
    meter.Create(&mp, 10, 0);
    // The level goes up to 0.5 and then drops to 0.25 with `peakHold` set, so the meter has an
    // earlier peak above its present level.
    meter.SetFloatValue(0.5f, false);
    meter.SetFloatValue(0.25f, false);
    Add(&meter);
    thumb = guitest::Filled(10, 8, 0xFFE0E0E0);
    tagHfcCtrlHorizontalFaderParam fp{170, 72, 80, 8, thumb.get(), nullptr, 0, 0, 0, 0, 0, 0, 0, 80, 0, 48, 30, 1, 1};
    fader.Create(&fp, 11, 0);
    Add(&fader);
    buttons = Bars(10, 10, 8, 0xFFFFFFFF);
    tagHfcCtrlScrollBarParam bp = CHfcCtrlScrollBar::sm_mInitParam;
    bp.x = 260, bp.y = 10, bp.w = 10, bp.h = 100, bp.buttons = buttons.get(), bp.frameColor = 0xFFB0B0B0, bp.backColor = 0xFF000000;
    scrollBar.Create(&bp, 12, 0);
    scrollBar.SetIntValue(40, false);
    Add(&scrollBar);

    onOffStrip = Bars(20, 10, 2, 0xFFFF8040);
    tagHfcCtrlOnOffButtonParam op{280, 10, 0, 0, onOffStrip.get(), nullptr, 0, 0};
    onOff.Create(&op, 13, 0);
    onOff.SetIntValue(1, false);
    Add(&onOff);
    buttonStrip = Bars(20, 10, 4, 0xFF40FFFF);
    tagHfcCtrlButtonParam pb{280, 25, 0, 0, buttonStrip.get(), nullptr, 0, 0, 2, 0};
    button.Create(&pb, 14, 0);
    Add(&button);
    ledStrip = Bars(10, 10, 3, 0xFFFF4040);
    tagHfcCtrlLedParam ld{310, 10, 0, 0, ledStrip.get(), nullptr, 0, 0, 0, 3};
    led.Create(&ld, 15, 0);
    led.SetIntValue(2, false);
    Add(&led);
    // Uses the LED's strip again but with value 1 rather than 2, so the two controls are given
    // different states of the same pictures.
    tagHfcCtrlBitmapListParam bl{310, 25, 0, 0, ledStrip.get(), nullptr, 0, 0, 0, 3};
    bitmapList.Create(&bl, 16, 0);
    bitmapList.SetIntValue(1, false);
    Add(&bitmapList);

    tagHfcCtrlCharEditTextParamEx2 ep{};
    ep.x = 280, ep.y = 45, ep.font = glyphs.get(), ep.lines = 1, ep.characters = 6, ep.max = 127;
    ep.selectionColor = 0xFF3F3F7F, ep.cursorColor = 0xFFFFFFFF, ep.backColor = 0xFF000000;
    editText.CreateEx2(&ep, 17, 0);
    // The cast only drops const to suit the pointer parameter. A string literal lives as long as
    // the program, but nothing may write through this pointer.
    editText.SetPtrValue(const_cast<char*>("120"), false);
    Add(&editText);
    tagHfcCtrlCharStaticTextParam st{280, 60, 0, 0, glyphs.get(), nullptr, 0, 0, 0, 0, 2, 8};
    staticText.Create(&st, 18, 0);
    staticText.SetPtrValue(const_cast<char*>("CHANNEL 16"), false);
    Add(&staticText);
    tagHfcCtrlCharLcdParam lc = CHfcCtrlCharLcd::sm_mInitParam;
    // 48 pixels are 8 columns of 6-pixel glyphs, and "SINEWAVE" has exactly 8 letters.
    lc.x = 280, lc.y = 80, lc.w = 48, lc.h = 0, lc.strip = glyphs.get(), lc.columns = 8;
    lcd.Create(&lc, 19, 0);
    lcd.SetPtrValue(const_cast<char*>("SINEWAVE"), false);
    // Editing is entered before the cursor is placed, so the picture covers the edit state and not
    // just plain text.
    lcd.EnterEdit(0, -1, false);
    lcd.SetEditCursor(2);
    Add(&lcd);

    tagHfcCtrlEnvelopeGraphParam gp = CHfcCtrlEnvelopeGraph::sm_mInitParam;
    gp.x = 10, gp.y = 190, gp.w = 120, gp.h = 60, gp.points = 4, gp.lineColor = 0xFF2040C0;
    envelope.Create(&gp, 20, 0);
    // The first number of each entry runs from 0 to 3, in step with the four `points` asked for
    // above; change both together.
    CHfcCtrlEnvelopeGraph::tagEnvelopeValue values[] = {{0, 0, 0}, {1, 127, 30}, {2, 80, 60}, {3, 0, 90}};
    for (auto& v : values) envelope.SetEnvelopeValue(&v, false);
    Add(&envelope);
    tagHfcCtrlEqGraphParam qp = CHfcCtrlEqGraph::sm_mInitParam;
    qp.x = 140, qp.y = 190;
    eq.Create(&qp, 21, 0);
    tagHfcCtrlEqGraphValue boost{3, 0, {1.2f, -1.6f, 0.7f, -1.6f, 0.8f}};
    eq.SetPtrValue(&boost, false);
    Add(&eq);
    tagHfcCtrlMTapParam mt = CHfcCtrlMTap::sm_mInitParam;
    mt.x = 270, mt.y = 190, mt.taps = 2, mt.tapFrame = 0xFF2040C0, mt.tapFill = 0xFF80A0FF;
    tap.Create(&mt, 22, 0);
    tagHfcCtrlMTapValue second{2, 1, 0.8f, 0.9f};
    tap.SetPtrValue(&second, false);
    Add(&tap);
    tagHfcCtrlStringDisplayParam dp{10, 260, 120, 20, 32, 0, 0, 0xFFFFFFFF, 0};
    display.Create(&dp, 23, 0);
    display.SetPtrValue(const_cast<char*>("Display"), false);
    Add(&display);
  }
  ~SScene() {
    // Walks a copy of the list, so a Destroy that takes the control out of the layer cannot upset
    // the loop. This body runs before the members are destroyed, so the strips, the font and the
    // key tables still exist while the controls are taken down.
    for (CHfcControl* c : std::vector<CHfcControl*>(layer.GetControls())) c->Destroy();
    window.OnDestroy();
  }

  void MakeKeyboard() {
    // Five keys of 12 pixels, each its own key image; frame k tints pressed keys.
    keys = MakeBmp(60, 30 * 8, [](int x, int y) {
      // The image is 60 x 240: eight frames of 30 rows. Odd frames are the tinted ones, and the
      // last column of each 12-pixel key is a black divider.
      const int frame = y / 30;
      return x % 12 == 11 ? 0xFF000000u : (frame & 1 ? 0xFF80C0FFu : 0xFFF0F0F0u);
    });
    for (int k = 0; k < 5; ++k) {
      // Key 2, for example, covers x from 24 up to but not including 36, within the top frame of
      // the image.
      rects[k] = {k * 12, 0, k * 12 + 12, 30};
      notes[k] = {k, -1, 1, 0};
    }
    for (int y = 0; y < 30; ++y) {
      // One byte for each pixel, row by row, holding the index of the key under it: x = 25 gives
      // 2. The order of the loops matters, and the 60 x 30 size must match one frame of `keys`.
      for (int x = 0; x < 60; ++x) map.push_back(static_cast<unsigned char>(x / 12));
    }
    tagHfcCtrlKeyboardParam kp{};
    kp.x = 170, kp.y = 90, kp.keys = keys.get(), kp.noteCount = 5, kp.imageCount = 5, kp.imageRects = rects;
    // `map` must be complete before data() is taken, since push_back may move its storage. The
    // tables are members rather than locals, so these pointers stay valid after the method
    // returns.
    kp.notes = notes, kp.pixelMap = map.data(), kp.baseNote = 60;
    keyboard.Create(&kp, 24, 0);
    // 62 is two above the base note of 60, so with five notes the pressed key lies inside the
    // keyboard.
    keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 62, false);
    Add(&keyboard);
  }

  void Add(CHfcControl* c) {
    // Every control has to pass through here: Render, the destructor and the second test find the
    // controls by walking the layer's list.
    c->Show(false);
    layer.AddControl(c, false);
  }

  std::vector<uint32_t> Render() {
    // Controls are drawn into the layer first and the window is flushed afterwards. The other way
    // round, the snapshot would be taken without them.
    for (CHfcControl* c : layer.GetControls()) c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    return host.Snapshot();
  }

  // Controls the 2D library draws into, with a margin.
  bool DrawnByShapes(int x, int y) const {
    // The casts give the braced list one element type, which the loop needs. A new control that
    // draws lines, arcs or system text belongs in this list; otherwise its pixels must match the
    // reference exactly.
    for (const CHfcControl* c : {static_cast<const CHfcControl*>(&amtKnob), static_cast<const CHfcControl*>(&scrollBar),
                                 static_cast<const CHfcControl*>(&envelope), static_cast<const CHfcControl*>(&eq),
                                 static_cast<const CHfcControl*>(&tap), static_cast<const CHfcControl*>(&display),
                                 static_cast<const CHfcControl*>(&list)}) {
      const tagHfcRect& r = c->mRect;
      // Widens the rectangle by two pixels on each side, for anti-aliased edges that spill over.
      // For a list at (10, 60) of 120 x 40 that is x from 8 to 131 and y from 58 to 101.
      if (x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order, so the host, whose address the window was given, goes
  // last.
  platform::COffscreenWindowHost host{kWidth, kHeight, 0, 0};
  CHfcWindow window;
  CHfcWindowLayer layer;
  // Owned here, while the controls get plain pointers. Being declared ahead of the controls, the
  // bitmaps are also destroyed after them.
  std::unique_ptr<CHfcBmp> glyphs, switchStrip, slideStrip, hSlideStrip, knobStrip, wheelStrip, keys, meterStrip,
      thumb, buttons, onOffStrip, buttonStrip, ledStrip;
  tagHfcBmpFontInfo font{};
  tagHfcRect rects[5]{};
  tagHfcCtrlKeyboardNote notes[5]{};
  std::vector<unsigned char> map;
  CHfcCtrlSwitch sw;
  CHfcCtrlTextSwitch textSwitch;
  CHfcCtrlSlideSwitch slide;
  CHfcCtrlHorizontalSlideSwitch hSlide;
  CHfcCtrlKnob knob;
  CHfcCtrlSelectKnob selectKnob;
  CHfcCtrlAmtKnob amtKnob;
  CHfcCtrlList list;
  CHfcCtrlWheel wheel;
  CHfcCtrlKeyboard keyboard;
  CHfcCtrlHorizontalVuMeter meter;
  CHfcCtrlHorizontalFader fader;
  CHfcCtrlScrollBar scrollBar;
  CHfcCtrlOnOffButton onOff;
  CHfcCtrlButton button;
  CHfcCtrlLed led;
  CHfcCtrlBitmapList bitmapList;
  CHfcCtrlCharEditText editText;
  CHfcCtrlCharStaticText staticText;
  CHfcCtrlCharLcd lcd;
  CHfcCtrlEnvelopeGraph envelope;
  CHfcCtrlEqGraph eq;
  CHfcCtrlMTap tap;
  CHfcCtrlStringDisplay display;
};

TEST(ControlsSnapshot, OneOfEachMatchesTheReference) {
  // Kept as a local so that it outlives the comparison, whose callback refers to it for each pixel
  // it asks about.
  SScene scene;
  const std::vector<uint32_t> actual = scene.Render();
  guitest::ExpectMatchesReference(actual, kWidth, kHeight,
                                  std::string(PV_GUICONTROLS_REFERENCE_DIR) + "/controls_snapshot.png",
                                  [&scene](int x, int y) { return scene.DrawnByShapes(x, y); });
}

// Needs no reference image, so it still fails for a control that was not created or drew nothing,
// even if the reference was just written anew with that gap in it.
TEST(ControlsSnapshot, EveryControlWasCreatedAndDrawn) {
  SScene scene;
  const std::vector<uint32_t> s = scene.Render();
  for (const CHfcControl* c : scene.layer.GetControls()) {
    // The constructor does not look at how the Create calls ended, so a failure shows here. EXPECT
    // rather than ASSERT lets the loop go on and name further controls.
    EXPECT_TRUE(c->mCreated) << "control " << c->mId;
    const tagHfcRect& r = c->mRect;
    int differs = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      // Counts pixels that no longer have the background colour filled in by the constructor, so
      // the two constants must stay equal. Rectangles must lie inside the 400 x 300 window, as the
      // index is not checked.
      for (int x = r.left; x < r.right; ++x) differs += s[static_cast<size_t>(y) * kWidth + x] != 0xFF283040u;
    }
    // An empty rectangle also fails, because its count stays at zero. One changed pixel is enough
    // to pass; whether the picture is right is left to the reference test.
    EXPECT_GT(differs, 0) << "control " << c->mId << " left its rectangle untouched";
  }
}

}  // namespace

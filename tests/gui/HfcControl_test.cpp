/*
 * The base control is tested for its state, value range, drawing, mouse and keyboard handling,
 * first alone and then inside a real window and layer. The fixture puts a 200 x 100 layer at (100,
 * 50) in a 400 x 300 offscreen host, so a control's window position is its own position plus (100,
 * 50). Listeners and logging controls write to one shared log, whose order the tests compare. The
 * clock and the key service are shared by the process, and the tests that replace or start them
 * undo that before they end.
 */
#include "gui/HfcControl.h"

#include "gui/HfcBmp.h"
#include "gui/HfcKey.h"
#include "gui/HfcKeyFocus.h"
#include "gui/HfcOffscreenContext.h"
#include "platform/Clock.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

namespace {

using guitest::CLogControl;
using guitest::CLogListener;
using guitest::Log;
using guitest::SMouseService;

using guitest::Same;

class CControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.SetNativeWindow(&host);
    ASSERT_TRUE(layer.Create(100, 50, 200, 100, &window));
    layer.Show(false);
  }
  // Runs while the layer, the window and the host all still exist.
  void TearDown() override { window.OnDestroy(); }

  // Members are destroyed in reverse order, so the host, which the window points to, must be
  // declared before the window and the layer.
  platform::COffscreenWindowHost host{400, 300, 0, 0};
  CHfcWindow window;
  Log log;
  CHfcWindowLayer layer;
  CLogListener listener{&log};
};

TEST_F(CControlTest, ANewControl) {
  CHfcControl c;
  EXPECT_FALSE(c.mCreated);
  EXPECT_FALSE(c.mVisible);
  EXPECT_FALSE(c.mEnabled);
  EXPECT_TRUE(c.mNeedsRedraw);
  EXPECT_EQ(c.GetMinIntValue(), 0);
  EXPECT_EQ(c.GetMaxIntValue(), 1);
  EXPECT_EQ(c.GetMinFloatValue(), 0.0f);
  EXPECT_EQ(c.GetMaxFloatValue(), 1.0f);
  EXPECT_EQ(c.mFocusColor, 0xFFBDFF00u);
  EXPECT_EQ(c.mFocusIndex, -1);
  EXPECT_EQ(c.mPressCursor, -1);
  EXPECT_EQ(c.mDisabledAlpha, 0.5f);
  EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, 2);
  c.Show(false);
  EXPECT_FALSE(c.mVisible) << "never created";
  EXPECT_FALSE(c.Move(1, 1, true));
  c.Enable(false);
  EXPECT_FALSE(c.mEnabled);
  ASSERT_TRUE(c.Create(1, 2, 3, 4, 7));
  // The rectangle holds left, top, right, bottom: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_TRUE(Same(c.mRect, {1, 2, 4, 6}));
  EXPECT_EQ(c.mId, 7);
  EXPECT_FALSE(c.mEnabled) << "Create does not enable";
  // The result is false but the rectangle still moves, as the next line shows, so false does not
  // mean that nothing changed.
  EXPECT_FALSE(c.Move(5, 5, true)) << "no parent";
  EXPECT_TRUE(Same(c.mRect, {5, 5, 8, 9}));
}

TEST_F(CControlTest, ValuesAreStoredAsGiven) {
  CHfcControl c;
  c.SetIntValue(5, true);
  // 5 lies above the default maximum of 1 and is kept; range checks are a separate call that
  // derived controls make.
  EXPECT_EQ(c.GetIntValue(), 5) << "no clamping in the base";
  // A new control starts out marked, so the mark has to be cleared before its absence can prove
  // anything.
  c.mNeedsRedraw = false;
  c.SetIntValue(6, true);
  EXPECT_FALSE(c.mNeedsRedraw) << "no redraw mark in the base";
  c.SetMinIntValue(-3, true);
  c.SetMaxIntValue(3, true);
  EXPECT_EQ(c.ClipIntValueRange(-4), -3);
  EXPECT_EQ(c.ClipIntValueRange(-3), -3);
  EXPECT_EQ(c.ClipIntValueRange(3), 3);
  EXPECT_EQ(c.ClipIntValueRange(4), 3);
  c.SetMaxFloatValue(0.5f);
  EXPECT_EQ(c.ClipFloatValueRange(0.75f), 0.5f);
  // The minimum was not set and is still the default 0.
  EXPECT_EQ(c.ClipFloatValueRange(-1.0f), 0.0f);
}

TEST_F(CControlTest, FocusMarginAndMoving) {
  CHfcControl c;
  c.Create(0, 0, 30, 40, 1);
  layer.AddControl(&c, false);
  // A negative margin is taken as 0, which makes the focus rectangle equal to the control's own.
  c.SetFocusMergin(-3);
  EXPECT_EQ(c.mFocusMargin, 0);
  EXPECT_TRUE(Same(c.mFocusRect, c.mRect));
  c.SetFocusMergin(2);
  c.mNeedsRedraw = false;
  EXPECT_TRUE(c.Move(10, 20, true));
  EXPECT_TRUE(Same(c.mRect, {10, 20, 40, 60}));
  // The margin of 2 pushes every side outwards: 10 - 2, 20 - 2, 40 + 2 and 60 + 2.
  EXPECT_TRUE(Same(c.mFocusRect, {8, 18, 42, 62}));
  EXPECT_TRUE(c.mNeedsRedraw);
  EXPECT_TRUE(c.Resize(5, 6, false));
  EXPECT_TRUE(Same(c.mRect, {10, 20, 15, 26}));
  // The top left corner stays and the focus rectangle follows the new size: 15 + 2 = 17 and 26 + 2
  // = 28.
  EXPECT_TRUE(Same(c.mFocusRect, {8, 18, 17, 28}));
}

TEST_F(CControlTest, UpdateDrawsMarkedControlsAndQueuesTheirArea) {
  window.SetUpdateMethod(1);
  CLogControl c(&log, "c", 0xFF00FF00);
  c.Place(10, 10, 20, 20);
  layer.AddControl(&c, false);
  // Empties the queue of what the setup left there, so the single entry found below is the
  // control's own.
  window.FlushUpdateRect();
  c.Update(false, false);
  EXPECT_EQ(c.draws, 1);
  // The layer's buffer uses layer coordinates; the same pixel is (110, 60) in the window.
  EXPECT_EQ(layer.GetBuffer()->GetBmp()->GetPixel(10, 10), 0xFF00FF00u);
  ASSERT_EQ(window.GetUpdateList().size(), 1u);
  EXPECT_TRUE(Same(window.GetUpdateList()[0], {110, 60, 130, 80})) << "in window coordinates";
  c.Update(false, false);
  EXPECT_EQ(c.draws, 1) << "not marked again";
  c.Update(true, false);
  EXPECT_EQ(c.draws, 2);
  window.FlushUpdateRect();
  // The snapshot is stored row by row, 400 pixels to a row, so this is the pixel at x 110, y 60.
  // It is checked after the flush that copies the queued area.
  EXPECT_EQ(host.Snapshot()[60 * 400 + 110], 0xFF00FF00u);

  // Hiding with redraw sets both marks; the next update erases and clears only the erase mark.
  c.mNeedsRedraw = false;
  c.Hide(true);
  EXPECT_TRUE(c.mNeedsErase);
  EXPECT_TRUE(c.mNeedsRedraw);
  const int presents = host.PresentCount();
  c.Update(false, true);
  EXPECT_EQ(c.erases, 1);
  EXPECT_FALSE(c.mNeedsErase);
  EXPECT_TRUE(c.mNeedsRedraw);
  EXPECT_EQ(host.PresentCount(), presents + 1) << "copied to the window at once";
  EXPECT_EQ(layer.GetBuffer()->GetBmp()->GetPixel(10, 10), 0u);
  // Even a forced update neither erases a second time nor draws the control.
  c.Update(true, true);
  EXPECT_EQ(c.erases, 1);
  EXPECT_EQ(c.draws, 2) << "hidden controls do not draw";
}

TEST_F(CControlTest, FocusMarks) {
  CHfcOffscreenContext ctx(20, 20);
  CHfcControl c;
  // Covers 5 up to but not including 15 on both axes, so the last pixel is at 14.
  c.Create(5, 5, 10, 10, 0);
  c.mFocusColor = 0xFFFF0000;
  c.DrawFocus(&ctx);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(5, 5), 0u) << "hidden: no marks";
  c.Show(false);
  c.DrawFocus(&ctx);
  // Corners at (5,5) and (14,14); strokes 3 pixels along each edge, inwards.
  const struct {
    int x, y;
    bool inked;
  } points[] = {{6, 5, true},  {7, 5, true},   {9, 5, false},  {5, 7, true},   {5, 9, false},  {13, 5, true},
                {14, 7, true}, {6, 14, true},  {5, 12, true},  {12, 14, true}, {14, 12, true}, {14, 9, false},
                {10, 10, false}, {4, 4, false}};
  for (const auto& p : points) {
    // Checks for at least half alpha instead of an exact colour, which leaves room for soft stroke
    // ends.
    EXPECT_EQ((ctx.GetBmp()->GetPixel(p.x, p.y) >> 24) >= 0x80, p.inked) << p.x << "," << p.y;
  }
  // Three frames outside, the innermost the faintest: alphas 0xFF/3, 2 x 0xFF/3, 0xFF.
  CHfcOffscreenContext framed(20, 20);
  // A margin of 3 gives frames 1, 2 and 3 pixels outside the left edge at x 5, so at x 4, 3 and 2.
  // Row 10 is halfway down, away from the corner strokes.
  c.SetFocusMergin(3);
  c.DrawFocus(&framed);
  EXPECT_EQ(framed.GetBmp()->GetPixel(4, 10), 0x55FF0000u);
  EXPECT_EQ(framed.GetBmp()->GetPixel(3, 10), 0xAAFF0000u);
  EXPECT_EQ(framed.GetBmp()->GetPixel(2, 10), 0xFFFF0000u);
  EXPECT_EQ(framed.GetBmp()->GetPixel(5, 10), 0u);
  CHfcOffscreenContext none(20, 20);
  c.mFocusColor = 0;
  c.DrawFocus(&none);
  EXPECT_EQ(none.GetBmp()->GetPixel(2, 10), 0u) << "colour 0 draws nothing";
}

TEST_F(CControlTest, DisabledControlsIgnoreButtonsButNotMoves) {
  SMouseService mouse;
  CLogControl c(&log, "c");
  c.Place(10, 10, 20, 20);
  layer.AddControl(&c, false);
  // The control lies at window (110, 60); the window's client area at (0, 0).
  EXPECT_TRUE(c.OnHfcMouseLButtonDownGlobal(mouse.get(), 115, 62, 0));
  c.Disable(false);
  EXPECT_FALSE(c.OnHfcMouseLButtonDownGlobal(mouse.get(), 115, 62, 0));
  EXPECT_FALSE(c.OnHfcMouseLButtonUpGlobal(mouse.get(), 115, 62, 0));
  EXPECT_FALSE(c.OnHfcMouseLButtonDoubleClickGlobal(mouse.get(), 115, 62, 0));
  EXPECT_TRUE(c.OnHfcMouseMoveGlobal(mouse.get(), 115, 62, 0));
  // Only the calls that got through are logged, in control coordinates: 115 - 110 = 5 and 62 - 60
  // = 2.
  EXPECT_EQ(log, (Log{"c down 5,2", "c move 5,2"}));
}

TEST_F(CControlTest, LongPressIsReportedOnce) {
  CHfcControl c;
  c.mListener = &listener;
  c.UpdateMouseDownCounter(300);
  EXPECT_TRUE(log.empty());
  // 300 + 199 = 499, one short of the threshold; the counter adds up across calls.
  c.UpdateMouseDownCounter(199);
  EXPECT_TRUE(log.empty()) << "499";
  c.UpdateMouseDownCounter(1);
  EXPECT_EQ(log, (Log{"long"})) << "500";
  // The counter is past 500 and stays silent, so one press gives one report.
  c.UpdateMouseDownCounter(300);
  EXPECT_EQ(log.size(), 1u);
  // This value is already far beyond the threshold, so the step to 500 is never taken.
  c.mMouseDownCounter = 0x7FFFFFFF;  // how controls suppress the long press
  c.UpdateMouseDownCounter(1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(CControlTest, MouseDeltaSlowsDownWithTime) {
  platform::CManualClock clock(1000000000);
  platform::SetClockForTesting(&clock);
  CHfcControl c;
  // The first call only sets the time from which the next interval is measured.
  c.GetMouseDeltaRatio();
  const struct {
    // Up to 100 ms the ratio is 1. Beyond that it is 50 divided by the elapsed milliseconds, so it
    // falls to about 0.495 at 101 ms, and the time counts as at most 1600 ms, giving 0.03125. An
    // interval of 0 gives 1.
    uint64_t ms;
    float ratio;
  } steps[] = {{100, 1.0f}, {101, 50.0f / 101}, {1599, 50.0f / 1599}, {1600, 50.0f / 1600}, {5000, 50.0f / 1600},
               {0, 1.0f}};
  for (const auto& s : steps) {
    // The clock counts in microseconds.
    clock.Advance(s.ms * 1000);
    EXPECT_FLOAT_EQ(c.GetMouseDeltaRatio(), s.ratio) << s.ms;
  }
  clock.Advance(500000);
  EXPECT_FLOAT_EQ(c.GetMouseDelta(10, kHfcModShift), 1.0f);
  clock.Advance(500000);
  // 500 ms give 50 / 500 = 0.1, and 10 x 0.1 = 1. Had the shifted call not stored its time, 1000
  // ms would have passed and the result would be 0.5.
  EXPECT_FLOAT_EQ(c.GetMouseDelta(10, 0), 1.0f) << "the shifted call stored its time too";
  // The test clock is a local, so it must be taken out of use before it goes out of scope.
  platform::SetClockForTesting(nullptr);
}

TEST_F(CControlTest, CaptureAndKeyServices) {
  CHfcControl c;
  c.Create(0, 0, 10, 10, 0);
  EXPECT_FALSE(c.SetMouseCapture()) << "no mouse service";
  SMouseService mouse;
  EXPECT_FALSE(c.SetMouseCapture()) << "no parent";
  layer.AddControl(&c, false);
  EXPECT_TRUE(c.SetMouseCapture());
  // False also covers the case where this control itself already holds the capture, so callers
  // cannot read it as held by another.
  EXPECT_FALSE(c.SetMouseCapture()) << "already held";
  EXPECT_TRUE(host.PointerGrabbed());
  c.ReleaseMouseCapture();
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_FALSE(host.PointerGrabbed());

  EXPECT_FALSE(c.SetKeyFocus()) << "no key service";
  ASSERT_TRUE(CHfcKey::Initialize());
  EXPECT_TRUE(c.SetKeyFocus());
  EXPECT_EQ(CHfcKey::sm_pInstance->GetListener(), static_cast<CHfcKeyListener*>(&c));
  EXPECT_EQ(CHfcKey::sm_pInstance->GetTarget(), &host);
  EXPECT_FALSE(c.SetKeyFocus());
  // Takes the capture again, so that Destroy has both the capture and the key focus to give back.
  c.SetMouseCapture();
  // Both services hold a plain pointer to the control. Destroy withdraws from them and from the
  // layer's list, so none of them keeps pointing to a control that is gone.
  c.Destroy();
  EXPECT_EQ(CHfcKey::sm_pInstance->GetListener(), nullptr);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_TRUE(layer.GetControls().empty());
  EXPECT_FALSE(c.mCreated);
  CHfcKey::Uninitialize();
}

// A value control that follows the drag protocol: the press begins the edit,
// every move reports the clamped candidate, the loss of the capture after the
// release ends it. Its value only changes when the owner sets it.
class CSlider : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) override {
    // A listener that claims the press ends it here, with no capture taken and no edit begun.
    if (mListener && mListener->OnHfcCtrlMouseLButtonDown(this, x, y, mods)) return true;
    // Without the capture the loss callback would not come, so the edit is begun only after it is
    // held; each begin can then be matched by an end.
    if (!SetMouseCapture()) return false;
    mStart = y;
    mStartValue = GetIntValue();
    if (mListener) mListener->OnHfcCtrlBeginEdit(this);
    return true;
  }
  bool OnHfcMouseMove(CHfcMouse*, int, int y, int) override {
    if (!HasMouseCapture()) return false;
    // The candidate is worked out from the values at the press, not from the last move, so travel
    // beyond the range does not add up as an error. Moving up raises the value.
    if (mListener) mListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(mStartValue + (mStart - y)));
    return true;
  }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) override {
    // The end is not reported here but in the lost capture handler, which also covers a capture
    // lost in other ways.
    ReleaseMouseCapture();
    return true;
  }
  bool OnHfcMouseLostCapture(CHfcMouse*) override {
    if (mListener) mListener->OnHfcCtrlEndEdit(this);
    return true;
  }

private:
  int mStart = 0;
  int mStartValue = 0;
};

TEST_F(CControlTest, DragProtocolReportsBeginChangesAndEnd) {
  SMouseService mouse(true);  // full mode: moves and the release reach the capture holder
  CSlider slider;
  slider.Create(10, 10, 20, 100, 1);
  slider.Enable(false);
  slider.Show(false);
  slider.SetMaxIntValue(10, false);
  slider.SetIntValue(5, false);
  slider.mListener = &listener;
  layer.AddControl(&slider, false);
  // The press through the window at global (115, 100): control (5, 40).
  EXPECT_TRUE(window.OnHfcMouseLButtonDownGlobal(mouse.get(), 115, 100, 0));
  EXPECT_EQ(mouse->GetCapture(), &slider);
  SHfcRawMouseEvent move;
  move.kind = CHfcMouse::kEventDragged;
  move.x = 300;  // far outside the layer: the capture holder still gets it
  // The press was at y 100 with value 5. 97 gives 5 + 3 = 8; 90 gives 15 and 80 gives 25, both
  // clamped to 10. The repeated 10 is reported again, since the control does not compare it with
  // the last one.
  for (const int y : {97, 90, 80}) {
    move.y = y;
    mouse->HandleEvent(move);
  }
  EXPECT_EQ(slider.GetIntValue(), 5) << "the control does not apply what it reports";
  SHfcRawMouseEvent up;
  up.kind = CHfcMouse::kEventUp;
  up.button = 2;
  mouse->HandleEvent(up);
  EXPECT_EQ(mouse->GetCapture(), &slider) << "the secondary button does not end it";
  up.button = 1;
  mouse->HandleEvent(up);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  // One begin comes first and one end last, and the secondary button left no line in between.
  EXPECT_EQ(log, (Log{"begin", "changed 8", "changed 10", "changed 10", "end"}));
}

}  // namespace

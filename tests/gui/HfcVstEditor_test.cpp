// The editor base without a display: opened by a host through the effect's
// dispatcher on an offscreen view, it builds and shows its layers, drives its
// idle work by its own timer or by the host's idle calls, takes the host's
// clicks, resizes with its view and undoes everything on close.

#include "gui/HfcVstEditor.h"

#include "gui/HfcControl.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "tests/gui/VstEditorFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace vst2 = platform::vst2;

namespace {

using guitest::CTestEditor;
using guitest::CTestEffect;
using guitest::kEditorH;
using guitest::kEditorW;
using guitest::Log;

// The view is offscreen, so this value only has to differ from null: an open with a null window
// builds no view and no timer.
void* const kHostWindow = reinterpret_cast<void*>(uintptr_t{0x4400001});
// Integer division gives 16,666 microseconds, a little under a true sixtieth of a second. Tests
// step by this period, and one microsecond less must not bring a tick.
constexpr uint64_t kTickMicros = 1'000'000 / 60;

// Each test gets a fresh effect with its editor, and time moves only when the test moves it. The
// clock and the host log are members declared before the effect and outlive it, because TearDown
// deletes the effect before any member goes.
class HfcVstEditorTest : public ::testing::Test {
protected:
  // The current thread becomes the main thread and the manual clock takes over before any open.
  // The offscreen flag must also be set before the open, which is where the view is built.
  void SetUp() override {
    platform::SetMainThread();
    platform::SetClockForTesting(&clock);
    editor->offscreen = true;
  }
  void TearDown() override {
    // Only the effect is deleted here; the editor was reached through it. Pending work then runs
    // while the manual clock is still installed, so a callback left behind by the editor shows up
    // in this test. The clock is taken out last because it is a member about to be destroyed.
    delete effect;
    platform::RunPending();
    platform::SetClockForTesting(nullptr);
  }
  // The assertion sits in a helper, so a failure leaves only the helper: the test goes on and its
  // own checks decide.
  void Open() { ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, kHostWindow), 1); }
  // Moves the clock and runs what is due.
  void Pass(uint64_t micros) {
    // The clock moves first, so work due exactly at the new time runs too. Pass(0) runs what has
    // been posted without letting time go by.
    clock.Advance(micros);
    platform::RunPending();
  }
  // Opens the editor where it is closed and lets its timer tick until it
  // rests.
  void RestTheTimer() {
    // The limit of 200 ticks, about 3.3 seconds, ends the loop even if the timer never rests. That
    // is well past the first delay of a sixth of a second plus a second of quiet ticks. Resting
    // covers both a stopped timer and one polling slowly, so callers that care must ask
    // IsIdleStopped as well.
    if (!editor->isOpen()) Open();
    for (int i = 0; i < 200 && !editor->IsIdleResting(); ++i) Pass(kTickMicros);
  }

  platform::CManualClock clock{1'000'000'000};
  guitest::SHostLog host;
  CTestEffect* effect = new CTestEffect();
  CTestEditor* editor = effect->testEditor;
};

TEST_F(HfcVstEditorTest, GetRectAnswersTheEditorRectangleBeforeAndAfterOpen) {
  vst2::ERect* rect = nullptr;
  // The host hands over a pointer to a pointer, and the editor answers by setting it to a
  // rectangle. The test does not free that rectangle.
  EXPECT_EQ(effect->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, kEditorH);
  EXPECT_EQ(rect->right, kEditorW);
  // Nothing has opened the editor here, so it is counted from its construction and not from its
  // open.
  EXPECT_EQ(CHfcVstEditor::sm_iRefCount, 1);
}

TEST_F(HfcVstEditorTest, OpenShowsTheLayersAndCloseUndoesEverything) {
  // The mouse and key services exist only between open and close, so both pointers are null again
  // at the end.
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  Open();
  EXPECT_TRUE(editor->IsOpened());
  EXPECT_TRUE(editor->isOpen());
  EXPECT_EQ(editor->GetLayerCount(), 2);
  ASSERT_NE(CHfcMouse::sm_pInstance, nullptr);
  ASSERT_NE(CHfcKey::sm_pInstance, nullptr);
  EXPECT_TRUE(editor->HasIdleTimer());
  // The view shows the composition of the layers at once.
  platform::COffscreenWindowHost* view = editor->lastOffscreen;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(editor->GetNativeWindow(), view);
  EXPECT_EQ(view->ClientWidth(), kEditorW);
  EXPECT_GT(view->PresentCount(), 0);
  const std::vector<uint32_t> shown = view->Snapshot();
  EXPECT_EQ(shown[0], 0xFF000030u) << "the gradient alone";
  // The panel lies at (30, 15) and the control at (10, 20) in it, so row 36, column 41 is one
  // pixel inside the control. Column 29 of the same row is just left of the panel. Comparing
  // within one row keeps the two pixels at the same height of the background.
  EXPECT_NE(shown[(15 + 20 + 1) * kEditorW + 30 + 10 + 1], shown[(15 + 20 + 1) * kEditorW + 30 - 1])
      << "the control shows through the panel";

  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_FALSE(editor->IsOpened());
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(editor->GetLayerCount(), 0);
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_FALSE(editor->HasIdleTimer());
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
  // Closing again does nothing; the editor opens again as new.
  effect->Dispatch(vst2::kEffEditClose);
  Open();
  EXPECT_EQ(editor->GetLayerCount(), 2);
  // The second open builds the layers anew, so the creation count is 2 while the layer count is 2
  // again and not 4.
  EXPECT_EQ(editor->creates, 2);
}

// The open still answers 1, as Open checks. IsOpened tells whether the layers were created, isOpen
// whether the host's window is held, and here the two differ. A close must still release the
// services the failed open took.
TEST_F(HfcVstEditorTest, AFailedCreateLeavesTheEditorNotOpenedButTheTimerRuns) {
  editor->createOk = false;
  Open();
  EXPECT_FALSE(editor->IsOpened());
  EXPECT_TRUE(editor->isOpen()) << "the host window is still the editor's";
  EXPECT_TRUE(editor->HasIdleTimer());
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
}

TEST_F(HfcVstEditorTest, WithoutAHostWindowThereIsNoViewAndNoTimer) {
  // The dispatcher answers 1 even without a window. Calls that need a view have to get by without
  // one until the close.
  EXPECT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, nullptr), 1);
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_FALSE(editor->HasIdleTimer());
  tagHfcRect r = {0, 0, 10, 10};
  editor->Update(&r);  // nothing to paint on
  EXPECT_FALSE(editor->Resize(10, 10, true));
  effect->Dispatch(vst2::kEffEditClose);
}

TEST_F(HfcVstEditorTest, TheOwnTimerTicksAfterASixthOfASecondThenSixtyTimesASecond) {
  Open();
  EXPECT_EQ(editor->idles, 1) << "the open's own idle work";
  // The first delay is about 166,667 microseconds: 166,000 brings nothing and 1,000 more completes
  // it. Later ticks follow after 16,666, so 16,000 is too short and 17,000 is enough.
  Pass(166'000);
  EXPECT_EQ(editor->idles, 1);
  Pass(1'000);
  EXPECT_EQ(editor->idles, 2);
  Pass(16'000);
  EXPECT_EQ(editor->idles, 2);
  Pass(1'000);
  EXPECT_EQ(editor->idles, 3);
  // The host's idle calls leave the work to the timer.
  for (int i = 0; i < 3; ++i) effect->Dispatch(vst2::kEffEditIdle);
  EXPECT_EQ(editor->idles, 3);
  effect->Dispatch(vst2::kEffEditClose);
  Pass(1'000'000);
  EXPECT_EQ(editor->idles, 3) << "no tick after close";
}

// What the idle work draws (a layer's drawing put off until then) is on the
// view when the host's open returns, without a tick of the timer; without a
// view nothing runs.
TEST_F(HfcVstEditorTest, TheOpenRunsTheIdleWorkOnceAndShowsWhatItDrew) {
  const auto red = guitest::Filled(20, 10, 0xFFFF0000u);
  // The hook writes straight into the background's buffer, so it must queue the area itself. The
  // rectangle holds edges, not a size: 20 by 10 at (5, 5) ends at 25 and 15. The hook stays set
  // for the second open, where the unchanged idle count shows that it did not run.
  editor->duringIdle = [&] {
    editor->background.GetBuffer()->CopyBmp(5, 5, 20, 10, red.get(), 0, 0);
    tagHfcRect r = {5, 5, 25, 15};
    editor->AddUpdateRect(&r);
  };
  Open();
  EXPECT_EQ(editor->idles, 1);
  const std::vector<uint32_t> shown = editor->lastOffscreen->Snapshot();
  EXPECT_EQ(shown[6 * kEditorW + 6], 0xFFFF0000u) << "drawn in the idle work";
  EXPECT_EQ(shown[0], 0xFF000030u) << "the layers around it";
  effect->Dispatch(vst2::kEffEditClose);
  ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, nullptr), 1);
  EXPECT_EQ(editor->idles, 1) << "no view, no idle work";
  effect->Dispatch(vst2::kEffEditClose);
}

TEST_F(HfcVstEditorTest, TheOwnTimerStopsAfterASecondOfTicksWithNothingDrawnAndNotBefore) {
  Open();
  // This gets the first, longer delay over with, so that each further step is one tick. The
  // drawing queued next makes the following tick a busy one, and the count of quiet ticks starts
  // after it.
  Pass(167'000);
  editor->control.Update(true, false);  // queued: shown by the next tick
  Pass(kTickMicros);
  for (uint32_t i = 1; i < CHfcVstEditor::kQuietTicks; ++i) Pass(kTickMicros);
  EXPECT_FALSE(editor->IsIdleResting()) << "one tick short of a quiet second";
  Pass(kTickMicros);
  EXPECT_TRUE(editor->IsIdleStopped());
  EXPECT_TRUE(editor->HasIdleTimer()) << "stopped, the timer still drives the idle work";
  // At rest nothing ticks, an hour on.
  const int idles = editor->idles;
  Pass(3'600'000'000);
  EXPECT_EQ(editor->idles, idles);
  effect->Dispatch(vst2::kEffEditIdle);
  EXPECT_EQ(editor->idles, idles) << "the host's idle call leaves the work to the timer";
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_FALSE(editor->HasIdleTimer());
}

TEST_F(HfcVstEditorTest, ATickThatAsksToPollKeepsTheRestingTimerAtFourTicksASecondUntilNoneAsks) {
  // While this flag is set, each idle run asks for another look later. The timer then slows down
  // after its quiet second where it would otherwise stop.
  editor->polls = true;
  RestTheTimer();
  EXPECT_FALSE(editor->IsIdleStopped());
  int idles = editor->idles;
  Pass(CHfcVstEditor::kPollIdleMicros - 1);
  EXPECT_EQ(editor->idles, idles);
  Pass(1);
  // The expected count is raised inside the check, so each of these lines demands exactly one tick
  // more than the one before.
  EXPECT_EQ(editor->idles, ++idles);
  Pass(CHfcVstEditor::kPollIdleMicros);
  EXPECT_EQ(editor->idles, ++idles);
  EXPECT_TRUE(editor->IsIdleResting());
  EXPECT_FALSE(editor->IsIdleStopped());
  // The next tick that does not ask is the last.
  editor->polls = false;
  // Clearing the flag does not stop the timer by itself. One more slow tick has to run and find
  // that nobody asks, and only then is the timer stopped.
  Pass(CHfcVstEditor::kPollIdleMicros);
  EXPECT_EQ(editor->idles, ++idles);
  EXPECT_TRUE(editor->IsIdleStopped());
  Pass(60'000'000);
  EXPECT_EQ(editor->idles, idles);
  // A poll that begins at full rate goes on at the slow pace once quiet.
  editor->polls = true;
  editor->control.Update(true, false);
  Pass(0);
  // The tick that shows the control's drawing is not a quiet one, so the loop goes one step past
  // kQuietTicks.
  for (uint32_t i = 0; i < CHfcVstEditor::kQuietTicks + 1; ++i) Pass(kTickMicros);
  EXPECT_TRUE(editor->IsIdleResting());
  EXPECT_FALSE(editor->IsIdleStopped());
  effect->Dispatch(vst2::kEffEditClose);
}

TEST_F(HfcVstEditorTest, AWakeFromAnotherThreadDuringTheTickThatStopsTheTimerIsNotLost) {
  Open();
  Pass(167'000);
  // The first tick after the open does not count towards the quiet ones: with kQuietTicks - 1 more
  // the timer still runs, and the next tick would be the one to stop it.
  for (uint32_t i = 1; i < CHfcVstEditor::kQuietTicks; ++i) Pass(kTickMicros);
  ASSERT_FALSE(editor->IsIdleResting());
  // The last quiet tick has read its work when another thread queues more:
  // at full rate the wake posts nothing, so the tick must not stop.
  editor->duringIdle = [this] { std::thread([this] { editor->WakeIdle(); }).join(); };
  Pass(kTickMicros);
  // Without the hook the next tick is an ordinary one, so its running shows that the wake was
  // remembered.
  editor->duringIdle = nullptr;
  EXPECT_FALSE(editor->IsIdleResting());
  const int idles = editor->idles;
  Pass(kTickMicros);
  EXPECT_EQ(editor->idles, idles + 1) << "the ticks go on at full rate";
  effect->Dispatch(vst2::kEffEditClose);
}

TEST_F(HfcVstEditorTest, ARectangleInputOrAWakeFromAnotherThreadBringsTheRestingTimerBackAtOnce) {
  // Each case stirs the resting timer in its own way, and the same checks on pace follow for all
  // of them.
  struct SCase {
    const char* name;
    std::function<void(CTestEditor*)> stir;
  };
  const SCase cases[] = {
      {"a control draws", [](CTestEditor* e) { e->control.Update(true, false); }},
      {"the view's input was handled",
       [](CTestEditor* e) {
         platform::SHostPointerEvent move;
         // Pointer events carry global coordinates: with the view at (300, 200) this is the point
         // (5, 5) of the view.
         move.x = 300 + 5, move.y = 200 + 5;
         e->lastOffscreen->Pointer(move);
         e->lastOffscreen->InputHandled();
       }},
      {"another thread wakes it", [](CTestEditor* e) { std::thread([e] { e->WakeIdle(); }).join(); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestTheTimer();
    ASSERT_TRUE(editor->IsIdleResting());
    const int idles = editor->idles;
    c.stir(editor);
    // The clock stands still over both runs, so the extra tick comes from the stir alone. Handling
    // the wake and running its tick may take separate runs, yet together they must add exactly
    // one.
    Pass(0);
    Pass(0);
    EXPECT_EQ(editor->idles, idles + 1) << "one tick at once";
    EXPECT_FALSE(editor->IsIdleResting());
    // The full rate counts from the tick the wake brought: one microsecond short of a period gives
    // nothing, the last one gives the tick.
    Pass(kTickMicros - 1);
    EXPECT_EQ(editor->idles, idles + 1);
    Pass(1);
    EXPECT_EQ(editor->idles, idles + 2) << "then sixty a second";
    // Closing here makes the next case start from a newly opened editor, since RestTheTimer opens
    // only a closed one.
    effect->Dispatch(vst2::kEffEditClose);
  }
}

TEST_F(HfcVstEditorTest, AWakeAtFullRateOrAfterCloseChangesNothing) {
  Open();
  Pass(167'000);
  const int idles = editor->idles;
  std::thread([this] { editor->WakeIdle(); }).join();
  Pass(0);
  EXPECT_EQ(editor->idles, idles) << "the next tick comes anyway";
  // A wake posted by a resting timer's window that closes before it is
  // handled finds nothing left to tick.
  RestTheTimer();
  const int resting = editor->idles;
  // Nothing runs pending work between this wake and the close, so the wake is still waiting when
  // its window goes. It is first met in the Pass after the close and must add no tick.
  std::thread([this] { editor->WakeIdle(); }).join();
  effect->Dispatch(vst2::kEffEditClose);
  Pass(1'000'000);
  EXPECT_EQ(editor->idles, resting);
  // The editor opens again with its timer at full rate.
  Open();
  EXPECT_FALSE(editor->IsIdleResting());
  EXPECT_EQ(editor->idles, resting + 1) << "the open's own idle work";
  Pass(167'000);
  EXPECT_EQ(editor->idles, resting + 2);
  effect->Dispatch(vst2::kEffEditClose);
}

TEST_F(HfcVstEditorTest, WithoutTheOwnTimerEachHostIdleRunsTheIdleWorkOnce) {
  // The choice is made before the open, which is where the timer would be started. From then on
  // the work runs once in the open and once per host idle call, 1 + 3 = 4, and passing time adds
  // nothing.
  editor->SetUseOwnIdleTimer(false);
  Open();
  EXPECT_FALSE(editor->HasIdleTimer());
  EXPECT_EQ(editor->idles, 1) << "the open's own idle work";
  for (int i = 0; i < 3; ++i) effect->Dispatch(vst2::kEffEditIdle);
  EXPECT_EQ(editor->idles, 4);
  Pass(1'000'000);
  EXPECT_EQ(editor->idles, 4);
}

TEST_F(HfcVstEditorTest, QueuedRectanglesReachTheViewOnTheNextTick) {
  Open();
  platform::COffscreenWindowHost* view = editor->lastOffscreen;
  const int before = view->PresentCount();
  tagHfcRect r = {5, 5, 20, 20};
  editor->AddUpdateRect(&r);
  EXPECT_EQ(view->PresentCount(), before);
  // The open leaves the first tick a sixth of a second away, so this step reaches exactly one
  // tick. It presents the queued area once.
  Pass(166'667);
  EXPECT_EQ(view->PresentCount(), before + 1);
}

TEST_F(HfcVstEditorTest, UpdateClipsTheCallersRectangleToTheEditor) {
  Open();
  struct SCase {
    tagHfcRect in, out;
  };
  const SCase cases[] = {
      {{-5, -6, 20, 30}, {0, 0, 20, 30}},
      {{100, 50, kEditorW + 1, kEditorH + 9}, {100, 50, kEditorW, kEditorH}},
      {{1, 2, kEditorW, kEditorH}, {1, 2, kEditorW, kEditorH}},
  };
  for (const SCase& c : cases) {
    tagHfcRect r = c.in;
    // Update writes the clipped rectangle back into the caller's variable, which is what the check
    // reads. Edges inside the editor stay as they are: {-5, -6, 20, 30} changes only its left and
    // top.
    editor->Update(&r);
    EXPECT_TRUE(guitest::Same(r, c.out)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(HfcVstEditorTest, ResizeKeepsTheViewsMarginAndAsksTheHostToFit) {
  editor->marginX = 10;
  editor->marginY = 20;
  Open();
  // Calls made while opening are dropped, so the list below holds those of the resize alone.
  host.calls.clear();
  // The answer is false although the view and the editor rectangle both change, so it says nothing
  // about whether the new size was taken. The margin is added for the view and the host only: 500
  // + 10 = 510 and 400 + 20 = 420, while the rectangle the host can ask for stays 500 by 400.
  EXPECT_FALSE(editor->Resize(500, 400, true));
  EXPECT_EQ(editor->lastOffscreen->ClientWidth(), 510);
  EXPECT_EQ(editor->lastOffscreen->ClientHeight(), 420);
  EXPECT_TRUE(guitest::Same(editor->GetEditorRect(), {0, 0, 500, 400}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"15 510 420"}));
  vst2::ERect* rect = nullptr;
  effect->Dispatch(vst2::kEffEditGetRect, 0, 0, &rect);
  EXPECT_EQ(rect->right, 500);
  EXPECT_EQ(rect->bottom, 400);
}

TEST_F(HfcVstEditorTest, KnobModeIsSharedAndAnswersZero) {
  // The mode is a static shared by all controls. It is put back at the end so that later tests in
  // the same process find the old value.
  const int before = CHfcControl::sm_iGlobalKnobMode;
  EXPECT_EQ(effect->Dispatch(vst2::kEffSetEditKnobMode, 0, 1), 0);
  EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, 1);
  CHfcControl::sm_iGlobalKnobMode = before;
}

TEST_F(HfcVstEditorTest, HostClicksReachTheControlAndASecondOneAtThePointIsADoubleClick) {
  Open();
  const int x = 30 + 10 + 4, y = 15 + 20 + 3;  // (4, 3) of the control
  struct SCase {
    int x, y;
    uint64_t after;  // microseconds since the click before
    int mods;
    const char* press;
  };
  // The rows depend on their order: each click is judged by its time and its distance from the one
  // in the row before. Reordering them changes the expected presses.
  const SCase cases[] = {
      {x, y, 0, 0, "down 4,3"},              // the first click is never a double click
      {x, y, 499'000, 0, "double 4,3"},      // same point within the time
      {x, y, 500'000, 0, "down 4,3"},        // the time is over
      {x + 1, y, 1'000, 0, "down 5,3"},      // another point
      {x + 2, y, 1'000, kHfcModControl, "rdown 6,3"},  // control makes it the secondary button's
  };
  for (const SCase& c : cases) {
    clock.Advance(c.after);
    // The modifiers are set before the dispatch because the host's call carries only a point. The
    // log is cleared per click, and its first entry is the press.
    CHfcMouse::sm_pInstance->mPressModifiers = c.mods;
    editor->log.clear();
    EXPECT_EQ(effect->Dispatch(vst2::kEffEditMouse, c.x, c.y), 1);
    ASSERT_FALSE(editor->log.empty());
    EXPECT_EQ(editor->log.front(), c.press);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr) << "the capture ends with the click";
    EXPECT_TRUE(editor->IsActive());
  }
}

TEST_F(HfcVstEditorTest, AHostClickWhileAControlHoldsTheCaptureGoesToItInGlobalCoordinates) {
  Open();
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  // The point is (45, 40) in the view and, with the control at (40, 35), (5, 5) in the control.
  // The press leaves the control holding the capture.
  editor->OnHfcMouseLButtonDownGlobal(mouse, 300 + 45, 200 + 40, 0);  // the view's top left is (300, 200)
  ASSERT_EQ(mouse->GetCapture(), &editor->control);
  editor->log.clear();
  // A second goes by so that the host's click counts as a new press and not as a double click.
  clock.Advance(1'000'000);
  effect->Dispatch(vst2::kEffEditMouse, 2, 3);  // outside the control, yet the holder gets it
  // The host's point is relative to the view and is not limited to the control: 2 - 40 = -38 and 3
  // - 35 = -32.
  EXPECT_EQ(editor->log, (Log{"down -38,-32", "up -38,-32"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(HfcVstEditorTest, TopAndSleepSetTheActiveFlagAndSleepEndsTheCapture) {
  Open();
  effect->Dispatch(vst2::kEffEditTop);
  EXPECT_TRUE(editor->IsActive());
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  editor->OnHfcMouseLButtonDownGlobal(mouse, 300 + 45, 200 + 40, 0);
  ASSERT_NE(mouse->GetCapture(), nullptr);
  // The capture is taken with a press and never released by the test, so it must be the sleep that
  // ends it.
  effect->Dispatch(vst2::kEffEditSleep);
  EXPECT_FALSE(editor->IsActive());
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(HfcVstEditorTest, ClosingWithAControlHoldingTheCaptureLeavesNothingBehind) {
  Open();
  editor->OnHfcMouseLButtonDownGlobal(CHfcMouse::sm_pInstance, 300 + 45, 200 + 40, 0);
  EXPECT_TRUE(editor->lastOffscreen->PointerGrabbed());
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
}

TEST_F(HfcVstEditorTest, OpeningTwiceWithoutCloseKeepsTheServicesBalanced) {
  Open();
  Open();
  // The second open first closes the earlier one, hence one destroy and a reference count of 1 and
  // not 2. A single close is then enough to end the services.
  EXPECT_EQ(CHfcMouse::sm_iRefCount, 1);
  EXPECT_EQ(editor->GetLayerCount(), 2);
  EXPECT_EQ(editor->destroys, 1);
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
}

TEST_F(HfcVstEditorTest, RawMovesAndWheelOverTheViewReachTheWindow) {
  Open();
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  // The capture is set directly, without a press, so that the log holds nothing but the raw
  // events.
  mouse->SetCapture(&editor->control, editor);
  SHfcRawMouseEvent move;
  move.kind = CHfcMouse::kEventMoved;
  move.x = 300 + 45, move.y = 200 + 40;
  editor->log.clear();
  EXPECT_FALSE(editor->OnHfcMouseMacMouseMove(mouse, &move));
  move.x = 300 - 1;  // left of the view
  EXPECT_FALSE(editor->OnHfcMouseMacMouseMove(mouse, &move));
  SHfcRawMouseEvent wheel = move;
  wheel.kind = CHfcMouse::kEventWheelMoved;
  wheel.x = 300 + 41, wheel.axis = 1, wheel.delta = -1;
  EXPECT_FALSE(editor->OnHfcMouseMacMouseWheelMove(mouse, &wheel));
  // The first move is (45, 40) in the view and (5, 5) in the control. The second, left of the
  // view, adds no entry even though the control holds the capture. The wheel event keeps the
  // copied y and lands at (1, 5), with its axis and delta in front. The handlers answer false even
  // for events that were delivered.
  EXPECT_EQ(editor->log, (Log{"drag 5,5", "wheel1-1 1,5"}));
  EXPECT_EQ(mouse->mPressPointInWindow.x, 41);
  mouse->ReleaseCapture();
}

TEST_F(HfcVstEditorTest, EditsAndMidiGoToTheHost) {
  // No open is needed: these calls go through the effect to the host, not through the view.
  EXPECT_TRUE(editor->BeginEdit(3));
  EXPECT_TRUE(editor->EndEdit(3));
  EXPECT_TRUE(editor->SendMidiMessage(0x90, 60, 127));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"43 3 0", "44 3 0", "8 0 0"}));
  ASSERT_EQ(host.events.size(), 1u);
  const vst2::VstMidiEvent& e = host.events[0];
  EXPECT_EQ(e.type, vst2::kEventMidi);
  EXPECT_EQ(e.byteSize, 24);
  EXPECT_EQ(e.deltaFrames, 0);
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.midiData[0], 0x90);
  EXPECT_EQ(e.midiData[1], 60);
  EXPECT_EQ(e.midiData[2], 127);
  // The message has three bytes, so the fourth must be zero and not left over.
  EXPECT_EQ(e.midiData[3], 0);
  EXPECT_EQ(e.noteLength, 0);
  // An editor without an effect has nobody to ask.
  CTestEditor lone(nullptr);
  EXPECT_FALSE(lone.BeginEdit(0));
  EXPECT_FALSE(lone.SendMidiMessage(0x90, 1, 1));
}

TEST_F(HfcVstEditorTest, DrawAndUpdateRepaintTheWholeEditorAtOnce) {
  Open();
  platform::COffscreenWindowHost* view = editor->lastOffscreen;
  const int before = view->PresentCount();
  effect->Dispatch(vst2::kEffEditDraw);
  editor->update();
  // No time passes and no pending work runs between the calls, so both presents happen inside
  // them, one each.
  EXPECT_EQ(view->PresentCount(), before + 2);
}

TEST_F(HfcVstEditorTest, PointerAndFocusOfTheView) {
  Open();
  platform::COffscreenWindowHost* view = editor->lastOffscreen;
  struct SCase {
    int x, y;
    bool on;
  };
  // The view's top left is (300, 200): each edge from both sides.
  const SCase cases[] = {{299, 200, false}, {300, 200, true},  {300 + kEditorW - 1, 200 + kEditorH - 1, true},
                         {300 + kEditorW, 210, false}, {310, 200 + kEditorH, false}, {310, 199, false}};
  for (const SCase& c : cases) {
    view->MovePointer(c.x, c.y);
    EXPECT_EQ(editor->IsMouseOnWindow(), c.on) << c.x << "," << c.y;
  }
  EXPECT_FALSE(editor->IsWindowActive());
  // An empty listener is enough here: the window only needs someone to give the focus to.
  struct SFocus : CHfcKeyFocusListener {
  } holder;
  editor->SetFocus(&holder);
  EXPECT_TRUE(editor->IsWindowActive());
  // The system can take the focus away while the listener is still set, and the window must then
  // count as inactive.
  view->SystemFocus(false);
  EXPECT_FALSE(editor->IsWindowActive());
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_FALSE(editor->IsWindowActive());
  EXPECT_FALSE(editor->IsMouseOnWindow());
}

}  // namespace

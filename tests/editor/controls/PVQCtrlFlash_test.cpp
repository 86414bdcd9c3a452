// The MIDI light: a value starts a countdown that idle ticks step down frame
// by frame.

#include "editor/controls/PVQCtrlFlash.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PVQCtrlFlashTest : public edtest::CEditorWindowTest {
protected:
  // The record starts zeroed, so fields not set here are 0 or null. The strip may be null, for the
  // test of refused records.
  tagPVQCtrlFlashParam Record(CHfcBmp* strip, int steps, int period) {
    tagPVQCtrlFlashParam p{};
    p.x = 5, p.y = 5, p.stripBmp = strip, p.backBmp = background.get(), p.steps = steps, p.periodMs = period;
    return p;
  }
  // Each frame is read after its tick, so the first entry is the frame the first tick brings and
  // not the one shown right after the value was set.
  std::vector<int> Frames(CPVQCtrlFlash* light, int ticks, int ms) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
      light->Idle(ms);
      frames.push_back(light->GetFrame());
    }
    return frames;
  }
};

TEST_F(PVQCtrlFlashTest, FiveStepsFadeOutOnFiftyMillisecondTicks) {
  CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(10, 10, 0, 1, false));
  ASSERT_NE(light, nullptr);
  light->SetIntValue(5, true);
  // A value counts for its number of periods less one millisecond: 5 * 50 - 1 = 249.
  EXPECT_EQ(light->GetCountdown(), 249);
  // The first tick still shows frame 4: each frame fits the time left before its tick, 249 / 50 =
  // 4, then 199 / 50 = 3, down to 49 / 50 = 0. The sixth tick finds the countdown run out and
  // stays at 0.
  EXPECT_EQ(Frames(light, 6, 50), (std::vector<int>{4, 3, 2, 1, 0, 0}));
}

// The same sum gives 0 * 50 - 1 = -1, the resting countdown, and ticks must not take it any lower.
TEST_F(PVQCtrlFlashTest, ZeroRestsAtFrameZero) {
  CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(10, 10, 0, 1, false));
  light->SetIntValue(0, true);
  EXPECT_EQ(light->GetCountdown(), -1);
  EXPECT_EQ(Frames(light, 2, 50), (std::vector<int>{0, 0}));
  EXPECT_EQ(light->GetCountdown(), -1);
}

TEST_F(PVQCtrlFlashTest, ValuesAreClampedToTheSteps) {
  CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(10, 10, 0, 1, false));
  light->SetIntValue(9, false);
  EXPECT_EQ(light->GetCountdown(), 249);
  light->SetIntValue(-3, false);
  EXPECT_EQ(light->GetCountdown(), -1);
  // The values on either side of both limits: -1 rests as 0 does, and 6 counts as 5.
  struct SCase {
    int value, countdown;
  } cases[] = {{-1, -1}, {0, -1}, {1, 49}, {4, 199}, {5, 249}, {6, 249}};
  for (const SCase& c : cases) {
    light->SetIntValue(c.value, false);
    EXPECT_EQ(light->GetCountdown(), c.countdown) << c.value;
  }
}

// The disabled frame is number 5, the one after the five steps 0 to 4. Ticks go on counting
// beneath it: 199 less two ticks of 50 leaves 99, and 99 / 50 gives frame 1 as soon as the light
// is enabled.
TEST_F(PVQCtrlFlashTest, DisabledShowsTheLastFrameWhileTheCountdownRuns) {
  CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(10, 10, 0, 1, false));
  light->SetIntValue(4, true);
  light->Disable(true);
  EXPECT_EQ(Frames(light, 2, 50), (std::vector<int>{5, 5}));
  light->Enable(true);
  EXPECT_EQ(light->GetFrame(), 1);  // 99 ms left
}

// A period of 1 would show frame -1 for a value of 0: such a record, like one
// without steps, strip or background, makes no light.
TEST_F(PVQCtrlFlashTest, RecordsThatCannotWorkAreRefused) {
  auto strip = ctltest::FrameStrip(6, 6, 6);
  CPVQCtrlFlash light;
  tagPVQCtrlFlashParam p = Record(strip.get(), 5, 1);
  EXPECT_FALSE(light.Create(&p, 1, 0));
  // Two is the shortest period that works: integer division takes -1 / 2 to 0, where -1 / 1 would
  // stay -1. The same light is used again, so a refused record must not spoil it for a later one.
  p.periodMs = 2;
  EXPECT_TRUE(light.Create(&p, 1, 0));
  p.periodMs = 0;
  EXPECT_FALSE(CPVQCtrlFlash().Create(&p, 1, 0));
  p.periodMs = 2;
  p.steps = 0;
  EXPECT_FALSE(CPVQCtrlFlash().Create(&p, 1, 0));
  // One step is the fewest allowed, which with the disabled frame makes a strip of two frames.
  p.steps = 1;
  EXPECT_TRUE(CPVQCtrlFlash().Create(&p, 1, 0));
  p.steps = 0;
  p = Record(nullptr, 5, 50);
  EXPECT_FALSE(CPVQCtrlFlash().Create(&p, 1, 0));
  p = Record(strip.get(), 5, 50);
  p.backBmp = nullptr;
  EXPECT_FALSE(CPVQCtrlFlash().Create(&p, 1, 0));
  EXPECT_FALSE(CPVQCtrlFlash().Create(nullptr, 1, 0));
}

// Five steps and the disabled frame make six, and 36 / 6 = 6 pixels each. The width is the strip's
// own.
TEST_F(PVQCtrlFlashTest, FrameHeightIsTheStripDividedAmongStepsAndTheDisabledFrame) {
  auto strip = ctltest::FrameStrip(8, 6, 6);  // 36 pixels high
  CPVQCtrlFlash light;
  tagPVQCtrlFlashParam p = Record(strip.get(), 5, 50);
  ASSERT_TRUE(light.Create(&p, 1, 0));
  EXPECT_EQ(light.GetHeight(), 6);
  EXPECT_EQ(light.GetWidth(), 8);
  EXPECT_TRUE(light.mEnabled);
}

// The light shows the strip's frame: frame 4 after a value of 5.
TEST_F(PVQCtrlFlashTest, DrawsTheFrameOfTheTimeLeft) {
  auto strip = ctltest::FrameStrip(8, 6, 6);
  auto* light = new CPVQCtrlFlash();
  tagPVQCtrlFlashParam p = Record(strip.get(), 5, 50);
  ASSERT_TRUE(light->Create(&p, 1, 0));
  Own(light);
  light->SetIntValue(5, true);
  // The tick is what brings frame 4 up from the countdown of 249. The pixel read below is at the
  // record's x and y, the light's top left corner.
  light->Idle(50);
  EXPECT_EQ(Pixel(light, 5, 5), guitest::Coded(4, 0));
}

// The light returns the listener's answer, declined at first and taken once takeMouse is set. The
// empty log shows that neither press was reported as a change of value.
TEST_F(PVQCtrlFlashTest, APressGoesOnlyToTheHook) {
  CPVQCtrlFlash* light = Own(factory.CreateMIDIIndicator(10, 10, 0, 1, false));
  EXPECT_FALSE(light->OnHfcMouseLButtonDown(Mouse(), 1, 1, 0));
  rec.takeMouse = true;
  EXPECT_TRUE(light->OnHfcMouseLButtonDown(Mouse(), 1, 1, 0));
  EXPECT_EQ(rec.Take(), ctltest::Log{});
}

}  // namespace

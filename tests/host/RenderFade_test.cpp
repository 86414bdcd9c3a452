#include "host/RenderFade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kFadeFrames = 256;
// One buffer of 256 frames at 44100 Hz over the 50 ms of a fade.
const float kStep = static_cast<float>(kFadeFrames * 1000.0 * 1000.0 / 44100.0 / 50000.0);

// One rendered buffer of ones on both channels; answers the gain it got.
float FadeOneBuffer(CRenderFade& fade) {
  std::vector<float> left(kFadeFrames, 1.0f), right(kFadeFrames, 1.0f);
  float* buffers[2] = {left.data(), right.data()};
  fade.Apply(buffers, 2, kFadeFrames);
  EXPECT_EQ(left.front(), left.back());
  EXPECT_EQ(left.back(), right.back());
  return left.back();
}

TEST(RenderFadeTest, AFadeInTakesNineBuffersAndStartsSilent) {
  EXPECT_NEAR(kStep, 0.1161, 1e-4);
  CRenderFade fade;
  fade.BeginIn(kStep);
  std::vector<float> gains;
  while (fade.Fading() && gains.size() < 100) gains.push_back(FadeOneBuffer(fade));
  ASSERT_EQ(gains.size(), 9u);
  EXPECT_EQ(gains.front(), 0.0f);
  for (size_t i = 1; i < gains.size(); ++i) EXPECT_GT(gains[i], gains[i - 1]);
  EXPECT_LT(gains.back(), 1.0f);
  EXPECT_GT(fade.Gain(), 1.0f);               // just above 1.0 once done
  EXPECT_EQ(FadeOneBuffer(fade), 1.0f);       // the tenth buffer stands as rendered
}

TEST(RenderFadeTest, AFadeOutHoldsSilenceUntilTheDeviceStops) {
  CRenderFade fade;
  fade.BeginOut(kStep);
  std::vector<float> gains;
  for (int i = 0; i < 12; ++i) gains.push_back(FadeOneBuffer(fade));
  EXPECT_EQ(gains.front(), 1.0f);
  EXPECT_GT(gains[8], 0.0f);  // nine buffers fade; the tenth is silent
  EXPECT_EQ(gains[9], 0.0f);
  EXPECT_EQ(gains[11], 0.0f);
  EXPECT_EQ(fade.Gain(), 0.0f);
  EXPECT_TRUE(fade.Fading());
}

TEST(RenderFadeTest, AFadeBegunAfterAnotherStartsFromItsOwnGain) {
  CRenderFade fade;
  fade.BeginIn(kStep);
  FadeOneBuffer(fade);
  FadeOneBuffer(fade);
  fade.BeginOut(kStep);
  EXPECT_EQ(fade.Gain(), 1.0f);
  EXPECT_EQ(FadeOneBuffer(fade), 1.0f);
  EXPECT_LT(fade.Gain(), 1.0f);
}

}  // namespace

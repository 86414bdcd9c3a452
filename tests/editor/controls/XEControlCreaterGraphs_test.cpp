// The factory's graphs: the records they are made from, their starting
// values, and what the factory refuses to make.

#include "editor/controls/XEControlCreater.h"

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "foundation/HfcBundle.h"
#include "tests/editor/controls/GraphFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds each graph through the shared factory and reads back what it was given: the parameter
// record, the starting values and the flags on the control. The fixture supplies the factory, its
// background picture and the image lookup, and Own passes the new pointer on, so a refused graph
// still shows as null. An origin set on the factory holds for the later calls of the same test.
// The last test swaps the resource bundle under the factory to see which graphs depend on stored
// images.
class XEControlCreaterGraphsTest : public graphtest::CGraphTest {};

TEST_F(XEControlCreaterGraphsTest, EnvelopeTypes) {
  // The origin is added to the position passed in: 10 + 4 gives the record's x of 14, and 20 + 6
  // its y of 26.
  factory.mOriginX = 4, factory.mOriginY = 6;
  struct {
    int type;
    int height;
    const char* back;
    int level;
    int lastTime;
  } const cases[] = {
      {0, 65, "Container_Graph_Large", 99, 0},
      {1, 65, "Container_Graph_Large", 99, 198},
      {2, 69, "Container_Graph_Unsigned_Large", 0, 198},
  };
  for (const auto& c : cases) {
    CXBCtrlEnvelopeGraph* g = Own(factory.CreateEnvelopeGraph(10, 20, c.type, c.type + 1));
    ASSERT_NE(g, nullptr) << c.type;
    const tagXBCtrlEnvelopeGraphParam& p = g->GetParam();
    EXPECT_EQ(p.x, 14);
    EXPECT_EQ(p.y, 26);
    EXPECT_EQ(p.width, 140);
    EXPECT_EQ(p.height, c.height) << c.type;
    EXPECT_EQ(p.backBmp, Image(c.back)) << c.type;
    // The offset into the container picture stays at 2 although the graph itself lies at x 14, so
    // it does not follow the placement.
    EXPECT_EQ(p.backX, 2);
    EXPECT_EQ(p.labelBmp, Image("PointNameFilterAmpEg"));
    EXPECT_EQ(p.pointCount, 6);
    EXPECT_EQ(p.pointSize, 11);
    EXPECT_EQ(p.maxValue, 198);
    EXPECT_EQ(p.zoneColour, 0x7e0000ffu);
    EXPECT_EQ(p.pointFillColour, 0xff000099u);
    EXPECT_EQ(p.zoneMode, c.type == 2 ? 0 : 1);
    EXPECT_EQ(p.dragScale, 10.0f);
    EXPECT_EQ(p.keyStepAdjust, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.enablePoints[i] != 0, i != 4) << "point 4 follows point 3";
    tagEnvelopeValue v[6]{};
    ASSERT_TRUE(g->GetEnvelopeAllValue(v));
    // The loop stops before index 5 because that point's time depends on the type: 0 for type 0,
    // 198 for the other two. Its level is not checked.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(v[i].level, c.level) << c.type << " " << i;
      EXPECT_EQ(v[i].time, 198);
    }
    EXPECT_EQ(v[5].time, c.lastTime) << c.type;
    EXPECT_FALSE(g->mReadOnly);
    EXPECT_EQ(g->mDisabledAlpha, 0.25f);
  }
  EXPECT_EQ(factory.CreateEnvelopeGraph(0, 0, 3, 9), nullptr);
  EXPECT_EQ(factory.CreateEnvelopeGraph(0, 0, -1, 9), nullptr);
}

TEST_F(XEControlCreaterGraphsTest, EnvelopeThumbnails) {
  struct {
    int type, height, fourthTime;
  } const cases[] = {{0, 38, 0}, {1, 37, 198}, {2, 40, 198}};
  for (const auto& c : cases) {
    CXBCtrlEnvelopeGraph* g = Own(factory.CreateMiniEnvelopeGraph(30, 40, c.type, c.type + 1));
    ASSERT_NE(g, nullptr) << c.type;
    const tagXBCtrlEnvelopeGraphParam& p = g->GetParam();
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.backBmp, background.get());
    // No origin is set in this test, so the offset into the background equals the position passed
    // in, and the thumbnail shows the part it covers.
    EXPECT_EQ(p.backX, 30) << "the factory's picture where the graph lies";
    EXPECT_EQ(p.backY, 40);
    EXPECT_EQ(p.labelBmp, nullptr);
    EXPECT_EQ(p.lineColour, 0xff0000ffu);
    EXPECT_EQ(p.zoneColour, 0u);
    EXPECT_TRUE(g->mReadOnly);
    tagEnvelopeValue v{};
    // In a thumbnail the time that varies with the type sits at index 4, not at index 5 as in the
    // large graph. The level here is 99 for type 2 as well, whose large graph starts at 0.
    ASSERT_TRUE(g->GetEnvelopeValue(&v, 4));
    EXPECT_EQ(v.time, c.fourthTime) << c.type;
    EXPECT_EQ(v.level, 99);
  }
  EXPECT_EQ(factory.CreateMiniEnvelopeGraph(0, 0, 3, 9), nullptr);
}

TEST_F(XEControlCreaterGraphsTest, FilterGraphs) {
  factory.mOriginX = 4, factory.mOriginY = 6;
  CXBCtrlRK07FilterGraph* page = Own(factory.CreateRK07FilterGraph(10, 20, 0xffffffff, 1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetParam().overlayBmp, Image("Container_Graph_Small"));
  // Here the container image is the overlay and the factory's picture lies behind it, whereas the
  // large envelope graph uses its container as the back picture.
  EXPECT_EQ(page->GetParam().backBmp, background.get());
  EXPECT_EQ(page->GetParam().backX, 2) << "both parts from (2, 2)";
  EXPECT_EQ(page->GetParam().labelBmp, Image("PointNameFilter"));
  EXPECT_EQ(page->GetParam().pointSize, 9);
  EXPECT_EQ(page->GetFilterType(), 0);
  tagFilterValue v{};
  ASSERT_TRUE(page->GetFilterValue(&v, 0));
  EXPECT_EQ(v.resonance, 99);
  EXPECT_EQ(v.cutoff, 0);

  CXBCtrlRK07FilterGraph* mini = Own(factory.CreateMiniRK07FilterGraph(30, 40, 2));
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->GetParam().width, 40);
  EXPECT_EQ(mini->GetParam().height, 25);
  EXPECT_EQ(mini->GetParam().backX, 30);
  EXPECT_EQ(mini->GetParam().overlayBmp, nullptr);
  EXPECT_EQ(mini->GetParam().lineColour, 0xff0000ffu);
  EXPECT_EQ(mini->GetParam().fillColour, 0u);
  EXPECT_TRUE(mini->mReadOnly);

  CXBCtrlFilterGraph* plain = Own(factory.CreateMiniFilterGraph(30, 40, 3));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CXBCtrlRK07FilterGraph*>(plain), nullptr);
  EXPECT_EQ(plain->GetParam().pointSize, 11);
  EXPECT_EQ(plain->GetParam().lineColour, 0xffffffffu);
  // Unlike the RK07 thumbnail at the same position, whose offset is 30, this one keeps the fixed
  // offset 2.
  EXPECT_EQ(plain->GetParam().backX, 2);
  EXPECT_TRUE(plain->mReadOnly);
}

TEST_F(XEControlCreaterGraphsTest, KeyTrackAndVelocityGraphs) {
  factory.mOriginX = 4, factory.mOriginY = 6;
  CXBCtrlKeyTrkGraph* keys = Own(factory.CreateKeyTrkGraph(10, 20, 1, 1));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->mRect.left, 14);
  EXPECT_EQ(keys->GetParam().keyBmp, Image("Image_KeyTrk_Key"));
  EXPECT_EQ(keys->GetParam().maxValue, 255);
  CXBCtrlVeloZoneGraph* zones = Own(factory.CreateVeloZoneGraph(10, 20, 2));
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(zones->mRect.top, 26);
  EXPECT_EQ(zones->Lane(0).laneRange, 128);
  EXPECT_EQ(zones->mDisabledAlpha, 0.25f);
}

// Over a bundle without the art every graph needs a missing image and none
// is made; the thumbnails, drawn over the factory's picture alone, are.
TEST_F(XEControlCreaterGraphsTest, WithoutTheArtNothingIsMade) {
  // Fonts go down before the resources and come up after them, and the new bundle is set in
  // between, so that the resource manager starts on the empty bundle and not with images already
  // loaded.
  FontManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcMacSetBundle(std::make_shared<CHfcBundle>("/nonexistent-bundle"));
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  EXPECT_EQ(factory.CreateEnvelopeGraph(0, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateRK07FilterGraph(0, 0, 0xffffffff, 1), nullptr);
  EXPECT_EQ(factory.CreateKeyTrkGraph(0, 0, 1, 1), nullptr);
  EXPECT_EQ(factory.CreateVeloZoneGraph(0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateFxRoutingGraph(0, 0, 400, 1, 1), nullptr);
  EXPECT_NE(Own(factory.CreateMiniEnvelopeGraph(0, 0, 0, 1)), nullptr);
  EXPECT_NE(Own(factory.CreateMiniRK07FilterGraph(0, 0, 2)), nullptr);
  EXPECT_NE(Own(factory.CreateMiniFilterGraph(0, 0, 3)), nullptr);
}

}  // namespace

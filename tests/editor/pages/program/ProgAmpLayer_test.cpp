// The Program Amp page over the simulated instrument: its controls bound as
// the page's layout gives them, a press on a value bar or the check box
// reaching the instrument, the instrument's changes reaching the controls,
// Amp2's level, pan and EG usable only in Double mode, and the amp key-track
// break keys kept in order whoever changes them, the corrections sent back.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/shell/GraphManagers.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <vector>

namespace {

using progpagetest::SBindingRow;

using ProgAmpLayerTest = progpagetest::ProgOnePageTest<ProgAmpLayer, progpagetest::kAmpPage>;

constexpr SBindingRow kAmpBindings[] = {
    {0xC00, 0xC00, "Level"},         {0xF00, 0xF00, "Pan"},        {0xF01, 0xF01, "PanAMS Src"},
    {0xF02, 0xF02, "PanAMS Int"},    {0xF05, 0xF05, "Use Drum Kit Setting"},
    {0x1C00, 0x1C00, "Level"},       {0x1F00, 0x1F00, "Pan"},      {0x1F01, 0x1F01, "PanAMS Src"},
    {0x1F02, 0x1F02, "PanAMS Int"},  {0x19200, -1, "Amp1"},         {0x19201, -1, "Amp2"},
};

TEST_F(ProgAmpLayerTest, EveryControlIsBoundAsTheLayoutGivesIt) {
  for (const SBindingRow& row : kAmpBindings) ExpectBound(row);
  EXPECT_EQ(nullptr, Control(0x1F05)) << "the drum kit setting is Amp1's alone";
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "Use Drum Kit Setting"));
  EXPECT_EQ(2, std::count(texts.begin(), texts.end(), "PanAMS Src"));
  ASSERT_EQ(2u, page->mEnvelopeGraphManagers.size());
  const EnvelopeGraphManager* amp2 = page->mEnvelopeGraphManagers.back();
  EXPECT_EQ((std::vector<int>{0x1D00, 0x1D02, 0x1D04, 0x1D06, -1, -1}), amp2->mLevelIds.ids);
  EXPECT_EQ((std::vector<int>{-1, 0x1D01, 0x1D03, 0x1D05, -1, 0x1D07}), amp2->mTimeIds.ids);
  ExpectSubPages(4, eModeProgEdit);
}

TEST_F(ProgAmpLayerTest, TheMenuOffersTheProgramAndEGItemsThenTheProgramTail) {
  ExpectMenu({MenuItemInfo::kId_WriteProgram, MenuItemInfo::kId_CopyOscillator, MenuItemInfo::kId_SwapOscillator,
              MenuItemInfo::kId_CopyEG});
}

TEST_F(ProgAmpLayerTest, APressOnTheLevelBarReachesTheInstrument) {
  CHfcControl* bar = Control(0xC00);
  ASSERT_NE(nullptr, bar);
  host.ClickControl(bar, 8, 5);
  const int low = Value(0xC00);
  EXPECT_TRUE(Settles(0xC00, low));
  host.ClickControl(bar, 60, 5);
  const int high = Value(0xC00);
  EXPECT_GT(high, low);
  EXPECT_TRUE(Settles(0xC00, high));
  Tick();
  EXPECT_EQ(high, bar->GetIntValue());
}

TEST_F(ProgAmpLayerTest, TheDrumKitSettingIsAClickInDrumsMode) {
  ASSERT_TRUE(PanelChange(0, 2));
  ASSERT_TRUE(PanelChange(0xF05, 0));
  Tick();
  CHfcControl* box = Control(0xF05);
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(box->mEnabled);
  host.ClickControl(box, 4, 4);
  EXPECT_TRUE(Settles(0xF05, 1));
  // Outside Drums mode the model disables it.
  ASSERT_TRUE(PanelChange(0, 0));
  Tick();
  EXPECT_FALSE(box->mEnabled);
}

TEST_F(ProgAmpLayerTest, AChangeOnTheInstrumentMovesTheControlsAtTheNextTick) {
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x1F00, 30));
  Tick();
  ASSERT_TRUE(PanelChange(0x1F00, 100));
  EXPECT_EQ(30, Control(0x1F00)->GetIntValue()) << "not before the tick";
  Tick();
  EXPECT_EQ(100, Control(0x1F00)->GetIntValue());
}

TEST_F(ProgAmpLayerTest, Amp2LevelPanAndEGTakePartOnlyInDoubleMode) {
  for (int mode : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(PanelChange(0, mode));
    Tick();
    for (int id : {0x19201, 0x1C00, 0x1F00}) EXPECT_EQ(mode == 1, Enabled(id)) << std::hex << id;
    for (int id : {0x19200, 0xC00}) EXPECT_TRUE(Enabled(id)) << std::hex << id;
  }
}

TEST_F(ProgAmpLayerTest, KeyTrackBreakKeysStayInOrder) {
  ASSERT_TRUE(PanelChange(0, 1));  // Amp2's keys take changes only in Double mode
  // The worked values: center 60 and high 80: a low key of 70 is 60, a high
  // key of 50 is 60, a center key of 90 is 80 and of 10 the low key.
  ExpectKeyTracksKeepOrder(0xE00, 0x1E00, {{0, 70, 60}, {2, 50, 60}, {1, 90, 80}, {1, 10, 40}, {0, 59, 59},
                                           {2, 61, 61}, {1, 79, 79}});
  // The editor's own write is corrected the same way.
  Put(0xE00, 75);
  EXPECT_TRUE(Settles(0xE00, 60));
}

TEST_F(ProgAmpLayerTest, EveryCaptionFitsAndReads) {
  ASSERT_TRUE(PanelChange(0, 1));
  Tick();
  const int width = page->GetBuffer()->GetBmp()->GetWidth();
  texttest::ExpectTextsFit(page);
  // The page's own captions; the value bars' texts are the bars'.
  std::vector<tagHfcRect> captions;
  for (CHfcControl* c : page->GetControls()) {
    if (dynamic_cast<XEStaticText*>(c)) captions.push_back(c->mRect);
  }
  texttest::ExpectLegibleText([this] { return Rendered(); }, width, [&](int x, int y) {
    for (const tagHfcRect& r : captions) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  });
}

}  // namespace

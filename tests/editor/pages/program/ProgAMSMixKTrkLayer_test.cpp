// The Program AMS mixer and key-track page over the simulated instrument:
// the four mixer type lists bound as the page's layout gives them, each
// mixer's picture following its type at once, the mixer tabs' titles and
// gate headings following the type, nothing shown for a value that is no
// type, and the two keyboard tracks' break keys kept in order, each track on
// its own, the corrections sent back to the instrument.

#include "editor/controls/UIFormInfo.h"
#include "editor/controls/UIFormManager.h"
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using progpagetest::SBindingRow;

constexpr int kPicture = ProgAMSMixKTrkLayer::kPictureId;

class ProgAMSMixKTrkLayerTest : public progpagetest::ProgOnePageTest<ProgAMSMixKTrkLayer, progpagetest::kAMSPage> {
protected:
  CTabPageLayer* SubPage(int tab) const { return page->mSublevelTab ? page->mSublevelTab->GetTabPageLayer(tab) : nullptr; }
  // The tab's title or heading text, or null when there is no such label.
  const char* TextOf(CTabPageLayer* tab, int id) const {
    CHfcControl* label = tab ? tab->GetControlById(id, 0) : nullptr;
    return label ? static_cast<const char*>(label->GetPtrValue()) : nullptr;
  }
  void TickWithTab(int tab) {
    page->mSublevelTab->SetActivePageByIndex(tab, false);
    Tick();
    SubPage(tab)->Idle(16);
  }
};

constexpr SBindingRow kAMSBindings[] = {
    {0x1000, 0x1000, "Mixer Type"}, {0x1100, 0x1100, "Mixer Type"},
    {0x2000, 0x2000, "Mixer Type"}, {0x2100, 0x2100, "Mixer Type"},
};

TEST_F(ProgAMSMixKTrkLayerTest, EveryControlIsBoundAsTheLayoutGivesIt) {
  for (const SBindingRow& row : kAMSBindings) ExpectBound(row);
  // The pictures only display: no binding, no listener.
  for (int i = 0; i < 4; ++i) {
    CHfcControl* picture = Control(kPicture + i);
    ASSERT_NE(nullptr, picture) << i;
    EXPECT_EQ(-1, BoundId(picture));
    EXPECT_EQ(nullptr, picture->mListener);
  }
  // The boxes' captions only show too; the headers' titles are the page's.
  for (CHfcControl* c : page->GetControls()) {
    auto* text = dynamic_cast<XEStaticText*>(c);
    if (!text) continue;
    const std::string caption = static_cast<const char*>(text->GetPtrValue());
    EXPECT_EQ(caption.rfind("OSC", 0) == 0 ? page : nullptr, c->mListener) << caption;
  }
  const std::vector<std::string> texts = Texts();
  for (const char* caption : {"OSC1", "OSC2", "AMS Mixer1", "AMS Mixer2", "Mixer Type"}) {
    EXPECT_EQ(std::string(caption) == "OSC1" || std::string(caption) == "OSC2" ? 1 : (std::string(caption) == "Mixer Type" ? 4 : 2),
              std::count(texts.begin(), texts.end(), caption))
        << caption;
  }
  ExpectSubPages(3, eModeProgEdit);
  EXPECT_NE(nullptr, dynamic_cast<CProgAMSMixerTabPageLayer*>(SubPage(0)));
  EXPECT_NE(nullptr, dynamic_cast<CProgAMSMixerTabPageLayer*>(SubPage(1)));
  EXPECT_EQ(nullptr, dynamic_cast<CProgAMSMixerTabPageLayer*>(SubPage(2)));
}

TEST_F(ProgAMSMixKTrkLayerTest, TheMenuOffersWriteProgramThenTheProgramTail) {
  ExpectMenu({MenuItemInfo::kId_WriteProgram});
}

TEST_F(ProgAMSMixKTrkLayerTest, AChosenTypeReachesTheInstrumentAndItsPictureAtOnce) {
  ASSERT_TRUE(PanelChange(0x1100, 0));
  Tick();
  Choose(0x1100, 4);
  EXPECT_EQ(4, Control(kPicture + 1)->GetIntValue());
  EXPECT_TRUE(Settles(0x1100, 4));
}

TEST_F(ProgAMSMixKTrkLayerTest, TheInstrumentsTypeMovesThePictureAtOnceAndTheListAtTheTick) {
  ASSERT_TRUE(PanelChange(0x1000, 1));
  Tick();
  ASSERT_TRUE(PanelChange(0x1000, 5));
  EXPECT_EQ(5, Control(kPicture)->GetIntValue()) << "the picture at once";
  EXPECT_EQ(1, Control(0x1000)->GetIntValue()) << "the list not before the tick";
  Tick();
  EXPECT_EQ(5, Control(0x1000)->GetIntValue());
}

TEST_F(ProgAMSMixKTrkLayerTest, TheMixerTabNamesEachTitleAfterItsTypeAndShowsTheGateHeadingForTheGate) {
  const char* const titles[] = {"A + B", "Amt A x B", "Offset", "Smoothing", "Shape", "Quantize", "Gate Output"};
  CTabPageLayer* tab = SubPage(0);
  ASSERT_NE(nullptr, tab);
  ASSERT_NE(nullptr, tab->GetControlById(0x11B00, 0));
  ASSERT_NE(nullptr, tab->GetControlById(0x1011B00, 0));
  for (int type : {6, 0, 1, 2, 3, 4, 5, 6, 3}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(PanelChange(0x1000, type));
    TickWithTab(0);
    EXPECT_STREQ(titles[type], TextOf(tab, 0x11B00));
    EXPECT_EQ(type == 6, tab->GetControlById(0x1011B00, 0)->mVisible);
    EXPECT_EQ(type, Control(kPicture)->GetIntValue());
  }
}

// Made over a memory whose mixers have other types than those of the form's
// texts, each tab names its titles and shows its gate headings after the
// types the memory holds before any change comes.
TEST_F(ProgAMSMixKTrkLayerTest, EachMixerTabIsNamedAfterTheTypesAsItIsMade) {
  const struct {
    int typeId, titleId;
  } mixers[] = {{0x1000, 0x11B00}, {0x1100, 0x11C00}, {0x2000, 0x12B00}, {0x2100, 0x12C00}};
  const int types[] = {3, 6, 4, 1};
  for (int i = 0; i < 4; ++i) Put(mixers[i].typeId, types[i]);
  ASSERT_EQ(3, page->GetParamValue(eModeProgEdit, 0x1000));
  ASSERT_EQ(6, page->GetParamValue(eModeProgEdit, 0x1100));
  const UI_FORMINFO* forms[] = {UIFormManager::GetInstance()->GetLayerFormInfoById(1062),
                                UIFormManager::GetInstance()->GetLayerFormInfoById(1063)};
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab);
    ASSERT_NE(nullptr, forms[tab]);
    auto mixer = std::make_unique<CProgAMSMixerTabPageLayer>(f.synth.get(), "");
    mixer->SetTargetMode(eModeProgEdit);
    ASSERT_TRUE(mixer->Create(*forms[tab], &host.window, ""));
    for (int m = 2 * tab; m < 2 * tab + 2; ++m) {
      const int type = page->GetParamValue(eModeProgEdit, mixers[m].typeId);
      EXPECT_STREQ(CProgAMSMixerTabPageLayer::TypeTitle(type), TextOf(mixer.get(), mixers[m].titleId));
      EXPECT_EQ(type == 6, mixer->GetControlById(mixers[m].titleId + 0x1000000, 0)->mVisible);
    }
    mixer->Destroy();
  }
}

TEST_F(ProgAMSMixKTrkLayerTest, AValueThatIsNoTypeNamesNothingAndShowsNoPicture) {
  auto* tab = dynamic_cast<CProgAMSMixerTabPageLayer*>(SubPage(0));
  ASSERT_NE(nullptr, tab);
  ASSERT_TRUE(PanelChange(0x1000, 6));
  TickWithTab(0);
  ASSERT_STREQ("Gate Output", TextOf(tab, 0x11B00));
  // The mixer of type id 0x1000 is (0x1000 >> 8) + 47.
  for (int type : {-1, 7, 100}) {
    SCOPED_TRACE(type);
    tab->UpdateAMSMixerType((0x1000 >> 8) + 47, type);
    EXPECT_STREQ("", TextOf(tab, 0x11B00));
    EXPECT_FALSE(tab->GetControlById(0x1011B00, 0)->mVisible);
    tab->UpdateAMSMixerType((0x1000 >> 8) + 47, 6);
  }
  EXPECT_EQ(nullptr, CProgAMSMixerTabPageLayer::TypeTitle(-1));
  EXPECT_EQ(nullptr, CProgAMSMixerTabPageLayer::TypeTitle(7));
  EXPECT_STREQ("A + B", CProgAMSMixerTabPageLayer::TypeTitle(0));
  EXPECT_STREQ("Gate Output", CProgAMSMixerTabPageLayer::TypeTitle(6));
  // Without a section every value reads -1: the pictures are hidden, and
  // shown again with a type.
  page->SetTargetMode(static_cast<eMode>(5));
  page->UpdateControlStatus();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Control(kPicture + i)->mVisible) << i;
  page->SetTargetMode(eModeProgEdit);
  page->UpdateControlStatus();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Control(kPicture + i)->mVisible) << i;
}

TEST_F(ProgAMSMixKTrkLayerTest, OSC2PicturesAreEnabledOnlyInDoubleModeAndFollowTheirTypes) {
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x2100, 3));
  for (int mode : {0, 1, 2, 1}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(PanelChange(0, mode));
    Tick();
    EXPECT_EQ(mode == 1, Enabled(kPicture + 2));
    EXPECT_EQ(mode == 1, Enabled(kPicture + 3));
    EXPECT_TRUE(Enabled(kPicture));
    EXPECT_EQ(3, Control(kPicture + 3)->GetIntValue());
  }
}

TEST_F(ProgAMSMixKTrkLayerTest, KeyboardTrackBreakKeysStayInOrderEachTrackOnItsOwn) {
  ExpectKeyTracksKeepOrder(0x1200, 0x2200, {{0, 70, 60}, {0, 60, 60}, {0, 59, 59}, {1, 30, 40}, {1, 90, 80},
                                            {1, 41, 41}, {2, 50, 60}, {2, 60, 60}});
  // Also while the page is hidden, and for the editor's own write.
  page->Hide(false);
  Put(0x1200, 75);
  EXPECT_TRUE(Settles(0x1200, 60));
}

TEST_F(ProgAMSMixKTrkLayerTest, EveryCaptionFitsAndReads) {
  ASSERT_TRUE(PanelChange(0, 1));
  Tick();
  const int width = page->GetBuffer()->GetBmp()->GetWidth();
  texttest::ExpectTextsFit(page);
  texttest::ExpectLegibleText([this] { return Rendered(); }, width);
}

}  // namespace

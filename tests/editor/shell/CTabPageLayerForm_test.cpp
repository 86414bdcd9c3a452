// Pages built from small hand-written layout forms: which picture each
// control erases from, which items are bound and which graphs get managers
// over which parameters, and how the page falls back when its background is
// missing or an item makes nothing.

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormInfo.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/GraphManagers.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/support/SectionOwner.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Fills the record by position, and the record puts the caption before the resource while the
// parameters here take the resource first, so keep the two orders apart when adding an argument.
// The last two fields, 0 and null, are the child count and child array that Build fills for the
// layer itself.
UI_FORMINFO Item(const char* cls, int kind, int paramId, int x, int y, int w = 0, int h = 0, const char* resource = "",
                 const char* caption = "") {
  return {cls, caption, resource, kind, paramId, x, y, w, h, 0, nullptr};
}
UI_FORMINFO Label(const char* caption, int x, int y) {
  return Item("text", 1026, -1, x, y, 70, 13, "FontGeneva10", caption);
}
// Width and height stay 0, which leaves the size to the picture.
UI_FORMINFO Picture(const char* name, int kind, int x, int y) { return Item("bmp", kind, -1, x, y, 0, 0, name); }
UI_FORMINFO KeyTrk(int paramId) { return Item("keytrk", 1026, paramId, 20, 40, 1, 0); }
UI_FORMINFO VeloZone(int paramId) { return Item("velozone", 1026, paramId, 220, 40); }

std::vector<int> Ids(const SGraphIdList& list) { return list.ids; }

// Keeps one page at a time, built in eModeProgEdit on the window that the base fixture provides.
// The tests read the page's controls, bindings and graph managers directly once Build has
// returned.
class CTabPageLayerFormTest : public shelltest::CSkinnedShellTest {
protected:
  void TearDown() override {
    // The page goes before the base TearDown, because it was created on the base fixture's window.
    // This also runs after a Create that failed, so Destroy has to cope with a page that never got
    // its layer.
    if (page) page->Destroy();
    page.reset();
    CSkinnedShellTest::TearDown();
  }
  // Can be called repeatedly within a test, as the table-driven ones do; each call destroys the
  // previous page first, so controls and managers never add up from case to case. Pointers taken
  // from an earlier page must not be used after the next call.
  bool Build(const std::vector<UI_FORMINFO>& items, const std::string& back = "", int w = 559, int h = 230) {
    if (page) page->Destroy();
    // Copied into a member because the layer record holds only a pointer to the items; the array
    // stays in place until the next Build, whatever the caller does with its own vector.
    form = items;
    const UI_FORMINFO record{"Layer", "", "", 0x7F0, -1, 0, 0, w, h, static_cast<int>(form.size()), form.data()};
    page = std::make_unique<CTabPageLayer>(&synth, "Form");
    page->SetTargetMode(eModeProgEdit);
    return page->Create(record, &window, back);
  }
  const std::vector<CHfcControl*>& Controls() const { return page->GetControls(); }
  // Gives -1 for a control that is bound to no parameter.
  int BoundId(CHfcControl* control) const { return page->GetParameterIdByControl(control).paramId; }
  // The tests compare pictures by pointer, which relies on the resource manager handing out the
  // same object each time a name is asked for.
  static CHfcBmp* Image(const char* name) { return ResourceManager::GetInstance()->LoadImage(name); }

  CSectionOwner synth;
  std::vector<UI_FORMINFO> form;
  std::unique_ptr<CTabPageLayer> page;
};

// A picture of kind 1033 or 1032 becomes the background of the labels that follow it in the form,
// even those below its own rows, until the next such picture. A picture of kind 1026 counts only
// for a label lying on it: the label at x 20 after it still takes the header, the one at x 216
// takes the plain picture.
TEST_F(CTabPageLayerFormTest, EachControlErasesFromThePictureUnderIt) {
  // The expected offset is the label's position minus the picture's: the label at (20, 28) under
  // the header at (10, 4) erases from (10, 24). The first label has no picture before it, so it
  // keeps the zero defaults and takes the page background at its own position, (15, 8).
  struct SStep {
    UI_FORMINFO item;
    const char* picture;  // the label's background; null for a picture item
    int pictureX = 0, pictureY = 0;  // where that picture lies
  };
  const SStep steps[] = {
      {Item("text", 1025, -1, 15, 8, 120, 13, "FontArialB12", "Heading"), "Container_SubTab_Base"},
      {Picture("Container_Horizontal_Sub4", 1033, 10, 4), nullptr},
      {Label("After the header", 20, 28), "Container_Horizontal_Sub4", 10, 4},
      {Picture("Container_Horizontal_Sub1", 1026, 206, 4), nullptr},  // a plain picture
      {Label("Still the header", 20, 46), "Container_Horizontal_Sub4", 10, 4},
      {Label("On the plain picture", 216, 8), "Container_Horizontal_Sub1", 206, 4},
      {Picture("Container_Horizontal_Sub1", 1033, 206, 4), nullptr},
      {Label("Next header", 216, 28), "Container_Horizontal_Sub1", 206, 4},
      {Picture("Container_SubTab_Base", 1032, 10, 24), nullptr},
      {Label("On the base", 20, 64), "Container_SubTab_Base", 10, 24},
  };
  std::vector<UI_FORMINFO> items;
  for (const SStep& s : steps) items.push_back(s.item);
  ASSERT_TRUE(Build(items));
  ASSERT_EQ(std::size(steps), Controls().size());
  // The containers' pictures (the headers and the base) are listed first, to
  // be drawn beneath every other control; the rest follow in the form's order.
  const size_t listed[] = {1, 6, 8, 0, 2, 3, 4, 5, 7, 9};
  for (size_t k = 0; k < std::size(listed); ++k) {
    const size_t i = listed[k];
    SCOPED_TRACE(testing::Message() << "item " << i << ", listed " << k);
    // A picture item has no background to check, so only its class and left edge are compared.
    if (!steps[i].picture) {
      ASSERT_NE(nullptr, dynamic_cast<XEStaticBmp*>(Controls()[k]));
      EXPECT_EQ(Controls()[k]->mRect.left, steps[i].item.x);
      continue;
    }
    const auto* label = dynamic_cast<XEStaticText*>(Controls()[k]);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(Image(steps[i].picture), label->GetBackBmp()) << "over " << steps[i].picture;
    // The part of the picture under the label.
    EXPECT_EQ(steps[i].item.x - steps[i].pictureX, label->GetBackX());
    EXPECT_EQ(steps[i].item.y - steps[i].pictureY, label->GetBackY());
  }
}

// A header sized by its picture (four columns, 781 wide, 18 high, at
// y 4) ends where the table under it ends: the bases that begin right under
// it (rows 22 to 24) or that it lies on, across its span.
TEST_F(CTabPageLayerFormTest, AHeaderSizedByItsPictureEndsWithTheTableItHeads) {
  // Width 0 leaves the width to the picture and the tables; a width given in the form wins over
  // both, as the last case shows with 500 over a table of 300.
  const auto header = [](int y, int w = 0) { return Item("bmp", 1033, -1, 10, y, w, 0, "Container_Horizontal_Sub4"); };
  const auto base = [](int x, int y, int w, int h) {
    return Item("bmp", 1032, -1, x, y, w, h, "Container_SubTab_Base");
  };
  // Widths are the right edge of the last table minus the header's left edge, 10. Three columns
  // end at 402 + 193 = 595, which gives 585; with two wide ones the end is 402 + 389 = 791, which
  // gives 781, the picture's own width. The header's rows end at 4 + 18 = 22, so a table at 24
  // still counts and one at 25 does not.
  const struct {
    const char* what;
    std::vector<UI_FORMINFO> items;
    int width;
  } cases[] = {
      {"over one table of 770", {header(4), base(10, 24, 770, 200)}, 770},
      {"over three columns", {header(4), base(10, 24, 193, 200), base(206, 24, 193, 200), base(402, 24, 193, 200)},
       585},
      {"over four columns", {header(4), base(10, 24, 389, 200), base(402, 24, 389, 200)}, 781},
      {"lying on its table", {base(10, 24, 770, 278), header(246)}, 770},
      {"a table two rows below", {header(4), base(10, 24, 300, 200)}, 300},
      {"a table three rows below heads nothing", {header(4), base(10, 25, 300, 200)}, 781},
      {"a table above it heads nothing", {base(10, 0, 300, 4), header(4)}, 781},
      {"over no table", {header(4)}, 781},
      {"cut in the form", {header(4, 500), base(10, 24, 300, 200)}, 500},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Build(c.items)) << c.what;
    // Looked up by its picture and not by its place, since the tables are pictures too and may
    // stand before or after the header in the form.
    const CHfcControl* strip = nullptr;
    for (CHfcControl* control : Controls()) {
      const auto* picture = dynamic_cast<XEStaticBmp*>(control);
      if (picture && picture->GetBmp() == Image("Container_Horizontal_Sub4")) strip = control;
    }
    ASSERT_NE(nullptr, strip) << c.what;
    EXPECT_EQ(c.width, strip->GetWidth()) << c.what;
  }
}

TEST_F(CTabPageLayerFormTest, EveryControlIsShownAndListenedToAndOnlyParameterItemsAreBound) {
  ASSERT_TRUE(Build({
      Label("Unbound", 20, 28),
      Item("checkbox", 1028, 4, 100, 28),
      Item("valuebar", 1029, 10, 20, 46, 96, 13),
      Item("edittext", 1030, -1, 20, 64, 40, 13),
      Item("knob", 1034, 0x300, 20, 82, 40, 13),  // the kind that hears nobody
  }));
  ASSERT_EQ(5u, Controls().size());
  // Listed in form order, which the control list keeps here because the form has no container
  // pictures. The last item shows that binding and listening are separate: it is bound to 0x300
  // and yet has no listener.
  const int bound[] = {-1, 4, 10, -1, 0x300};
  for (size_t i = 0; i < Controls().size(); ++i) {
    CHfcControl* c = Controls()[i];
    EXPECT_TRUE(c->mVisible) << i;
    EXPECT_EQ(bound[i], BoundId(c)) << i;
    EXPECT_EQ(i == 4 ? nullptr : page.get(), c->mListener) << i;
  }
  EXPECT_EQ(-1, Controls()[0]->mId);  // created, shown, never indexed
}

TEST_F(CTabPageLayerFormTest, KeyTrackGraphsGetTheirManagersInsteadOfABinding) {
  // Each graph covers seven consecutive ids: three keys, then four intensities, so 75008 starts at
  // 0x1200 and ends at 0x1206. The odd item ids repeat the layout of the even id before them,
  // moved up by 0x1000, and have switch id 0. An absent switch is a list holding -1, not an empty
  // list.
  struct SCase {
    int paramId;
    std::vector<int> keys, intensities, switchId;
  };
  const SCase cases[] = {
      {75008, {0x1200, 0x1201, 0x1202}, {0x1203, 0x1204, 0x1205, 0x1206}, {-1}},
      {75009, {0x2200, 0x2201, 0x2202}, {0x2203, 0x2204, 0x2205, 0x2206}, {0}},
      {75010, {0x0B00, 0x0B01, 0x0B02}, {0x0B03, 0x0B04, 0x0B05, 0x0B06}, {-1}},
      {75011, {0x1B00, 0x1B01, 0x1B02}, {0x1B03, 0x1B04, 0x1B05, 0x1B06}, {0}},
      {75012, {0x0E00, 0x0E01, 0x0E02}, {0x0E03, 0x0E04, 0x0E05, 0x0E06}, {-1}},
      {75013, {0x1E00, 0x1E01, 0x1E02}, {0x1E03, 0x1E04, 0x1E05, 0x1E06}, {0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.paramId);
    ASSERT_TRUE(Build({KeyTrk(c.paramId)}));
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(Controls().front());
    ASSERT_NE(nullptr, graph);
    EXPECT_TRUE(graph->mVisible);
    // The graph stands for several parameters, so no single id is bound to it; the manager holds
    // the ids instead.
    EXPECT_EQ(-1, BoundId(graph));
    ASSERT_EQ(1u, page->mKeyTrkGraphManagers.size());
    const KeyTrkGraphManager& m = *page->mKeyTrkGraphManagers.front();
    EXPECT_EQ(graph, m.mGraph);
    EXPECT_EQ(c.keys, Ids(m.mKeyIds));
    EXPECT_EQ(c.intensities, Ids(m.mIntensityIds));
    EXPECT_EQ(c.switchId, Ids(m.mSwitchIds));
  }
}

TEST_F(CTabPageLayerFormTest, VelocityZoneGraphsGetTheirManagersInsteadOfABinding) {
  // The lists are compared by position, so their order within the manager is part of what is
  // checked.
  struct SCase {
    int paramId;
    std::vector<int> lists[VeloZoneGraphManager::kLists];
  };
  // In the first two cases list 1 steps by 6, and lists 2 to 4 interleave in steps of 3: 0x318,
  // 0x319, 0x31A, then 0x31B. The second case adds 0x1000 to all but the last list, which stays 0.
  // In the third the step is 15, and lists 3 and 4 are the other way round, with 27 before 26; its
  // last three lists hold -1.
  const SCase cases[] = {
      {75264,
       {{0x300, 0x306, 0x30C, 0x312}, {0x318, 0x31B, 0x31E}, {0x319, 0x31C, 0x31F}, {0x31A, 0x31D, 0x320}, {0x324},
        {0x323}, {0}}},
      {75265,
       {{0x1300, 0x1306, 0x130C, 0x1312},
        {0x1318, 0x131B, 0x131E},
        {0x1319, 0x131C, 0x131F},
        {0x131A, 0x131D, 0x1320},
        {0x1324},
        {0x1323},
        {0}}},
      {75266, {{13, 28, 43, 58}, {25, 40, 55}, {27, 42, 57}, {26, 41, 56}, {-1}, {-1}, {-1}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.paramId);
    ASSERT_TRUE(Build({VeloZone(c.paramId)}));
    auto* graph = dynamic_cast<CXBCtrlVeloZoneGraph*>(Controls().front());
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(-1, BoundId(graph));
    ASSERT_EQ(1u, page->mVeloZoneGraphManagers.size());
    const VeloZoneGraphManager& m = *page->mVeloZoneGraphManagers.front();
    EXPECT_EQ(graph, m.mGraph);
    // The message counts the lists from 1, while the array counts from 0.
    for (int i = 0; i < VeloZoneGraphManager::kLists; ++i) EXPECT_EQ(c.lists[i], Ids(m.mLists[i])) << "list " << i + 1;
  }
}

// No form has them, but a graph item with an id outside the known graphs
// must not invent parameters from it: the graph is made and shown, bare.
TEST_F(CTabPageLayerFormTest, AGraphItemWithAnUnknownIdIsShownWithoutAManagerOrBinding) {
  // The ids are the direct neighbours of the known ranges, 75008 to 75013 and 75264 to 75266, plus
  // -1, so a range check that is off by one at either end shows up here.
  ASSERT_TRUE(Build({KeyTrk(75007), KeyTrk(75014), VeloZone(75263), VeloZone(75267), Item("keytrk", 1026, -1, 20, 90, 2, 0)}));
  ASSERT_EQ(5u, Controls().size()) << "no hidden bars";
  for (CHfcControl* graph : Controls()) {
    EXPECT_TRUE(graph->mVisible);
    EXPECT_EQ(page.get(), graph->mListener);
    EXPECT_EQ(-1, BoundId(graph));
  }
  EXPECT_TRUE(page->mKeyTrkGraphManagers.empty());
  EXPECT_TRUE(page->mVeloZoneGraphManagers.empty());
  const CHfcControl& keyTrk = *Controls()[0];
  const CHfcControl& veloZone = *Controls()[2];
  // On a reference typeid gives the object's actual class and demands an exact match, whereas a
  // dynamic_cast would also accept a derived class.
  EXPECT_EQ(typeid(CXBCtrlKeyTrkGraph), typeid(keyTrk));
  EXPECT_EQ(typeid(CXBCtrlVeloZoneGraph), typeid(veloZone));
}

TEST_F(CTabPageLayerFormTest, TheBackgroundIsNamedOrTheSubTabsOrMissingWithTheFormsSize) {
  struct SCase {
    const char* name;
    const char* image;  // null: none
    int width, height;
  };
  // The form asks for 559 by 230 in all three cases. A picture that loads overrides that with its
  // own size, and only the missing one leaves the form's size in force.
  const SCase cases[] = {
      {"", "Background_SubTab", 800, 236},
      {"Background_SubTab_Middle", "Background_SubTab_Middle", 800, 303},
      {"No_Such_Background", nullptr, 559, 230},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Build({Label("Text", 20, 28), Item("checkbox", 1028, 4, 100, 28)}, c.name));
    EXPECT_EQ(c.image ? Image(c.image) : nullptr, page->mBackBmp);
    EXPECT_EQ(c.width, page->GetWidth());
    EXPECT_EQ(c.height, page->GetHeight());
    EXPECT_EQ(2u, Controls().size()) << "the items are made all the same";
    EXPECT_EQ(4, BoundId(Controls()[1]));
  }
}

TEST_F(CTabPageLayerFormTest, ItemsThatMakeNothingAreSkipped) {
  // Create still succeeds when items are dropped. Class names are matched with their case, so
  // "Text" is not "text". The two popup menus differ in width by a single pixel, 30 against 31,
  // and only one control bound to 2 is left.
  ASSERT_TRUE(Build({
      Item("slider", 1029, 10, 20, 28, 96, 13),
      Item("Text", 1026, -1, 20, 46, 70, 13, "FontGeneva10", "Capital"),
      Item("popupmenu", 1027, 2, 20, 64, 30, 13),
      Item("drmsndsel", 1027, 3, 20, 82),
      Item("popupmenu", 1027, 2, 20, 100, 31, 13),
  }));
  ASSERT_EQ(1u, Controls().size());
  EXPECT_EQ(2, BoundId(Controls().front()));
}

TEST_F(CTabPageLayerFormTest, NoLayerNoControls) {
  // No background and a form without a size: the layer cannot be made.
  EXPECT_FALSE(Build({Label("Never", 20, 28)}, "No_Such_Background", 0, 0));
  // The page object exists even though Create failed, so its control list can still be read.
  EXPECT_TRUE(Controls().empty());
}

}  // namespace

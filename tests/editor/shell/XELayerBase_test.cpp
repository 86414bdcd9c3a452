// The layer base: its control index, its deferred whole redraw, groups of
// controls and the modal veil.

#include "editor/shell/ModalLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XELayerBase.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/gui/BmpFixtures.h"

#include <memory>

namespace {

using shelltest::CDrawnControl;

// What a fill of the colour leaves on a transparent pixel.
uint32_t FilledOverNothing(uint32_t colour) {
  // Lets the drawing code itself give the expected pixel, so the tests need not assume how a half
  // transparent colour is blended or rounded.
  CHfcOffscreenContext one(1, 1);
  one.SetBrushColor(colour);
  one.FillRect(0, 0, 1, 1);
  return one.GetBmp()->GetPixel(0, 0);
}

// Counts the two calls that Idle makes on a layer. The refresh is passed on to the base so that
// controls are still drawn; the idle work is only counted.
class CCountingLayer : public XELayerBase {
public:
  void OnRefresh() override {
    ++refreshes;
    XELayerBase::OnRefresh();
  }
  void OnIdle(unsigned long) override { ++idles; }
  int refreshes = 0;
  int idles = 0;
};

class XELayerBaseTest : public shelltest::CShellWindowTest {
protected:
  void SetUp() override {
    CShellWindowTest::SetUp();
    ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
    // The argument is not the visibility: Show(false) makes the layer visible, and Hide is the
    // call that conceals it.
    layer.Show(false);
  }
  void TearDown() override {
    // The layer sits on the fixture's window, so it has to go before the base class takes the
    // window down.
    layer.Destroy();
    CShellWindowTest::TearDown();
  }
  CCountingLayer layer;
};

// The expected keys are those of the id shifted up by 32 bits and OR-ed with the sign-extended
// sub-id. For 7 and -2 the upper half is all ones, so the 7 no longer shows in the key. 68352 + 4
// is 0x10B04, an id wider than 16 bits that must arrive whole.
TEST(XEControlKeyTest, IdAboveSubIdWithTheSubIdSignExtended) {
  const struct {
    int id, subId;
    uint64_t key;
  } cases[] = {
      {5, 3, 0x0000000500000003ull},
      {5, 0, 0x0000000500000000ull},
      {0, -1, 0xFFFFFFFFFFFFFFFFull},  // a negative sub-id fills the upper half
      {7, -2, 0xFFFFFFFFFFFFFFFEull},
      {-2, 1, 0xFFFFFFFE00000001ull},
      {68352 + 4, 0, 0x00010B0400000000ull},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF7FFFFFFFull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key, static_cast<uint64_t>(XEControlKey(c.id, c.subId))) << c.id << "/" << c.subId;
  }
}

TEST_F(XELayerBaseTest, ControlsAreFoundByIdAndSubIdOnly) {
  CDrawnControl a(5, 3);
  CDrawnControl anonymous(-1, 0);
  anonymous.Show(false);
  ASSERT_TRUE(layer.AddControl(&a, false));
  ASSERT_TRUE(layer.AddControl(&anonymous, false));
  EXPECT_EQ(&a, layer.GetControlById(5, 3));
  EXPECT_EQ(nullptr, layer.GetControlById(5, 0));
  EXPECT_EQ(nullptr, layer.GetControlById(3, 5));
  // An id of -1 keeps a control out of the index, so neither its own sub-id 0 nor a neighbouring
  // one finds it.
  for (int sub : {-1, 0, 1}) EXPECT_EQ(nullptr, layer.GetControlById(-1, sub)) << sub;
  // The unindexed control is still one of the layer's and is drawn.
  EXPECT_EQ(2u, layer.GetControls().size());
  // Setting the flag draws nothing yet; the next Idle does the refresh, which draws the controls.
  layer.mNeedRefresh = true;
  layer.Idle(16);
  EXPECT_EQ(1, anonymous.draws);
}

TEST_F(XELayerBaseTest, AControlAlreadyInTheLayerIsRefused) {
  CDrawnControl a(5, 3);
  ASSERT_TRUE(layer.AddControl(&a, false));
  EXPECT_FALSE(layer.AddControl(&a, false));
  EXPECT_EQ(1u, layer.GetControls().size());
  EXPECT_FALSE(layer.RemoveControl(nullptr, false));
}

// Two controls may share a key, and the one added last holds it. Removal clears the key only if it
// still names the control being removed, and does not hand it back to an earlier holder.
TEST_F(XELayerBaseTest, RemovingAControlErasesItsKeyOnlyWhenTheKeyNamesIt) {
  CDrawnControl first(9, 1);
  CDrawnControl second(9, 1);
  ASSERT_TRUE(layer.AddControl(&first, false));
  ASSERT_TRUE(layer.AddControl(&second, false));
  EXPECT_EQ(&second, layer.GetControlById(9, 1));  // the second wins the index

  // Removing the one the key no longer names leaves the key to the other.
  ASSERT_TRUE(layer.RemoveControl(&first, false));
  EXPECT_EQ(&second, layer.GetControlById(9, 1));
  ASSERT_TRUE(layer.AddControl(&first, false));  // first wins now
  ASSERT_TRUE(layer.RemoveControl(&first, false));
  EXPECT_EQ(nullptr, layer.GetControlById(9, 1));  // second is still in the layer, not indexed
  EXPECT_EQ(1u, layer.GetControls().size());
  EXPECT_EQ(nullptr, first.GetParent());
}

TEST_F(XELayerBaseTest, RemoveAllControlsDestroysAndDeletesWhenAsked) {
  layer.AddControl(new CDrawnControl(1, 0), false);
  layer.AddControl(new CDrawnControl(2, 0), false);
  CDrawnControl kept(3, 0);
  layer.AddControl(&kept, false);
  std::vector<CHfcControl*> listed;
  layer.GetControlVec(listed);
  ASSERT_EQ(3u, listed.size());
  // This control lives on the stack, so it has to leave the layer before RemoveAllControls(true)
  // deletes what is left.
  layer.RemoveControl(&kept, false);
  layer.RemoveAllControls(true);  // the two made with new are deleted (ASan checks)
  EXPECT_TRUE(layer.GetControls().empty());
  EXPECT_EQ(nullptr, layer.GetControlById(1, 0));
  EXPECT_TRUE(kept.mCreated);
}

TEST_F(XELayerBaseTest, DestroyEmptiesTheIndex) {
  CDrawnControl a(4, 4);
  layer.AddControl(&a, false);
  ASSERT_TRUE(layer.Destroy());
  EXPECT_EQ(nullptr, layer.GetControlById(4, 4));
  // Created again so that TearDown has a layer to destroy.
  ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
}

TEST_F(XELayerBaseTest, AHiddenLayerRedrawsOnceWhenShownAndIdled) {
  CDrawnControl a(1, 0);
  a.Show(false);
  layer.AddControl(&a, false);
  layer.Hide(false);
  layer.mNeedRefresh = true;
  // Hidden layers are not idled by the editor; a stray call draws nothing either.
  layer.Idle(16);
  EXPECT_EQ(0, a.draws);
  layer.mNeedRefresh = true;
  layer.Show(false);
  layer.Idle(16);
  layer.Idle(16);
  EXPECT_EQ(1, a.draws);
  // One refresh for each time the flag was set: the first ran while the layer was hidden and drew
  // nothing, the second drew the control. The third Idle found the flag cleared and did only its
  // idle work.
  EXPECT_EQ(2, layer.refreshes);
  EXPECT_EQ(3, layer.idles);
  EXPECT_FALSE(layer.mNeedRefresh);
}

// A layer whose idle work idles its controls, as a tab page's does, and
// whose refresh may put itself off, as an effect page's does while a menu runs.
class CIdlingLayer : public XELayerBase {
public:
  void OnIdle(unsigned long ms) override {
    for (CHfcControl* control : GetControls()) control->Idle(static_cast<int>(ms));
  }
  void OnRefresh() override {
    // Returns before the base draws anything, so a marked control is still waiting when the tick
    // goes on.
    if (putOff) return;
    XELayerBase::OnRefresh();
  }
  bool putOff = false;
};

// Both the refresh and the idle work can draw a marked control. Each case expects a single draw in
// the first tick, whichever of the two does it, and none in the second.
TEST_F(XELayerBaseTest, AMarkedControlIsDrawnOnceATickWhateverTheRefreshDoes) {
  const struct {
    const char* what;
    bool refreshPending;
    bool putOff;
  } cases[] = {
      {"no refresh: the idle work draws it", false, false},
      {"a refresh: it draws the control, the idle work waits for it", true, false},
      {"a refresh that puts itself off: drawn after it", true, true},
  };
  for (const auto& c : cases) {
    CIdlingLayer page;
    ASSERT_TRUE(page.Create(0, 0, kWidth, kHeight, &window));
    page.Show(false);
    CDrawnControl a(1, 0, 10, 10, 20, 20, 0xFF0000FF);
    // With true the control is also marked for drawing, which is what the idle work acts on.
    a.Show(true);
    page.AddControl(&a, false);
    // Set after AddControl, so the case alone decides whether a refresh is pending.
    page.mNeedRefresh = c.refreshPending;
    page.putOff = c.putOff;
    page.Idle(0);
    EXPECT_EQ(1, a.draws) << c.what;
    EXPECT_EQ(0xFF0000FFu, Pixel(page, 12, 12)) << c.what;
    // The holding back of controls must end with the tick, even when the refresh put itself off.
    EXPECT_FALSE(page.DefersControlDrawing()) << c.what;
    // Nothing marked: the next tick draws nothing.
    page.Idle(0);
    EXPECT_EQ(1, a.draws) << c.what;
    // Destroyed while the control and the window it refers to still exist.
    page.Destroy();
  }
}

TEST_F(XELayerBaseTest, TheBackgroundIsTheBitmapOrAHalfWhiteVeil) {
  layer.mNeedRefresh = true;
  layer.Idle(0);
  EXPECT_EQ(FilledOverNothing(0x80FFFFFF), Pixel(layer, 200, 150));
  // The shift binds tighter than the mask, so this looks at the upper four bits of the alpha
  // alone; a rounding difference in the lower four is let through.
  EXPECT_EQ(0x80u, Pixel(layer, 0, 0) >> 24 & 0xF0);

  auto picture = guitest::Filled(kWidth, kHeight, 0xFF336699);
  layer.mBackBmp = picture.get();
  layer.mNeedRefresh = true;
  layer.Idle(0);
  EXPECT_EQ(0xFF336699u, Pixel(layer, 200, 150));
  // The layer outlives the picture, so the pointer is cleared before the bitmap is freed at the
  // end of the test.
  layer.mBackBmp = nullptr;
}

// The first control covers 10 to 29 both ways, the second 20 to 39. The pixel at 12 belongs to the
// first alone; 25 lies in both, where the control added later must win.
TEST_F(XELayerBaseTest, ControlsAreDrawnOverTheBackgroundInListOrder) {
  CDrawnControl below(1, 0, 10, 10, 20, 20, 0xFF0000FF);
  CDrawnControl above(2, 0, 20, 20, 20, 20, 0xFFFF0000);
  below.Show(false);
  above.Show(false);
  layer.AddControl(&below, false);
  layer.AddControl(&above, false);
  layer.mNeedRefresh = true;
  layer.Idle(0);
  EXPECT_EQ(0xFF0000FFu, Pixel(layer, 12, 12));
  EXPECT_EQ(0xFFFF0000u, Pixel(layer, 25, 25));
}

TEST_F(XELayerBaseTest, AGroupWithoutPictureOrColourDrawsOnlyItsFrameWhileActive) {
  XEControlContainer group;
  group.mLayer = &layer;
  group.mX = 50, group.mY = 60, group.mWidth = 30, group.mHeight = 20;
  // Paints the layer's buffer black before each refresh, so a pixel left by an earlier case cannot
  // pass for a new one.
  auto paint = [&] {
    layer.GetBuffer()->SetBrushColor(0xFF000000);
    layer.GetBuffer()->FillRect(0, 0, kWidth, kHeight);
    group.OnRefresh();
  };
  const struct {
    bool frame, active;
    uint32_t edge;
  } cases[] = {{false, false, 0xFF000000}, {true, false, 0xFF000000}, {false, true, 0xFF000000},
               {true, true, 0xFFFFFFFF}};
  // Pixel (50, 60) is the group's top left corner, where the frame runs, and (60, 70) lies well
  // inside. The corner turns white only with both the frame and the active flag set.
  for (const auto& c : cases) {
    group.mFrame = c.frame;
    group.mActive = c.active;
    paint();
    EXPECT_EQ(c.edge, Pixel(layer, 50, 60)) << c.frame << c.active;
    EXPECT_EQ(0xFF000000u, Pixel(layer, 60, 70)) << c.frame << c.active;  // the inside is not filled
  }
  group.mBrushColor = 0xFF00FF00;
  group.mVisible = false;
  paint();
  EXPECT_EQ(0xFF000000u, Pixel(layer, 60, 70));  // a hidden group draws nothing
  group.mVisible = true;
  paint();
  EXPECT_EQ(0xFF00FF00u, Pixel(layer, 60, 70));
  auto picture = guitest::Filled(30, 20, 0xFF123456);
  group.mBackBmp = picture.get();
  paint();
  EXPECT_EQ(0xFF123456u, Pixel(layer, 60, 70));  // the picture takes the colour's place
}

TEST_F(XELayerBaseTest, AGroupShowsAndHidesItsControlsOnce) {
  CDrawnControl a(1, 0), b(2, 0);
  XEControlContainer group;
  group.AddControl(&a);
  group.AddControl(&b);
  // Adding a control a second time is ignored, so the list still holds two.
  group.AddControl(&a);
  EXPECT_EQ(2u, group.mControls.size());
  group.Show(false);
  EXPECT_TRUE(a.mVisible && b.mVisible && group.mVisible);
  group.Hide(false);
  EXPECT_FALSE(a.mVisible || b.mVisible || group.mVisible);
  EXPECT_EQ(nullptr, a.GetParent());  // the group does not add controls to a layer
}

class ModalLayerTest : public shelltest::CShellWindowTest {
protected:
  void SetUp() override {
    CShellWindowTest::SetUp();
    ASSERT_TRUE(veil.Create(0, 0, kWidth, kHeight, &window));
    veil.Show(false);
  }
  void TearDown() override {
    veil.Destroy();
    CShellWindowTest::TearDown();
  }
  ModalLayer veil;
};

TEST_F(ModalLayerTest, WithoutControlsTheFirstPressAnywhereEndsIt) {
  EXPECT_FALSE(veil.mDone);
  // The last pixel of the 400 by 300 window, to show that the veil takes presses up to its corner.
  Down(399, 299);
  EXPECT_TRUE(veil.mDone);
}

// A control's rectangle keeps the veil open even while the control is hidden. The hidden one
// covers 10 to 29, so (29, 29) is still inside; (30, 29) is one column past it and far from the
// other control at 100, so that press ends the veil.
TEST_F(ModalLayerTest, APressOutsideEveryControlHidesThemAndEndsIt) {
  CDrawnControl shown(1, 0, 100, 100, 50, 50);
  CDrawnControl hidden(2, 0, 10, 10, 20, 20);
  shown.Show(false);
  veil.AddControl(&shown, false);
  veil.AddControl(&hidden, false);
  // Inside a hidden control's rectangle (edges: left and top in, right and bottom out).
  for (auto [x, y] : {std::pair{10, 10}, std::pair{29, 29}}) {
    Down(x, y);
    EXPECT_FALSE(veil.mDone) << x << "," << y;
  }
  EXPECT_TRUE(shown.mVisible);
  Down(30, 29);
  EXPECT_TRUE(veil.mDone);
  EXPECT_FALSE(shown.mVisible);
}

TEST_F(ModalLayerTest, TheVeilIsHalfBlack) {
  veil.mNeedRefresh = true;
  veil.Idle(0);
  EXPECT_EQ(FilledOverNothing(0x80000000), Pixel(veil, 5, 5));
}

}  // namespace

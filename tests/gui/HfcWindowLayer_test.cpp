/*
 * Exercises a window layer on an offscreen host of 400 by 300, with two overlapping controls that
 * write each call they get into a shared log. Events enter through the layer in local or global
 * coordinates, are offered to its controls in their own coordinates, and reach the layer itself
 * when no control takes them. Changes to the layer queue rectangles with the window or present
 * them at once. A layer has to be created on a window before it can be shown, and destroying it
 * lets go of the focus, the capture and its controls.
 */
#include "gui/HfcWindowLayer.h"

#include "gui/HfcControl.h"
#include "gui/HfcKeyFocus.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

namespace {

using guitest::CLogControl;
using guitest::CLogLayer;
using guitest::Log;
using guitest::SMouseService;

using guitest::Same;

// The layer covers (200, 100) to (300, 150) of the window. In it, a spans 10 to 30 and b spans 20
// to 40 on both axes, so they share the square from 20 to 30. The window is told of its end in
// TearDown, while the layer, the controls and the log still exist.
class CLayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.SetNativeWindow(&host);
    ASSERT_TRUE(layer.Create(200, 100, 100, 50, &window));
    layer.Show(false);
    a.Place(10, 10, 20, 20);
    b.Place(20, 20, 20, 20);
    layer.AddControl(&a, false);
    layer.AddControl(&b, false);
  }
  void TearDown() override { window.OnDestroy(); }

  platform::COffscreenWindowHost host{400, 300, 0, 0};
  CHfcWindow window;
  Log log;
  CLogLayer layer{&log, "layer"};
  CLogControl a{&log, "a"};
  CLogControl b{&log, "b"};
};

TEST_F(CLayerTest, CreateLeavesTheLayerHiddenOnTheStack) {
  CLogLayer fresh(&log, "fresh");
  EXPECT_EQ(fresh.GetWidth(), 0);
  EXPECT_EQ(fresh.GetIndex(), -1);
  EXPECT_FALSE(fresh.Show(false)) << "not created";
  ASSERT_TRUE(fresh.Create(0, 0, 100, 50, &window));
  EXPECT_FALSE(fresh.IsVisible());
  EXPECT_EQ(fresh.GetWidth(), 100);
  EXPECT_EQ(fresh.GetHeight(), 50);
  // The fixture's layer already holds index 0. The later create without a width fails and must not
  // join the stack, so the count stays at 2.
  EXPECT_EQ(fresh.GetIndex(), 1);
  EXPECT_FALSE(fresh.SetParentWindow(nullptr));
  CLogLayer none(&log, "none");
  EXPECT_FALSE(none.Create(0, 0, 0, 10, &window)) << "no buffer of width 0";
  EXPECT_EQ(window.GetLayerCount(), 2);
}

TEST_F(CLayerTest, OverlappingControlsAreAskedInTheOrderTheyWereAdded) {
  SMouseService mouse;
  EXPECT_TRUE(layer.PreMouseLButtonDown(mouse.get(), 25, 25, 0));
  // Presses are offered to the control added first, while the search by position returns the one
  // added last. At (25, 25) the two orders differ: a is at (15, 15) from its corner and b at (5,
  // 5).
  EXPECT_EQ(log, (Log{"a down 15,15"}));
  EXPECT_EQ(layer.FindControlByPosition(25, 25, true), &b) << "the one added last lies on top";
  log.clear();
  a.takes = false;
  EXPECT_TRUE(layer.PreMouseLButtonDown(mouse.get(), 25, 25, 0));
  EXPECT_EQ(log, (Log{"a down 15,15", "b down 5,5"}));
  log.clear();
  b.takes = false;
  EXPECT_FALSE(layer.PreMouseLButtonDown(mouse.get(), 25, 25, 0));
  EXPECT_EQ(log, (Log{"a down 15,15", "b down 5,5", "layer down 25,25"}));
  // Edges: the right and bottom edges are outside.
  EXPECT_EQ(layer.FindControlByPosition(39, 39, true), &b);
  EXPECT_EQ(layer.FindControlByPosition(40, 20, true), nullptr);
  EXPECT_EQ(layer.FindControlByPosition(20, 40, true), nullptr);
  EXPECT_EQ(layer.FindControlByPosition(9, 10, true), nullptr);
}

TEST_F(CLayerTest, HiddenAndDisabledControlsGetNoMouse) {
  SMouseService mouse;
  a.Disable(false);
  b.Hide(false);
  layer.PreMouseLButtonDown(mouse.get(), 25, 25, 0);
  layer.PreMouseMove(mouse.get(), 25, 25, 0);
  EXPECT_EQ(log, (Log{"layer down 25,25", "layer move 25,25"}));
  // With true the search skips the hidden b but still finds the disabled a; with false it finds
  // hidden controls too, and b is on top.
  EXPECT_EQ(layer.FindControlByPosition(25, 25, true), &a);
  EXPECT_EQ(layer.FindControlByPosition(25, 25, false), &b);
}

TEST_F(CLayerTest, TheCaptureHolderGetsEveryEventItself) {
  SMouseService mouse;
  mouse->SetCapture(&layer, &window);
  EXPECT_TRUE(host.PointerGrabbed());
  layer.PreMouseLButtonDown(mouse.get(), 15, 15, 0);
  // The point (15, 15) lies in a, yet the capture holder takes the press without asking its
  // controls.
  EXPECT_EQ(log, (Log{"layer down 15,15"}));
  mouse->ReleaseCapture();
  EXPECT_FALSE(host.PointerGrabbed());
}

TEST_F(CLayerTest, GlobalFormsMakeThePointLayerLocal) {
  SMouseService mouse;
  a.takes = false;
  b.takes = false;
  layer.OnHfcMouseLButtonDownGlobal(mouse.get(), 215, 115, 0);
  layer.OnHfcMouseLButtonUpGlobal(mouse.get(), 201, 101, 0);
  layer.OnHfcMouseWheelMovedGlobal(mouse.get(), 230, 130, 0, 1, 0);
  // The layer's corner is subtracted first, then the control's: 215 - 200 = 15 and 15 - 10 = 5 for
  // a. The wheel point (30, 30) is just past the end of a and so is offered only to b, as (10,
  // 10).
  EXPECT_EQ(log, (Log{"a down 5,5", "layer down 15,15", "layer up 1,1", "b wheel1 10,10",
                      "layer wheel 30,30"}));
  tagHfcPoint p = {0, 0};
  EXPECT_TRUE(layer.LocalToGlobal(&p));
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 100);
}

TEST_F(CLayerTest, RemovingControls) {
  CLogControl c(&log, "c");
  EXPECT_FALSE(layer.RemoveControl(&c, true));
  EXPECT_FALSE(layer.AddControl(nullptr, false));
  layer.AddControl(&c, false);
  // Removing a control clears its parent and keeps the order of the rest, which matters because
  // that order decides who is asked first.
  EXPECT_TRUE(layer.RemoveControl(&a, false));
  EXPECT_EQ(a.GetParent(), nullptr);
  ASSERT_EQ(layer.GetControls().size(), 2u);
  EXPECT_EQ(layer.GetControls()[0], &b);
  EXPECT_EQ(layer.GetControls()[1], &c);
  layer.RemoveAllControls();
  EXPECT_TRUE(layer.GetControls().empty());
  EXPECT_EQ(c.GetParent(), nullptr);
}

TEST_F(CLayerTest, RepaintedAreas) {
  window.SetUpdateMethod(1);
  // The queue is emptied so that the checks below see only what this test adds.
  window.FlushUpdateRect();
  // Resize with update repaints at once the old and the new extent.
  CLogLayer other(&log, "other");
  ASSERT_TRUE(other.Create(10, 20, 200, 100, &window));
  const int presents = host.PresentCount();
  EXPECT_TRUE(other.Resize(300, 80, true));
  EXPECT_EQ(host.PresentCount(), presents + 1);
  EXPECT_TRUE(Same(other.GetRect(), {10, 20, 310, 100}));
  EXPECT_EQ(other.GetWidth(), 300);
  // A hidden layer moves without repainting.
  EXPECT_TRUE(other.Move(50, 60, false));
  EXPECT_TRUE(window.GetUpdateList().empty());
  EXPECT_TRUE(Same(other.GetRect(), {50, 60, 350, 140}));
  // A shown one queues the union of its old and new places.
  other.Show(false);
  window.FlushUpdateRect();
  other.Move(40, 70, false);
  ASSERT_EQ(window.GetUpdateList().size(), 1u);
  // The layer went from {50, 60, 350, 140} to {40, 70, 340, 150}. The smallest rectangle around
  // both takes the lower left and top and the higher right and bottom.
  EXPECT_TRUE(Same(window.GetUpdateList()[0], {40, 60, 350, 150}));
  window.FlushUpdateRect();
  // A control copies its area, moved by the layer's corner.
  layer.CopyToWindow(1, 2, 3, 4, false);
  ASSERT_EQ(window.GetUpdateList().size(), 1u);
  // The arguments are a position and a size, while the queued rectangle holds edges: left is 200 +
  // 1 = 201 and right is 201 + 3 = 204.
  EXPECT_TRUE(Same(window.GetUpdateList()[0], {201, 102, 204, 106}));
}

TEST_F(CLayerTest, ADragMovingBetweenControls) {
  CLogControl c(&log, "c");
  c.Place(60, 10, 20, 20);
  layer.AddControl(&c, false);
  a.takes = false;
  c.takes = false;
  b.Hide(false);
  int effect = 0;
  // Global points: the layer lies at (200, 100).
  layer.OnHfcDragTrackingEnterWindowGlobal(nullptr, nullptr, 212, 112, 0, &effect);
  layer.OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, 214, 114, 0, &effect);
  layer.OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, 262, 112, 0, &effect);
  layer.OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, 264, 114, 0, &effect);
  c.takes = true;
  EXPECT_TRUE(layer.OnHfcDragReceiveGlobal(nullptr, nullptr, 264, 114, 0, &effect));
  // Entering and staying are told apart per control: the third point leaves a and enters c, while
  // the layer sees only a further move inside. For c, 262 - 200 - 60 = 2. The drop goes to c alone
  // because it now takes events, and the layer gets nothing.
  EXPECT_EQ(log, (Log{"a enter 2,2", "layer enter 12,12", "a in 4,4", "layer in 14,14", "a leave", "c enter 2,2",
                      "layer in 62,12", "c in 4,4", "layer in 64,14", "c drop 4,4"}));
  EXPECT_FALSE(c.mDragInside);
  // A disabled control still gets drags; leaving tells every control inside.
  log.clear();
  a.Disable(false);
  layer.OnHfcDragTrackingEnterWindowGlobal(nullptr, nullptr, 212, 112, 0, &effect);
  layer.OnHfcDragTrackingLeaveWindowGlobal(nullptr);
  EXPECT_EQ(log, (Log{"a enter 2,2", "layer enter 12,12", "a leave", "layer leave"}));
  EXPECT_FALSE(a.mDragInside);
}

TEST_F(CLayerTest, DestroyReleasesFocusAndCapture) {
  SMouseService mouse;
  mouse->SetCapture(&layer, &window);
  window.SetFocus(&a);
  EXPECT_EQ(window.GetKeyFocus()->GetListener(), &a);
  layer.allowDestroy = false;
  // A refused destroy has already given up the capture, so a caller cannot count on the layer
  // being unchanged after false.
  EXPECT_FALSE(layer.Destroy());
  EXPECT_EQ(mouse->GetCapture(), nullptr) << "released before the refusal";
  layer.allowDestroy = true;
  EXPECT_TRUE(layer.Destroy());
  EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
  EXPECT_EQ(a.GetParent(), nullptr);
  EXPECT_EQ(layer.GetBuffer(), nullptr);
  // With the buffer gone there is nothing left to destroy, and a second call answers false.
  EXPECT_FALSE(layer.Destroy());
}

}  // namespace

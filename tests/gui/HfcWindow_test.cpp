/*
 * Runs CHfcWindow against an offscreen host and checks its layer stack, its two ways of gathering
 * update rectangles, the routing of mouse and drag events, coordinates, the timer and teardown.
 * Events enter through the window's own methods or the host's drag receiver, pass to logging
 * layers and controls, and come back as lines in a shared log that a test compares whole. Painting
 * is judged from the host's snapshot and its count of presents. Most tests share a fixture that
 * attaches the host before the body and calls OnDestroy after it; the lifetime test at the end
 * builds its own objects, because the order in which they go is what it tests.
 */
#include "gui/HfcWindow.h"

#include "gui/HfcDrag.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindowLayer.h"
#include "platform/Clock.h"
#include "platform/OffscreenWindowHost.h"
#include "platform/RunLoop.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::CLogControl;
using guitest::CLogLayer;
using guitest::Log;
using guitest::SMouseService;

using guitest::Same;

// Gives the update list a readable form, so a failed comparison prints the rectangles themselves.
std::string Str(const tagHfcRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A window of 100 x 80 client pixels whose client area lies at (1000, 500) on the screen.
class CWindowTest : public ::testing::Test {
protected:
  // The window needs a native window before it can convert coordinates, resize or start a timer; a
  // window without one refuses these.
  void SetUp() override { window.SetNativeWindow(&host); }
  void TearDown() override { window.OnDestroy(); }

  // A created, shown layer with a buffer of one colour.
  CLogLayer* Layer(const std::string& name, int x, int y, int w, int h, uint32_t fill) {
    // The layer is filled before it is shown, and Show(false) leaves the painting to a later
    // flush. The vector owns the layer, and the returned pointer stays good when the vector grows
    // because only the unique_ptr moves.
    auto layer = std::make_unique<CLogLayer>(&log, name);
    EXPECT_TRUE(layer->Create(x, y, w, h, &window));
    guitest::Fill(layer->GetBuffer()->GetBmp(), fill);
    layer->Show(false);
    layers.push_back(std::move(layer));
    return layers.back().get();
  }

  // Takes client coordinates, not screen ones; 100 is the host's width, so (35, 35) is word 35 *
  // 100 + 35 = 3535 of the snapshot.
  uint32_t Screen(int x, int y) const { return host.Snapshot()[static_cast<size_t>(y) * 100 + x]; }

  // Members are destroyed from the last to the first: the layers go while the log they write to
  // and the window still exist, and the window goes before its host.
  platform::COffscreenWindowHost host{100, 80, 1000, 500};
  CHfcWindow window;
  Log log;
  std::vector<std::unique_ptr<CLogLayer>> layers;
};

TEST_F(CWindowTest, LayerStack) {
  CLogLayer a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
  EXPECT_FALSE(window.AddLayer(nullptr, false));
  EXPECT_TRUE(window.AddLayer(&a, false));
  EXPECT_FALSE(window.AddLayer(&a, false)) << "no duplicates";
  EXPECT_EQ(window.GetLayerCount(), 1);
  EXPECT_EQ(a.GetWindow(), &window);
  ASSERT_TRUE(window.AddLayer(&b, false));
  ASSERT_TRUE(window.AddLayer(&c, false));
  EXPECT_EQ(window.GetLayerIndex(&c), 2);
  EXPECT_EQ(window.GetLayerByIndex(3), nullptr);
  EXPECT_EQ(window.GetLayerByIndex(-1), nullptr);

  // Spells the stack from index 0, the bottom, up to the top; a layer that is none of a, b and c
  // reads as d.
  const auto order = [&] {
    std::string s;
    for (int i = 0; i < window.GetLayerCount(); ++i) {
      const CHfcWindowLayer* l = window.GetLayerByIndex(i);
      s += l == &a ? "a" : l == &b ? "b" : l == &c ? "c" : "d";
    }
    return s;
  };
  // Order 0 brings a layer to the top, the end of the stack, and order 1 sends it to the bottom,
  // index 0. Another value such as 5 leaves the stack alone and still returns true.
  EXPECT_TRUE(window.OrderLayer(&a, 0, false));
  EXPECT_EQ(order(), "bca");
  EXPECT_TRUE(window.OrderLayer(&a, 1, false));
  EXPECT_EQ(order(), "abc");
  EXPECT_TRUE(window.OrderLayer(&b, 5, true)) << "moves nothing, repaints";
  EXPECT_EQ(order(), "abc");
  EXPECT_FALSE(window.OrderLayer(&d, 0, false));
  // A move to an index, the others keeping their order; indexes beyond the
  // stack are its ends.
  const struct {
    CLogLayer* layer;
    int index;
    const char* order;
  } moves[] = {{&c, 0, "cab"}, {&c, 1, "acb"}, {&a, 2, "cba"}, {&b, 1, "cba"},
               {&a, -1, "acb"}, {&a, 3, "cba"}, {&b, 0, "bca"}, {&b, 1, "cba"}};
  // Each row starts from the order the row before it left, so rows can't be shuffled. The index
  // counts after the layer is taken out: moving c to 1 in "cab" leaves "ab", and c goes in between
  // as "acb".
  for (const auto& m : moves) {
    EXPECT_TRUE(window.MoveLayer(m.layer, m.index, false)) << m.order;
    EXPECT_EQ(order(), m.order);
  }
  EXPECT_FALSE(window.MoveLayer(&d, 0, false)) << "not on the stack";
  EXPECT_EQ(order(), "cba");
  // Brings "cba" back to "abc" for the next checks: a to the bottom gives "acb", then c to the top
  // gives "abc".
  ASSERT_TRUE(window.OrderLayer(&a, 1, false));
  ASSERT_TRUE(window.OrderLayer(&c, 0, false));
  ASSERT_EQ(order(), "abc");
  EXPECT_TRUE(window.ReplaceLayer(&a, &d, false));
  EXPECT_EQ(order(), "dbc") << "the bottom stays the bottom";
  EXPECT_EQ(a.GetWindow(), nullptr);
  // After the first replacement a is off the stack and d is on it, so the same call has nothing to
  // replace.
  EXPECT_FALSE(window.ReplaceLayer(&a, &d, false));
  EXPECT_FALSE(window.ReplaceLayer(&b, nullptr, false));
  EXPECT_TRUE(window.RemoveLayer(&b, false));
  EXPECT_EQ(order(), "dc");
  EXPECT_FALSE(window.RemoveLayer(&b, false));
  window.RemoveAllLayers(false);
  EXPECT_EQ(window.GetLayerCount(), 0);
  EXPECT_EQ(window.GetLayerByIndex(0), nullptr);
  EXPECT_EQ(window.GetLayerIndex(&c), -1);
  EXPECT_EQ(c.GetWindow(), nullptr);
  ASSERT_TRUE(window.AddLayer(&a, false));
  EXPECT_TRUE(window.RemoveLayer(&a, false));
  EXPECT_EQ(window.GetLayerCount(), 0) << "the only layer";
}

TEST_F(CWindowTest, UnionUpdateMethod) {
  const tagHfcRect r1 = {10, 10, 20, 20}, r2 = {30, 30, 40, 40};
  window.AddUpdateRect(&r1);
  window.AddUpdateRect(&r2);
  EXPECT_TRUE(Same(window.GetUnionRect(), {10, 10, 40, 40}));
  // Presents are counted from here, so the checks don't depend on what attaching the host or
  // earlier calls have presented.
  const int before = host.PresentCount();
  window.FlushUpdateRect();
  EXPECT_EQ(host.PresentCount(), before + 1);
  EXPECT_TRUE(Same(window.GetUnionRect(), {0, 0, 0, 0}));
  // Only the width is tested: a zero-width rectangle replaces the empty union,
  // and flushing it paints nothing.
  const tagHfcRect thin = {0, 0, 0, 5};
  window.AddUpdateRect(&thin);
  EXPECT_TRUE(Same(window.GetUnionRect(), thin));
  const tagHfcRect wide = {5, 5, 6, 6};
  // A true union of {0,0,0,5} and {5,5,6,6} would be {0,0,6,6}; the expected {5,5,6,6} shows that
  // the thin rectangle is thrown away and not merged.
  window.AddUpdateRect(&wide);
  EXPECT_TRUE(Same(window.GetUnionRect(), wide)) << "a union of width 0 is replaced";
  window.FlushUpdateRect();
  window.AddUpdateRect(&thin);
  window.FlushUpdateRect();
  // Two flushes since the count was taken had something to paint, the first union and the wide
  // rectangle; the thin one adds no present.
  EXPECT_EQ(host.PresentCount(), before + 2);
  window.AddUpdateRect(nullptr);
  EXPECT_TRUE(Same(window.GetUnionRect(), {0, 0, 100, 80})) << "null is the client rectangle";
}

TEST_F(CWindowTest, ListUpdateMethod) {
  // Method 1 keeps separate rectangles in a list where the default keeps one union. An unknown
  // value must leave the method set before it in force.
  window.SetUpdateMethod(1);
  window.SetUpdateMethod(2);
  EXPECT_EQ(window.GetUpdateMethod(), 1) << "2 is ignored";
  const auto listed = [&] {
    std::string s;
    for (const tagHfcRect& r : window.GetUpdateList()) s += "(" + Str(r) + ")";
    return s;
  };
  const tagHfcRect a = {10, 10, 20, 20}, b = {30, 30, 40, 40}, big = {0, 0, 100, 100}, overlap = {15, 15, 25, 25};
  window.AddUpdateRect(&a);
  // An equal rectangle counts as covered by the one already queued, so the list doesn't grow.
  window.AddUpdateRect(&a);
  EXPECT_EQ(listed(), "(10,10,20,20)");
  window.AddUpdateRect(&overlap);
  EXPECT_EQ(listed(), "(10,10,20,20)(15,15,25,25)") << "overlapping rectangles stay apart";
  window.FlushUpdateRect();
  EXPECT_EQ(listed(), "");
  window.AddUpdateRect(&a);
  window.AddUpdateRect(&b);
  // The big rectangle covers both entries but takes the place of the first alone, so (30,30,40,40)
  // stays behind it although it is now redundant. Its bottom of 100 is kept as given, beyond the
  // client height of 80.
  window.AddUpdateRect(&big);
  EXPECT_EQ(listed(), "(0,0,100,100)(30,30,40,40)") << "the first covered entry is replaced";
  window.AddUpdateRect(&b);
  EXPECT_EQ(listed(), "(0,0,100,100)(30,30,40,40)");
  const int before = host.PresentCount();
  window.FlushUpdateRect();
  EXPECT_EQ(host.PresentCount(), before + 1) << "one flush for all entries";
  window.FlushUpdateRect();
  EXPECT_EQ(host.PresentCount(), before + 1) << "nothing queued, nothing painted";
}

TEST_F(CWindowTest, ComposesVisibleLayersInOrder) {
  Layer("bottom", 0, 0, 100, 80, 0xFF000000);
  // White with alpha 0x80 over opaque black gives 255 * 128 / 255 = 128 in each colour channel;
  // the check allows one step of rounding either way.
  CLogLayer* middle = Layer("middle", 10, 10, 40, 40, 0x80FFFFFF);
  CLogLayer* top = Layer("top", 30, 30, 20, 20, 0xFF0000FF);
  window.SetUpdateMethod(1);
  window.AddUpdateRect(nullptr);
  window.FlushUpdateRect();
  EXPECT_EQ(Screen(5, 5), 0xFF000000u);
  EXPECT_EQ(Screen(15, 15) & 0xFF000000, 0xFF000000u);
  EXPECT_NEAR(static_cast<int>(Screen(15, 15) & 0xFF), 0x80, 1) << "half white over black";
  EXPECT_EQ(Screen(35, 35), 0xFF0000FFu) << "the top layer over the others";
  // (55, 55) lies outside both smaller layers, which end at 50, so the bottom layer shows.
  EXPECT_EQ(Screen(55, 55), 0xFF000000u);
  // A hidden layer contributes nothing, even on top.
  top->Hide(false);
  middle->Hide(false);
  // No rectangle is added by hand here: Hide(false) has queued the area of each hidden layer, and
  // this flush repaints it from the layers that are left.
  window.FlushUpdateRect();
  EXPECT_EQ(Screen(35, 35), 0xFF000000u);
  EXPECT_EQ(Screen(15, 15), 0xFF000000u);
  // Only the queued rectangle is painted.
  top->Show(false);
  window.FlushUpdateRect();
  EXPECT_EQ(Screen(35, 35), 0xFF0000FFu);
  middle->Show(true);  // at once, without the queue
  EXPECT_NEAR(static_cast<int>(Screen(15, 15) & 0xFF), 0x80, 1);
}

TEST_F(CWindowTest, MouseGoesFromTheTopLayerDown) {
  SMouseService mouse;
  CLogLayer* bottom = Layer("bottom", 0, 0, 100, 80, 0);
  CLogLayer* top = Layer("top", 20, 10, 30, 30, 0);
  // The control sits at (5, 5) in a layer at (20, 10), so its corner is window point (25, 15). The
  // layer is handed a plain pointer; the test keeps ownership.
  auto control = std::make_unique<CLogControl>(&log, "button");
  control->Place(5, 5, 10, 10);
  top->AddControl(control.get(), false);
  bottom->takes = true;

  // Global (1030, 520) is window (30, 20), layer (10, 10), control (5, 5).
  EXPECT_TRUE(window.OnHfcMouseLButtonDownGlobal(mouse.get(), 1030, 520, kHfcModShift));
  // The log ends at the button: once a control takes the event, neither its layer nor the willing
  // layer beneath is asked.
  EXPECT_EQ(log, (Log{"button down 5,5"}));
  EXPECT_EQ(mouse->mPressWindow, &window);
  EXPECT_EQ(mouse->mPressPoint.x, 1030);
  EXPECT_EQ(mouse->mPressPointInWindow.y, 20);
  EXPECT_EQ(mouse->mPressModifiers, kHfcModShift);

  // The top layer's controls decline: the layer beneath gets it.
  log.clear();
  control->takes = false;
  EXPECT_TRUE(window.OnHfcMouseLButtonDown(mouse.get(), 30, 20, 0));
  // Each receiver gets the point in its own coordinates. Window point (30, 20) is (10, 10) in the
  // top layer and stays (30, 20) in the bottom one, which starts at the origin.
  EXPECT_EQ(log, (Log{"button down 5,5", "top down 10,10", "bottom down 30,20"}));

  // The right and bottom edges belong to the layer beneath.
  log.clear();
  // The top layer covers x from 20 up to but not including 50, and y from 10 up to but not
  // including 40. So (50, 20) and (30, 40) miss it, while (49, 39) is its last pixel, (29, 29); it
  // declines that one and the bottom layer is asked as well.
  window.OnHfcMouseMove(mouse.get(), 50, 20, 0);
  window.OnHfcMouseMove(mouse.get(), 49, 39, 0);
  window.OnHfcMouseMove(mouse.get(), 30, 40, 0);
  EXPECT_EQ(log, (Log{"bottom move 50,20", "top move 29,29", "bottom move 49,39", "bottom move 30,40"}));

  // A hidden layer is not offered the event; nobody takes it at all: false.
  log.clear();
  top->Hide(false);
  bottom->takes = false;
  // The point lies inside the top layer, yet only the bottom one is logged, since the top is
  // hidden.
  EXPECT_FALSE(window.OnHfcMouseWheelMovedGlobal(mouse.get(), 1030, 520, 0, 3, 0));
  EXPECT_EQ(log, (Log{"bottom wheel 30,20"}));
}

TEST_F(CWindowTest, DragsGoFromTheBottomLayerUp) {
  // The layers overlap from 20 to 60, so window point (35, 35) is in both. Drags ask the lower
  // layer first, the reverse of the mouse order.
  CLogLayer* lower = Layer("lower", 0, 0, 60, 60, 0);
  CLogLayer* upper = Layer("upper", 20, 20, 60, 60, 0);
  auto a = std::make_unique<CLogControl>(&log, "a");
  a->Place(30, 30, 10, 10);
  lower->AddControl(a.get(), false);
  int effect = 0;
  // Over both layers: the lower one is asked first and its control takes it.
  a->effect = CHfcDragFlavor::kEffectCopy;
  EXPECT_TRUE(window.OnHfcDragTrackingEnterWindowGlobal(nullptr, nullptr, 1035, 535, 0, &effect));
  EXPECT_EQ(log, (Log{"a enter 5,5"}));
  EXPECT_EQ(effect, CHfcDragFlavor::kEffectCopy);
  // Declined by every layer: the window's own (false) decides.
  log.clear();
  a->takes = false;
  // The call before left a copy effect here; it is cleared so that the later zero can only mean
  // that no one set it.
  effect = 0;
  EXPECT_FALSE(window.OnHfcDragReceiveGlobal(nullptr, nullptr, 1035, 535, 0, &effect));
  // A control that declines a drop is still told that the drag left it, before its layer and then
  // the next layer up are asked. In the upper layer the point is 35 - 20 = 15.
  EXPECT_EQ(log, (Log{"a drop 5,5", "a leave", "lower drop 35,35", "upper drop 15,15"}));
  EXPECT_EQ(effect, 0);
  // A hidden layer is skipped.
  log.clear();
  lower->Hide(false);
  upper->takes = true;
  EXPECT_TRUE(window.OnHfcDragTrackingLeaveWindowGlobal(nullptr));
  EXPECT_EQ(log, (Log{"upper leave"}));
}

TEST_F(CWindowTest, DragsFromTheHostBecomeFlavoursAndCursors) {
  // The drag service has to be up before the handler is installed; the last check of this test
  // shows the installation refused without it.
  ASSERT_TRUE(CHfcDrag::Initialize());
  ASSERT_TRUE(window.MacInstallDragEventHandler());
  ASSERT_NE(host.DragReceiver(), nullptr);
  CLogLayer* layer = Layer("layer", 0, 0, 100, 80, 0);

  // A layer that looks at the flavours and asks for a copy.
  struct CFiles : CLogControl {
    using CLogControl::CLogControl;
    // Copies what it needs out of the flavour set during the call, so the checks can run after the
    // host's message has returned. Indexes count from 0, so 1 is the second file.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int, int, int, int* effect) override {
      count = f->GetCount();
      received = f->IsReceived();
      f->GetMacFSRef(1, &second);
      type0 = f->GetType(0);
      index1 = f->GetIndex(1);
      *effect = CHfcDragFlavor::kEffectCopy;
      return true;
    }
    int count = 0, index1 = -1;
    bool received = false;
    uint32_t type0 = 0;
    tagHfcFileRef second;
  };
  CFiles files(&log, "files");
  files.Place(0, 0, 50, 50);
  layer->AddControl(&files, false);

  platform::SHostDrag drag;
  drag.x = 1010;
  drag.y = 510;
  drag.modifiers = platform::kHostModShift | platform::kHostModControl;
  platform::SHostDragFlavor one, two;
  one.isFile = two.isFile = true;
  one.filePath = "/a.syx";
  two.filePath = "/b.syx";
  // Two items with one flavour each, which the set presents as two entries.
  drag.items = {{one}, {two}};
  host.DragReceiver()->OnHostDragTracking(platform::EHostDragMessage::kEnterWindow, drag);
  EXPECT_EQ(files.count, 2);
  EXPECT_TRUE(files.received);
  EXPECT_EQ(files.type0, CHfcDragFlavor::kTypeFile);
  EXPECT_EQ(files.index1, 1);
  EXPECT_EQ(files.second.path, "/b.syx");
  EXPECT_EQ(host.Cursor(), 1) << "the copy arrow";

  // Nobody takes a drop elsewhere: effect none, arrow, no action.
  drag.x = 1090;
  // A move is preset on the host so that finding none afterwards proves the window wrote the
  // action and didn't just leave it.
  host.SetDropAction(platform::kHostDropMove);
  host.DragReceiver()->OnHostDragReceive(drag);
  EXPECT_EQ(host.Cursor(), 0);
  EXPECT_EQ(host.DropAction(), platform::kHostDropNone);

  EXPECT_EQ(window.MacUninstallDragEventHandler(), 0);
  EXPECT_EQ(host.DragReceiver(), nullptr);
  EXPECT_EQ(window.MacUninstallDragEventHandler(), 0) << "nothing installed";
  CHfcDrag::Uninitialize();
  EXPECT_FALSE(window.MacInstallDragEventHandler()) << "no drag service, nothing installed";
}

// A drag from another program over the window: its flavour set is built
// when it enters and serves every move and the drop, its data a copy of the
// drag's that the host may drop meanwhile; after the drag leaves (without a
// drop) it goes, and the next drag gets its own.
TEST_F(CWindowTest, AHostDragsFlavourSetIsBuiltOnceForAllItsMessages) {
  ASSERT_TRUE(CHfcDrag::Initialize());
  ASSERT_TRUE(window.MacInstallDragEventHandler());
  CLogLayer* layer = Layer("layer", 0, 0, 100, 80, 0);
  struct CSeen : CLogControl {
    using CLogControl::CLogControl;
    // Notes the set's address, image, size and first text at each message. Entry 0 is the file, so
    // entry 1 is the first text. Returning true takes the event and ends the search for a
    // receiver.
    bool Look(CHfcDragFlavor* f) {
      sets.push_back(f);
      images.push_back(f->GetImage());
      counts.push_back(f->GetCount());
      char bytes[3] = {};
      f->GetData(1, bytes, 3);
      data.emplace_back(bytes, 3);
      return true;
    }
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int, int, int, int*) override { return Look(f); }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int, int, int, int*) override { return Look(f); }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int, int, int, int*) override { return Look(f); }
    std::vector<CHfcDragFlavor*> sets;
    std::vector<CHfcOffscreenContext*> images;  // made anew with each set built
    std::vector<int> counts;
    std::vector<std::string> data;
  };
  CSeen seen(&log, "seen");
  seen.Place(0, 0, 100, 80);
  layer->AddControl(&seen, false);

  // Builds one file item followed by one item for each text, so the set should hold one entry more
  // than there are texts.
  const auto makeDrag = [](std::vector<std::string> texts) {
    platform::SHostDrag drag;
    drag.x = 1010;
    drag.y = 510;
    platform::SHostDragFlavor file;
    file.isFile = true;
    file.filePath = "/a.syx";
    drag.items.push_back({file});
    for (const std::string& t : texts) {
      platform::SHostDragFlavor text;
      text.type = HfcFourCC("TEXT");
      text.data.assign(t.begin(), t.end());
      drag.items.push_back({text});
    }
    return drag;
  };
  using platform::EHostDragMessage;
  auto drag = std::make_unique<platform::SHostDrag>(makeDrag({"abc", "def"}));
  host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kEnterWindow, *drag);
  // Assigning the new copy frees the drag that the messages before it were given. A set that still
  // pointed into that drag would read freed memory at the next move.
  for (int move = 0; move < 3; ++move) {
    auto moved = std::make_unique<platform::SHostDrag>(*drag);  // a host may hand over another copy each time
    drag = std::move(moved);
    ++drag->x;
    host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kInWindow, *drag);
  }
  host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kLeaveWindow, *drag);
  host.DragReceiver()->OnHostDragReceive(*drag);  // a drop comes right after its leave
  drag.reset();
  // One enter, three moves and one drop make five looks; the leave isn't counted because the
  // control doesn't record it. The assertion stops the test here if the count is off, before the
  // loop indexes the other vectors.
  ASSERT_EQ(seen.sets.size(), 5u);
  for (size_t i = 0; i < seen.sets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.sets[i], seen.sets[0]) << "one set for the whole drag";
    EXPECT_EQ(seen.images[i], seen.images[0]) << "built once";
    EXPECT_EQ(seen.counts[i], 3);
    EXPECT_EQ(seen.data[i], "abc");
  }

  // A drag that leaves without a drop: its set goes on the loop's next turn.
  seen.sets.clear();
  seen.data.clear();
  platform::SHostDrag second = makeDrag({"xyz"});
  host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kEnterWindow, second);
  host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kLeaveWindow, second);
  // The set outlives the leave until the run loop turns, which lets a drop that follows at once
  // still use it. Running the loop here ends that time, so the next drag must build its own set.
  platform::RunPending();
  platform::SHostDrag third = makeDrag({"uvw", "rst", "opq"});
  host.DragReceiver()->OnHostDragTracking(EHostDragMessage::kInWindow, third);  // without an enter: built now
  host.DragReceiver()->OnHostDragReceive(third);
  // One look at the second drag's enter, then the third drag's move and drop. Had the old set been
  // kept, the last two would read "xyz" as well.
  EXPECT_EQ(seen.data, (std::vector<std::string>{"xyz", "uvw", "uvw"}));
  EXPECT_EQ(seen.counts.back(), 4);
  CHfcDrag::Uninitialize();
}

TEST_F(CWindowTest, DragTranslations) {
  // Effects 1, 2 and 3 become move, copy and alias. A move keeps the plain arrow, cursor 0, and
  // values outside that range, such as 4 and -1, count as no effect.
  const struct {
    int effect, cursor, action;
  } effects[] = {{0, 0, platform::kHostDropNone},  {1, 0, platform::kHostDropMove},  {2, 1, platform::kHostDropCopy},
                 {3, 2, platform::kHostDropAlias}, {4, 0, platform::kHostDropNone}, {-1, 0, platform::kHostDropNone}};
  for (const auto& e : effects) {
    EXPECT_EQ(CHfcWindow::MacDragEffectToDragCursor(e.effect), e.cursor) << e.effect;
    EXPECT_EQ(CHfcWindow::MacDragEffectToDropAction(e.effect), e.action) << e.effect;
  }
  EXPECT_EQ(CHfcWindow::MacDragModifiersToKeyModifiers(platform::kHostModShift | platform::kHostModCommand |
                                                       platform::kHostModOption | platform::kHostModControl),
            kHfcModShift | kHfcModCommand | kHfcModOption)
      << "no control key in drags";
}

TEST_F(CWindowTest, CoordinatesAndClientArea) {
  tagHfcPoint p = {1010, 520};
  // Converts in place by taking off the client origin: (1010, 520) - (1000, 500) = (10, 20).
  EXPECT_TRUE(window.GlobalToLocal(&p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  EXPECT_TRUE(window.LocalToGlobal(&p));
  EXPECT_EQ(p.x, 1010);
  tagHfcRect r = {0, 0, 0, 0};
  window.GetWindowRect(&r);
  EXPECT_TRUE(Same(r, {1000, 500, 1100, 580}));
  EXPECT_EQ(window.GetWidth(), 100);
  EXPECT_EQ(window.GetHeight(), 80);

  // A window without a native one reports failure where it can and leaves the caller's point and
  // rectangle as they were.
  CHfcWindow bare;
  tagHfcPoint q = {5, 6};
  EXPECT_FALSE(bare.GlobalToLocal(&q));
  EXPECT_EQ(q.x, 5);
  tagHfcRect untouched = {1, 2, 3, 4};
  bare.GetClientRect(&untouched);
  EXPECT_TRUE(Same(untouched, {1, 2, 3, 4}));
  bare.Update(nullptr);  // no window: nothing happens
  EXPECT_FALSE(bare.Resize(10, 10, false));
}

TEST_F(CWindowTest, TimerCallsOnTimer) {
  struct CTicking : CHfcWindow {
    bool OnTimer() override { return ++ticks > 0; }
    int ticks = 0;
  } ticking;
  platform::CManualClock clock(1000000);
  platform::SetClockForTesting(&clock);
  EXPECT_FALSE(ticking.SetTimer(10)) << "no native window";
  ticking.SetNativeWindow(&host);
  EXPECT_TRUE(ticking.SetTimer(10));
  // A second call succeeds but keeps the running timer and its period: the tick below comes after
  // 10000 clock units, where a period of 20 would need 20000.
  EXPECT_TRUE(ticking.SetTimer(20)) << "one timer";
  EXPECT_EQ(host.TimerCount(), 1);
  // A period of 10 is 10000 units of this clock, so one unit short must not fire and the next one
  // must.
  clock.Advance(9999);
  platform::RunPending();
  EXPECT_EQ(ticking.ticks, 0);
  clock.Advance(1);
  platform::RunPending();
  EXPECT_EQ(ticking.ticks, 1);
  clock.Advance(10000);
  platform::RunPending();
  EXPECT_EQ(ticking.ticks, 2);
  ticking.KillTimer();
  EXPECT_EQ(host.TimerCount(), 0);
  clock.Advance(10000);
  platform::RunPending();
  EXPECT_EQ(ticking.ticks, 2);
  // The manual clock is a local object, so it has to be taken out of use before it goes out of
  // scope.
  platform::SetClockForTesting(nullptr);
}

TEST_F(CWindowTest, DestroyedLayersLeaveTheStack) {
  CLogLayer* layer = Layer("gone", 0, 0, 10, 10, 0);
  EXPECT_EQ(window.GetLayerCount(), 1);
  // A layer may refuse its destruction; Destroy then returns false and the layer keeps its place
  // on the stack.
  layer->allowDestroy = false;
  EXPECT_FALSE(layer->Destroy());
  EXPECT_EQ(window.GetLayerCount(), 1);
  layer->allowDestroy = true;
  EXPECT_TRUE(layer->Destroy());
  EXPECT_EQ(window.GetLayerCount(), 0);
  {
    // Destroy isn't called for this one: leaving the scope must be enough to take it off the
    // window.
    CLogLayer scoped(&log, "scoped");
    ASSERT_TRUE(scoped.Create(0, 0, 5, 5, &window));
  }
  EXPECT_EQ(window.GetLayerCount(), 0) << "a deleted layer leaves the stack";
}

TEST(HfcWindowLifetime, PartsGoingAwayInAnyOrderLeaveNothingBehind) {
  platform::COffscreenWindowHost host(50, 50);
  SMouseService mouse;
  Log log;
  // Declared outside the block so that it outlives the window it is created on.
  CLogLayer layer(&log, "layer");
  {
    CHfcWindow window;
    window.SetNativeWindow(&host);
    ASSERT_TRUE(layer.Create(0, 0, 50, 50, &window));
    {
      // Its destructor has to take it off the layer's control list, or the layer would keep a
      // pointer to a dead object.
      CLogControl never(&log, "never");  // added without being created
      layer.AddControl(&never, false);
    }
    EXPECT_TRUE(layer.GetControls().empty());
    CLogControl focused(&log, "focused");
    focused.Place(0, 0, 10, 10);
    layer.AddControl(&focused, false);
    // The control is given the focus, the mouse over it and, for a moment, the capture, and is
    // then removed, so each of these ties has to be undone before it is destroyed.
    focused.SetFocus(0);
    window.OnHfcMouseMoveGlobal(mouse.get(), 5, 5, 0);
    ASSERT_TRUE(focused.SetMouseCapture());
    focused.ReleaseMouseCapture();
    layer.RemoveControl(&focused, false);
    // The capture is still held when the block ends, so the window's destructor has to give the
    // pointer back to the host.
    mouse->SetCapture(&layer, &window);
    EXPECT_TRUE(host.PointerGrabbed());
  }  // the window goes first, with the layer still on its stack
  EXPECT_EQ(layer.GetWindow(), nullptr);
  EXPECT_EQ(mouse->mPressWindow, nullptr);
  EXPECT_FALSE(host.PointerGrabbed());
  CHfcMouse::SetCursorById(3);  // no window to set it on
  EXPECT_EQ(host.Cursor(), 0);
  mouse->ReleaseCapture();
}

}  // namespace

/*
 * Checks the container for dragged data, the sending of a drag, and the counted start and stop of
 * the drag service. Data is added as flavours, each with a type, bytes and the index of the item
 * it belongs to; TrackDrag groups them by that index and hands them to the window host. The host
 * is an offscreen one that is told which drop actions to report and keeps what was sent. Sending
 * needs a created, non-empty flavour that was not received, and a window that has had a mouse
 * press.
 */
#include "gui/HfcDrag.h"

#include "gui/HfcBmp.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(HfcDragFlavor, ItemsAndIndexes) {
  CHfcDragFlavor f;
  EXPECT_TRUE(f.Create(32, 32));
  ASSERT_NE(f.GetImage(), nullptr);
  EXPECT_EQ(f.GetImage()->GetBmp()->GetWidth(), 32);
  const char text[] = "hello";
  const char style[20] = {1, 2, 3};
  // An index of -1 opens a new item, while another value joins that item. The three calls give the
  // indexes 0, 1 and 1: the style belongs to the second text.
  f.AddData(HfcFourCC("TEXT"), text, 5, -1);
  f.AddData(HfcFourCC("TEXT"), text, 5, -1);
  f.AddData(HfcFourCC("styl"), style, 20, 1);
  EXPECT_EQ(f.GetCount(), 3);
  EXPECT_EQ(f.GetIndex(0), 0);
  EXPECT_EQ(f.GetIndex(1), 1);
  EXPECT_EQ(f.GetIndex(2), 1);
  EXPECT_EQ(f.GetType(2), HfcFourCC("styl"));
  // Without an index the first entry is meant; GetData below follows the same rule.
  EXPECT_EQ(f.GetType(), HfcFourCC("TEXT"));
  EXPECT_EQ(f.GetDataSize(2), 20);
  EXPECT_EQ(f.GetDataSize(3), 0);
  EXPECT_EQ(f.GetType(-1), 0u);

  char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_FALSE(f.GetData(-1, buf, 4));
  EXPECT_FALSE(f.GetData(3, buf, 4));
  EXPECT_EQ(buf[0], 'x') << "nothing copied";
  // Four of the five bytes fit, so the fifth place keeps its 'x' and no terminator is added.
  EXPECT_TRUE(f.GetData(buf, 4));
  EXPECT_EQ(std::string(buf, 5), "hellx");
  EXPECT_TRUE(f.GetData(0, buf, 8));
  EXPECT_EQ(std::string(buf, 8), "helloxxx") << "never more than the item holds";

  EXPECT_FALSE(f.Create(16, 16)) << "already created";
  EXPECT_EQ(f.GetCount(), 3) << "the items stay";
  // SetData drops the entries held so far and starts the indexes at 0 again.
  f.SetData(HfcFourCC("TEXT"), text, 2, -1);
  EXPECT_EQ(f.GetCount(), 1);
  EXPECT_EQ(f.GetIndex(0), 0);
  const tagHfcFileRef ref = {"/tmp/a.syx"};
  f.AddMacFSRef(&ref, -1);
  tagHfcFileRef out;
  EXPECT_TRUE(f.GetMacFSRef(1, &out));
  EXPECT_EQ(out.path, "/tmp/a.syx");
  EXPECT_EQ(f.GetType(1), CHfcDragFlavor::kTypeFile);
  // A file entry carries a reference and no bytes, so its size is 0 although it counts as an
  // entry.
  EXPECT_EQ(f.GetDataSize(1), 0);
  EXPECT_EQ(f.GetIndex(1), 1);
  EXPECT_FALSE(f.GetMacFSRef(2, &out));
  f.ClearData();
  EXPECT_EQ(f.GetCount(), 0);
  f.Destroy();
  EXPECT_EQ(f.GetImage(), nullptr);
  EXPECT_TRUE(f.Create(8, 8));
}

TEST(HfcDragFlavor, SendingNeedsACreatedFlavourWithItemsOfItsOwn) {
  CHfcDragFlavor f;
  EXPECT_EQ(f.TrackDrag(0, 0), 0) << "not created";
  f.Create(8, 8);
  EXPECT_EQ(f.TrackDrag(0, 0), 0) << "no items";
  f.AddData(HfcFourCC("TEXT"), "a", 1, -1);
  // The flavour is created and has an item by now, so only the received mark can stop the drag.
  f.SetReceived(true);
  EXPECT_EQ(f.TrackDrag(0, 0), 0) << "received";
  EXPECT_TRUE(f.IsReceived());
}

TEST(HfcDragFlavor, SendingGroupsFlavoursIntoItemsAndReportsTheDropEffect) {
  CHfcDragFlavor f;
  f.Create(8, 8);
  f.AddData(HfcFourCC("TEXT"), "abc", 3, -1);
  f.AddData(HfcFourCC("styl"), "s", 1, 0);
  const tagHfcFileRef file = {"/tmp/x.syx"};
  f.AddMacFSRef(&file, -1);
  EXPECT_EQ(f.TrackDrag(4, 4), 0) << "no window to send it from";

  platform::COffscreenWindowHost host(20, 20);
  CHfcWindow window;
  window.SetNativeWindow(&host);
  CHfcMouse::Initialize(false);
  // The press tells which window the drag starts from. The pointer then moves on to (5, 6), and
  // that is the position the drag reports, neither the press at (3, 3) nor the (4, 4) given to
  // TrackDrag.
  window.OnHfcMouseLButtonDownGlobal(CHfcMouse::sm_pInstance, 3, 3, 0);
  host.MovePointer(5, 6);
  host.SetCursor(2);
  // When several actions are reported, copy wins over move and move over alias, as the last two
  // rows show.
  const struct {
    int32_t actions;
    int effect;
  } drops[] = {{platform::kHostDropNone, 0},
               {platform::kHostDropMove, 1},
               {platform::kHostDropCopy, 2},
               {platform::kHostDropAlias, 3},
               {platform::kHostDropCopy | platform::kHostDropMove | platform::kHostDropAlias, 2},
               {platform::kHostDropMove | platform::kHostDropAlias, 1}};
  for (const auto& d : drops) {
    host.SetDropActionsOfNextDrag(d.actions);
    EXPECT_EQ(f.TrackDrag(4, 4), d.effect) << d.actions;
  }
  EXPECT_EQ(host.Cursor(), 0) << "the arrow after the drag";
  const platform::SHostDrag& sent = host.SentDrag();
  EXPECT_EQ(sent.x, 5);
  EXPECT_EQ(sent.y, 6);
  ASSERT_EQ(sent.items.size(), 2u);
  ASSERT_EQ(sent.items[0].size(), 2u) << "index 0 holds two flavours";
  EXPECT_EQ(sent.items[0][0].data, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(sent.items[0][1].type, HfcFourCC("styl"));
  EXPECT_TRUE(sent.items[1][0].isFile);
  EXPECT_EQ(sent.items[1][0].filePath, "/tmp/x.syx");
  CHfcMouse::Uninitialize();
}

TEST(HfcDrag, CountsItsStarts) {
  testsupport::CScopedEnvironment env;
  env.Unset("DISPLAY");  // the clipboard is the application's own, and empty
  EXPECT_FALSE(CHfcDrag::Uninitialize());
  EXPECT_TRUE(CHfcDrag::Initialize());
  // Two starts need two stops: the instance is still there after the first stop and gone after the
  // second.
  EXPECT_TRUE(CHfcDrag::Initialize());
  EXPECT_TRUE(CHfcDrag::Uninitialize());
  EXPECT_NE(CHfcDrag::sm_pInstance, nullptr);
  EXPECT_TRUE(CHfcDrag::Uninitialize());
  EXPECT_EQ(CHfcDrag::sm_pInstance, nullptr);
  EXPECT_FALSE(CHfcDrag::IsFormatAvailable(HfcFourCC("TEXT")));
  const char name[] = "mine";
  EXPECT_EQ(CHfcDrag::RegisterType(name), name);
}

}  // namespace

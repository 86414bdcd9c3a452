/*
 * Exercises the mouse service: its counted starts, the capture held by one listener at a time,
 * cursors, modifier translation and raw events. HandleEvent sends wheel moves to the raw listeners
 * in both modes. Pointer moves go to the raw listeners in normal mode and to the capture holder in
 * full mode. Test listeners write what reaches them to a log, and most tests hold the service
 * through an SMouseService object.
 */
#include "gui/HfcMouse.h"

#include "gui/HfcWindow.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/WindowFixtures.h"

#include <gtest/gtest.h>

namespace {

using guitest::Log;

// Logs the capture and raw events that reach it.
class CListener : public CHfcMouseListener {
public:
  CListener(Log* log, std::string name, bool takes = false) : mLog(log), mName(std::move(name)), mTakes(takes) {}
  bool OnHfcMouseLostCapture(CHfcMouse*) override { return Note("lost"); }
  bool OnHfcMouseMacMouseWheelMove(CHfcMouse*, const SHfcRawMouseEvent*) override { return Note("wheel"); }
  bool OnHfcMouseMacMouseMove(CHfcMouse*, const SHfcRawMouseEvent*) override { return Note("raw move"); }
  bool OnHfcMouseMoveGlobal(CHfcMouse*, int x, int y, int mods) override {
    return Note("move " + guitest::Point(x, y) + " " + std::to_string(mods));
  }
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int x, int y, int) override { return Note("up " + guitest::Point(x, y)); }

private:
  // Every handler ends here, so one flag decides whether the listener takes all events or none.
  bool Note(const std::string& what) {
    mLog->push_back(mName + " " + what);
    return mTakes;
  }
  Log* mLog;
  std::string mName;
  bool mTakes;
};

TEST(HfcMouse, CountsItsStarts) {
  EXPECT_TRUE(CHfcMouse::Initialize(false));
  CHfcMouse* first = CHfcMouse::sm_pInstance;
  EXPECT_TRUE(CHfcMouse::Initialize(true));
  EXPECT_EQ(CHfcMouse::sm_pInstance, first);
  EXPECT_FALSE(first->IsFullMode()) << "the mode of later starts is ignored";
  EXPECT_TRUE(CHfcMouse::Uninitialize());
  EXPECT_EQ(CHfcMouse::sm_pInstance, first) << "still one start left";
  EXPECT_TRUE(CHfcMouse::Uninitialize());
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  // An end without a start answers false and leaves the count at 0 instead of taking it to -1.
  EXPECT_FALSE(CHfcMouse::Uninitialize());
  EXPECT_EQ(CHfcMouse::sm_iRefCount, 0);
}

TEST(HfcMouse, Capture) {
  guitest::SMouseService mouse;
  Log log;
  CListener a(&log, "a"), b(&log, "b");
  mouse->ReleaseCapture();
  EXPECT_TRUE(log.empty()) << "nobody to tell";
  mouse->SetCapture(&a, nullptr);
  // SetCapture tells the present holder of a loss even when it is the new holder as well. That
  // gives the first "a lost"; setting b gives the second, and the release gives "b lost".
  mouse->SetCapture(&a, nullptr);
  EXPECT_EQ(mouse->GetCapture(), &a) << "the same listener is told, and keeps it";
  mouse->SetCapture(&b, nullptr);
  mouse->ReleaseCapture();
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_EQ(log, (Log{"a lost", "a lost", "b lost"}));
}

TEST(HfcMouse, CursorsOnTheWindowOfTheLastPress) {
  platform::COffscreenWindowHost host(10, 10);
  CHfcWindow window;
  window.SetNativeWindow(&host);
  {
    // The inner block ends this service while window and host live on, so the one made later is a
    // true restart.
    guitest::SMouseService mouse;
    // The cursor calls below take no window; this event is what ties the service to the window
    // whose host they change.
    window.OnHfcMouseMoveGlobal(mouse.get(), 1, 1, 0);
    // The order of the rows matters, because ids outside 0 to 17 leave the previous cursor
    // standing: 18, 200, 128 and -1 keep the 0 set before them, and 127 keeps the 5.
    const struct {
      int id, cursor;
    } cases[] = {{17, 17}, {0, 0}, {18, 0}, {200, 0}, {128, 0}, {-1, 0}, {5, 5}, {127, 5}};
    for (const auto& c : cases) {
      CHfcMouse::SetCursorById(c.id);
      EXPECT_EQ(host.Cursor(), c.cursor) << c.id;
    }
    CHfcMouse::SetCursorByIndex(18);
    EXPECT_EQ(host.Cursor(), 5);
    EXPECT_EQ(CHfcMouse::LoadCursor(3), 0);
  }
  guitest::SMouseService again;
  window.OnHfcMouseMoveGlobal(again.get(), 1, 1, 0);
  CHfcMouse::SetCursorById(18);
  EXPECT_EQ(host.Cursor(), 5) << "a restarted service still knows 18 cursors";
  CHfcMouse::SetCursorById(2);
  EXPECT_EQ(host.Cursor(), 2);
  host.MovePointer(7, 8);
  tagHfcPoint p = {0, 0};
  again->GetPoint(&p);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 8);
}

TEST(HfcMouse, ModifierTranslation) {
  // Bits other than the four named ones are dropped: bits 7, 10 and 13 give 0, and all 32 bits
  // together give just the four flags, 15.
  const struct {
    uint32_t host;
    int mods;
  } cases[] = {{platform::kHostModCommand, kHfcModCommand}, {platform::kHostModShift, kHfcModShift},
               {platform::kHostModOption, kHfcModOption},   {platform::kHostModControl, kHfcModControl},
               {1u << 10 | 1u << 7 | 1u << 13, 0},          {0xFFFFFFFF, 15}};
  for (const auto& c : cases) EXPECT_EQ(CHfcMouse::MacConvertKeyModifiers(c.host), c.mods) << std::hex << c.host;
}

TEST(HfcMouse, FullModeFeedsTheCaptureHolder) {
  guitest::SMouseService mouse(true);
  Log log;
  CListener holder(&log, "holder", true);
  SHfcRawMouseEvent e;
  e.x = 3;
  e.y = 4;
  e.modifiers = platform::kHostModShift;
  for (const int kind : {CHfcMouse::kEventDown, CHfcMouse::kEventUp, CHfcMouse::kEventMoved}) {
    e.kind = kind;
    EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled) << "no holder";
  }
  mouse->SetCapture(&holder, nullptr);
  e.kind = CHfcMouse::kEventMoved;
  EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kHandled);
  // A drag reaches the holder as an ordinary move, but its answer is ignored and the event counts
  // as not handled.
  e.kind = CHfcMouse::kEventDragged;
  EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled) << "drags always go on";
  e.kind = CHfcMouse::kEventUp;
  // Only a release of button 1 is passed to the holder; button 2 leaves no entry in the log.
  e.button = 2;
  EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled);
  e.button = 1;
  EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled);
  // Even after the release of button 1, ending the capture is left to the holder.
  EXPECT_EQ(mouse->GetCapture(), &holder) << "the service does not release the capture";
  e.kind = CHfcMouse::kEventDown;
  mouse->HandleEvent(e);
  // The two moves are the plain move and the drag, each with 1 for Shift. The final press leaves
  // nothing.
  EXPECT_EQ(log, (Log{"holder move 3,4 1", "holder move 3,4 1", "holder up 3,4"}));
}

TEST(HfcMouse, RawEventsGoToListenersUntilOneTakesThem) {
  for (const bool full : {false, true}) {
    guitest::SMouseService mouse(full);
    Log log;
    CListener first(&log, "first", true), second(&log, "second");
    mouse->MacAddEventListener(&first);
    mouse->MacAddEventListener(&second);
    SHfcRawMouseEvent e;
    e.kind = CHfcMouse::kEventWheelMoved;
    EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled) << "the system still gets it";
    // The first listener takes the event, so the second is not asked, although HandleEvent still
    // answers kNotHandled.
    EXPECT_EQ(log, (Log{"first wheel"}));
    mouse->MacRemoveEventListener(&first);
    // Removing a listener that is no longer in the list is allowed and does nothing.
    mouse->MacRemoveEventListener(&first);
    log.clear();
    e.kind = CHfcMouse::kEventMoved;
    mouse->HandleEvent(e);
    EXPECT_EQ(log, full ? Log{} : Log{"second raw move"}) << "full mode gives moves to the capture holder";
    log.clear();
    // A press goes to no raw listener in either mode.
    e.kind = CHfcMouse::kEventDown;
    EXPECT_EQ(mouse->HandleEvent(e), CHfcMouse::kNotHandled);
    EXPECT_TRUE(log.empty());
    // The service was given only an address, so the listener is taken out before it goes out of
    // scope.
    mouse->MacRemoveEventListener(&second);
  }
}

TEST(HfcMouse, ListenersMayChangeTheListWhileCalled) {
  guitest::SMouseService mouse;
  Log log;
  CListener other(&log, "other");
  struct CSelfRemoving : CHfcMouseListener {
    bool OnHfcMouseMacMouseWheelMove(CHfcMouse* m, const SHfcRawMouseEvent*) override {
      m->MacRemoveEventListener(this);
      m->MacAddEventListener(added);
      // Answering false keeps the walk over the list going after the change; true would end it
      // here and leave the case untested.
      return false;
    }
    CHfcMouseListener* added = nullptr;
  } self;
  self.added = &other;
  mouse->MacAddEventListener(&self);
  SHfcRawMouseEvent e;
  e.kind = CHfcMouse::kEventWheelMoved;
  mouse->HandleEvent(e);  // the listener that takes the first one's place is asked from the next event on
  EXPECT_TRUE(log.empty());
  mouse->HandleEvent(e);
  EXPECT_EQ(log, (Log{"other wheel"}));
  mouse->MacRemoveEventListener(&other);
}

}  // namespace

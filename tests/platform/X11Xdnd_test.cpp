// Drags between programs through the X11 window host: another program on
// the test's own display sends the XDND messages and answers for the data
// as a file manager or a text editor does, or takes a drag the editor sends.

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/UriListReader.h"
#include "platform/X11Selection.h"
#include "platform/X11WindowHost.h"
#include "tests/platform/UriListCases.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadSanitizer.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::CX11WindowHost;
using platform::EHostDragMessage;
using platform::SHostDrag;

using xtest::kText;
using xtest::kWait;

// Records what reaches it as the framework's window would, and answers a
// drop with the action it was given.
struct SReceiver : platform::IHostDragReceiver {
  void OnHostDragTracking(EHostDragMessage message, const SHostDrag& drag) override {
    messages.push_back(message);
    itemLists.push_back(drag.items.data());
    last = drag;
  }
  void OnHostDragReceive(const SHostDrag& drag) override {
    itemLists.push_back(drag.items.data());
    drops.push_back(drag);
    host->SetDropAction(action);
  }
  CX11WindowHost* host = nullptr;
  int32_t action = platform::kHostDropCopy;
  std::vector<EHostDragMessage> messages;
  std::vector<const void*> itemLists;  // where each message's items lay
  SHostDrag last;
  std::vector<SHostDrag> drops;
};

class X11XdndTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    d = server.Dpy();
    parent = xtest::MakeHostWindow(d, 40, 30, 200, 120);
    host = CX11WindowHost::Create(parent, 160, 100, server.Name());
    ASSERT_TRUE(host);
    receiver.host = host.get();
    ASSERT_TRUE(host->SetDragReceiver(&receiver));
    XSync(d, False);
  }

  void TearDown() override {
    if (testTime) platform::SetClockForTesting(nullptr);
  }

  // Bounded in real time, whatever clock the window reads.
  bool Until(const std::function<bool()>& done, const std::string& what = "the other program's XDND message") {
    XSync(d, False);
    return testsupport::RunLoopUntil(done, what,
                                     std::chrono::milliseconds(kWait / 1000 * testsupport::kTransferSlowdown));
  }

  // The window's wait for a drag's data passes in test time from here on:
  // a source that answers is read to its end however long a busy machine
  // takes over it, and a test that needs the wait to pass moves the clock.
  // The window's own timers stand still as well, so a test that sends a
  // drag (the host's watch of the pointer) keeps real time.
  platform::CManualClock& UseTestTime() {
    if (!testTime) {
      testTime.emplace(platform::MonotonicMicros());
      platform::SetClockForTesting(&*testTime);
    }
    return *testTime;
  }

  Atom A(const char* name) { return XInternAtom(d, name, False); }

  // A message from the foreign program's window to the host's window.
  void Message(const char* type, long l1, long l2, long l3, long l4, Window from) {
    xtest::SendXdnd(d, host->WindowId(), type, from, l1, l2, l3, l4);
  }

  xtest::CXvfbServer server;
  Display* d = nullptr;
  Window parent = 0;
  std::unique_ptr<CX11WindowHost> host;
  SReceiver receiver;
  std::optional<platform::CManualClock> testTime;
};

long Aware(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, w, XInternAtom(d, "XdndAware", False), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                     &data);
  const long version = data && count == 1 ? *reinterpret_cast<long*>(data) : 0;
  if (data) XFree(data);
  return version;
}

// The host changes the property on its own connection, so another client sees
// the change once the server has taken that connection's request: wait for it.
long AwareOnceSettled(Display* d, Window w, long wanted) {
  long version = Aware(d, w);
  for (int i = 0; i < 500 && version != wanted; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    version = Aware(d, w);
  }
  return version;
}

TEST_F(X11XdndTest, TheWindowTakesDropsOnlyWhileItHasAReceiver) {
  EXPECT_EQ(AwareOnceSettled(d, host->WindowId(), 5), 5);
  ASSERT_TRUE(host->SetDragReceiver(nullptr));
  EXPECT_EQ(AwareOnceSettled(d, host->WindowId(), 0), 0);
}

// Files from a file manager and text: the receiver hears the drag enter,
// move and leave with the files as items of their own and the text in Mac
// Roman, and the drop's answer is the action it chose.
TEST_F(X11XdndTest, FilesAndTextDroppedFromAnotherProgramReachTheReceiver) {
  UseTestTime();
  xtest::CForeignClient source(server.Name());
  source.Own("XdndSelection", {{"text/uri-list", "# from a file manager\r\nfile:///tmp/My%20Sounds/bank%231.syx\r\n"
                                                 "file://somehost/home/a.mid\r\nhttp://example.org/x\r\n"},
                               {"UTF8_STRING", "Caf\xC3\xA9\nbar"}});
  const Window from = source.WindowId();
  Message("XdndEnter", 5L << 24, static_cast<long>(A("text/uri-list")), static_cast<long>(A("UTF8_STRING")), 0, from);
  Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, static_cast<long>(A("XdndActionCopy")), from);
  ASSERT_TRUE(Until([&] { return !source.Messages("XdndStatus").empty(); }));
  std::vector<long> status = source.Messages("XdndStatus").back();
  EXPECT_EQ(static_cast<Window>(status[0]), host->WindowId());
  EXPECT_EQ(status[1] & 1, 1) << "accepted";
  EXPECT_EQ(static_cast<Atom>(status[4]), A("XdndActionCopy"));
  ASSERT_EQ(receiver.messages, (std::vector<EHostDragMessage>{EHostDragMessage::kEnterWindow}));
  EXPECT_EQ(receiver.last.x, 100);
  EXPECT_EQ(receiver.last.y, 60);
  ASSERT_EQ(receiver.last.items.size(), 3u);
  EXPECT_TRUE(receiver.last.items[0][0].isFile);
  EXPECT_EQ(receiver.last.items[0][0].filePath, "/tmp/My Sounds/bank#1.syx");
  EXPECT_EQ(receiver.last.items[1][0].filePath, "/home/a.mid");
  EXPECT_EQ(receiver.last.items[2][0].type, kText);
  EXPECT_EQ(receiver.last.items[2][0].data, (std::vector<uint8_t>{'C', 'a', 'f', 0x8E, '\r', 'b', 'a', 'r'}));

  Message("XdndPosition", 0, (110L << 16) | 70, CurrentTime, static_cast<long>(A("XdndActionCopy")), from);
  ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() == 2; }));
  EXPECT_EQ(receiver.messages.back(), EHostDragMessage::kInWindow);
  EXPECT_EQ(receiver.last.x, 110);

  Message("XdndDrop", 0, CurrentTime, 0, 0, from);
  ASSERT_TRUE(Until([&] { return !source.Messages("XdndFinished").empty(); }));
  const std::vector<long> finished = source.Messages("XdndFinished").back();
  EXPECT_EQ(finished[1] & 1, 1);
  EXPECT_EQ(static_cast<Atom>(finished[2]), A("XdndActionCopy"));
  ASSERT_EQ(receiver.drops.size(), 1u);
  EXPECT_EQ(receiver.drops[0].items.size(), 3u);
  EXPECT_EQ(receiver.messages.back(), EHostDragMessage::kLeaveWindow) << "the drag leaves before it drops";
}

// A file manager's URI list, whatever its line ends: each file is an item,
// and a line whose path would hold a NUL, raw or escaped, is left out.
TEST_F(X11XdndTest, UriListsSplitOnEveryLineEndAndNeverPassANul) {
  UseTestTime();
  xtest::CForeignClient source(server.Name());
  const Window from = source.WindowId();
  const long copy = static_cast<long>(A("XdndActionCopy"));
  for (const xtest::SUriListCase& c : xtest::UriListCases()) {
    source.Own("XdndSelection", {{"text/uri-list", c.list}});
    const size_t finished = source.Messages("XdndFinished").size();
    Message("XdndEnter", 5L << 24, static_cast<long>(A("text/uri-list")), 0, 0, from);
    Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
    Message("XdndDrop", 0, CurrentTime, 0, 0, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndFinished").size() > finished; }));
    ASSERT_FALSE(receiver.drops.empty());
    std::vector<std::string> paths;
    for (const auto& item : receiver.drops.back().items) paths.push_back(item[0].filePath);
    EXPECT_EQ(paths, c.paths) << c.list;
    receiver.drops.clear();
  }
}

// A drop the receiver does not take is answered as refused; a drag that
// leaves is heard leaving; a drag of nothing we can read is not accepted.
TEST_F(X11XdndTest, RefusedDropsLeavingDragsAndUnreadableDrags) {
  UseTestTime();
  xtest::CForeignClient source(server.Name());
  source.Own("XdndSelection", {{"UTF8_STRING", "x"}, {"image/png", "\x89PNG"}});
  const Window from = source.WindowId();
  const long copy = static_cast<long>(A("XdndActionCopy"));
  receiver.action = platform::kHostDropNone;
  Message("XdndEnter", 5L << 24, static_cast<long>(A("UTF8_STRING")), 0, 0, from);
  Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
  Message("XdndDrop", 0, CurrentTime, 0, 0, from);
  ASSERT_TRUE(Until([&] { return !source.Messages("XdndFinished").empty(); }));
  EXPECT_EQ(source.Messages("XdndFinished").back()[1] & 1, 0);
  EXPECT_EQ(source.Messages("XdndFinished").back()[2], 0);

  // The drag moves on after the answer to its position, as a source does.
  receiver.messages.clear();
  const size_t statuses = source.Messages("XdndStatus").size();
  Message("XdndEnter", 5L << 24, static_cast<long>(A("UTF8_STRING")), 0, 0, from);
  Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
  ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() > statuses; }));
  Message("XdndLeave", 0, 0, 0, 0, from);
  ASSERT_TRUE(Until([&] { return receiver.messages.size() == 2; }));
  EXPECT_EQ(receiver.messages,
            (std::vector<EHostDragMessage>{EHostDragMessage::kEnterWindow, EHostDragMessage::kLeaveWindow}));

  const size_t before = source.Messages("XdndStatus").size();
  Message("XdndEnter", 5L << 24, static_cast<long>(A("image/png")), 0, 0, from);
  Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
  ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() > before; }));
  EXPECT_EQ(source.Messages("XdndStatus").back()[1] & 1, 0) << "nothing to read: not accepted";
}

// A file manager's drop of as many files as the window reads arrives whole,
// its items read once: every message and the drop carry the same list. One
// file more and the list is refused whole: nothing to read, not accepted.
// (The list is larger than a piece of an answer: it is read in two.)
TEST_F(X11XdndTest, ADropOfTheMostFilesArrivesWholeAndOneMoreIsRefused) {
  UseTestTime();
  const size_t most = platform::CUriListReader::kMostPaths;
  xtest::CForeignClient source(server.Name());
  const Window from = source.WindowId();
  const long copy = static_cast<long>(A("XdndActionCopy"));
  const auto path = [](size_t i) { return "/home/user/sounds/bank-" + std::to_string(i) + ".pvbank"; };
  for (const size_t files : {most, most + 1}) {
    SCOPED_TRACE(files);
    std::string list;
    for (size_t i = 0; i < files; ++i) list += "file://" + path(i) + "\r\n";
    ASSERT_GT(list.size(), 4u * platform::CX11AnswerReader::kPieceLongs);
    source.Own("XdndSelection", {{"text/uri-list", list}});
    receiver.messages.clear();
    receiver.itemLists.clear();
    receiver.drops.clear();
    const size_t statuses = source.Messages("XdndStatus").size();
    const size_t finished = source.Messages("XdndFinished").size();
    Message("XdndEnter", 5L << 24, static_cast<long>(A("text/uri-list")), 0, 0, from);
    Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() > statuses; }));
    Message("XdndPosition", 0, (110L << 16) | 70, CurrentTime, copy, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() > statuses + 1; }));
    Message("XdndDrop", 0, CurrentTime, 0, 0, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndFinished").size() > finished; }));
    const bool taken = files <= most;
    EXPECT_EQ(source.Messages("XdndStatus").back()[1] & 1, taken ? 1 : 0);
    EXPECT_EQ(source.Messages("XdndFinished").back()[1] & 1, taken ? 1 : 0);
    if (!taken) {
      EXPECT_TRUE(receiver.drops.empty());
      continue;
    }
    ASSERT_EQ(receiver.drops.size(), 1u);
    ASSERT_EQ(receiver.drops[0].items.size(), files);
    EXPECT_EQ(receiver.drops[0].items.front()[0].filePath, path(0));
    EXPECT_EQ(receiver.drops[0].items.back()[0].filePath, path(files - 1));
    // Enter, move, leave and drop.
    ASSERT_EQ(receiver.itemLists.size(), 4u);
    for (const void* items : receiver.itemLists) EXPECT_EQ(items, receiver.itemLists[0]) << "copied";
  }
}

// A source whose answer is an endless line of 4 MB, or a list of garbage: no
// file comes of it and the drag is not accepted. A text of a megabyte, read
// in pieces as every large answer is, arrives whole. (How long the loop's
// turns are meanwhile: bench/x11_drop_bench.cpp.)
TEST_F(X11XdndTest, AnEndlessLineOrGarbageGivesNoFileAndALargeTextArrivesWhole) {
  UseTestTime();
  xtest::CForeignClient source(server.Name());
  const Window from = source.WindowId();
  const long copy = static_cast<long>(A("XdndActionCopy"));
  std::string garbage;
  for (size_t i = 0; garbage.size() < (1u << 20); ++i) garbage += i % 7 ? xtest::Bytes("file:///%zz\0") : "\r\nhttp:x%";
  const std::string text(1u << 20, 'x');
  struct SCase {
    const char* what;
    std::map<std::string, std::string> offered;
    size_t items;
  };
  const SCase cases[] = {
      {"an endless line", {{"text/uri-list", "file:///" + std::string(4u << 20, 'a')}}, 0},
      {"garbage", {{"text/uri-list", garbage}}, 0},
      {"a megabyte of text", {{"UTF8_STRING", text + "!"}}, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    source.Own("XdndSelection", c.offered);
    receiver.messages.clear();
    const size_t statuses = source.Messages("XdndStatus").size();
    Message("XdndEnter", 5L << 24, static_cast<long>(A(c.offered.begin()->first.c_str())), 0, 0, from);
    Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndStatus").size() > statuses; }));
    EXPECT_EQ(source.Messages("XdndStatus").back()[1] & 1, c.items > 0 ? 1 : 0);
    ASSERT_EQ(receiver.last.items.size(), c.items);
    if (c.items > 0) {
      const std::vector<uint8_t>& data = receiver.last.items[0][0].data;
      ASSERT_EQ(data.size(), text.size() + 1);
      EXPECT_EQ(data.back(), '!');
    }
    Message("XdndLeave", 0, 0, 0, 0, from);
  }
}

// A source that offers many flavours of ours and never answers for any:
// the window goes on handling everything else meanwhile, and the position
// is answered (refused: nothing came) a second after the window asked for
// the data, however many flavours were offered. The wait passes in test
// time, which moves on 10 ms at each look of the test's loop once the
// source was asked, up to a second and a half: a window that stopped while
// it waited, or waited a second for each flavour, never answers.
TEST_F(X11XdndTest, ASourceThatNeverAnswersCostsOneSecondWithoutStoppingTheWindow) {
  constexpr uint64_t kLookMicros = 10'000;
  constexpr uint64_t kMostMicros = 1'500'000;
  platform::CManualClock& clock = UseTestTime();
  const Window from = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, A("XdndSelection"), from, CurrentTime);  // this connection never answers
  const long copy = static_cast<long>(A("XdndActionCopy"));
  for (const size_t types : {size_t{20}, size_t{4096}}) {
    SCOPED_TRACE(std::to_string(types) + " flavours");
    std::vector<std::string> names;
    for (size_t i = 0; i < types; ++i) {
      char name[64];
      snprintf(name, sizeof name, "application/x-pocketversal-flavor-%08zx", i + 1);
      names.push_back(name);
    }
    std::vector<char*> pointers;
    for (std::string& n : names) pointers.push_back(n.data());
    std::vector<Atom> atoms(types);
    ASSERT_TRUE(XInternAtoms(d, pointers.data(), static_cast<int>(types), False, atoms.data()));
    XChangeProperty(d, from, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(types));
    Message("XdndEnter", 5L << 24 | 1, static_cast<long>(atoms[0]), static_cast<long>(atoms[1]),
            static_cast<long>(atoms[2]), from);
    Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
    // The clock stands still until the window has asked for the data, so
    // its wait began at the time the request is seen.
    std::optional<uint64_t> asked;
    std::optional<uint64_t> answered;
    XEvent event{};
    ASSERT_TRUE(Until(
        [&] {
          if (!asked) {
            if (XCheckTypedWindowEvent(d, from, SelectionRequest, &event)) asked = clock.NowMicros();
            return false;
          }
          while (XCheckTypedWindowEvent(d, from, ClientMessage, &event)) {
            if (event.xclient.message_type != A("XdndStatus")) continue;
            answered = clock.NowMicros();
            return true;
          }
          if (clock.NowMicros() - *asked < kMostMicros) clock.Advance(kLookMicros);
          return false;
        },
        "the answer to the position of a drag whose source never answers"));
    EXPECT_EQ(event.xclient.data.l[1] & 1, 0) << "nothing came: not accepted";
    EXPECT_GE(*answered - *asked, 1'000'000u) << "in test time";
    Message("XdndLeave", 0, 0, 0, 0, from);
    // What the window asked of the source meanwhile is not answered.
    while (XCheckTypedWindowEvent(d, from, SelectionRequest, &event)) {
    }
  }
}

// A drag of many flavours of ours: the first sixteen it offers are read, its
// text counted among them, and the rest left; each arrives as an item.
TEST_F(X11XdndTest, TheFirstSixteenFlavoursADragOffersAreRead) {
  UseTestTime();
  constexpr size_t kMostRead = 16;
  xtest::CForeignClient source(server.Name());
  const Window from = source.WindowId();
  const long copy = static_cast<long>(A("XdndActionCopy"));
  struct SCase {
    bool text;
    size_t ours;
  };
  const SCase cases[] = {{false, kMostRead - 1}, {false, kMostRead},     {false, kMostRead + 1},
                         {true, kMostRead - 2},  {true, kMostRead - 1},  {true, kMostRead}};
  for (const SCase& c : cases) {
    SCOPED_TRACE((c.text ? "text and " : "") + std::to_string(c.ours) + " flavours of ours");
    std::map<std::string, std::string> data;
    std::vector<Atom> offered;
    std::vector<std::pair<uint32_t, std::string>> expected;
    if (c.text) {
      data["UTF8_STRING"] = "some text";
      offered.push_back(A("UTF8_STRING"));
      expected.emplace_back(kText, "some text");
    }
    for (uint32_t flavor = 1; flavor <= c.ours; ++flavor) {
      const std::string name = platform::FlavorTargetName(flavor);
      data[name] = "the data of flavour " + std::to_string(flavor);
      offered.push_back(A(name.c_str()));
      expected.emplace_back(flavor, data[name]);
    }
    if (expected.size() > kMostRead) expected.resize(kMostRead);
    source.Own("XdndSelection", data);
    source.Do([&](Display* s) {
      XChangeProperty(s, from, XInternAtom(s, "XdndTypeList", False), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
    });
    receiver.drops.clear();
    const size_t finished = source.Messages("XdndFinished").size();
    Message("XdndEnter", 5L << 24 | 1, static_cast<long>(offered[0]), static_cast<long>(offered[1]),
            static_cast<long>(offered[2]), from);
    Message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy, from);
    Message("XdndDrop", 0, CurrentTime, 0, 0, from);
    ASSERT_TRUE(Until([&] { return source.Messages("XdndFinished").size() > finished; }));
    ASSERT_EQ(receiver.drops.size(), 1u);
    std::vector<std::pair<uint32_t, std::string>> read;
    for (const auto& item : receiver.drops[0].items) {
      ASSERT_EQ(item.size(), 1u);
      read.emplace_back(item[0].type, std::string(item[0].data.begin(), item[0].data.end()));
    }
    EXPECT_EQ(read, expected);
  }
}

// The editor sends a drag: the pointer moves onto another program's window
// that takes drops, which reads the text and files and answers the drop.
TEST_F(X11XdndTest, ADragSentFromTheWindowIsDroppedOnAnotherProgram) {
  xtest::CForeignClient target(server.Name());
  const Window to = target.WindowId();
  target.Do([&](Display* t) {
    const long version = 5;
    XChangeProperty(t, to, XInternAtom(t, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapWindow(t, to);
  });
  // As a file manager: accept at every position and let go of the button at
  // the first, read the files, the text and the targets on the drop, answer copy.
  target.OnMessage([to](Display* t, const XClientMessageEvent& e) {
    const Window source = static_cast<Window>(e.data.l[0]);
    auto reply = [&](const char* type, long l1, long l2, long l4) { xtest::SendXdnd(t, source, type, to, l1, l2, 0, l4); };
    const Atom copy = XInternAtom(t, "XdndActionCopy", False);
    const Atom selection = XInternAtom(t, "XdndSelection", False);
    if (e.message_type == XInternAtom(t, "XdndPosition", False)) {
      reply("XdndStatus", 1, 0, static_cast<long>(copy));
      XTestFakeButtonEvent(t, 1, False, CurrentTime);
      XFlush(t);
    }
    if (e.message_type == XInternAtom(t, "XdndDrop", False)) {
      const Time time = static_cast<Time>(e.data.l[2]);
      for (const char* target : {"text/uri-list", "UTF8_STRING", "TARGETS"}) {
        XConvertSelection(t, selection, XInternAtom(t, target, False), XInternAtom(t, target, False), to, time);
      }
      XSync(t, False);
      reply("XdndFinished", 1, static_cast<long>(copy), 0);
    }
  });
  // A press on the editor's window starts the drag, as a list item's would;
  // the pointer is on the other program's window when it starts.
  XTestFakeMotionEvent(d, DefaultScreen(d), 60, 50, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeMotionEvent(d, DefaultScreen(d), 340, 240, CurrentTime);
  XSync(d, False);
  SHostDrag drag;
  platform::SHostDragFlavor text;
  text.type = kText;
  text.data = {'C', 'a', 'f', 0x8E, '\r', 'x'};
  platform::SHostDragFlavor file;
  file.isFile = true;
  file.filePath = "/tmp/a b.syx";
  drag.items = {{text}, {file}};
  int32_t result = -1;
  platform::AddTimer(0, 0, [&](uint64_t) { result = host->TrackDrag(drag, {}, 0, 0); });
  ASSERT_TRUE(Until([&] { return result != -1; }));
  EXPECT_EQ(result, platform::kHostDropCopy);
  EXPECT_EQ(target.Messages("XdndEnter").size(), 1u);
  EXPECT_EQ(target.Messages("XdndDrop").size(), 1u);
  ASSERT_TRUE(Until([&] { return target.Answers().size() == 3; }));
  const auto answers = target.Answers();
  EXPECT_EQ(answers.at("text/uri-list"), "text/uri-list:file:///tmp/a%20b.syx\r\n");
  EXPECT_EQ(answers.at("UTF8_STRING"), "UTF8_STRING:Caf\xC3\xA9\nx");
  EXPECT_EQ(answers.at("TARGETS"), "ATOM:text/uri-list\nUTF8_STRING\ntext/plain;charset=utf-8\nTARGETS\n");
  // The pointer is free again.
  EXPECT_TRUE(xtest::InputIsFree(d));
}

// Escape ends a drag that nobody took: nothing is dropped.
TEST_F(X11XdndTest, EscapeCancelsADragBeingSent) {
  XTestFakeMotionEvent(d, DefaultScreen(d), 60, 50, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  SHostDrag drag;
  platform::SHostDragFlavor text;
  text.type = kText;
  text.data = {'x'};
  drag.items = {{text}};
  int32_t result = -1;
  platform::AddTimer(0, 0, [&](uint64_t) { result = host->TrackDrag(drag, {}, 0, 0); });
  xtest::CForeignClient other(server.Name());
  platform::AddTimer(50'000, 0, [&](uint64_t) {
    other.Do([](Display* t) {
      const KeyCode escape = XKeysymToKeycode(t, XK_Escape);
      XTestFakeKeyEvent(t, escape, True, CurrentTime);
      XTestFakeKeyEvent(t, escape, False, CurrentTime);
    });
  });
  ASSERT_TRUE(Until([&] { return result != -1; }));
  EXPECT_EQ(result, platform::kHostDropNone);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(xtest::InputIsFree(d));
}

}  // namespace

// The queue of model notices: what each notice records, how runs collapse,
// the bound of an undrained queue, and notices from other threads while the
// owner drains and while it is torn down.

#include "editor/shell/XERemoteSynthEventHandler.h"
#include "tests/editor/shell/LockedNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Z52407::IRemoteSynth;
using Z52407::ISection;
using Log = std::vector<std::string>;

// Pointers that are never followed; the first lies above 4 GiB, so a field
// narrower than a pointer would lose it.
ISection* const kSectionA = reinterpret_cast<ISection*>(uintptr_t{0x7FFF12345670});
// Cut to 32 bits this would be 0x10, which matches none of the three pointers.
ISection* const kSectionB = reinterpret_cast<ISection*>(uintptr_t{0x100000010});
IRemoteSynth* const kSynth = reinterpret_cast<IRemoteSynth*>(uintptr_t{0x7FFE00000040});

// Turns a pointer into a letter for the log without following it. One that lost bits on its way
// through the queue comes out as "?" and fails the comparison.
std::string Name(const void* p) {
  if (p == kSectionA) return "A";
  if (p == kSectionB) return "B";
  if (p == kSynth) return "S";
  return "?";
}

// Overrides the OnIdle callbacks, which ProcessEventQueue makes for queued notices, and writes
// each as a line of text with its arguments. A test gives notices through the OnRemoteSynth and
// OnSection methods, drains, and compares the lines in order.
class CRecordingHandler : public XERemoteSynthEventHandler {
public:
  void OnIdleRemoteSynthConnectionStateChanged(IRemoteSynth* s, bool on, bool flag) override {
    // A bool prints as 1 or 0 and the two stand side by side, so true and false give "10".
    Add("connection " + Name(s) + " " + std::to_string(on) + std::to_string(flag));
  }
  void OnIdleRemoteSynthExtCtlStateChanged(IRemoteSynth* s, const Z52407::SExtCtlState& st) override {
    Add("extctl " + Name(s) + " " + std::to_string(st.state[0]) + "," + std::to_string(st.state[1]) + "," +
        std::to_string(st.clock));
  }
  void OnIdleRemoteSynthMasterVolumeChanged(IRemoteSynth* s, uint32_t v) override {
    Add("volume " + Name(s) + " " + std::to_string(v));
  }
  void OnIdleRemoteSynthModeChanged(IRemoteSynth* s, int32_t m) override { Add("mode " + Name(s) + " " + std::to_string(m)); }
  void OnIdleRemoteSynthProgOSCModeChanged(IRemoteSynth* s, int32_t m) override {
    Add("osc " + Name(s) + " " + std::to_string(m));
  }
  void OnIdleRemoteSynthCurSoundChanged(IRemoteSynth* s, const Z52407::SSoundIndex& i) override {
    Add("sound " + Name(s) + " " + std::to_string(i.bank) + "/" + std::to_string(i.program));
  }
  void OnIdleRemoteSynthBankListChanged(IRemoteSynth* s, eMode m, const Z52407::SSoundIndex& i) override {
    Add("banks " + Name(s) + " " + std::to_string(m) + " " + std::to_string(i.bank) + "/" + std::to_string(i.program));
  }
  void OnIdleRemoteSynthAuditionStateChanged(IRemoteSynth* s, bool on) override {
    Add("audition " + Name(s) + " " + std::to_string(on));
  }
  void OnIdleRemoteSynthMIDIInShortMsg(IRemoteSynth* s) override { Add("midi " + Name(s)); }
  void OnIdleRemoteSynthSeqStateChanged(IRemoteSynth* s, bool on) override { Add("seq " + Name(s) + " " + std::to_string(on)); }
  void OnIdleRemoteSynthNeedAutomationAPI(IRemoteSynth* s, int32_t v) override {
    Add("automation " + Name(s) + " " + std::to_string(v));
  }
  void OnIdleSectionReinitialized(ISection* s) override { Add("reinit " + Name(s)); }
  void OnIdleSectionParamPropsChanged(ISection* s, int32_t id) override { Add("props " + Name(s) + " " + std::to_string(id)); }
  void OnIdleSectionParamChanged(ISection* s, int32_t id) override {
    Add("param " + Name(s) + " " + std::to_string(id));
    // Called after the line is logged, so whatever the hook posts comes later in the log. An empty
    // std::function would throw when called, hence the test.
    if (onParam) onParam(id);
  }
  void OnIdleEventQueueOverflow() override { Add("overflow"); }

  void Add(const std::string& s) { log.push_back(s); }
  // Swaps the log with an empty one, so the next Take returns only what came after this one.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  Log log;
  std::function<void(int32_t)> onParam;
};

// One notice of each kind as the instrument or a section gives it.
using Notice = std::function<void(CRecordingHandler&)>;
// The braces fill bank and program, so this one is logged as "sound S 1/2".
const Notice kSound12 = [](CRecordingHandler& h) { h.OnRemoteSynthCurSoundChanged(kSynth, {1, 2}); };
const Notice kSound34 = [](CRecordingHandler& h) { h.OnRemoteSynthCurSoundChanged(kSynth, {3, 4}); };
const Notice kSound56 = [](CRecordingHandler& h) { h.OnRemoteSynthCurSoundChanged(kSynth, {5, 6}); };
const Notice kParamA7 = [](CRecordingHandler& h) { h.OnSectionParamChanged(kSectionA, 7); };
const Notice kReinitA = [](CRecordingHandler& h) { h.OnSectionReinitialized(kSectionA); };
const Notice kReinitB = [](CRecordingHandler& h) { h.OnSectionReinitialized(kSectionB); };

// Each row gives one notice to a fresh handler. The notices that begin and end a UI utility, and
// the types 16 and -1 posted directly, are queued like the others but reach no handler: the drain
// takes them out and logs nothing.
TEST(XERemoteSynthEventHandlerTest, EachNoticeReachesItsHandlerWithItsArguments) {
  const struct {
    Notice notice;
    Log expected;
  } cases[] = {
      {[](auto& h) { h.OnRemoteSynthConnectionStateChanged(kSynth, true, false); }, {"connection S 10"}},
      // Every byte of the state travels: the third is the clock source.
      {[](auto& h) { h.OnRemoteSynthExtCtlStateChanged(kSynth, {{1, 2}, 3}); }, {"extctl S 1,2,3"}},
      {[](auto& h) { h.OnRemoteSynthExtCtlStateChanged(kSynth, {{0, 0}, 2}); }, {"extctl S 0,0,2"}},
      {[](auto& h) { h.OnRemoteSynthMasterVolumeChanged(kSynth, 127); }, {"volume S 127"}},
      {[](auto& h) { h.OnRemoteSynthModeChanged(kSynth, 6); }, {"mode S 6"}},
      {kSound12, {"sound S 1/2"}},
      {[](auto& h) { h.OnRemoteSynthBankListChanged(kSynth, eModeProgPlay, {4, 255}); }, {"banks S 2 4/255"}},
      {[](auto& h) { h.OnRemoteSynthAuditionStateChanged(kSynth, true); }, {"audition S 1"}},
      {[](auto& h) { h.OnRemoteSynthMIDIInShortMsg(kSynth); }, {"midi S"}},
      {[](auto& h) { h.OnRemoteSynthProgOSCModeChanged(kSynth, 2); }, {"osc S 2"}},
      {[](auto& h) { h.OnRemoteSynthBeginUIUtility(kSynth); }, {}},
      {[](auto& h) { h.OnRemoteSynthEndUIUtility(kSynth, true); }, {}},
      {[](auto& h) { h.OnRemoteSynthSeqStateChanged(kSynth, true); }, {"seq S 1"}},
      {[](auto& h) { h.OnRemoteSynthNeedAutomationAPI(kSynth, -5); }, {"automation S -5"}},
      {kReinitA, {"reinit A"}},
      {[](auto& h) { h.OnSectionParamPropsChanged(kSectionB, -65536); }, {"props B -65536"}},
      {kParamA7, {"param A 7"}},
      {[](auto& h) { h.PostEvent(16, kSynth, 1, 2, 3); }, {}},
      {[](auto& h) { h.PostEvent(-1, kSynth, 1, 2, 3); }, {}},
  };
  int row = 0;
  for (const auto& c : cases) {
    CRecordingHandler h;
    c.notice(h);
    // The count is 1 for every row, also for those that end with an empty log.
    EXPECT_EQ(1u, h.GetQueuedEventCount()) << row;  // a notice only records
    EXPECT_TRUE(h.log.empty()) << row;
    h.ProcessEventQueue();
    EXPECT_EQ(c.expected, h.Take()) << row;
    EXPECT_EQ(0u, h.GetQueuedEventCount()) << row;
    ++row;
  }
}

// Sound and reinitialisation events collapse only while they stand next to each other, and the
// last of a run is kept. In the final row B then A leaves "reinit A", and 1/2 then 3/4 leaves
// "sound S 3/4". Parameter events are not collapsed, even when section and id are the same.
TEST(XERemoteSynthEventHandlerTest, RunsOfSoundAndReinitialisationEventsCollapse) {
  const struct {
    std::vector<Notice> notices;
    Log expected;
  } cases[] = {
      {{kSound12, kSound34, kSound56}, {"sound S 5/6"}},
      {{kSound12, kParamA7, kSound34}, {"sound S 1/2", "param A 7", "sound S 3/4"}},
      // Only the type is compared: the last section of a run is the one delivered.
      {{kReinitA, kReinitB}, {"reinit B"}},
      {{kReinitA, kSound12, kReinitB}, {"reinit A", "sound S 1/2", "reinit B"}},
      {{kParamA7, kParamA7}, {"param A 7", "param A 7"}},
      {{kReinitB, kReinitA, kSound12, kSound34, kParamA7}, {"reinit A", "sound S 3/4", "param A 7"}},
  };
  int row = 0;
  for (const auto& c : cases) {
    CRecordingHandler h;
    for (const Notice& n : c.notices) n(h);
    h.ProcessEventQueue();
    EXPECT_EQ(c.expected, h.Take()) << row++;
  }
}

TEST(XERemoteSynthEventHandlerTest, AnEventPostedByAHandlerIsHandledInTheSameDrainAfterTheOthers) {
  CRecordingHandler h;
  // Posts from inside a callback, so the drain must not hold anything there that posting waits
  // for. The new event goes behind the one for id 2, which was already queued, and the same
  // ProcessEventQueue call still delivers it.
  h.onParam = [&h](int32_t id) {
    if (id == 1) h.OnSectionParamChanged(kSectionB, 99);
  };
  h.OnSectionParamChanged(kSectionA, 1);
  h.OnSectionParamChanged(kSectionA, 2);
  h.ProcessEventQueue();
  EXPECT_EQ((Log{"param A 1", "param A 2", "param B 99"}), h.Take());
}

TEST(XERemoteSynthEventHandlerTest, AnUndrainedQueueKeepsEveryNoticeUpToItsBound) {
  CRecordingHandler h;
  const int32_t limit = static_cast<int32_t>(XERemoteSynthEventHandler::kMaxQueuedEvents);
  // Each notice carries its own number as the id, so the first and last log lines tell which ones
  // survived.
  for (int32_t id = 0; id < limit; ++id) h.OnSectionParamChanged(kSectionA, id);
  EXPECT_EQ(XERemoteSynthEventHandler::kMaxQueuedEvents, h.GetQueuedEventCount());
  h.ProcessEventQueue();
  Log log = h.Take();
  ASSERT_EQ(static_cast<size_t>(limit), log.size());  // at the bound nothing is lost
  EXPECT_EQ("param A 0", log.front());
  EXPECT_EQ("param A " + std::to_string(limit - 1), log.back());
}

// With one notice too many, ids 0 to limit are posted and 0 is dropped, so the log starts with
// "overflow" and "param A 1". With 100 too many, ids 0 to 99 are gone and "param A 100" follows
// the overflow line.
TEST(XERemoteSynthEventHandlerTest, BeyondItsBoundTheOldestGiveWayAndTheDrainResynchronisesFirst) {
  const int32_t limit = static_cast<int32_t>(XERemoteSynthEventHandler::kMaxQueuedEvents);
  for (int32_t extra : {1, 100}) {
    CRecordingHandler h;
    for (int32_t id = 0; id < limit + extra; ++id) h.OnSectionParamChanged(kSectionA, id);
    // The overflow is not counted as a queued event, so the size stays at the bound.
    EXPECT_EQ(XERemoteSynthEventHandler::kMaxQueuedEvents, h.GetQueuedEventCount());
    h.ProcessEventQueue();
    Log log = h.Take();
    // One line more than the bound: the overflow, then every event that was kept.
    ASSERT_EQ(static_cast<size_t>(limit) + 1, log.size());
    EXPECT_EQ("overflow", log[0]);
    EXPECT_EQ("param A " + std::to_string(extra), log[1]);
    EXPECT_EQ("param A " + std::to_string(limit + extra - 1), log.back());
    // A second drain with nothing new posted must stay silent, so the overflow mark has to be
    // cleared by the first.
    h.ProcessEventQueue();  // the overflow is told once
    EXPECT_TRUE(h.Take().empty());
  }
}

// Counts per posting thread; ids carry the thread in the upper bits, so the
// order within one thread can be checked.
class CCountingHandler : public XERemoteSynthEventHandler {
public:
  void OnIdleSectionParamChanged(ISection*, int32_t id) override {
    // Undoes t << 16 | n: 131077 is thread 2 with number 5. The number has to stay within 16 bits,
    // or it would spill into the thread's part.
    const int thread = id >> 16;
    const int n = id & 0xFFFF;
    // A number that is lost, doubled or out of turn clears the flag, which is not set again.
    if (n != next[thread]) inOrder = false;
    next[thread] = n + 1;
    ++handled;
  }
  // One expected number for each posting thread, so threads 0 to 3 are the only ones allowed.
  // Plain fields are enough because the callbacks run inside ProcessEventQueue, which the tests
  // call from one thread.
  int next[4] = {};
  bool inOrder = true;
  int handled = 0;
};

TEST(XERemoteSynthEventHandlerThreadsTest, NoticesFromOtherThreadsDuringDrainsAreAllHandledInOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 1500;  // within the bound even if nothing is drained meanwhile
  CCountingHandler h;
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since the loop variable changes and ends while the
    // thread runs.
    posters.emplace_back([&h, &finished, t] {
      for (int n = 0; n < kEach; ++n) h.OnSectionParamChanged(kSectionA, t << 16 | n);
      // Counted only after the thread's last notice, so the drain loop below keeps going while
      // notices are still being posted.
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kThreads) h.ProcessEventQueue();
  for (std::thread& t : posters) t.join();
  // The last notices may have arrived after the loop's final drain, so one more is needed once all
  // threads have joined. The total is then 4 * 1500 = 6000.
  h.ProcessEventQueue();
  EXPECT_EQ(kThreads * kEach, h.handled);
  EXPECT_TRUE(h.inOrder);
}

// Nothing is compared here: the test passes by finishing without a crash or a deadlock. The order
// flag is left alone, because a handler that joins while the threads are counting does not see
// their numbers from 0.
TEST(XERemoteSynthEventHandlerThreadsTest, TearDownWhileOtherThreadsNotify) {
  shelltest::CLockedNotifier notifier(kSectionA);
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < 3; ++t) {
    posters.emplace_back([&notifier, &stop, t] {
      // The mask wraps the number back to 0 after 65535, so it does not reach the thread's bits
      // however long the loop runs.
      for (int n = 0; !stop.load(); n = (n + 1) & 0xFFFF) notifier.Notify(t << 16 | n);
    });
  }
  for (int round = 0; round < 20; ++round) {
    auto h = std::make_unique<CCountingHandler>();
    notifier.Advise(h.get());
    for (int drain = 0; drain < 5; ++drain) h->ProcessEventQueue();
    // The owner leaves the list before it goes; what is still queued is dropped.
    notifier.Unadvise(h.get());
    h.reset();
  }
  // Set before joining, since the posting loops end only on this flag and join would otherwise
  // wait for ever.
  stop.store(true);
  for (std::thread& t : posters) t.join();
}

}  // namespace

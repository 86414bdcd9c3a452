// The main window's base: its command queue, worked off one command per idle
// tick in posting order whatever thread posted; the order of its idle step;
// the product name and the bundle's version; the instrument's notices that
// reach the panel.

#include "tests/editor/main/MainWindowFixture.h"

#include "editor/shell/CTabControl.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcControl.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace maintest {
namespace {

// Works the main window by hand: a test posts commands, sets flags or calls a notice handler,
// ticks where needed, and compares the strings gathered in the trace with an expected list. The
// control classes write into that same trace from OnIdle, so their place among the window's own
// steps shows in one list. Entries pile up until a test clears them. The version tests do without
// the fixture and set the bundle themselves, while the audition tests add a connected synth and
// send clicks through the host.
class CIdleNotingControl : public CHfcControl {
public:
  explicit CIdleNotingControl(Trace* trace) : mTrace(trace) {}
  void OnIdle(int) override { mTrace->push_back("control"); }

private:
  Trace* mTrace;
};

TEST_F(MainWindowTest, TheLayerIsAsLargeAsTheBasePicture) {
  CHfcBmp* base = BackgroundLayer::GetBaseImage();
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(base->GetWidth(), main.GetWidth());
  EXPECT_EQ(base->GetHeight(), main.GetHeight());
  EXPECT_EQ(0, main.GetRect().left);
  EXPECT_EQ(0, main.GetRect().top);
}

TEST_F(MainWindowTest, CommandsRunOnePerTickInPostingOrder) {
  main.PostCommand({XECommand::kOpenRedBrowser, 3, eModeProgEdit, 0x1234});
  main.PostCommand({XECommand::kOpenWriteBrowser, 0, 0, 0});
  main.PostCommand({XECommand::kOpenParamBrowser, 9, eModeMulti, 7});
  EXPECT_TRUE(trace.empty()) << "posting runs nothing";
  // The red and param entries show the command's three values in decimal, so 0x1234 appears as
  // 4660 and the two modes as 3 and 4.
  const Trace expected = {"red 3 3 4660", "write", "param 9 4 7"};
  for (size_t tick = 0; tick < expected.size(); ++tick) {
    Tick();
    // The whole prefix is compared, not just its length: after the second tick the trace must be
    // the red and the write entry, so a command run early, late or twice fails at its own tick.
    EXPECT_EQ(Trace(expected.begin(), expected.begin() + static_cast<long>(tick) + 1), trace) << "tick " << tick;
  }
  // One tick more, on an empty queue, must add nothing.
  Tick();
  EXPECT_EQ(expected, trace);
}

TEST_F(MainWindowTest, UnknownCommandsAreTakenOutAndDropped) {
  for (int type : {-1, 4, 100}) {
    SCOPED_TRACE(type);
    main.PostCommand({type, 1, 2, 3});
    main.PostCommand({XECommand::kOpenWriteBrowser, 0, 0, 0});
    Tick();
    EXPECT_TRUE(trace.empty());
    // An unknown command uses up its tick: the first tick removes it without a trace entry and
    // leaves the write command pending, which runs on the second.
    EXPECT_EQ(1u, main.Pending());
    Tick();
    EXPECT_EQ(Trace{"write"}, trace);
    trace.clear();
  }
}

TEST_F(MainWindowTest, AnEmptyQueueLeavesTheRecordUntouched) {
  // The start values differ from the ones posted below, so a write to the record on an empty queue
  // would show.
  XECommand record{7, 8, 9, 10};
  EXPECT_FALSE(main.PeekCommand(record));
  EXPECT_EQ(7, record.type);
  EXPECT_EQ(10, record.c);
  main.PostCommand({XECommand::kOpenRedBrowser, 1, 2, 3});
  EXPECT_TRUE(main.PeekCommand(record));
  EXPECT_EQ(XECommand::kOpenRedBrowser, record.type);
  EXPECT_EQ(1, record.a);
  EXPECT_EQ(2, record.b);
  EXPECT_EQ(3, record.c);
  // PeekCommand takes the command out as well as copying it, so after one post the second call
  // finds nothing.
  EXPECT_FALSE(main.PeekCommand(record));
}

TEST_F(MainWindowTest, CommandsFromSeveralThreadsRunEachInItsThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing its variable while
    // the threads run.
    posters.emplace_back([this, t] {
      for (int i = 0; i < kEach; ++i) main.PostCommand({XECommand::kOpenRedBrowser, t, 0, i});
    });
  }
  // Joining comes before the first ASSERT: a failed ASSERT returns from the test, and destroying a
  // thread that is still joinable ends the process. It also makes the pending count final, 4 * 50
  // = 200.
  for (auto& poster : posters) poster.join();
  ASSERT_EQ(static_cast<size_t>(kThreads * kEach), main.Pending());
  for (int tick = 1; tick <= kThreads * kEach; ++tick) {
    Tick();
    ASSERT_EQ(static_cast<size_t>(tick), trace.size()) << "one command per tick";
  }
  // Holds for each thread the sequence number due next. Threads may interleave in any way, but the
  // entries of one thread must read 0, 1, 2 and so on.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : trace) {
    int kind = -1, mode = -1, seq = -1;
    ASSERT_EQ(3, std::sscanf(line.c_str(), "red %d %d %d", &kind, &mode, &seq)) << line;
    // The parsed number is used as an index below, so a value out of range has to stop the test
    // here.
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, kThreads);
    EXPECT_EQ(next[static_cast<size_t>(kind)]++, seq) << "thread " << kind;
  }
  // Each counter must end at 50, which shows that no thread lost its last commands.
  EXPECT_EQ(std::vector<int>(kThreads, kEach), next);
}

TEST_F(MainWindowTest, ThePostingThreadsAndTheTickShareTheQueue) {
  constexpr int kCount = 300;
  std::thread poster([this] {
    for (int i = 0; i < kCount; ++i) main.PostCommand({XECommand::kOpenWriteBrowser, 0, 0, 0});
  });
  // The tick runs while the other thread posts; every command comes out once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (trace.size() < static_cast<size_t>(kCount) && std::chrono::steady_clock::now() < deadline) Tick();
  // Needed also when the deadline has cut the loop short, since the thread must be joined before
  // it goes out of scope.
  poster.join();
  // A command that came out twice would make the trace longer than 300 here.
  Tick();
  EXPECT_EQ(static_cast<size_t>(kCount), trace.size());
  EXPECT_EQ(0u, main.Pending());
}

TEST_F(MainWindowTest, TheIdleStepRunsInItsOrder) {
  auto control = std::make_unique<CIdleNotingControl>(&trace);
  ASSERT_TRUE(main.AddControl(control.get(), false));
  ModalLayer veil;
  veil.mDone = true;
  main.SetModalBrowser(&veil);
  main.SetModeChangePending();
  main.SetBlueBrowsersDirty();
  main.PostCommand({XECommand::kOpenWriteBrowser, 0, 0, 0});
  Tick();
  // The preparations above were made in the reverse of this order, control first and command last,
  // so the order comes from the idle step and not from the calls. Clearing the dirty flag leaves
  // no entry, so it is checked by its end state.
  EXPECT_EQ((Trace{"write", "mode", "close browser", "control"}), trace);
  EXPECT_FALSE(main.BlueBrowsersDirty()) << "cleared also without browser data";
  trace.clear();
  Tick();
  EXPECT_EQ(Trace{"control"}, trace) << "each step once";
  // The window belongs to the fixture and outlives this local control, so the control is taken out
  // before it is destroyed.
  main.RemoveControl(control.get(), false);
}

TEST_F(MainWindowTest, AModalBrowserStillRunningStaysOpen) {
  ModalLayer veil;
  main.SetModalBrowser(&veil);
  Tick();
  EXPECT_TRUE(trace.empty());
  // The tick looks at mDone: the same browser that stayed open on the tick before is closed on the
  // next one.
  veil.mDone = true;
  Tick();
  EXPECT_EQ(Trace{"close browser"}, trace);
}

// A control that takes itself out of the layer in its idle, and one added behind it.
class CLeavingControl : public CHfcControl {
public:
  CLeavingControl(BackgroundLayer* layer, CHfcControl* newcomer, Trace* trace)
      : mLayer(layer), mNewcomer(newcomer), mTrace(trace) {}
  // Changes the layer's controls while the layer is walking through them: the removal moves up
  // whatever stands behind, and the addition lengthens the walk.
  void OnIdle(int) override {
    mTrace->push_back("leaving");
    mLayer->RemoveControl(this, false);
    mLayer->AddControl(mNewcomer, false);
  }

private:
  BackgroundLayer* mLayer;
  CHfcControl* mNewcomer;
  Trace* mTrace;
};

TEST_F(MainWindowTest, AControlMayChangeTheLayersControlsDuringItsIdle) {
  CIdleNotingControl after(&trace), newcomer(&trace);
  CLeavingControl leaving(&main, &newcomer, &trace);
  ASSERT_TRUE(main.AddControl(&leaving, false));
  ASSERT_TRUE(main.AddControl(&after, false));
  Tick();
  // Both other controls write the same word, so two entries stand for the one behind and the
  // newcomer, both idled within this single tick.
  EXPECT_EQ((Trace{"leaving", "control", "control"}), trace) << "the one behind is not skipped, the new one idles";
  // The leaving control has already removed itself, so only the other two are still in the layer.
  main.RemoveControl(&after, false);
  main.RemoveControl(&newcomer, false);
}

TEST_F(MainWindowTest, TheProductNameIsTheEffectsProductString) {
  EXPECT_EQ("Test Editor", main.GetProductName());
  CTestMainWindow without(nullptr, f.synth.get(), &trace);
  EXPECT_EQ("", without.GetProductName());
  // A long name is cut, not refused: of 80 letters the first 63 come back.
  CTestEffect longName(std::string(80, 'x'));
  CTestMainWindow cut(&longName, f.synth.get(), &trace);
  EXPECT_EQ(std::string(63, 'x'), cut.GetProductName());
}

TEST(MainWindowVersion, TheBundlesVersionIsCutBeforeItsThirdDot) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"1.0\n", "1.0"},           {"1.0.2\n", "1.0.2"},   {"1.0.2.7\n", "1.0.2"},
      {"1.0.2.7.9", "1.0.2"},     {"12\n", "12"},         {"2.5.1\r\n", "2.5.1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    testsupport::CTempFolder bundle;
    std::filesystem::create_directories(bundle / "Contents/Resources");
    bundle.Put("Contents/Resources/version", c.stored);
    HfcMacSetBundle(std::make_shared<CHfcBundle>(bundle.Path()));
    CTestMainWindow main(nullptr, nullptr, nullptr);
    EXPECT_EQ(c.shown, main.GetVersionString());
    // The bundle is withdrawn before its temporary folder goes out of scope, and so that no later
    // test finds it.
    HfcMacSetBundle(nullptr);
  }
}

TEST(MainWindowVersion, WithoutBundleOrVersionTheVersionIsEmpty) {
  CTestMainWindow main(nullptr, nullptr, nullptr);
  // Set explicitly, so that the result does not depend on a bundle left from elsewhere. The second
  // half then sets a bundle whose folder holds no version file.
  HfcMacSetBundle(nullptr);
  EXPECT_EQ("", main.GetVersionString());
  testsupport::CTempFolder bundle;
  HfcMacSetBundle(std::make_shared<CHfcBundle>(bundle.Path()));
  EXPECT_EQ("", main.GetVersionString());
  HfcMacSetBundle(nullptr);
}

TEST_F(MainWindowTest, TheInstrumentsNoticesReachThePanel) {
  main.OnIdleRemoteSynthModeChanged(f.synth.get(), 2);
  EXPECT_EQ(Trace{"mode"}, trace);
  trace.clear();
  main.OnIdleRemoteSynthCurSoundChanged(f.synth.get(), {0, 0});
  main.OnIdleRemoteSynthBankListChanged(f.synth.get(), eModeProgPlay, {0, 0});
  // Each of the two notices updates the LCD first and then the realtime controls.
  EXPECT_EQ((Trace{"lcd", "realtime", "lcd", "realtime"}), trace);
  trace.clear();
  main.OnIdleRemoteSynthAuditionStateChanged(f.synth.get(), true);
  // The start of an audition changes nothing on the panel; its end below does.
  EXPECT_TRUE(trace.empty());
  main.OnIdleRemoteSynthAuditionStateChanged(f.synth.get(), false);
  EXPECT_EQ(Trace{"realtime"}, trace);
  trace.clear();
  main.OnIdleRemoteSynthConnectionStateChanged(f.synth.get(), true, false);
  EXPECT_EQ((Trace{"mode", "logo"}), trace);
  trace.clear();
  main.OnIdleRemoteSynthSeqStateChanged(f.synth.get(), true);
  main.OnIdleRemoteSynthProgOSCModeChanged(f.synth.get(), 1);
  // Two notices but a single entry: just one of them refreshes the LCD.
  EXPECT_EQ(Trace{"lcd"}, trace);
}

TEST_F(MainWindowTest, OnlyTheSoundModesTempoUpdatesTheTempoField) {
  Z52407::ISection* section = nullptr;
  // Yields both the id and, through the pointer, the section that holds it; the notices below need
  // the pair.
  const int32_t tempo = XEUtils::GetTempoParamId(f.synth.get(), &section);
  ASSERT_GE(tempo, 0);
  for (int32_t id : {tempo - 1, tempo, tempo + 1}) {
    SCOPED_TRACE(id);
    trace.clear();
    main.OnIdleSectionParamChanged(section, id);
    // The ids next to the tempo's show that the match is exact: a neighbour gives only the
    // realtime entry, the tempo adds its own after it.
    EXPECT_EQ(id == tempo ? (Trace{"realtime", "tempo"}) : Trace{"realtime"}, trace);
  }
}

}  // namespace
}  // namespace maintest

namespace maintest {
namespace {

// A press on the window while a sound is auditioned, as the window delivers it.
class MainWindowAuditionTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(f.synth->Connect(false, false));
    Tick();
  }
  // The tab control is a local of the test body and already gone here, so the window's pointer to
  // it is cleared before the base class takes anything down.
  void TearDown() override {
    main.SetPanelBrowserTabs(nullptr);
    MainWindowTest::TearDown();
  }
  bool AuditionEndsOnPressAt(int x, int y) {
    // A fresh sound each time: the shared state learns of an ended audition
    // only on a tick.
    Tick();
    // An audition that outlived the previous press is kept. Otherwise the next program is selected
    // to start one; the remainder keeps the number within 0 to 127.
    if (!f.synth->GetAuditionState()) host.data.SetCurrentSound({0, static_cast<uint8_t>(mNextProgram++ % 128)});
    // Without a running audition the press would prove nothing.
    EXPECT_TRUE(f.synth->GetAuditionState());
    host.Click(x, y);
    return !f.synth->GetAuditionState();
  }
  int mNextProgram = 5;
};

TEST_F(MainWindowAuditionTest, APressAboveTheLowerPartOutsideThePanelsBrowserPagesEndsTheAudition) {
  CTabControl tabs;
  // The left and top edges belong to the pages, the right and bottom ones do not: x = 299 is
  // inside and 300 outside. The lower part starts at y = 528, so a press at 527 still ends the
  // audition.
  tabs.mRect = {100, 100, 300, 300};
  main.SetPanelBrowserTabs(&tabs);
  const struct {
    int x, y;
    bool ends;
  } cases[] = {
      {50, 526, true},   {50, 527, true},   {50, 528, false},  {50, 590, false},  // the lower part's edge
      {99, 150, true},   {100, 150, false}, {299, 150, false}, {300, 150, true},  // left and right edges
      {150, 99, true},   {150, 100, false}, {150, 299, false}, {150, 300, true},  // top and bottom edges
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(c.ends, AuditionEndsOnPressAt(c.x, c.y));
  }
}

TEST_F(MainWindowAuditionTest, WithoutBrowserPagesOnThePanelAPressLeavesTheAudition) {
  // With the pages of the test above this point would end the audition, as it lies outside them
  // and above the lower part.
  EXPECT_FALSE(AuditionEndsOnPressAt(50, 50));
}

}  // namespace
}  // namespace maintest

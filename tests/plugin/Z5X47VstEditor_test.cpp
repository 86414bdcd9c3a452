// The plug-in's editor object: the MIDI it queues for the front panel and
// hands over on the idle tick (from any thread, and only while it is
// initialised), the idle timer it leaves to the RTAS wrapper's idle calls,
// the product name, the host parameters it reports, the main layer it
// builds on each open and tears down on each close, with whatever lies above
// it, and the front panel the host's window shows drawn as the open returns.

#include "tests/plugin/EditorObjectFixture.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ScopedEnvironment.h"

#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlKnob.h"
#include "sections/RTCSectionImpl.h"
#include "model/XEUtils.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace editortest;
namespace vst2 = platform::vst2;

std::vector<Midi> Notes(int first, int count) {
  std::vector<Midi> out;
  for (int i = first; i < first + count; ++i) {
    out.push_back({static_cast<uint8_t>(0x90 | (i >> 14 & 0x0F)), static_cast<uint8_t>(i >> 7 & 0x7F),
                   static_cast<uint8_t>(i & 0x7F)});
  }
  return out;
}

bool Push(Z5X47VstEditor* editor, const Midi& m) { return editor->MidiIn(m[0], m[1], m[2]); }

TEST_F(EditorObjectTest, TenEntriesQueuedBeforeATickAllReachTheMainWindowInThatTickInOrder) {
  MakeEditor();
  Open();
  Tick();
  ASSERT_NE(editor->Main(), nullptr);
  editor->Main()->shown.clear();
  for (const Midi& m : Notes(0, 10)) ASSERT_TRUE(Push(editor, m));
  Tick();
  EXPECT_EQ(editor->Main()->shown, Notes(0, 10));
  Tick();
  EXPECT_EQ(editor->Main()->shown, Notes(0, 10));
}

TEST_F(EditorObjectTest, TheRingHolds1024EntriesTheNextIsLostAndTheTickHandsOnTheFirst1024) {
  MakeEditor();
  Open();
  Tick();
  editor->Main()->shown.clear();
  const std::vector<Midi> notes = Notes(0, 1025);
  for (int i = 0; i < 1023; ++i) ASSERT_TRUE(Push(editor, notes[i])) << i;
  EXPECT_TRUE(Push(editor, notes[1023]));   // the 1024th fills the ring
  EXPECT_FALSE(Push(editor, notes[1024]));  // the 1025th is lost
  Tick();
  EXPECT_EQ(editor->Main()->shown, Notes(0, 1024));
  // The tick made room again.
  EXPECT_TRUE(Push(editor, notes[1024]));
  Tick();
  EXPECT_EQ(editor->Main()->shown.back(), notes[1024]);
}

TEST_F(EditorObjectTest, MidiQueuedWhileClosedIsConsumedByATickWithoutAMainWindow) {
  MakeEditor();
  for (const Midi& m : Notes(0, 3)) ASSERT_TRUE(Push(editor, m));
  Tick();  // a host's idle call with the editor closed
  Open();
  Tick();
  EXPECT_TRUE(editor->Main()->shown.empty());
  // What arrives while the editor is closed waits for the first tick after the open.
  Close();
  for (const Midi& m : Notes(3, 2)) ASSERT_TRUE(Push(editor, m));
  Open();
  Tick();
  EXPECT_EQ(editor->Main()->shown, Notes(3, 2));
}

TEST_F(EditorObjectTest, MidiInAnswersFalseBeforeInitializeAndAfterUninitialize) {
  editor = new CTestVstEditor(effect.get(), f.synth.get());
  effect->setEditor(editor);
  EXPECT_FALSE(editor->MidiIn(0x90, 60, 100));
  ASSERT_TRUE(editor->Initialize());
  EXPECT_TRUE(editor->MidiIn(0x90, 60, 100));
  EXPECT_TRUE(editor->Uninitialize());
  EXPECT_FALSE(editor->MidiIn(0x90, 61, 100));
  Tick();  // a tick without the ring shows nothing and breaks nothing
}

TEST_F(EditorObjectTest, OnlyTheRTASWrappersProductStringTurnsTheEditorsOwnIdleTimerOff) {
  struct Case {
    std::optional<std::string> host;
    bool ownTimer;
  };
  const Case cases[] = {
      {"Test EditorRTAS", false}, {"Test Editor", true},  {"Test Editorrtas", true},
      {"Test EditorRTAS ", true}, {"RTAS", true},         {"Test Host", true},
      {std::nullopt, true},  // a host that does not answer leaves the timer on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host.value_or("(no answer)"));
    CEditorTestEffect::sHostProduct = c.host;
    effect = std::make_unique<CEditorTestEffect>();
    MakeEditor();
    OpenByHost();
    EXPECT_EQ(editor->HasIdleTimer(), c.ownTimer);
    // Then the ticks come from the timer, else from the host's idle calls.
    const size_t before = editor->Main()->idles.size();
    f.testTime->Clock().Advance(170'000);  // the timer's first tick, 1/6 s after the open
    platform::RunPending();
    effect->dispatcher(vst2::kEffEditIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(editor->Main()->idles.size(), before + 1);
    Close();
  }
}

TEST_F(EditorObjectTest, TheProductNameIsTheEffectsProductStringReadIntoABoundedBuffer) {
  XEUtils::mProductName.clear();
  MakeEditor();
  EXPECT_EQ(XEUtils::mProductName, "Test Editor");

  // An effect that fills the whole 64 bytes leaves no zero of its own.
  effect = std::make_unique<CEditorTestEffect>();
  effect->product = std::string(80, 'P');
  MakeEditor();
  EXPECT_EQ(XEUtils::mProductName, std::string(64, 'P'));

  // One that does not answer leaves the name as it was.
  effect = std::make_unique<CEditorTestEffect>();
  effect->product.reset();
  MakeEditor();
  EXPECT_EQ(XEUtils::mProductName, std::string(64, 'P'));
}

TEST_F(EditorObjectTest, ItIsAsLargeAsTheMainWindowsPictureFromItsStart) {
  MakeEditor();
  vst2::ERect* rect = nullptr;
  ASSERT_EQ(effect->dispatcher(vst2::kEffEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(rect->right - rect->left, 812);
  EXPECT_EQ(rect->bottom - rect->top, 600);
  long w = 0, h = 0;
  editor->GetDefaultWindowSize(&w, &h);
  EXPECT_EQ(w, 812);
  EXPECT_EQ(h, 600);
}

TEST_F(EditorObjectTest, EachOpenBuildsANewMainLayerAndEachCloseDestroysItWithEveryLayerAboveIt) {
  MakeEditor();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Open();
    ASSERT_NE(editor->Main(), nullptr);
    EXPECT_EQ(editor->mainLayersMade, round);
    EXPECT_EQ(editor->GetLayerByIndex(0), editor->Main());
    EXPECT_TRUE(editor->Main()->IsVisible());
    // The main layer with the pages of its mode tabs that are on show, which
    // the open makes.
    Tick();
    const int mainLayers = editor->GetLayerCount();
    EXPECT_GT(mainLayers, 1);
    // A page left over the main window, as a modal browser leaves its layers.
    auto* above = new XELayerBase;
    ASSERT_TRUE(above->Create(100, 100, 50, 40, editor));
    above->Show(false);
    Tick();
    EXPECT_EQ(editor->GetLayerCount(), mainLayers + 1);
    Close();
    EXPECT_EQ(editor->GetMainLayer(), nullptr);
    EXPECT_EQ(editor->GetLayerCount(), 0);
  }
}

TEST_F(EditorObjectTest, AnAboutBoxOpenAtTheCloseGoesWithTheMainLayerOnce) {
  MakeEditor();
  Open();
  Tick();
  // The main layer with the pages of its mode tabs.
  const int mainLayers = editor->GetLayerCount();
  editor->Main()->OpenAbout();
  Tick();
  ASSERT_NE(editor->Main()->GetAboutLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), mainLayers + 1);
  Close();
  EXPECT_EQ(editor->GetLayerCount(), 0);
  // The next open starts without it.
  Open();
  Tick();
  EXPECT_EQ(editor->Main()->GetAboutLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), mainLayers);
}

TEST_F(EditorObjectTest, AMainLayerThatCannotBeMadeIsReportedAndLeavesNothingBehind) {
  MakeEditor();
  editor->mainCreateOk = false;
  Open();
  EXPECT_FALSE(editor->IsOpened());
  EXPECT_EQ(editor->GetMainLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), 0);
  Tick();
  Close();
  // The next open that succeeds shows the panel.
  editor->mainCreateOk = true;
  Open();
  EXPECT_TRUE(editor->IsOpened());
  EXPECT_NE(editor->GetMainLayer(), nullptr);
}

TEST_F(EditorObjectTest, EveryShownLayerIsIdledWithTheTimeSinceTheLastTickAndAHiddenOneNot) {
  MakeEditor();
  Open();
  Tick(16);
  Tick(16);
  ASSERT_GE(editor->Main()->idles.size(), 2u);
  EXPECT_EQ(editor->Main()->idles.back(), 16u);
  Tick(40);
  EXPECT_EQ(editor->Main()->idles.back(), 40u);
  const size_t idled = editor->Main()->idles.size();
  editor->Main()->Hide(false);
  Tick(16);
  EXPECT_EQ(editor->Main()->idles.size(), idled);
  editor->Main()->Show(false);
  Tick(20);
  // The time is the tick's own, whoever was idled in the one before.
  EXPECT_EQ(editor->Main()->idles.back(), 20u);
}

struct CNotedParams : CParamListener {
  void OnSetParameter(long index, float value) override { calls.push_back({index, value}); }
  std::vector<std::pair<long, float>> calls;
};

TEST_F(EditorObjectTest, MarkedHostParametersReachEveryListenerOnTheNextTickOnce) {
  MakeEditor();
  CNotedParams a, b;
  EXPECT_FALSE(editor->AddParamListener(nullptr));
  EXPECT_TRUE(editor->AddParamListener(&a));
  EXPECT_TRUE(editor->AddParamListener(&b));
  EXPECT_TRUE(editor->AddParamListener(&a));  // twice: told twice
  editor->MarkParamChanged(2);
  editor->MarkParamChanged(4);  // beyond the four reported ones
  editor->MarkParamChanged(-1);
  Tick();
  using Calls = std::vector<std::pair<long, float>>;
  EXPECT_EQ(a.calls, (Calls{{2, 0.25f}, {2, 0.25f}}));
  EXPECT_EQ(b.calls, (Calls{{2, 0.25f}}));
  Tick();
  EXPECT_EQ(b.calls.size(), 1u);

  // Removing one of the two entries leaves the other; null and an absent
  // listener change nothing.
  editor->RemoveParamListener(&a);
  editor->RemoveParamListener(nullptr);
  CNotedParams absent;
  editor->RemoveParamListener(&absent);
  a.calls.clear();
  b.calls.clear();
  editor->MarkAllParamsChanged();
  editor->MarkParamChanged(1);
  Tick();
  const Calls all = {{0, 0.0f}, {1, 0.125f}, {2, 0.25f}, {3, 0.375f}};
  EXPECT_EQ(a.calls, all);
  EXPECT_EQ(b.calls, all);
  Tick();
  EXPECT_EQ(a.calls, all);  // every mark went with the report of all
}

TEST_F(EditorObjectTest, TheHostsKnobModeLeavesTheEditorsKnobModeAlone) {
  MakeEditor();
  const int before = CHfcControl::sm_iGlobalKnobMode;
  const int other = before == vst2::kKnobModeLinear ? vst2::kKnobModeCircular : vst2::kKnobModeLinear;
  EXPECT_EQ(effect->dispatcher(vst2::kEffSetEditKnobMode, 0, other, nullptr, 0), 0);
  EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, before);
}

TEST_F(EditorObjectTest, TheEffectDeletedWithTheEditorOpenTakesTheWindowDownFirst) {
  MakeEditor();
  Open();
  Tick();
  editor->MidiIn(0x90, 60, 1);
  effect.reset();  // the host never closed the editor
}

// Threads of the plug-in (its worker, the instrument's receive path) push
// while the window ticks: every entry that was taken reaches the main
// window once, each thread's in its order.
TEST_F(EditorObjectTest, MidiFromOtherThreadsReachesTheMainWindowInEachThreadsOrder) {
  MakeEditor();
  Open();
  Tick();
  editor->Main()->shown.clear();
  constexpr int kThreads = 4, kEach = 300;
  std::atomic<int> taken[kThreads] = {};
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const Midi m = {static_cast<uint8_t>(0x90 | t), static_cast<uint8_t>(i >> 7), static_cast<uint8_t>(i & 0x7F)};
        if (Push(editor, m)) ++taken[t];
      }
      --running;
    });
  }
  while (running.load() > 0) Tick(1);
  for (std::thread& thread : threads) thread.join();
  Tick(1);
  int next[kThreads] = {};
  int total = 0;
  for (const Midi& m : editor->Main()->shown) {
    const int t = m[0] & 0x0F;
    ASSERT_LT(t, kThreads);
    const int i = m[1] << 7 | m[2];
    EXPECT_GE(i, next[t]) << "thread " << t;
    next[t] = i + 1;
    ++total;
  }
  EXPECT_EQ(total, taken[0] + taken[1] + taken[2] + taken[3]);
  EXPECT_GT(total, 0);
}

// The effect's last threads may still push while it uninitialises the
// editor: they meet either the ring or no ring, never a freed one.
TEST_F(EditorObjectTest, PushesRacingUninitializeMeetTheRingOrNone) {
  MakeEditor();
  std::atomic<bool> stop{false};
  std::atomic<int> refusedAfter{0};
  std::atomic<bool> gone{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        const bool wasGone = gone.load();
        if (!editor->MidiIn(0xB0, 1, 2) && wasGone) ++refusedAfter;
      }
    });
  }
  Tick();
  editor->Uninitialize();
  gone = true;
  EXPECT_TRUE(testsupport::SpinUntil([&] { return refusedAfter.load() >= 30; }, "30 calls refused after the editor went"));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  Tick();
}

// The editor at rest (its timer stopped), the instrument changes something
// on its panel: the front panel shows it within one tick at full rate, as a
// notice or the instrument's MIDI wakes the editor.
TEST_F(EditorObjectTest, AChangeOnTheInstrumentWhileTheEditorRestsShowsWithinOneFastTick) {
  ASSERT_TRUE(f.synth->Connect(false, false));
  MakeEditor();
  ASSERT_EQ(OpenByHost(), 1);
  ASSERT_TRUE(editor->HasIdleTimer());
  constexpr uint64_t kFastTickMicros = 1'000'000 / 60 + 1;
  const auto pass = [this](uint64_t micros) {
    f.testTime->Clock().Advance(micros);
    platform::RunPending();
  };
  const auto rest = [&] {
    for (int i = 0; i < 1000 && !editor->IsIdleStopped(); ++i) pass(kFastTickMicros);
    return editor->IsIdleStopped();
  };
  auto* main = editor->GetMainLayer();
  Z52407::ISection& rtc = *f.synth->GetRealtimeControl();
  SParamDesc desc{};
  ASSERT_TRUE(rtc.GetParamDesc(Z52407::rtc::kKnobA, &desc));
  const int32_t cutoff = rtc.GetParamI(Z52407::rtc::kKnobA) == 100 ? 20 : 100;
  struct SCase {
    const char* name;
    std::function<void()> change;
    std::function<bool()> arrived;  // the instrument object has it
    std::function<bool()> shown;    // the front panel shows it
  };
  const SCase cases[] = {
      {"the cutoff knob turned: its controller, on the receive thread",
       [&] {
         f.instrument->PanelSend({0xB0, static_cast<uint8_t>(Z52407::rtc::RTCKNOBTABLE_PAGEA_CC[0]),
                                  static_cast<uint8_t>(cutoff)});
       },
       [&] { return rtc.GetParamI(Z52407::rtc::kKnobA) == cutoff; },
       [&] {
         auto* knob = dynamic_cast<CHfcCtrlKnob*>(main->GetControlById(Z52407BackgroundLayer::kRealtimeKnobFirstId, 0));
         return knob && knob->GetIntValue() == cutoff - desc.min;
       }},
      {"the mode changed: a notice without MIDI",
       [&] { f.instrument->PanelModeChange(eModeGlobal); },
       [&] { return f.synth->GetMode() == eModeGlobal; },
       [&] { return main->GetGUIMode() == Z52407BackgroundLayer::kGUIGlobal; }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rest()) << "the editor at rest";
    ASSERT_FALSE(c.shown());
    // The test's clock stands still until the instrument object has it.
    c.change();
    ASSERT_TRUE(f.Pump(c.arrived, c.name));
    pass(kFastTickMicros);
    EXPECT_TRUE(c.shown()) << "shown within one tick";
  }
  Close();
}

// The editor object in a host's window on a virtual display of the test's
// own, as the plug-in opens it: its view is a child window on the display.
class CEditorOnX11 : public CTestVstEditor {
public:
  using CTestVstEditor::CTestVstEditor;

protected:
  std::unique_ptr<platform::IWindowHost> CreateView(void* hostWindow, int w, int h) override {
    return CHfcVstEditor::CreateView(hostWindow, w, h);
  }
};

// The host opens the editor: when the call returns, the X server has the
// front panel drawn whole in the host's window, before any tick of the
// editor's timer or idle call of the host (nothing runs the loop here), and
// the ticks that follow have nothing of it left to draw.
TEST_F(EditorObjectTest, TheHostsWindowShowsTheWholeFrontPanelAsTheOpenReturns) {
  constexpr int kW = 812, kH = 600;
  testsupport::CHostDisplay display(kW + 50, kH + 50);
  if (!display.Ok()) GTEST_SKIP() << display.Why();
  testsupport::CScopedEnvironment environment;
  environment.Set("DISPLAY", display.Name());
  const testsupport::SRgbImage reference =
      testsupport::ReadPngRgb(PV_BUNDLE_DIR "/Contents/Resources/Background_Base.png");
  ASSERT_EQ(reference.width, kW);
  ASSERT_TRUE(f.synth->Connect(false, false));
  editor = new CEditorOnX11(effect.get(), f.synth.get());
  ASSERT_TRUE(editor->Initialize());
  const uint64_t host = display.MakeWindow(0, 0, kW, kH);
  ASSERT_EQ(effect->dispatcher(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(host)), 0),
            1);
  ASSERT_TRUE(editor->HasIdleTimer());
  // What the editor drew, as the display shows it.
  const auto drawn = [&] {
    const platform::SPixelBuffer surface = editor->GetNativeWindow()->Surface();
    testsupport::SRgbImage image{kW, kH, {}};
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) image.pixels.push_back(surface.pixels[y * surface.rowBytes / 4 + x] & 0xFFFFFF);
    }
    return image;
  };
  const testsupport::SRgbImage atOpen = drawn();
  EXPECT_GT(testsupport::FrameMatch(atOpen, 0, 0, reference), 0.9) << "the editor drew the front panel";
  EXPECT_TRUE(testsupport::SpinUntil([&] { return display.Shown(host, kW, kH).pixels == atOpen.pixels; },
                                     "the display to show what the editor drew at its open"));
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_TRUE(drawn().pixels == atOpen.pixels) << "the ticks after the open drew the panel anew";
  Close();
}

}  // namespace

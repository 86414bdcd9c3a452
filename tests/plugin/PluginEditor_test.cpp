// The plug-in's editor opened by the test host on a virtual display of the
// test's own, as a VST host opens it: the host asks for the editor's size,
// hands its window's id over, sends idle calls as hosts do, and closes it, or
// closes the whole effect with the editor still open; and the user plays the
// front panel's keyboard with the pointer while the instrument plays back;
// clicks show at once while the plug-in connects and receives everything; the
// progress of the host's song sent in the background shows in the editor;
// an instrument that answered nothing at first is found when the editor
// opens; a knob turned on the panel before the instrument came reaches it in
// place of the host's older value.

#include "model/RemoteSynthLayout.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/plugin/EditorOnX11Fixture.h"
#include "tests/plugin/HostKnob.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/ThreadSanitizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using editortest::PluginEditorOnX11;
using editortest::kPanelW;
using editortest::kPanelH;
using editortest::kKeyboardLeft;
using editortest::kKeyboardBottom;
using editortest::kLowestNote;
using namespace platform::vst2;
using testsupport::CPluginInstance;
using editortest::kKeyboardTop;
using testsupport::Eventually;

// The switch that hands the realtime knobs to the external controls and
// back: each click lights or darkens it. The place that shows it, with the
// page switches above it, which follow it.
constexpr int kExtCtrlSwitchX = 50, kExtCtrlSwitchY = 72;
constexpr int kRealtimeSwitchesLeft = 30, kRealtimeSwitchesTop = 8, kRealtimeSwitchesW = 44, kRealtimeSwitchesH = 78;
// Where the progress of an exchange with the instrument shows.
constexpr int kProgressLeft = 246, kProgressTop = 290, kProgressW = 320, kProgressH = 64;
// Inside the LCD's program number.
constexpr int kProgramNumberX = 485, kProgramNumberY = 35;
// Inside the fourth realtime knob.
constexpr int kFourthKnobX = 297 + 16, kFourthKnobY = 23 + 16;

// The panel veiled, and over its middle an inert instance's notice: a box in
// the colour of the panel's other notices, with light text in it.
bool ShowsInertNotice(const testsupport::SRgbImage& shown) {
  if (shown.width < kPanelW || shown.height < kPanelH) return false;
  int box = 0, text = 0;
  for (int y = kPanelH / 2 - 40; y < kPanelH / 2 + 40; ++y) {
    for (int x = kPanelW / 2 - 200; x < kPanelW / 2 + 200; ++x) {
      const uint32_t p = shown.At(x, y);
      box += p == 0x202430;
      text += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }
  }
  return box > 10000 && text > 1000;
}

// The box of an exchange's progress, framed in the notices' frame colour.
bool ShowsProgressBox(const testsupport::SRgbImage& shown) {
  if (shown.width < kProgressLeft + kProgressW || shown.height < kProgressTop + kProgressH) return false;
  int framed = 0;
  for (int x = kProgressLeft; x < kProgressLeft + kProgressW; ++x) {
    framed += shown.At(x, kProgressTop) == 0x8890A0;
    framed += shown.At(x, kProgressTop + kProgressH - 1) == 0x8890A0;
  }
  return framed > kProgressW;
}

TEST_F(PluginEditorOnX11, TheHostsWindowShowsTheFrontPanelAndEachCloseTakesItAway) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_NE(effect.effect->flags & kFlagHasEditor, 0);
  ERect* rect = nullptr;
  ASSERT_EQ(effect.Send(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_EQ(rect->right - rect->left, kPanelW);
  ASSERT_EQ(rect->bottom - rect->top, kPanelH);
  const uint64_t host = display.MakeWindow(20, 30, kPanelW, kPanelH);
  EXPECT_EQ(display.ChildCount(host), 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    OpenEditor(effect, host);
    EXPECT_TRUE(PanelShown(effect, host));
    effect.Send(kEffEditClose);
    EXPECT_EQ(display.ChildCount(host), 0);
  }
}

TEST_F(PluginEditorOnX11, ClosingTheEffectWithTheEditorOpenTakesTheEditorAwayFirst) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  effect.Close();  // no editor close before
  EXPECT_EQ(display.ChildCount(host), 0);
}

// A press on the keyboard's lowest key plays it on the instrument; what the
// instrument plays shows on the keyboard, and goes again with its note-off.
TEST_F(PluginEditorOnX11, TheKeyboardPlaysTheInstrumentAndShowsWhatItPlays) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));

  display.MovePointer(kKeyboardLeft + 4, kKeyboardBottom - 10);
  display.Button(true);
  display.Button(false);
  const auto played = [&](uint8_t status) {
    for (const auto& m : instrument.Received()) {
      if (m.size() == 3 && (m[0] & 0xF0) == status && m[1] == kLowestNote) return true;
    }
    return false;
  };
  EXPECT_TRUE(Shows(effect, [&] { return played(0x90) && played(0x80); }));

  const std::vector<uint32_t> untouched = Keyboard(host);
  instrument.PanelSend({0x90, 60, 100});
  EXPECT_TRUE(Shows(effect, [&] { return Keyboard(host) != untouched; }));
  instrument.PanelSend({0x80, 60, 0});
  EXPECT_TRUE(Shows(effect, [&] { return Keyboard(host) == untouched; }));
  effect.Send(kEffEditClose);
}

// From the editor's opening, which starts the connection, to the end of the
// synchronisation (the whole receive), a click on the realtime knobs'
// external-control switch shows on the display within moments: the connection's pauses and its
// transfers never hold the window up. Figures: each click's time until the
// display showed it.
TEST_F(PluginEditorOnX11, ClicksShowAtOnceWhileThePlugInConnectsAndReceivesEverything) {
  using Clock = std::chrono::steady_clock;
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect.Send(kEffSetBlockSize, 0, 64);
  effect.Send(kEffMainsChanged, 0, 1);
  const auto switches = [&] {
    return display.Shown(host, kRealtimeSwitchesLeft, kRealtimeSwitchesTop, kRealtimeSwitchesW, kRealtimeSwitchesH)
        .pixels;
  };
  display.MovePointer(kExtCtrlSwitchX, kExtCtrlSwitchY);
  std::vector<double> latencies;
  bool connected = false;
  // The switch's state belongs to the program: a program received in the
  // same moment may put it back before the click was drawn. One such click
  // is no fault; the next must show.
  int undone = 0;
  // A few clicks more once connected, in case the end was close.
  for (int round = 0, after = 0; round < 2000 && after < 3; ++round) {
    const std::vector<uint32_t> before = switches();
    const auto clicked = Clock::now();
    display.Button(true);
    display.Button(false);
    // Polled as fast as the display answers, with the host's idle calls at
    // its user interface's pace.
    auto idled = clicked;
    bool shown = false;
    while (!shown && Clock::now() - clicked < std::chrono::seconds(3)) {
      if (Clock::now() - idled >= std::chrono::milliseconds(16)) {
        effect.Send(kEffEditIdle);
        idled = Clock::now();
      }
      shown = switches() != before;
    }
    if (!shown) {
      ASSERT_LT(++undone, 2) << "round " << round << ": two clicks did not show";
      continue;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    connected = connected || ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    after += connected ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(37));
  }
  EXPECT_TRUE(connected);
  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  std::fprintf(stderr, "%zu clicks while connecting: median %.1f ms, 90th %.1f ms, slowest %.1f ms\n",
               sorted.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], sorted.back());
  // With room for a loaded machine (and ThreadSanitizer's slow drawing):
  // the connection's longest pause alone lasts four seconds.
  EXPECT_LT(sorted.back(), testsupport::kUnderThreadSanitizer ? 3000.0 : 2000.0);
  effect.Send(kEffEditClose);
}

// The host hands the song over while the editor is open: its transmission
// runs in the background with its progress on the panel, which goes again
// once the song is sent.
TEST_F(PluginEditorOnX11, TheProgressOfTheSongSentInTheBackgroundShowsOnThePanel) {
  ASSERT_TRUE(testsupport::StoreShortSong(true));
  using Z52407::layout::kDrumKitBytes;
  using Z52407::layout::kDrumKitOffset;
  using Z52407::layout::kDrumKitSize;
  // The instrument's song, read by an instance before; then its drum kits
  // change while no instance is there, so that it lacks the song's kits and
  // nothing else, and what the panel shows stays.
  CSimulatedInstrument instrument;
  instrument.FillImage(50);
  std::string song;
  {
    CPluginInstance source(Open());
    ASSERT_NE(source.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(source, instrument));
    song = source.Chunk(false);
  }
  ASSERT_FALSE(song.empty());
  const CSimulatedInstrument::Bytes kits = instrument.ReadImage(kDrumKitOffset, kDrumKitBytes);
  instrument.WriteImage(kDrumKitOffset, instrument.ReadImage(kDrumKitOffset + kDrumKitSize, kDrumKitBytes - kDrumKitSize));
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  // Another key than the first instance's: its note tells this one's
  // connection has ended.
  Resume(effect);
  ASSERT_TRUE(PlayUntilHeard(effect, instrument, 2));
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  const auto progress = [&] { return display.Shown(host, kProgressLeft, kProgressTop, kProgressW, kProgressH).pixels; };
  const std::vector<uint32_t> quiet = progress();

  EXPECT_EQ(effect.Send(kEffSetChunk, 0, static_cast<intptr_t>(song.size()), song.data()), 1);
  EXPECT_TRUE(Shows(effect, [&] { return progress() != quiet; }));
  EXPECT_TRUE(Shows(effect, [&] { return progress() == quiet; }));
  EXPECT_EQ(instrument.ReadImage(kDrumKitOffset, kDrumKitBytes), kits);
  effect.Send(kEffEditClose);
}

// Under a window manager, which puts the keyboard's focus on the host's
// window whenever the user clicks into it, and with a host that does the
// same: a double click on the LCD's program number, "012" and Return select
// program 12 on the instrument.
TEST_F(PluginEditorOnX11, UnderAWindowManagerATypedProgramNumberReachesTheInstrument) {
  if (!display.StartWindowManager()) GTEST_SKIP() << display.Why();
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const uint64_t host = display.MakeWindow(40, 40, kPanelW, kPanelH);
  ASSERT_NE(host, 0u);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  const auto idle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      effect.Send(kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  };
  const auto programChange = [&](uint8_t program) {
    for (const auto& m : instrument.Received()) {
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0 && m[1] == program) return true;
    }
    return false;
  };
  ASSERT_FALSE(programChange(12));
  // The editor sees the first click before the second comes, as a user's
  // clicks come; the window manager focuses the host's window on each.
  display.DoubleClickIn(host, kProgramNumberX, kProgramNumberY, [&] { idle(2); });
  idle(5);  // the user's hand goes from the mouse to the keys
  display.Focus(host);
  idle(2);
  display.Type("012\n");
  EXPECT_TRUE(Shows(effect, [&] { return programChange(12); }, 10));
  effect.Send(kEffEditClose);
}

}  // namespace

// An instrument that answers nothing when the host starts (switched on late,
// behind a MIDI interface whose port is there all along): no notice of the
// MIDI system says when it answers. The first attempt's failure is said on
// standard error, and the editor's opening looks again, with no suspend.
TEST_F(PluginEditorOnX11, AnInstrumentSilentAtFirstIsFoundWhenTheEditorOpens) {
  CSimulatedInstrument instrument;
  instrument.SetSilent(true);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  {
    testsupport::CCapturedStandardError error;
    Resume(effect);
    const bool said =
        Eventually([&] { return error.SoFar().find("no instrument connected") != std::string::npos; }, 60);
    const std::string text = error.Text();
    ASSERT_TRUE(said) << "the first attempt's failure on standard error; it said: " << text;
    EXPECT_NE(text.find("looks for it again when a MIDI port appears, when the host resumes it and each time its "
                        "editor opens"),
              std::string::npos)
        << text;
  }
  instrument.SetSilent(false);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  testsupport::CCapturedStandardError error;
  OpenEditor(effect, host);
  // The host's idle calls go on meanwhile, as its window's do.
  const bool found = Eventually(
      [&] {
        effect.Send(kEffEditIdle);
        Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
        return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
      },
      60);
  const std::string said = error.Text();
  EXPECT_TRUE(found) << "the instrument found once the editor opened";
  EXPECT_NE(said.find("connected to the instrument (MIDI in \"pocketVERSAL:MIDI OUT\", out \"pocketVERSAL:MIDI IN\")"),
            std::string::npos)
      << said;
  effect.Send(kEffEditClose);
}

// Without the instrument the host sets the fourth realtime knob, then the
// user turns that knob on the panel, which tells the host its new value.
// Once the instrument comes it receives the user's value, never the host's
// older one it replaced.
TEST_F(PluginEditorOnX11, AKnobTurnedOnThePanelBeforeTheInstrumentComesReplacesTheHostsValue) {
  using testsupport::kHostKnob;
  constexpr uint8_t kHostsValue = 100;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  {
    testsupport::CCapturedStandardError error;
    Resume(effect);
    ASSERT_TRUE(Eventually([&] { return error.SoFar().find("no instrument connected") != std::string::npos; }, 60))
        << "the first attempt's failure on standard error";
  }
  effect.effect->setParameter(effect.effect, kHostKnob, testsupport::HostKnobValue(kHostsValue));
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(effect, host);
  ASSERT_TRUE(PanelShown(effect, host));
  // The user drags the knob up.
  display.MovePointer(kFourthKnobX, kFourthKnobY);
  display.Button(true);
  for (int up = 1; up <= 10; ++up) display.MovePointer(kFourthKnobX, kFourthKnobY - up);
  display.Button(false);
  long turned = kHostsValue;
  ASSERT_TRUE(Shows(effect, [&] {
    turned = std::lround(effect.effect->getParameter(effect.effect, kHostKnob) * 127.0f);
    return turned > kHostsValue;
  })) << "the knob turned on the panel to reach the host's parameter";
  const auto userValue = static_cast<uint8_t>(turned);
  // The knob's controllers the instrument received, whatever their value.
  const auto knobControllers = [](const CSimulatedInstrument& instrument) {
    const auto received = instrument.Received();
    return static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const auto& m) {
      return m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == testsupport::kHostKnobController;
    }));
  };
  CSimulatedInstrument instrument;
  ASSERT_TRUE(Shows(effect, [&] { return knobControllers(instrument) > 0; }, 20))
      << "the knob's value to reach the instrument once it came";
  EXPECT_EQ(testsupport::HostKnobControllers(instrument, userValue), knobControllers(instrument))
      << "the user's value is " << int{userValue};
  EXPECT_EQ(testsupport::HostKnobControllers(instrument, kHostsValue), 0u) << "the host's older value was sent";
  effect.Send(kEffEditClose);
}

// A second track's instance finds the instrument taken: its editor opens at
// the panel's size and says over the panel why it does nothing, in the look
// of the panel's other notices. Once the first is closed it becomes live by
// itself, the notice goes and the panel shows whole.
TEST_F(PluginEditorOnX11, AnInertInstancesEditorSaysWhyOverThePanelUntilItBecomesLive) {
  CSimulatedInstrument instrument;
  auto first = std::make_unique<CPluginInstance>(Open());
  ASSERT_NE(first->effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(*first, instrument));
  CPluginInstance second(Open());
  ASSERT_NE(second.effect, nullptr);
  Resume(second);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  OpenEditor(second, host);
  // What the display shows, the host's idle calls going on, until the
  // condition holds of it or a minute of real time has passed.
  testsupport::SRgbImage shown;
  const auto showsWithinAMinute = [&](const std::function<bool()>& done) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
      second.Send(kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      shown = display.Shown(host, kPanelW, kPanelH);
      if (done()) return true;
    } while (std::chrono::steady_clock::now() < bound);
    return false;
  };
  const auto noticeShown = [&] { return display.ChildCount(host) == 1 && ShowsInertNotice(shown); };
  const bool said = showsWithinAMinute(noticeShown);
  testsupport::WritePngRgb("inert_panel.png", shown);
  ASSERT_TRUE(said) << "the inert notice over the panel (the display's picture: inert_panel.png)";
  first.reset();
  EXPECT_TRUE(showsWithinAMinute([&] {
    return !noticeShown() && testsupport::FrameMatch(shown, 0, 0, reference) > 0.9;
  })) << "the panel whole once the instance is live";
  EXPECT_TRUE(PlayUntilHeard(second, instrument, 2)) << "the instance, live, to reach the instrument";
  second.Send(kEffEditClose);
}

// The instance that talks to the instrument searches for it while a second
// track's editor is open: the progress of that search is the other
// instance's, and the inert one's panel shows its own notice alone.
TEST_F(PluginEditorOnX11, AnInertInstancesEditorShowsNotTheLiveInstancesSearch) {
  CSimulatedInstrument instrument;
  // Unanswered, the first instance's search lasts while the panels are looked at.
  instrument.SetSilent(true);
  testsupport::CCapturedStandardError error;
  CPluginInstance first(Open());
  ASSERT_NE(first.effect, nullptr);
  Resume(first);
  CPluginInstance second(Open());
  ASSERT_NE(second.effect, nullptr);
  Resume(second);
  const uint64_t host = display.MakeWindow(0, 0, kPanelW, kPanelH);
  // The live instance's panel shows its search, before and after the inert
  // one's is looked at.
  const auto liveShowsSearch = [&] {
    OpenEditor(first, host);
    const bool shown = Shows(first, [&] { return ShowsProgressBox(display.Shown(host, kPanelW, kPanelH)); }, 30);
    first.Send(kEffEditClose);
    return shown;
  };
  ASSERT_TRUE(liveShowsSearch()) << "the search's progress on the live instance's panel";
  OpenEditor(second, host);
  testsupport::SRgbImage shown;
  ASSERT_TRUE(Shows(second, [&] {
    shown = display.Shown(host, kPanelW, kPanelH);
    return ShowsInertNotice(shown) || ShowsProgressBox(shown);
  }, 60)) << "the inert instance's panel";
  // The host's idle calls go on for a while: each tick may bring the box.
  for (int tick = 0; tick < 25 && !ShowsProgressBox(shown); ++tick) {
    second.Send(kEffEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    shown = display.Shown(host, kPanelW, kPanelH);
  }
  testsupport::WritePngRgb("inert_panel_during_search.png", shown);
  EXPECT_FALSE(ShowsProgressBox(shown)) << "the other instance's search over the inert notice "
                                           "(the display's picture: inert_panel_during_search.png)";
  EXPECT_TRUE(ShowsInertNotice(shown)) << "the inert notice (inert_panel_during_search.png)";
  second.Send(kEffEditClose);
  EXPECT_TRUE(liveShowsSearch()) << "the search still running after the inert panel was looked at";
  // The search ends unanswered before the instances close.
  EXPECT_TRUE(Eventually([&] { return error.SoFar().find("no instrument connected") != std::string::npos; }, 60));
}

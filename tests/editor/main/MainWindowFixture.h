/*
 * Runs BackgroundLayer as a live window and records what it asks of the panel. CTestMainWindow
 * replaces the panel's operations: some push a line into a Trace, others are empty or return a
 * fixed answer. MainWindowTest owns that Trace together with the instrument, the window host and
 * the effect, and passes their addresses to the window. A test changes the instrument or the
 * window's state, calls Tick, and then compares the Trace with the lines it expects in order.
 */
#pragma once
// A main window over the real remote-instrument object and the simulated
// instrument, in an offscreen editor window of its size: a small concrete
// window that supplies the panel's operations by noting each call, and the
// editor's idle tick (the main layer, then the About box when one is shown).

#include <gtest/gtest.h>

#include "editor/main/AboutLayer.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/shell/ModalLayer.h"
#include "platform/AudioEffectX.h"
#include "platform/RunLoop.h"
#include "tests/editor/main/ProgramArtCache.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace maintest {

using Trace = std::vector<std::string>;

// Gives the window a product name chosen by the test. The host callback is null, so unlike the
// effect in PanelFixture.h it records no host calls.
class CTestEffect : public AudioEffectX {
public:
  explicit CTestEffect(std::string product) : AudioEffectX(nullptr, 1, 8), mProduct(std::move(product)) {}
  void processReplacing(float**, float**, int32_t) override {}
  bool getProductString(char* text) override {
    // strncpy writes no end mark when the name has 63 characters or more, so the next line sets
    // it. The caller's buffer must hold 64 bytes, as all of them are written.
    std::strncpy(text, mProduct.c_str(), 63);
    text[63] = 0;
    return true;
  }

private:
  std::string mProduct;
};

class CTestMainWindow : public BackgroundLayer {
public:
  CTestMainWindow(AudioEffect* effect, Z52407::IRemoteSynth* synth, Trace* trace)
      : BackgroundLayer(effect, synth), mTrace(trace) {}

  // Names XESynthLayer and not BackgroundLayer, so any creation step BackgroundLayer has of its
  // own is passed over. OnDestroy goes the same way to match.
  bool OnCreate() override { return XESynthLayer::OnCreate(); }
  bool OnDestroy() override { return XESynthLayer::OnDestroy(); }
  void OnHfcCtrlIntValueChanged(CHfcControl*, int) override {}
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) override {}
  void OnMidiIn(unsigned char, unsigned char, unsigned char) override {}
  // The note is off by default because SetUp asks for a whole redraw on the first tick, which
  // would otherwise put a line into each test's trace. The real refresh runs either way.
  void OnRefresh() override {
    if (mNoteRefresh) Note("refresh");
    BackgroundLayer::OnRefresh();
  }

  void OpenRedBrowser(int kind, eMode mode, int paramId) override { Note("red", kind, mode, paramId); }
  void OpenParamBrowser(int kind, eMode mode, int paramId) override { Note("param", kind, mode, paramId); }
  void OpenWriteBrowser() override { Note("write"); }
  // From here to the key setup browsers nothing is noted, so a trace cannot show that one of these
  // was opened.
  void OpenRenameBrowser(int) override {}
  void OpenCopyOSCBrowser() override {}
  void OpenCopyLFOBrowser() override {}
  void OpenCopyEGBrowser() override {}
  void OpenCopyIFXBrowser() override {}
  void OpenSwapIFXBrowser() override {}
  void OpenCopyMFXBrowser() override {}
  void OpenCopyARPBrowser() override {}
  void OpenCopyArpPatternBrowser() override {}
  void OpenCopyDKITBrowser() override {}
  void OpenCopyScaleBrowser() override {}
  void OpenResetCCAsgnBrowser() override {}
  void OpenCopyFromSongBrowser() override {}
  void OpenCopyFromCombiBrowser() override {}
  void OpenCopyFromProgramBrowser() override {}
  void OpenInitializeStepsBrowser() override {}
  void OpenCopyStepBrowser() override {}
  void OpenRotateStepBrowser() override {}
  void OpenDKitCopyKeySetupBrowser() override {}
  void OpenDKitSwapKeySetupBrowser() override {}
  // Lets go of the pointer without deleting the layer, so a layer handed in through
  // SetModalBrowser still belongs to the test.
  void CloseModalBrowser() override {
    Note("close browser");
    mModalBrowser = nullptr;
  }
  // The real box is opened after the note, which is why Tick has an About layer to drive.
  void OpenAbout() override {
    Note("about");
    BackgroundLayer::OpenAbout();
  }

  bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) override { return false; }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) override { return false; }
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) override { return false; }
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) override { return false; }
  bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) override { return false; }
  void OnHfcCtrlBeginEdit(CHfcControl*) override {}
  void OnHfcCtrlEndEdit(CHfcControl*) override {}

  // Stays 2 whatever happens, as OnGUIModeChanged below stores nothing.
  int GetGUIMode() override { return 2; }
  void OnGUIModeChanged(int) override {}
  void OnUtilitySwitch() override {}
  void UpdateMainLCD() override { Note("lcd"); }
  void UpdateSoundDisplay() override {}
  void UpdateTempoEdit() override { Note("tempo"); }
  void UpdateSoundDisplaySeqRunning() override {}
  void UpdateRealtimeControllers() override { Note("realtime"); }
  void UpdateTrackShiftSwitch() override {}
  void UpdateLogoSwitches() override { Note("logo"); }
  void OnModeChanged() override { Note("mode"); }
  void SelectEditTabPage(int, int, int) override {}
  void TrackShift(int) override {}
  void SetAutomation(int) override {}

  // Each of these creation steps reports success without building a control, so a test must not
  // expect to find the panel's controls in this window.
  bool CreateMainPanel() override { return true; }
  bool CreateMainLCD() override { return true; }
  bool CreateModeSelectSwitches() override { return true; }
  bool CreateRTKnobSelectSwitches() override { return true; }
  bool CreateRealTimeKnobs() override { return true; }
  bool CreatePanelSwitches() override { return true; }
  bool CreateKeyboardControl() override { return true; }
  bool CreateWheelControls() override { return true; }
  bool CreateLogoSwitches() override { return true; }
  bool CreateBlueBrowsers() override { return true; }
  bool OpenBlueBrowser(int) override { return true; }
  bool CreateUtilitySwitch() override { return true; }
  bool CreateMainEditTabs() override { return true; }
  bool CreateProgMainTab() override { return true; }
  bool CreatePerfMainTab() override { return true; }
  bool CreateMultiMainTab() override { return true; }
  bool CreateGlobalMainTab() override { return true; }

  // The test's hands on the state the concrete window keeps.
  void SetModeChangePending() { mModeChangePending = true; }
  void SetModalBrowser(ModalLayer* veil) { mModalBrowser = veil; }
  void SetBlueBrowsersDirty() { mBlueBrowsersDirty = true; }
  void SetPanelBrowserTabs(CTabControl* tabs) { mPanelBrowserTabs = tabs; }
  bool BlueBrowsersDirty() const { return mBlueBrowsersDirty; }
  // Whole redraws are noted once asked.
  bool mNoteRefresh = false;
  // Counts under mCommandLock, the lock is dropped on return, and the number may be out of date if
  // another thread posts a command.
  size_t Pending() {
    CHfcCriticalSectionLock hold(mCommandLock);
    return mCommands.size();
  }

private:
  // Only red and param carry their numbers: kind 9, mode 2 and parameter 0x300 become "param 9 2
  // 768". For other names the numbers are dropped, so a new operation that needs them must be
  // added to the condition.
  void Note(const std::string& what, int a = 0, int b = 0, int c = 0) {
    if (what == "red" || what == "param") {
      mTrace->push_back(what + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    } else {
      mTrace->push_back(what);
    }
  }
  Trace* mTrace;
};

class MainWindowTest : public ::testing::Test {
protected:
  // When one of these assertions fails, the test body is skipped but TearDown still runs, so
  // Destroy can be reached without a successful Create.
  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(main.Create(&host.window));
    main.Show(false);
    main.mNeedRefresh = true;  // the first tick draws it whole
  }
  void TearDown() override {
    // Destroyed while the host's window still exists; clearing the trace afterwards drops whatever
    // the closing noted.
    main.Destroy();
    trace.clear();
  }

  // The editor's idle tick over the shown layers, bottom first.
  void Tick(unsigned long ms = 16) {
    // Posted work runs first, so its effects are seen by the layers in this same tick.
    platform::RunPending();
    main.Idle(ms);
    // Looked up after the main layer's idle, which may itself have opened or closed the box.
    if (AboutLayer* about = main.GetAboutLayer(); about && about->IsVisible()) about->Idle(ms);
  }

  // The order of these members matters: the window comes last because it keeps pointers to the
  // effect, the instrument and the trace, and is therefore destroyed before them.
  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  CTestEffect effect{"Test Editor"};
  Trace trace;
  CTestMainWindow main{&effect, f.synth.get(), &trace};
};

}  // namespace maintest

#pragma once
// The editor's concrete main window over the real remote-instrument object
// and the simulated instrument, in an offscreen editor window of its size,
// driven by the editor's idle tick (every shown layer of the window, bottom
// first) and by the user's input as the window host delivers it. The effect
// notes what the panel plays into the plug-in's MIDI path and every call
// it makes to the host (automation and its gestures).

#include <gtest/gtest.h>

#include "editor/main/IGUIMidiIn.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "gui/HfcWindowLayer.h"
#include "platform/AudioEffectX.h"
#include "platform/RunLoop.h"
#include "tests/editor/main/ProgramArtCache.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace paneltest {

// What the panel asks of the host through the effect: each call's opcode,
// index and value.
struct SHostCall {
  int32_t opcode;
  int32_t index;
  float opt;
};

class CPanelTestEffect : public AudioEffectX, public IGUIMidiIn {
public:
  CPanelTestEffect() : AudioEffectX(&HostCall, 1, 8) {}
  void processReplacing(float**, float**, int32_t) override {}
  bool getProductString(char* text) override {
    std::strncpy(text, "Test Editor", 63);
    text[63] = 0;
    return true;
  }
  void MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) override { played.push_back({status, data1, data2}); }

  std::vector<std::array<uint8_t, 3>> played;
  std::vector<SHostCall> hostCalls;

private:
  static intptr_t HostCall(platform::vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t, void*,
                           float opt) {
    if (effect && effect->object) static_cast<CPanelTestEffect*>(static_cast<AudioEffect*>(effect->object))
                                      ->hostCalls.push_back({opcode, index, opt});
    return 0;
  }
};

class PanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(main.Create(&host.window));
    main.Show(false);
  }
  void TearDown() override { main.Destroy(); }

  // The editor's idle tick: posted work, then every shown layer of the
  // window, bottom first.
  void Tick(unsigned long ms = 16) {
    platform::RunPending();
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      CHfcWindowLayer* layer = host.window.GetLayerByIndex(i);
      if (auto* editorLayer = dynamic_cast<XELayerBase*>(layer); editorLayer && editorLayer->IsVisible()) {
        editorLayer->Idle(ms);
      }
    }
  }

  // Every layer of the window drawn anew, with the fonts as they are now.
  std::vector<uint32_t> RedrawnWindow() {
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      if (auto* layer = dynamic_cast<XELayerBase*>(host.window.GetLayerByIndex(i))) layer->mNeedRefresh = true;
    }
    Tick();
    return host.Snapshot();
  }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  CPanelTestEffect effect;
  Z52407BackgroundLayer main{&effect, f.synth.get()};
};

}  // namespace paneltest

#pragma once
// The plug-in's editor object over the real remote-instrument object and the
// simulated instrument, with the editor's services started over the build's
// bundle, opened by its host's call in an offscreen view instead of the
// host's X11 window, and a main layer that notes the MIDI it is shown. The
// effect answers what the editor asks of it and of its host: the two product
// strings and the parameter values.

#include <gtest/gtest.h>

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "foundation/HfcBundle.h"
#include "platform/AudioEffectX.h"
#include "platform/OffscreenWindowHost.h"
#include "platform/RunLoop.h"
#include "plugin/Z5X47VstEditor.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editortest {

using Midi = std::array<uint8_t, 3>;

class CEditorTestEffect : public AudioEffectX {
public:
  // What the host answers for its product string; none when empty.
  static inline std::optional<std::string> sHostProduct;

  CEditorTestEffect() : AudioEffectX(&HostCall, 1, 8) {}
  void processReplacing(float**, float**, int32_t) override {}
  // Writes the whole product text, as many bytes as it has, without a zero
  // of its own when it fills the host's 64 bytes.
  bool getProductString(char* text) override {
    if (!product) return false;
    std::memcpy(text, product->data(), std::min<size_t>(product->size() + 1, platform::vst2::kVendorStringBytes));
    return true;
  }
  float getParameter(int32_t index) override { return index >= 0 && index < 8 ? values[index] : 0.0f; }

  std::optional<std::string> product = std::string("Test Editor");
  float values[8] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};

private:
  static intptr_t HostCall(platform::vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    if (opcode != platform::vst2::kHostGetProductString || !sHostProduct) return 0;
    std::snprintf(static_cast<char*>(ptr), platform::vst2::kVendorStringBytes, "%s", sHostProduct->c_str());
    return 1;
  }
};

// The concrete main window, noting the MIDI the editor hands it and its ticks.
class CNotingMainLayer : public Z52407BackgroundLayer {
public:
  CNotingMainLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth, bool createOk)
      : Z52407BackgroundLayer(effect, synth), mCreateOk(createOk) {}
  bool OnCreate() override { return mCreateOk && Z52407BackgroundLayer::OnCreate(); }
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override {
    shown.push_back({status, data1, data2});
    Z52407BackgroundLayer::OnMidiIn(status, data1, data2);
  }
  void OnIdle(unsigned long ms) override {
    idles.push_back(ms);
    Z52407BackgroundLayer::OnIdle(ms);
  }

  std::vector<Midi> shown;
  std::vector<unsigned long> idles;

private:
  bool mCreateOk;
};

class CTestVstEditor : public Z5X47VstEditor {
public:
  using Z5X47VstEditor::Z5X47VstEditor;
  ~CTestVstEditor() override { close(); }

  CNotingMainLayer* Main() const { return static_cast<CNotingMainLayer*>(GetMainLayer()); }
  platform::COffscreenWindowHost* view = nullptr;
  bool mainCreateOk = true;
  int mainLayersMade = 0;

protected:
  std::unique_ptr<platform::IWindowHost> CreateView(void*, int w, int h) override {
    auto made = std::make_unique<platform::COffscreenWindowHost>(w, h, 0, 0);
    view = made.get();
    return made;
  }
  Z52407BackgroundLayer* MakeMainLayer() override {
    ++mainLayersMade;
    return new CNotingMainLayer(getEffect(), Synth(), mainCreateOk);
  }
};

class EditorObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    CEditorTestEffect::sHostProduct = "Test Host";
    HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR));
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
  }
  void TearDown() override {
    // The effect deletes the editor it was handed.
    effect.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcMacSetBundle(nullptr);
    CEditorTestEffect::sHostProduct.reset();
  }

  // The editor as the plug-in makes it: constructed, then initialised, which
  // hands it to the effect.
  CTestVstEditor* MakeEditor() {
    editor = new CTestVstEditor(effect.get(), f.synth.get());
    EXPECT_TRUE(editor->Initialize());
    return editor;
  }
  // The host's open with a window of its own (any id: the view is offscreen).
  intptr_t OpenByHost() {
    return effect->dispatcher(platform::vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x1234}), 0);
  }
  // Opened, the test's ticks standing for the editor's own timer.
  intptr_t Open() {
    const intptr_t opened = OpenByHost();
    editor->MacUninstallIdleTimer();
    return opened;
  }
  void Close() { effect->dispatcher(platform::vst2::kEffEditClose, 0, 0, nullptr, 0); }
  // One idle tick ms after the last: the clock moves, posted work runs, and
  // the editor ticks as its timer or the host's idle call would make it.
  void Tick(uint64_t ms = 16) {
    f.testTime->Clock().Advance(ms * 1000);
    platform::RunPending();
    editor->OnIdle();
  }

  RemoteSynthFixture f;
  std::unique_ptr<CEditorTestEffect> effect = std::make_unique<CEditorTestEffect>();
  CTestVstEditor* editor = nullptr;  // owned by the effect
};

}  // namespace editortest

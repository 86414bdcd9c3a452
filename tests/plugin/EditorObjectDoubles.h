#pragma once
// The plug-in's editor object opened by its host's call in an offscreen view
// instead of the host's X11 window, with a main layer that notes the MIDI it
// is shown and its ticks, and an effect that answers what the editor asks of
// it and of its host: the two product strings and the parameter values.

#include "editor/main/Z52407BackgroundLayer.h"
#include "platform/AudioEffectX.h"
#include "platform/OffscreenWindowHost.h"
#include "plugin/Z5X47VstEditor.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

}  // namespace editortest

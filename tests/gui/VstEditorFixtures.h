#pragma once
// An effect and an editor of the framework's editor base, as a plug-in would
// make them: the editor builds a background layer and a panel with a drag
// control in OnCreate and removes them in OnDestroy; the effect records what
// it asks of its host.

#include "gui/HfcOffscreenContext.h"
#include "gui/HfcVstEditor.h"
#include "gui/HfcWindowLayer.h"
#include "platform/AudioEffectX.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/WindowFixtures.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

// What the effect's host was asked, "opcode index value".
struct SHostLog {
  static intptr_t Callback(platform::vst2::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float) {
    if (!sm) return 0;
    sm->calls.push_back(std::to_string(opcode) + " " + std::to_string(index) + " " + std::to_string(value));
    if (opcode == platform::vst2::kHostProcessEvents) {
      const auto* list = static_cast<const platform::vst2::VstEvents*>(ptr);
      sm->events.clear();
      for (int32_t i = 0; i < list->numEvents; ++i) {
        sm->events.push_back(*reinterpret_cast<const platform::vst2::VstMidiEvent*>(list->events[i]));
      }
    }
    return 1;
  }
  SHostLog() { sm = this; }
  ~SHostLog() { sm = nullptr; }
  static inline SHostLog* sm = nullptr;
  std::vector<std::string> calls;
  std::vector<platform::vst2::VstMidiEvent> events;
};

constexpr int kEditorW = 140, kEditorH = 90;

class CTestEditor : public CHfcVstEditor {
public:
  explicit CTestEditor(AudioEffect* effect) : CHfcVstEditor(effect), control(&log) {
    SetEditorRect(kEditorW, kEditorH);
    SetUpdateMethod(kUpdateList);
  }
  ~CTestEditor() override { close(); }

  bool OnCreate() override {
    ++creates;
    if (!createOk) return false;
    gradient = MakeBmp(kEditorW, kEditorH, [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y * 2) << 8 | 0x30u;
    });
    background.Create(0, 0, kEditorW, kEditorH, this);
    background.GetBuffer()->CopyBmp(0, 0, kEditorW, kEditorH, gradient.get(), 0, 0);
    background.Show(false);
    panel.Create(30, 15, 90, 60, this);
    auto glass = Filled(90, 60, 0x6020FFFF);
    panel.GetBuffer()->CopyBmp(0, 0, 90, 60, glass.get(), 0, 0);
    panel.Show(false);
    control.Create(10, 20, 50, 25, 1);
    control.Enable(false);
    control.Show(false);
    panel.AddControl(&control, false);
    control.Update(true, false);
    built = true;
    return true;
  }
  bool OnDestroy() override {
    ++destroys;
    if (built) {
      built = false;
      panel.Destroy();
      background.Destroy();
    }
    return CHfcVstEditor::OnDestroy();
  }
  void OnIdle() override {
    ++idles;
    if (polls) KeepIdlePolling();
    if (duringIdle) duringIdle();
    FlushUpdateRect();
  }

  // The offscreen view, when the test gives one instead of an X11 window.
  std::unique_ptr<platform::IWindowHost> CreateView(void* hostWindow, int w, int h) override {
    if (!offscreen) return CHfcVstEditor::CreateView(hostWindow, w, h);
    auto view = std::make_unique<platform::COffscreenWindowHost>(w + marginX, h + marginY, 300, 200);
    lastOffscreen = view.get();
    return view;
  }

  Log log;
  CDragControl control;
  CHfcWindowLayer background, panel;
  std::unique_ptr<CHfcBmp> gradient;
  bool createOk = true;
  bool built = false;
  bool offscreen = false;
  bool polls = false;                   // each tick asks to keep polling
  std::function<void()> duringIdle;    // runs inside each tick
  int marginX = 0, marginY = 0;
  platform::COffscreenWindowHost* lastOffscreen = nullptr;
  int creates = 0, destroys = 0, idles = 0;
};

class CTestEffect : public AudioEffectX {
public:
  explicit CTestEffect(platform::vst2::HostCallback host = SHostLog::Callback) : AudioEffectX(host, 1, 0) {
    testEditor = new CTestEditor(this);
    setEditor(testEditor);
  }
  void processReplacing(float**, float**, int32_t) override {}
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
    return cEffect.dispatcher(&cEffect, opcode, index, value, ptr, 0.0f);
  }
  CTestEditor* testEditor;
};

}  // namespace guitest

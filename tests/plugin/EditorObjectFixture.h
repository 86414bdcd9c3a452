#pragma once
// The plug-in's editor object (tests/plugin/EditorObjectDoubles.h) over the
// real remote-instrument object and the simulated instrument, with the
// editor's services started over the build's bundle, ticked in test time.

#include <gtest/gtest.h>

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "foundation/HfcBundle.h"
#include "platform/RunLoop.h"
#include "tests/plugin/EditorObjectDoubles.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <memory>

namespace editortest {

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

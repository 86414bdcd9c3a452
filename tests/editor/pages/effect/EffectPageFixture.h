#pragma once
// Effect pages over the real remote-instrument object and a connected
// simulated instrument, each on the editor's offscreen window at the
// window's top-left corner, shown, and driven by the editor's idle tick and
// by the user's input as the window host delivers it.

#include <gtest/gtest.h>

#include "editor/pages/effect/EffectEditLayer.h"
#include "gui/HfcControl.h"
#include "model/ISoundSection.h"
#include "platform/RunLoop.h"
#include "tests/support/BrowserPageHost.h"
#include "tests/synth/RemoteSynthFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace effecttest {

class EffectPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(f.synth->Connect(false, false));
  }
  void TearDown() override {
    for (EffectEditLayer* page : pages) {
      host.window.RemoveLayer(page, false);
      page->Destroy();
      delete page;
    }
    pages.clear();
  }

  // A shown page of the slot in the mode, told of its type as its owner does.
  EffectEditLayer* Open(int slot, eMode mode = eModeProgPlay) {
    auto page = std::make_unique<EffectEditLayer>(f.synth.get(), mode, slot);
    if (!page->Create(&host.window)) return nullptr;
    page->OnEffectTypeChanged(-1);
    page->Show(false);
    pages.push_back(page.release());
    return pages.back();
  }

  // IFX1's page of the program, the type put first, after its first tick.
  EffectEditLayer* OpenIFX1With(int type) {
    Put(0x400, type);
    EffectEditLayer* page = Open(0);
    Tick();
    return page;
  }

  // The editor's idle tick over the shown pages.
  void Tick() {
    platform::RunPending();
    for (EffectEditLayer* page : pages) {
      if (page->IsVisible()) page->Idle(16);
    }
  }

  Z52407::ISoundSection* Sound(eMode mode = eModeProgPlay) { return f.synth->GetEditBuffer(mode); }
  // The editor puts a value, which goes to the instrument too.
  void Put(int id, int value, eMode mode = eModeProgPlay) {
    Z52407::ISection* section = nullptr;
    ASSERT_TRUE(Sound(mode)->FindSectionByPID(id, &section));
    section->PutParamI(id, value);
  }
  // The value the instrument holds once everything sent so far arrived.
  std::optional<int32_t> InstrumentValue(int id, eMode mode = eModeProgPlay) {
    f.FlushShortMessages();
    f.Mark();
    return f.instrument->ParamValue(mode, id);
  }

  // The page's controls at (left, top), in list order.
  static std::vector<CHfcControl*> At(EffectEditLayer* page, int left, int top) {
    std::vector<CHfcControl*> out;
    for (CHfcControl* c : page->GetControls()) {
      if (c->mRect.left == left && c->mRect.top == top) out.push_back(c);
    }
    return out;
  }
  static bool HasBoundControl(EffectEditLayer* page) {
    for (CHfcControl* c : page->GetControls()) {
      if (page->GetParameterIdByControl(c).section) return true;
    }
    return false;
  }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  std::vector<EffectEditLayer*> pages;
};

}  // namespace effecttest

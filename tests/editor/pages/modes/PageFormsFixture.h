#pragma once
// The editor's main window over a connected simulated instrument with the
// compiled-in layout forms at hand, and the instrument's values as the
// editor and the instrument hold them.

#include "editor/controls/UIFormManager.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <cstdint>

namespace modestest {

class FormsPageTest : public paneltest::MainModeTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(UIFormManager::Initialize());
    paneltest::MainModeTest::SetUp();
  }
  void TearDown() override {
    paneltest::MainModeTest::TearDown();
    UIFormManager::Uninitialize();
  }

  // The instrument's own panel changes a value of its current sound; the
  // editor's copy holds it once this returns, and its notices are handled.
  void PanelSets(eMode kind, int32_t id, int32_t value) {
    f.instrument->PanelParamChange(kind, id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return EditorValue(kind, id) == value; })) << std::hex << id;
    Tick();
  }

  // The editor's value of a parameter of a mode's edit buffer; -1 when no
  // section owns it.
  int32_t EditorValue(eMode mode, int32_t id) {
    Z52407::ISoundSection* buffer = f.synth->GetEditBuffer(mode);
    Z52407::ISection* owner = nullptr;
    if (!buffer || !buffer->FindSectionByPID(id, &owner) || !owner) return -1;
    return owner->GetParamI(id);
  }
};

}  // namespace modestest

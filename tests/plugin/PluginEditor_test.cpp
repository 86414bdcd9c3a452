// The plug-in's editor opened by the test host on a virtual display of the
// test's own, as a VST host opens it: the host asks for the editor's size,
// hands its window's id over, sends idle calls as hosts do, and closes it, or
// closes the whole effect with the editor still open; and the user plays the
// front panel's keyboard with the pointer while the instrument plays back.

#include "tests/plugin/EditorOnX11Fixture.h"

namespace {

using editortest::PluginEditorOnX11;
using editortest::kPanelW;
using editortest::kPanelH;
using editortest::kKeyboardLeft;
using editortest::kKeyboardBottom;
using editortest::kLowestNote;
using namespace platform::vst2;
using testsupport::CPluginInstance;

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

}  // namespace

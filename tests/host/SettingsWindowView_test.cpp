// The settings window as drawn: each pane compared with its reference image
// (PV_UPDATE_GUI_SNAPSHOTS=1 writes them anew, on purpose only), every text
// whole inside its control and readable on what lies behind it.

#include "host/SettingsWindowView.h"

#include "host/MidiEntryList.h"
#include "host/SettingsWindow.h"
#include "platform/NullAudio.h"
#include "platform/VirtualMidi.h"
#include "tests/gui/Contrast.h"
#include "tests/gui/SnapshotCheck.h"
#include "tests/host/SettingsWindowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::Contrast;
using guitest::Luminance;

// A straight-alpha buffer, cleared to transparent.
struct SCanvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSettingsWindowWidth) * kSettingsWindowHeight, 0);
  // The buffer points into pixels, so the canvas has to stay alive, and pixels must not be
  // resized, while anything draws on it.
  platform::SPixelBuffer Buffer() {
    return {pixels.data(), kSettingsWindowWidth, kSettingsWindowHeight, kSettingsWindowWidth * 4, false};
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * kSettingsWindowWidth + x]; }
};

// Paints the window as its controls stand at that moment; the flush comes before the pixels are
// copied out, so that no drawing is still pending.
std::vector<uint32_t> Render() {
  SCanvas canvas;
  const platform::SPixelBuffer buffer = canvas.Buffer();
  auto g = platform::CGraphics2D::Create(buffer);
  PaintSettingsWindow(getSettingWindow(), *g);
  g->Flush();
  return canvas.pixels;
}

bool HasText(const SettingsControl& c) {
  switch (c.kind) {
    case SettingsControlKind::Popup:
      // A popup's value counts its items from 1 and 0 means nothing is chosen, so there is a text
      // from 1 upwards.
      return c.value >= 1;
    case SettingsControlKind::Button:
    case SettingsControlKind::Checkbox:
    case SettingsControlKind::StaticText:
      return !c.text.empty();
    default:
      return false;
  }
}

class SettingsWindowViewTest : public CSettingsWindowFixture {
protected:
  // The window opened on the Audio pane with the sound card chosen.
  void OpenWithTheCard() {
    // The card comes before the window, which lists the devices it finds when it opens.
    AddCard();
    OpenWindow();
    // Item 1 is " -- ", so the first device is item 2. outChanged then fills the popups that
    // depend on the device.
    getSettingWindow().SetValue(grabCRef(kSettingsOutput), 2);
    outChanged(1, 0);
  }
  void AddCard() {
    platform::SNullDeviceScript script;
    script.name = "Null Card";
    platform::SNullStreamScript stream;
    stream.physicalFormats = {platform::NullPcmFormat(48000, 24, 6), platform::NullPcmFormat(44100, 16, 2)};
    script.streams = {stream};
    script.hasClockSource = true;
    script.clockSourceWritable = true;
    script.clockSources = {{7, "Internal"}};
    script.clockSource = 7;
    mAudio.AddDevice(script);
  }

  // Each text whole inside its control, and its fully inked pixels at a
  // contrast of 4.5:1 at least to the face behind them.
  void ExpectReadable(const std::vector<uint32_t>& shown) {
    for (const SettingsControl& c : getSettingWindow().All()) {
      if (!c.visible || !HasText(c)) continue;
      // A clear canvas for each control, so a pixel that is not transparent here is ink of this
      // text alone.
      SCanvas ink;
      const platform::SPixelBuffer buffer = ink.Buffer();
      auto g = platform::CGraphics2D::Create(buffer);
      PaintSettingsControlText(c, *g, false);
      g->Flush();
      int inked = 0, outside = 0, dim = 0;
      for (int y = 0; y < kSettingsWindowHeight; ++y) {
        for (int x = 0; x < kSettingsWindowWidth; ++x) {
          const uint32_t alpha = ink.At(x, y) >> 24;
          if (alpha == 0) continue;
          ++inked;
          // Right and bottom are exclusive: a control from 10 to 20 owns the columns 10 to 19.
          // Only the first stray pixel is reported with its place, the rest are just counted.
          if (x < c.bounds.left || x >= c.bounds.right || y < c.bounds.top || y >= c.bounds.bottom) {
            if (outside++ == 0) ADD_FAILURE() << "ink at " << x << "," << y;
          }
          // Partly covered edge pixels blend into the background and would look faint in any
          // colour, so only opaque ones count. Their colour is taken from the full picture, where
          // something else may have been painted over them.
          if (alpha == 0xFF && Contrast(shown[size_t(y) * kSettingsWindowWidth + x] & 0xFFFFFF,
                                        SettingsTextBackground(c)) < 4.5) {
            ++dim;
          }
        }
      }
      const std::string what = c.kind == SettingsControlKind::Popup ? c.items[c.value - 1].text : c.text;
      // Without any ink the two counts below would be zero as well and pass.
      EXPECT_GT(inked, 0) << what;
      EXPECT_EQ(outside, 0) << what << " is cut at its control's edge";
      EXPECT_EQ(dim, 0) << what << " is too faint";
      // Thin strokes may leave no opaque pixel at all, so the colours themselves are compared too.
      EXPECT_GE(Contrast(SettingsTextColour(c), SettingsTextBackground(c)), 4.5) << what;
    }
  }

  void ExpectSnapshot(const std::string& name) {
    const std::vector<uint32_t> shown = Render();
    // Text and the popups' arrows are drawn anti-aliased by the 2D library.
    auto drawnByShapes = [](int x, int y) {
      for (const SettingsControl& c : getSettingWindow().All()) {
        // A popup counts even with nothing chosen, since its arrow is drawn; the tab is named
        // because HasText gives false for it.
        if (c.visible && x >= c.bounds.left && x < c.bounds.right && y >= c.bounds.top && y < c.bounds.bottom &&
            (HasText(c) || c.kind == SettingsControlKind::Popup || c.kind == SettingsControlKind::Tab)) {
          return true;
        }
      }
      return false;
    };
    guitest::ExpectMatchesReference(shown, kSettingsWindowWidth, kSettingsWindowHeight,
                                    std::string(PV_HOST_REFERENCE_DIR) + "/" + name, drawnByShapes);
    ExpectReadable(shown);
  }
};

TEST_F(SettingsWindowViewTest, TheAudioPaneWithoutAnyDeviceSaysSo) {
  OpenWindow();
  EXPECT_EQ(grabCRef(kSettingsNoDevice).text, kNoOutputDeviceText);
  ExpectSnapshot("settings_audio_no_device.png");
}

TEST_F(SettingsWindowViewTest, TheAudioPaneWithADevice) {
  OpenWithTheCard();
  getSettingWindow().SetValue(grabCRef(kSettingsChannels), 2);
  ExpectSnapshot("settings_audio.png");
}

// The largest buffer, its frames grouped, reads whole beside the slider.
TEST_F(SettingsWindowViewTest, TheLargestBufferSizeReadsWhole) {
  OpenWithTheCard();
  // 128 is the slider's last position, and at 64 frames a step that is 8,192.
  getSettingWindow().SetValue(grabCRef(kSettingsBufferSize), 128);
  SettingsControlHit(kSettingsBufferSize, 0);
  ASSERT_EQ(grabCRef(kSettingsStaticText, 0).text, "(8,192)");
  ExpectReadable(Render());
}

TEST_F(SettingsWindowViewTest, TheMidiPane) {
  platform::VirtualMidiDeviceSpec spec;
  spec.name = "Keyboard";
  spec.sourceName = "Keys";
  // The device stays plugged in only as long as keys holds it, and it has to be there before the
  // window opens.
  auto keys = platform::VirtualMidi::Instance().AddDevice(spec);
  OpenWindow();
  // The tab's value counts panes from 1. The hit that follows shows the MIDI pane; without it the
  // pane's controls would stay hidden and be skipped.
  getSettingWindow().SetValue(grabCRef(kSettingsTab), 2);
  SettingsControlHit(kSettingsTab, 0);
  getSettingWindow().SetValue(grabCRef(kSettingsMidi, 0), 2);
  SettingsControlHit(kSettingsMidi, 0);
  ExpectSnapshot("settings_midi.png");
}

TEST_F(SettingsWindowViewTest, TheControllerPane) {
  OpenWindow();
  // Auto stop on at 85 percent, and knob mode 1, which is the popup's second item.
  SetSettingDialogOtherSettings(true, 85, 1);
  getSettingWindow().SetValue(grabCRef(kSettingsTab), 3);
  SettingsControlHit(kSettingsTab, 0);
  ExpectSnapshot("settings_controller.png");
}

TEST_F(SettingsWindowViewTest, PressesReachTheControlUnderThem) {
  OpenWindow();
  CSettingsControls& c = getSettingWindow();
  const SettingsControl& output = grabCRef(kSettingsOutput);
  EXPECT_EQ(SettingsControlAt(c, output.bounds.left + 1, output.bounds.top + 1), &output);
  EXPECT_EQ(SettingsControlAt(c, output.bounds.right, output.bounds.top), nullptr);
  // Texts and hidden or disabled controls take no presses.
  const SettingsControl& label = grabCRef(kSettingsLabel, 10);
  EXPECT_EQ(SettingsControlAt(c, label.bounds.left + 1, label.bounds.top + 1), nullptr);
  const SettingsControl& midi = grabCRef(kSettingsMidi, 0);  // on the hidden pane, where the output lies on the shown one
  EXPECT_EQ(SettingsControlAt(c, midi.bounds.left + 1, midi.bounds.top + 1), &output);
  const SettingsControl& slider = grabCRef(kSettingsBufferSize);
  // With no device chosen the slider is disabled, which the next check relies on.
  EXPECT_FALSE(slider.enabled);
  EXPECT_EQ(SettingsControlAt(c, slider.bounds.left + 1, slider.bounds.top + 1), nullptr);
}

}  // namespace

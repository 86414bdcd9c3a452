// The whole main window as the editor shows it after its first ticks, over
// the simulated instrument, compared with its reference image: the panel's
// picture, its switches, LCD, knobs, keyboard and wheels, and the mode tab
// of the instrument's mode, pixel for pixel; then the same window in each of
// the instrument's modes, and the About box over it. Every text on them
// stands out from what is behind it.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the references anew, on purpose only.

#include "editor/controls/ResourceManager.h"
#include "editor/main/AboutLayer.h"
#include "editor/shell/XECommand.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/main/MainModeFixture.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FrontPanelSnapshot : public paneltest::PanelTest {};

TEST_F(FrontPanelSnapshot, TheWholeMainWindowAfterTheFirstTicks) {
  for (int i = 0; i < 3; ++i) Tick();
  const std::vector<uint32_t> pixels = host.Snapshot();
  guitest::ExpectMatchesReference(pixels, testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight,
                                  PV_EDITORMAIN_REFERENCE_DIR "/front_panel.png", [](int, int) { return false; });
  texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth);
  texttest::ExpectTextsFit(&main);
  // The LCD's program arrows stand out from the LCD.
  for (int id : {Z52407BackgroundLayer::kProgramUpId, Z52407BackgroundLayer::kProgramDownId}) {
    CHfcControl* arrow = main.GetControlById(id, 0);
    ASSERT_NE(nullptr, arrow) << id;
    EXPECT_GE(texttest::GraphicContrast([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                                        &main, arrow),
              texttest::kGraphicStandsOut)
        << "arrow " << id;
  }
}

class FrontPanelModeSnapshot : public paneltest::MainModeTest {};

TEST_F(FrontPanelModeSnapshot, EachModeOfTheInstrument) {
  const struct {
    eMode mode;
    const char* file;
  } modes[] = {{eModeCombiPlay, "front_panel_combi.png"},
               {eModeProgPlay, "front_panel_prog.png"},
               {eModeMulti, "front_panel_seq.png"},
               {eModeGlobal, "front_panel_global.png"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.file);
    InstrumentSelects(m.mode);
    for (int i = 0; i < 3; ++i) Tick();
    guitest::ExpectMatchesReference(host.Snapshot(), testsupport::CBrowserPageHost::kWidth,
                                    testsupport::CBrowserPageHost::kHeight,
                                    std::string(PV_EDITORMAIN_REFERENCE_DIR) + "/" + m.file,
                                    [](int, int) { return false; });
    // Inactive controls too: their text is greyed, never faded out of sight.
    texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth);
    texttest::ExpectTextsFit(&main);
  }
}

TEST_F(FrontPanelSnapshot, TheAboutBox) {
  Tick();
  main.PostCommand({XECommand::kOpenAbout, 0, 0, 0});
  for (int i = 0; i < 3; ++i) Tick();
  ASSERT_NE(nullptr, main.GetAboutLayer());
  guitest::ExpectMatchesReference(host.Snapshot(), testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight, PV_EDITORMAIN_REFERENCE_DIR "/about_box.png",
                                  [](int, int) { return false; });
  // The window behind the box's veil is not for reading; the picture is.
  AboutLayer* about = main.GetAboutLayer();
  CHfcBmp* picture = ResourceManager::GetInstance()->LoadImage("Image_About");
  ASSERT_NE(nullptr, picture);
  const int w = picture->GetWidth(), h = picture->GetHeight();
  texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                              [about, w, h](int x, int y) {
                                return x >= about->ImageLeft() && x < about->ImageLeft() + w &&
                                       y >= about->ImageTop() && y < about->ImageTop() + h;
                              });
  // The whole line, the version's last digit too.
  texttest::ExpectTextsFit(about);
}

}  // namespace

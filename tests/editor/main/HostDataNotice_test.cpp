// The notice of what of the host's the instrument lacks (the song's data not
// transmitted; in the standalone program the bank or the preset) stays on
// the panel between exchanges until the instrument has it. It stands where no view has a control, so that every control stays
// in sight and in reach whatever page the user opens, and holds its words
// whole and readable.

#include "tests/editor/main/MainModeFixture.h"

#include "editor/controls/FontManager.h"
#include "editor/main/ProgressLayer.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "persist/PersistTypes.h"
#include "tests/editor/controls/ReadableText.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace paneltest {
namespace {

using Main = Z52407BackgroundLayer;

class HostDataNoticeTest : public MainModeTest {
protected:
  // The host's bank of another instrument, sent once connected (as the
  // standalone program connects or as the plug-in does), fails on the way;
  // the window has heard of it.
  void FailBankSend(bool standalone) {
    f.synth->Disconnect();
    std::stringstream bank(f.SongOfAnotherInstrument(11, 12));
    ASSERT_TRUE(f.synth->Connect(standalone, true));
    ASSERT_TRUE(f.synth->RecallStreamFromHost(bank, false, false, nullptr));
    // Past the mode change, the first program bank fails.
    f.instrument->FailRequestAfter(1, 0x01);
    EXPECT_FALSE(f.synth->TransmitRecall());
    Tick();
  }
  // The notice's box, or null while none shows.
  ProgressLayer* Notice() {
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      auto* layer = dynamic_cast<ProgressLayer*>(host.window.GetLayerByIndex(i));
      if (layer && layer->IsVisible()) return layer;
    }
    return nullptr;
  }
  // The shown controls of the shown layers whose rectangles meet the box's.
  std::vector<std::string> ControlsUnder(const tagHfcRect& box) {
    std::vector<std::string> under;
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      CHfcWindowLayer* layer = host.window.GetLayerByIndex(i);
      if (!layer->IsVisible() || dynamic_cast<ProgressLayer*>(layer)) continue;
      const tagHfcRect& at = layer->GetRect();
      for (const CHfcControl* control : layer->GetControls()) {
        if (!control->mVisible) continue;
        const tagHfcRect r = control->mRect;
        const bool meets = r.left + at.left < box.right && r.right + at.left > box.left &&
                           r.top + at.top < box.bottom && r.bottom + at.top > box.top;
        if (meets) {
          under.push_back("control " + std::to_string(control->mId) + " at " + std::to_string(r.left + at.left) +
                          "," + std::to_string(r.top + at.top) + "-" + std::to_string(r.right + at.left) + "," +
                          std::to_string(r.bottom + at.top));
        }
      }
    }
    return under;
  }
};

TEST_F(HostDataNoticeTest, TheFailedSendsNoticeCoversNoControlOfAnyView) {
  FailBankSend(false);
  const ProgressLayer* box = Notice();
  ASSERT_NE(nullptr, box) << "the notice on the panel";
  EXPECT_EQ("The song's data could not be transmitted\nto the instrument.", box->Shown().text);
  // Its words whole in the box, the program's notice too.
  const tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11);
  ASSERT_NE(nullptr, font);
  for (const char* notice : {"The song's data could not be transmitted\nto the instrument.",
                             "The song's program could not be transmitted\nto the instrument.",
                             "The bank's data could not be transmitted\nto the instrument.",
                             "The preset could not be transmitted\nto the instrument."}) {
    const std::vector<std::string> lines = ProgressLayer::NoticeLines(notice);
    std::string words;
    for (const std::string& line : lines) {
      EXPECT_LE(texttest::InkWidth(font, line), ProgressLayer::kNoticeWidth - 2 * ProgressLayer::kInset) << line;
      words += (words.empty() ? "" : " ") + line;
    }
    std::string expected = notice;
    std::replace(expected.begin(), expected.end(), '\n', ' ');
    EXPECT_EQ(expected, words);
    EXPECT_LE(2 * ProgressLayer::kInset + static_cast<int>(lines.size()) * ProgressLayer::kLineHeight,
              ProgressLayer::kNoticeMaxHeight)
        << notice;
  }
  const tagHfcRect at = box->GetRect();
  const std::pair<int, eMode> tabs[] = {{Main::kGUICombi, eModeCombiPlay},
                                        {Main::kGUISeq, eModeMulti},
                                        {Main::kGUIProg, eModeProgPlay},
                                        {Main::kGUIGlobal, eModeGlobal}};
  int views = 0;
  for (const auto& [gui, mode] : tabs) {
    InstrumentSelects(mode);
    CTabControl* tab = main.GetModeTab(gui);
    ASSERT_NE(nullptr, tab);
    for (int p = 0; p < tab->GetNumberOfPages(); ++p) {
      ClickTabPage(gui, p);
      Tick();
      Tick();
      auto* page = dynamic_cast<EditTabPageLayerBase*>(tab->GetActivePage());
      ASSERT_NE(nullptr, page);
      const int lower = page->mSublevelTab ? page->mSublevelTab->GetNumberOfPages() : 1;
      for (int s = 0; s < lower; ++s) {
        if (page->mSublevelTab) page->SetActiveSublevelTabIndex(s, true);
        Tick();
        ASSERT_EQ(box, Notice()) << "the notice stays";
        const std::vector<std::string> under = ControlsUnder(at);
        EXPECT_TRUE(under.empty()) << "mode tab " << gui << " page " << p << " lower tab " << s << ": "
                                   << under.front();
        ++views;
      }
    }
  }
  EXPECT_EQ(91, views);
  // Readable where it stands.
  texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                              [&](int x, int y) { return x >= at.left && x < at.right && y >= at.top && y < at.bottom; });
}

// The standalone program has no song: the notice names what it sent, the
// bank the user opened (File > Open Bank hands it over as a host hands its
// song's bank) or the preset he imported, and keeps naming it once the
// connection has ended.
TEST_F(HostDataNoticeTest, InTheStandaloneProgramTheNoticeNamesTheBankOrThePresetSent) {
  constexpr const char* kBank = "The bank's data could not be transmitted\nto the instrument.";
  constexpr const char* kPreset = "The preset could not be transmitted\nto the instrument.";
  FailBankSend(true);
  ASSERT_NE(nullptr, Notice());
  EXPECT_EQ(kBank, Notice()->Shown().text);
  f.synth->Disconnect();
  Tick();
  ASSERT_NE(nullptr, Notice()) << "the bank is still missing";
  EXPECT_EQ(kBank, Notice()->Shown().text);

  // A preset of the bank's, while the instrument plays its own program: the
  // program, sent on its own, fails on the way.
  std::stringstream preset;
  ASSERT_TRUE(f.synth->SaveStream(preset, Z52407::FTYPE_CURPROG, 0));
  ASSERT_TRUE(f.synth->Connect(true, true));
  ASSERT_TRUE(f.synth->PutMode(eModeProgPlay) == eModeProgPlay);
  f.instrument->FailNextRequest(0x01);
  EXPECT_FALSE(f.synth->LoadStreamFromHost(preset, true, false, nullptr));
  Tick();
  ASSERT_NE(nullptr, Notice());
  EXPECT_EQ(kPreset, Notice()->Shown().text);
}

}  // namespace
}  // namespace paneltest

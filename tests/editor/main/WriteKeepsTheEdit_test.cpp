// An edit made on a Global page (the global data, a drum kit, an arpeggio
// pattern) survives that page's write: the user edits a control, the write
// runs as its menu item runs it, the page still shows the edited value, and
// the written record, received back from the instrument, holds it.

#include "tests/editor/main/MainModeFixture.h"

#include "editor/controls/UIFormManager.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "model/IGlobalArraySection.h"
#include "tests/support/TestTime.h"


namespace paneltest {
namespace {

namespace layout = Z52407::layout;
using Main = Z52407BackgroundLayer;

constexpr int32_t kWriteGlobal = 25, kReceiveGlobal = 26;
constexpr int32_t kWriteKits = 29, kReceiveKits = 31;
constexpr int32_t kWritePatterns = 35, kReceivePatterns = 37;

class WriteKeepsTheEditTest : public MainModeTest {
protected:
  // The layout forms are there before the window builds its pages.
  WriteKeepsTheEditTest() { UIFormManager::Initialize(); }
  ~WriteKeepsTheEditTest() override { UIFormManager::Uninitialize(); }

  // The page at that place of a mode tab, shown by a click on its tab once
  // the instrument is in the mode.
  CTabPageLayer* Show(eMode mode, int gui, int index) {
    InstrumentSelects(mode);
    ClickTabPage(gui, index);
    Tick();
    Tick();
    EXPECT_EQ(index, ShownPage(gui)) << "page " << index << " of tab " << gui << " shown";
    // What entering the mode asked of the instrument has come back before the
    // user edits: a current buffer arriving later would replace the edit.
    for (int i = 0; i < 3; ++i) {
      f.FlushShortMessages();
      EXPECT_TRUE(testsupport::NothingDueNow()) << "the instrument's answers delivered";
      Tick();
    }
    return main.GetModeTab(gui)->GetTabPageLayer(index);
  }

  // Runs a numbered command as the mode's dialog or menu item does.
  void Run(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags = 0) {
    uint32_t error = 0;
    ASSERT_TRUE(f.synth->ExecCommand(command, a, b, c, flags, &error)) << "command " << command << " error " << error;
    f.FlushShortMessages();
    Tick();
    Tick();
  }

  // The page and the editor's model show the value.
  static void ExpectShown(CHfcControl* control, Z52407::ISection* section, int id, int value) {
    EXPECT_EQ(value, section->GetParamI(id)) << "the editor's value of 0x" << std::hex << id;
    EXPECT_EQ(value, control->GetIntValue()) << "the page's control of 0x" << std::hex << id;
  }
};

// Global data, drum kits and patterns are written whole from the editor's
// copy: the edited value is put back in the editor before the written record
// is received, so that only the instrument's copy can bring it back.
TEST_F(WriteKeepsTheEditTest, Global) {
  constexpr int kProtectSongs = static_cast<int>(0x80000207u);
  CTabPageLayer* page = Show(eModeGlobal, Main::kGUIGlobal, 1);
  Z52407::ISection* section = f.synth->GetGlobal();
  CHfcControl* box = page->GetControlById(kProtectSongs, 0);
  ASSERT_NE(nullptr, box);
  const int before = section->GetParamI(kProtectSongs);
  host.ClickControl(box);
  Tick();
  ASSERT_EQ(1 - before, section->GetParamI(kProtectSongs));

  Run(kWriteGlobal, 0, 0, 0);
  ExpectShown(box, section, kProtectSongs, 1 - before);
  section->PutParamIEx(kProtectSongs, before, 0, eChgSourceEditor);
  Run(kReceiveGlobal, 0, 0, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return section->GetParamI(kProtectSongs) == 1 - before; }))
      << "the written global data received back";
  Tick();
  ExpectShown(box, section, kProtectSongs, 1 - before);
}

TEST_F(WriteKeepsTheEditTest, DrumKit) {
  constexpr int kKey0Assign = GlobalDrumKitLayer::kAssignId;
  CTabPageLayer* page = Show(eModeGlobal, Main::kGUIGlobal, 5);
  Z52407::IGlobalArraySection* kits = f.synth->GetDrumKits();
  CHfcControl* box = page->GetControlById(kKey0Assign, 0);
  ASSERT_NE(nullptr, box);
  const int before = kits->GetParamI(kKey0Assign);
  host.ClickControl(box);
  Tick();
  ASSERT_EQ(1 - before, kits->GetParamI(kKey0Assign));

  Run(kWriteKits, 0, 0, 0);
  ExpectShown(box, kits, kKey0Assign, 1 - before);
  kits->PutParamIEx(kKey0Assign, before, 0, eChgSourceEditor);
  Run(kReceiveKits, 0, 0, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return kits->GetParamI(kKey0Assign) == 1 - before; }))
      << "the written drum kit received back";
  Tick();
  ExpectShown(box, kits, kKey0Assign, 1 - before);
}

TEST_F(WriteKeepsTheEditTest, ArpeggioPattern) {
  constexpr int kFirstUserPattern = 5;
  const int cell = GlobalArpeggioPatternLayer::CellId(10, 3);
  CTabPageLayer* page = Show(eModeGlobal, Main::kGUIGlobal, 6);
  Z52407::IGlobalArraySection* patterns = f.synth->GetArpPatterns();
  patterns->Select(kFirstUserPattern, 0);
  Tick();
  CHfcControl* box = page->GetControlById(cell, 0);
  ASSERT_NE(nullptr, box);
  const int before = patterns->GetParamI(cell);
  host.ClickControl(box);
  Tick();
  ASSERT_EQ(1 - before, patterns->GetParamI(cell));

  Run(kWritePatterns, kFirstUserPattern, 0, 0);
  ExpectShown(box, patterns, cell, 1 - before);
  patterns->PutParamIEx(cell, before, 0, eChgSourceEditor);
  Run(kReceivePatterns, kFirstUserPattern, 0, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(cell) == 1 - before; }))
      << "the written pattern received back";
  Tick();
  ExpectShown(box, patterns, cell, 1 - before);
}

}  // namespace
}  // namespace paneltest

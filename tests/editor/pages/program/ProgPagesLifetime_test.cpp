// The editor window opened and closed several times while the remote
// instrument lives on, as a host opens and closes a plug-in's editor: each
// time the Program pages listen to the instrument and the sections they
// show, and once closed they leave them all, so that changes made on the
// instrument's panel afterwards reach no page that is gone (AddressSanitizer
// reports any that does).

#include "editor/controls/UIFormManager.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/shell/CTabControl.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/PanelFixture.h"

#include <memory>

namespace {

using Main = Z52407BackgroundLayer;

class ProgPagesLifetime : public ::testing::Test {
protected:
  ProgPagesLifetime() { UIFormManager::Initialize(); }
  ~ProgPagesLifetime() override { UIFormManager::Uninitialize(); }

  void SetUp() override {
    ASSERT_TRUE(host.ServicesStarted());
    ASSERT_TRUE(f.synth->Connect(false, false));
    platform::RunPending();
    Select(eModeProgEdit);
  }

  void Select(eMode mode) {
    f.instrument->PanelModeChange(static_cast<uint8_t>(mode));
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.synth->GetMode() == mode; }));
  }
  // The editor's idle tick over the window's shown layers.
  void Tick() {
    platform::RunPending();
    for (int i = 0; i < host.window.GetLayerCount(); ++i) {
      auto* layer = dynamic_cast<XELayerBase*>(host.window.GetLayerByIndex(i));
      if (layer && layer->IsVisible()) layer->Idle(16);
    }
  }
  Z52407::ISection* Section(int id) {
    Z52407::ISection* found = nullptr;
    return f.synth->GetEditBuffer(eModeProgEdit)->FindSectionByPID(id, &found) ? found : nullptr;
  }
  // A change on the instrument's panel, once the editor's model holds it.
  void PanelChange(int id, int value) {
    Z52407::ISection* section = Section(id);
    ASSERT_NE(nullptr, section);
    f.instrument->PanelParamChange(eModeProgEdit, id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return section->GetParamI(id) == value; })) << std::hex << id;
  }

  RemoteSynthFixture f;
  testsupport::CBrowserPageHost host{f.synth.get(), PV_BUNDLE_DIR};
  paneltest::CPanelTestEffect effect;
};

TEST_F(ProgPagesLifetime, PanelChangesAfterTheEditorClosedSeveralTimesReachNoPage) {
  // Parameters the Basic and Pitch pages show, and the value each round
  // turns them to (the oscillator mode last: Single or Double, in which the
  // others are all open to the panel).
  const struct {
    int id;
    int first, count;
  } changes[] = {{0xF, 1, 4}, {0x12, 10, 4}, {0x13, 100, 4}, {0x300, 0, 2}, {0x101, 10, 4}, {0x102, 10, 4}, {0x0, 0, 2}};
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    auto main = std::make_unique<Main>(&effect, f.synth.get());
    ASSERT_TRUE(main->Create(&host.window));
    main->Show(false);
    Tick();
    CTabControl* tab = main->GetModeTab(Main::kGUIProg);
    ASSERT_NE(nullptr, tab);
    auto* basic = dynamic_cast<ProgBasicLayer*>(tab->GetTabPageLayer(1));
    auto* pitch = dynamic_cast<ProgPitchLayer*>(tab->GetTabPageLayer(2));
    ASSERT_NE(nullptr, basic);
    ASSERT_NE(nullptr, pitch);
    for (ProgEditLayer* page : {static_cast<ProgEditLayer*>(basic), static_cast<ProgEditLayer*>(pitch)}) {
      tab->SetActivePage(page, false);
      Tick();
      Tick();
      ASSERT_TRUE(page->IsVisible());
      EXPECT_TRUE(page->IsAdvisedOn(Section(0x12)));
    }
    // While the window is open, a change reaches the page shown (the
    // layer's multisample, with its layer on).
    PanelChange(0x300, 1);
    PanelChange(0x302, round + 1);
    Tick();
    EXPECT_EQ(round + 1, pitch->GetControlById(0x302, 0)->GetIntValue());
    ASSERT_TRUE(main->Destroy());
    main.reset();
    // Changes with no window open: the sections and the instrument still
    // notify, and nobody who listened is left.
    for (const auto& change : changes) PanelChange(change.id, change.first + round % change.count);
    Select(eModeProgPlay);
    Select(eModeProgEdit);
    platform::RunPending();
  }
}

}  // namespace

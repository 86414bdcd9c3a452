// The editor window opened and closed several times while the remote
// instrument lives on, as a host opens and closes a plug-in's editor: each
// time the Program pages listen to the instrument and the sections they
// show, and once closed they leave them all, so that changes made on the
// instrument's panel afterwards reach no page that is gone (AddressSanitizer
// reports any that does), nor does a page that is gone correct what it
// would have corrected.

#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <memory>

namespace {

// The fixture's own window is closed first: each round opens one of its own.
class ProgPagesLifetime : public progpagetest::ProgPageTest {
protected:
  void SetUp() override {
    ProgPageTest::SetUp();
    if (HasFatalFailure()) return;
    main.Destroy();
  }
  void TearDown() override {
    EXPECT_TRUE(main.Create(&host.window));
    ProgPageTest::TearDown();
  }
  // A window of the editor opened over the host's, shown and ticked once;
  // null when it cannot be made.
  std::unique_ptr<Main> OpenWindow() {
    auto window = std::make_unique<Main>(&effect, f.synth.get());
    if (!window->Create(&host.window)) return nullptr;
    window->Show(false);
    Tick();
    return window;
  }
  // A change on the instrument's panel, once the editor's model holds it.
  void PanelChange(int id, int value) {
    ASSERT_NE(nullptr, Section(id));
    ASSERT_TRUE(PanelSends(eModeProgEdit, id, value)) << std::hex << id;
  }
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
    std::unique_ptr<Main> window = OpenWindow();
    ASSERT_NE(nullptr, window);
    CTabControl* tab = window->GetModeTab(Main::kGUIProg);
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
    ASSERT_TRUE(window->Destroy());
    window.reset();
    // Changes with no window open: the sections and the instrument still
    // notify, and nobody who listened is left.
    for (const auto& change : changes) PanelChange(change.id, change.first + round % change.count);
    InstrumentSelects(eModeProgPlay);
    InstrumentSelects(eModeProgEdit);
    platform::RunPending();
  }
}

TEST_F(ProgPagesLifetime, KeyTracksAreCorrectedWhileAWindowIsOpenAndByNoPageOnceItClosed) {
  // Low break keys above their centers, which the Filter, Amp and AMS mixer
  // pages correct at once while they listen: the editor and the instrument
  // then hold the center.
  const int lowKeys[] = {0xB00, 0xE00, 0x1200};
  const auto lowKeysAbove = [&](int value) {
    for (int id : lowKeys) f.instrument->PanelParamChange(eModeProgEdit, id, value);
    f.instrument->PanelParamChange(eModeProgEdit, 0x1000, value % 7);
    EXPECT_TRUE(RemoteSynthFixture::Pump([&] { return Value(0x1000) == value % 7; }));
    for (int i = 0; i < 10; ++i) platform::RunPending();
    f.FlushShortMessages();
  };
  std::unique_ptr<Main> window = OpenWindow();
  ASSERT_NE(nullptr, window);
  lowKeysAbove(127);
  for (int id : lowKeys) {
    const int center = Value(id + 1);
    ASSERT_LT(center, 127);
    EXPECT_EQ(center, Value(id)) << std::hex << id;
    EXPECT_EQ(center, f.instrument->ParamValue(eModeProgEdit, id).value_or(-1)) << std::hex << id;
  }
  ASSERT_TRUE(window->Destroy());
  window.reset();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    window = OpenWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->Destroy());
    window.reset();
  }
  lowKeysAbove(126);
  for (int id : lowKeys) {
    EXPECT_EQ(126, Value(id)) << "nothing corrected by a page that is gone";
    EXPECT_EQ(126, f.instrument->ParamValue(eModeProgEdit, id).value_or(-1));
  }
}

}  // namespace

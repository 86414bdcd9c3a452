// The timbre (track) routing sub-page: built from its form, each timbre's
// "DKit" bus offered only while the timbre plays a drum program, following
// the program as it changes.

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/pages/modes/CCombiTrackRoutingPageLayer.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <memory>

namespace modestest {
namespace {

constexpr int kCombiRoutingForm = 1081;
constexpr int kMultiRoutingForm = 1095;
constexpr int kDrums = 2;

struct SRoutingCase {
  const char* name;
  eMode mode;
  int form;
  int firstId;  // timbre 1's first parameter
};

class RoutingPageTest : public ModesPageTest, public ::testing::WithParamInterface<SRoutingCase> {
protected:
  void TearDown() override {
    if (page) page->Destroy();
    page.reset();
    ModesPageTest::TearDown();
  }

  void Build() {
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(GetParam().form);
    ASSERT_NE(nullptr, form);
    page = std::make_unique<CCombiTrackRoutingPageLayer>(f.synth.get(), "");
    page->SetTargetMode(GetParam().mode);
    ASSERT_TRUE(page->Create(*form, &host.window, ""));
    page->Show(false);
    page->mNeedRefresh = true;
    page->Idle(16);
  }

  int ProgramId(int t) const { return GetParam().firstId + 0x100 * t; }
  XEDropdownList* BusSelect(int t) {
    return dynamic_cast<XEDropdownList*>(page->GetControlById(ProgramId(t) | 0x34, 0));
  }
  // Bank A's program p has the oscillator mode in the editor's image.
  // Program p of bank A in the editor's memory and the instrument's alike: a
  // program the instrument sends again keeps its mode.
  void ProgramMode(int p, int mode) {
    f.synth->GetProgramFromStorage(Z52407::eBankA, p)->bytes[Z52407::layout::kProgramOscModeByte] =
        static_cast<uint8_t>(mode);
    f.instrument->WriteImage(Z52407::layout::kProgramBankOffset + static_cast<uint32_t>(p) * Z52407::layout::kProgramSize +
                                 Z52407::layout::kProgramOscModeByte,
                             {static_cast<uint8_t>(mode)});
  }
  // The enabled state of each item of timbre t's Bus Select menu, as the
  // user opens it.
  std::vector<bool> MenuOf(int t) {
    host.ChooseInMenus(-1);
    host.ClickControl(BusSelect(t));
    std::vector<bool> enabled;
    for (const auto& item : host.menuItems) enabled.push_back(item.enabled);
    return enabled;
  }
  void Replay() {
    page->mNeedRefresh = true;
    page->Idle(16);
  }

  std::unique_ptr<CCombiTrackRoutingPageLayer> page;
};

TEST_P(RoutingPageTest, DKitOnlyForADrumProgramFollowingItsChange) {
  ProgramMode(5, kDrums);
  ProgramMode(6, 0);
  ProgramMode(7, 1);
  PanelSets(GetParam().mode, ProgramId(4), 5);  // timbre 5: drums
  PanelSets(GetParam().mode, ProgramId(5), 6);  // timbre 6: single
  PanelSets(GetParam().mode, ProgramId(6), 7);  // timbre 7: double
  Build();
  for (int t = 0; t < CCombiTrackRoutingPageLayer::kTimbres; ++t) {
    ASSERT_NE(nullptr, BusSelect(t)) << t;
    EXPECT_NE(nullptr, BusSelect(t)->GetEnableParameterList()) << t;
  }
  EXPECT_TRUE(page->IsDKitBusEnabled(4));
  EXPECT_FALSE(page->IsDKitBusEnabled(5));
  EXPECT_FALSE(page->IsDKitBusEnabled(6));

  // DKit, L/R, IFX1-IFX5, Off.
  const std::vector<bool> drums = MenuOf(4);
  ASSERT_EQ(8u, drums.size());
  EXPECT_EQ(std::vector<bool>(8, true), drums);
  std::vector<bool> single(8, true);
  single[0] = false;
  EXPECT_EQ(single, MenuOf(5));

  // Timbre 6 now plays the drum program, timbre 5 the single one.
  PanelSets(GetParam().mode, ProgramId(5), 5);
  PanelSets(GetParam().mode, ProgramId(4), 6);
  Replay();
  EXPECT_TRUE(page->IsDKitBusEnabled(5));
  EXPECT_FALSE(page->IsDKitBusEnabled(4));
  EXPECT_EQ(std::vector<bool>(8, true), MenuOf(5));
  EXPECT_EQ(single, MenuOf(4));
}

TEST_P(RoutingPageTest, AnEnableListAlreadyGivenIsKept) {
  Build();
  bool own = false;
  BusSelect(2)->SetEnableParameterList(&own, 0);
  page->InitBusSelectDropdownList();
  EXPECT_EQ(&own, BusSelect(2)->GetEnableParameterList());
}

// The instrument's panel sets a timbre's Bus Select (in Combination edit,
// under its code) to L/R, then to DKit. The editor keeps what the instrument
// sent, and reads and shows DKit as L/R while the timbre's program is no
// drum program, whose kit would route nothing; once the timbre plays a drum
// program, it reads and shows DKit.
TEST_P(RoutingPageTest, DKitFromTheInstrumentReadsAsLRUntilTheTimbrePlaysADrumProgram) {
  const eMode mode = GetParam().mode;
  const eMode kind = mode == eModeCombiPlay ? eModeCombiEdit : mode;
  constexpr int kLR = 1, kDKit = 0;
  ProgramMode(5, kDrums);
  ProgramMode(6, 0);
  PanelSets(kind, ProgramId(0), 6);
  Build();
  const int bus = ProgramId(0) | 0x34;
  Z52407::ISection* timbre = nullptr;
  ASSERT_TRUE(f.synth->GetEditBuffer(mode)->FindSectionByPID(bus, &timbre));
  PanelSets(kind, bus, kLR);
  Replay();
  EXPECT_EQ(kLR, BusSelect(0)->GetIntValue());
  f.instrument->PanelParamChange(kind, bus, kDKit);
  ASSERT_TRUE(RemoteSynthFixture::Pump(
      [&] { return timbre->GetParamI_AvoidToCallISectionsPrepareParamDesc(bus) == kDKit; }, "DKit stored"));
  Replay();
  EXPECT_EQ(kDKit, InstrumentValue(kind, bus));
  EXPECT_EQ(kLR, EditorValue(mode, bus)) << "read as L/R for a program that is no drum program";
  EXPECT_EQ(kLR, BusSelect(0)->GetIntValue());
  PanelSets(kind, ProgramId(0), 5);
  // The program's notices reach the page on the ticks that follow.
  EXPECT_TRUE(RemoteSynthFixture::Pump(
      [&] {
        Replay();
        return BusSelect(0)->GetIntValue() == kDKit;
      },
      "the page's Bus Select showing DKit"));
  EXPECT_EQ(kDKit, EditorValue(mode, bus)) << "a drum program's kit routes";
}

INSTANTIATE_TEST_SUITE_P(Modes, RoutingPageTest,
                         ::testing::Values(SRoutingCase{"Combination", eModeCombiPlay, kCombiRoutingForm, 0x500},
                                           SRoutingCase{"Multi", eModeMulti, kMultiRoutingForm, 0x400}),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside the Combination and SEQ modes no timbre has ids: nothing is found
// and every "DKit" stays offered.
TEST_F(ModesPageTest, RoutingPageOfAnotherModeFindsNoTimbre) {
  CCombiTrackRoutingPageLayer page(f.synth.get(), "");
  page.SetTargetMode(eModeProgEdit);
  EXPECT_EQ(-1, page.FirstParamId(0));
  page.UpdateBusSelectDropdownList();
  for (int t = 0; t < CCombiTrackRoutingPageLayer::kTimbres; ++t) EXPECT_TRUE(page.IsDKitBusEnabled(t)) << t;
}

}  // namespace
}  // namespace modestest

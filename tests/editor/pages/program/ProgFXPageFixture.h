#pragma once
// The Program tab's effect pages in the editor's main window over a
// connected simulated instrument in Program mode, the layout forms started: the page opened by a click
// on its tab, its lower tabs by clicks on theirs, values put as the editor
// puts them or changed on the instrument's panel.

#include "editor/controls/UIFormManager.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "model/ISoundSection.h"
#include "tests/editor/main/MainModeFixture.h"

#include <optional>
#include <vector>

namespace progfxtest {

constexpr eMode kPlay = eModeProgPlay;
constexpr eMode kEdit = eModeProgEdit;
constexpr int kStereoLimiter = 3;  // an effect type of one slot
constexpr int kDoubleSize = 121;   // the first that takes two

class ProgFXPageTest : public paneltest::MainModeTest {
public:
  // Template arguments of the page fixtures: public.
  static constexpr int kInsertPage = 7;
  static constexpr int kMasterPage = 8;

protected:
  static constexpr int kLowerTabStride = 81;  // tabs 76 wide, 5 apart
  static constexpr int kLowerTabFirst = 2;

  // The layout forms are there before the window is made, as the plug-in
  // starts them.
  void SetUp() override {
    ASSERT_TRUE(UIFormManager::Initialize());
    MainModeTest::SetUp();
    if (HasFatalFailure()) return;
    InstrumentSelects(eModeProgPlay);
  }
  void TearDown() override {
    MainModeTest::TearDown();
    UIFormManager::Uninitialize();
  }

  // The page of the Program tab, shown by a click on its tab.
  template <class TPage>
  TPage* Open(int index) {
    ClickTabPage(Z52407BackgroundLayer::kGUIProg, index);
    Tick();
    Tick();
    CTabControl* tab = main.GetModeTab(Z52407BackgroundLayer::kGUIProg);
    auto* page = tab ? dynamic_cast<TPage*>(tab->GetTabPageLayer(index)) : nullptr;
    return page && page->IsVisible() ? page : nullptr;
  }

  // A click on the page's lower tab, carried out by the next ticks.
  void ClickLowerTab(CTabPageLayer* page, int index) {
    host.ClickControl(page->mSublevelTab, kLowerTabFirst + kLowerTabStride * index + 38, 16);
    Tick();
    Tick();
  }

  // Each effect page of the lower tabs shown once, so that none holds a
  // request from its making; then the lower tab goes back to `back`.
  void SettleEffectPages(CTabPageLayer* page, int first, int back) {
    for (int i = first; i < page->mSublevelTab->GetNumberOfPages(); ++i) ClickLowerTab(page, i);
    ClickLowerTab(page, back);
  }

  // A click on the page's switch of the play-buffer parameter, off before,
  // turns the parameter on in the model and on the instrument, and the
  // switch shows it after the tick. Returns the switch.
  CHfcControl* ExpectClickTurnsOn(CTabPageLayer* page, int id) {
    Put(kPlay, id, 0);
    Tick();
    CHfcControl* control = page->GetControlById(id, 0);
    EXPECT_NE(nullptr, control) << id;
    if (!control) return nullptr;
    host.ClickControl(control);
    Tick();
    EXPECT_EQ(1, Value(kPlay, id));
    EXPECT_EQ(1, InstrumentValue(kPlay, id));
    EXPECT_EQ(1, control->GetIntValue());
    return control;
  }

  // Which of the page's effect pages (listed by the test) wait for a rebuild.
  std::vector<bool> Requested() const {
    std::vector<bool> out;
    for (EffectEditLayer* page : effects) out.push_back(page->IsRebuildRequested());
    return out;
  }

  // The editor puts a value, which goes to the instrument too.
  void Put(eMode mode, int id, int value) {
    Z52407::ISection* section = nullptr;
    ASSERT_TRUE(f.synth->GetEditBuffer(mode)->FindSectionByPID(id, &section));
    section->PutParamI(id, value);
  }
  int Value(eMode mode, int id) {
    Z52407::ISection* section = nullptr;
    if (!f.synth->GetEditBuffer(mode)->FindSectionByPID(id, &section)) return -1;
    return section->GetParamI(id);
  }
  // The value the instrument holds once everything sent so far arrived.
  std::optional<int32_t> InstrumentValue(eMode mode, int id) {
    f.Mark();
    return f.instrument->ParamValue(mode, id);
  }
  // The instrument's panel changes a value; the model has it, the page not
  // yet.
  void PanelChange(eMode mode, int id, int value) {
    f.instrument->PanelParamChange(mode, id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return Value(mode, id) == value; }));
  }

  std::vector<EffectEditLayer*> effects;
};

// The case's page, opened on the Program tab at `kIndex` before each case,
// with its effect pages listed in order.
template <class TPage, int kIndex>
class ProgFXOwnerTest : public ProgFXPageTest {
protected:
  void SetUp() override {
    ProgFXPageTest::SetUp();
    if (HasFatalFailure()) return;
    page = Open<TPage>(kIndex);
    ASSERT_NE(nullptr, page);
    for (int i = 0; EffectEditLayer* effect = EffectPage(i); ++i) effects.push_back(effect);
  }
  // The i-th effect page in the lower tab's order; null past the last.
  virtual EffectEditLayer* EffectPage(int i) const = 0;

  TPage* page = nullptr;
};

}  // namespace progfxtest

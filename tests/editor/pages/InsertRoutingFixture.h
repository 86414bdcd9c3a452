#pragma once
// The insert-effect page of a sound (Program, Combination or SEQ) as the user
// meets its routing after a change of effect type: the outputs on the IFX
// Setup tab enabled or greyed as the section's state for them says, an edit
// of one shown enabled taken by the section and the instrument, and the
// effect picker of a type box offering only the types the slot takes, while
// the picker is open too.
//
// A mix-in over a main-window fixture (Tick, host, main, f): the case names
// the mode, IFX1's type id and the page.

#include "editor/browsers/ValuePickerFrame.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "model/SectionTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace insertrouting {

constexpr int kDoubleSize = 121;       // the first type that takes two slots
constexpr int kLastSingleSize = 120;
constexpr int kSetupTab = 1;           // the lower tab after the bus select
// Offsets from IFX1's type; the slot's number adds to each.
constexpr int kChain = 0x28, kChainTarget = 0x2C;
constexpr int kOutputs[] = {0x0A, 0x0F, 0x14, 0x19};  // pan, bus, send 1, send 2

template <class TBase>
class TInsertRoutingTest : public TBase {
protected:
  virtual eMode RoutingMode() const = 0;
  virtual int IFXType() const = 0;  // IFX1's; IFX2-IFX5 follow
  virtual CTabPageLayer* InsertPage() = 0;

  Z52407::ISection* Section(int id) {
    Z52407::ISection* section = nullptr;
    if (!this->f.synth->GetEditBuffer(RoutingMode())->FindSectionByPID(id, &section)) return nullptr;
    return section;
  }
  // The editor puts the value, as its controls do; it goes to the instrument.
  void Set(int id, int value) {
    Z52407::ISection* section = Section(id);
    ASSERT_NE(nullptr, section) << std::hex << id;
    ASSERT_EQ(value, section->PutParamI(id, value)) << std::hex << id;
    this->Tick();
    this->Tick();
  }
  // The instrument's own panel changes the value; the editor hears it.
  void PanelSet(int id, int value) {
    this->f.instrument->PanelParamChange(RoutingMode(), id, value);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return Section(id)->GetParamI(id) == value; })) << std::hex << id;
    this->Tick();
    this->Tick();
  }
  // IFX n (1-5) chained to IFX `to`; IFX4 has no target of its own.
  void Chain(int n, int to) {
    Set(IFXType() + kChain + n - 1, 1);
    if (n <= 3) Set(IFXType() + kChainTarget + n - 1, to);
  }

  CTabPageLayer* ShowSetupTab() {
    CTabControl* lower = InsertPage()->mSublevelTab;
    this->host.ClickControl(lower, 2 + 81 * kSetupTab + 38, 16);
    this->Tick();
    this->Tick();
    CTabPageLayer* setup = lower->GetTabPageLayer(kSetupTab);
    EXPECT_TRUE(setup && setup->IsVisible()) << "the IFX Setup tab is shown";
    return setup;
  }

  // The pan, bus and sends of IFX n on the IFX Setup tab: each enabled exactly
  // where the section takes an edit of it. An edit of a bar shown enabled,
  // a click on an end of its bar, changes the value in the section and on
  // the instrument.
  void ExpectOutputsFollowTheirState(CTabPageLayer* setup, int n, const char* how) {
    for (int offset : kOutputs) {
      const int id = IFXType() + offset + n - 1;
      SCOPED_TRACE(testing::Message() << how << ": IFX" << n << " row 0x" << std::hex << id);
      CHfcControl* control = setup->GetControlById(id, 0);
      ASSERT_NE(nullptr, control);
      SParamDesc desc{};
      ASSERT_TRUE(Section(id)->GetParamDesc(id, &desc));
      const bool editable = (desc.flags & (kParamDisabled | kParamReadOnly)) == 0;
      EXPECT_EQ(editable, control->mEnabled) << (editable ? "greyed, though the section takes it"
                                                          : "shown enabled, though the section refuses it");
      auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(control);
      if (!bar || !control->mEnabled || !control->mVisible) continue;
      const int before = Section(id)->GetParamI(id);
      int x = 0;
      if (before == desc.min) {  // the right end then
        for (x = bar->GetWidth() - 1; x > 0 && !bar->IsBarArea(x, 4);) --x;
      } else {
        while (x < bar->GetWidth() && !bar->IsBarArea(x, 4)) ++x;
      }
      this->host.ClickControl(bar, x, 4);
      this->Tick();
      const int after = Section(id)->GetParamI(id);
      EXPECT_NE(before, after) << "the edit of a control shown enabled was refused";
      this->f.FlushShortMessages();
      EXPECT_EQ(after, this->f.instrument->ParamValue(RoutingMode(), id).value_or(-1));
    }
  }

  // A click on IFX n's type box opens the effect picker.
  ValuePickerFrame* OpenTypePicker(int n) {
    this->host.ClickControl(InsertPage()->GetControlById(IFXType() + n - 1, 0));
    this->Tick();
    this->Tick();
    auto* picker = dynamic_cast<ValuePickerFrame*>(this->main.GetModalPage());
    EXPECT_NE(nullptr, picker) << "IFX" << n << "'s type box opened no picker";
    if (picker) {
      EXPECT_EQ("Select Effect", picker->mCaption);
    }
    return picker;
  }
  static std::vector<int> Offered(ValuePickerFrame* picker) {
    std::vector<int> out;
    for (int i = 0; i < picker->GetList()->GetNumItems(); ++i) out.push_back(picker->GetList()->GetItem(i)->mUser1);
    return out;
  }
  static int LastOffered(ValuePickerFrame* picker) {
    const std::vector<int> types = Offered(picker);
    return types.empty() ? -1 : *std::max_element(types.begin(), types.end());
  }
  // The picker's item of the type, brought into view and clicked, then OK.
  void Pick(ValuePickerFrame* picker, int type) {
    CPVQCtrlList* list = picker->GetList();
    const std::vector<int> types = Offered(picker);
    const auto at = std::find(types.begin(), types.end(), type);
    ASSERT_NE(types.end(), at) << type << " is not offered";
    const int index = static_cast<int>(at - types.begin());
    // The wheel over the list (down for a negative turn) until it shows the item.
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(list, 20, 20, &x, &y);
    this->host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y});
    for (int turns = 0; index - list->GetCurrentLine() >= list->GetNumViewLines(); ++turns) {
      ASSERT_LT(turns, list->GetNumItems()) << "item " << index << " never came into view";
      this->host.screen.Pointer({platform::EHostPointerEvent::kWheel, x, y, 0, 1, 0u, 0u, 1, -1});
    }
    const int line = index - list->GetCurrentLine();
    this->host.ClickControl(list, 20, (2 * line + 1) * list->GetHeight() / (2 * list->GetNumViewLines()));
    this->Tick();
    this->host.ClickControl(picker->GetOKSwitch(), 20, 8);
    this->Tick();
    this->Tick();
    EXPECT_EQ(nullptr, this->main.GetModalPage()) << "OK closed the picker";
  }

  // The picker offers double-size types exactly where the slot takes them.
  void ExpectOffersDoubleSize(ValuePickerFrame* picker, bool takes, const char* how) {
    const int last = LastOffered(picker);
    EXPECT_EQ(takes, last > kLastSingleSize) << how << ": the last type offered is " << last;
  }

  // The cases, each a user's way through the page.

  // A double-size type in front of the chain's target frees the chained
  // slot's outputs; IFX4 chains to IFX5, behind its own type.
  void ADoubleSizeTypeInFrontOfTheTargetFreesTheChainedOutputs() {
    CTabPageLayer* setup = ShowSetupTab();
    ASSERT_NE(nullptr, setup);
    const struct {
      int n, to, front;  // the chained slot, its target, the slot in front of the target
    } cases[] = {{1, 3, 2}, {1, 2, 1}, {2, 5, 4}, {3, 4, 3}, {4, 5, 4}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "IFX" << c.n << " chained to IFX" << c.to);
      Chain(c.n, c.to);
      ExpectOutputsFollowTheirState(setup, c.n, "chained");
      Set(IFXType() + c.front - 1, kDoubleSize);
      ExpectOutputsFollowTheirState(setup, c.n, "a double-size type in front of the target");
      Set(IFXType() + c.front - 1, 0);
      ExpectOutputsFollowTheirState(setup, c.n, "a single-size type there again");
      Set(IFXType() + kChain + c.n - 1, 0);
    }
  }

  // The tab opened while a double-size type frees the chain; the type back
  // to single size greys the chained outputs, which the section refuses.
  void ASingleSizeTypeInFrontOfTheTargetGreysTheChainedOutputs() {
    Chain(1, 3);
    Set(IFXType() + 1, kDoubleSize);
    CTabPageLayer* setup = ShowSetupTab();
    ASSERT_NE(nullptr, setup);
    ExpectOutputsFollowTheirState(setup, 1, "opened with IFX2 double-size");
    Set(IFXType() + 1, 0);
    ExpectOutputsFollowTheirState(setup, 1, "IFX2 single-size again");
  }

  // An open type picker follows the size of the effect behind its slot: a
  // double-size one there takes the double-size types from the list, a
  // single-size one gives them back, and the type picked is the type kept.
  void TheTypePickerFollowsTheSizeOfTheEffectBehind() {
    ValuePickerFrame* picker = OpenTypePicker(2);
    ASSERT_NE(nullptr, picker);
    ExpectOffersDoubleSize(picker, true, "IFX3 single-size");
    PanelSet(IFXType() + 2, kDoubleSize);
    ExpectOffersDoubleSize(picker, false, "IFX3 made double-size on the instrument");
    int picked = LastOffered(picker);
    Pick(picker, picked);
    EXPECT_EQ(picked, Section(IFXType() + 1)->GetParamI(IFXType() + 1)) << "the type picked is kept";

    PanelSet(IFXType() + 2, 0);
    Set(IFXType() + 1, kDoubleSize);
    picker = OpenTypePicker(1);
    ASSERT_NE(nullptr, picker);
    ExpectOffersDoubleSize(picker, false, "IFX2 double-size");
    PanelSet(IFXType() + 1, 0);
    ExpectOffersDoubleSize(picker, true, "IFX2 made single-size on the instrument");
    picked = LastOffered(picker);
    Pick(picker, picked);
    EXPECT_EQ(picked, Section(IFXType())->GetParamI(IFXType())) << "the type picked is kept";
  }
};

}  // namespace insertrouting

// The instrument's panel changes every parameter the Program edit pages
// show while they are shown, each under the code of the section that holds
// it: the program's oscillator part and the pages' own edit buffer under the
// Program edit code, the program's effects, their routing and the rest of
// the program under the Program play code. The editor's model takes each
// value and the page's control shows it at the next tick.

#include "editor/shell/CTabControl.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "tests/editor/pages/program/ProgPageFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace progpagetest;

constexpr int kFirstEditPage = kBasicPage;
constexpr int kLastEditPage = 8;  // master effects

class ProgPanelChanges : public ProgPageTest, public testing::WithParamInterface<int> {
protected:
  // The shown page and its shown lower page, with the parameters their
  // controls are bound to.
  std::vector<std::pair<XESynthLayer*, int>> BoundParameters(CTabPageLayer* shown) {
    std::vector<XESynthLayer*> layers{shown};
    if (shown->mSublevelTab) {
      if (CTabPageLayer* lower = shown->mSublevelTab->GetActivePage()) layers.push_back(lower);
    }
    std::vector<std::pair<XESynthLayer*, int>> out;
    for (XESynthLayer* layer : layers) {
      for (CHfcControl* c : layer->GetControls()) {
        const SParamIdInfo info = layer->GetParameterIdByControl(c);
        if (info.section) out.emplace_back(layer, info.paramId);
      }
    }
    return out;
  }
  // The control of the layer bound to the parameter now (a rebuilt page
  // makes new ones).
  static CHfcControl* ControlOf(XESynthLayer* layer, int id) {
    for (CHfcControl* c : layer->GetControls()) {
      const SParamIdInfo info = layer->GetParameterIdByControl(c);
      if (info.section && info.paramId == id) return c;
    }
    return nullptr;
  }
  // The code the instrument reports the parameter under: that of the
  // section holding it, the Program edit section's or the play section's.
  int KindOf(const Z52407::ISection* section, int id) const {
    for (const eMode mode : {eModeProgEdit, eModeProgPlay}) {
      Z52407::ISection* found = nullptr;
      if (f.synth->GetEditBuffer(mode)->FindSectionByPID(id, &found) && found == section) return mode;
    }
    return -1;
  }

  // The instrument's value of the parameter once everything sent arrived.
  int InstrumentCode(int kind, int id) {
    f.FlushShortMessages();
    return f.instrument->ParamValue(static_cast<uint8_t>(kind), id).value_or(-1000);
  }
  // The control's value stays as the idle tick left it when it is
  // synchronised with the model once more.
  static void ExpectShowsModel(XESynthLayer* layer, int id) {
    CHfcControl* control = ControlOf(layer, id);
    ASSERT_NE(nullptr, control);
    const int shown = control->GetIntValue();
    layer->SynchronizeControlWithParam(control, true);
    EXPECT_EQ(control->GetIntValue(), shown) << "the page shows the model's value";
  }

  // The panel turns the parameter one step and back; the model and the
  // control follow both times. What the instrument sends for a value is
  // what the editor sends for it (a chain target or a bus counts its own
  // way), learnt from the editor's own edit of the value first.
  void TurnAndBack(XESynthLayer* layer, int id) {
    SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << id);
    // The instrument's messages carry ids of 16 bits.
    if (id < 0 || id > 0xFFFF) return;
    Z52407::ISection* section = layer->GetParameterIdByControl(ControlOf(layer, id)).section;
    ASSERT_NE(nullptr, section);
    SParamDesc desc{};
    ASSERT_TRUE(section->GetParamDesc(id, &desc));
    // What the instrument's panel cannot change: disabled or read-only
    // entries, texts and single values.
    if ((desc.flags & (kParamDisabled | kParamReadOnly)) || desc.ptype < 5 || desc.min >= desc.max) return;
    const int kind = KindOf(section, id);
    ASSERT_NE(-1, kind) << "the parameter's section is the Program edit or play section's";
    const int before = section->GetParamI(id);
    section->PutParamI(id, before < desc.max ? before + 1 : before - 1);
    const int turned = section->GetParamI(id);
    const int turnedCode = InstrumentCode(kind, id);
    section->PutParamI(id, before);
    ASSERT_EQ(before, section->GetParamI(id));
    const int beforeCode = InstrumentCode(kind, id);
    Tick();
    if (turned == before) return;  // the editor keeps it where it is
    for (const auto& [value, code] : {std::pair{turned, turnedCode}, std::pair{before, beforeCode}}) {
      f.instrument->PanelParamChange(static_cast<uint8_t>(kind), id, code);
      ASSERT_TRUE(RemoteSynthFixture::Pump([&, value = value] { return section->GetParamI(id) == value; },
                                           Describe("the model to take the panel's value", id, value)))
          << "kind " << kind << ", code " << code;
      Tick();
      ASSERT_NO_FATAL_FAILURE(ExpectShowsModel(layer, id));
    }
    ++turnedCount;
  }

  int turnedCount = 0;
};

TEST_P(ProgPanelChanges, EveryParameterOfThePageReachesTheModelAndThePage) {
  const int index = GetParam();
  ClickTabPage(Main::kGUIProg, index);
  Tick();
  ASSERT_EQ(index, ShownPage(Main::kGUIProg));
  CTabPageLayer* shown = ProgPage(index);
  ASSERT_NE(nullptr, shown);
  const int lowerPages = shown->mSublevelTab ? shown->mSublevelTab->GetNumberOfPages() : 1;
  for (int lower = 0; lower < lowerPages; ++lower) {
    SCOPED_TRACE(testing::Message() << "lower page " << lower);
    if (shown->mSublevelTab) {
      shown->mSublevelTab->SetActivePageByIndex(lower, false);
      Tick();
      Tick();
    }
    for (const auto& [layer, id] : BoundParameters(shown)) {
      ASSERT_NO_FATAL_FAILURE(TurnAndBack(layer, id));
    }
  }
  EXPECT_GT(turnedCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, ProgPanelChanges, testing::Range(kFirstEditPage, kLastEditPage + 1));

}  // namespace

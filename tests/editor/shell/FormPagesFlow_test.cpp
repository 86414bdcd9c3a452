// Every compiled-in layout form built as a page over the remote-instrument
// object connected to the simulated instrument, in the mode its page binds
// it in: one control per item that makes one, every parameter item bound,
// every known graph with its manager and hidden bars, every label over the
// picture of the container before it, and a change on the instrument's panel
// reaching a form-built control; a control shows unless the model hides its
// parameter, and a caption label goes with it. What is expected is read from
// the form records, so a form still empty builds an empty page and passes.

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormInfo.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/UIFormUtils.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/GraphManagers.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/editor/shell/FormModes.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SimulatedInstrument.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

eMode ModeOfForm(int id) {
  eMode mode = eModeProgEdit;
  if (!shelltest::FormMode(id, &mode)) ADD_FAILURE() << std::hex << "form 0x" << id << " has no mode in the table";
  return mode;
}

constexpr int kClassText = UI_FORM_Utils::kClassText;
constexpr int kClassPopup = UI_FORM_Utils::kClassPopupMenu;
constexpr int kClassKeyTrk = UI_FORM_Utils::kClassKeyTrk;
constexpr int kClassVeloZone = UI_FORM_Utils::kClassVeloZone;
constexpr int kClassBmp = UI_FORM_Utils::kClassBmp;

// Whether the form item's class makes a control.
bool MakesControl(const UI_FORMINFO& item) {
  const int cls = UI_FORM_Utils::GetItemClassInt(item);
  if (cls == kClassText) return true;
  if (!UI_FORM_Utils::IsControlClass(cls)) return false;  // unknown names too
  if (cls == 26 || cls == 27 || cls == 35) return false;   // drum sound, drum pattern, narrow selectors
  return cls != kClassPopup || item.w >= 31;
}

bool IsGraph(int cls) { return cls == kClassKeyTrk || cls == kClassVeloZone; }

// The picture of a container: a box's base or a header strip.
bool IsContainerPicture(const UI_FORMINFO& item) {
  return UI_FORM_Utils::GetItemClassInt(item) == kClassBmp && (item.id == 1032 || item.id == 1033);
}

// A caption label carries its parameter's id moved up by the label offset.
bool IsCaptionLabel(const UI_FORMINFO& item, int cls) { return cls == kClassText && item.paramId >= kParamLabelIdOffset; }

// The graph managers a form's items ask for.
bool HasKeyTrkManager(int id) { return id >= 75008 && id <= 75013; }
bool HasVeloZoneManager(int id) { return id >= 75264 && id <= 75266; }

// The bars a graph manager keeps on the page: without a size, out of sight.
bool IsHiddenBar(const CHfcControl* c) {
  return typeid(*c) == typeid(CXBCtrlHorizontalValueBar) && c->GetWidth() == 0 && c->GetHeight() == 0;
}

// One bar for each parameter and key: graphs of a page that list the same
// parameter in the same place share one.
int BarsOf(const std::vector<SGraphIdList*>& lists) {
  std::set<std::pair<int, int>> bars;
  for (const SGraphIdList* list : lists) {
    for (size_t i = 0; i < list->ids.size(); ++i) {
      if (list->ids[i] != -1) bars.emplace(list->ids[i], list->base + static_cast<int>(i));
    }
  }
  return static_cast<int>(bars.size());
}

class FormPagesFlowTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    ASSERT_TRUE(synth.ConnectNow());
    ASSERT_TRUE(UIFormManager::Initialize());
    platform::RunPending();
    platform::VirtualMidi::Instance().WaitIdle();
  }
  void TearDown() override {
    if (page) page->Destroy();
    page.reset();
    UIFormManager::Uninitialize();
    CSkinnedShellTest::TearDown();
  }
  CTabPageLayer* Build(const UI_FORMINFO& form) {
    if (page) page->Destroy();
    page = std::make_unique<CTabPageLayer>(&synth, "");
    page->SetTargetMode(ModeOfForm(form.id));
    EXPECT_TRUE(page->Create(form, &window, "")) << std::hex << form.id;
    return page.get();
  }
  int BoundId(const CHfcControl* c) const { return page->GetParameterIdByControl(c).paramId; }
  // Whether the model hides the item's parameter, which hides the item's
  // control and, through its id, the parameter's caption label; the titles
  // above 0x1000000 answer to their page's code alone.
  bool HiddenByModel(const UI_FORMINFO& item, int cls) const {
    if (item.paramId == -1 || IsGraph(cls)) return false;
    int id = item.paramId;
    if (cls == kClassText) {
      if (id < kParamLabelIdOffset || id >= 0x1000000) return false;
      id -= kParamLabelIdOffset;
    }
    Z52407::ISection* section = page->GetParamSection(page->GetTargetMode(), id);
    SParamDesc desc{};
    return section && section->GetParamDesc(id, &desc) && (desc.flags & kParamHidden) != 0;
  }
  // The page's controls made from the form's items, in item order. The page
  // lists the pictures of the containers first, to be drawn beneath all
  // others, and then the other items' controls, each part in item order.
  std::vector<CHfcControl*> FormControls(const UI_FORMINFO& form) const {
    std::vector<CHfcControl*> listed;
    for (CHfcControl* c : page->GetControls()) {
      if (!IsHiddenBar(c)) listed.push_back(c);
    }
    size_t pictures = 0;
    for (int i = 0; i < form.itemCount; ++i) pictures += MakesControl(form.items[i]) && IsContainerPicture(form.items[i]);
    if (pictures > listed.size()) return listed;
    std::vector<CHfcControl*> out;
    size_t picture = 0, other = pictures;
    for (int i = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      if (!MakesControl(item)) continue;
      if (IsContainerPicture(item)) {
        out.push_back(listed[picture++]);
      } else if (other < listed.size()) {
        out.push_back(listed[other++]);
      }
    }
    return out;
  }
  int HiddenBars() const {
    std::vector<SGraphIdList*> lists;
    for (KeyTrkGraphManager* m : page->mKeyTrkGraphManagers) lists.insert(lists.end(), {&m->mKeyIds, &m->mIntensityIds, &m->mSwitchIds});
    for (VeloZoneGraphManager* m : page->mVeloZoneGraphManagers) {
      for (SGraphIdList& list : m->mLists) lists.push_back(&list);
    }
    return BarsOf(lists);
  }

  CSimulatedInstrument instrument;
  CConnectedOwner synth;
  std::unique_ptr<CTabPageLayer> page;
};

TEST_F(FormPagesFlowTest, EveryFormBuildsItsControlsBindingsAndGraphManagers) {
  const UIFormManager* forms = UIFormManager::GetInstance();
  ASSERT_EQ(61, forms->GetLayerFormInfoCount());
  int filled = 0;
  for (int f = 0; f < forms->GetLayerFormInfoCount(); ++f) {
    const UI_FORMINFO& form = *forms->GetLayerFormInfoByIndex(f);
    SCOPED_TRACE(testing::Message() << "form 0x" << std::hex << form.id);
    int controls = 0, bindings = 0, keyTrk = 0, veloZone = 0;
    for (int i = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      const int cls = UI_FORM_Utils::GetItemClassInt(item);
      if (!MakesControl(item)) continue;
      ++controls;
      keyTrk += cls == kClassKeyTrk && HasKeyTrkManager(item.paramId);
      veloZone += cls == kClassVeloZone && HasVeloZoneManager(item.paramId);
    }
    filled += form.itemCount > 0;
    Build(form);
    // Every parameter item is bound; a caption label only where its id is
    // also a parameter of the mode.
    const auto wantsBinding = [&](const UI_FORMINFO& item, int cls) {
      if (item.paramId == -1 || IsGraph(cls)) return false;
      return !IsCaptionLabel(item, cls) || page->GetParamSection(page->GetTargetMode(), item.paramId) != nullptr;
    };
    for (int i = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      bindings += MakesControl(item) && wantsBinding(item, UI_FORM_Utils::GetItemClassInt(item));
    }
    const std::vector<CHfcControl*> made = FormControls(form);
    ASSERT_EQ(controls, static_cast<int>(made.size()));
    int bound = 0;
    for (int i = 0, c = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      if (!MakesControl(item)) continue;
      CHfcControl* control = made[static_cast<size_t>(c++)];
      const int cls = UI_FORM_Utils::GetItemClassInt(item);
      EXPECT_EQ(!HiddenByModel(item, cls), control->mVisible) << "item " << std::dec << i;
      EXPECT_EQ(page.get(), control->mListener) << "item " << std::dec << i;
      if (IsContainerPicture(item)) {
        EXPECT_EQ(typeid(XEStaticBmp), typeid(*control)) << "item " << std::dec << i;
      }
      const bool wanted = wantsBinding(item, cls);
      const int id = BoundId(control);
      bound += id != -1;
      EXPECT_EQ(wanted ? item.paramId : -1, id) << "item " << std::dec << i << " (" << item.className << ")";
    }
    EXPECT_EQ(bindings, bound);
    EXPECT_EQ(keyTrk, static_cast<int>(page->mKeyTrkGraphManagers.size()));
    EXPECT_EQ(veloZone, static_cast<int>(page->mVeloZoneGraphManagers.size()));
    const int bars = HiddenBars();
    EXPECT_EQ(static_cast<size_t>(controls + bars), page->GetControls().size());
    for (CHfcControl* c : page->GetControls()) {
      if (!IsHiddenBar(c)) continue;
      EXPECT_EQ(c->mId, BoundId(c)) << "a graph's parameter " << c->mId << " is owned in the mode";
    }
  }
  RecordProperty("filled_forms", filled);
}

// Each label erases itself from the part under it of the last picture before
// it that holds its corner, else of the last container before it.
TEST_F(FormPagesFlowTest, EveryLabelErasesFromThePictureUnderIt) {
  const UIFormManager* forms = UIFormManager::GetInstance();
  ResourceManager* images = ResourceManager::GetInstance();
  int overHeaders = 0, headers = 0;
  struct SPicture {
    std::string name;
    tagHfcRect place;
    bool header;
  };
  for (int f = 0; f < forms->GetLayerFormInfoCount(); ++f) {
    const UI_FORMINFO& form = *forms->GetLayerFormInfoByIndex(f);
    if (form.itemCount == 0) continue;
    SCOPED_TRACE(testing::Message() << "form 0x" << std::hex << form.id);
    Build(form);
    const std::vector<CHfcControl*> made = FormControls(form);
    std::vector<SPicture> laid;
    SPicture container{"Container_SubTab_Base", {}, false};
    for (int i = 0, c = 0; i < form.itemCount; ++i) {
      const UI_FORMINFO& item = form.items[i];
      const int cls = UI_FORM_Utils::GetItemClassInt(item);
      if (!MakesControl(item)) continue;
      CHfcControl* control = made[static_cast<size_t>(c++)];
      if (cls == kClassBmp) {
        const bool isContainer = item.id == 1032 || item.id == 1033;
        laid.push_back({item.resource, control->mRect, item.id == 1033});
        if (isContainer) container = laid.back();
        headers += item.id == 1033;
      }
      if (cls != kClassText) continue;
      const SPicture* under = &container;
      for (auto it = laid.rbegin(); it != laid.rend(); ++it) {
        if (HfcRectHolds(it->place, item.x, item.y)) {
          under = &*it;
          break;
        }
      }
      const auto* label = dynamic_cast<XEStaticText*>(control);
      ASSERT_NE(nullptr, label);
      EXPECT_EQ(images->LoadImage(under->name), label->GetBackBmp()) << "item " << std::dec << i << " over " << under->name;
      EXPECT_EQ(item.x - under->place.left, label->GetBackX()) << "item " << std::dec << i;
      EXPECT_EQ(item.y - under->place.top, label->GetBackY()) << "item " << std::dec << i;
      overHeaders += under->header;
    }
  }
  // The headings stand on their headers wherever a form has one.
  if (headers > 0) {
    EXPECT_GT(overHeaders, 0);
  }
}

TEST_F(FormPagesFlowTest, APanelChangeReachesAFormBuiltControl) {
  // The master effects' level on the Program master-effect routing tab.
  constexpr int kLevel = 0xA08;
  const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(0x42F);
  ASSERT_NE(nullptr, form);
  Build(*form);
  page->Show(false);
  std::vector<CHfcControl*> level;
  for (CHfcControl* c : FormControls(*form)) {
    if (BoundId(c) == kLevel) level.push_back(c);
  }
  if (level.empty()) GTEST_SKIP() << "the form shows no master effect level yet";
  const int before = page->GetParamValue(eModeProgPlay, kLevel);
  const int wanted = before == 93 ? 94 : 93;
  instrument.PanelParamChange(eModeProgPlay, kLevel, wanted);
  ASSERT_TRUE(testsupport::RunLoopUntil([&] { return page->GetParamValue(eModeProgPlay, kLevel) != before; },
                                        "the page to take the panel's level"));
  EXPECT_EQ(wanted, page->GetParamValue(eModeProgPlay, kLevel));
  for (CHfcControl* c : level) EXPECT_EQ(before, c->GetIntValue()) << "not before the tick";
  page->Idle(16);
  for (CHfcControl* c : level) EXPECT_EQ(wanted, c->GetIntValue());
}

}  // namespace

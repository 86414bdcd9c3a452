// The binding of controls to parameters, on a section the test controls:
// what each control's edit puts, what each parameter change shows, and when.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/ArtFixtures.h"
#include "tests/editor/shell/FakeSection.h"
#include "tests/editor/shell/LockedNotifier.h"
#include "tests/editor/shell/ShellFixtures.h"
#include "tests/gui/BmpFixtures.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using shelltest::CFakeConverter;
using shelltest::CFakeSection;
using Put = CFakeSection::Put;

class CBindingLayer : public XESynthLayer {
public:
  CBindingLayer() : XESynthLayer(nullptr) {}
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z52407::ISection*, int id) override {
    synced.push_back({control->mId, id});
  }
  void InitDropdownList(XEDropdownList* list, SParamDesc* desc) override {
    ++fills;
    XESynthLayer::InitDropdownList(list, desc);
  }
  std::vector<std::pair<int, int>> synced;
  int fills = 0;
};

class XESynthLayerTest : public shelltest::CSkinnedShellTest {
protected:
  void SetUp() override {
    CSkinnedShellTest::SetUp();
    ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
    layer.Show(false);
  }
  void TearDown() override {
    layer.RemoveAllControls(true);
    layer.Destroy();
    CSkinnedShellTest::TearDown();
  }
  // The control joins the layer, listened to by it, bound and synchronised.
  template <typename Control>
  Control* Bind(Control* control, CFakeSection& on, int paramId) {
    EXPECT_NE(nullptr, control);
    control->mListener = &layer;
    layer.AddControl(control, false);
    EXPECT_TRUE(layer.LinkControlWithParam(control, &on, paramId));
    layer.SynchronizeControlWithParam(control, true);
    return control;
  }
  void Tick() { layer.Idle(16); }

  CFakeSection section;
  CFakeSection other;
  CBindingLayer layer;
};

TEST_F(XESynthLayerTest, ACheckBoxPressTogglesTheParameterAndItsReleasePutsNothing) {
  section.Add(1, 0, 1);
  CHfcCtrlSwitch* box = Bind(factory.CreateCheckBox(10, 10, 100, 0), section, 1);
  const struct {
    int shown;
    int put;
  } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    section.Panel(1, c.shown);
    Tick();
    ASSERT_EQ(c.shown, box->GetIntValue());
    section.puts.clear();
    Down(12, 12);  // reports the shown value with bit 31 set
    EXPECT_EQ((std::vector<Put>{{1, c.put}}), section.puts) << c.shown;
    Up(12, 12);  // reports the stale value plain: nothing is put
    EXPECT_EQ((std::vector<Put>{{1, c.put}}), section.puts) << c.shown;
    Tick();
    EXPECT_EQ(c.put, box->GetIntValue()) << c.shown;
  }
  // The reports as the switch gives them.
  section.puts.clear();
  layer.OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000000u));
  layer.OnHfcCtrlIntValueChanged(box, static_cast<int>(0x80000001u));
  layer.OnHfcCtrlIntValueChanged(box, 1);
  EXPECT_EQ((std::vector<Put>{{1, 1}, {1, 0}}), section.puts);
}

TEST_F(XESynthLayerTest, ASlideSwitchCountsFromTheOtherEnd) {
  section.Add(2, 0, 2);
  CHfcCtrlSlideSwitch* slide = Bind(factory.CreateSlideSwitch(40, 10, "Switch_OscillatorMode", 3, 101), section, 2);
  ASSERT_NE(nullptr, slide);
  const struct {
    int position, put;
  } toModel[] = {{0, 2}, {1, 1}, {2, 0}};
  for (const auto& c : toModel) {
    section.puts.clear();
    layer.OnHfcCtrlIntValueChanged(slide, c.position);
    EXPECT_EQ((std::vector<Put>{{2, c.put}}), section.puts) << c.position;
  }
  const struct {
    int value, position;
  } toView[] = {{2, 0}, {1, 1}, {0, 2}};
  for (const auto& c : toView) {
    section.Panel(2, c.value);
    Tick();
    EXPECT_EQ(c.position, slide->GetIntValue()) << c.value;
  }
}

TEST_F(XESynthLayerTest, TypedNumbersAreReadWithRangeChecksAndOtherwiseParsed) {
  CHfcCtrlCharEditText* field = Bind(factory.CreateTextEdit(10, 40, 114, 13, 102, false), section, 3);
  const int32_t unmatched = CFakeConverter::kUnmatched;
  const struct {
    uint32_t flags;
    int32_t min, max;
    bool converter;
    const char* typed;
    int32_t put;
  } cases[] = {
      {0x100, 0, 127, true, "0", 0},
      {0x100, 0, 127, true, "12", 12},
      {0x100, 0, 127, true, " 12 Hz", 12},
      {0x100, 0, 127, true, "abc", unmatched},
      {0x100, 0, 127, true, "V7", 7},          // no leading number: the converter's text
      {0x100, 0, 127, true, "127", 127},
      {0x100, 0, 127, true, "128", unmatched},  // out of range: the converter
      {0x100, 0, 127, true, "-1", unmatched},
      {0x100, 0, 127, true, "00", unmatched},   // only "0" itself counts as zero
      {0x100, 0, 127, true, "99999999999999999999", unmatched},  // no overflow
      {0x100, -64, 63, true, "-64", -64},
      {0x100, -64, 63, true, "-65", unmatched},
      {0x300, 0, 127, true, "0", 1},
      {0x300, 0, 127, true, "12", 13},
      {0x300, 0, 127, true, "126", 127},
      {0x300, 0, 127, true, "127", unmatched},
      {0x300, 0, 127, true, "abc", unmatched},
      {0x100, 1, 127, true, "0", unmatched},  // below the minimum
      {0x100, 1, 127, true, "1", 1},
      {0x000, 0, 127, true, "12", unmatched},  // without the flag: always the converter
      {0x000, 0, 127, true, "V12", 12},
      {0x000, 0, 127, false, "12", 12},        // no converter: the number
      {0x000, 0, 127, false, "abc", 0},
      {0x100, 0, 127, false, "abc", 0},
  };
  for (const auto& c : cases) {
    section.Add(3, c.min, c.max, c.flags, c.converter);
    section.puts.clear();
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.typed);
    layer.OnHfcCtrlPtrValueChanged(field, text);
    EXPECT_EQ((std::vector<Put>{{3, c.put}}), section.puts) << std::hex << c.flags << " " << c.typed;
  }
  // A text parameter takes the text as it is.
  section.Add(3, 0, 0, 0, true, 4);
  char name[] = "Grand Piano";
  layer.OnHfcCtrlPtrValueChanged(field, name);
  EXPECT_EQ((std::vector<CFakeSection::TextPut>{{3, "Grand Piano"}}), section.textPuts);
  Tick();
  EXPECT_STREQ("Grand Piano", static_cast<const char*>(field->GetPtrValue()));
}

TEST_F(XESynthLayerTest, ValueTextsComeFromTheConverterOrAreTheNumber) {
  section.Add(4, 0, 127);
  section.Add(5, 0, 127, 0, false);
  section.conv.texts[9] = "Nine";
  CHfcCtrlCharEditText* named = Bind(factory.CreateTextEdit(10, 60, 114, 13, 103, false), section, 4);
  CHfcCtrlCharEditText* plain = Bind(factory.CreateTextEdit(10, 80, 114, 13, 104, false), section, 5);
  section.Panel(4, 9);
  section.Panel(5, 9);
  Tick();
  EXPECT_STREQ("Nine", static_cast<const char*>(named->GetPtrValue()));
  EXPECT_STREQ("9", static_cast<const char*>(plain->GetPtrValue()));
}

TEST_F(XESynthLayerTest, AHiddenParameterHidesItsControlAndItsLabelUntilTheFlagClears) {
  section.Add(6, 0, 127, 4);
  auto* label = new shelltest::CDrawnControl(6 + kParamLabelIdOffset, 0);
  label->Show(false);
  layer.AddControl(label, false);
  auto* otherLabel = new shelltest::CDrawnControl(6 + kParamLabelIdOffset, 1);  // sub-id 1: not the label
  otherLabel->Show(false);
  layer.AddControl(otherLabel, false);
  XEKnob* knob = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, 105, false), section, 6);
  EXPECT_FALSE(knob->mVisible);
  EXPECT_FALSE(label->mVisible);
  EXPECT_TRUE(otherLabel->mVisible);
  EXPECT_TRUE(layer.mNeedRefresh);
  Tick();
  section.ChangeProps(6, 0);
  EXPECT_FALSE(knob->mVisible);  // not before the tick
  Tick();
  EXPECT_TRUE(knob->mVisible);
  EXPECT_TRUE(label->mVisible);
  // Disabled and read-only parameters disable the control.
  for (uint32_t flags : {1u, 2u, 3u, 0u}) {
    section.ChangeProps(6, flags);
    Tick();
    EXPECT_EQ(flags == 0, knob->mEnabled) << flags;
  }
}

TEST_F(XESynthLayerTest, TheKnobsTextWidthFollowsTheLongestValueText) {
  struct Case {
    int32_t min, max;
    std::map<int32_t, std::string> texts;
    bool converter;
    int n, x, y;
    const char* font;
  };
  const Case cases[] = {
      {-64, 63, {{-64, "-64"}, {62, "+62"}, {63, "+63 wide"}}, true, 3, 10, 15, FontManager::FontName_Geneva9_for_Controls},
      {0, 1, {{0, "Off"}, {1, "On, long"}}, true, 3, 10, 15, FontManager::FontName_Geneva9_for_Controls},  // max - 1
      {0, 127, {{0, "0"}, {126, "Wide1"}}, true, 5, 4, 16, FontManager::FontName_W4H9},
      {0, 127, {{0, "0"}, {126, "Wid4"}}, true, 4, 7, 15, FontManager::FontName_Geneva9_for_Controls},
      {5, 5, {}, true, 0, 19, 15, FontManager::FontName_Geneva9_for_Controls},
      {-64, 63, {}, false, 3, 10, 15, FontManager::FontName_Geneva9_for_Controls},  // the numbers
      {0, 100000, {}, false, 5, 4, 16, FontManager::FontName_W4H9},
  };
  int id = 200;
  for (const Case& c : cases) {
    section.Add(id, c.min, c.max, 0, c.converter).desc.def = c.min + 1;
    section.conv.texts = c.texts;
    XEKnob* knob = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, id, false), section, id);
    EXPECT_EQ(c.n, knob->GetTextLength()) << id;
    EXPECT_EQ(c.x, knob->GetTextX()) << id;
    EXPECT_EQ(c.y, knob->GetTextY()) << id;
    EXPECT_EQ(Font(c.font), knob->GetFontInfo()) << id;
    EXPECT_EQ(c.min + 1, knob->mOriginValue) << id;
    ++id;
  }
}

TEST_F(XESynthLayerTest, ADropdownListIsFilledFromTheConverterAndRefilledWhenItsRangeChanges) {
  section.Add(7, 1, 3);
  section.conv.texts = {{1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}};
  XEDropdownList* list = Bind(factory.CreateDropdownList(10, 100, 4, 106), section, 7);
  ASSERT_EQ(3, list->GetItemCount());
  std::string text;
  list->GetItemText(text, 2);
  EXPECT_EQ("Three", text);
  section.params[7].desc.max = 4;
  section.ChangeProps(7, 0);
  Tick();
  EXPECT_EQ(4, list->GetItemCount());
  section.Panel(7, 2);
  Tick();
  EXPECT_EQ(2, list->GetIntValue());
}

TEST_F(XESynthLayerTest, ALinkFillsADropdownListOnceAndEveryLaterForcedUpdateFillsItAgain) {
  section.Add(7, 1, 3);
  section.Add(8, 1, 3, 0, false);  // the same range without a converter
  section.conv.texts = {{1, "One"}, {2, "Two"}, {3, "Three"}};
  XEDropdownList* list = Bind(factory.CreateDropdownList(10, 100, 4, 106), section, 7);
  EXPECT_EQ(1, layer.fills);
  ASSERT_EQ(3, list->GetItemCount());
  // The texts may have changed since (names of the instrument's sounds).
  section.conv.texts = {{1, "Uno"}, {2, "Dos"}, {3, "Tres"}};
  layer.SynchronizeControlWithParam(list, true);
  EXPECT_EQ(2, layer.fills);
  std::string text;
  list->GetItemText(text, 0);
  EXPECT_EQ("Uno", text);
  // A link whose next update is another control's: that update does not
  // count for this list.
  CHfcControl* other = Bind(factory.CreateDropdownList(10, 120, 4, 107), section, 7);
  EXPECT_EQ(3, layer.fills);
  ASSERT_TRUE(layer.LinkControlWithParam(list, &section, 7));
  layer.SynchronizeControlWithParam(other, true);  // fills the other list
  EXPECT_EQ(5, layer.fills);
  layer.SynchronizeControlWithParam(list, true);
  EXPECT_EQ(6, layer.fills);
  // A link to a parameter of another converter, then the update of the first.
  ASSERT_TRUE(layer.LinkControlWithParam(list, &section, 8));
  EXPECT_EQ(7, layer.fills);
  layer.SynchronizeControlWithParam(list, &section, 7, true);
  EXPECT_EQ(8, layer.fills);
  list->GetItemText(text, 0);
  EXPECT_EQ("Uno", text);
}

TEST_F(XESynthLayerTest, ASoundSelectorShowsTheNameOfItsKind) {
  section.Add(8, 0, 383);
  section.Add(9, 0, 383);
  section.conv.texts = {{12, "012:Stage Piano"}};
  XESoundSelector* riff = Bind(factory.CreateSoundSelector(10, 130, 7, 0, 107, 0), section, 8);
  XESoundSelector* plain = Bind(factory.CreateSoundSelector(10, 150, 0, 0, 108, 0), section, 9);
  section.Panel(8, 383);
  section.Panel(9, 12);
  Tick();
  EXPECT_STREQ("383: Kit-Trance/Garag", static_cast<const char*>(riff->GetPtrValue()));
  EXPECT_STREQ("012 : Stage Piano", static_cast<const char*>(plain->GetPtrValue()));
}

TEST_F(XESynthLayerTest, APanelChangeMovesTheControlAtTheNextTickAndAHiddenLayerCatchesUpWhenShown) {
  section.Add(10, 0, 127);
  XEKnob* knob = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, 110, false), section, 10);
  section.Panel(10, 33);
  EXPECT_EQ(0, knob->GetIntValue());  // not before the tick
  Tick();
  EXPECT_EQ(33, knob->GetIntValue());
  // An edit is put at once but shown only as the section's notice returns.
  section.puts.clear();
  layer.OnHfcCtrlIntValueChanged(knob, 200);
  EXPECT_EQ((std::vector<Put>{{10, 200}}), section.puts);
  EXPECT_EQ(33, knob->GetIntValue());
  Tick();
  EXPECT_EQ(127, knob->GetIntValue());  // the stored, clamped value

  layer.Hide(false);
  section.Panel(10, 44);
  section.Panel(10, 45);
  EXPECT_EQ(2u, layer.GetQueuedEventCount());  // hidden layers are not idled
  EXPECT_EQ(127, knob->GetIntValue());
  layer.Show(false);
  EXPECT_EQ(45, knob->GetIntValue());
  Tick();
  EXPECT_EQ(0u, layer.GetQueuedEventCount());
}

TEST_F(XESynthLayerTest, AReinitialisationWhileHiddenRefreshesTheLayerWhenShown) {
  section.Add(11, 0, 127);
  XEKnob* knob = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, 111, false), section, 11);
  section.Reinitialize();
  layer.mNeedRefresh = false;
  layer.ProcessEventQueue();  // the idle work of a shown layer
  EXPECT_TRUE(layer.mNeedRefresh);
  layer.Idle(16);
  layer.Hide(false);
  section.params[11].value = 77;
  section.Reinitialize();
  layer.ProcessEventQueue();  // handled while hidden: remembered, not shown
  EXPECT_EQ(0, knob->GetIntValue());
  EXPECT_FALSE(layer.mNeedRefresh);
  layer.Show(false);
  EXPECT_TRUE(layer.mNeedRefresh);
  EXPECT_EQ(77, knob->GetIntValue());
}

TEST_F(XESynthLayerTest, UnbindingOneOfTwoControlsKeepsTheOtherFollowing) {
  section.Add(12, 0, 127);
  section.Add(13, 0, 127);
  XEKnob* a = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, 112, false), section, 12);
  XEKnob* b = Bind(factory.CreateKnob(150, 60, 0, 127, 0, false, 3, 113, false), section, 13);
  EXPECT_EQ(1u, section.SinkCount());  // advised once
  layer.UnlinkControlWithParam(a);
  EXPECT_TRUE(layer.IsAdvisedOn(&section));
  section.Panel(13, 50);
  section.Panel(12, 60);
  Tick();
  EXPECT_EQ(50, b->GetIntValue());
  EXPECT_EQ(0, a->GetIntValue());
  EXPECT_EQ(SParamIdInfo{}, layer.GetParameterIdByControl(a));
  layer.UnlinkControlWithParam(b);
  EXPECT_EQ(0u, section.SinkCount());  // the last one leaves
  EXPECT_FALSE(layer.IsAdvisedOn(&section));
  layer.UnlinkControlWithParam(b);  // twice: nothing
  layer.UnlinkControlWithParam(nullptr);
  EXPECT_FALSE(layer.LinkControlWithParam(nullptr, &section, 12));
  EXPECT_FALSE(layer.LinkControlWithParam(a, static_cast<Z52407::ISection*>(nullptr), 12));
}

TEST_F(XESynthLayerTest, RebindingMovesTheUseAndADestroyedLayerHearsNothing) {
  section.Add(14, 0, 127);
  other.Add(14, 0, 127);
  auto owned = std::make_unique<CBindingLayer>();
  ASSERT_TRUE(owned->Create(0, 0, 100, 100, &window));
  XEKnob* knob = factory.CreateKnob(10, 10, 0, 127, 0, false, 3, 114, false);
  owned->AddControl(knob, false);
  EXPECT_TRUE(owned->LinkControlWithParam(knob, &section, 14));
  EXPECT_TRUE(owned->LinkControlWithParam(knob, &section, 14));  // the same binding again: it holds
  EXPECT_EQ(1u, section.SinkCount());
  EXPECT_TRUE(owned->LinkControlWithParam(knob, &other, 14));  // the key moves to another section
  EXPECT_EQ(0u, section.SinkCount());
  EXPECT_EQ(1u, other.SinkCount());
  EXPECT_EQ((SParamIdInfo{&other, 14}), owned->GetParameterIdByControl(knob));
  owned->Destroy();
  delete knob;
  owned.reset();
  EXPECT_EQ(0u, other.SinkCount());
  section.Panel(14, 1);  // notify both: nobody deleted is told (ASan)
  other.Panel(14, 1);

  // A layer deleted without Destroy leaves its sections too.
  auto undestroyed = std::make_unique<CBindingLayer>();
  shelltest::CDrawnControl plain(115, 0);
  EXPECT_TRUE(undestroyed->LinkControlWithParam(&plain, &other, 14));
  EXPECT_TRUE(undestroyed->LinkWithParameter(&section, 14));
  undestroyed.reset();
  EXPECT_EQ(0u, section.SinkCount());
  EXPECT_EQ(0u, other.SinkCount());
}

TEST_F(XESynthLayerTest, ControlsOfOneParameterAreListedInKeyOrder) {
  section.Add(15, 0, 127);
  shelltest::CDrawnControl c1(300, 2), c2(300, -1), c3(299, 7), c4(301, 0);
  for (auto* c : {&c1, &c2, &c3}) EXPECT_TRUE(layer.LinkControlWithParam(c, &section, 15));
  EXPECT_TRUE(layer.LinkControlWithParam(&c4, &other, 15));
  std::list<ControlId> listed{{1, 1}};
  layer.GetCtrlIdListByParamId(listed, {&section, 15});
  // A negative sub-id fills the key's upper half: it sorts first, and still
  // names its control.
  EXPECT_EQ((std::list<ControlId>{{300, -1}, {299, 7}, {300, 2}}), listed);
  // Relinking keeps the key and moves it; a parameter nobody owns changes nothing.
  layer.RelinkControlWithParam(&c1, eModeProgPlay, 15);  // no instrument: no section owns it
  EXPECT_EQ((SParamIdInfo{&section, 15}), layer.GetParameterIdByControl(&c1));
  for (auto* c : {&c1, &c2, &c3, &c4}) layer.UnlinkControlWithParam(c);
}

TEST_F(XESynthLayerTest, GroupsAreActiveOneAtATime) {
  auto* first = new XEControlContainer;
  auto* second = new XEControlContainer;
  layer.AddContainer(first);
  layer.AddContainer(second);
  layer.AddContainer(nullptr);
  EXPECT_EQ(-1, layer.GetActiveContainerIndex());
  const struct {
    int index;
    int active;
  } cases[] = {{1, 1}, {0, 0}, {2, -1}, {-1, -1}};
  for (const auto& c : cases) {
    layer.mNeedRefresh = false;
    layer.SetActiveContainerIndex(c.index);
    EXPECT_EQ(c.active, layer.GetActiveContainerIndex()) << c.index;
    EXPECT_TRUE(layer.mNeedRefresh);
  }
  EXPECT_EQ(second, layer.GetContainerByIndex(1));
  EXPECT_EQ(nullptr, layer.GetContainerByIndex(2));
  // The layer deletes them when destroyed (ASan).
}

TEST_F(XESynthLayerTest, AFocusLossShowsTheParametersValueAgain) {
  section.Add(16, 0, 127);
  CHfcCtrlCharEditText* field = Bind(factory.CreateTextEdit(10, 40, 114, 13, 116, false), section, 16);
  section.params[16].value = 5;
  layer.OnHfcCtrlKeyLostFocus(field);
  EXPECT_STREQ("V5", static_cast<const char*>(field->GetPtrValue()));
}

TEST_F(XESynthLayerTest, AnOverflowedQueueResynchronisesEverything) {
  section.Add(17, 0, 127);
  XEKnob* knob = Bind(factory.CreateKnob(150, 10, 0, 127, 0, false, 3, 117, false), section, 17);
  layer.Hide(false);
  for (size_t n = 0; n <= XERemoteSynthEventHandler::kMaxQueuedEvents; ++n) {
    section.Panel(17, static_cast<int32_t>(n % 100));
  }
  section.params[17].value = 99;
  layer.synced.clear();
  layer.mNeedRefresh = false;
  layer.CHfcWindowLayer::Show(false);  // shown without the resynchronisation of Show
  Tick();
  EXPECT_EQ(99, knob->GetIntValue());
  EXPECT_EQ(0u, layer.GetQueuedEventCount());
}

// Notices from other threads while the page drains on its ticks, and while
// it is torn down: the page leaves the list first, then goes.
TEST_F(XESynthLayerTest, NoticesFromOtherThreadsDuringTicksAndTearDown) {
  section.Add(18, 0, 127);
  shelltest::CLockedNotifier notifier(&section);
  std::atomic<bool> stop{false};
  std::atomic<int> sent{0};
  // Each thread sends a burst per round and then waits for the next one, so the
  // queue holds a few hundred notices at most and the drains stay short however
  // the machine is loaded.
  constexpr int kRounds = 10;
  constexpr int kBurst = 50;
  constexpr int kPerRound = 100;
  std::atomic<int> round{-1};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      int burstRound = -1;
      int inBurst = 0;
      while (!stop.load()) {
        const int current = round.load();
        if (current != burstRound) {
          burstRound = current;
          inBurst = 0;
        }
        if (current < 0 || inBurst == kBurst) {
          std::this_thread::yield();
          continue;
        }
        notifier.Notify(18);
        sent.fetch_add(1);
        ++inBurst;
      }
    });
  }
  for (int r = 0; r < kRounds; ++r) {
    auto page = std::make_unique<CBindingLayer>();
    ASSERT_TRUE(page->Create(0, 0, 100, 100, &window));
    page->Show(false);
    XEKnob* knob = factory.CreateKnob(10, 10, 0, 127, 0, false, 3, 118, false);
    knob->mListener = page.get();
    page->AddControl(knob, false);
    page->LinkControlWithParam(knob, &section, 18);
    notifier.Advise(page.get());
    const int start = sent.load();
    round.store(r);
    for (int tick = 0; tick < 20 || sent.load() < start + kPerRound; ++tick) {
      section.params[18].value = tick % 128;
      page->Idle(16);
    }
    notifier.Unadvise(page.get());
    page->RemoveAllControls(true);
    page->Destroy();
    page.reset();
  }
  stop.store(true);
  for (std::thread& t : threads) t.join();
  // Each round lasts until its notices came, which is all a loaded machine
  // promises: the threads may have sent no more than that.
  EXPECT_GE(sent.load(), kRounds * kPerRound);
}

}  // namespace

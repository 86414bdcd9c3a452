// The Global tab's MIDI page: the global MIDI settings bound where the
// page's layout puts them, edits that stay in the editor, and the
// external-control tab following the set the global data names, with the
// set box opening the main window's external-control picker.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/browsers/RenameBrowser.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"

#include <array>

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;

// The panels' corners with the panel body 800 pixels wide: d = (400 - 31) / 2.
constexpr int kD = 184;

struct SMIDIBound {
  uint32_t id;
  bool list;  // else a check box
  int x, y;   // on the page
  const char* label;
  int lx, ly;
  bool enabled;
};

const SMIDIBound kMIDIBindings[] = {
    {0x80000400, true, 9 + 92, 25 + 22, "MIDI Channel", 19, 47, false},
    {0x80000402, false, 9 + 10, 25 + 40, "Local Control On", 37, 65, true},
    {0x80000106, true, 9 + 92, 25 + 58, "Convert Position", 19, 83, false},
    {0x80000401, true, 9 + 92, 25 + 76, "Note Receive", 19, 101, true},
    {0x80000403, true, kD - 11 + 80, 47, "MIDI Clock", kD - 1, 47, true},
    {0x80000404, false, kD - 11 + 10, 65, "Receive Ext. Realtime Commands", kD + 17, 65, true},
    {0x80000405, true, kD + 175 + 95, 47, "Track MIDI Out", kD + 185, 47, false},
    {0x80000406, true, kD + 175 + 95, 65, "Param MIDI Out", kD + 185, 65, false},
    {0x8000040D, false, kD + 428, 49, "Program Change", kD + 446, 49, false},
    {0x8000040E, false, kD + 428, 67, "Bank Change", kD + 446, 67, false},
    {0x8000040F, false, kD + 428, 85, "Combi Change", kD + 446, 85, false},
    {0x80000410, false, kD + 528, 49, "After Touch", kD + 546, 49, false},
    {0x80000411, false, kD + 528, 67, "Control Change", kD + 546, 67, false},
    {0x80000412, false, kD + 528, 85, "SysEx", kD + 546, 85, false},
    {0x8000040B, true, kD + 175 + 95, 84 + 22, "ARP Controllers", kD + 185, 106, false},
};

class GlobalMIDIPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    page = ShowPage<GlobalMIDILayer>(kMIDI);
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->mSublevelTab);
    external = dynamic_cast<GlobalExternalControlTabPageLayer*>(page->mSublevelTab->GetTabPageLayer(0));
    ASSERT_NE(nullptr, external);
    sets = f.synth->GetExtControls();
  }

  // The user opens a list and picks its item in the menu.
  void Choose(CHfcControl* list, int item) {
    host.ChooseInMenus(item);
    Click(list);
  }
  // Fills the knobs of a set: channels of knobs 1-4, then their controller numbers.
  void FillSet(int set, std::array<int, 8> values) {
    sets->Select(static_cast<uint32_t>(set), 0);
    for (int i = 0; i < 8; ++i) sets->PutParamI(2 + i, values[static_cast<size_t>(i)]);
  }
  // What the external-control tab shows: the set, then each knob's channel and number.
  std::vector<int> Shown() {
    std::vector<int> out{external->GetControlById(0, 0)->GetIntValue()};
    for (int id = 2; id <= 9; ++id) out.push_back(external->GetControlById(id, 0)->GetIntValue());
    return out;
  }

  GlobalMIDILayer* page = nullptr;
  GlobalExternalControlTabPageLayer* external = nullptr;
  Z52407::IGlobalArraySection* sets = nullptr;
};

TEST_F(GlobalMIDIPageTest, EverySettingIsBoundWhereTheLayoutPutsItAndTheReadOnlyOnesAreDisabled) {
  for (const SMIDIBound& b : kMIDIBindings) {
    SCOPED_TRACE(b.label);
    CHfcControl* control = page->GetControlById(static_cast<int>(b.id), 0);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(b.list, dynamic_cast<XEDropdownList*>(control) != nullptr);
    EXPECT_EQ(At(control), std::make_pair(b.x, b.y));
    EXPECT_EQ(page->GetParameterIdByControl(control), (SParamIdInfo{f.synth->GetGlobal(), static_cast<int>(b.id)}));
    EXPECT_EQ(control->GetIntValue(), GlobalValue(b.id));
    EXPECT_EQ(control->mEnabled, b.enabled);
    EXPECT_TRUE(HasLabel(page, b.label, b.lx, b.ly));
  }
  EXPECT_EQ(nullptr, page->GetControlById(static_cast<int>(0x8000040Cu), 0));
  for (const auto& [text, x, y] : {std::tuple{"MIDI", 14, 10}, {"Basic", 19, 29}, {"MIDI Clock", kD - 1, 29},
                                   {"SEQ Mode", kD + 185, 29}, {"MIDI Filter", kD + 428, 29},
                                   {"MIDI Out Routing", kD + 185, 88}}) {
    EXPECT_TRUE(HasLabel(page, text, x, y)) << text;
  }
  // The filter panel ends at 807 whatever the panel picture's width.
  EXPECT_EQ(807, page->GetContainerByIndex(4)->mX + page->GetContainerByIndex(4)->mWidth);
  ASSERT_NE(nullptr, page->GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0));
  EXPECT_EQ(At(page->GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0)), std::make_pair(698, 6));
}

TEST_F(GlobalMIDIPageTest, AnEditStaysInTheEditorsCopyAndTheReadOnlyOnesIgnoreClicks) {
  const size_t mark = f.Mark();
  Choose(page->GetControlById(static_cast<int>(0x80000401u), 0), 2);  // "Odd"
  EXPECT_EQ(GlobalValue(0x80000401), 2);
  Choose(page->GetControlById(static_cast<int>(0x80000403u), 0), 2);  // "External USB"
  EXPECT_EQ(GlobalValue(0x80000403), 2);
  const int before = GlobalValue(0x8000040D);
  Click(page->GetControlById(static_cast<int>(0x8000040Du), 0));
  EXPECT_EQ(GlobalValue(0x8000040D), before);
  EXPECT_EQ(f.TraceSince(mark), Strings{});
}

TEST_F(GlobalMIDIPageTest, TheTabFollowsTheGlobalSetNumberOnTheNextTick) {
  FillSet(5, {16, 1, 2, 3, -1, 0, 64, 119});
  FillSet(6, {4, 5, 6, 7, 10, 11, 12, -1});
  sets->Select(0, 0);
  sets->PutParamI(GlobalExternalControlTabPageLayer::kSetId, 5);
  Tick();
  Tick();
  EXPECT_EQ(GlobalValue(0x80001601), 5) << "the global data's byte";
  EXPECT_EQ(Shown(), (std::vector<int>{5, 16, 1, 2, 3, -1, 0, 64, 119}));
  // "Global Channel" and "Off" for the values that stand for them.
  auto* channel = dynamic_cast<XEDropdownList*>(external->GetControlById(2, 0));
  std::string text;
  ASSERT_NE(nullptr, channel);
  channel->GetItemText(text, channel->GetSelectedItemIndex());
  EXPECT_EQ(text, "Global Channel");
  EXPECT_EQ(std::string(static_cast<const char*>(external->GetControlById(6, 0)->GetPtrValue())), "Off");

  // Set 6 chosen: the selection waits for the tick after the notice.
  sets->PutParamI(GlobalExternalControlTabPageLayer::kSetId, 6);
  Tick();
  Tick();
  EXPECT_EQ(Shown(), (std::vector<int>{6, 4, 5, 6, 7, 10, 11, 12, -1}));
  EXPECT_EQ(sets->GetSelection().index, 6u);
}

TEST_F(GlobalMIDIPageTest, TheSetBoxOpensTheExternalControlPicker) {
  ShowPage<GlobalMIDILayer>(kMIDI);
  XESoundSelector* box = dynamic_cast<XESoundSelector*>(external->GetControlById(0, 0));
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(8u, box->GetKind());
  EXPECT_EQ(At(box), std::make_pair(70, 27));
  host.ClickControl(box);
  Tick();
  ASSERT_NE(nullptr, main.GetModalPage());
  EXPECT_EQ(main.GetModalPage()->mCaption, "Select External Controllers");
  EXPECT_EQ(main.GetModalPage()->GetTargetMode(), eModeExtControl);
  main.GetModalPage()->EndModal();
  Tick();
  EXPECT_EQ(nullptr, main.GetModalPage());
}

TEST_F(GlobalMIDIPageTest, TheUtilityMenuOffersRenameExternalSetupWhichOpensTheRenameDialog) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Write Global Setting", "Rename External Setup", "-", "Load...", "Save...", "-",
                            "Import...", "Export...", "-", "Receive All", "Transmit All", "Receive Global Data",
                            "Transmit Global Data"}));
  host.ChooseInMenus(1);
  main.OnUtilitySwitch();
  platform::RunPending();
  Tick();
  ASSERT_NE(nullptr, main.GetModalPage());
  EXPECT_EQ(main.GetModalPage()->mCaption, "Rename External Setup");
  main.GetModalPage()->EndModal();
  Tick();
}

// The set box is made before the form's controls, the picture of its panel
// after it: the box is drawn over the picture all the same.
TEST_F(GlobalMIDIPageTest, TheRenamedSetupShowsItsNewNameInTheSetBox) {
  sets->PutParamI(GlobalExternalControlTabPageLayer::kSetId, 3);
  Tick();
  Tick();
  auto* box = dynamic_cast<XESoundSelector*>(external->GetControlById(GlobalExternalControlTabPageLayer::kSetId, 0));
  ASSERT_NE(nullptr, box);
  // The box as the window shows it.
  auto shown = [&] {
    const std::vector<uint32_t> window = host.Snapshot();
    std::vector<uint32_t> pixels;
    const tagHfcRect& r = box->mRect;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        pixels.push_back(window[static_cast<size_t>(y + external->GetRect().top) * testsupport::CBrowserPageHost::kWidth +
                                x + external->GetRect().left]);
      }
    }
    return pixels;
  };
  const std::vector<uint32_t> before = shown();
  host.ChooseInMenus(1);
  main.OnUtilitySwitch();
  platform::RunPending();
  Tick();
  CTabPageLayer* dialog = main.GetModalPage();
  ASSERT_NE(nullptr, dialog);
  CHfcControl* field = dialog->GetControlById(RenameBrowser::kIdName, 0);
  ASSERT_NE(nullptr, field);
  field->SetPtrValue(const_cast<char*>("Studio Rig"), false);
  host.ClickControl(dialog->GetControlById(RenameBrowser::kIdOK, 0));
  for (int i = 0; i < 3; ++i) Tick();
  ASSERT_EQ(nullptr, main.GetModalPage());
  EXPECT_NE(std::string::npos, box->ShownText().find("Studio Rig")) << box->ShownText();
  EXPECT_EQ(3, box->GetIntValue());
  EXPECT_NE(shown(), before) << "the box drawn anew";
}

TEST_F(GlobalMIDIPageTest, AConnectionChangeLeavesThePageAsItIs) {
  const std::vector<int> before = Shown();
  const int clock = page->GetControlById(static_cast<int>(0x80000403u), 0)->GetIntValue();
  f.synth->Disconnect();
  platform::RunPending();
  Tick();
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(page->GetControlById(static_cast<int>(0x80000403u), 0)->GetIntValue(), clock);
}

}  // namespace
}  // namespace globalpagetest

namespace globalpagetest {
namespace {

// The editor closed and opened again over the same instrument object: the
// closed window's pages hear nothing more, and the new MIDI page shows the set
// the global data names.
TEST_F(GlobalMIDIPageTest, AReopenedEditorShowsTheNamedSetAndTheClosedPagesHearNothing) {
  FillSet(5, {16, 1, 2, 3, -1, 0, 64, 119});
  sets->PutParamI(GlobalExternalControlTabPageLayer::kSetId, 5);
  sets->Select(0, 0);
  main.Destroy();
  // Notices the old pages would have queued.
  f.synth->GetGlobal()->PutParamI(static_cast<int32_t>(0x80000401u), 1);
  sets->PutParamI(2, 3);  // set 0's first knob
  platform::RunPending();

  Z52407BackgroundLayer reopened{&effect, f.synth.get()};
  ASSERT_TRUE(reopened.Create(&host.window));
  reopened.Show(false);
  CTabControl* tab = reopened.GetModeTab(Z52407BackgroundLayer::kGUIGlobal);
  ASSERT_NE(nullptr, tab);
  auto* midi = dynamic_cast<GlobalMIDILayer*>(tab->GetTabPageLayer(kMIDI));
  ASSERT_NE(nullptr, midi);
  auto* tabPage = dynamic_cast<GlobalExternalControlTabPageLayer*>(midi->mSublevelTab->GetTabPageLayer(0));
  ASSERT_NE(nullptr, tabPage);
  EXPECT_EQ(tabPage->GetControlById(0, 0)->GetIntValue(), 5);
  EXPECT_EQ(tabPage->GetControlById(2, 0)->GetIntValue(), 16);
  EXPECT_EQ(tabPage->GetControlById(9, 0)->GetIntValue(), 119);
  reopened.Destroy();
}

}  // namespace
}  // namespace globalpagetest

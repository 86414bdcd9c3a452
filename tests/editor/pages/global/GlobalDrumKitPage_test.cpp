// The Global tab's drum kit page: its controls bound to the edited key's
// parameters and moved to another key with both sub-pages, the key taken
// from the field, the instrument and the notes played while "Key Chase" is
// on (only the newest of those between two ticks), and edits sent as the
// drum kit's parameter changes.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalDrumkitTabPageLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;

class GlobalDrumKitPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    page = ShowPage<GlobalDrumKitLayer>(kDrumKit);
    ASSERT_NE(nullptr, page);
    kits = f.synth->GetDrumKits();
  }

  CHfcCtrlCharEditText* KeyField() {
    return dynamic_cast<CHfcCtrlCharEditText*>(page->GetControlById(GlobalDrumKitLayer::kKeyFieldId, 0));
  }
  std::string KeyText() { return static_cast<const char*>(KeyField()->GetPtrValue()); }
  int BoundId(XESynthLayer* layer, int id) { return layer->GetParameterIdByControl(layer->GetControlById(id, 0)).paramId; }
  // The instrument plays the notes; the editor hears them before its next tick.
  void InstrumentPlays(std::initializer_list<std::vector<uint8_t>> messages) {
    const size_t before = f.recorder.Of("midi").size();
    for (const auto& m : messages) f.instrument->PanelSend(m);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.recorder.Of("midi").size() >= before + messages.size(); }));
  }
  void KeyChase() { Click(page->GetControlById(GlobalDrumKitLayer::kKeyChaseId, 0)); }

  GlobalDrumKitLayer* page = nullptr;
  Z52407::IGlobalArraySection* kits = nullptr;
};

TEST_F(GlobalDrumKitPageTest, TheControlsAreBoundToKeyZeroOfKitZeroWhereTheLayoutPutsThem) {
  const struct {
    int id;
    int x, y;
  } bound[] = {{1, 69, 29},   {3, 69, 69},    {13, 69, 91},  {14, 83, 91},  {15, 164, 91},  {28, 69, 109},
               {29, 83, 109}, {30, 164, 109}, {43, 469, 91}, {44, 483, 91}, {45, 564, 91},  {58, 469, 109},
               {59, 483, 109}, {60, 564, 109}};
  for (const auto& b : bound) {
    SCOPED_TRACE(b.id);
    CHfcControl* control = page->GetControlById(b.id, 0);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(At(control), std::make_pair(b.x, b.y));
    EXPECT_EQ(page->GetParameterIdByControl(control), (SParamIdInfo{kits, b.id}));
  }
  EXPECT_EQ(At(page->GetControlById(GlobalDrumKitLayer::kKeyFieldId, 0)), std::make_pair(71, 53));  // inset by its focus margin
  EXPECT_EQ(At(page->GetControlById(GlobalDrumKitLayer::kKeyChaseId, 0)), std::make_pair(719, 59));
  EXPECT_EQ(At(page->GetControlById(GlobalDrumKitLayer::kKeyDisplayId, 0)), std::make_pair(161, 49));
  EXPECT_EQ(KeyText(), "C-1");
  EXPECT_EQ(kits->GetSelection().index, 0u);
  EXPECT_EQ(kits->GetSelection().sub, 0u);
  // No dump switch: the key field that has its id is no dump switch either.
  EXPECT_FALSE(page->HasDumpSwitch());
  EXPECT_NE(nullptr, dynamic_cast<CHfcCtrlCharEditText*>(page->GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0)));
  for (const auto& [text, x, y] : {std::tuple{"Drum Kit", 14, 10}, {"Key", 19, 51}, {"Assign", 87, 69},
                                   {"Key Chase", 737, 59}, {"High", 19, 91}, {"Low", 419, 109}}) {
    EXPECT_TRUE(HasLabel(page, text, x, y)) << text;
  }
  ASSERT_NE(nullptr, page->TabPage(0));
  ASSERT_NE(nullptr, page->TabPage(1));
}

TEST_F(GlobalDrumKitPageTest, OnlyTheNewestOfTwoPlayedKeysIsTakenAndEveryControlMovesToIt) {
  KeyChase();
  InstrumentPlays({{0x90, 36, 100}, {0x99, 40, 90}});
  Tick();
  EXPECT_EQ(page->GetControlById(GlobalDrumKitLayer::kKeyFieldId, 0)->GetIntValue(), 40);
  EXPECT_EQ(KeyText(), "E2");
  EXPECT_EQ(page->GetControlById(GlobalDrumKitLayer::kKeyDisplayId, 0)->GetIntValue(), 40);
  EXPECT_EQ(kits->GetSelection().sub, 40u);
  for (int id : {1, 3, 13, 14, 15, 58, 59, 60}) EXPECT_EQ(BoundId(page, id), 40 << 8 | id) << id;
  // The sub-pages' controls follow, the graph's too.
  for (int tab = 0; tab < 2; ++tab) {
    std::vector<CHfcControl*> controls;
    page->TabPage(tab)->GetControlVec(controls);
    int bound = 0;
    for (CHfcControl* control : controls) {
      const SParamIdInfo info = page->TabPage(tab)->GetParameterIdByControl(control);
      if (info.paramId == -1) continue;
      ++bound;
      EXPECT_EQ(info.paramId >> 8, 40) << tab << " " << control->mId;
    }
    EXPECT_GT(bound, 0) << tab;
  }
}

TEST_F(GlobalDrumKitPageTest, NotesChangeNothingWithKeyChaseOffOrThePageHidden) {
  InstrumentPlays({{0x90, 36, 100}});
  Tick();
  EXPECT_EQ(KeyText(), "C-1");
  KeyChase();
  EXPECT_EQ(page->GetControlById(GlobalDrumKitLayer::kKeyChaseId, 0)->GetIntValue(), 1) << "on at the press";
  ShowPage<CTabPageLayer>(kSystem);
  InstrumentPlays({{0x90, 38, 100}});
  Tick();
  ShowPage<GlobalDrumKitLayer>(kDrumKit);
  Tick();
  EXPECT_EQ(KeyText(), "C-1");
  // A note-on of velocity 0 from the instrument still names its key.
  InstrumentPlays({{0x90, 37, 0}});
  Tick();
  EXPECT_EQ(KeyText(), "C#2");
}

TEST_F(GlobalDrumKitPageTest, ATypedNumberOrNoteNameSelectsItsKeyAndOtherTextsNone) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"60", "C4"},        {"127", "G9"}, {"C#2", "C#2"},
               // Neither a key number nor a note name: the names' no-match value, the lowest key.
               {"128", "C-1"},      {"C#2", "C#2"}, {"nothing", "C-1"}, {"1", "C#-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeInto(KeyField(), c.typed);
    Tick();
    EXPECT_EQ(KeyText(), c.shown);
  }
  // Keys outside the keyboard are refused wherever they come from.
  page->RequestChangeNote(128);
  page->RequestChangeNote(-1);
  Tick();
  EXPECT_EQ(KeyText(), "C#-1");
}

TEST_F(GlobalDrumKitPageTest, AClickSendsTheDrumKitParameterOfTheEditedKey) {
  TypeInto(KeyField(), "36");
  Tick();
  const int before = kits->GetParamI(36 << 8 | 3);
  Click(page->GetControlById(GlobalDrumKitLayer::kAssignId, 0));
  f.FlushShortMessages();
  EXPECT_EQ(kits->GetParamI(36 << 8 | 3), 1 - before);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.instrument->DrumkitParamValue(0, 36, 3).has_value(); }));
  EXPECT_EQ(f.instrument->DrumkitParamValue(0, 36, 3), 1 - before);
}

TEST_F(GlobalDrumKitPageTest, ATypedValueGoesToTheKeyItWasTypedForWhenTheKeyChangesMeanwhile) {
  // The High layer's Transpose (p 0x13) on the sample sub-page.
  XESynthLayer* samples = page->TabPage(0);
  auto* transpose = dynamic_cast<CHfcCtrlCharEditText*>(samples->GetControlById(0x13, 0));
  ASSERT_NE(nullptr, transpose);
  // The layer sounds on both keys, so that its settings take edits.
  kits->PutParamI(13, 1);
  kits->PutParamI(40 << 8 | 13, 1);
  Tick();
  const int keyZeroBefore = kits->GetParamI(0x13);
  const int key40Before = kits->GetParamI(40 << 8 | 0x13);
  KeyChase();
  TypeInto(transpose, std::to_string(keyZeroBefore == 5 ? 6 : 5), false);
  InstrumentPlays({{0x90, 40, 100}});
  Tick();
  EXPECT_EQ(kits->GetParamI(0x13), keyZeroBefore == 5 ? 6 : 5);
  EXPECT_EQ(kits->GetParamI(40 << 8 | 0x13), key40Before);
  EXPECT_EQ(BoundId(samples, 0x13), 40 << 8 | 0x13);
}

// The editor closed with Key Chase on, the instrument object alive: the notes
// it hears reach no page of the closed window.
TEST_F(GlobalDrumKitPageTest, AfterTheEditorClosesPlayedNotesReachNoPage) {
  KeyChase();
  main.Destroy();
  InstrumentPlays({{0x90, 50, 100}, {0x90, 51, 0}});
  platform::RunPending();
  Z52407BackgroundLayer reopened{&effect, f.synth.get()};
  ASSERT_TRUE(reopened.Create(&host.window));
  InstrumentPlays({{0x90, 52, 100}});
  platform::RunPending();
  reopened.Destroy();
}

TEST_F(GlobalDrumKitPageTest, TheUtilityMenuOffersTheDrumKitCommandsInOrder) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Write Drum Kits", "Rename Drum Kit", "Copy Drum Kit", "Copy Key Setup", "Swap Key Setup",
                            "-", "Load...", "Save...", "-", "Import...", "Export...", "-", "Receive All",
                            "Transmit All", "Receive Drum Kit", "Transmit Drum Kit"}));
}

}  // namespace
}  // namespace globalpagetest

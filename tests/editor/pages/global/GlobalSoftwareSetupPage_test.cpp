// The Global tab's software setup page: the editor's own settings bound to
// the setup, the MIDI port lists with the ports the MIDI system has, the
// port the user chooses remembered (never a name cut short), and the
// auto-load file chosen from the utility menu.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "platform/FileDialog.h"
#include "platform/VirtualMidi.h"
#include "sections/SetupRecord.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <memory>

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;
namespace setup = Z52407::setup;

// The instrument's own ports, as the editor names them.
constexpr const char* kInstrumentIn = "pocketVERSAL:MIDI OUT";
constexpr const char* kInstrumentOut = "pocketVERSAL:MIDI IN";

// Another of the instruments on the MIDI system (the editor lists only
// those): its ports are "<name>:Out" and "<name>:In".
std::unique_ptr<platform::CVirtualMidiDevice> Device(const std::string& name) {
  platform::VirtualMidiDeviceSpec description;
  description.name = name;
  description.manufacturer = "TAVO INC.";
  description.model = "pocketVERSAL";
  description.sourceName = "Out";
  description.destinationName = "In";
  return platform::VirtualMidi::Instance().AddDevice(description);
}

class GlobalSetupPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    env.Set("HOME", home.Path());
    platform::SetFileDialogPresenter(&files);
    GlobalPageTest::SetUp();
    page = ShowPage<GlobalSoftwareSetupLayer>(kSetup);
    ASSERT_NE(nullptr, page);
  }
  void TearDown() override {
    GlobalPageTest::TearDown();
    platform::SetFileDialogPresenter(nullptr);
  }

  XEDropdownList* List(int id) { return dynamic_cast<XEDropdownList*>(page->GetControlById(id, 0)); }
  // The items of a list, the selected one in brackets.
  Strings Items(int id) {
    XEDropdownList* list = List(id);
    Strings out;
    for (int i = 0; list && i < list->GetItemCount(); ++i) {
      std::string text;
      list->GetItemText(text, i);
      out.push_back(i == list->GetSelectedItemIndex() ? "[" + text + "]" : text);
    }
    return out;
  }
  // The user opens a list and picks its item in the menu.
  void Choose(int id, int item) {
    const int shown = List(id)->GetItemCount();
    host.ChooseInMenus(item);
    Click(List(id));
    ASSERT_EQ(shown, static_cast<int>(host.menuItems.size()));
  }
  std::string Remembered(int32_t id) { return f.synth->GetSetup()->GetParamS(id).c_str(); }
  // The setup's text fields keep an empty put from clearing them; a blank reads back empty.
  void Remember(int32_t id, const std::string& name) {
    f.synth->GetSetup()->PutParamS(id, name.empty() ? " " : name.c_str());
  }
  // A new search of the ports, then the link closed, then the names
  // remembered (a connection remembers the ports it used): the lists show
  // the ports found and the remembered names once they are filled again.
  void SearchThenDisconnect(const std::string& input, const std::string& output) {
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    f.synth->Disconnect();
    platform::RunPending();
    Tick();
    ASSERT_EQ(Z52407BackgroundLayer::kGUIGlobal, ShownTab());
    Remember(setup::kMIDIInName, input);
    Remember(setup::kMIDIOutName, output);
    ASSERT_EQ(Remembered(setup::kMIDIInName), input);
    ASSERT_EQ(Remembered(setup::kMIDIOutName), output);
    page->UpdateMIDIInDevice();
    page->UpdateMIDIOutDevice();
  }

  // A new connection searches the ports again; the window shows the
  // instrument's mode then, which is brought back to Global.
  void Reconnect() {
    f.synth->Disconnect();
    ASSERT_TRUE(f.synth->Connect(false, false));
    ASSERT_NO_FATAL_FAILURE(InstrumentSelects(eModeGlobal));
    ASSERT_EQ(page, ShowPage<GlobalSoftwareSetupLayer>(kSetup));
  }

  GlobalSoftwareSetupLayer* page = nullptr;
  testsupport::CTempFolder home;
  testsupport::CTempFolder folder;
  testsupport::CScopedEnvironment env;
  platform::CScriptedFileDialogPresenter files;
};

TEST_F(GlobalSetupPageTest, EverySettingIsBoundWhereTheLayoutPutsIt) {
  const struct {
    int32_t id;
    int x, y;  // the check box on the page
  } checks[] = {{setup::kAllSw, 19, 32},          {setup::kProgSw, 19, 60},
                {setup::kProgASw, 39, 81},        {setup::kProgASw + 0x100, 39, 107},
                {setup::kProgASw + 0x200, 39, 133}, {setup::kProgASw + 0x300, 39, 159},
                {setup::kCombiSw, 219, 60},       {setup::kCombiASw, 239, 81},
                {setup::kCombiASw + 0x100, 239, 107}, {setup::kCombiASw + 0x200, 239, 133},
                {setup::kMultiSw, 19, 219},       {setup::kDrumkitSw, 19, 247},
                {setup::kArpPatSw, 19, 275},      {setup::kAutoLoadData, 19, 328},
                {setup::kPlugInMIDIOut, 421, 145}, {setup::kAutoLocalCtrl, 421, 32}};
  for (const auto& c : checks) {
    SCOPED_TRACE(c.id);
    CHfcControl* box = page->GetControlById(c.id, 0);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(At(box), std::make_pair(c.x, c.y));
    EXPECT_EQ(page->GetParameterIdByControl(box), (SParamIdInfo{f.synth->GetSetup(), c.id}));
    EXPECT_EQ(box->GetIntValue(), f.synth->GetSetup()->GetParamI(c.id));
  }
  // No control for the settings the page leaves alone.
  for (int32_t id : {setup::kProgESw, setup::kCombiASw + 0x300, setup::kProgNum, setup::kGlobalSw, setup::kPrgChgToGUI}) {
    EXPECT_EQ(nullptr, page->GetControlById(id, 0)) << id;
  }
  CHfcControl* file = page->GetControlById(setup::kAutoLoadFileName, 0);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(At(file), std::make_pair(89, 352));
  EXPECT_EQ(TextOf(page, setup::kAutoLoadFileName), Remembered(setup::kAutoLoadFileName));
  // The right-hand headings start at half the 797-pixel heading strip past 11,
  // their panels at half the 800-pixel panel picture past 11.
  for (const auto& [text, x, y] :
       {std::tuple{"Total Recall & Data Sync Settings", 14, 10}, {"ALL", 37, 32}, {"PROG", 37, 60}, {"D", 61, 159},
        {"COMBI", 237, 60}, {"SEQ", 37, 219}, {"Drum Kit", 37, 247}, {"Arpeggio Pattern", 37, 275},
        {"Auto Load File", 14, 303}, {"Load data file automatically at starting up", 37, 328},
        {"Data file:", 37, 353}, {"MIDI Settings", 414, 60}, {"MIDI IN Port:", 421, 91}, {"MIDI OUT Port:", 421, 118},
        {"Send pocketVERSAL's MIDI Out data to the host application", 439, 145}, {"(VST Plug-In only)", 439, 159},
        {"Local Control", 414, 10}, {"Auto Local Control", 439, 32}}) {
    EXPECT_TRUE(HasLabel(page, text, x, y)) << text;
  }
  EXPECT_EQ(At(List(GlobalSoftwareSetupLayer::kMIDIInListId)), std::make_pair(520, 91));
  EXPECT_EQ(At(List(GlobalSoftwareSetupLayer::kMIDIOutListId)), std::make_pair(520, 118));
  EXPECT_EQ(nullptr, page->GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0));
}

TEST_F(GlobalSetupPageTest, AnEditStaysInTheSetupAndTheSwitchesItRulesFollowAtOnce) {
  f.synth->GetSetup()->PutParamI(setup::kAllSw, 0);
  f.synth->GetSetup()->PutParamI(setup::kProgSw, 1);
  Tick();
  Tick();
  const size_t mark = f.Mark();
  CHfcControl* all = page->GetControlById(setup::kAllSw, 0);
  Click(all);
  EXPECT_EQ(f.synth->GetSetup()->GetParamI(setup::kAllSw), 1);
  for (int32_t id : {setup::kProgSw, setup::kCombiSw, setup::kMultiSw, setup::kDrumkitSw, setup::kArpPatSw,
                     setup::kProgASw, setup::kAutoLoadData}) {
    EXPECT_FALSE(page->GetControlById(id, 0)->mEnabled) << id;
  }
  Click(all);
  EXPECT_TRUE(page->GetControlById(setup::kProgSw, 0)->mEnabled);
  EXPECT_TRUE(page->GetControlById(setup::kProgASw, 0)->mEnabled);
  EXPECT_EQ(f.TraceSince(mark), Strings{});
}

TEST_F(GlobalSetupPageTest, NotConnectedWithNothingRememberedTheListOffersNoneAndThePorts) {
  auto other = Device("Other");
  SearchThenDisconnect("", "");
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIInListId), (Strings{"[(none)]", kInstrumentIn, "Other:Out"}));
  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 0);
  EXPECT_EQ(Remembered(setup::kMIDIInName), "");
  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 2);
  EXPECT_EQ(Remembered(setup::kMIDIInName), "Other:Out");
}

TEST_F(GlobalSetupPageTest, ARememberedPortThatIsGoneComesFirstMarkedAndCannotBeStored) {
  auto other = Device("Other");
  SearchThenDisconnect("", "Gone:In");
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIOutListId),
            (Strings{"[Gone:In (not connected)]", kInstrumentOut, "Other:In"}));
  Choose(GlobalSoftwareSetupLayer::kMIDIOutListId, 0);
  EXPECT_EQ(Remembered(setup::kMIDIOutName), "Gone:In");
}

TEST_F(GlobalSetupPageTest, ARememberedPortThatIsPresentIsMarkedInItsPlace) {
  auto second = Device("Second");
  auto third = Device("Third");
  SearchThenDisconnect("Third:Out", "");
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIInListId),
            (Strings{kInstrumentIn, "Second:Out", "[Third:Out (not connected)]"}));
  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 2);
  EXPECT_EQ(Remembered(setup::kMIDIInName), "Third:Out");
  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 0);
  EXPECT_EQ(Remembered(setup::kMIDIInName), kInstrumentIn);
}

TEST_F(GlobalSetupPageTest, ConnectedThePortInUseIsSelectedAndAnotherChoiceKeepsTheConnection) {
  auto other = Device("Other");
  ASSERT_NO_FATAL_FAILURE(Reconnect());
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIInListId), (Strings{"[" + std::string(kInstrumentIn) + "]", "Other:Out"}));
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIOutListId), (Strings{"[" + std::string(kInstrumentOut) + "]", "Other:In"}));
  Choose(GlobalSoftwareSetupLayer::kMIDIOutListId, 1);
  EXPECT_EQ(Remembered(setup::kMIDIOutName), "Other:In");
  EXPECT_TRUE(f.synth->GetConnected());
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0), input(kDevTypeOther, nullptr, nullptr, 0);
  f.synth->GetMIDIConnectionState(&output, &input, nullptr, nullptr, nullptr);
  EXPECT_EQ(output.name, kInstrumentOut);
}

TEST_F(GlobalSetupPageTest, APortNameLongerThanTheSetupKeepsIsRefusedNeverStoredCut) {
  // Device names that make port names of 31, 32 and 33 characters with ":Out".
  auto below = Device(std::string(27, 'b'));
  auto at = Device(std::string(28, 'a'));
  auto above = Device(std::string(29, 'c'));
  SearchThenDisconnect("", "");
  const Strings items = Items(GlobalSoftwareSetupLayer::kMIDIInListId);
  ASSERT_EQ(items.size(), 5u);  // "(none)" and the instrument first
  ASSERT_EQ(items[2].size(), 31u);
  ASSERT_EQ(items[3].size(), 32u);
  ASSERT_EQ(items[4].size(), 33u);

  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 2);
  EXPECT_EQ(Remembered(setup::kMIDIInName), items[2]);
  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 3);
  EXPECT_EQ(Remembered(setup::kMIDIInName), items[3]);
  EXPECT_EQ(Boxes(), Strings{});

  Choose(GlobalSoftwareSetupLayer::kMIDIInListId, 4);
  EXPECT_EQ(Remembered(setup::kMIDIInName), items[3]);
  EXPECT_EQ(Boxes(), Strings{"The port name \"" + items[4] +
                             "\" is longer than 32 characters and cannot be remembered."});
  EXPECT_EQ(f.alerts.Requests().back().kind, platform::EAlertKind::kStop);
  // The list shows the remembered port again, marked in its place.
  EXPECT_EQ(Items(GlobalSoftwareSetupLayer::kMIDIInListId),
            (Strings{kInstrumentIn, items[2], "[" + items[3] + " (not connected)]", items[4]}));
}

TEST_F(GlobalSetupPageTest, TheUtilityMenuOffersTheSetupsCommandsInOrder) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Save as Default", "-", "Load...", "Save...", "-", "Select Auto Load File", "-",
                            "Import...", "Export...", "-", "Receive All", "Transmit All"}));
}

TEST_F(GlobalSetupPageTest, TheAutoLoadFileChosenFromTheMenuShowsOnThePageAndATooLongPathIsRefused) {
  // A data file whose path has that many characters.
  auto saved = [&](size_t length) {
    const std::string dir = folder.Path() + "/" + std::string(100, 'd') + "/";
    const std::string path = dir + std::string(length - dir.size() - 7, 'e') + ".PVLall";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(f.synth->SaveFile(path.c_str(), Z52407::FTYPE_ALLDATA, 0));
    return path;
  };
  auto select = [&](const std::string& path) {
    host.ChooseInMenus(5);  // "Select Auto Load File"
    main.OnUtilitySwitch();
    platform::RunPending();
    ASSERT_TRUE(files.Shown());
    EXPECT_EQ(files.Requests().back().title, "Select Auto Load File");
    files.Answer({true, path, -1});
    Tick();
  };
  const std::string at = saved(256);
  select(at);
  EXPECT_EQ(TextOf(page, setup::kAutoLoadFileName), at);
  EXPECT_EQ(Boxes(), Strings{});

  select(saved(257));
  EXPECT_EQ(Boxes(), Strings{"Select file Error"});
  EXPECT_EQ(TextOf(page, setup::kAutoLoadFileName), at);
}

}  // namespace
}  // namespace globalpagetest

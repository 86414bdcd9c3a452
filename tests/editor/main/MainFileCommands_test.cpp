// The utility menu's file commands against the real instrument object over
// the simulated instrument, with the user played by scripted file dialogs
// and message boxes: which types each dialog offers, the names it proposes,
// files written and read back in a folder of the test's own, foreign files
// refused, and every failure reported.

#include "tests/editor/main/MainLCDFixture.h"

#include "editor/main/FiletypeInfo.h"
#include "editor/shell/MenuItemInfo.h"
#include "model/IGlobalArraySection.h"
#include "persist/PersistStream.h"
#include "platform/FileDialog.h"
#include "sections/SetupRecord.h"
#include "tests/support/RecordValues.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Z52407;

namespace paneltest {
namespace {

constexpr int kLoad = MenuItemInfo::kId_Load;
constexpr int kSave = MenuItemInfo::kId_Save;
constexpr int kImport = MenuItemInfo::kId_Import;
constexpr int kExport = MenuItemInfo::kId_Export;
constexpr int kSelectAutoLoadFile = MenuItemInfo::kId_SelectAutoLoadFile;

class FileCommandTest : public FrontPanelTest {
protected:
  void SetUp() override {
    env.Set("HOME", home.Path());
    platform::SetFileDialogPresenter(&files);
    FrontPanelTest::SetUp();
    // The data an instrument holds: a file of anything else is refused.
    testsupport::BringIntoRange(f.synth->Image().bytes);
  }
  void TearDown() override {
    FrontPanelTest::TearDown();
    platform::SetFileDialogPresenter(nullptr);
  }

  // Brings the instrument into the mode and waits until the editor knows.
  void Mode(eMode mode) {
    ASSERT_EQ(f.synth->PutMode(mode), mode);
    f.FlushShortMessages();
    Tick();
  }
  // The entries of the last dialog's file-type menu.
  std::vector<std::string> Offered() const {
    std::vector<std::string> names;
    for (const auto& type : files.Requests().back().types) names.push_back(type.name);
    return names;
  }
  // The user confirms the shown dialog with the file, keeping the type entry.
  void Confirm(const std::string& path) {
    ASSERT_TRUE(files.Shown());
    files.Answer({true, path, -1});
    Tick();
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& alert : f.alerts.Requests()) texts.push_back(alert.message);
    return texts;
  }
  // The file the setup names for loading at start (the text up to its end mark).
  std::string AutoLoadFile() const { return f.synth->GetSetup()->GetParamS(setup::kAutoLoadFileName).c_str(); }
  // A file of the kind the instrument object writes.
  std::string Saved(const std::string& name, FTYPE type) {
    const std::string path = folder / name;
    EXPECT_TRUE(f.synth->SaveFile(path.c_str(), type, 0));
    return path;
  }

  testsupport::CTempFolder home;
  testsupport::CTempFolder folder;
  testsupport::CScopedEnvironment env;
  platform::CScriptedFileDialogPresenter files;
};

using Names = std::vector<std::string>;

TEST_F(FileCommandTest, LoadAndSaveOfferTheTypesOfTheModeAndPage) {
  const std::string all = kFileTypeInfo_AllData.description;
  struct SCase {
    const char* what;
    eMode soundMode;
    bool global;
    int pageSelector;
    int arpPattern;
    Names expected;
  };
  const SCase cases[] = {
      {"combination", eModeCombiPlay, false, -1, 0,
       {all, "All Combi (*.PVLacm)", "Bank Combi (*.PVLbcm)", "Combi (*.PVLcm)"}},
      {"SEQ", eModeMulti, false, -1, 0, {all, "All SEQ (*.PVLasq)", "SEQ (*.PVLsq)"}},
      {"program", eModeProgPlay, false, -1, 0,
       {all, "All Prog (*.PVLapr)", "Bank Program (*.PVLbpr)", "Program (*.PVLpr)"}},
      {"drum-kit page", eModeProgPlay, true, 0, 0,
       {all, "All DrumKit (*.PVLadk)", "DrumKit (*.PVLdk)", "All Prog (*.PVLapr)", "Bank Program (*.PVLbpr)",
        "Program (*.PVLpr)"}},
      {"preset pattern", eModeCombiPlay, true, 1, 4,
       {all, "All Arpeggio Pattern (*.PVLaap)", "All Combi (*.PVLacm)", "Bank Combi (*.PVLbcm)",
        "Combi (*.PVLcm)"}},
      {"first user pattern", eModeCombiPlay, true, 1, 5,
       {all, "All Arpeggio Pattern (*.PVLaap)", "Arpeggio Pattern (*.PVLap)", "All Combi (*.PVLacm)",
        "Bank Combi (*.PVLbcm)", "Combi (*.PVLcm)"}},
      {"another Global page", eModeCombiPlay, true, -1, 5,
       {all, "All Combi (*.PVLacm)", "Bank Combi (*.PVLbcm)", "Combi (*.PVLcm)"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Mode(c.soundMode);
    ASSERT_EQ(f.synth->GetSoundMode(), c.soundMode);
    if (c.global) Mode(eModeGlobal);
    f.synth->GetArpPatterns()->PutCurSel(static_cast<uint32_t>(c.arpPattern));
    for (int id : {kLoad, kSave}) {
      main.RunFileCommand(id, c.pageSelector);
      ASSERT_TRUE(files.Shown());
      EXPECT_EQ(Offered(), c.expected);
      EXPECT_EQ(files.Requests().back().typeIndex, 0);
      files.Answer({false, "", -1});
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandTest, SaveInAGMBankOffersAllDataAndAllProgOnlyAndProposesAnAllDataName) {
  Mode(eModeProgPlay);
  f.synth->PutCurSound({4, 9});
  f.FlushShortMessages();
  ASSERT_EQ(f.synth->GetCurSound(false).bank, 6);
  main.RunFileCommand(kSave, -1);
  EXPECT_EQ(Offered(), (Names{"All Data (*.PVLall)", "All Prog (*.PVLapr)"}));
  EXPECT_EQ(files.Requests().back().kind, platform::EFileDialogKind::kSave);
  EXPECT_EQ(files.SaveName(), "Untitled.PVLall");
  files.Answer({false, "", -1});
}

TEST_F(FileCommandTest, TheProposedNameFollowsTheSaveDialogsType) {
  Mode(eModeProgPlay);
  f.synth->PutCurSound({0, 0});
  main.RunFileCommand(kSave, -1);
  ASSERT_EQ(Offered()[2], "Bank Program (*.PVLbpr)");
  files.ChooseType(2);
  EXPECT_EQ(files.SaveName(), "Untitled.PVLbpr");
  files.ChooseType(0);
  EXPECT_EQ(files.SaveName(), "Untitled.PVLall");
  files.Answer({false, "", -1});

  // An open dialog's name is left alone.
  main.RunFileCommand(kLoad, -1);
  files.ChooseType(2);
  EXPECT_EQ(files.SaveName(), "");
  files.Answer({false, "", -1});
}

TEST_F(FileCommandTest, SaveWritesTheChosenTypeAndLoadBringsItBack) {
  Mode(eModeProgPlay);
  f.synth->PutCurSound({1, 3});
  main.RunFileCommand(kSave, -1);
  files.ChooseType(2);  // one bank of programs
  Confirm(folder / "bank.PVLbpr");
  const std::string path = folder / "bank.PVLbpr";
  FTYPE type = FTYPE_NONE;
  ASSERT_TRUE(PersistFindStreamType(path.c_str(), &type, nullptr));
  EXPECT_EQ(type, FTYPE_BANKPROG);
  std::stringstream expected;
  ASSERT_TRUE(f.synth->SaveStream(expected, FTYPE_BANKPROG, 1));
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), expected.str());

  uint8_t* name = f.synth->GetProgramFromStorage(static_cast<eBankID>(1), 7)->bytes;
  const uint8_t before = name[0];
  name[0] = static_cast<uint8_t>(before ^ 0x20);
  main.RunFileCommand(kLoad, -1);
  files.ChooseType(2);
  Confirm(path);
  EXPECT_EQ(f.synth->GetProgramFromStorage(static_cast<eBankID>(1), 7)->bytes[0], before);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandTest, ExportWritesThePcgAndImportReadsIt) {
  main.RunFileCommand(kExport, -1);
  EXPECT_EQ(files.Requests().back().title, "Export");
  EXPECT_EQ(Offered(), (Names{"pocketVERSAL PCG (*.PCG)"}));
  Confirm(folder / "all.PCG");
  FTYPE type = FTYPE_NONE;
  ASSERT_TRUE(PersistFindStreamType((folder / "all.PCG").c_str(), &type, nullptr));
  EXPECT_EQ(type, FTYPE_PCG);

  main.RunFileCommand(kImport, -1);
  EXPECT_EQ(files.Requests().back().title, "Import");
  EXPECT_EQ(files.Requests().back().kind, platform::EFileDialogKind::kOpen);
  EXPECT_EQ(Offered(), (Names{"All Files (*.PCG)"}));
  Confirm(folder / "all.PCG");
  EXPECT_TRUE(Messages().empty());
}

// A file with a value its parameter cannot hold (an oscillator's bits of
// 2-6 holding 7) is refused: the message box names the record, the
// parameter, its byte and its range; nothing is loaded or sent.
TEST_F(FileCommandTest, AFileWithAValueOutsideItsRangeIsRefusedSayingWhich) {
  Mode(eModeProgPlay);
  constexpr uint32_t kOscByte = 642;  // bits 0-4, 2 to 6
  uint8_t* record = f.synth->GetProgramFromStorage(static_cast<eBankID>(1), 7)->bytes;
  const uint8_t kept = record[kOscByte];
  record[kOscByte] = static_cast<uint8_t>((kept & 0xE0) | 7);
  const std::string path = Saved("bank.PVLbpr", FTYPE_ALLPROG);
  record[kOscByte] = kept;
  const std::vector<uint8_t> image(f.synth->Image().bytes, f.synth->Image().bytes + sizeof f.synth->Image().bytes);
  // What the instrument received, its link's keep-alive aside.
  auto data = [&] {
    f.FlushShortMessages();
    std::vector<std::vector<uint8_t>> messages = f.instrument->Received();
    std::erase_if(messages, [](const std::vector<uint8_t>& m) { return m.size() == 1 && m[0] >= 0xF8; });
    return messages;
  };
  const size_t received = data().size();
  main.RunFileCommand(kLoad, -1);
  Confirm(path);
  EXPECT_EQ(Messages(), (Names{"Load Error: program B007: parameter 0F08 (byte 642) holds 7, outside 2 to 6."}));
  EXPECT_EQ(f.alerts.Requests().back().kind, platform::EAlertKind::kStop);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), f.synth->Image().bytes));
  EXPECT_EQ(data().size(), received);
}

TEST_F(FileCommandTest, AForeignFileIsRefusedAndNothingIsLoaded) {
  const std::string foreign = folder.Put("notes.PVLall", "just some text, not a data file");
  const std::vector<uint8_t> image(f.synth->Image().bytes, f.synth->Image().bytes + sizeof f.synth->Image().bytes);
  for (int id : {kLoad, kImport}) {
    main.RunFileCommand(id, -1);
    Confirm(foreign);
  }
  EXPECT_EQ(Messages(), (Names{"Error: Invalid data file", "Error: Invalid data file"}));
  EXPECT_EQ(f.alerts.Requests().back().title, "Test Editor");
  EXPECT_EQ(f.alerts.Requests().back().kind, platform::EAlertKind::kStop);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), f.synth->Image().bytes));
}

TEST_F(FileCommandTest, AFailedSaveIsReportedAndLeavesNoFile) {
  std::filesystem::create_directory(folder / "taken.PVLall");
  const std::string tooLong(300, 'n');
  const std::string targets[] = {folder / "missing/data.PVLall", folder / "taken.PVLall", folder / tooLong};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    main.RunFileCommand(kSave, -1);
    Confirm(target);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Save Error");
  }
  EXPECT_EQ(Messages().size(), std::size(targets));
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.PVLall"));
  // Nothing but the folder the test made.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(FileCommandTest, AConfirmedChoiceWithoutAFileTypeIsReported) {
  const std::string data = Saved("data.PVLall", FTYPE_ALLDATA);
  const std::string autoLoadBefore = AutoLoadFile();
  const struct {
    int id;
    std::string path;
    const char* message;
  } cases[] = {{kSave, folder / "typeless.PVLall", "Save Error"},
               {kLoad, data, "Load Error"},
               {kSelectAutoLoadFile, data, "Select file Error"}};
  for (const auto& c : cases) {
    main.RunFileCommand(c.id, -1);
    files.ChooseType(-1);
    Confirm(c.path);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "typeless.PVLall"));
  EXPECT_EQ(AutoLoadFile(), autoLoadBefore);
}

TEST_F(FileCommandTest, ASinglePatternOrKitIsTheSelectedOne) {
  Mode(eModeCombiPlay);
  Mode(eModeGlobal);
  f.synth->GetArpPatterns()->PutCurSel(7);
  f.synth->GetDrumKits()->PutCurSel(3);
  const struct {
    int globalPage;
    const char* entry;
    std::string name;
    FTYPE type;
    uint32_t index;
  } cases[] = {{1, "Arpeggio Pattern (*.PVLap)", "pattern.PVLap", FTYPE_ARPPAT, 7},
               {0, "DrumKit (*.PVLdk)", "kit.PVLdk", FTYPE_DRUMKIT, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    main.RunFileCommand(kSave, c.globalPage);
    const Names offered = Offered();
    const auto entry = std::find(offered.begin(), offered.end(), c.entry);
    ASSERT_NE(entry, offered.end());
    files.ChooseType(static_cast<int32_t>(entry - offered.begin()));
    Confirm(folder / c.name);
    std::stringstream expected;
    ASSERT_TRUE(f.synth->SaveStream(expected, c.type, c.index));
    std::ifstream written(folder / c.name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), expected.str());
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandTest, TheAutoLoadFileIsRecordedOnlyForDataTheEditorReads) {
  const std::string data = Saved("start.PVLall", FTYPE_ALLDATA);
  const std::string foreign = folder.Put("start.PCG", "no PCG at all");
  main.RunFileCommand(kSelectAutoLoadFile, -1);
  EXPECT_EQ(files.Requests().back().title, "Select Auto Load File");
  EXPECT_EQ(Offered(), (Names{"All Data (*.PVLall)", "pocketVERSAL PCG (*.PCG)"}));
  Confirm(data);
  EXPECT_EQ(AutoLoadFile(), data);
  EXPECT_TRUE(Messages().empty());

  main.RunFileCommand(kSelectAutoLoadFile, -1);
  files.ChooseType(1);
  Confirm(foreign);
  EXPECT_EQ(Messages(), (Names{"Error: Invalid data file"}));
  EXPECT_EQ(AutoLoadFile(), data);

  // A path longer than the setup holds is not cut to another file's name.
  const std::string deep = folder / (std::string(200, 'd') + "/" + std::string(200, 'e') + ".PVLall");
  std::filesystem::create_directories(std::filesystem::path(deep).parent_path());
  std::filesystem::copy_file(data, deep);
  main.RunFileCommand(kSelectAutoLoadFile, -1);
  Confirm(deep);
  EXPECT_EQ(Messages().back(), "Select file Error");
  EXPECT_EQ(AutoLoadFile(), data);
}

TEST_F(FileCommandTest, TheOpenDialogListsFoldersAndValidFilesOfTheSelectedType) {
  const std::string data = Saved("Data.PVLall", FTYPE_ALLDATA);
  const std::string lower = Saved("lower.pvlall", FTYPE_ALLDATA);
  const std::string foreign = folder.Put("foreign.PVLall", "text");
  const std::string dotOnly = Saved(".PVLall", FTYPE_ALLDATA);
  const std::string otherType = Saved("data.PVLapr", FTYPE_ALLDATA);
  std::filesystem::create_directory(folder / "a.PVLall.d");
  const std::string inDottedFolder = Saved("a.PVLall.d/plain", FTYPE_ALLDATA);
  main.RunFileCommand(kLoad, -1);
  struct SCase {
    std::string path;
    bool isFolder;
    bool listed;
  };
  const SCase cases[] = {
      {data, false, true},         {lower, false, true},           {foreign, false, false},
      {dotOnly, false, false},     {otherType, false, false},      {inDottedFolder, false, false},
      {folder / "a.PVLall.d", true, true}, {folder / "no such folder", true, true}, {"", false, false},
  };
  for (const SCase& c : cases) EXPECT_EQ(files.Lists(c.path, c.isFolder), c.listed) << c.path;
  files.Answer({false, "", -1});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileCommandTest, ACancelledOrUnshownDialogDoesNothing) {
  main.RunFileCommand(kSave, -1);
  files.Answer({false, folder / "cancelled.PVLall", -1});
  files.FailNextShow();
  main.RunFileCommand(kLoad, -1);
  EXPECT_FALSE(files.Shown());
  main.RunFileCommand(MenuItemInfo::kId_ReceiveAll, -1);  // not a file command
  EXPECT_EQ(files.Requests().size(), 2u);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(FileCommandTest, OneFileDialogAtATimeAndItClosesWithTheWindow) {
  main.RunFileCommand(kSave, -1);
  main.RunFileCommand(kLoad, -1);
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_EQ(files.Requests().back().kind, platform::EFileDialogKind::kSave);
  files.Answer({false, "", -1});
  {
    Z52407BackgroundLayer second{&effect, f.synth.get()};
    ASSERT_TRUE(second.Create(&host.window));
    second.RunFileCommand(kExport, -1);
    ASSERT_EQ(files.Requests().size(), 2u);
    second.Destroy();
  }
  // The second window's dialog went with it; the user's answer finds no dialog.
  EXPECT_FALSE(files.Shown());
  files.Answer({true, folder / "late.PCG", -1});
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace paneltest

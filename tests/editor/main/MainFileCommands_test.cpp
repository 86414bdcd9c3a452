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
#include <functional>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// Last: Xlib's macros follow it, with Xlib's event type renamed (the
// framework has an XEvent of its own).
#define XEvent XlibEvent
#include "tests/platform/XvfbServer.h"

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
  // What the shown dialog's filter makes of each path: a file or folder it
  // lists or hides.
  struct SListing {
    std::string path;
    bool isFolder;
    bool listed;
  };
  void ExpectListings(std::initializer_list<SListing> listings) const {
    for (const SListing& c : listings) EXPECT_EQ(files.Lists(c.path, c.isFolder), c.listed) << c.path;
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
  ExpectListings({
      {data, false, true},         {lower, false, true},           {foreign, false, false},
      {dotOnly, false, false},     {otherType, false, false},      {inDottedFolder, false, false},
      {folder / "a.PVLall.d", true, true}, {folder / "no such folder", true, true}, {"", false, false},
  });
  files.Answer({false, "", -1});
  EXPECT_TRUE(Messages().empty());
}

// The import's one entry, "All Files (*.PCG)", lists what its name says: the
// files named *.PCG, in either case, that hold data the editor can import,
// whatever data that is (one of the editor's own data files so named too);
// the file chosen is imported.
TEST_F(FileCommandTest, TheImportsEntryListsTheFilesItsNameSays) {
  const std::string pcg = Saved("song.PCG", FTYPE_PCG);
  const std::string lower = Saved("lower.pcg", FTYPE_PCG);
  const std::string allData = Saved("all.PCG", FTYPE_ALLDATA);
  const std::string named = Saved("song.backup", FTYPE_PCG);
  const std::string bare = Saved("song", FTYPE_PCG);
  const std::string data = Saved("data.PVLall", FTYPE_ALLDATA);
  const std::string foreign = folder.Put("foreign.PCG", "text");
  main.RunFileCommand(kImport, -1);
  EXPECT_EQ(Offered(), (Names{"All Files (*.PCG)"}));
  EXPECT_EQ(files.Requests().back().types.front().pattern, "*.PCG") << "the pattern the entry's name shows";
  ExpectListings({
      {pcg, false, true},   {lower, false, true}, {allData, false, true}, {named, false, false},
      {bare, false, false}, {data, false, false}, {foreign, false, false}, {folder.Path(), true, true},
  });
  Confirm(allData);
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


// The desktop's own file dialog (a dialog program on PATH, played here by a
// script that answers with the path the user gave) never says which entry
// of its type menu was picked: the kind of the file follows the name. A
// name with the extension of one of the offered types is of that type; any
// other name is of the type offered first and gets its extension.
class DesktopFileCommandTest : public FileCommandTest {
protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    if (HasFatalFailure()) return;
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetFileDialogPresenter(nullptr);
    env.Set("PATH", bin.Path());
    env.Set("DISPLAY", server.Name());
    env.Unset("WAYLAND_DISPLAY");
  }
  // The user gives that path in the dialog the command shows, and the
  // editor acts on it; true once done() holds.
  bool Give(int command, int globalPage, const std::string& path, const std::function<bool()>& done) {
    const std::string script = "#!/bin/sh\nprintf '%s\\n' '" + path + "'\n";
    chmod(bin.Put("zenity", script).c_str(), 0755);
    main.RunFileCommand(command, globalPage);
    return Until([&] { return done() || !Messages().empty(); });
  }
  // Ticks the editor until the condition holds, the test's clock going on
  // at each look: the editor looks at the dialog program on its timer.
  bool Until(const std::function<bool()>& done) {
    return TickUntil([&] {
      f.testTime->Clock().Advance(5'000);
      return done();
    });
  }
  // The one file in the folder, once there.
  std::string Written() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) return entry.path().filename();
    return "";
  }
  std::string Bytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  xtest::CXvfbServer server;
  testsupport::CTempFolder bin;
};

TEST_F(DesktopFileCommandTest, TheSavedFilesKindFollowsTheNameGiven) {
  struct SCase {
    eMode soundMode;
    int globalPage;  // -1: not on a Global page
    int command;
    std::string given;
    std::string written;
    FTYPE type;
    uint32_t index;  // of the bank, kit or pattern saved
  };
  const SCase cases[] = {
      {eModeProgPlay, -1, kSave, "rt1.PVLpr", "rt1.PVLpr", FTYPE_CURPROG, 0},
      {eModeProgPlay, -1, kSave, "lower.pvlpr", "lower.pvlpr", FTYPE_CURPROG, 0},
      {eModeProgPlay, -1, kSave, "bank.PVLbpr", "bank.PVLbpr", FTYPE_BANKPROG, 1},
      {eModeProgPlay, -1, kSave, "progs.PVLapr", "progs.PVLapr", FTYPE_ALLPROG, 0},
      {eModeProgPlay, -1, kSave, "all.PVLall", "all.PVLall", FTYPE_ALLDATA, 0},
      {eModeProgPlay, -1, kSave, "plain", "plain.PVLall", FTYPE_ALLDATA, 0},
      {eModeProgPlay, -1, kSave, "notes.txt", "notes.txt.PVLall", FTYPE_ALLDATA, 0},
      {eModeCombiPlay, -1, kSave, "c.PVLcm", "c.PVLcm", FTYPE_CURCOMBI, 0},
      {eModeCombiPlay, -1, kSave, "bc.PVLbcm", "bc.PVLbcm", FTYPE_BANKCOMBI, 1},
      {eModeCombiPlay, -1, kSave, "ac.PVLacm", "ac.PVLacm", FTYPE_ALLCOMBI, 0},
      {eModeMulti, -1, kSave, "s.PVLsq", "s.PVLsq", FTYPE_CURSONG, 0},
      {eModeMulti, -1, kSave, "as.PVLasq", "as.PVLasq", FTYPE_ALLSONG, 0},
      {eModeCombiPlay, 0, kSave, "k.PVLdk", "k.PVLdk", FTYPE_DRUMKIT, 3},
      {eModeCombiPlay, 0, kSave, "ak.PVLadk", "ak.PVLadk", FTYPE_ALLDRUMKIT, 0},
      {eModeCombiPlay, 1, kSave, "p.PVLap", "p.PVLap", FTYPE_ARPPAT, 7},
      {eModeCombiPlay, 1, kSave, "ap.PVLaap", "ap.PVLaap", FTYPE_ALLARPPAT, 0},
      {eModeProgPlay, -1, kExport, "x", "x.PCG", FTYPE_PCG, 0},
      {eModeProgPlay, -1, kExport, "y.PCG", "y.PCG", FTYPE_PCG, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.given);
    Mode(c.soundMode);
    if (c.soundMode != eModeMulti) f.synth->PutCurSound({1, 3});
    if (c.globalPage >= 0) Mode(eModeGlobal);
    f.synth->GetArpPatterns()->PutCurSel(7);
    f.synth->GetDrumKits()->PutCurSel(3);
    ASSERT_TRUE(Give(c.command, c.globalPage, folder / c.given, [&] { return !Written().empty(); }))
        << "waited for a file to be written";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(Written(), c.written);
    const std::string path = folder / c.written;
    FTYPE type = FTYPE_NONE;
    ASSERT_TRUE(PersistFindStreamType(path.c_str(), &type, nullptr));
    EXPECT_EQ(type, c.type);
    if (c.type != FTYPE_PCG) {
      std::stringstream expected;
      ASSERT_TRUE(f.synth->SaveStream(expected, c.type, c.index));
      EXPECT_TRUE(Bytes(path) == expected.str()) << "the file is not what a save of its kind writes";
    }
    std::filesystem::remove(path);
  }
}

// The dialog program asked before replacing the file the user named, not
// the one its type's extension makes of the name: a file of that name is
// replaced only once the user says so in a question of ours. A name given
// whole is not asked about again.
TEST_F(DesktopFileCommandTest, ANameCompletedOntoAFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo) {
  Mode(eModeProgPlay);
  const std::string there = folder / "mine.PVLall";
  const auto plant = [&] { std::ofstream(there, std::ios::binary) << "kept"; };
  std::stringstream allData;
  ASSERT_TRUE(f.synth->SaveStream(allData, FTYPE_ALLDATA, 0));
  struct SCase {
    const char* given;
    int32_t answer;  // to our question: 0 none asked, 1 Replace, 2 Cancel
    bool replaced;
  };
  const SCase cases[] = {{"mine", 2, false}, {"mine", 1, true}, {"mine.PVLall", 0, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.given) + ", answered " + std::to_string(c.answer));
    plant();
    const size_t asked = f.alerts.Requests().size();
    if (c.answer) f.alerts.QueueAnswer(c.answer);
    const std::string given = folder / c.given;
    chmod(bin.Put("zenity", "#!/bin/sh\nprintf '%s\\n' '" + given + "'\n").c_str(), 0755);
    main.RunFileCommand(kSave, -1);
    ASSERT_TRUE(Until([&] { return Bytes(there) != "kept" || f.alerts.Requests().size() > asked; }))
        << "waited for the file to be written or a question";
    ASSERT_EQ(f.alerts.Requests().size(), asked + (c.answer ? 1 : 0));
    if (c.answer) {
      const platform::SAlertRequest& question = f.alerts.Requests().back();
      EXPECT_EQ(question.title, "\"mine.PVLall\" already exists. Do you want to replace it?");
      EXPECT_EQ(question.buttons, (std::vector<std::string>{"Replace", "Cancel"}));
      EXPECT_EQ(question.cancelItem, 2);
    }
    if (c.replaced) {
      ASSERT_TRUE(Until([&] { return Bytes(there) == allData.str(); })) << "waited for the file to be replaced";
    } else {
      Tick();
      EXPECT_EQ(Bytes(there), "kept");
    }
    EXPECT_EQ(Written(), "mine.PVLall") << "nothing else was written";
  }
}

// A file of one bank, kit or pattern goes where the load's type says: the
// current bank, the selected kit or pattern.
TEST_F(DesktopFileCommandTest, ALoadedFilesKindFollowsItsName) {
  struct SCase {
    int globalPage;
    std::string name;
    FTYPE type;
    uint32_t index;   // of the kit or pattern the file holds (a bank's is the current one)
    uint32_t offset;  // of the record the file holds
  };
  using namespace Z52407::layout;
  const SCase cases[] = {
      {-1, "bank.PVLbpr", FTYPE_BANKPROG, 0, kProgramBankOffset + 1 * kProgramBankSize},
      {0, "kit.PVLdk", FTYPE_DRUMKIT, 3, kDrumKitOffset + 3 * kDrumKitSize},
      {1, "pattern.PVLap", FTYPE_ARPPAT, 7, kArpPatternOffset + (7 - 5) * kArpPatternSize},
  };
  Mode(eModeProgPlay);
  f.synth->PutCurSound({1, 3});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mode(c.globalPage >= 0 ? eModeGlobal : eModeProgPlay);
    f.synth->GetArpPatterns()->PutCurSel(7);
    f.synth->GetDrumKits()->PutCurSel(3);
    // The file holds the record with its name changed; the editor's own is
    // put back before the load.
    uint8_t* record = f.synth->Image().At(c.offset);
    const uint8_t kept = record[0];
    record[0] = static_cast<uint8_t>(kept == 'Z' ? 'Y' : 'Z');
    const uint8_t stored = record[0];
    const std::string path = folder / c.name;
    ASSERT_TRUE(f.synth->SaveFile(path.c_str(), c.type, c.index));
    record[0] = kept;
    ASSERT_TRUE(Give(kLoad, c.globalPage, path, [&] { return record[0] == stored; }))
        << "waited for the file to reach the record it holds";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
  }
}


// Each dialog is titled after the command that shows it. The user gives a
// file in a folder that is not there, which each command refuses: its
// message ends the case.
TEST_F(DesktopFileCommandTest, EachDialogIsTitledAfterItsCommand) {
  const struct {
    int command;
    const char* title;
  } cases[] = {{kLoad, "Load"}, {kSave, "Save"}, {kImport, "Import"}, {kExport, "Export"},
               {kSelectAutoLoadFile, "Select Auto Load File"}};
  const std::string arguments = bin / "args";
  const std::string missing = folder / "missing/file";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + arguments +
                               "'\nprintf '%s\\n' '" + missing + "'\n";
    chmod(bin.Put("zenity", script).c_str(), 0755);
    const size_t told = Messages().size();
    main.RunFileCommand(c.command, -1);
    ASSERT_TRUE(Until([&] { return Messages().size() > told; })) << "waited for the command to refuse the file";
    const std::string said = Bytes(arguments);
    EXPECT_NE(said.find(std::string("\n--title=") + c.title + "\n"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace paneltest

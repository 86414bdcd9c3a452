// File dialogs against a scripted presenter that plays the user, the
// headless default, and the desktop's dialog program played by a small
// script the tests put first on PATH.

#include "gui/HfcFileDialog.h"

#include "gui/HfcWindow.h"
#include "platform/DesktopDialog.h"
#include "platform/OffscreenWindowHost.h"
#include "platform/RunLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "tests/platform/XvfbServer.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::SFileDialogAnswer;

// An upper limit, so that an end that does not come fails the test instead of hanging it.
constexpr uint64_t kWait = 10'000'000;

// Writes down what the dialog reports, in order. The tests compare the whole log, so an extra,
// missing or misplaced call fails as well as a wrong one.
struct SListener : CHfcFileDialogListener {
  // Everything is read from the dialog here, because it may already be deleted when the test looks
  // at the results. A cancelled dialog has no item 0 and adds no path.
  void OnHfcFileDialogAction(CHfcFileDialog* d, int result, void* user) override {
    EXPECT_EQ(user, this) << "the user data comes back";
    log.push_back("action " + std::to_string(result) + " items " + std::to_string(d->GetItemCount()));
    char path[256];
    if (d->GetItemPath(0, path, sizeof path)) paths.push_back(path);
    saveName = d->GetReply().saveFileName;
  }
  void OnHfcFileDialogTerminate(CHfcFileDialog* d, void* user) override {
    log.push_back("end");
    // The base class destroys and deletes the dialog, which suits only one made with new. Tests
    // that keep a dialog on the stack or use it again must set deleteAtEnd to false first.
    if (deleteAtEnd) CHfcFileDialogListener::OnHfcFileDialogTerminate(d, user);
  }
  void OnHfcFileDialogFileTypeChanged(CHfcFileDialog*, int index, void*) override {
    log.push_back("type " + std::to_string(index));
  }
  bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, tagHfcFileRef* item, bool isFolder, void*) override {
    // Folders are listed whatever they are called, and files unless they end in ".txt". The length
    // is tested first because size() - 4 would wrap around for a shorter path.
    return isFolder || item->path.size() < 4 || item->path.substr(item->path.size() - 4) != ".txt";
  }
  bool Ended() const { return !log.empty() && log.back() == "end"; }

  std::vector<std::string> log;
  std::vector<std::string> paths;
  std::string saveName;
  bool deleteAtEnd = true;
};

// A dialog that says when it is deleted.
template <typename Base>
struct CTracked : Base {
  // The flag belongs to the test and has to outlive the dialog, whose destructor writes to it.
  explicit CTracked(bool* gone) : mGone(gone) {}
  ~CTracked() override { *mGone = true; }
  bool* mGone;
};

class HfcFileDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetMainThread();
    platform::SetFileDialogPresenter(&user);
    window.SetNativeWindow(&host);
  }
  void TearDown() override {
    window.SetNativeWindow(nullptr);
    // The presenter is a member of the fixture, so the platform's pointer to it is cleared before
    // it is destroyed.
    platform::SetFileDialogPresenter(nullptr);
  }
  // Runs the event loop until the listener's last entry is "end". A log left from an earlier
  // dialog would satisfy this at once, so a test that loops over cases clears it first.
  bool UntilEnded() { return platform::RunUntil([&] { return listener.Ended(); }, kWait); }

  platform::CScriptedFileDialogPresenter user;
  platform::COffscreenWindowHost host{200, 100};
  CHfcWindow window;
  SListener listener;
  bool gone = false;
};

TEST_F(HfcFileDialogTest, SheetCancelledThenTerminated) {
  auto* d = new CTracked<CHfcOpenFileDialog>(&gone);
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  EXPECT_EQ(d->GetOptions().modality, CHfcFileDialog::kWindowModalityWindowModal);
  ASSERT_TRUE(d->GetOneFile());
  EXPECT_TRUE(listener.log.empty()) << "a sheet returns at once";
  ASSERT_TRUE(user.Shown());
  // An answer left at its defaults is a cancel. Both listener calls are made before Answer
  // returns, so no event loop has to run here.
  user.Answer({});
  EXPECT_EQ(listener.log, (std::vector<std::string>{"action 0 items 0", "end"}));
  EXPECT_TRUE(gone) << "the default end destroys and deletes the dialog";
  EXPECT_FALSE(user.Shown());
}

TEST_F(HfcFileDialogTest, ChoosingOneFile) {
  listener.deleteAtEnd = false;
  CHfcOpenFileDialog d;
  ASSERT_TRUE(d.Create(&window, &listener, &listener));
  tagHfcFileRef ref;
  char path[64];
  EXPECT_EQ(d.MacGetItemFSRef(0, &ref), kHfcParamErr) << "before any confirmation";
  EXPECT_FALSE(d.GetItemPath(path, sizeof path));
  ASSERT_TRUE(d.GetOneFile());
  // The answer holds whether a file was chosen, its path and the chosen type entry, where -1 names
  // none. That is why no "type" line appears in the log.
  user.Answer({true, "/data/banks/all.pvd", -1});
  EXPECT_EQ(listener.log, (std::vector<std::string>{"action 1 items 1", "end"}));
  EXPECT_EQ(listener.paths, (std::vector<std::string>{"/data/banks/all.pvd"}));
  ASSERT_EQ(d.MacGetItemFSRef(0, &ref), 0);
  EXPECT_EQ(ref.path, "/data/banks/all.pvd");
  EXPECT_EQ(d.MacGetItemFSRef(1, &ref), CHfcFileDialog::kIllegalIndexErr);
  EXPECT_FALSE(d.GetItemPath(1, path, sizeof path));
  // The buffer holds the path and its NUL: 19 characters need 20 bytes.
  EXPECT_FALSE(d.GetItemPath(path, 19));
  EXPECT_TRUE(d.GetItemPath(path, 20));
  tagHfcFileSpec location;
  EXPECT_EQ(d.MacGetItemFSSpec(0, &location), kHfcFileNotFoundErr) << "no such file here";
  d.Destroy();
}

TEST_F(HfcFileDialogTest, FileTypeMenu) {
  listener.deleteAtEnd = false;
  CHfcOpenFileDialog d;
  ASSERT_TRUE(d.Create(&window, &listener, &listener));
  EXPECT_TRUE(d.AddFileType("All Data", "*.pvd"));
  EXPECT_TRUE(d.AddFileType("Program Bank", "*.pvp"));
  EXPECT_TRUE(d.AddFileType("PCG File", "*.pcg"));
  // An entry without a name is refused and adds nothing, so the request below holds three types.
  EXPECT_FALSE(d.AddFileType(nullptr, "*"));
  ASSERT_TRUE(d.GetOneFile());
  ASSERT_EQ(user.Requests().size(), 1u);
  const auto& types = user.Requests()[0].types;
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].name, "All Data");
  EXPECT_EQ(types[1].name, "Program Bank");
  EXPECT_EQ(types[2].pattern, "*.pcg");
  EXPECT_EQ(user.Requests()[0].typeIndex, 2) << "without an index the open dialog shows entry 2";
  user.ChooseType(1);
  EXPECT_EQ(d.GetFileTypeIndex(), 1);
  // The answer carries type entry 0 while entry 1 is selected, so a type change is reported before
  // the action. Entries count from 0.
  user.Answer({true, "/x.pvp", 0});
  EXPECT_EQ(listener.log, (std::vector<std::string>{"type 1", "type 0", "action 1 items 1", "end"}));
  EXPECT_EQ(d.GetFileTypeIndex(), 0);

  // The index set before shows that entry first.
  d.SetFileTypeIndex(1);
  // An ended dialog can be shown again without another Create, as long as its end did not delete
  // it.
  ASSERT_TRUE(d.GetOneFile());
  EXPECT_EQ(user.Requests()[1].typeIndex, 1);
  user.Answer({});
  d.Destroy();
  EXPECT_FALSE(d.AddFilterType(HfcFourCC("TEXT"), nullptr)) << "no type list after Destroy";
}

TEST_F(HfcFileDialogTest, OptionsAndTexts) {
  listener.deleteAtEnd = false;
  CHfcOpenFileDialog d;
  char text[16];
  EXPECT_FALSE(d.GetOneFile()) << "not created";
  ASSERT_TRUE(d.Create(nullptr, &listener, &listener));
  // These are the flags Create leaves behind. GetOneFile later takes the one for multiple files
  // away, as checked further down.
  const uint32_t flags = d.GetOptions().optionFlags;
  EXPECT_EQ(flags & CHfcFileDialog::kNavAllowPreviews, 0u);
  EXPECT_NE(flags & CHfcFileDialog::kNavSelectDefaultLocation, 0u);
  EXPECT_NE(flags & CHfcFileDialog::kNavAllowMultipleFiles, 0u);
  EXPECT_EQ(d.GetOptions().modality, CHfcFileDialog::kWindowModalityAppModal) << "no window";
  EXPECT_FALSE(d.GetTitle(text, sizeof text)) << "not set";
  EXPECT_TRUE(d.SetTitle("Load Bank"));  // 9 characters
  // The title has 9 characters and needs 10 bytes with its NUL. As with paths, a buffer that is
  // too small is an error.
  EXPECT_FALSE(d.GetTitle(text, 9));
  EXPECT_TRUE(d.GetTitle(text, 10));
  EXPECT_STREQ(text, "Load Bank");
  // The refused null leaves the title as it was: the request below still carries "Load Bank".
  EXPECT_FALSE(d.SetTitle(nullptr));
  EXPECT_TRUE(d.SetClientName("pocketVERSAL"));
  EXPECT_TRUE(d.GetClientName(text, sizeof text));
  EXPECT_STREQ(text, "pocketVERSAL");
  EXPECT_TRUE(d.SetMessage("Choose"));
  EXPECT_TRUE(d.GetMessage(text, sizeof text));
  EXPECT_STREQ(text, "Choose");
  EXPECT_TRUE(d.AddFilterType(HfcFourCC("TEXT"), "text"));
  // Without a window the dialog is application-modal and GetOneFile waits for its end, so the
  // answer must be queued before the call.
  user.QueueAnswer({});
  ASSERT_TRUE(d.GetOneFile());
  EXPECT_EQ(d.GetOptions().optionFlags & CHfcFileDialog::kNavAllowMultipleFiles, 0u) << "one file";
  EXPECT_EQ(user.Requests()[0].title, "Load Bank");
  EXPECT_EQ(user.Requests()[0].message, "Choose");

  CHfcSaveFileDialog s;
  // The wish is stated before Create, which settles the modality. The window is still recorded as
  // the parent although no sheet is used.
  s.SetSheetWanted(false);
  ASSERT_TRUE(s.Create(&window, &listener, &listener));
  EXPECT_EQ(s.GetOptions().modality, CHfcFileDialog::kWindowModalityAppModal) << "the sheet is unwanted";
  EXPECT_EQ(s.GetOptions().parentWindow, &window);
  s.Destroy();
}

TEST_F(HfcFileDialogTest, ApplicationModalReturnsAfterTheEnd) {
  listener.deleteAtEnd = false;
  CHfcOpenFileDialog d;
  ASSERT_TRUE(d.Create(nullptr, &listener, &listener));
  user.QueueAnswer({true, "/a/b.pvd", -1});
  ASSERT_TRUE(d.GetOneFile());
  EXPECT_EQ(listener.log, (std::vector<std::string>{"action 1 items 1", "end"})) << "heard before the return";

  // DoModal: 1 with a file, 2 without; also for a sheet.
  user.QueueAnswer({true, "/a/c.pvd", -1});
  EXPECT_EQ(d.DoModal(), 1);
  user.QueueAnswer({});
  EXPECT_EQ(d.DoModal(), 2);
  // Create may be called again on a dialog that already exists; here it turns the
  // application-modal dialog into a sheet. DoModal waits for a sheet too, whereas GetOneFile
  // returns at once.
  ASSERT_TRUE(d.Create(&window, &listener, &listener));
  user.QueueAnswer({true, "/a/d.pvd", -1});
  EXPECT_EQ(d.DoModal(), 1);
  // A dialog that cannot be shown gives the same result as one that was cancelled.
  user.FailNextShow();
  EXPECT_EQ(d.DoModal(), 2);
  d.Destroy();

  // The default end deletes the dialog inside DoModal's wait.
  listener.deleteAtEnd = true;
  auto* owned = new CTracked<CHfcOpenFileDialog>(&gone);
  ASSERT_TRUE(owned->Create(nullptr, &listener, &listener));
  user.QueueAnswer({true, "/a/e.pvd", -1});
  // The dialog is gone by the time the wait is over, so DoModal has to get its result without
  // touching the object again.
  EXPECT_EQ(owned->DoModal(), 1);
  EXPECT_TRUE(gone);
}

TEST_F(HfcFileDialogTest, SaveDialog) {
  listener.deleteAtEnd = false;
  CHfcSaveFileDialog d;
  ASSERT_TRUE(d.Create(&window, &listener, &listener));
  EXPECT_EQ(d.SetFilePath("bank.pvd"), 0);
  // The name can be changed in the dialog only while one is shown; before that, SetFilePath
  // supplies the proposed name.
  EXPECT_FALSE(d.SetSaveFileNameToDialog("x")) << "nothing shown";
  ASSERT_TRUE(d.GetOneFile());
  EXPECT_NE(d.GetOptions().optionFlags & CHfcFileDialog::kNavPreserveSaveFileExtension, 0u);
  const platform::SFileDialogRequest& r = user.Requests()[0];
  EXPECT_EQ(r.kind, platform::EFileDialogKind::kSave);
  EXPECT_EQ(r.saveName, "bank.pvd");
  EXPECT_TRUE(r.keepExtension);
  EXPECT_EQ(r.typeIndex, -1);
  EXPECT_TRUE(d.SetSaveFileNameToDialog("other.pvd"));
  EXPECT_EQ(user.SaveName(), "other.pvd");
  // For a save dialog the chosen path is split at its last slash: the item is the folder and the
  // reply carries the name. For "/top.pvd" the folder is "/" and not an empty path.
  user.Answer({true, "/home/me/songs/new.pvd", -1});
  EXPECT_EQ(listener.log, (std::vector<std::string>{"action 1 items 1", "end"}));
  EXPECT_EQ(listener.paths, (std::vector<std::string>{"/home/me/songs"})) << "the folder";
  EXPECT_EQ(listener.saveName, "new.pvd") << "and the name apart";
  ASSERT_TRUE(d.GetOneFile());
  user.Answer({true, "/top.pvd", -1});
  EXPECT_EQ(listener.paths.back(), "/");
  EXPECT_EQ(listener.saveName, "top.pvd");
  d.Destroy();
}

TEST_F(HfcFileDialogTest, FailuresAndEarlyDestroy) {
  auto* d = new CTracked<CHfcOpenFileDialog>(&gone);
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  // When the start fails, the listener hears nothing and the dialog is not deleted. The caller
  // still owns it and may try again, as the next lines do.
  user.FailNextShow();
  EXPECT_FALSE(d->GetOneFile());
  EXPECT_TRUE(listener.log.empty()) << "no end follows a failed start";
  EXPECT_FALSE(gone);
  // A second dialog while one is shown is refused.
  ASSERT_TRUE(d->GetOneFile());
  EXPECT_FALSE(d->GetOneFile());
  // Destroying it while shown closes it without further calls.
  d->Destroy();
  EXPECT_FALSE(user.Shown());
  user.Answer({true, "/late", -1});
  EXPECT_TRUE(listener.log.empty());
  // The end that would have deleted the dialog never came, so the test does it.
  delete d;
  // A dialog deleted while shown leaves nothing behind either.
  auto* e = new CHfcOpenFileDialog;
  ASSERT_TRUE(e->Create(&window, &listener, &listener));
  // For a sheet a queued answer waits for the event loop. Deleting the dialog first must withdraw
  // it, or RunPending would deliver it to a dialog that no longer exists.
  user.QueueAnswer({true, "/queued", -1});
  ASSERT_TRUE(e->GetOneFile());
  delete e;
  platform::RunPending();
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(HfcFileDialogTest, BrowserFilterAsksTheListener) {
  listener.deleteAtEnd = false;
  CHfcOpenFileDialog d;
  ASSERT_TRUE(d.Create(&window, &listener, &listener));
  ASSERT_TRUE(d.GetOneFile());
  // Lists puts the question the browser would ask about one item. The listener turns down the text
  // file, but accepts a folder with the same ending.
  EXPECT_TRUE(user.Lists("/a/bank.pvd", false));
  EXPECT_FALSE(user.Lists("/a/notes.txt", false));
  EXPECT_TRUE(user.Lists("/a/dir.txt", true));
  user.Answer({});
  CHfcOpenFileDialog plain;
  ASSERT_TRUE(plain.Create(&window, nullptr, nullptr));
  ASSERT_TRUE(plain.GetOneFile());
  EXPECT_TRUE(user.Lists("/a/notes.txt", false)) << "without a listener every item";
  plain.Destroy();
  d.Destroy();
}

TEST_F(HfcFileDialogTest, EventsReachTheirHandlersBySelector) {
  // Each handler notes a number and does not call its base class, so the test sees the dispatch
  // alone. For selectors 0 to 12 the number is the selector itself; opening a selection notes 99.
  struct CAll : CHfcOpenFileDialog {
    void OnMacNavCBEvent(tagHfcNavCBRec*) override { seen.push_back(0); }
    void OnMacNavCBCustomize(tagHfcNavCBRec*) override { seen.push_back(1); }
    void OnMacNavCBStart(tagHfcNavCBRec*) override { seen.push_back(2); }
    void OnMacNavCBTerminate(tagHfcNavCBRec*) override { seen.push_back(3); }
    void OnMacNavCBAdjustRect(tagHfcNavCBRec*) override { seen.push_back(4); }
    void OnMacNavCBNewLocation(tagHfcNavCBRec*) override { seen.push_back(5); }
    void OnMacNavCBShowDesktop(tagHfcNavCBRec*) override { seen.push_back(6); }
    void OnMacNavCBSelectEntry(tagHfcNavCBRec*) override { seen.push_back(7); }
    void OnMacNavCBPopupMenuSelect(tagHfcNavCBRec*) override { seen.push_back(8); }
    void OnMacNavCBAccept(tagHfcNavCBRec*) override { seen.push_back(9); }
    void OnMacNavCBCancel(tagHfcNavCBRec*) override { seen.push_back(10); }
    void OnMacNavCBAdjustPreview(tagHfcNavCBRec*) override { seen.push_back(11); }
    void OnMacNavCBUserAction(tagHfcNavCBRec*) override { seen.push_back(12); }
    void OnMacNavCBOpenSelection(tagHfcNavCBRec*) override { seen.push_back(99); }
    std::vector<int> seen;
  } d;
  tagHfcNavCBRec r;
  // Selector 13 has no handler and must leave no trace: the expected list goes from 12 straight to
  // 99.
  for (uint32_t s = 0; s <= 13; ++s) CHfcFileDialog::MacNavEventProc(s, &r, &d);
  CHfcFileDialog::MacNavEventProc(CHfcFileDialog::kNavCBOpenSelection, &r, &d);
  EXPECT_EQ(d.seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}));
  // A confirmed sheet runs Start, Accept, UserAction and Terminate in order.
  d.seen.clear();
  ASSERT_TRUE(d.Create(&window, nullptr, nullptr));
  ASSERT_TRUE(d.GetOneFile());
  // Changing the type while the sheet is shown puts an 8 between Start, 2, and Accept, 9. The end,
  // 3, comes after the user action, 12.
  user.ChooseType(2);
  user.Answer({true, "/f", -1});
  EXPECT_EQ(d.seen, (std::vector<int>{2, 8, 9, 12, 3}));
  d.Destroy();
}

// The environment of the desktop tests: their dialog program alone on PATH, a
// display they started and a home of their own, restored after.
class DesktopFileDialogTest : public HfcFileDialogTest {
protected:
  void SetUp() override {
    HfcFileDialogTest::SetUp();
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    // Takes the scripted user away again, so that requests go to the platform's own presenter and
    // from there to the program on PATH.
    platform::SetFileDialogPresenter(nullptr);
    environment.Set("PATH", bin.Path());
    environment.Set("DISPLAY", server.Name());
    environment.Unset("WAYLAND_DISPLAY");
    environment.Set("HOME", "/home/tester");
  }
  // A dialog program that notes its arguments, one a line, prints the answer
  // and exits with the status.
  void FakeProgram(const std::string& name, const std::string& answer, int status) {
    // The answer and the folder's path are placed between single quotes, so neither may contain
    // one. PATH holds nothing but the test's folder, which is why the script manages with the
    // shell's built-in commands and names its interpreter by full path.
    const std::string script = "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + bin.Path() + "/args'\n"
                               "printf '%s' '" + answer + "'\n"
                               "exit " + std::to_string(status) + "\n";
    chmod(bin.Put(name, script).c_str(), 0755);
  }
  // The user answers the one alert shown with Return, having closed the
  // dialog first when asked to; the alert's title. Fails when the dialog
  // does not end (or, closed first, the alert does not go) in time.
  std::string AnswerTheAlert(CHfcFileDialog* d, bool closeFirst) {
    Display* x = server.Dpy();
    std::string title;
    bool answered = false;
    // The alert appears only while the loop below runs, so a repeating timer looks for it. The
    // flag makes sure it is answered once, and the title is read before Return makes the window go
    // away.
    const uint64_t user = platform::AddTimer(5000, 5000, [&](uint64_t) {
      const std::vector<Window> shown = xtest::DialogWindows(x);
      if (answered || shown.size() != 1) return;
      answered = true;
      title = xtest::WindowTitle(x, shown[0]);
      // The dialog goes first and the key is pressed afterwards, so the alert is answered when its
      // dialog no longer exists.
      if (closeFirst) {
        d->Destroy();
        delete d;
      }
      xtest::PressKeyIn(x, shown[0], XK_Return);
    });
    // A dialog closed early reports no end, so in that case the wait is for the alert's window to
    // disappear.
    const bool ended = platform::RunUntil(
        [&] { return listener.Ended() || (closeFirst && answered && xtest::DialogWindows(x).empty()); }, kWait);
    // The timer's function refers to local variables and must not run after they are gone.
    platform::RemoveTimer(user);
    EXPECT_TRUE(ended) << "waited for the alert to be answered and the dialog to end";
    return title;
  }
  // Reads one argument from each line, so an argument that contains a line break comes back as
  // several.
  std::vector<std::string> Arguments() {
    std::ifstream in(bin / "args");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  xtest::CXvfbServer server;
  testsupport::CTempFolder bin;
  // Declared last and therefore destroyed first: the environment is put back before the folder on
  // PATH is removed and the server goes.
  testsupport::CScopedEnvironment environment;
};

TEST_F(DesktopFileDialogTest, ResultOfTheDialogProgramReachesTheListener) {
  FakeProgram("zenity", "/home/tester/banks/set 1.pvd\n", 0);
  auto* d = new CHfcOpenFileDialog;
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  // These characters would start commands in a shell. The title must arrive unchanged as a single
  // argument, and the file x that "touch x" would make must not exist.
  d->SetTitle("Load; rm -rf ~ $(touch x) \"`|");
  d->AddFileType("All Data", "*.pvd;*.PVD");
  ASSERT_TRUE(d->GetOneFile());
  ASSERT_TRUE(UntilEnded());
  // The name chosen tells the type entry, which the program does not say.
  EXPECT_EQ(listener.log, (std::vector<std::string>{"type 0", "action 1 items 1", "end"}));
  EXPECT_EQ(listener.paths, (std::vector<std::string>{"/home/tester/banks/set 1.pvd"}));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"--file-selection", "--title=Load; rm -rf ~ $(touch x) \"`|",
                                                   "--file-filter=All Data | *.pvd *.PVD"}))
      << "the title travels as one argument, never through a shell";
  EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(DesktopFileDialogTest, CancelAndUnusableAnswers) {
  struct Case {
    std::string output;
    int status;
  };
  // Status 1 means cancel, even with a path printed. A status of 0 still needs an absolute path:
  // an empty or relative answer is treated as a cancel.
  const Case cases[] = {{"", 1}, {"/a/b.pvd\n", 1}, {"", 0}, {"relative.pvd\n", 0}};
  for (const Case& c : cases) {
    FakeProgram("zenity", c.output, c.status);
    listener.log.clear();
    auto* d = new CHfcOpenFileDialog;
    ASSERT_TRUE(d->Create(&window, &listener, &listener));
    ASSERT_TRUE(d->GetOneFile());
    ASSERT_TRUE(UntilEnded());
    EXPECT_EQ(listener.log, (std::vector<std::string>{"action 0 items 0", "end"})) << c.output << " " << c.status;
  }
}

TEST_F(DesktopFileDialogTest, SaveKeepsTheProposedExtension) {
  FakeProgram("zenity", "/home/tester/new\n", 0);
  auto* d = new CHfcSaveFileDialog;
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  // The proposed name is joined to HOME to give /home/tester/bank.pvd. Its extension is added to
  // "new", because the user typed none, and gives "new.pvd".
  d->SetFilePath("bank.pvd");
  ASSERT_TRUE(d->GetOneFile());
  EXPECT_FALSE(d->SetSaveFileNameToDialog("x.pvd")) << "the program cannot change its dialog";
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(listener.saveName, "new.pvd");
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                   "--title=Save", "--filename=/home/tester/bank.pvd"}))
      << "a dialog given no title is never called after the program";
  // A name the user gave an extension keeps it.
  FakeProgram("zenity", "/home/tester/new.txt\n", 0);
  listener.log.clear();
  d = new CHfcSaveFileDialog;
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  d->SetFilePath("bank.pvd");
  ASSERT_TRUE(d->GetOneFile());
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(listener.saveName, "new.txt");
}

TEST_F(DesktopFileDialogTest, KdialogWhenThereIsNoZenity) {
  // Only kdialog is on PATH here, so the choice falls to it. Its filters have another form, and an
  // empty pattern again stands for any file.
  FakeProgram("kdialog", "/home/tester/a.pcg\n", 0);
  auto* d = new CHfcOpenFileDialog;
  ASSERT_TRUE(d->Create(nullptr, &listener, &listener));
  d->SetTitle("Import");
  d->AddFileType("PCG File", "*.pcg");
  d->AddFileType("Any", "");
  ASSERT_TRUE(d->GetOneFile()) << "application-modal: returns after the end";
  EXPECT_TRUE(listener.Ended());
  EXPECT_EQ(listener.paths, (std::vector<std::string>{"/home/tester/a.pcg"}));
  // The filters are one argument with a line break between them; they appear as two entries
  // because the arguments are read back line by line.
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"--title", "Import", "--getopenfilename", "/home/tester",
                                                   "PCG File (*.pcg)", "Any (*)"}));
}

TEST_F(DesktopFileDialogTest, DeletingTheDialogEndsTheProgram) {
  // With exec the sleep takes the shell's place, so the process started for the dialog is the
  // sleeping one itself. It is named by full path because PATH does not lead to it.
  const std::string script = "#!/bin/sh\nexec /bin/sleep 60\n";
  chmod(bin.Put("zenity", script).c_str(), 0755);
  auto* d = new CHfcOpenFileDialog;
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  ASSERT_TRUE(d->GetOneFile());
  platform::RunPending();
  d->Destroy();
  delete d;
  // The condition is never true, so the loop simply runs for the given time and gives a late
  // answer the chance to reach the listener.
  platform::RunUntil([] { return false; }, 50'000);
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(DesktopFileDialogTest, WithoutADisplayTheHeadlessDefaultCancels) {
  unsetenv("DISPLAY");
  FakeProgram("zenity", "/never\n", 0);  // there, but no display to show it on
  auto* d = new CHfcOpenFileDialog;
  ASSERT_TRUE(d->Create(&window, &listener, &listener));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(d->GetOneFile());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no display"), std::string::npos);
  // The cancel is delivered by the event loop, so the owner hears of it only after GetOneFile has
  // returned, as with a sheet.
  EXPECT_TRUE(listener.log.empty()) << "not inside the call";
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(listener.log, (std::vector<std::string>{"action 0 items 0", "end"}));
  EXPECT_FALSE(std::filesystem::exists(bin / "args")) << "the program was not run";
}

// A display but no dialog program on PATH, or one that cannot be started:
// an alert of our own tells the user which package to install, and once it
// is answered the dialog ends as cancelled. Closing the dialog while the
// alert is shown ends it without a word to its owner.
TEST_F(DesktopFileDialogTest, WithoutAProgramTheUserIsToldWhichPackageToInstall) {
  Display* x = server.Dpy();
  struct SCase {
    const char* program;  // the script on PATH; null for none
    bool closeFirst;
    const char* said;
  };
  // In the last case the file exists and may be executed, but its interpreter does not exist. It
  // is found on PATH and fails only when it is started.
  const SCase cases[] = {
      {nullptr, false, "no zenity or kdialog on PATH"},
      {nullptr, true, "no zenity or kdialog on PATH"},
      {"#!/nonexistent/sh\n", false, "/zenity cannot be started"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.said) + (c.closeFirst ? ", closed first" : ""));
    // Removes the script of the case before; two of the cases need a PATH without any program.
    std::filesystem::remove(bin / "zenity");
    if (c.program) chmod(bin.Put("zenity", c.program).c_str(), 0755);
    listener.log.clear();
    bool closed = false;
    auto* d = new CTracked<CHfcOpenFileDialog>(&closed);
    ASSERT_TRUE(d->Create(&window, &listener, &listener));
    // The search for a program happens inside GetOneFile, so the message is already written when
    // the call returns and the capture can end there.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(d->GetOneFile());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("install the zenity package"), std::string::npos) << said;
    const std::string title = AnswerTheAlert(d, c.closeFirst);
    EXPECT_EQ(title, "Install zenity to choose files");
    EXPECT_TRUE(xtest::DialogWindows(x).empty());
    // In this case the test's helper deleted the dialog, so only the silence towards the listener
    // is checked. Otherwise the end must have deleted it.
    if (c.closeFirst) {
      EXPECT_TRUE(listener.log.empty());
    } else {
      EXPECT_EQ(listener.log, (std::vector<std::string>{"action 0 items 0", "end"}));
      EXPECT_TRUE(closed);
    }
  }
}

// A dialog program that fails (an error status, or killed) showed the user
// no decision: an alert says so (drawn by us, as the program fails for it
// too) and standard error why, and once it is answered the dialog ends with nothing chosen. Closing
// the dialog while the alert is shown ends it without a word to its owner.
TEST_F(DesktopFileDialogTest, AFailingProgramIsSaidAndNothingIsTaken) {
  Display* x = server.Dpy();
  struct SCase {
    const char* script;
    bool save;
    bool closeFirst;
    const char* said;
  };
  // The first three scripts print a usable path before they fail, so a result taken in spite of
  // the status would show up in the listener's paths. Unlike status 1, which is a cancel, these
  // statuses and the kill count as failures.
  const SCase cases[] = {
      {"#!/bin/sh\nprintf '/home/tester/a.pvd\\n'\nexit 255\n", false, false, "zenity failed with status 255"},
      {"#!/bin/sh\nprintf '/home/tester/a.pvd\\n'\nexit 2\n", true, false, "zenity failed with status 2"},
      {"#!/bin/sh\nprintf '/home/tester/a.pvd\\n'\nkill -9 $$\n", true, false, "zenity was stopped"},
      {"#!/bin/sh\nexit 255\n", false, true, "zenity failed with status 255"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.said) + (c.save ? ", save" : ", open") + (c.closeFirst ? ", closed first" : ""));
    chmod(bin.Put("zenity", c.script).c_str(), 0755);
    listener.log.clear();
    listener.paths.clear();
    bool closed = false;
    // The two branches have unrelated pointer types, so one is cast to the common base to give the
    // expression a type.
    CHfcFileDialog* d = c.save ? static_cast<CHfcFileDialog*>(new CTracked<CHfcSaveFileDialog>(&closed))
                               : new CTracked<CHfcOpenFileDialog>(&closed);
    ASSERT_TRUE(d->Create(&window, &listener, &listener));
    d->SetTitle("Bank");
    const bool shown = c.save ? static_cast<CHfcSaveFileDialog*>(d)->GetOneFile()
                              : static_cast<CHfcOpenFileDialog*>(d)->GetOneFile();
    ASSERT_TRUE(shown);
    // The program fails only after it has started, so its message is written while the loop runs.
    // The capture therefore covers the wait for the alert, not the call that starts the program.
    testing::internal::CaptureStderr();
    const std::string title = AnswerTheAlert(d, c.closeFirst);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(title, "The file dialog failed.");
    EXPECT_TRUE(xtest::DialogWindows(x).empty());
    if (c.closeFirst) {
      EXPECT_TRUE(listener.log.empty());
    } else {
      EXPECT_EQ(listener.log, (std::vector<std::string>{"action 0 items 0", "end"}));
      EXPECT_TRUE(listener.paths.empty());
      EXPECT_TRUE(closed);
    }
  }
}

// Builds the argument lists without starting a program, so these cases need no display.
TEST(DesktopDialogArguments, PatternsAndNames) {
  platform::SFileDialogRequest r;
  r.kind = platform::EFileDialogKind::kSave;
  r.clientName = "pocketVERSAL";
  r.saveName = "/abs/x.pvd";
  // zenity separates a filter's name from its patterns with "|", so the one in the name becomes a
  // space; kdialog's form keeps it. Commas between patterns become spaces, and an empty pattern
  // becomes "*". The name "-rf" stays inside its argument and cannot be taken for an option.
  r.types = {{"A|B", "*.a, *.b"}, {"-rf", ""}};
  EXPECT_EQ(platform::FileDialogArguments(platform::EDialogProgram::kZenity, r),
            (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                      "--title=pocketVERSAL", "--filename=/abs/x.pvd",
                                      "--file-filter=A B | *.a *.b", "--file-filter=-rf | *"}));
  EXPECT_EQ(platform::FileDialogArguments(platform::EDialogProgram::kKdialog, r),
            (std::vector<std::string>{"kdialog", "--title", "pocketVERSAL", "--getsavefilename", "/abs/x.pvd",
                                      "A|B (*.a *.b)\n-rf (*)"}));
  EXPECT_TRUE(platform::FileDialogArguments(platform::EDialogProgram::kNone, r).empty());
  // Without a title or a client's name, the dialog is called after what it does.
  r.clientName.clear();
  // The positions differ because a save request adds two options: zenity's title is entry 4 when
  // saving and entry 2 when opening. For kdialog entry 2 is the text after "--title".
  EXPECT_EQ(platform::FileDialogArguments(platform::EDialogProgram::kZenity, r)[4], "--title=Save");
  EXPECT_EQ(platform::FileDialogArguments(platform::EDialogProgram::kKdialog, r)[2], "Save");
  r.kind = platform::EFileDialogKind::kOpen;
  EXPECT_EQ(platform::FileDialogArguments(platform::EDialogProgram::kZenity, r)[2], "--title=Open");
}

}  // namespace

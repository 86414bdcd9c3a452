/*
 * Checks the application base class: which object becomes the instance, how command codes reach
 * their virtual handlers, and what quitting and a full run do. CLogApp records each handler
 * called, so a test can compare the log with the order it expects. Events are passed straight to
 * the handler function, or sent through the platform while Run has its handlers installed. The
 * cases that need an event loop use the fixture's RunLoopWith or drive Run with custom events.
 */
#include "gui/HfcAppBase.h"

#include "gui/HfcWindow.h"
#include "tests/gui/StandaloneFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FourCC;
using platform::kEventNoErr;
using platform::kEventNotHandledErr;

// Logs every command handler and keyboard hook it is given.
class CLogApp : public CHfcAppBase {
public:
  void OnCommandPreferences() override { log.push_back("pref"); }
  void OnCommandFileNew() override { log.push_back("new"); }
  void OnCommandFileOpen() override { log.push_back("open"); }
  void OnCommandFileClose() override { log.push_back("close"); }
  void OnCommandFileSave() override { log.push_back("save"); }
  void OnCommandFileSaveAs() override { log.push_back("save as"); }
  void OnCommandEditUndo() override { log.push_back("undo"); }
  void OnCommandEditCut() override { log.push_back("cut"); }
  void OnCommandEditCopy() override { log.push_back("copy"); }
  void OnCommandEditPaste() override { log.push_back("paste"); }
  void OnCommandEditClear() override { log.push_back("clear"); }
  void OnCommandEditSelectAll() override { log.push_back("select all"); }
  bool InitInstance() override {
    log.push_back("init");
    // The base version still runs, so the log adds to the normal start instead of replacing it.
    return CHfcAppBase::InitInstance();
  }
  void ExitInstance() override {
    log.push_back("exit");
    CHfcAppBase::ExitInstance();
  }
  std::vector<std::string> log;
};

class AppBaseTest : public guitest::StandaloneTest {};

TEST_F(AppBaseTest, TheFirstApplicationIsTheInstance) {
  {
    CLogApp first;
    CLogApp second;
    // A second application does not take over the instance. The two are destroyed in reverse
    // order, so the first is the last to go and leaves the pointer null.
    EXPECT_EQ(CHfcAppBase::sm_pInstance, &first);
  }
  EXPECT_EQ(CHfcAppBase::sm_pInstance, nullptr);
}

TEST_F(AppBaseTest, CommandsGoToTheirHandlers) {
  struct Case {
    const char* id;
    const char* handler;
  } cases[] = {
      {"pref", "pref"}, {"new ", "new"},    {"open", "open"},   {"clos", "close"}, {"save", "save"},
      {"svas", "save as"}, {"undo", "undo"}, {"cut ", "cut"},   {"copy", "copy"},  {"past", "paste"},
      {"clea", "clear"}, {"sall", "select all"},
  };
  CLogApp app;
  for (const Case& c : cases) {
    app.log.clear();
    // FourCC takes an array of five characters including the terminator, so the code is rebuilt
    // from the table's pointer. Codes of three letters are padded with a blank.
    uint32_t id = FourCC({c.id[0], c.id[1], c.id[2], c.id[3], 0});
    EXPECT_EQ(app.OnMacCommand(id), kEventNoErr) << c.id;
    EXPECT_EQ(app.log, std::vector<std::string>{c.handler}) << c.id;
  }
  app.log.clear();
  // Matching is case-sensitive, so "PREF" is unknown. An unknown code must be answered as not
  // handled and call no handler.
  for (uint32_t other : {FourCC("abou"), FourCC("PREF"), FourCC("ok  "), 0u}) {
    EXPECT_EQ(app.OnMacCommand(other), kEventNotHandledErr) << other;
  }
  EXPECT_TRUE(app.log.empty());
}

TEST_F(AppBaseTest, EventsAreRoutedByClassAndKind) {
  CLogApp app;
  platform::SHostEvent e = guitest::CommandEvent(FourCC("copy"));
  EXPECT_EQ(CHfcAppBase::MacEventHandler(e, &app), kEventNoErr);
  EXPECT_EQ(app.log, std::vector<std::string>{"copy"});
  e.kind = 2;  // update status
  EXPECT_EQ(CHfcAppBase::MacEventHandler(e, &app), kEventNotHandledErr);
  e.kind = 3;
  EXPECT_EQ(CHfcAppBase::MacEventHandler(e, &app), kEventNotHandledErr);
  e.eventClass = platform::kEventClassKeyboard;
  // Runs one past each end of the registered keyboard kinds 1 to 6; none is claimed by the base
  // class.
  for (uint32_t kind = 0; kind <= 7; ++kind) {
    e.kind = kind;
    EXPECT_EQ(CHfcAppBase::MacEventHandler(e, &app), kEventNotHandledErr) << kind;
  }
  e = guitest::CommandEvent(FourCC("copy"));
  // The command inside is still copy, but the class is wrong, so it must not be dispatched.
  e.eventClass = platform::kEventClassWindow;
  EXPECT_EQ(CHfcAppBase::MacEventHandler(e, &app), kEventNotHandledErr);
  EXPECT_EQ(CHfcAppBase::MacEventHandler(e, nullptr), kEventNotHandledErr);
  // Only the very first event reached a handler; all the refused ones left the log alone.
  EXPECT_EQ(app.log.size(), 1u);
}

TEST_F(AppBaseTest, QuitWithoutAMainWindowEndsTheLoop) {
  CLogApp app;
  RunLoopWith([&] { EXPECT_EQ(app.OnMacCommand(FourCC("quit")), kEventNoErr); });
  EXPECT_FALSE(platform::IsApplicationEventLoopRunning());
}

// Quitting with a window destroys that window and leaves the loop running, so the test has to end
// the loop itself.
TEST_F(AppBaseTest, QuitWithAMainWindowDestroysTheWindowInstead) {
  struct CMain : CHfcWindow {
    explicit CMain(bool* gone) : gone(gone) {}
    ~CMain() override { *gone = true; }
    bool* gone;
  };
  bool gone = false;
  // Not deleted here: OnCommandFileQuit destroys the window, and the destructor sets the flag that
  // proves it. After that the pointer must not be used.
  auto* window = new CMain(&gone);
  ASSERT_TRUE(window->Create("Main", 0, 0, 100, 100, 0, nullptr, nullptr, nullptr));
  CLogApp app;
  app.SetMainWindow(window);
  RunLoopWith([&] {
    app.OnCommandFileQuit();
    EXPECT_TRUE(gone);
    // The application must drop its pointer once the window is gone, or it would dangle.
    EXPECT_EQ(app.GetMainWindow(), nullptr);
    EXPECT_TRUE(platform::IsApplicationEventLoopRunning()) << "the window's end is the application's matter";
    platform::QuitApplicationEventLoop();
  });

  // A main window without a window of its own cannot be destroyed: the loop ends.
  CHfcWindow unshown;
  app.SetMainWindow(&unshown);
  RunLoopWith([&] { app.OnCommandFileQuit(); });
  EXPECT_FALSE(platform::IsApplicationEventLoopRunning());
}

// Run blocks until the loop ends, so the checks made during it live in a custom event handler.
// Step 0 looks at the services, sends a paste command and posts step 1, which sends the quit
// request that lets Run return.
TEST_F(AppBaseTest, RunStartsTheServicesAndAnswersTheSystemsQuit) {
  CLogApp app;
  const platform::CustomEventKind kind = platform::NewCustomEventKind();
  bool sawServices = false;
  int32_t quitAnswer = -1;
  int32_t commandAnswer = -1;
  const uint64_t handler = platform::InstallCustomEventHandler(kind, [&](uint64_t step) {
    if (step == 0) {
      sawServices = CHfcMouse::sm_pInstance && CHfcMouse::sm_pInstance->IsFullMode() && CHfcKey::sm_pInstance;
      platform::SHostEvent paste = guitest::CommandEvent(FourCC("past"));
      commandAnswer = platform::SendApplicationEvent(paste);
      platform::PostCustomEvent(kind, 1);
    } else {
      quitAnswer = platform::SendQuitRequest();
    }
    return true;
  });
  // Posted before Run, so the event waits in the queue until the loop picks it up.
  platform::PostCustomEvent(kind, 0);
  EXPECT_EQ(app.Run(), 0);
  platform::RemoveCustomEventHandler(handler);
  EXPECT_TRUE(sawServices);
  EXPECT_EQ(commandAnswer, kEventNoErr);
  EXPECT_EQ(quitAnswer, kEventNoErr);
  // The paste lies between start and exit, which shows that the command arrived while the
  // application was running.
  EXPECT_EQ(app.log, (std::vector<std::string>{"init", "paste", "exit"}));
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
  platform::SHostEvent after = guitest::CommandEvent(FourCC("past"));
  EXPECT_EQ(platform::SendApplicationEvent(after), kEventNotHandledErr) << "the handlers left with the loop";
  EXPECT_EQ(platform::SendQuitRequest(), kEventNotHandledErr);
}

TEST_F(AppBaseTest, AFailingStartEndsTheProcess) {
  struct CFailingApp : CHfcAppBase {
    bool InitInstance() override { return false; }
  };
  // The statement runs in a child process. Run has to end that process itself with code 0; if it
  // returned, the check would fail.
  EXPECT_EXIT(
      {
        CFailingApp app;
        app.Run();
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AppBaseTest, TheEventListHasTheCommandAndKeyboardKinds) {
  std::vector<std::string> types;
  for (const platform::SHostEventType& t : CHfcAppBase::sm_amMacEventList) {
    types.push_back((t.eventClass == platform::kEventClassCommand ? "cmds " : "keyb ") + std::to_string(t.kind));
  }
  // Compared as a vector, so the order of the entries is pinned as well as their number.
  EXPECT_EQ(types, (std::vector<std::string>{"cmds 1", "cmds 2", "keyb 1", "keyb 2", "keyb 3", "keyb 4", "keyb 5",
                                             "keyb 6"}));
}

}  // namespace

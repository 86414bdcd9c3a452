// The application's clipboard as the display's CLIPBOARD selection: another
// program on the test's own display pastes what we copied, and what it
// copied is what we paste.

#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/RunLoop.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using xtest::kText;
constexpr uint32_t kSound = 0x70764564;  // 'pvEd'

class X11ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    env.Set("DISPLAY", server.Name());
  }
  void TearDown() override {
    platform::ClearClipboard();
    // The clipboard keeps its display connection for the whole process. On
    // no display it lets go of this test's server before the server ends,
    // whose hung-up connection would otherwise wake every later pass of the
    // run loop.
    env.Unset("DISPLAY");
    platform::ClearClipboard();
  }

  bool Until(const std::function<bool()>& done) { return platform::RunUntil(done, 5'000'000); }

  // Asks until the other program's answer is in: on a busy machine it may
  // come after the editor stopped waiting, and then with the next question.
  std::vector<uint8_t> PastedText() {
    std::vector<uint8_t> got;
    Until([&] {
      got.assign(64, 0);
      size_t size = got.size();
      if (!platform::GetClipboardFlavorData(kText, got.data(), &size)) return false;
      got.resize(size);
      return true;
    });
    return got;
  }

  xtest::CXvfbServer server;
  testsupport::CScopedEnvironment env;
};

TEST_F(X11ClipboardTest, AnotherProgramPastesWhatWeCopied) {
  const uint8_t text[] = {'C', 'a', 'f', 0x8E, '\r', 'x'};
  platform::ClearClipboard();
  ASSERT_TRUE(platform::PutClipboardFlavor(kText, text, sizeof text));
  ASSERT_TRUE(platform::PutClipboardFlavor(kSound, "\x01\x00\x02", 3));
  xtest::CForeignClient other(server.Name());
  const Window to = other.WindowId();
  other.Do([to](Display* t) {
    const Atom clipboard = XInternAtom(t, "CLIPBOARD", False);
    for (const char* target : {"UTF8_STRING", "TARGETS", "application/x-pocketversal-flavor-70764564", "image/png"}) {
      XConvertSelection(t, clipboard, XInternAtom(t, target, False), XInternAtom(t, target, False), to, CurrentTime);
    }
  });
  ASSERT_TRUE(Until([&] { return other.Answers().size() == 4; }));
  const auto answers = other.Answers();
  EXPECT_EQ(answers.at("UTF8_STRING"), "UTF8_STRING:Caf\xC3\xA9\nx");
  EXPECT_EQ(answers.at("TARGETS"),
            "ATOM:UTF8_STRING\ntext/plain;charset=utf-8\napplication/x-pocketversal-flavor-70764564\nTARGETS\n");
  EXPECT_EQ(answers.at("application/x-pocketversal-flavor-70764564"),
            std::string("application/x-pocketversal-flavor-70764564:\x01\x00\x02", 46));
  EXPECT_EQ(answers.at("image/png"), ":") << "a target we do not hold is refused";
  // What we hold we read ourselves, without asking the display.
  EXPECT_EQ(platform::ClipboardFlavors(), (std::vector<uint32_t>{kText, kSound}));
}

TEST_F(X11ClipboardTest, WePasteWhatAnotherProgramCopiedUntilWeCopyAgain) {
  platform::ClearClipboard();
  ASSERT_TRUE(platform::PutClipboardFlavor(kSound, "s", 1));
  xtest::CForeignClient other(server.Name());
  other.Own("CLIPBOARD", {{"UTF8_STRING", "na\xC3\xAFve\nz"}, {"text/html", "<b>x</b>"}});
  ASSERT_TRUE(Until([] { return platform::ClipboardFlavors() == std::vector<uint32_t>{kText}; }));
  EXPECT_TRUE(Until([] { return platform::HasClipboardFlavor(kText); }));
  EXPECT_FALSE(platform::HasClipboardFlavor(kSound)) << "ours was replaced";
  size_t size = 0;
  ASSERT_TRUE(Until([&] { return platform::GetClipboardFlavorSize(kText, &size); }));
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(PastedText(), (std::vector<uint8_t>{'n', 'a', 0x95, 'v', 'e', '\r', 'z'}));

  // Our copy takes the clipboard back.
  ASSERT_TRUE(platform::PutClipboardFlavor(kSound, "t", 1));
  ASSERT_TRUE(Until([&] { return other.LostSelection(); }));
  EXPECT_EQ(platform::ClipboardFlavors(), (std::vector<uint32_t>{kSound}));
}

// How long a call took, in milliseconds.
double Millis(const std::function<void()>& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// An owner that never answers holds nothing; the questions of a paste cost
// the editor one short wait together, not one each. The bounds only catch a
// wait of the old length (a second each).
TEST_F(X11ClipboardTest, AnOwnerThatDoesNotAnswerHoldsNothingAndCostsOneShortWait) {
  Display* d = server.Dpy();
  const Window silent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), silent, CurrentTime);
  XSync(d, False);
  const double paste = Millis([] {
    EXPECT_TRUE(platform::ClipboardFlavors().empty());
    EXPECT_FALSE(platform::HasClipboardFlavor(kText));
    size_t size = 0;
    EXPECT_FALSE(platform::GetClipboardFlavorSize(kText, &size));
  });
  EXPECT_LT(paste, 500.0);
  // Another program that answers is asked at once.
  xtest::CForeignClient other(server.Name());
  other.Own("CLIPBOARD", {{"UTF8_STRING", "x"}});
  EXPECT_EQ(PastedText(), (std::vector<uint8_t>{'x'}));
}

// A busy owner that answers after the editor stopped waiting: the paste
// finds nothing at first, and the answer is taken by the next question.
TEST_F(X11ClipboardTest, AnAnswerThatComesLateIsTakenByTheNextQuestion) {
  xtest::CForeignClient other(server.Name());
  other.AnswerAfter(std::chrono::milliseconds(300));
  other.Own("CLIPBOARD", {{"UTF8_STRING", "late"}});
  EXPECT_TRUE(platform::ClipboardFlavors().empty()) << "not waited for";
  EXPECT_TRUE(Until([] { return platform::ClipboardFlavors() == std::vector<uint32_t>{kText}; }));
}

// An owner offering 200,000 targets (5,000 names over and over): the names
// of those read are asked of the server together, and no more than a few
// thousand are read; the text among the first is found. The bound only
// catches a round trip for each target (9 s).
TEST_F(X11ClipboardTest, AnOwnerOfferingAHugeListOfTargetsIsReadQuickly) {
  Display* d = server.Dpy();
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("target-" + std::to_string(i));
  std::vector<char*> pointers;
  for (std::string& n : names) pointers.push_back(n.data());
  std::vector<Atom> atoms(names.size());
  ASSERT_TRUE(XInternAtoms(d, pointers.data(), static_cast<int>(pointers.size()), False, atoms.data()));
  std::vector<Atom> offered;
  for (size_t i = 0; i < 200000; ++i) offered.push_back(atoms[i % atoms.size()]);
  xtest::CForeignClient other(server.Name());
  other.OfferMore(offered);
  other.Own("CLIPBOARD", {{"UTF8_STRING", "many"}});
  const double query = Millis([&] { platform::ClipboardFlavors(); });
  EXPECT_LT(query, 2000.0);
  EXPECT_TRUE(Until([] { return platform::ClipboardFlavors() == std::vector<uint32_t>{kText}; }));
  EXPECT_EQ(PastedText(), (std::vector<uint8_t>{'m', 'a', 'n', 'y'}));
}

}  // namespace

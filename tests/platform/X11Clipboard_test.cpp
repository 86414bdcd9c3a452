// The application's clipboard as the display's CLIPBOARD selection: another
// program on the test's own display pastes what we copied, and what it
// copied is what we paste.

#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "tests/platform/X11ClipboardDisplay.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ThreadSanitizer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using xtest::kText;
constexpr uint32_t kSound = 0x70764564;  // 'pvEd'

class X11ClipboardTest : public xtest::CClipboardDisplayTest {
protected:
  bool Until(const std::function<bool()>& done) { return platform::RunUntil(done, 5'000'000); }

  // Runs the questions of a paste in a handler of the loop, as a command's
  // handler asks them.
  void InAHandler(const std::function<void()>& paste) {
    bool done = false;
    platform::AddTimer(0, 0, [&](uint64_t) {
      paste();
      done = true;
    });
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return done; }, "the paste's handler to end"));
  }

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
// one wait together (five seconds, while the loop runs), not one each. The
// wait passes in test time, moved on 10 ms at each turn of the loop.
TEST_F(X11ClipboardTest, AnOwnerThatDoesNotAnswerHoldsNothingAndCostsOneWait) {
  Display* d = server.Dpy();
  const Window silent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), silent, CurrentTime);
  XSync(d, False);
  platform::CManualClock testTime(platform::MonotonicMicros());
  platform::SetClockForTesting(&testTime);
  const uint64_t start = testTime.NowMicros();
  InAHandler([&] {
    const uint64_t ticker = platform::AddTimer(0, 1, [&](uint64_t) { testTime.Advance(10'000); });
    EXPECT_TRUE(platform::ClipboardFlavors().empty());
    EXPECT_FALSE(platform::HasClipboardFlavor(kText));
    size_t size = 0;
    EXPECT_FALSE(platform::GetClipboardFlavorSize(kText, &size));
    platform::RemoveTimer(ticker);
  });
  const uint64_t waited = testTime.NowMicros() - start;
  platform::SetClockForTesting(nullptr);
  EXPECT_GE(waited, uint64_t{5'000'000});
  EXPECT_LT(waited, uint64_t{6'000'000}) << "one wait for the three questions";
  // Another program that answers is asked at once.
  xtest::CForeignClient other(server.Name());
  other.Own("CLIPBOARD", {{"UTF8_STRING", "x"}});
  EXPECT_EQ(PastedText(), (std::vector<uint8_t>{'x'}));
}

// A busy owner that answers a while later: its answers are waited for
// while the loop runs, and the paste gets them.
TEST_F(X11ClipboardTest, ABusyOwnersAnswerIsWaitedFor) {
  xtest::CForeignClient other(server.Name());
  other.AnswerAfter(std::chrono::milliseconds(300));
  other.Own("CLIPBOARD", {{"UTF8_STRING", "late"}});
  EXPECT_EQ(platform::ClipboardFlavors(), std::vector<uint32_t>{kText});
  size_t size = 0;
  EXPECT_TRUE(platform::GetClipboardFlavorSize(kText, &size));
  EXPECT_EQ(size, 4u);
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

// Misbehaving owners, each a program of its own on the display: its answer
// to a paste is read while the loop goes on running (a timer of the test's
// own fires between any two pieces of it), and the paste ends with the data,
// at most 16 MB of it, or without, saying why; a paste from a program that
// behaves works before and after.

constexpr size_t kMostBytes = size_t{16} << 20;
constexpr size_t kPieceBytes = 256 * 1024;
const char kSoundTarget[] = "application/x-pocketversal-flavor-70764564";

struct SHostileCase {
  const char* name;
  const char* what;
  const char* target;
  xtest::Answerer answer;
  platform::EClipboardRead result;
  size_t size;          // read: of the flavour
  size_t leastTurns;    // of the loop while the paste ran
  bool silent = false;  // the wait for its answer passes in test time
};

std::vector<SHostileCase> HostileCases() {
  using R = platform::EClipboardRead;
  return {
      {"MostBytes", "16 MB of a flavour of ours, the most taken", kSoundTarget,
       xtest::AnswerBytes(std::string(kMostBytes, 'x')), R::kRead, kMostBytes, kMostBytes / kPieceBytes},
      {"AByteLess", "a byte less", kSoundTarget, xtest::AnswerBytes(std::string(kMostBytes - 1, 'x')), R::kRead,
       kMostBytes - 1, kMostBytes / kPieceBytes},
      {"AByteMore", "a byte more: refused before it is read", kSoundTarget,
       xtest::AnswerBytes(std::string(kMostBytes + 1, 'x')), R::kTooLarge, 0, 1},
      {"MostText", "16 MB of text, its characters and line ends cut by the pieces", "UTF8_STRING",
       xtest::AnswerBytes(xtest::TextCutByPieces(kMostBytes)), R::kRead, kMostBytes / 7 * 5,
       kMostBytes / kPieceBytes},
      {"NoAnswer", "an owner that never answers", "UTF8_STRING", [](Display*, const XSelectionRequestEvent&) {}, R::kNoAnswer, 0,
       100, true},
      {"Increments", "an answer in increments (INCR)", "UTF8_STRING",
       [](Display* d, const XSelectionRequestEvent& r) {
         const long size = 32L << 20;
         XChangeProperty(d, r.requestor, r.property, XInternAtom(d, "INCR", False), 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&size), 1);
         xtest::NotifySelection(d, r, r.property);
       },
       R::kIncrements, 0, 1},
      // Refused once it passes 16 MB, or, where the read catches up with
      // the writing, what was there by then.
      {"NeverEnds", "an answer that never ends: it grows while it is read", kSoundTarget,
       xtest::AnswerGrowing(kPieceBytes, kMostBytes), R::kTooLarge, 0, 1},
      {"SixteenBitText", "text in 16-bit units", "UTF8_STRING",
       [](Display* d, const XSelectionRequestEvent& r) {
         xtest::PutAnswer(d, r, r.target, 16, "abcd");
         xtest::NotifySelection(d, r, r.property);
       },
       R::kMalformed, 0, 1},
      {"AtomsAsText", "text as a list of atoms", "UTF8_STRING",
       [](Display* d, const XSelectionRequestEvent& r) {
         xtest::PutAnswer(d, r, XA_ATOM, 32, std::string(8, '\1'));
         xtest::NotifySelection(d, r, r.property);
       },
       R::kMalformed, 0, 1},
      {"NothingWritten", "an answer in a property it never wrote", "UTF8_STRING",
       [](Display* d, const XSelectionRequestEvent& r) { xtest::NotifySelection(d, r, r.property); }, R::kMissing, 0, 1},
  };
}

// The processor time the calling thread has used: what a turn costs the
// loop, whatever else a busy machine runs meanwhile.
std::chrono::nanoseconds ThreadProcessorTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class X11HostileOwnerTest : public X11ClipboardTest, public ::testing::WithParamInterface<SHostileCase> {};

TEST_P(X11HostileOwnerTest, APasteEndsWhileTheLoopRuns) {
  const SHostileCase& c = GetParam();
  SCOPED_TRACE(c.what);
  {
    xtest::CForeignClient normal(server.Name());
    normal.Own("CLIPBOARD", {{"UTF8_STRING", "before"}});
    ASSERT_EQ(PastedText(), (std::vector<uint8_t>{'b', 'e', 'f', 'o', 'r', 'e'}));
  }
  auto hostile = std::make_unique<xtest::CForeignClient>(server.Name());
  hostile->AnswerWith({{c.target, c.answer}});
  hostile->Own("CLIPBOARD", {{"UTF8_STRING", ""}, {kSoundTarget, ""}});
  ASSERT_TRUE(Until([&] { return platform::ClipboardFlavors() == std::vector<uint32_t>{kText, kSound}; }));
  const uint32_t flavor = std::string(c.target) == kSoundTarget ? kSound : kText;
  // The paste's waits pass in test time, which stands still unless the
  // owner is one that never answers: a busy machine may take its time over
  // an answer of 16 MB. The loop's turns while the paste runs: a timer of
  // ours fires at each, and moves test time on by 10 ms where the wait is
  // to pass.
  platform::CManualClock testTime(platform::MonotonicMicros());
  platform::SetClockForTesting(&testTime);
  size_t turns = 0;
  std::chrono::nanoseconds last{};
  std::chrono::nanoseconds longest{};
  std::optional<platform::EClipboardRead> result;
  size_t size = 0;
  bool pasted = false;
  std::vector<uint8_t> text;
  InAHandler([&] {
    last = ThreadProcessorTime();
    uint64_t ticker = 0;
    std::function<void()> tickAtTheNextTurn = [&] {
      ticker = platform::AddTimer(0, 0, [&](uint64_t) {
        const auto now = ThreadProcessorTime();
        longest = std::max(longest, now - last);
        last = now;
        ++turns;
        if (c.silent) testTime.Advance(10'000);
        tickAtTheNextTurn();
      });
    };
    tickAtTheNextTurn();
    platform::ReadClipboardFlavor(flavor, [&](platform::EClipboardRead r, const std::vector<uint8_t>& data) {
      result = r;
      size = data.size();
    });
    // 16 MB through the display's server on a busy machine: a generous bound.
    testsupport::RunLoopUntil([&] { return result.has_value(); }, "the paste's read to end",
                              std::chrono::minutes(1) * testsupport::kTransferSlowdown);
    platform::RemoveTimer(ticker);
    // The questions of the paste that follow in the handler take what it read.
    size_t asked = 0;
    pasted = platform::GetClipboardFlavorSize(flavor, &asked);
    EXPECT_EQ(asked, pasted ? size : 0);
    if (flavor != kText || !pasted) return;
    text.resize(size);
    EXPECT_TRUE(platform::GetClipboardFlavorData(kText, text.data(), &asked));
  });
  platform::SetClockForTesting(nullptr);
  ASSERT_TRUE(result.has_value());
  if (c.result == platform::EClipboardRead::kTooLarge && *result == platform::EClipboardRead::kRead) {
    EXPECT_LE(size, kMostBytes) << "what came by the end of the read";
  } else {
    EXPECT_EQ(*result, c.result) << platform::ClipboardReadProblem(*result);
    EXPECT_EQ(size, c.size);
  }
  EXPECT_EQ(pasted, *result == platform::EClipboardRead::kRead);
  EXPECT_EQ(std::string(platform::ClipboardReadProblem(*result)).empty(), pasted);
  EXPECT_GE(turns, c.leastTurns) << "the loop ran between the pieces";
  // A turn reads a piece, some tens of milliseconds of the loop's processor
  // time here under a sanitizer (a third of a second where it turns the
  // whole text at its end); one that read the whole answer took seconds.
  // Processor time, not the clock's: a busy machine may leave the loop
  // waiting for a processor between any two instructions.
  EXPECT_LT(longest, std::chrono::seconds(1)) << "the longest turn, in the loop's processor time";
  if (flavor == kText && pasted) {
    bool same = text.size() == c.size;
    for (size_t i = 0; i + 5 <= size && same; i += 5) same = std::memcmp(text.data() + i, "abc\x8E\r", 5) == 0;
    EXPECT_TRUE(same) << "as Mac Roman with CR line ends";
  }
  // Gone before the next paste: an answer that goes on growing after the
  // paste gave up ends first, or it would append to the next owner's answer
  // of another type, an error that ends the test's process.
  hostile.reset();
  xtest::CForeignClient normal(server.Name());
  normal.Own("CLIPBOARD", {{"UTF8_STRING", "after"}});
  EXPECT_EQ(PastedText(), (std::vector<uint8_t>{'a', 'f', 't', 'e', 'r'}));
}

INSTANTIATE_TEST_SUITE_P(Owners, X11HostileOwnerTest, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<SHostileCase>& info) { return info.param.name; });

}  // namespace

/*
 * CHfcClipboard is tested in two settings: with no display, where the data stays inside the
 * process, and on a test X display, where another client owns the data. In the second, Paste runs
 * a command from a timer and turns the run loop until the command ends, because the owner's answer
 * arrives through that loop. The clipboard contents are shared by the whole process, so the first
 * fixture clears them after each test.
 */
#include "gui/HfcClipboard.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/HostEvent.h"
#include "platform/RunLoop.h"
#include "tests/platform/X11ClipboardDisplay.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Without a display the clipboard is the application's own.
class ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override { env.Unset("DISPLAY"); }
  // Data left behind would otherwise be visible to the next test.
  void TearDown() override { platform::ClearClipboard(); }
  testsupport::CScopedEnvironment env;
};

TEST_F(ClipboardTest, TheClipboardHoldsTheLastDataSet) {
  CHfcClipboard clipboard;
  const uint32_t text = platform::FourCC("TEXT");
  const uint32_t pict = platform::FourCC("PICT");
  EXPECT_TRUE(clipboard.Open(nullptr));
  EXPECT_TRUE(clipboard.SetData(text, "hello", 5));
  EXPECT_TRUE(clipboard.SetData(pict, "\x01\x02\x03", 3));
  EXPECT_FALSE(clipboard.IsFormatAvailable(text)) << "each SetData leaves one flavour";
  EXPECT_TRUE(clipboard.IsFormatAvailable(pict));
  EXPECT_EQ(platform::ClipboardFlavors(), std::vector<uint32_t>{pict});
  EXPECT_EQ(clipboard.GetSize(pict), 3);
  EXPECT_EQ(clipboard.GetSize(text), 0);

  char buffer[8] = {};
  // The buffer is zeroed and only two of the three bytes are copied in, so the zero after them
  // ends the string compared below.
  EXPECT_TRUE(clipboard.GetData(pict, buffer, 2));
  EXPECT_EQ(std::string(buffer), "\x01\x02") << "at most size bytes";
  EXPECT_FALSE(clipboard.GetData(text, buffer, 8));
  EXPECT_FALSE(clipboard.GetData(pict, buffer, -1));
  EXPECT_FALSE(clipboard.SetData(text, "x", -1));
  // Empty data is valid and still leaves a flavour. A size of 0 therefore does not tell absent
  // from empty; IsFormatAvailable does.
  EXPECT_TRUE(clipboard.SetData(text, nullptr, 0));
  EXPECT_EQ(clipboard.GetSize(text), 0);
  EXPECT_TRUE(clipboard.IsFormatAvailable(text));

  EXPECT_TRUE(clipboard.Empty());
  EXPECT_FALSE(clipboard.IsFormatAvailable(text));
  EXPECT_TRUE(clipboard.Close());
}

TEST_F(ClipboardTest, CustomClipboardFormatsAreFourCharacterTypes) {
  CHfcClipboard clipboard;
  EXPECT_EQ(clipboard.RegisterType("pvEditorSound"), platform::FourCC("pvEd"));
  // Names shorter than four characters are filled up with spaces, while an empty or null name
  // gives 0.
  EXPECT_EQ(clipboard.RegisterType("ab"), platform::FourCC("ab  "));
  EXPECT_EQ(clipboard.RegisterType(""), 0u);
  EXPECT_EQ(clipboard.RegisterType(nullptr), 0u);
  const uint32_t sound = clipboard.RegisterType("pvEditorSound");
  EXPECT_TRUE(clipboard.SetData(sound, "snd", 3));
  EXPECT_TRUE(clipboard.IsFormatAvailable(clipboard.RegisterType("pvEditorSound")));
  clipboard.Empty();
}

// A paste from another program on the display: the size, then the data, as
// a command's handler asks them. They come from one read of the program's
// answer, which runs over turns of the loop while the handler waits.
class ClipboardOnADisplayTest : public xtest::CClipboardDisplayTest {
protected:
  // What a paste command takes: the text's size, then that many bytes.
  std::string Paste() {
    // Differs from every result the handler can produce, so a handler that never ran is
    // recognised.
    std::string pasted = "(not run)";
    bool done = false;
    // The handler holds references to this function's locals, so Paste has to wait for it to
    // finish before it returns.
    platform::AddTimer(0, 0, [&](uint64_t) {
      CHfcClipboard clipboard;
      const int size = clipboard.GetSize(kText);
      pasted.assign(static_cast<size_t>(size), '\0');
      // A size of 0 settles the matter, and the data is then not asked for.
      if (size == 0 || !clipboard.GetData(kText, pasted.data(), size)) pasted = "(nothing)";
      done = true;
    });
    testsupport::RunLoopUntil([&] { return done; }, "the paste command to end");
    return pasted;
  }

  static constexpr uint32_t kText = xtest::kText;
};

TEST_F(ClipboardOnADisplayTest, APasteAsksTheOwnerOnceForItsData) {
  xtest::CForeignClient other(server.Name());
  std::atomic<int> asked{0};
  other.AnswerWith({{"UTF8_STRING", [&asked](Display* d, const XSelectionRequestEvent& r) {
                       ++asked;
                       xtest::PutAnswer(d, r, r.target, 8, "Brass\nPad");
                       xtest::NotifySelection(d, r, r.property);
                     }}});
  other.Own("CLIPBOARD", {{"UTF8_STRING", ""}});
  // The line feed from the other program arrives as a carriage return.
  EXPECT_EQ(Paste(), "Brass\rPad");
  // The handler called both GetSize and GetData, yet the owner saw one request, so both were
  // served by the same answer.
  EXPECT_EQ(asked.load(), 1);
  EXPECT_EQ(Paste(), "Brass\rPad") << "a paste after it reads afresh";
  EXPECT_EQ(asked.load(), 2);
}

// An owner that never answers: the paste takes nothing after one wait (five
// seconds of test time), while the loop runs on.
TEST_F(ClipboardOnADisplayTest, APasteFromAnOwnerThatNeverAnswersTakesNothing) {
  xtest::CForeignClient other(server.Name());
  // The handler takes the request and sends no notification back.
  other.AnswerWith({{"UTF8_STRING", [](Display*, const XSelectionRequestEvent&) {}}});
  other.Own("CLIPBOARD", {{"UTF8_STRING", ""}});
  // Starts at the current reading, so time does not jump when the clocks are exchanged.
  platform::CManualClock testTime(platform::MonotonicMicros());
  platform::SetClockForTesting(&testTime);
  int turns = 0;
  const uint64_t ticker = platform::AddTimer(0, 1, [&](uint64_t) {
    ++turns;
    // Each tick moves the test clock on by 10 ms, so the five second wait takes 5,000,000 / 10,000
    // = 500 ticks, the number checked at the end.
    testTime.Advance(10'000);
  });
  EXPECT_EQ(Paste(), "(nothing)");
  // The ticker and the clock setting both refer to locals, so they are undone before the function
  // returns.
  platform::RemoveTimer(ticker);
  platform::SetClockForTesting(nullptr);
  EXPECT_GE(turns, 500) << "the loop ran through the wait";
}

}  // namespace

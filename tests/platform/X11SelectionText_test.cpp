// Text an owner answers with, taken as the answer's pieces come in: whatever
// the pieces, the text taken is the text taken from the whole answer at once.

#include <gtest/gtest.h>

#include "platform/X11Selection.h"
#include "tests/platform/XvfbServer.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class X11SelectionTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    names = std::make_unique<platform::SX11Targets>(server.Dpy());
  }

  // The answer taken in pieces, a piece ending after each byte i for which
  // cutAfter(i) holds, and after the last.
  Bytes TakenInPieces(Atom target, const Bytes& answer, const std::function<bool(size_t)>& cutAfter) const {
    Bytes read, text;
    for (size_t i = 0; i < answer.size(); ++i) {
      read.push_back(answer[i]);
      const bool last = i + 1 == answer.size();
      if (last || cutAfter(i)) platform::TakeFromTarget(*names, target, answer.size(), last, &read, &text);
    }
    EXPECT_TRUE(read.empty()) << "bytes left over";
    return text;
  }
  // Cut after each byte i whose bit is set.
  Bytes TakenInPieces(Atom target, const Bytes& answer, uint64_t cuts) const {
    return TakenInPieces(target, answer, [cuts](size_t i) { return (cuts >> i & 1) != 0; });
  }

  Bytes TakenWhole(Atom target, const Bytes& answer) const {
    return TakenInPieces(target, answer, [](size_t) { return false; });
  }

  xtest::CXvfbServer server;
  std::unique_ptr<platform::SX11Targets> names;
};

std::string HexBytes(const Bytes& bytes) {
  std::string out;
  for (const uint8_t b : bytes) {
    char hex[4];
    snprintf(hex, sizeof hex, "%02x ", b);
    out += hex;
  }
  return out;
}

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Answers whose characters and line ends a piece's end may cut: CR LF with
// NULs between (plain and over-long), characters of two to four bytes and
// bytes that start no character, a character cut at the answer's end.
const std::vector<Bytes>& TrickyAnswers() {
  static const std::vector<Bytes> answers = {
      {0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x0a},
      BytesOf("a\r\nb\r\r\n\n\r"),
      BytesOf(std::string("x\r\xC0\x80\xE0\x80\x80\n\r\x00", 10)),
      BytesOf(std::string("a\xC0\x8D\x00\n\xC0\x8A\r", 8)),
      BytesOf("Caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x8E\xB9"),
      BytesOf("\xE2\x82" "A\xC3\r\xF8\x80\x80\n\xE2\x82"),
      BytesOf("\xF0\x80\x80\x8D\n\xC3\xA9\xC3"),
  };
  return answers;
}

// Every way to cut each answer, for each text target (STRING is Latin-1,
// the others UTF-8).
TEST_F(X11SelectionTextTest, TextTakenInPiecesIsTheTextTakenWhole) {
  for (const Atom target : {names->utf8, names->textUtf8, names->textPlain, names->string}) {
    for (const Bytes& answer : TrickyAnswers()) {
      SCOPED_TRACE(HexBytes(answer));
      ASSERT_LE(answer.size(), 16u) << "every cut of a longer answer takes too long";
      const Bytes whole = TakenWhole(target, answer);
      for (uint64_t cuts = 1; cuts < uint64_t{1} << (answer.size() - 1); ++cuts) {
        const Bytes pieces = TakenInPieces(target, answer, cuts);
        if (pieces != whole) {
          ADD_FAILURE() << "target " << target << ", cut after the bytes marked " << cuts << ": " << HexBytes(pieces)
                        << "instead of " << HexBytes(whole);
          break;
        }
      }
    }
  }
}

// Longer text in pieces of a few sizes: lines of both ends and characters of
// every length, cut wherever a piece's size puts the cut.
TEST_F(X11SelectionTextTest, LongTextTakenInPiecesOfAnySizeIsTheTextTakenWhole) {
  std::string text;
  for (int line = 0; line < 40; ++line) {
    text += "Caf\xC3\xA9 \xE2\x82\xAC " + std::to_string(line) + (line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r");
    text += std::string(line % 4, '\0');
    text += "\xF0\x9F\x8E\xB9";
  }
  const Bytes answer = BytesOf(text);
  const Bytes whole = TakenWhole(names->utf8, answer);
  for (const size_t size : {1, 2, 3, 4, 5, 7, 64}) {
    const Bytes pieces = TakenInPieces(names->utf8, answer, [size](size_t i) { return (i + 1) % size == 0; });
    EXPECT_EQ(pieces, whole) << "pieces of " << size << " bytes";
  }
}

// The NULs after a CR whose LF comes in the next piece: one line end, as read whole.
TEST_F(X11SelectionTextTest, ACrWhoseLfComesAfterNulsInTheNextPieceIsOneLineEnd) {
  const Bytes answer = TrickyAnswers()[0];
  const Bytes expected = {0x01, '\r'};
  EXPECT_EQ(TakenWhole(names->textUtf8, answer), expected);
  uint64_t threes = 0;
  for (size_t i = 2; i + 1 < answer.size(); i += 3) threes |= uint64_t{1} << i;
  EXPECT_EQ(TakenInPieces(names->textUtf8, answer, threes), expected);
}

}  // namespace

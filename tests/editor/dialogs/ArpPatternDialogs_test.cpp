// The arpeggio-pattern dialogs against the simulated instrument: a pattern
// copied over the one being edited (the last user patterns included), steps
// initialised, copied and rotated; steps typed from 1; presets refused; the
// pattern memory protect.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/ArpPatternDialogs.h"

#include <functional>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

// Runs the four dialogs of the pattern page against the simulated instrument. SetUp fills the user
// patterns in the editor's image and selects pattern 10; a test then opens a dialog, sets its
// fields, presses OK and compares the pattern bytes, the messages sent and the alerts. The copy of
// the old bytes and the message mark have to be taken before OK is pressed, or there is nothing to
// compare with. An accepted OK sends one pattern dump; a refused one sends nothing, shows an alert
// and leaves the patterns as they were.
constexpr uint32_t kStepOffset = 40, kStepSize = 8, kLengthByte = 25;
constexpr int kCurrentPattern = 10;

// The dialogs of the pattern page, each made anew.
struct SPatternDialog {
  const char* name;
  // A maker instead of a finished dialog, because each run of ExpectEachRefused opens new ones.
  std::function<UtilityCommandDialog*(Z52407::IRemoteSynth*)> make;
  const char* failure;
  // Kept apart from failure because it is not always that text plus a line: the rotate dialog says
  // "Step Error!" in one and "Error!" in the other.
  const char* protect;
};

const SPatternDialog kPatternDialogs[] = {
    {"copy pattern",
     [](Z52407::IRemoteSynth* s) { return new CopyArpPatternBrowserLayer(s, 1, "Copy Arpeggio Pattern"); },
     "Copy Arpeggio Pattern Error!", "Copy Arpeggio Pattern Error!\nWrite Protected."},
    {"initialise", [](Z52407::IRemoteSynth* s) { return new InitializeStepsBrowser(s, 0, "Initialize Steps"); },
     "Initialize Steps Error!", "Initialize Steps Error!\nWrite Protected."},
    {"copy step", [](Z52407::IRemoteSynth* s) { return new ARPCopyStepsBrowser(s, 0, "Copy Step"); },
     "Copy Arpeggio Step Error!", "Copy Arpeggio Step Error!\nWrite Protected."},
    {"rotate", [](Z52407::IRemoteSynth* s) { return new ARPRotateStepsBrowser(s, 0, "Rotate Steps"); },
     "Rotate Arpeggio Step Error!", "Rotate Arpeggio Error!\nWrite Protected."},
};

class ArpPatternDialogsTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Each pattern is filled from its own number cut to a byte: 10 stays 10 and 644 becomes 132,
    // so the copy's source and target get different values.
    for (int p = 5; p < 645; p += 1) Fill(Pattern(p), kArpPatternSize, static_cast<uint8_t>(p));
    // After the fill, which covers the whole pattern and would overwrite the names.
    for (int p : {5, 6, 639, 640, 644}) browsertest::SoundBrowserTest::Name(Pattern(p), "Pat " + std::to_string(p));
    Select(kCurrentPattern);
  }
  // Flushes what is queued so that messages of the selection do not turn up after a test's mark.
  void Select(int pattern) {
    Synth().GetArpPatterns()->Select(static_cast<uint32_t>(pattern), 0);
    f.FlushShortMessages();
    Tick();
  }
  // Slots count from the first user pattern, 5: pattern 10 is slot 5 and 644 is slot 639. A preset
  // such as 4 must not be passed, as p - 5 would wrap to a huge offset. Writing through the
  // pointer changes the editor's image without sending anything.
  uint8_t* Pattern(int p) {
    return Synth().Image().At(kArpPatternOffset + static_cast<uint32_t>(p - 5) * kArpPatternSize);
  }
  Bytes PatternBytes(int p) {
    return Image(kArpPatternOffset + static_cast<uint32_t>(p - 5) * kArpPatternSize, kArpPatternSize);
  }
  // Reads the instrument's side, so a match with PatternBytes shows that the dump arrived.
  Bytes PatternOnInstrument(int p) {
    return OnInstrument(kArpPatternOffset + static_cast<uint32_t>(p - 5) * kArpPatternSize, kArpPatternSize);
  }
  // Takes a step counted from 0: step 0 is bytes 40 to 47 of the pattern, step 47 is bytes 416 to
  // 423.
  static Bytes Step(const Bytes& pattern, int step) {
    const auto at = pattern.begin() + kStepOffset + step * kStepSize;
    return Bytes(at, at + kStepSize);
  }
  Messages Dump() const { return {"dump pattern -1 5"}; }
  // Each dialog of the page, OK pressed: nothing sent, the member's text
  // (failure or protect) shown, no pattern changed.
  void ExpectEachRefused(const char* SPatternDialog::*text) {
    // Covers the whole user area, so a write to a wrong pattern shows as well.
    const Bytes before = Image(kArpPatternOffset, kArpPatternBytes);
    for (const SPatternDialog& d : kPatternDialogs) {
      SCOPED_TRACE(d.name);
      ASSERT_NE(nullptr, Open(d.make(f.synth.get())));
      // The step copy opens with source and destination both 1, which it refuses by itself. With 9
      // typed, the refusal can only come from the preset or the protect.
      if (Field(ARPCopyStepsBrowser::kIdDestination)) TypeInto(ARPCopyStepsBrowser::kIdDestination, "9");
      const size_t first = f.Mark();
      PressOK();
      EXPECT_EQ(Messages{}, Sent(first));
      EXPECT_EQ(d.*text, f.alerts.Requests().back().message);
      Tick();
      EXPECT_FALSE(host.IsOpen());
    }
    // One alert for each of the four dialogs, so none showed a second box.
    EXPECT_EQ(4u, f.alerts.Requests().size());
    EXPECT_EQ(before, Image(kArpPatternOffset, kArpPatternBytes));
  }
};

TEST_F(ArpPatternDialogsTest, CopyArpeggioPatternOffersEveryUserPattern) {
  ASSERT_NE(nullptr, Open(new CopyArpPatternBrowserLayer(f.synth.get(), 1, "Copy Arpeggio Pattern")));
  EXPECT_EQ(5, Value(CopyArpPatternBrowserLayer::kIdSource));
  // Compares the first 9 characters only, the length of "005 Pat 5"; what follows the name does
  // not matter here.
  EXPECT_EQ("005 Pat 5", Text(Field(CopyArpPatternBrowserLayer::kIdSource)).substr(0, 9));
  Drag(CopyArpPatternBrowserLayer::kIdSource, -3);
  EXPECT_EQ(5, Value(CopyArpPatternBrowserLayer::kIdSource)) << "not below the first user pattern";
  // 5 + 634 = 639; the next drag of 5 reaches 644, and one more step is held there.
  Drag(CopyArpPatternBrowserLayer::kIdSource, 634);
  EXPECT_EQ(639, Value(CopyArpPatternBrowserLayer::kIdSource));
  Drag(CopyArpPatternBrowserLayer::kIdSource, 5);
  EXPECT_EQ(644, Value(CopyArpPatternBrowserLayer::kIdSource)) << "the last five user patterns can be chosen";
  Drag(CopyArpPatternBrowserLayer::kIdSource, 1);
  EXPECT_EQ(644, Value(CopyArpPatternBrowserLayer::kIdSource)) << "but nothing beyond";
  EXPECT_EQ("644 Pat 644", Text(Field(CopyArpPatternBrowserLayer::kIdSource)).substr(0, 11));
  const Bytes source = PatternBytes(644);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Dump(), Sent(first));
  EXPECT_EQ(source, PatternBytes(kCurrentPattern));
  EXPECT_EQ(source, PatternOnInstrument(kCurrentPattern));
  EXPECT_TRUE(Alerts().empty());
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

// The source field opens at 5, so with pattern 5 selected an untouched dialog copies it onto
// itself.
TEST_F(ArpPatternDialogsTest, CopyingTheSelectedPatternOntoItselfFails) {
  Select(5);
  const Bytes before = PatternBytes(5);
  ASSERT_NE(nullptr, Open(new CopyArpPatternBrowserLayer(f.synth.get(), 1, "Copy Arpeggio Pattern")));
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(Messages{"Copy Arpeggio Pattern Error!"}, Alerts());
  EXPECT_EQ(before, PatternBytes(5));
}

TEST_F(ArpPatternDialogsTest, CopyStepCopiesTheSpanSafelyAndDropsStepsBeyond48) {
  struct {
    const char* what;
    const char* from;
    const char* last;
    const char* to;
    // The typed steps count from 1, these from 0. 40~48 to 45 is nine steps from 39 to 44, of
    // which four fit into 44 to 47.
    int first, count, destination;  // 0-based; steps that arrive
    bool oneClick = false;  // the destination typed after one click, OK pressed without Return
  } const cases[] = {
      {"1~4 to 3, overlapping forwards", "1", "4", "3", 0, 4, 2},
      {"5~8 to 2, overlapping backwards", "5", "8", "2", 4, 4, 1},
      {"40~48 to 45: only four arrive", "40", "48", "45", 39, 4, 44},
      {"1~4 to 3, typed after one click, no Return", "1", "4", "3", 0, 4, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, Open(new ARPCopyStepsBrowser(f.synth.get(), 0, "Copy Step")));
    // Last goes in before first, because first is held at or below last. Both open at 1, so a 5
    // typed into first too early would be cut to 1.
    TypeInto(ARPCopyStepsBrowser::kIdLast, c.last);
    TypeInto(ARPCopyStepsBrowser::kIdFirst, c.from);
    // Leaves the entry open, so OK itself has to take over the typed text.
    if (c.oneClick) {
      host.ClickControl(Field(ARPCopyStepsBrowser::kIdDestination));
      host.Type(c.to);
    } else {
      TypeInto(ARPCopyStepsBrowser::kIdDestination, c.to);
      EXPECT_EQ(c.to, Text(Field(ARPCopyStepsBrowser::kIdDestination))) << "a typed step shows as typed";
    }
    const Bytes before = PatternBytes(kCurrentPattern);
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Dump(), Sent(first));
    const Bytes after = PatternBytes(kCurrentPattern);
    for (int s = 0; s < 48; ++s) {
      // For 1~4 to 3, new steps 2 to 5 must equal old steps 0 to 3, and the rest stay. Comparing
      // with the old bytes catches a copy that reads steps it has already overwritten, as a plain
      // upward loop would from step 2 on.
      const int offset = s - c.destination;
      EXPECT_EQ(offset >= 0 && offset < c.count ? Step(before, c.first + offset) : Step(before, s), Step(after, s))
          << s;
    }
    EXPECT_EQ(after, PatternOnInstrument(kCurrentPattern));
    EXPECT_TRUE(Alerts().empty());
    Tick();
  }
}

TEST_F(ArpPatternDialogsTest, CopyStepWithItsStartValuesFails) {
  const Bytes before = PatternBytes(kCurrentPattern);
  ASSERT_NE(nullptr, Open(new ARPCopyStepsBrowser(f.synth.get(), 0, "Copy Step")));
  for (const int id :
       {ARPCopyStepsBrowser::kIdFirst, ARPCopyStepsBrowser::kIdLast, ARPCopyStepsBrowser::kIdDestination}) {
    EXPECT_EQ(1, Value(id));
    EXPECT_EQ("01", Text(Field(id)));
  }
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(Messages{"Copy Arpeggio Step Error!"}, Alerts());
  EXPECT_EQ(before, PatternBytes(kCurrentPattern));
}

TEST_F(ArpPatternDialogsTest, TypedAndDraggedStepsStayWithinTheirBounds) {
  ASSERT_NE(nullptr, Open(new ARPCopyStepsBrowser(f.synth.get(), 0, "Copy Step")));
  // The order of the cases matters, as they share one dialog. Last becomes 12, so 20 in first is
  // cut to 12; then 5 in last is raised to 12, where first now stands. Text without a number gives
  // the lower bound, and a number too large for an int gives 48.
  struct {
    int id;
    const char* typed;
    int step;
    const char* shown;
  } const cases[] = {
      {ARPCopyStepsBrowser::kIdDestination, "60", 48, "48"},
      {ARPCopyStepsBrowser::kIdDestination, "48", 48, "48"},
      {ARPCopyStepsBrowser::kIdDestination, "47", 47, "47"},
      {ARPCopyStepsBrowser::kIdDestination, "0", 1, "1"},
      {ARPCopyStepsBrowser::kIdDestination, "99999999999999999999", 48, "48"},
      {ARPCopyStepsBrowser::kIdLast, "12", 12, "12"},
      {ARPCopyStepsBrowser::kIdFirst, "abc", 1, "1"},
      {ARPCopyStepsBrowser::kIdFirst, "20", 12, "12"},
      {ARPCopyStepsBrowser::kIdLast, "5", 12, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeInto(c.id, c.typed);
    EXPECT_EQ(c.step, Value(c.id));
    EXPECT_EQ(c.shown, Text(Field(c.id)));
  }
  TypeInto(ARPCopyStepsBrowser::kIdFirst, "3");
  // 3 + 20 would be 23, but last stands at 12.
  Drag(ARPCopyStepsBrowser::kIdFirst, 20);
  EXPECT_EQ(12, Value(ARPCopyStepsBrowser::kIdFirst)) << "a drag stops at the last step";
  EXPECT_EQ("12", Text(Field(ARPCopyStepsBrowser::kIdFirst)));
  TypeInto(ARPCopyStepsBrowser::kIdFirst, "3");
  Drag(ARPCopyStepsBrowser::kIdLast, -20);
  EXPECT_EQ(3, Value(ARPCopyStepsBrowser::kIdLast)) << "and the last at the first";
  // A dragged value is shown with two digits, while a typed one keeps the form it was typed in.
  EXPECT_EQ("03", Text(Field(ARPCopyStepsBrowser::kIdLast)));
}

TEST_F(ArpPatternDialogsTest, RotateStepsTurnsTheFirstLengthSteps) {
  struct {
    int direction;
    int length;
    // Forward over four steps puts old step 3 first and moves the others up by one. With length 1
    // nothing moves, yet the dump is still sent.
    std::vector<int> order;  // old step of each new step 0..3
  } const cases[] = {
      {0, 4, {3, 0, 1, 2}},
      {1, 4, {1, 2, 3, 0}},
      {0, 1, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction) + " of " + std::to_string(c.length));
    Pattern(kCurrentPattern)[kLengthByte] = static_cast<uint8_t>(c.length);
    // Selected again after the length byte is written, so that the dialog opens on the pattern
    // with its new length.
    Select(kCurrentPattern);
    ASSERT_NE(nullptr, Open(new ARPRotateStepsBrowser(f.synth.get(), 0, "Rotate Steps")));
    EXPECT_EQ((std::vector<std::string>{"Forward", "Backward"}), Items(ArpStepChoiceDialog::kIdChoice));
    Choose(ArpStepChoiceDialog::kIdChoice, c.direction);
    const Bytes before = PatternBytes(kCurrentPattern);
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Dump(), Sent(first));
    const Bytes after = PatternBytes(kCurrentPattern);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Step(before, c.order[static_cast<size_t>(s)]), Step(after, s)) << s;
    for (int s = 4; s < 48; ++s) EXPECT_EQ(Step(before, s), Step(after, s)) << s;
    EXPECT_TRUE(Alerts().empty());
    Tick();
  }
}

TEST_F(ArpPatternDialogsTest, InitializeStepsClearsEveryStepWithTheChosenTones) {
  // Full runs first, so that Empty then has set bits to clear.
  for (const int type : {1, 0}) {
    SCOPED_TRACE(type);
    ASSERT_NE(nullptr, Open(new InitializeStepsBrowser(f.synth.get(), 0, "Initialize Steps")));
    EXPECT_EQ((std::vector<std::string>{"Empty", "Full"}), Items(ArpStepChoiceDialog::kIdChoice));
    Choose(ArpStepChoiceDialog::kIdChoice, type);
    const Bytes before = PatternBytes(kCurrentPattern);
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Dump(), Sent(first));
    const Bytes after = PatternBytes(kCurrentPattern);
    for (int s = 0; s < 48; ++s) {
      const Bytes old = Step(before, s);
      // Full sets twelve bits, eight in byte 4 and four in byte 5. Bytes 0 to 3 become zero, and
      // bytes 6 and 7 keep their old values.
      const uint8_t low = type ? 0xFF : 0, high = type ? 0x0F : 0;
      EXPECT_EQ((Bytes{0, 0, 0, 0, low, high, old[6], old[7]}), Step(after, s)) << s;
    }
    Tick();
  }
}

TEST_F(ArpPatternDialogsTest, WithAPresetSelectedEachFailsAndChangesNothing) {
  // 4 lies just below the first user pattern, so no dialog has a pattern it may change.
  Select(4);
  ExpectEachRefused(&SPatternDialog::failure);
}

TEST_F(ArpPatternDialogsTest, WithThePatternProtectOnEachShowsItsBoxAndChangesNothing) {
  // Pattern 10 stays selected, so the protect alone causes the refusal.
  Protect(UtilityCommandDialog::kProtectArpPatterns, 1);
  ExpectEachRefused(&SPatternDialog::protect);
}

}  // namespace

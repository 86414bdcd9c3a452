// The drum-kit dialogs against the simulated instrument: the kit copied
// over the kit being edited, spans of key setups copied (overlapping either
// way, cut at the top key), two keys swapped; keys typed by their numbers
// counted from 1; the drum-kit memory protect.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/DrumKitDialogs.h"

#include <algorithm>
#include <functional>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

// Every kit gets its own pattern and name, and kit 40 is the one being edited; the dialogs then
// copy or swap inside this image. The tests drive the fields by typing and dragging, press OK and
// compare whole kits or each of the 128 keys with a snapshot taken before. A successful command
// sends one dump of the current kit, while a refused or empty one sends nothing. Typed keys count
// from 1, but the fields hold them from 0, so a typed "61" is key 60.
constexpr uint32_t kKeys = 24, kKeySize = 68;
constexpr int kCurrentKit = 40;

class DrumKitDialogsTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The seed kit * 3 reaches 141 at kit 47, so it fits a byte and differs for each kit. The name
    // is written after the fill, which would otherwise overwrite it.
    for (int kit = 0; kit < 48; ++kit) {
      Fill(Kit(kit), kDrumKitSize, static_cast<uint8_t>(kit * 3));
      browsertest::SoundBrowserTest::Name(Kit(kit), "Kit " + std::to_string(kit));
    }
    // Kit 40 is far from program number 2, which the fixture makes current, so a source field that
    // started from the edited kit would be noticed.
    Synth().GetDrumKits()->Select(kCurrentKit, 0);
    f.FlushShortMessages();
    Tick();
  }
  uint8_t* Kit(int kit) { return Synth().Image().At(kDrumKitOffset + static_cast<uint32_t>(kit) * kDrumKitSize); }
  Bytes KitBytes(int kit) { return Image(kDrumKitOffset + static_cast<uint32_t>(kit) * kDrumKitSize, kDrumKitSize); }
  Bytes KitOnInstrument(int kit) {
    return OnInstrument(kDrumKitOffset + static_cast<uint32_t>(kit) * kDrumKitSize, kDrumKitSize);
  }
  // Cuts one key setup out of a kit's bytes. The keys follow a 24-byte head, so key 60 starts at
  // 24 + 60 * 68 = 4104 and ends before 4172.
  static Bytes Key(const Bytes& kit, int key) {
    return Bytes(kit.begin() + kKeys + key * kKeySize, kit.begin() + kKeys + (key + 1) * kKeySize);
  }
};

TEST_F(DrumKitDialogsTest, CopyDrumKitStartsAtTheProgramNumberAndCopiesTheDraggedKit) {
  ASSERT_NE(nullptr, Open(new CopyDKITBrowserLayer(f.synth.get(), 1, "Copy Drum Kit")));
  // The start value 2 is the current program's number, not the kit being edited.
  EXPECT_EQ(2, Value(CopyDKITBrowserLayer::kIdSource));
  EXPECT_EQ("002:(INT)Kit 2", Text(Field(CopyDKITBrowserLayer::kIdSource)).substr(0, 14));
  Drag(CopyDKITBrowserLayer::kIdSource, 3);
  EXPECT_EQ(5, Value(CopyDKITBrowserLayer::kIdSource));
  EXPECT_EQ("005:(INT)Kit 5", Text(Field(CopyDKITBrowserLayer::kIdSource)).substr(0, 14));
  // From 5, nine steps down would give -4; the field stops at 0. The next drag, 60 up from there,
  // stops at 47.
  Drag(CopyDKITBrowserLayer::kIdSource, -9);
  EXPECT_EQ(0, Value(CopyDKITBrowserLayer::kIdSource)) << "not below the first kit";
  Drag(CopyDKITBrowserLayer::kIdSource, 60);
  EXPECT_EQ(47, Value(CopyDKITBrowserLayer::kIdSource)) << "not beyond the last user kit";
  EXPECT_EQ("047:(USER)Kit 47", Text(Field(CopyDKITBrowserLayer::kIdSource)).substr(0, 16));
  // Read before OK, so the comparison is with what the source held before the command ran.
  const Bytes source = KitBytes(47);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"dump kit 1 8"}, Sent(first));
  // The whole record is compared, so the name goes over too: kit 40 is then called "Kit 47".
  EXPECT_EQ(source, KitBytes(kCurrentKit));
  EXPECT_EQ(source, KitOnInstrument(kCurrentKit));
  EXPECT_TRUE(Alerts().empty());
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

// The program number may lie beyond the kits: the field is brought to the
// last kit before any name is looked up.
TEST_F(DrumKitDialogsTest, AProgramNumberBeyondTheKitsStartsAtTheLastKit) {
  // Program numbers run up to 127 but kits only up to 47. The pairs sit on both sides of that
  // edge: 47 is kept, 48 becomes 47.
  for (const auto& [program, kit] : {std::pair{46, 46}, {47, 47}, {48, 47}, {127, 47}}) {
    SCOPED_TRACE(program);
    Synth().PutCurSound({0, static_cast<uint8_t>(program)});
    f.FlushShortMessages();
    ASSERT_NE(nullptr, Open(new CopyDKITBrowserLayer(f.synth.get(), 1, "Copy Drum Kit")));
    EXPECT_EQ(kit, Value(CopyDKITBrowserLayer::kIdSource));
    EXPECT_EQ("0" + std::to_string(kit) + ":(USER)Kit " + std::to_string(kit),
              Text(Field(CopyDKITBrowserLayer::kIdSource)).substr(0, 16));
    // Closes the page without a copy, so the next program number is met by a newly opened dialog.
    PressCancel();
    Tick();
  }
}

TEST_F(DrumKitDialogsTest, CopyingTheCurrentKitOntoItselfSendsItAgainWithoutABox) {
  // With program 40 current, the source field starts on the kit being edited, and OK can be
  // pressed without touching it.
  Synth().PutCurSound({0, kCurrentKit});
  f.FlushShortMessages();
  const Bytes before = KitBytes(kCurrentKit);
  ASSERT_NE(nullptr, Open(new CopyDKITBrowserLayer(f.synth.get(), 1, "Copy Drum Kit")));
  const size_t first = f.Mark();
  PressOK();
  // The kit is dumped although nothing changed, in contrast to the key dialogs, which send nothing
  // when both places are equal.
  EXPECT_EQ(Messages{"dump kit 1 8"}, Sent(first));
  EXPECT_EQ(before, KitBytes(kCurrentKit));
  EXPECT_TRUE(Alerts().empty());
}

// One span copy, given twice: as the user types it and as the key numbers the fields should hold,
// each one lower. The count of keys that arrive is separate, because a span may run past the top:
// 120 to 127 is eight keys, but from 125 on there is room for three.
struct SKeyCopy {
  const char* what;
  const char* from;  // typed: key number + 1
  const char* last;
  const char* to;
  int firstKey, lastKey, toKey;  // what the command gets
  int copied;                     // keys that arrive
};

TEST_F(DrumKitDialogsTest, CopyKeySetupCopiesTheTypedSpan) {
  // Both directions of overlap are needed. Copying 60 to 62 onto 61 in rising order would
  // overwrite key 61 before it was read; copying 61 to 63 onto 60 has the same trouble in falling
  // order.
  const SKeyCopy cases[] = {
      {"C4..D4 to C#4, overlapping upwards", "61", "63", "62", 60, 62, 61, 3},
      {"C#4..D#4 to C4, overlapping downwards", "62", "64", "61", 61, 63, 60, 3},
      {"F9..G9 to D9", "126", "128", "123", 125, 127, 122, 3},
      {"C9..G9 to F9, cut at the top key", "121", "128", "126", 120, 127, 125, 3},
  };
  for (const SKeyCopy& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, Open(new CopyKeySetupBrowser(f.synth.get(), 0, "Copy Key Setup")));
    // The last key has to be typed before the first. Both start at key 0 and the first may not lie
    // above the last, so typing "61" into the first field at once would leave it at 0.
    TypeInto(CopyKeySetupBrowser::kIdLast, c.last);
    TypeInto(CopyKeySetupBrowser::kIdFirst, c.from);
    TypeInto(CopyKeySetupBrowser::kIdDestination, c.to);
    EXPECT_EQ(c.firstKey, Value(CopyKeySetupBrowser::kIdFirst));
    EXPECT_EQ(c.lastKey, Value(CopyKeySetupBrowser::kIdLast));
    EXPECT_EQ(c.toKey, Value(CopyKeySetupBrowser::kIdDestination));
    EXPECT_EQ(XEUtils::GetKeyNoteString(c.firstKey), Text(Field(CopyKeySetupBrowser::kIdFirst)));
    // Taken anew for each case, since the cases change the same kit one after another.
    const Bytes before = KitBytes(kCurrentKit);
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Messages{"dump kit 1 8"}, Sent(first));
    const Bytes after = KitBytes(kCurrentKit);
    for (int key = 0; key < 128; ++key) {
      const int offset = key - c.toKey;
      // Keys from toKey on come from the old span, the rest stay as they were. In the first case
      // keys 61, 62 and 63 get the old 60, 61 and 62; in the last, 125 to 127 get the old 120 to
      // 122.
      const Bytes expected = offset >= 0 && offset < c.copied ? Key(before, c.firstKey + offset) : Key(before, key);
      EXPECT_EQ(expected, Key(after, key)) << key;
    }
    EXPECT_EQ(after, KitOnInstrument(kCurrentKit));
    EXPECT_TRUE(Alerts().empty());
    Tick();
  }
}

TEST_F(DrumKitDialogsTest, TypedKeysAreNumbersFrom1To128) {
  ASSERT_NE(nullptr, Open(new CopyKeySetupBrowser(f.synth.get(), 0, "Copy Key Setup")));
  EXPECT_EQ("C-1", Text(Field(CopyKeySetupBrowser::kIdFirst)));
  EXPECT_EQ("C-1", Text(Field(CopyKeySetupBrowser::kIdLast)));
  EXPECT_EQ("C-1", Text(Field(CopyKeySetupBrowser::kIdDestination)));
  // The shown value is the typed number minus 1. Numbers outside 1 to 128 and text with no leading
  // number end at the top key, 127, and "0" is no exception. Of "2x" the leading 2 counts, which
  // gives key 1.
  struct {
    const char* typed;
    int key;
    const char* shown;
  } const cases[] = {{"61", 60, "C4"}, {"1", 0, "C-1"},  {"128", 127, "G9"}, {"0", 127, "G9"},
                     {"129", 127, "G9"}, {"C4", 127, "G9"}, {"-5", 127, "G9"}, {"99999999999", 127, "G9"},
                     {"2x", 1, "C#-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeInto(CopyKeySetupBrowser::kIdDestination, c.typed);
    EXPECT_EQ(c.key, Value(CopyKeySetupBrowser::kIdDestination));
    EXPECT_EQ(c.shown, Text(Field(CopyKeySetupBrowser::kIdDestination)));
  }
}

TEST_F(DrumKitDialogsTest, TheFirstSourceKeyNeverLiesAboveTheLast) {
  ASSERT_NE(nullptr, Open(new CopyKeySetupBrowser(f.synth.get(), 0, "Copy Key Setup")));
  TypeInto(CopyKeySetupBrowser::kIdLast, "11");  // key 10
  // The limit is the other field's present value, not a fixed one: from 0, twelve steps up stop at
  // 10, and with the first at 10 the last cannot move down.
  Drag(CopyKeySetupBrowser::kIdFirst, 12);
  EXPECT_EQ(10, Value(CopyKeySetupBrowser::kIdFirst)) << "a drag stops at the last key";
  Drag(CopyKeySetupBrowser::kIdLast, -4);
  EXPECT_EQ(10, Value(CopyKeySetupBrowser::kIdLast)) << "and the last at the first";
  // "30" means key 29, above the last key, and "3" below means key 2, under the first; both fields
  // end at 10.
  TypeInto(CopyKeySetupBrowser::kIdFirst, "30");
  EXPECT_EQ(10, Value(CopyKeySetupBrowser::kIdFirst)) << "so does a typed key";
  TypeInto(CopyKeySetupBrowser::kIdLast, "3");
  EXPECT_EQ(10, Value(CopyKeySetupBrowser::kIdLast));
  Drag(CopyKeySetupBrowser::kIdDestination, 100);
  EXPECT_EQ(100, Value(CopyKeySetupBrowser::kIdDestination)) << "the destination is free";
}

// Fields left untouched all stand on key 0, so both commands have the same key as source and
// destination.
TEST_F(DrumKitDialogsTest, EqualPlacesChangeNothingAndShowNoBox) {
  const Bytes before = KitBytes(kCurrentKit);
  ASSERT_NE(nullptr, Open(new CopyKeySetupBrowser(f.synth.get(), 0, "Copy Key Setup")));
  size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  Tick();
  ASSERT_NE(nullptr, Open(new SwapKeySetupBrowser(f.synth.get(), 0, "Swap Key Setup")));
  first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{}, Sent(first));
  EXPECT_EQ(before, KitBytes(kCurrentKit));
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(DrumKitDialogsTest, SwapKeySetupExchangesTwoKeys) {
  ASSERT_NE(nullptr, Open(new SwapKeySetupBrowser(f.synth.get(), 0, "Swap Key Setup")));
  // "100" is key 99, while the drag counts in keys and gives 7. The first may stand above the
  // second here, which the copy dialog does not allow.
  TypeInto(SwapKeySetupBrowser::kIdFirst, "100");
  Drag(SwapKeySetupBrowser::kIdSecond, 7);
  EXPECT_EQ(99, Value(SwapKeySetupBrowser::kIdFirst));
  EXPECT_EQ(7, Value(SwapKeySetupBrowser::kIdSecond)) << "neither field bounds the other";
  EXPECT_EQ("D#7", Text(Field(SwapKeySetupBrowser::kIdFirst)));
  EXPECT_EQ("G-1", Text(Field(SwapKeySetupBrowser::kIdSecond)));
  const Bytes before = KitBytes(kCurrentKit);
  const size_t first = f.Mark();
  PressOK();
  EXPECT_EQ(Messages{"dump kit 1 8"}, Sent(first));
  Bytes expected = before;
  // Trades the 68 bytes of key 99, from 6756 on, with those of key 7, from 500 on; the third
  // argument only gives the start of the second range.
  std::swap_ranges(expected.begin() + kKeys + 99 * kKeySize, expected.begin() + kKeys + 100 * kKeySize,
                   expected.begin() + kKeys + 7 * kKeySize);
  EXPECT_EQ(expected, KitBytes(kCurrentKit));
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(DrumKitDialogsTest, WithTheDrumKitProtectOnEachShowsItsBoxAndChangesNothing) {
  Protect(UtilityCommandDialog::kProtectDrumKits, 1);
  const Bytes before = KitBytes(kCurrentKit);
  // Holds functions rather than dialogs, so each one is built in its own round, after the previous
  // page has closed.
  struct {
    std::function<UtilityCommandDialog*()> make;
    const char* text;
  } const cases[] = {
      {[&] { return new CopyDKITBrowserLayer(f.synth.get(), 1, "Copy Drum Kit"); },
       "Copy DrumKit Error!\nWrite Protected."},
      {[&] { return new CopyKeySetupBrowser(f.synth.get(), 0, "Copy Key Setup"); },
       "Copy Key Setup Error!\nWrite Protected."},
      {[&] { return new SwapKeySetupBrowser(f.synth.get(), 0, "Swap Key Setup"); },
       "Swap Key Setup Error!\nWrite Protected."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(nullptr, Open(c.make()));
    // Field() gives null when control 1 is not an edit field, so only dialogs that have one there
    // are typed into.
    if (Field(1)) TypeInto(1, "5");
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Messages{}, Sent(first));
    EXPECT_EQ(c.text, f.alerts.Requests().back().message);
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
  EXPECT_EQ(3u, f.alerts.Requests().size());
  EXPECT_EQ(before, KitBytes(kCurrentKit));
}

// An instrument object without the kit name list: the field shows the kit's
// number alone.
class CWithoutKitNames : public CTestRemoteSynth {
public:
  CStringConverterEnumDKit* GetDrumKitName() override { return nullptr; }
};

// Uses its own instrument object instead of the fixture's, on which no sound was selected; the
// field starts at 0.
TEST_F(DrumKitDialogsTest, WithoutTheNameListTheKitShowsByNumber) {
  CWithoutKitNames synth;
  ASSERT_NE(nullptr, Open(new CopyDKITBrowserLayer(&synth, 1, "Copy Drum Kit")));
  EXPECT_EQ(0, Value(CopyDKITBrowserLayer::kIdSource));
  EXPECT_EQ("000", Text(Field(CopyDKITBrowserLayer::kIdSource)));
  Drag(CopyDKITBrowserLayer::kIdSource, 7);
  EXPECT_EQ("007", Text(Field(CopyDKITBrowserLayer::kIdSource)));
  // The dialog was given a pointer to the local synth, and the host outlives this test body, so
  // the page has to be gone before the object is.
  PressCancel();
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

}  // namespace

// The rename dialog against the simulated instrument: the present name as it
// is stored, the new name at most 24 printable characters, what each kind
// sends (a kit without a store request, a pattern with one, the setups as
// the global data), and "Rename Error!" for a preset pattern and a failure.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/RenameBrowser.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "platform/Alert.h"
#include "synth/RemoteSynthImage.h"

#include <string>

namespace {

using namespace browsertest;
using namespace Z52407::layout;

// Puts a typed name through the rename dialog and then compares what the editor's image holds,
// what the simulated instrument holds and which messages went between them. A test makes an item
// current in its section and opens the dialog, which learns the item from that selection. It then
// types into the field and presses OK. The command runs within the press, while the page closes at
// the next tick, so results can be checked before the tick and closing after it. The field and the
// buttons are reached through the open page, so those helpers need a dialog that is still open.
struct SKind {
  int kind;
  const char* title;
  uint32_t item;
  // The complete trace expected from one OK, in order; it is compared for equality, so an extra
  // message fails the test as a lacking one does.
  Trace sent;
};

class RenameBrowserTest : public SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    // The preset test compares the alert's title with this name.
    XEUtils::mProductName = "pocketVERSAL Editor";
  }
  Z52407::IGlobalArraySection* Section(int kind) {
    switch (kind) {
      case RenameBrowser::kKindDrumKit: return Synth().GetDrumKits();
      case RenameBrowser::kKindExtControl: return Synth().GetExtControls();
      // Any kind other than the two above is taken for a pattern, here and in RecordOffset.
      default: return Synth().GetArpPatterns();
    }
  }
  // The record of the item in the image (the same place on the instrument).
  uint32_t RecordOffset(int kind, uint32_t item) {
    switch (kind) {
      case RenameBrowser::kKindDrumKit: return kDrumKitOffset + item * kDrumKitSize;
      case RenameBrowser::kKindExtControl: return kExtControlOffset + item * Z52407::layout::kExtControlSetSize;
      // Pattern numbers count the presets 0 to 4 first, and the records here begin with item 5:
      // item 5 lies at offset 0 and item 40 is 35 records in. The item is unsigned, so a preset's
      // number would wrap to a huge offset.
      default: return kArpPatternOffset + (item - 5) * kArpPatternSize;
    }
  }
  void SetStoredName(int kind, uint32_t item, const std::string& name) {
    Name(Synth().Image().At(RecordOffset(kind, item)), name);
  }
  // Without the spaces the record pads a name with.
  std::string StoredName(int kind, uint32_t item) {
    std::string name = Section(kind)->GetNames()->GetAt(item)->GetName();
    // A name of spaces only finds no other character; npos + 1 is 0, so the whole string is erased
    // and an empty name comes back.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }
  std::string InstrumentName(int kind, uint32_t item) {
    // Reads the full 24 bytes with their padding, unlike StoredName, so a shorter name has to be
    // compared by its first characters.
    const auto bytes = f.instrument->ReadImage(RecordOffset(kind, item), 24);
    return std::string(bytes.begin(), bytes.end());
  }
  RenameBrowser* OpenRename(int kind, uint32_t item) {
    // The dialog is given a kind but no item number, so the selection must be in place before it
    // is built.
    Section(kind)->PutCurSel(item);
    auto* page = new RenameBrowser(f.synth.get(), kind, "Rename");
    if (!host.Open(page, {})) return nullptr;
    host.Tick();
    return page;
  }
  RenameBrowser* Dialog() const { return dynamic_cast<RenameBrowser*>(host.Page()); }
  CHfcCtrlCharEditText* Field() const {
    return dynamic_cast<CHfcCtrlCharEditText*>(Dialog()->GetControlById(RenameBrowser::kIdName, 0));
  }
  std::string FieldText() const { return static_cast<const char*>(Field()->GetPtrValue()); }
  void TypeName(const std::string& text) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(Field(), 10, 5, &x, &y);
    host.DoubleClick(x, y);
    // A failed assertion leaves this helper but not the calling test, which would go on with the
    // old name in the field.
    ASSERT_TRUE(Field()->IsEditing());
    host.Type(text);
    // Return ends the editing, so the field holds the new text before OK is pressed.
    host.Key(13, platform::kHostKeyReturn);
  }
  void PressOK() { host.ClickControl(Dialog()->GetControlById(RenameBrowser::kIdOK, 0), 10, 8); }
};

TEST_F(RenameBrowserTest, OpeningShowsTheNameAsStoredTrailingSpacesIncluded) {
  SetStoredName(RenameBrowser::kKindDrumKit, 3, "Kit Three  ");
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 3));
  // Nine characters and 15 spaces make the 24 of the record.
  EXPECT_EQ("Kit Three" + std::string(15, ' '), FieldText()) << "the record's padding is part of the name";
  host.Close();
  uint8_t* record = Synth().Image().At(RecordOffset(RenameBrowser::kKindDrumKit, 4));
  Name(record, "Cut Here");
  // Byte 3 is the space between the two words, so three characters remain although "Here" still
  // follows in the record.
  record[3] = 0x07;  // a control byte ends the name
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 4));
  EXPECT_EQ("Cut", FieldText());
}

TEST_F(RenameBrowserTest, TwentySevenTypedCharactersLeaveTwentyFour) {
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 1));
  TypeName("ABCDEFGHIJKLMNOPQRSTUVWXYZa");
  // Looked at before OK: the field itself has already dropped Y, Z and the last a, so the cut does
  // not wait for the storing.
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX", FieldText());
  PressOK();
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX", StoredName(RenameBrowser::kKindDrumKit, 1));
}

TEST_F(RenameBrowserTest, EachKindSendsWhatHoldsTheName) {
  const SKind kinds[] = {{RenameBrowser::kKindDrumKit, "kit", 7, {"Dump 4 0"}},
                         {RenameBrowser::kKindExtControl, "setup", 12, {"Dump 3"}},
                         {RenameBrowser::kKindArpPattern, "pattern", 40, {"Dump 22 0", "Store 23"}}};
  for (const SKind& k : kinds) {
    SCOPED_TRACE(k.title);
    ASSERT_NE(nullptr, OpenRename(k.kind, k.item));
    TypeName("Renamed");
    // Both marks are taken after the typing, so they cover OK alone. The store count runs on
    // through the loop, hence the difference further down.
    const uint32_t stores = f.instrument->StoreCount();
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(k.sent, Since(first)) << "the kit's dump, the global dump, the pattern's dump and its store";
    EXPECT_EQ(k.kind == RenameBrowser::kKindArpPattern ? 1u : 0u, f.instrument->StoreCount() - stores)
        << "only a pattern is stored by request";
    EXPECT_EQ("Renamed", StoredName(k.kind, k.item));
    EXPECT_EQ("Renamed", InstrumentName(k.kind, k.item).substr(0, 7));
    EXPECT_TRUE(f.alerts.Requests().empty());
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

TEST_F(RenameBrowserTest, APresetPatternIsRefusedAtOKBeforeAnythingIsStored) {
  // Opened on a user pattern; the instrument makes a preset current meanwhile.
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindArpPattern, 5));
  TypeName("Mine Now");
  const std::string preset = StoredName(RenameBrowser::kKindArpPattern, 4);
  // OK works on the selection of that moment, not on the one the dialog was opened with. Item 4 is
  // the last preset, so the rename is refused, and neither it nor pattern 5 gets the typed name.
  Synth().GetArpPatterns()->PutCurSel(4);
  const size_t first = f.Mark();
  PressOK();
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("Rename Error!", f.alerts.Requests()[0].message);
  EXPECT_EQ("pocketVERSAL Editor", f.alerts.Requests()[0].title);
  EXPECT_EQ(platform::EAlertKind::kStop, f.alerts.Requests()[0].kind);
  EXPECT_EQ(preset, StoredName(RenameBrowser::kKindArpPattern, 4));
  EXPECT_NE("Mine Now", StoredName(RenameBrowser::kKindArpPattern, 5).substr(0, 8));
  EXPECT_EQ(Trace{}, Since(first));
  Tick();
  EXPECT_FALSE(host.IsOpen());
  // The first user pattern, one above the presets, is renamed.
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindArpPattern, 5));
  TypeName("Mine Now");
  PressOK();
  // The requests add up over the test: still one means that the second rename raised no alert.
  EXPECT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("Mine Now", StoredName(RenameBrowser::kKindArpPattern, 5));
}

TEST_F(RenameBrowserTest, AFailedTransmissionSaysRenameErrorTheNameStaysInTheImage) {
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 9));
  TypeName("Lost Kit");
  // Armed after the typing, so the failure meets the request OK sends. The image already has the
  // new name by then and is not set back when the sending fails.
  f.instrument->FailNextRequest(0x03);
  PressOK();
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("Rename Error!", f.alerts.Requests()[0].message);
  EXPECT_EQ("Lost Kit", StoredName(RenameBrowser::kKindDrumKit, 9));
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(RenameBrowserTest, WithoutTheInstrumentTheCommandFails) {
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindExtControl, 2));
  // The connection goes while the dialog is open; OK still answers with the alert instead of doing
  // nothing.
  Synth().Disconnect();
  PressOK();
  ASSERT_EQ(1u, f.alerts.Requests().size());
  EXPECT_EQ("Rename Error!", f.alerts.Requests()[0].message);
}

TEST_F(RenameBrowserTest, ASecondOKAndCancelChangeNothing) {
  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 2));
  TypeName("Twice");
  size_t first = f.Mark();
  PressOK();
  // No tick lies between the presses, so the page is still there to be clicked; one message in the
  // trace shows that the second press ran no command.
  PressOK();  // detached and disabled: nothing
  EXPECT_EQ(1u, Since(first).size());
  Tick();
  EXPECT_FALSE(host.IsOpen());

  ASSERT_NE(nullptr, OpenRename(RenameBrowser::kKindDrumKit, 2));
  TypeName("Not Kept");
  first = f.Mark();
  // The name stored in the first half, "Twice", is the one Cancel has to leave in place.
  host.ClickControl(Dialog()->GetControlById(RenameBrowser::kIdCancel, 0));
  Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ("Twice", StoredName(RenameBrowser::kKindDrumKit, 2));
  EXPECT_EQ(Trace{}, Since(first));
}

}  // namespace

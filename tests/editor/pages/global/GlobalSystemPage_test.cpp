// The Global tab's system page over the real remote-instrument object: its
// controls bound where the page's layout puts them, the master-tune label,
// edits that stay in the editor, the dump switch and the utility menu.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/Z52407GlobalSystemLayer.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/RemoteSynthLayout.h"
#include "model/XEUtils.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/gui/SnapshotCheck.h"
#include "tests/support/TestTime.h"

#include <optional>
#include <typeinfo>

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;

// Each kind stands for one control class that IsKind tests for. A kind added here needs its own
// case there, or its rows fail with the false at the end of that function.
enum class K { kBar, kList, kCheck, kValue };

// The group corners with the heading strip 797 pixels wide (a quarter 199,
// a half 398).
// The Basic group's controls stand right of the master-tune caption (115
// pixels in the editor's font), at 126.
constexpr int kBasicX = 9, kArpX = 238, kPrefX = 427, kProtectX = 641, kTopY = 25;
// Corners of the lower row. With them the "Foot SW Function" selector is expected at 9 + 120 = 129
// across and 228 + 49 = 277 down.
constexpr int kFootX = 9, kArpCtlX = 337, kLowY = 228;

// One row of the layout table: a parameter of the global section, the control expected for it and
// the caption beside it. Both positions are measured from the page, not from the group.
struct SSystemBound {
  uint32_t id;
  K kind;
  int x, y;           // on the page
  const char* label;  // its caption, at (lx, ly) on the page
  int lx, ly;
};

// Positions are written as group corner plus offset, so moving a group means changing one
// constant. Master Tune's bar, for example, is at 9 + 126 = 135 and 25 + 29 = 54. Its caption
// holds the tuning, so that row matches only while the setting is 0.
const SSystemBound kSystemBindings[] = {
    {0x80000100, K::kBar, kBasicX + 126, kTopY + 29, "Master Tune [440.00Hz]", kBasicX + 10, kTopY + 29},
    {0x80000101, K::kBar, kBasicX + 126, kTopY + 49, "Key Transpose", kBasicX + 10, kTopY + 49},
    {0x80000102, K::kList, kBasicX + 126, kTopY + 69, "Velocity Curve", kBasicX + 10, kTopY + 69},
    {0x80000103, K::kList, kBasicX + 126, kTopY + 89, "AfterTouch Curve", kBasicX + 10, kTopY + 89},
    {0x80000109, K::kCheck, kArpX + 10, kTopY + 29, "All ARP Off", kArpX + 28, kTopY + 29},
    {0x80000107, K::kCheck, kArpX + 10, kTopY + 89, "Program", kArpX + 28, kTopY + 89},
    {0x80000108, K::kCheck, kArpX + 10, kTopY + 109, "Combination", kArpX + 28, kTopY + 109},
    {0x80000200, K::kList, kPrefX + 106, kTopY + 29, "Bank Map", kPrefX + 10, kTopY + 29},
    {0x8000010e, K::kList, kPrefX + 106, kTopY + 49, "Scroll Text", kPrefX + 10, kTopY + 49},
    {0x80001602, K::kList, kPrefX + 106, kTopY + 69, "Init Song Setup", kPrefX + 10, kTopY + 69},
    {0x80000205, K::kCheck, kProtectX + 10, kTopY + 29, "Program", kProtectX + 28, kTopY + 29},
    {0x80000206, K::kCheck, kProtectX + 10, kTopY + 49, "Combination", kProtectX + 28, kTopY + 49},
    {0x80000209, K::kCheck, kProtectX + 10, kTopY + 69, "Song", kProtectX + 28, kTopY + 69},
    {0x80000207, K::kCheck, kProtectX + 10, kTopY + 89, "Drum Kit", kProtectX + 28, kTopY + 89},
    {0x80000208, K::kCheck, kProtectX + 10, kTopY + 109, "ARP User Pattern", kProtectX + 28, kTopY + 109},
    {0x8000010b, K::kList, kFootX + 120, kLowY + 29, "Type SW/Pedal", kFootX + 10, kLowY + 29},
    {0x8000010c, K::kValue, kFootX + 120, kLowY + 49, "Foot SW Function", kFootX + 10, kLowY + 49},
    {0x8000010d, K::kValue, kFootX + 120, kLowY + 69, "Foot Pedal Function", kFootX + 10, kLowY + 69},
    {0x80000104, K::kList, kFootX + 120, kLowY + 89, "Damper/SW Polarity", kFootX + 10, kLowY + 89},
    {0x8000051d, K::kValue, kArpCtlX + 110, kLowY + 29, "- ARP ON/OFF", kArpCtlX + 40, kLowY + 29},
    {0x8000051e, K::kValue, kArpCtlX + 110, kLowY + 49, "- LATCH", kArpCtlX + 40, kLowY + 49},
    {0x8000051f, K::kValue, kArpCtlX + 110, kLowY + 69, "Knob1 - Gate", kArpCtlX + 10, kLowY + 69},
    {0x80000520, K::kValue, kArpCtlX + 110, kLowY + 89, "Knob2 - Velocity", kArpCtlX + 10, kLowY + 89},
    {0x80000521, K::kValue, kArpCtlX + 110, kLowY + 109, "Knob3 - Swing", kArpCtlX + 10, kLowY + 109},
};

// The casts accept derived classes too and turn a null control into false. The check-box case
// dereferences the pointer, so callers must rule out null first, as the binding test does.
bool IsKind(const CHfcControl* control, K kind) {
  switch (kind) {
    case K::kBar: return dynamic_cast<const CXBCtrlHorizontalValueBar*>(control) != nullptr;
    case K::kList: return dynamic_cast<const XEDropdownList*>(control) != nullptr;
    // The exact type is wanted here: a dynamic_cast would also accept any class derived from the
    // plain switch.
    case K::kCheck: return typeid(*control) == typeid(CHfcCtrlSwitch);
    case K::kValue: return dynamic_cast<const XESoundSelector*>(control) != nullptr;
  }
  return false;
}

// Shows the system page before each test and gives the tests the dump switch and a count of the
// dumps sent.
class GlobalSystemPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    // The name is shared by the whole process. It is set before the base fixture starts, and the
    // dump test expects it as the title of the alert.
    XEUtils::mProductName = "Test Editor";
    GlobalPageTest::SetUp();
    page = ShowPage<Z52407GlobalSystemLayer>(kSystem);
    // A fatal failure in SetUp keeps the test body from running, so the tests use the page without
    // checking it again.
    ASSERT_NE(nullptr, page);
  }
  void TearDown() override {
    GlobalPageTest::TearDown();
    // Cleared only after the base fixture is down, so that the name does not carry over into a
    // later test.
    XEUtils::mProductName.clear();
  }
  CHfcControl* DumpSwitch() { return page->GetControlById(GlobalPageLayerBase::kDumpSwitchId, 0); }
  // The global dumps the instrument received since the mark.
  size_t GlobalDumpsSince(size_t mark) {
    size_t dumps = 0;
    // rfind with position 0 matches only at the start of the step, and the comparison adds 1 or 0
    // to the count.
    for (const std::string& step : f.TraceSince(mark)) dumps += step.rfind("Dump ", 0) == 0;
    return dumps;
  }

  // Found by ShowPage in SetUp; the fixture only points to it and does not delete it.
  Z52407GlobalSystemLayer* page = nullptr;
};

TEST_F(GlobalSystemPageTest, EveryParameterIsBoundWhereTheLayoutPutsItWithItsCaption) {
  for (const SSystemBound& b : kSystemBindings) {
    SCOPED_TRACE(b.label);
    CHfcControl* control = page->GetControlById(static_cast<int>(b.id), 0);
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(IsKind(control, b.kind));
    EXPECT_EQ(At(control), std::make_pair(b.x, b.y));
    const SParamIdInfo bound = page->GetParameterIdByControl(control);
    EXPECT_EQ(bound.section, f.synth->GetGlobal());
    EXPECT_EQ(bound.paramId, static_cast<int>(b.id));
    // The control must show what the section holds at this moment, whatever that is, so the table
    // needs no starting values.
    EXPECT_EQ(control->GetIntValue(), GlobalValue(b.id));
    EXPECT_TRUE(HasLabel(page, b.label, b.lx, b.ly));
  }
  // Group headings lie 10 right and 9 down from their group's corner: "ARP" is at 238 + 10 = 248
  // and 25 + 9 = 34. Only the first entry spells out std::tuple; the list takes its element type
  // from it.
  for (const auto& [text, x, y] : {std::tuple{"Basic Setup", 14, 10}, {"Controllers", 14, 213}, {"Basic", 19, 34},
                                   {"ARP", 248, 34}, {"System Preference", 437, 34}, {"Memory Protect", 651, 34},
                                   {"Foot Switch & Pedal / Damper", 19, 237}, {"ARP Controllers", 347, 237},
                                   {"Load ARP when changing:", 248, 94}, {"SW", 347, 257}, {"SW", 347, 277}}) {
    EXPECT_TRUE(HasLabel(page, text, x, y)) << text;
  }
  // The ninth group holds nothing; it fills the row to the right.
  ASSERT_NE(nullptr, page->GetContainerByIndex(8));
  EXPECT_EQ(572, page->GetContainerByIndex(8)->mX);
  EXPECT_EQ(nullptr, page->GetContainerByIndex(9));
}

TEST_F(GlobalSystemPageTest, TheLowerGroupsListTheirOwnControlsAndTheUpperOnesNone) {
  // Captions count as well as controls. The foot group has 4 x 2 = 8; in the ARP controllers the
  // two switch rows add a "SW" label, so 2 x 3 + 3 x 2 = 12. A zero does not mean an empty group:
  // the upper groups' controls are still found through the page.
  const size_t listed[] = {0, 0, 0, 0, 0, 0, 8, 12, 0};  // four rows of two; two rows of three, three of two
  for (int i = 0; i < 9; ++i) EXPECT_EQ(listed[i], page->GetContainerByIndex(i)->mControls.size()) << i;
}

TEST_F(GlobalSystemPageTest, TheMasterTuneLabelShowsTheTuningReferenceOfEachSetting) {
  const struct {
    int cents;
    const char* text;
  } cases[] = {{-50, "Master Tune [427.47Hz]"}, {-1, "Master Tune [439.75Hz]"}, {0, "Master Tune [440.00Hz]"},
               {1, "Master Tune [440.25Hz]"},   {50, "Master Tune [452.89Hz]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cents);
    f.synth->GetGlobal()->PutParamI(GlobalSystemLayer::kMasterTuneId, c.cents);
    // The setting is changed in the section, not through the control, so the page gets a tick to
    // follow before label and bar are read.
    Tick();
    EXPECT_EQ(TextOf(page, GlobalSystemLayer::kMasterTuneLabelId), c.text);
    EXPECT_EQ(page->GetControlById(GlobalSystemLayer::kMasterTuneId, 0)->GetIntValue(), c.cents);
  }
  // Settings past the table read its ends.
  EXPECT_EQ(GlobalSystemLayer::MasterTuneText(-51), "Master Tune [427.47Hz]");
  // Called directly, without the section or the page, so only the text function's own limits are
  // tested.
  EXPECT_EQ(GlobalSystemLayer::MasterTuneText(51), "Master Tune [452.89Hz]");
}

TEST_F(GlobalSystemPageTest, AnEditChangesTheEditorsCopyAndSendsNothing) {
  // One mark covers both loops, so the empty trace at the end speaks for the accepted clicks and
  // the ignored ones alike.
  const size_t mark = f.Mark();
  for (uint32_t id : {0x80000205u, 0x80000207u}) {
    const int before = GlobalValue(id);
    Click(page->GetControlById(static_cast<int>(id), 0));
    // These settings are 0 or 1, so 1 - before is the other state whichever one the test starts
    // from.
    EXPECT_EQ(GlobalValue(id), 1 - before) << id;
  }
  // The settings the editor shows but never changes ignore the click.
  for (uint32_t id : {0x80000109u, 0x80000107u, 0x80000108u}) {
    const int before = GlobalValue(id);
    CHfcControl* box = page->GetControlById(static_cast<int>(id), 0);
    EXPECT_FALSE(box->mEnabled);
    Click(box);
    EXPECT_EQ(GlobalValue(id), before) << id;
  }
  EXPECT_EQ(f.TraceSince(mark), Strings{});
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(GlobalSystemPageTest, TheDumpSwitchAsksOnItsPressAndSendsTheWholeGlobalDataOnOKOnly) {
  CHfcControl* dump = DumpSwitch();
  ASSERT_NE(nullptr, dump);
  EXPECT_EQ(At(dump), std::make_pair(698, 6));
  // A push button: the normal and the pressed look, 20 pixels high each.
  EXPECT_EQ(2, static_cast<CHfcCtrlSwitch*>(dump)->GetRows());
  EXPECT_EQ(20, dump->GetHeight());

  // Cancel: nothing leaves.
  size_t mark = f.Mark();
  // The answer is queued before the click because the question comes up during it. Here 2 is
  // Cancel and 1 is OK.
  f.alerts.QueueAnswer(2);
  Click(dump);
  // Boxes gives only the messages since it was last read: the check after the OK round again
  // expects a single question, not two.
  EXPECT_EQ(Boxes(), Strings{"Dump Global Setting"});
  EXPECT_EQ(f.TraceSince(mark), Strings{});

  // OK, with the editor's copy changed: one dump at the press, none at the
  // release, and the instrument then holds the editor's 8,392 bytes.
  f.synth->GetGlobal()->PutParamI(GlobalSystemLayer::kMasterTuneId, 17);
  // A new mark after the edit, so that the count covers only what the press, the hold and the
  // release send.
  mark = f.Mark();
  f.alerts.QueueAnswer(1);
  // Press and release are separate here, where Click would hide which of them sends the dump. The
  // ticks in between show that holding the switch does not send it again.
  Press(dump);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(1u, GlobalDumpsSince(mark));
  EXPECT_TRUE(static_cast<CHfcCtrlSwitch*>(dump)->IsPressed()) << "held, it shows its pressed frame";
  Release(dump);
  Tick();
  // Still counted from the mark before the press, so a second dump at the release would make this
  // 2.
  EXPECT_EQ(1u, GlobalDumpsSince(mark));
  EXPECT_FALSE(static_cast<CHfcCtrlSwitch*>(dump)->IsPressed());
  EXPECT_EQ(Boxes(), Strings{"Dump Global Setting"});
  using namespace Z52407::layout;
  ASSERT_EQ(8392u, kGlobalSize);
  // Compares the instrument's memory with the editor's image over the same range. The tuning of 17
  // set above gives the dump an edit to carry over.
  EXPECT_EQ(f.instrument->ReadImage(kGlobalOffset, kGlobalSize),
            std::vector<uint8_t>(f.synth->Image().At(kGlobalOffset), f.synth->Image().At(kGlobalOffset) + kGlobalSize));
  EXPECT_EQ(f.alerts.Requests().back().title, "Test Editor");
}

// Both failures start with OK at the question, so each round leaves two messages: the question,
// then the error. A time-out adds its own line to the error text.
TEST_F(GlobalSystemPageTest, ADumpTheInstrumentRefusesOrNeverAnswersIsReported) {
  f.alerts.QueueAnswer(1);
  f.instrument->FailNextRequest(0x03);
  Click(DumpSwitch());
  EXPECT_EQ(Boxes(), (Strings{"Dump Global Setting", "Dump Global Setting Error"}));
  EXPECT_EQ(f.alerts.Requests().back().kind, platform::EAlertKind::kStop);

  f.alerts.QueueAnswer(1);
  f.instrument->SetSilent(true);
  {
    // Kept in a block of its own so that it acts only around the one click that has to end in a
    // time-out.
    testsupport::CPassingTimeouts passing(f.testTime->Clock());
    Click(DumpSwitch());
  }
  // The instrument answers again before the fixture is taken down.
  f.instrument->SetSilent(false);
  EXPECT_EQ(Boxes(), (Strings{"Dump Global Setting", "Dump Global Setting Error\nTimeOut"}));
}

// Separators count as entries: ten commands and four "-" make the fourteen. An item's index in the
// menu therefore includes the separators above it.
TEST_F(GlobalSystemPageTest, TheUtilityMenuOffersTheFourteenEntriesInOrder) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Write Global Setting", "-", "Reset Controller MIDI Assign", "-", "Load...", "Save...",
                            "-", "Import...", "Export...", "-", "Receive All", "Transmit All", "Receive Global Data",
                            "Transmit Global Data"}));
}

}  // namespace
}  // namespace globalpagetest

// The page as the user sees it: compared with its stored picture (written
// anew with PV_UPDATE_GUI_SNAPSHOTS=1, on purpose only), its text readable
// wherever it is not shown inactive, and every caption whole.
namespace globalpagetest {
namespace {

// The tuning is moved off 0 first, so the picture shows a caption and a bar that followed a
// setting. The ticks let the page catch up before the snapshot.
TEST_F(GlobalSystemPageTest, ThePageAsTheUserSeesIt) {
  f.synth->GetGlobal()->PutParamI(GlobalSystemLayer::kMasterTuneId, 12);
  for (int i = 0; i < 3; ++i) Tick();
  guitest::ExpectMatchesReference(host.Snapshot(), testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight, PV_PAGES_REFERENCE_DIR "/system_page.png",
                                  [](int, int) { return false; });
  // A point counts as active only if it is so in both the main window and the page; text elsewhere
  // may be dimmed.
  texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                              [this](int x, int y) {
                                return texttest::ActiveArea(&main, x, y) && texttest::ActiveArea(page, x, y);
                              });
  texttest::ExpectTextsFit(page);
}

}  // namespace
}  // namespace globalpagetest

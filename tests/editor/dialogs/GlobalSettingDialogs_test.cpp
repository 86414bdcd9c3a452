// The scale copy and controller-assignment reset dialogs against the
// simulated instrument: which choices each offers when, what lands in the
// global settings and what is sent.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/GlobalSettingDialogs.h"

#include <functional>

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

// The two regions adjoin: four octave scales of 12 bytes fill 5136 to 5183, and the 128 bytes of
// the all-notes scale start at 5184.
constexpr uint32_t kOctaveScales = 5136, kAllNotesScale = 5184;
// The value does not fit a positive int32_t, so the cast makes it negative; adding 0 to 4 then
// addresses the five assignments in turn, 0x8000051D to 0x80000521.
constexpr int32_t kAssign = static_cast<int32_t>(0x8000051Du);

class GlobalSettingDialogsTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // 48 bytes cover the four octave scales and stop just short of the all-notes scale.
    Fill(Synth().Image().At(kGlobalOffset + kOctaveScales), 48, 3);
  }

public:
  // Public because the check functions reach these readers through a reference to the fixture,
  // which a test derived from it may not do with protected members. Scale 2, for example, is read
  // from 5136 + 24 = 5160.
  Bytes Octave(int scale) { return Image(kGlobalOffset + kOctaveScales + static_cast<uint32_t>(scale) * 12, 12); }
  Bytes AllNotes() { return Image(kGlobalOffset + kAllNotesScale, 128); }
  Bytes Global() { return Image(kGlobalOffset, kGlobalSize); }
};

TEST_F(GlobalSettingDialogsTest, CopyScaleOpensWithoutKeyOrStretch) {
  ASSERT_NE(nullptr, Open(new CopyScaleBrowser(f.synth.get(), "Copy Scale")));
  EXPECT_EQ(14u, Items(CopyScaleBrowser::kIdFrom).size());
  EXPECT_EQ("Stretch", Items(CopyScaleBrowser::kIdFrom)[9]);
  EXPECT_EQ(12u, Items(CopyScaleBrowser::kIdKey).size());
  EXPECT_EQ("User All Notes Scale", Items(CopyScaleBrowser::kIdTo).back());
  EXPECT_FALSE(Control(CopyScaleBrowser::kIdKey)->mEnabled);
  std::vector<bool> enabled = MenuEnabled(CopyScaleBrowser::kIdFrom);
  // Stops the test here on a short list, since entry 9 is indexed directly below.
  ASSERT_EQ(14u, enabled.size());
  for (size_t i = 0; i < enabled.size(); ++i) EXPECT_EQ(i != 9, enabled[i]) << i;
  Choose(CopyScaleBrowser::kIdTo, 4);
  EXPECT_TRUE(MenuEnabled(CopyScaleBrowser::kIdFrom)[9]) << "into the all-notes scale";
  Choose(CopyScaleBrowser::kIdFrom, 2);
  EXPECT_TRUE(Control(CopyScaleBrowser::kIdKey)->mEnabled) << "a pure scale takes a key";
  Choose(CopyScaleBrowser::kIdKey, 5);
  Choose(CopyScaleBrowser::kIdFrom, 3);
  EXPECT_FALSE(Control(CopyScaleBrowser::kIdKey)->mEnabled);
  EXPECT_EQ(5, Value(CopyScaleBrowser::kIdKey)) << "the key is kept";
}

TEST_F(GlobalSettingDialogsTest, CopyScaleWritesTheUserScaleAndSendsNothing) {
  struct {
    const char* what;
    int from, key, to;
    // Takes the fixture as an argument because the table's lambdas capture nothing; the bytes are
    // the global settings just before OK.
    std::function<void(GlobalSettingDialogsTest&, const Bytes&)> check;
  } const cases[] = {
      {"user scale 02 onto itself", 12, 0, 2, [](GlobalSettingDialogsTest& t, const Bytes& before) {
         EXPECT_EQ(before, t.Global());
       }},
      {"user scale 02 into user scale 00", 12, 0, 0, [](GlobalSettingDialogsTest& t, const Bytes&) {
         EXPECT_EQ(t.Octave(2), t.Octave(0));
       }},
      {"Pure Minor in A into user scale 03", 2, 9, 3, [](GlobalSettingDialogsTest& t, const Bytes&) {
         Bytes expected;
         for (int i = 0; i < 12; ++i) {
           // Key 9 is A, counted in semitones from C. The product is taken before the division so
           // that small differences survive integer arithmetic, and a negative result is stored as
           // its two's complement byte, -12 as 244.
           expected.push_back(static_cast<uint8_t>(
               (XEUtils::CopyScale_GetMinor(i) - XEUtils::CopyScale_GetMinorOffset(9)) * 128 / 330));
         }
         EXPECT_EQ(expected, t.Octave(3));
       }},
      {"Stretch into the all-notes scale", 9, 0, 4, [](GlobalSettingDialogsTest& t, const Bytes&) {
         const auto* table = reinterpret_cast<const uint8_t*>(XEUtils::CopyScale_GetStretchTable());
         EXPECT_EQ(Bytes(table, table + 128), t.AllNotes());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, Open(new CopyScaleBrowser(f.synth.get(), "Copy Scale")));
    // The destination goes first because Stretch is selectable only while the all-notes scale, 4,
    // is the destination.
    Choose(CopyScaleBrowser::kIdTo, c.to);
    Choose(CopyScaleBrowser::kIdFrom, c.from);
    if (Control(CopyScaleBrowser::kIdKey)->mEnabled) Choose(CopyScaleBrowser::kIdKey, c.key);
    const Bytes before = Global();
    const size_t first = f.Mark();
    PressOK();
    EXPECT_EQ(Messages{}, Sent(first)) << "the command keeps the change in the editor";
    c.check(*this, before);
    EXPECT_TRUE(Alerts().empty());
    // The page goes on the tick after OK, which clears the way for the next case's dialog.
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

// Stretch stays chosen when an octave scale becomes the destination: OK says
// so instead of closing as if it had copied.
TEST_F(GlobalSettingDialogsTest, StretchIntoAnOctaveScaleShowsTheFailureBox) {
  ASSERT_NE(nullptr, Open(new CopyScaleBrowser(f.synth.get(), "Copy Scale")));
  Choose(CopyScaleBrowser::kIdTo, 4);
  Choose(CopyScaleBrowser::kIdFrom, 9);
  Choose(CopyScaleBrowser::kIdTo, 1);
  EXPECT_EQ(9, Value(CopyScaleBrowser::kIdFrom)) << "still chosen";
  EXPECT_FALSE(MenuEnabled(CopyScaleBrowser::kIdFrom)[9]);
  // Taken after the choices, so the comparison below covers OK alone and shows that the refusal
  // wrote nothing.
  const Bytes before = Global();
  PressOK();
  EXPECT_EQ(Messages{"Copy Scale Error!"}, Alerts());
  EXPECT_EQ(platform::EAlertKind::kStop, f.alerts.Requests().back().kind);
  EXPECT_EQ(before, Global());
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(GlobalSettingDialogsTest, ResetControllerAssignmentsPutsEachOfTheFive) {
  struct {
    // Choice 1 runs before choice 0, so All Off has to replace the defaults just written, 14 with
    // -1 in the first assignment.
    int choice;
    std::vector<int32_t> values;
  } const cases[] = {{1, {14, 31, 22, 23, 24}}, {0, {-1, -1, -1, -1, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ASSERT_NE(nullptr, Open(new ResetCCAsgnBrowser(f.synth.get(), "Reset Controller MIDI Assign")));
    EXPECT_EQ((std::vector<std::string>{"All Off", "Default Setting"}), Items(ResetCCAsgnBrowser::kIdChoice));
    Choose(ResetCCAsgnBrowser::kIdChoice, c.choice);
    PressOK();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(c.values[static_cast<size_t>(i)], Synth().GetGlobal()->GetParamI(kAssign + i)) << i;
    }
    EXPECT_TRUE(Alerts().empty());
    Tick();
  }
}

}  // namespace

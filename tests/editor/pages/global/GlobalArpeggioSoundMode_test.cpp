// The arpeggio pattern editor's switches that depend on the sound the
// instrument plays: a program has one arpeggiator and no latch, so the A/B
// switch and the Latch check are moved out of sight (the A/B switch
// disabled and its caption hidden, the Latch caption greyed); a combination
// or a song shows all four at their places. The page follows the sound mode
// whenever the Global tab is entered from another mode, and a page made anew
// (the editor closed and opened again) starts from the mode of the moment.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/pages/global/GlobalArpeggioPatternLayer.h"

#include <utility>

namespace globalpagetest {
namespace {

using Page = GlobalArpeggioPatternLayer;

constexpr int kOutOfSight = 1000;
constexpr int kLatchCheckId = 0x60000 + 0x5407;
// Where the layout puts them on the page: the switches' panel starts at
// three quarters of the 797-pixel heading strip (398 + 199) past 9.
constexpr std::pair<int, int> kArpSelectHome{119, 34};
constexpr std::pair<int, int> kLatchHome{616, 88};

class GlobalArpeggioSoundModeTest : public GlobalPageTest {
protected:
  // The instrument plays a sound of the mode, then the user goes to the
  // Global tab's arpeggio editor.
  Page* EditorAfter(eMode soundMode) {
    InstrumentSelects(soundMode);
    InstrumentSelects(eModeGlobal);
    Page* page = ShowPage<Page>(kArpPattern);
    Tick();
    return page;
  }

  // The "Latch" caption of the page.
  static CHfcControl* LatchLabel(Page* page) {
    std::vector<CHfcControl*> controls;
    page->GetControlVec(controls);
    for (CHfcControl* control : controls) {
      auto* label = dynamic_cast<XEStaticText*>(control);
      if (label && std::string("Latch") == static_cast<const char*>(label->GetPtrValue())) return label;
    }
    return nullptr;
  }

  static void ExpectSwitchesFor(Page* page, bool program) {
    ASSERT_NE(nullptr, page);
    CHfcControl* arpSelect = page->GetControlById(Page::kArpSelect, 0);
    CHfcControl* arpSelectLabel = page->GetControlById(Page::kArpSelectLabelId, 0);
    CHfcControl* latch = page->GetControlById(kLatchCheckId, 0);
    CHfcControl* latchLabel = LatchLabel(page);
    ASSERT_TRUE(arpSelect && arpSelectLabel && latch && latchLabel);
    const int away = program ? kOutOfSight : 0;
    EXPECT_EQ(At(arpSelect), std::make_pair(kArpSelectHome.first + away, kArpSelectHome.second + away));
    EXPECT_EQ(arpSelect->mEnabled, !program);
    EXPECT_EQ(arpSelectLabel->mVisible, !program);
    EXPECT_EQ(At(latch), std::make_pair(kLatchHome.first + away, kLatchHome.second + away));
    EXPECT_TRUE(latchLabel->mVisible);
    EXPECT_EQ(latchLabel->mEnabled, !program);
    if (!program) {
      EXPECT_TRUE(latch->mEnabled);
      EXPECT_TRUE(latch->mVisible);
    }
  }
};

struct SModeCase {
  eMode soundMode;
  bool program;
};
// Each mode after the one before it: every change of side, and a mode
// entered again from its own side.
constexpr SModeCase kModeCases[] = {{eModeProgPlay, true},  {eModeCombiPlay, false}, {eModeProgEdit, true},
                                    {eModeProgPlay, true},  {eModeMulti, false},     {eModeCombiEdit, false},
                                    {eModeProgEdit, true}};

TEST_F(GlobalArpeggioSoundModeTest, TheSwitchesFollowTheSoundModeTheGlobalTabIsEnteredFrom) {
  for (const SModeCase& c : kModeCases) {
    SCOPED_TRACE(testing::Message() << "sound mode " << static_cast<int>(c.soundMode));
    ExpectSwitchesFor(EditorAfter(c.soundMode), c.program);
  }
}

TEST_F(GlobalArpeggioSoundModeTest, AReopenedEditorStartsFromTheSoundModeOfTheMoment) {
  const std::pair<eMode, eMode> changes[] = {{eModeCombiPlay, eModeProgPlay}, {eModeProgEdit, eModeCombiEdit},
                                             {eModeProgPlay, eModeMulti},     {eModeMulti, eModeProgEdit}};
  for (const auto& [before, after] : changes) {
    SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(before) << " to " << static_cast<int>(after));
    ExpectSwitchesFor(EditorAfter(before), before == eModeProgPlay || before == eModeProgEdit);
    // The editor is closed; the instrument plays another kind of sound and
    // goes back to its Global mode; the editor opens there.
    main.Destroy();
    InstrumentSelects(after);
    InstrumentSelects(eModeGlobal);
    ASSERT_TRUE(main.Create(&host.window));
    main.Show(false);
    Tick();
    Page* page = ShowPage<Page>(kArpPattern);
    Tick();
    ExpectSwitchesFor(page, after == eModeProgPlay || after == eModeProgEdit);
  }
}

}  // namespace
}  // namespace globalpagetest

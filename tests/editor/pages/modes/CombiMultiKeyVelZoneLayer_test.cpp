// The key and velocity zone pages of the Combination and SEQ tabs over the
// simulated instrument: every field, list and bar bound to its timbre's
// zone, edits through lists, bars and typed text trimmed so that a zone
// stays whole, notes played on the instrument typed into the field being
// edited, and the utility menu.

#include "editor/controls/ResourceManager.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "editor/pages/modes/CombiMultiKeyVelZoneLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <string>
#include <vector>

namespace modestest {
namespace {

using Main = Z52407BackgroundLayer;
using ZonePageClass = CombiMultiKeyVelZoneLayer;

constexpr int kZonePage = 3;

struct SZonePageCase {
  const char* name;
  eMode mode;
  int gui;
  int base;  // timbre 1's first id
};

class KeyVelZonePageTest : public ModesPageTest, public ::testing::WithParamInterface<SZonePageCase> {
protected:
  void SetUp() override {
    ModesPageTest::SetUp();
    InstrumentSelects(GetParam().mode);
    ClickTabPage(GetParam().gui, kZonePage);
    Tick();
    ASSERT_NE(nullptr, ZonePage());
    ASSERT_TRUE(ZonePage()->IsVisible());
  }

  ZonePageClass* ZonePage() { return dynamic_cast<ZonePageClass*>(main.GetModeTab(GetParam().gui)->GetTabPageLayer(kZonePage)); }
  int Id(int t, int offset) const { return GetParam().base + 0x100 * t + offset; }
  CHfcControl* Control(int t, int offset) { return ZonePage()->GetControlById(Id(t, offset), 0); }
  CHfcCtrlCharEditText* Field(int t, int offset) { return dynamic_cast<CHfcCtrlCharEditText*>(Control(t, offset)); }
  std::string FieldText(int t, int offset) { return static_cast<const char*>(Field(t, offset)->GetPtrValue()); }
  int Stored(int t, int offset) { return InstrumentValue(GetParam().mode, Id(t, offset)); }

  // The instrument's panel sets a value; the editor has it afterwards,
  // and no message of the panel is still on its way.
  void Sets(int id, int value) {
    if (EditorValue(GetParam().mode, id) == value) PanelSets(GetParam().mode, id, value == 1 ? 2 : 1);
    PanelSets(GetParam().mode, id, value);
  }
  // The zone of timbre t as the instrument's panel sets it.
  void Zone(int t, int top, int bottom, int topSlope, int bottomSlope, int first = ZonePageClass::kTopKey) {
    Sets(Id(t, first + 1), 0);
    Sets(Id(t, first + 2), 0);
    Sets(Id(t, first), top);
    Sets(Id(t, first + 3), bottom);
    Sets(Id(t, first + 1), topSlope);
    Sets(Id(t, first + 2), bottomSlope);
  }
  void EditField(int t, int offset) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(Field(t, offset), 10, 5, &x, &y);
    host.DoubleClick(x, y);
    ASSERT_TRUE(Field(t, offset)->IsEditing());
  }
  void Confirm() {
    host.Key(13, platform::kHostKeyReturn);
    Tick();
  }
  void TypeInto(int t, int offset, const std::string& text) {
    EditField(t, offset);
    host.Type(text);
    Confirm();
  }
  // Drags the bar's handle at value `from` to value `to`, or by `pixels`
  // past it.
  void Drag(Z63ZoneSlopeBar* bar, int from, int to, int pixels = 0) {
    int x = 0, y = 0, x2 = 0, unused = 0;
    const int half = (bar->ValueToPixel(bar->GetMinIntValue() + 1) - bar->ValueToPixel(bar->GetMinIntValue())) / 2;
    testsupport::CBrowserPageHost::WindowPoint(bar, bar->GetBarX() + bar->ValueToPixel(from) + half, 2, &x, &y);
    testsupport::CBrowserPageHost::WindowPoint(bar, bar->GetBarX() + bar->ValueToPixel(to) + half + pixels, 2, &x2,
                                               &unused);
    host.Press(x, y);
    for (int step = x; step != x2; step += x2 > x ? 1 : -1) {
      host.screen.Pointer({platform::EHostPointerEvent::kMoved, step, y, 0, 1, 1u});
    }
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, x2, y, 0, 1, 1u});
    host.Release(x2, y);
    Tick();
  }
};

TEST_P(KeyVelZonePageTest, EveryZoneControlIsBoundToItsTimbre) {
  ZonePageClass* page = ZonePage();
  const int offsets[] = {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33};
  for (int t = 0; t < 16; ++t) {
    EXPECT_EQ(GetParam().base + 0x100 * t, page->GetParamIdBase(t));
    for (int offset : offsets) {
      CHfcControl* control = Control(t, offset);
      ASSERT_NE(nullptr, control) << t << " " << offset;
      EXPECT_EQ(Id(t, offset), page->GetParameterIdByControl(control).paramId);
      EXPECT_TRUE(control->mVisible);
      // The fields of row 0 and 1 of each zone are typed, the slopes chosen.
      const bool typed = offset == 0x2C || offset == 0x2F || offset == 0x30 || offset == 0x33;
      EXPECT_EQ(typed, Field(t, offset) != nullptr) << offset;
    }
    // The headers are the first groups, one per timbre, framed only in SEQ.
    XEControlContainer* header = page->GetContainerByIndex(t);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(88 + 45 * t, header->mX);
    EXPECT_EQ(5, header->mY);
    EXPECT_EQ(GetParam().mode == eModeMulti, header->mFrame);
    ASSERT_EQ(16u, page->GetTrackIndicators().size());
    EXPECT_EQ(header->mControls.front(), reinterpret_cast<CHfcControl*>(page->GetTrackIndicators()[t]));
    ASSERT_NE(nullptr, page->KeyZoneBar(t));
    ASSERT_NE(nullptr, page->VelZoneBar(t));
    EXPECT_EQ(0, page->KeyZoneBar(t)->GetMinIntValue());
    EXPECT_EQ(127, page->KeyZoneBar(t)->GetMaxIntValue());
    EXPECT_EQ(1, page->VelZoneBar(t)->GetMinIntValue());
    EXPECT_EQ(127, page->VelZoneBar(t)->GetMaxIntValue());
    EXPECT_EQ(102 + 5 * t, page->KeyZoneBar(t)->mRect.top);
    EXPECT_EQ(293 + 5 * t, page->VelZoneBar(t)->mRect.top);
  }
}

TEST_P(KeyVelZonePageTest, AChosenSlopeIsTheWidestThatFits) {
  Zone(2, 96, 36, 0, 0);
  host.ChooseInMenus(15);  // 72 keys
  host.ClickControl(Control(2, ZonePageClass::kTopKeySlope));
  Tick();
  EXPECT_EQ(14, Stored(2, ZonePageClass::kTopKeySlope)) << "60 keys is all the room";
  EXPECT_EQ(14, EditorValue(GetParam().mode, Id(2, ZonePageClass::kTopKeySlope)));
}

TEST_P(KeyVelZonePageTest, ADraggedSlopeTakesTheNearestWidthTheNarrowerOnATie) {
  Zone(0, 96, 36, 4, 0);  // the upper slope starts at key 92
  Z63ZoneSlopeBar* bar = ZonePage()->KeyZoneBar(0);
  ASSERT_EQ(92, bar->GetSlopeMax());
  Drag(bar, 92, 80);
  EXPECT_EQ(9, Stored(0, ZonePageClass::kTopKeySlope)) << "16 keys: 18 is nearer than 12";
  EXPECT_EQ(96 - 18, bar->GetSlopeMax());
  Drag(bar, 78, 81);
  EXPECT_EQ(8, Stored(0, ZonePageClass::kTopKeySlope)) << "15 keys: 12 and 18 tie";
  EXPECT_EQ(96 - 12, bar->GetSlopeMax());
}

TEST_P(KeyVelZonePageTest, TypedKeysAreTrimmedAndReadAsNoteNames) {
  Zone(1, 60, 0, 0, 0);
  TypeInto(1, ZonePageClass::kBottomKey, "100");
  EXPECT_EQ(60, Stored(1, ZonePageClass::kBottomKey));
  Zone(1, 96, 30, 1, 2);
  TypeInto(1, ZonePageClass::kTopKey, "10");
  EXPECT_EQ(33, Stored(1, ZonePageClass::kTopKey));
  TypeInto(1, ZonePageClass::kTopKey, "C5");
  EXPECT_EQ(72, Stored(1, ZonePageClass::kTopKey));
  TypeInto(1, ZonePageClass::kTopKey, "64");
  EXPECT_EQ(64, Stored(1, ZonePageClass::kTopKey));
}

TEST_P(KeyVelZonePageTest, APlayedNoteFillsTheEditedFieldStoredOnlyWhenConfirmed) {
  Zone(3, 127, 0, 0, 0);
  const int before = EditorValue(GetParam().mode, Id(3, ZonePageClass::kTopKey));
  // No field is being edited: nothing changes.
  InstrumentPlays({0x90, 60, 100});
  EXPECT_EQ(before, EditorValue(GetParam().mode, Id(3, ZonePageClass::kTopKey)));

  EditField(3, ZonePageClass::kTopKey);
  InstrumentPlays({0x90, 60, 100});
  EXPECT_EQ("C4", std::string(static_cast<const char*>(Field(3, ZonePageClass::kTopKey)->GetPtrValue()), 2));
  // A release as a note-on of velocity 0, and a note-off, type nothing.
  InstrumentPlays({0x90, 62, 0});
  InstrumentPlays({0x80, 64, 64});
  EXPECT_EQ("C4", std::string(static_cast<const char*>(Field(3, ZonePageClass::kTopKey)->GetPtrValue()), 2));
  EXPECT_EQ(before, EditorValue(GetParam().mode, Id(3, ZonePageClass::kTopKey))) << "not stored before it is confirmed";
  Confirm();
  EXPECT_EQ(60, Stored(3, ZonePageClass::kTopKey));

  // A velocity field takes the velocity, and velocity 0 never reaches it.
  Zone(3, 127, 1, 0, 0, ZonePageClass::kTopVelocity);
  EditField(3, ZonePageClass::kBottomVelocity);
  InstrumentPlays({0x90, 60, 45});
  InstrumentPlays({0x90, 60, 0});
  Confirm();
  EXPECT_EQ(45, Stored(3, ZonePageClass::kBottomVelocity));
}

TEST_P(KeyVelZonePageTest, PanelChangesMoveBarsAndFields) {
  Zone(5, 96, 36, 4, 2);
  Z63ZoneSlopeBar* bar = ZonePage()->KeyZoneBar(5);
  EXPECT_EQ(96, bar->GetZoneMax());
  EXPECT_EQ(36, bar->GetZoneMin());
  EXPECT_EQ(92, bar->GetSlopeMax());
  EXPECT_EQ(38, bar->GetSlopeMin());
  EXPECT_EQ("C7", FieldText(5, ZonePageClass::kTopKey).substr(0, 2));
  Zone(5, 100, 20, 2, 3, ZonePageClass::kTopVelocity);
  Z63ZoneSlopeBar* velocity = ZonePage()->VelZoneBar(5);
  EXPECT_EQ(100, velocity->GetZoneMax());
  EXPECT_EQ(20, velocity->GetZoneMin());
  EXPECT_EQ(100 - 16, velocity->GetSlopeMax());
  EXPECT_EQ(20 + 24, velocity->GetSlopeMin());
}

TEST_P(KeyVelZonePageTest, VelocityBarsNeverGoBelowOne) {
  Zone(4, 127, 1, 0, 0, ZonePageClass::kTopVelocity);
  Z63ZoneSlopeBar* bar = ZonePage()->VelZoneBar(4);
  Drag(bar, 10, 10);
  EXPECT_GT(Stored(4, ZonePageClass::kBottomVelocity), 1);
  // Well past the bar's left end.
  Drag(bar, 10, 1, -30);
  EXPECT_EQ(1, Stored(4, ZonePageClass::kBottomVelocity));
  EXPECT_EQ(1, bar->GetZoneMin());
}

// SEQ: the header of the current track is framed, as the instrument moves
// it; the Combination frames none.
TEST_P(KeyVelZonePageTest, TheCurrentTracksHeaderIsFramedInSEQOnly) {
  ZonePageClass* page = ZonePage();
  if (GetParam().mode != eModeMulti) {
    for (int t = 0; t < 16; ++t) EXPECT_FALSE(page->GetContainerByIndex(t)->mFrame) << t;
    return;
  }
  PanelSets(eModeMulti, 0x1F00, 6);
  EXPECT_EQ(6, page->GetActiveContainerIndex());
  EXPECT_TRUE(page->GetContainerByIndex(6)->mActive);
  // A click on track 11's number makes it the current track.
  host.ClickControl(reinterpret_cast<CHfcControl*>(page->GetTrackIndicators()[10]));
  Tick();
  EXPECT_EQ(10, InstrumentValue(eModeMulti, 0x1F00));
  EXPECT_EQ(10, page->GetActiveContainerIndex());
}

// The window taken down and built again while the instrument goes on
// playing and changing zones: no notice reaches a page that is gone, and
// the new page hears the instrument.
TEST_P(KeyVelZonePageTest, NothingReachesAPageOfAWindowTakenDown) {
  ASSERT_TRUE(main.Destroy());
  InstrumentPlays({0x90, 60, 100});
  f.instrument->PanelParamChange(GetParam().mode, Id(0, ZonePageClass::kTopKey), 90);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return EditorValue(GetParam().mode, Id(0, ZonePageClass::kTopKey)) == 90; }));
  platform::RunPending();
  ASSERT_TRUE(main.Create(&host.window));
  main.Show(false);
  Tick();
  ClickTabPage(GetParam().gui, kZonePage);
  Tick();
  ASSERT_TRUE(ZonePage()->IsVisible());
  EXPECT_EQ(90, ZonePage()->KeyZoneBar(0)->GetZoneMax());
  EditField(1, ZonePageClass::kTopKey);
  InstrumentPlays({0x90, 67, 100});
  EXPECT_EQ("G4", FieldText(1, ZonePageClass::kTopKey).substr(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyVelZonePageTest,
                         ::testing::Values(SZonePageCase{"Combination", eModeCombiPlay, Main::kGUICombi, 0x500},
                                           SZonePageCase{"Multi", eModeMulti, Main::kGUISeq, 0x400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace modestest

namespace modestest {
namespace {

// The pictures the zone page lays out fit where it puts them: sixteen
// headers 45 apart, the keyboard under the last key bar and above the
// velocity rows, the scale under the last velocity bar inside its group.
TEST_F(ModesPageTest, ZonePagePicturesFitTheirPlaces) {
  auto size = [](const char* name) {
    CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(name);
    EXPECT_NE(nullptr, bmp) << name;
    return bmp ? std::pair{bmp->GetWidth(), bmp->GetHeight()} : std::pair{0, 0};
  };
  const auto header = size("Container_KeyZone_Timbre");
  EXPECT_LE(header.first, 45);
  EXPECT_LE(5 + header.second, 26) << "above the first key row";
  const auto keyboard = size("Image_Keyboard_Big");
  EXPECT_EQ(750, keyboard.first) << "as wide as the bars";
  EXPECT_LE(102 + 5 * 15 + 5, 183) << "under the last key bar";
  EXPECT_LE(183 + keyboard.second, 98 + 115) << "inside the key graph, above the velocity rows";
  const auto scale = size("Image_VelocityScale");
  EXPECT_EQ(750, scale.first);
  EXPECT_LE(373 + scale.second, 289 + 104);
  const auto strip = size("Tab_Low_Combi_TimbreParam");
  EXPECT_GE(strip.first, 5 * 76 + 4 * 5) << "five tabs";
  EXPECT_EQ(68, strip.second) << "two rows of 34";
  const auto sub = size("Background_SubTab_Middle");
  EXPECT_EQ(123 + 63 + 34 + sub.second, 123 + 400) << "from under the strip to the page's foot";
}

}  // namespace
}  // namespace modestest

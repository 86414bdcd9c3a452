// The Program tab's Basic page over the simulated instrument: what each
// control is bound to, the edits the user makes with each kind of control
// reaching the instrument, the instrument's panel moving the controls, the
// key zones kept in order and the OSC2 zone following the oscillator mode.

#include "tests/editor/pages/program/ProgPageFixture.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/UIFormUtils.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <set>
#include <string>

namespace {

using namespace progpagetest;

// The control classes the binding table tells apart; each has its own cast in IsKind.
enum class EKind { kSlideSwitch, kDropdown, kCheckBox, kTextEdit };

// Goes by the control's run-time class, so an object of a derived class passes as well, and a null
// control is of no kind.
bool IsKind(const CHfcControl* c, EKind kind) {
  switch (kind) {
    case EKind::kSlideSwitch:
      return dynamic_cast<const CHfcCtrlSlideSwitch*>(c) != nullptr;
    case EKind::kDropdown:
      return dynamic_cast<const XEDropdownList*>(c) != nullptr;
    case EKind::kCheckBox:
      return dynamic_cast<const CHfcCtrlSwitch*>(c) != nullptr;
    case EKind::kTextEdit:
      return dynamic_cast<const CHfcCtrlCharEditText*>(c) != nullptr;
  }
  // Reached only by a value outside the enumeration, since each named kind returns from the
  // switch.
  return false;
}

// The page under test with one helper for its zones. A zone is an index into kBottomKeyIds and
// kTopKeyIds, which give the parameter ids of its two ends.
class ProgBasicPage : public ProgOnePageTest<ProgBasicLayer, kBasicPage> {
protected:
  // A zone's keys, bottom first so that the pair is ordered on the way.
  void SetZone(int zone, int bottom, int top) {
    // The bottom key goes to 0 first because the old pair may lie above the new one: going from
    // 60-100 straight to 10-50, a top key of 50 would for a moment be below the old bottom key of
    // 60. By way of 0 the pairs are 0-100, 0-50 and 10-50, all in order.
    Put(page, eModeProgEdit, ProgBasicLayer::kBottomKeyIds[zone], 0);
    Put(page, eModeProgEdit, ProgBasicLayer::kTopKeyIds[zone], top);
    Put(page, eModeProgEdit, ProgBasicLayer::kBottomKeyIds[zone], bottom);
  }
};

TEST_F(ProgBasicPage, EachControlIsBoundToItsParameterOfTheEditBuffer) {
  const struct {
    int id;
    EKind kind;
  } rows[] = {
      {0x0, EKind::kSlideSwitch},                               // oscillator mode
      {0xF, EKind::kDropdown},    {0x10, EKind::kDropdown},     // scale type, key
      {0x11, EKind::kDropdown},                                 // random
      {0xC, EKind::kCheckBox},    {0x1, EKind::kCheckBox},      // half-damper, hold
      {0x12, EKind::kTextEdit},   {0x13, EKind::kTextEdit},     // OSC1 zone
      {0x14, EKind::kTextEdit},   {0x15, EKind::kTextEdit},     // OSC2 zone
      {0xD, EKind::kTextEdit},    {0xE, EKind::kTextEdit},      // hold zone
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << row.id);
    CHfcControl* control = Control(row.id);
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(IsKind(control, row.kind));
    // A binding is a section together with a parameter id, so both are compared: the right id in
    // another section would still be a wrong binding.
    const SParamIdInfo bound = page->GetParameterIdByControl(control);
    ASSERT_NE(nullptr, bound.section);
    EXPECT_EQ(Owner(page, eModeProgEdit, row.id), bound.section);
    EXPECT_EQ(row.id, bound.paramId);
  }
  // The zone bars follow the keys but are bound to nothing.
  for (int i = 0; i < ProgBasicLayer::kZoneCount; ++i) {
    CHfcControl* bar = Control(0x40000 + i);
    ASSERT_NE(nullptr, bar);
    EXPECT_NE(nullptr, dynamic_cast<Z63ZoneSlopeBar*>(bar));
    // A default-made SParamIdInfo is what the page returns for a control without a binding.
    EXPECT_EQ(SParamIdInfo{}, page->GetParameterIdByControl(bar));
  }
  // The id just after the last zone's bar, so the page has three bars and no fourth.
  EXPECT_EQ(nullptr, Control(0x40003));
}

// Walks the items of each sub-page's form and looks each parameter up in the sub-page's own mode.
// The first tab works on the program edit buffer, the other two on the play buffer, so an item is
// checked against the buffer its tab really uses.
TEST_F(ProgBasicPage, TheSubPagesComeFromTheirFormsInTheirModes) {
  const struct {
    int form;
    eMode mode;
  } tabs[] = {{1024, eModeProgEdit}, {1041, eModeProgPlay}, {1042, eModeProgPlay}};
  ASSERT_NE(nullptr, page->mSublevelTab);
  ASSERT_EQ(3, page->mSublevelTab->GetNumberOfPages());
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(testing::Message() << "tab " << t);
    CTabPageLayer* sub = page->mSublevelTab->GetTabPageLayer(t);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(tabs[t].mode, sub->GetTargetMode());
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(tabs[t].form);
    ASSERT_NE(nullptr, form);
    int bound = 0;
    for (int i = 0; i < form->itemCount; ++i) {
      const UI_FORMINFO& item = form->items[i];
      const int cls = UI_FORM_Utils::GetItemClassInt(item);
      // Items without a parameter and those of the key-track and velocity-zone classes are passed
      // over; they take no part in the lookup or in the count below.
      if (item.paramId == -1 || cls == UI_FORM_Utils::kClassKeyTrk || cls == UI_FORM_Utils::kClassVeloZone) continue;
      SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << item.paramId);
      Z52407::ISection* owner = Owner(sub, tabs[t].mode, item.paramId);
      EXPECT_NE(nullptr, owner) << "no section owns it in the sub-page's mode";
      std::list<ControlId> controls;
      sub->GetCtrlIdListByParamId(controls, SParamIdInfo{owner, item.paramId});
      EXPECT_FALSE(controls.empty());
      // Its label, where it has one, shows and hides with it.
      for (const ControlId& id : controls) {
        CHfcControl* control = sub->GetControlById(id.id, id.subId);
        // A label has no binding of its own to be found by; its id is the parameter's id plus a
        // fixed offset. Not every item has one, hence the null check before the comparison.
        CHfcControl* label = sub->GetControlById(item.paramId + kParamLabelIdOffset, 0);
        if (control && label) {
          EXPECT_EQ(control->mVisible, label->mVisible);
        }
      }
      ++bound;
    }
    // Without this a form whose items were all passed over would pass with nothing checked.
    EXPECT_GT(bound, 0);
  }
}

// Clicks near the bottom, in the middle and near the top of the switch, which give 2, 1 and 0.
// After each click the value is read from the model, then from the instrument, and once more after
// a tick to show that it stays.
TEST_F(ProgBasicPage, TheModeSwitchSendsEachPositionAndRedrawsThePage) {
  CHfcControl* modeSwitch = Control(0);
  ASSERT_NE(nullptr, modeSwitch);
  const int h = modeSwitch->GetHeight();
  // Top to bottom: Single, Double, Drums.
  const struct {
    int y;
    int mode;
  } clicks[] = {{h - 3, 2}, {h / 2, 1}, {2, 0}, {h - 3, 2}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(testing::Message() << "y " << click.y);
    // The redraw is expected only from a click that changes the mode; the first click may find the
    // program in mode 2 already.
    const int before = Value(0);
    // Cleared before each click, so that a flag left from an earlier one can't pass for this
    // one's.
    page->mNeedRefresh = false;
    host.ClickControl(modeSwitch, 10, click.y);
    EXPECT_EQ(click.mode, Value(0));
    if (before != click.mode) {
      EXPECT_TRUE(page->mNeedRefresh) << "the whole page is redrawn";
    }
    EXPECT_EQ(click.mode, InstrumentValue(eModeProgEdit, 0));
    Tick();
    EXPECT_EQ(click.mode, Value(0));
  }
}

TEST_F(ProgBasicPage, AChoiceInTheScaleListReachesTheInstrument) {
  CHfcControl* list = Control(0xF);
  ASSERT_NE(nullptr, list);
  // Picked to differ from the present value, so that the click has to change something: 4 if the
  // scale is 3, otherwise 3.
  const int wanted = Value(0xF) == 3 ? 4 : 3;
  // The choice is set up before the click that opens the list.
  host.ChooseInMenus(wanted);
  host.ClickControl(list);
  Tick();
  EXPECT_EQ(wanted, Value(0xF));
  EXPECT_EQ(wanted, InstrumentValue(eModeProgEdit, 0xF));
  EXPECT_EQ(wanted, list->GetIntValue());
}

TEST_F(ProgBasicPage, APanelChangeMovesTheControlsAtTheNextTick) {
  const struct {
    int id;
    int value;
  } changes[] = {{0xF, 5}, {0x10, 7}, {0x13, 100}, {0x0, 1}};
  for (const auto& change : changes) {
    SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << change.id);
    CHfcControl* control = Control(change.id);
    ASSERT_NE(nullptr, control);
    // Brings the control up to date first, so that the value kept in `before` isn't one still
    // waiting for a tick.
    Tick();
    const int before = control->GetIntValue();
    // The change must be visible to prove anything. The mode switch is compared mirrored, as 2
    // minus the value: mode 1 shows as 1, while mode 2 would show as 0.
    ASSERT_NE(before, control->mId == 0 ? 2 - change.value : change.value);
    PanelChange(page, eModeProgEdit, change.id, change.value);
    EXPECT_EQ(before, control->GetIntValue()) << "not before the tick";
    Tick();
    // The slide switch shows the value mirrored.
    EXPECT_EQ(control->mId == 0 ? 2 - change.value : change.value, control->GetIntValue());
  }
  // The top key moved its zone bar's upper end with it.
  EXPECT_EQ(100, page->GetZoneBar(0)->GetZoneMax());
  // The slope's upper end goes with the zone's, so the bar shows no slope beyond the key.
  EXPECT_EQ(100, page->GetZoneBar(0)->GetSlopeMax());
}

// Each case starts from a known pair and types into one end. The typed key is held at the other
// end: with 10-60, a bottom key of 90 is stored as 60, while 59 is taken as it is. The case of the
// note name has its top key at 127, so that C4 gives 60 by its name and not by the limit.
TEST_F(ProgBasicPage, ATypedKeyStaysWithinItsZone) {
  const struct {
    int id;
    int bottom, top;
    const char* typed;
    int stored;
  } cases[] = {
      {0x12, 10, 60, "90", 60},   // a bottom key above the top key stops there
      {0x12, 10, 60, "59", 59},   // one below it is taken
      {0x12, 10, 60, "60", 60},   // at it
      {0x13, 60, 100, "30", 60},  // a top key below the bottom key stops there
      {0x13, 60, 100, "61", 61},
      {0x12, 10, 127, "C4", 60},  // a note name is the key of that note
      {0x13, 0, 100, "127", 127},
      {0xD, 10, 50, "70", 50},    // the third zone alike
      {0xE, 40, 80, "20", 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "0x" << std::hex << c.id << " typed " << c.typed);
    // Ids 0xD and 0xE are the ends of the third zone, index 2; the other cases all use the first
    // zone.
    const int zone = c.id == 0xD || c.id == 0xE ? 2 : 0;
    SetZone(zone, c.bottom, c.top);
    const bool bottomField = c.id == ProgBasicLayer::kBottomKeyIds[zone];
    const int other = bottomField ? ProgBasicLayer::kTopKeyIds[zone] : ProgBasicLayer::kBottomKeyIds[zone];
    const int otherValue = bottomField ? c.top : c.bottom;
    TypeInto(Control(c.id), c.typed);
    EXPECT_EQ(c.stored, Value(c.id));
    EXPECT_EQ(c.stored, InstrumentValue(eModeProgEdit, c.id));
    EXPECT_EQ(otherValue, Value(other)) << "the other end never moves";
    EXPECT_EQ(c.stored, Control(c.id)->GetIntValue());
  }
}

TEST_F(ProgBasicPage, DraggingAZoneEndWritesItsKeyHeldAtTheOtherEnd) {
  for (int zone : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "zone " << zone);
    SetZone(zone, 20, 60);
    Z63ZoneSlopeBar* bar = page->GetZoneBar(zone);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(20, bar->GetZoneMin());
    EXPECT_EQ(60, bar->GetZoneMax());
    // Halfway down the bar, so that the press lands on it and only the horizontal position
    // matters.
    const int y = bar->GetBarY() + bar->GetBarHeight() / 2;
    // The lower end dragged past the upper one stops there.
    Drag(bar, bar->GetBarX() + bar->ValueToPixel(20), y, bar->GetBarX() + bar->ValueToPixel(110), y);
    EXPECT_EQ(60, Value(ProgBasicLayer::kBottomKeyIds[zone]));
    EXPECT_EQ(60, Value(ProgBasicLayer::kTopKeyIds[zone]));
    EXPECT_EQ(60, InstrumentValue(eModeProgEdit, ProgBasicLayer::kBottomKeyIds[zone]));
    // The upper end dragged to the right follows the mouse.
    SetZone(zone, 20, 60);
    Drag(bar, bar->GetBarX() + bar->ValueToPixel(60), y, bar->GetBarX() + bar->ValueToPixel(90), y);
    const int top = Value(ProgBasicLayer::kTopKeyIds[zone]);
    // The exact key isn't fixed here, only that it rose above 60; the model, the instrument and
    // the bar must then agree on it.
    EXPECT_GT(top, 60);
    EXPECT_EQ(top, InstrumentValue(eModeProgEdit, ProgBasicLayer::kTopKeyIds[zone]));
    EXPECT_EQ(20, Value(ProgBasicLayer::kBottomKeyIds[zone]));
    EXPECT_EQ(top, bar->GetZoneMax());
  }
}

TEST_F(ProgBasicPage, ASlopeEndOrABarBeyondTheThreeZonesWritesNothing) {
  SetZone(0, 20, 60);
  // Counted after the zone is set, whose own writes would otherwise be taken for the page's.
  const size_t mark = Sent();
  // The reported 40 lies inside the zone and differs from both 20 and 60, so a write to either key
  // would show in the values below.
  for (int kind : {Z63ZoneSlopeBar::kSlopeMin, Z63ZoneSlopeBar::kSlopeMax}) {
    tagZoneSlopeValue report{kind, 40};
    page->OnHfcCtrlPtrValueChanged(page->GetZoneBar(0), &report);
  }
  // A bar whose index lies past the zone tables (ids 0x40003-0x4000F).
  for (int index : {3, 0xF}) {
    // This bar isn't on the page; the handler is called directly and has only the bar's id to find
    // a zone by.
    Z63ZoneSlopeBar stray;
    stray.mId = ProgBasicLayer::kZoneBarId + index;
    tagZoneSlopeValue report{Z63ZoneSlopeBar::kZoneMin, 40};
    page->OnHfcCtrlPtrValueChanged(&stray, &report);
  }
  // Gives anything still waiting the chance to go out before the count is compared.
  Tick();
  EXPECT_EQ(20, Value(0x12));
  EXPECT_EQ(60, Value(0x13));
  EXPECT_EQ(Sent(), mark) << "nothing was sent";
}

TEST_F(ProgBasicPage, TheOSC2ZoneIsOfferedOnlyInDoubleMode) {
  const int osc2[] = {0x14, 0x15, 0x40001};
  // Double mode is entered from both other modes and left for both, so the enabling has to work in
  // each direction.
  for (int mode : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PanelChange(page, eModeProgEdit, 0, mode);
    Tick();
    for (int id : osc2) EXPECT_EQ(mode == 1, Control(id)->mEnabled) << std::hex << id;
    // OSC1 is always there.
    EXPECT_TRUE(Control(0x12)->mEnabled);
    EXPECT_TRUE(Control(0x40000)->mEnabled);
  }
}

TEST_F(ProgBasicPage, TheUtilityMenuListsCopyArpeggiatorOnlyOnTheArpeggiatorTab) {
  const std::vector<std::string> tail = {"-",
                                         "Load...",
                                         "Save...",
                                         "-",
                                         "Import...",
                                         "Export...",
                                         "-",
                                         "Receive All",
                                         "Transmit All",
                                         "Receive All Prog",
                                         "Transmit All Prog",
                                         "Receive Current Prog Bank",
                                         "Transmit Current Prog Bank",
                                         "Receive Current Prog",
                                         "Transmit Current Prog"};
  // Ends on the first tab again, to show that the extra item goes away after the arpeggiator tab
  // is left.
  for (int tab : {0, 1, 2, 0}) {
    SCOPED_TRACE(testing::Message() << "tab " << tab);
    page->SetActiveSublevelTabIndex(tab, false);
    Tick();
    std::vector<std::string> expected = {"Write Program...", "Copy Oscillator", "Swap Oscillator"};
    // The item stands between the three program items and the common tail. The lists are compared
    // whole, so its place counts as well as its presence.
    if (tab == 2) expected.push_back("Copy Arpeggiator");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(expected, MenuTextsOf(page));
  }
}

}  // namespace

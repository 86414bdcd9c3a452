// The effect page: its layout from the slot's parameter table, the slots a
// double-size effect occupies, when it rebuilds, and its controls' binding.

#include "tests/editor/pages/effect/EffectPageFixture.h"

#include "catalogue/FxCatalogue.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "gui/HfcKey.h"
#include "gui/HfcMouse.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "sections/SoundRecords.h"

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace effecttest {
namespace {

constexpr int kIFX1Type = 0x400;
constexpr int kMFX1Type = 0xA00;
constexpr int kNoEffect = 0;
constexpr int kStereoLimiter = 3;
constexpr int kReverb2Hall = 110;
constexpr int kFirstDoubleSize = 121;
constexpr int kLastDoubleSize = 134;

struct SPlace {
  int left, top, width, height;
};

SPlace PlaceOf(const CHfcControl* c) {
  return {c->mRect.left, c->mRect.top, c->mRect.right - c->mRect.left, c->mRect.bottom - c->mRect.top};
}

std::string Text(CHfcControl* c) {
  auto* label = dynamic_cast<XEStaticText*>(c);
  return label ? static_cast<const char*>(label->GetPtrValue()) : "";
}

template <class T>
T* OfKind(const std::vector<CHfcControl*>& controls) {
  for (CHfcControl* c : controls) {
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

CHfcControl* LabelNamed(EffectEditLayer* page, const std::string& text) {
  for (CHfcControl* c : page->GetControls()) {
    if (Text(c) == text) return c;
  }
  return nullptr;
}

TEST_F(EffectPageTest, NoEffectShowsItsTitleBarAndNameAndBindsNothing) {
  Put(kIFX1Type, kNoEffect);
  EffectEditLayer* page = Open(Z52407::eFX_IFX1);
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(page->GetControls().empty()) << "nothing before the first tick";
  Tick();
  EXPECT_FALSE(page->IsRebuildRequested());
  auto* frame = OfKind<XEStaticBmp>(page->GetControls());
  ASSERT_NE(nullptr, frame);
  const SPlace bar = PlaceOf(frame);
  EXPECT_EQ(10, bar.left);
  EXPECT_EQ(4, bar.top);
  EXPECT_EQ(781, bar.width);
  EXPECT_EQ(19, bar.height);
  CHfcControl* name = LabelNamed(page, "No Effect");
  ASSERT_NE(nullptr, name);
  const SPlace n = PlaceOf(name);
  EXPECT_EQ(15, n.left);
  EXPECT_EQ(8, n.top);
  EXPECT_EQ(774, n.width);  // the title bar's room, 2 columns short of its end
  EXPECT_EQ(13, n.height);
  for (CHfcControl* c : page->GetControls()) {
    EXPECT_EQ(-1, c->mId);
    EXPECT_EQ(nullptr, page->GetParameterIdByControl(c).section);
  }
  EXPECT_TRUE(page->IsAdvisedOn(page->GetFXSection())) << "advised without a bound control";
}

// Its table gives its title bar three columns and fills two: the bar ends
// with the second column's box, and its name's plate with the bar.
TEST_F(EffectPageTest, ATitleBarEndsWithTheColumnsItsTableFills) {
  EffectEditLayer* page = OpenIFX1With(kReverb2Hall);
  ASSERT_NE(nullptr, page);
  auto* bar = OfKind<XEStaticBmp>(At(page, 10, 4));
  ASSERT_NE(nullptr, bar);
  auto* second = OfKind<XEStaticBmp>(At(page, 206, 25));
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(second->mRect.right, bar->mRect.right);
  EXPECT_EQ(2 * 196 - 3, PlaceOf(bar).width);
  CHfcControl* name = LabelNamed(page, "Reverb2 Hall");
  ASSERT_NE(nullptr, name);
  EXPECT_LE(name->mRect.right, bar->mRect.right);
}

TEST_F(EffectPageTest, StereoLimiterLaysOutAtItsColumnsAndRows) {
  EffectEditLayer* page = OpenIFX1With(kStereoLimiter);
  ASSERT_NE(nullptr, page);
  const int base = page->GetFXSection()->GetParamIDByIndex(3) & ~0xFF;  // the slot's id base
  auto bmpAt = [&](int left, int top) { return OfKind<XEStaticBmp>(At(page, left, top)); };
  // The title bar and the first column's box of three rows.
  ASSERT_NE(nullptr, bmpAt(10, 4));
  XEStaticBmp* box = bmpAt(10, 25);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(195, PlaceOf(box).width);
  EXPECT_EQ(59, PlaceOf(box).height);
  ASSERT_NE(nullptr, LabelNamed(page, "Stereo Limiter"));
  EXPECT_EQ(15, LabelNamed(page, "Stereo Limiter")->mRect.left);
  // The coloured label and its dropdown two columns past its 83-pixel plate,
  // the trim's bar below.
  CHfcControl* source = LabelNamed(page, "Envelope Source");
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(15, source->mRect.left);
  EXPECT_EQ(28, source->mRect.top);
  auto* list = OfKind<XEDropdownList>(At(page, 100, 28));
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(base + 16, list->mId);
  auto* trim = OfKind<CXBCtrlHorizontalValueBar>(At(page, 100, 48));
  ASSERT_NE(nullptr, trim);
  EXPECT_EQ(base + 17, trim->mId);
  // The units follow the names.
  EXPECT_NE(nullptr, LabelNamed(page, "Threshold [dB]"));
  EXPECT_NE(nullptr, LabelNamed(page, "Attack"));
  // The second column's tall box; the third column's sub-heading and
  // switches with their labels beside them.
  XEStaticBmp* second = bmpAt(206, 25);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(195, PlaceOf(second).width);
  EXPECT_EQ(199, PlaceOf(second).height);
  ASSERT_NE(nullptr, LabelNamed(page, "Side PEQ"));
  EXPECT_EQ(407, LabelNamed(page, "Side PEQ")->mRect.left);
  EXPECT_EQ(28, LabelNamed(page, "Side PEQ")->mRect.top);
  for (const auto& [top, name, id] : {std::tuple{48, "PEQ Insert", 8}, std::tuple{68, "Trigger Monitor", 9}}) {
    auto* sw = OfKind<CHfcCtrlSwitch>(At(page, 407, top));
    ASSERT_NE(nullptr, sw) << name;
    EXPECT_EQ(base + id, sw->mId);
    CHfcControl* label = LabelNamed(page, name);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(425, label->mRect.left);
    EXPECT_EQ(top, label->mRect.top);
    EXPECT_EQ(120, PlaceOf(label).width);
  }
  // A style-4 frame that starts at row 1 lies 5 below the row's top.
  EXPECT_NE(nullptr, bmpAt(402, 25));
  // The fourth column.
  CHfcControl* wetDry = LabelNamed(page, "Wet/Dry");
  ASSERT_NE(nullptr, wetDry);
  EXPECT_EQ(603, wetDry->mRect.left);
  // Every parameter control is bound in the page's mode to its entry's id.
  int bound = 0;
  for (CHfcControl* c : page->GetControls()) {
    if (c->mId == -1) continue;
    const SParamIdInfo info = page->GetParameterIdByControl(c);
    EXPECT_EQ(page->GetFXSection(), info.section) << c->mId;
    EXPECT_EQ(c->mId, info.paramId);
    EXPECT_EQ(page, c->mListener);
    ++bound;
  }
  EXPECT_EQ(18, bound);
}

// Every table of the catalogue lays out within the page, its parameter
// controls bound one to one to the table's parameters.
TEST_F(EffectPageTest, EveryEffectTypeFitsThePageAndBindsEachParameter) {
  EffectEditLayer* page = Open(Z52407::eFX_IFX1);
  ASSERT_NE(nullptr, page);
  for (int type = 0; type <= Z52407::kLastFxType; ++type) {
    SCOPED_TRACE(type);
    Put(kIFX1Type, type);
    page->OnEffectTypeChanged(type);
    Tick();
    Z52407::ISection* section = page->GetFXSection();
    int parameters = 0;
    for (uint32_t i = 0; i < section->GetParamCount(); ++i) {
      SParamDesc desc{};
      ASSERT_TRUE(section->GetParamDescByIndex(i, &desc));
      parameters += desc.ptype > 3 && desc.ptype <= 10 && desc.ptype != 4;
    }
    int bound = 0;
    for (CHfcControl* c : page->GetControls()) {
      EXPECT_LE(c->mRect.right, 791);
      EXPECT_LE(c->mRect.bottom, 236);
      if (page->GetParameterIdByControl(c).section) ++bound;
    }
    EXPECT_EQ(parameters, bound);
    // One label to a place: a second one under a wide title shows its start
    // again wherever it is redrawn alone.
    std::vector<const CHfcControl*> labels;
    for (CHfcControl* c : page->GetControls()) {
      if (!dynamic_cast<XEStaticText*>(c)) continue;
      for (const CHfcControl* other : labels) {
        EXPECT_FALSE(other->mRect.left == c->mRect.left && other->mRect.top == c->mRect.top)
            << "\"" << Text(c) << "\" over \"" << Text(const_cast<CHfcControl*>(other)) << "\"";
      }
      labels.push_back(c);
    }
  }
}

// A double-size effect in IFX1 or MFX1 takes the next slot's page; a
// single-size type gives it back once the owner asks for the rebuild.
TEST_F(EffectPageTest, ADoubleSizeEffectEmptiesTheNextSlotsPage) {
  const struct {
    int typeId;
    int first, next;
  } pairs[] = {{kIFX1Type, Z52407::eFX_IFX1, Z52407::eFX_IFX2}, {kMFX1Type, Z52407::eFX_MFX1, Z52407::eFX_MFX2}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.first);
    Put(p.typeId, kStereoLimiter);
    Put(p.typeId + 1, kStereoLimiter);
    EffectEditLayer* first = Open(p.first);
    EffectEditLayer* next = Open(p.next);
    ASSERT_TRUE(first && next);
    Tick();
    ASSERT_FALSE(next->GetControls().empty());
    for (const int type : {kFirstDoubleSize, kLastDoubleSize}) {
      Put(p.typeId, type);
      first->OnEffectTypeChanged(type);
      next->OnEffectTypeChanged(-1);
      Tick();
      EXPECT_TRUE(next->GetControls().empty()) << type;
      EXPECT_FALSE(HasBoundControl(next));
      EXPECT_FALSE(first->GetControls().empty()) << "the first slot's page is never emptied";
    }
    Put(p.typeId, kFirstDoubleSize - 1);
    first->OnEffectTypeChanged(-1);
    next->OnEffectTypeChanged(-1);
    Tick();
    EXPECT_NE(nullptr, LabelNamed(next, "Stereo Limiter"));
    TearDown();
  }
}

TEST_F(EffectPageTest, TwoTypeChangesBeforeATickRebuildOnce) {
  EffectEditLayer* page = OpenIFX1With(kNoEffect);
  ASSERT_NE(nullptr, page);
  Put(kIFX1Type, kStereoLimiter);
  page->OnEffectTypeChanged(kStereoLimiter);
  Put(kIFX1Type, 1);
  page->OnEffectTypeChanged(1);
  EXPECT_NE(nullptr, LabelNamed(page, "No Effect")) << "not inside the notice";
  Tick();
  EXPECT_FALSE(page->IsRebuildRequested());
  ASSERT_NE(nullptr, LabelNamed(page, "Stereo Compressor"));
  const std::vector<CHfcControl*> made = page->GetControls();
  Tick();
  EXPECT_EQ(made, page->GetControls()) << "no second rebuild";
}

TEST_F(EffectPageTest, AHiddenPageKeepsItsRequestUntilShown) {
  EffectEditLayer* page = OpenIFX1With(kNoEffect);
  ASSERT_NE(nullptr, page);
  page->Hide(false);
  Put(kIFX1Type, kStereoLimiter);
  page->OnEffectTypeChanged(kStereoLimiter);
  page->Idle(16);  // even a tick that reaches it
  EXPECT_TRUE(page->IsRebuildRequested());
  EXPECT_NE(nullptr, LabelNamed(page, "No Effect"));
  page->Show(false);
  Tick();
  EXPECT_NE(nullptr, LabelNamed(page, "Stereo Limiter"));
}

// The rebuild deletes the controls, so it waits while a handler runs below
// the tick (a menu's or a pause's nested run), and happens on the next one.
TEST_F(EffectPageTest, NoRebuildWhileAnotherHandlerRunsBelow) {
  EffectEditLayer* page = OpenIFX1With(kNoEffect);
  ASSERT_NE(nullptr, page);
  Put(kIFX1Type, kStereoLimiter);
  page->OnEffectTypeChanged(kStereoLimiter);
  bool ticked = false;
  platform::AddTimer(0, 0, [&](uint64_t) {
    platform::AddTimer(0, 0, [&](uint64_t) {
      page->Idle(16);
      ticked = true;
    });
    platform::RunPending();
  });
  platform::RunPending();
  ASSERT_TRUE(ticked);
  EXPECT_NE(nullptr, LabelNamed(page, "No Effect"));
  Tick();
  EXPECT_NE(nullptr, LabelNamed(page, "Stereo Limiter"));
}

TEST_F(EffectPageTest, TheEndOfAnAuditionRebuildsItsStartDoesNot) {
  EffectEditLayer* page = OpenIFX1With(kNoEffect);
  ASSERT_NE(nullptr, page);
  page->OnRemoteSynthAuditionStateChanged(f.synth.get(), true);
  EXPECT_FALSE(page->IsRebuildRequested());
  page->OnRemoteSynthAuditionStateChanged(nullptr, false);
  EXPECT_FALSE(page->IsRebuildRequested());
  page->OnRemoteSynthAuditionStateChanged(f.synth.get(), false);
  EXPECT_TRUE(page->IsRebuildRequested());
  Tick();
  EXPECT_FALSE(page->IsRebuildRequested());
}

TEST_F(EffectPageTest, TypeParametersOfEachMode) {
  const struct {
    eMode mode;
    int ifx1, mfx1, tfx;
  } modes[] = {{eModeProgPlay, 0x400, 0xA00, 0xD00}, {eModeCombiPlay, 0x1500, 0x1B00, 0x1E00},
               {eModeMulti, 0x1400, 0x1A00, 0x1D00}};
  for (const auto& m : modes) {
    EffectEditLayer page(f.synth.get(), m.mode, 0);
    EXPECT_EQ(m.ifx1, page.GetFXTypeParamId(0));
    EXPECT_EQ(m.ifx1 + 4, page.GetFXTypeParamId(4));
    EXPECT_EQ(m.mfx1, page.GetFXTypeParamId(5));
    EXPECT_EQ(m.mfx1 + 1, page.GetFXTypeParamId(6));
    EXPECT_EQ(m.tfx, page.GetFXTypeParamId(7));
    EXPECT_EQ(m.tfx, page.GetFXTypeParamId(8));
    for (int slot = 0; slot < EffectEditLayer::kSlotCount; ++slot) EXPECT_NE(nullptr, page.GetFXSection(slot));
    EXPECT_EQ(nullptr, page.GetFXSection(-1));
    EXPECT_EQ(nullptr, page.GetFXSection(8));
  }
  EffectEditLayer edit(f.synth.get(), eModeProgEdit, 0);
  EXPECT_EQ(0, edit.GetFXTypeParamId(0));
  EXPECT_EQ(nullptr, edit.GetFXSection(0)) << "the program edit buffer has no effects";
}

// ---- the controls and the instrument

TEST_F(EffectPageTest, ClicksSendTheChangeAndThePanelMovesTheControl) {
  EffectEditLayer* page = OpenIFX1With(kStereoLimiter);
  ASSERT_NE(nullptr, page);
  const int base = page->GetFXSection()->GetParamIDByIndex(3) & ~0xFF;
  // The switch.
  auto* sw = OfKind<CHfcCtrlSwitch>(At(page, 407, 48));
  ASSERT_NE(nullptr, sw);
  const int before = page->GetParamValue(eModeProgPlay, base + 8);
  host.ClickControl(sw);
  Tick();
  EXPECT_EQ(1 - before, page->GetParamValue(eModeProgPlay, base + 8));
  EXPECT_EQ(1 - before, InstrumentValue(base + 8));
  EXPECT_EQ(1 - before, sw->GetIntValue());
  // The dropdown: its third item.
  auto* list = OfKind<XEDropdownList>(At(page, 100, 28));
  ASSERT_NE(nullptr, list);
  host.ChooseInMenus(2);
  host.ClickControl(list);
  Tick();
  EXPECT_EQ(2, page->GetParamValue(eModeProgPlay, base + 16));
  EXPECT_EQ(2, InstrumentValue(base + 16));
  // The value bar: its left end is its minimum.
  auto* trim = OfKind<CXBCtrlHorizontalValueBar>(At(page, 100, 48));
  ASSERT_NE(nullptr, trim);
  int barLeft = 0;
  while (barLeft < PlaceOf(trim).width && !trim->IsBarArea(barLeft, 4)) ++barLeft;
  ASSERT_LT(barLeft, PlaceOf(trim).width);
  host.ClickControl(trim, barLeft, 4);
  Tick();
  EXPECT_EQ(0, page->GetParamValue(eModeProgPlay, base + 17));
  EXPECT_EQ(0, InstrumentValue(base + 17));
  // The instrument's panel: the control follows at the next tick.
  f.instrument->PanelParamChange(eModeProgPlay, base + 17, 77);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return page->GetParamValue(eModeProgPlay, base + 17) == 77; }));
  EXPECT_EQ(0, trim->GetIntValue()) << "not before the tick";
  Tick();
  EXPECT_EQ(77, trim->GetIntValue());
}

// A value half typed into a bar when the page rebuilds is dropped: its
// parameter may belong to another effect now. Nothing is sent, and the keys
// typed afterwards reach no deleted control.
TEST_F(EffectPageTest, AHalfTypedValueIsDroppedByARebuild) {
  EffectEditLayer* page = OpenIFX1With(kStereoLimiter);
  ASSERT_NE(nullptr, page);
  const int trimId = (page->GetFXSection()->GetParamIDByIndex(3) & ~0xFF) + 17;
  auto* trim = OfKind<CXBCtrlHorizontalValueBar>(At(page, 100, 48));
  ASSERT_NE(nullptr, trim);
  Put(trimId, 10);
  Tick();
  const std::optional<int32_t> sent = InstrumentValue(trimId);
  ASSERT_EQ(10, sent);
  host.DoubleClick(trim->mRect.left + trim->GetDispX() + 2, trim->mRect.top + 4);
  ASSERT_TRUE(trim->IsEditing());
  host.Type("42");
  page->OnEffectTypeChanged(-1);  // say an audition ended
  Tick();
  EXPECT_EQ(nullptr, CHfcKey::sm_pInstance->GetListener()) << "the keys went with the field";
  host.Key('\r');
  Tick();
  EXPECT_EQ(10, page->GetParamValue(eModeProgPlay, trimId));
  EXPECT_EQ(sent, InstrumentValue(trimId));
}

// A bar being dragged when the page rebuilds lets the mouse go: the rest of
// the drag moves nothing.
TEST_F(EffectPageTest, ADragInProgressEndsWithARebuild) {
  EffectEditLayer* page = OpenIFX1With(kStereoLimiter);
  ASSERT_NE(nullptr, page);
  auto* trim = OfKind<CXBCtrlHorizontalValueBar>(At(page, 100, 48));
  ASSERT_NE(nullptr, trim);
  const int trimId = trim->mId;
  int barLeft = 0;
  while (barLeft < PlaceOf(trim).width && !trim->IsBarArea(barLeft, 4)) ++barLeft;
  const int x = trim->mRect.left + barLeft, y = trim->mRect.top + 4;  // the bar goes with the rebuild
  host.Press(x + 10, y);
  Tick();
  const int pressed = page->GetParamValue(eModeProgPlay, trimId);
  ASSERT_EQ(static_cast<CHfcMouseListener*>(trim), CHfcMouse::sm_pInstance->GetCapture());
  page->OnEffectTypeChanged(-1);
  Tick();
  EXPECT_EQ(nullptr, CHfcMouse::sm_pInstance->GetCapture());
  host.screen.Pointer({platform::EHostPointerEvent::kMoved, x + 60, y});
  host.Release(x + 60, y);
  Tick();
  EXPECT_EQ(pressed, page->GetParamValue(eModeProgPlay, trimId));
}

// The pixels of the controls a rebuild removes are painted over: the page
// emptied by a double-size effect before it looks as a page that was always
// empty.
TEST_F(EffectPageTest, WhatRemovedControlsCoveredIsRepainted) {
  Put(kIFX1Type, kFirstDoubleSize);
  EffectEditLayer* empty = Open(Z52407::eFX_IFX2);
  ASSERT_NE(nullptr, empty);
  Tick();
  host.window.FlushUpdateRect();
  const std::vector<uint32_t> always = host.screen.Snapshot();
  TearDown();

  Put(kIFX1Type, kStereoLimiter);
  Put(kIFX1Type + 1, kStereoLimiter);
  EffectEditLayer* page = Open(Z52407::eFX_IFX2);
  ASSERT_NE(nullptr, page);
  Tick();
  host.window.FlushUpdateRect();
  ASSERT_NE(always, host.screen.Snapshot());
  Put(kIFX1Type, kFirstDoubleSize);
  page->OnEffectTypeChanged(-1);
  Tick();
  host.window.FlushUpdateRect();
  EXPECT_TRUE(page->GetControls().empty());
  EXPECT_EQ(always, host.screen.Snapshot());
}

}  // namespace
}  // namespace effecttest

namespace effecttest {
namespace {

// The control of the page bound to the parameter; null when none is.
template <class T>
T* BoundTo(EffectEditLayer* page, int id) {
  for (CHfcControl* c : page->GetControls()) {
    if (page->GetParameterIdByControl(c).paramId == id) return dynamic_cast<T*>(c);
  }
  return nullptr;
}

// The user opens a list of the effect; while its menu is open the
// instrument's panel changes what the slot shows and the editor ticks; then
// the user picks an item of the old list. The choice is dropped, in the
// editor and on the instrument: the parameter belongs to another effect now,
// to an effect laid out anew, or to a slot a double-size effect before it
// hides. The click arrives as the window host delivers it, inside a handler
// of the loop, and the tick inside the menu's nested run, as on the desktop.
struct SReplacedUnderMenu {
  const char* name;
  int slot;
  int list;                  // the slot's first parameter, a list
  std::vector<int> before;   // the types of IFX1, IFX2, ... put first
  std::vector<std::pair<int, int>> changes;  // the panel's type changes, in order
};

void PrintTo(const SReplacedUnderMenu& c, std::ostream* out) { *out << c.name; }

class EffectReplacedUnderMenu : public EffectPageTest, public testing::WithParamInterface<SReplacedUnderMenu> {};

TEST_P(EffectReplacedUnderMenu, AChoiceInTheOldListIsDropped) {
  constexpr int kChosen = 1;
  const SReplacedUnderMenu& c = GetParam();
  for (size_t i = 0; i < c.before.size(); ++i) Put(kIFX1Type + static_cast<int>(i), c.before[i]);
  EffectEditLayer* page = Open(c.slot);
  ASSERT_NE(nullptr, page);
  Tick();
  auto* list = BoundTo<XEDropdownList>(page, c.list);
  ASSERT_NE(nullptr, list) << "the slot's first parameter is a list";
  int newValue = -1;
  bool menuRan = false;
  host.menus.Play = [&](platform::CMenuTracker& t) {
    menuRan = true;
    for (const auto& [id, type] : c.changes) {
      f.instrument->PanelParamChange(eModeProgPlay, id, type);
      ASSERT_TRUE(RemoteSynthFixture::Pump([&, id = id, type = type] {
        return page->GetParamValue(eModeProgPlay, id) == type;
      })) << "the instrument's type " << type << " in the editor";
    }
    bool ticked = false;
    platform::AddTimer(0, 0, [&](uint64_t) {
      page->Idle(16);
      ticked = true;
    });
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return ticked; })) << "the editor's tick during the menu";
    newValue = page->GetParamValue(eModeProgPlay, c.list);
    ASSERT_NE(kChosen, newValue);
    int x = 0, y = 0;
    ASSERT_TRUE(t.ItemCentre(0, kChosen, &x, &y));
    t.Pointer({platform::EHostPointerEvent::kMoved, x, y});
    t.Pointer({platform::EHostPointerEvent::kDown, x, y});
    t.Pointer({platform::EHostPointerEvent::kUp, x, y});
  };
  bool clicked = false;
  platform::AddTimer(0, 0, [&](uint64_t) {
    host.ClickControl(list, 10, 6);
    clicked = true;
  });
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return clicked; })) << "the click delivered";
  host.menus.Play = nullptr;
  ASSERT_TRUE(menuRan);
  EXPECT_EQ(newValue, page->GetParamValue(eModeProgPlay, c.list));
  EXPECT_EQ(std::nullopt, InstrumentValue(c.list)) << "nothing sent for the parameter";
  Tick();
  EXPECT_FALSE(page->IsRebuildRequested()) << "rebuilt at the next tick";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EffectReplacedUnderMenu,
    testing::Values(SReplacedUnderMenu{"AnotherEffect", Z52407::eFX_IFX1, 0x500, {1}, {{kIFX1Type, 2}}},
                    SReplacedUnderMenu{"AnotherEffectAndBack", Z52407::eFX_IFX1, 0x500, {1}, {{kIFX1Type, 2}, {kIFX1Type, 1}}},
                    SReplacedUnderMenu{"ADoubleSizeEffectBefore", Z52407::eFX_IFX2, 0x600, {kStereoLimiter, 1},
                                       {{kIFX1Type, kFirstDoubleSize}}}),
    [](const testing::TestParamInfo<SReplacedUnderMenu>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace effecttest

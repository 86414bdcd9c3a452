// The editor's name boxes as a user meets them, in a host's window on a
// virtual X display of the test's own with a window manager running: every
// kind of box a view shows names its value, and the user's click on it (an
// X button event) opens the picker of its kind, titled. The Program play
// page's audition riff box names the program's riff; a riff picked in its
// picker is written and auditioned at once; Cancel takes it back, OK keeps
// it.

#include "editor/browsers/ValuePickerFrame.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/main/AllViewsFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Last: Xlib's macros follow it.
#include "tests/editor/FieldsOnX11.h"

namespace paneltest {
namespace {

using namespace viewcheck;

// The boxes of the arpeggio patterns (A and B where a sound has two), by the
// mode of their page.
bool IsArpeggioPattern(eMode mode, int paramId) {
  switch (mode) {
    case eModeProgPlay: return paramId == 0x300;
    case eModeCombiPlay: return paramId == 0x300 || paramId == 0x400;
    case eModeMulti: return paramId == 0x200 || paramId == 0x300;
    default: return false;
  }
}

// The picker a box of each kind opens, by its title; a parameter box's title
// follows the mode of its page and names an arpeggio pattern.
std::string PickerTitle(unsigned kind, eMode mode, int paramId) {
  static const std::map<unsigned, std::string> titles = {
      {0, "Select Drum Kit"},     {1, "Select DrumSample"},           {2, "Select Effect"},
      {3, "Select Multisample"},  {4, "Select Program"},              {5, "Select Program"},
      {6, "Load ArpeggioPattern"}, {7, "Select Audition Riff"},       {8, "Select External Controllers"},
      {10, "Select AMS Source"}};
  if (kind != 9) return titles.at(kind);
  switch (mode) {
    case eModeGlobal: return "Global Parameter";
    case eModeArpPattern: return "User Arpeggio Parameter";
    case eModeExtControl: return "ExtCtrl Parameter";
    default: return IsArpeggioPattern(mode, paramId) ? "Select Arpeggio Pattern" : "Select Parameter";
  }
}

constexpr int kOsc1FirstSampleOn = 0x0300;  // program edit
constexpr int kKitFirstSampleOn = 0x000D;   // drum kits

// Where a view shows a box of a kind: the view, and the box's parameter.
struct SBoxPlace {
  STab tab;
  int page = 0, lower = 0;
  std::string view;
  int paramId = -1;
  eMode mode = eModeCombiPlay;
};

class SelectorPickers : public AllViewsTest {
protected:
  // The shown box of the view bound to that parameter, of that kind where
  // boxes of two kinds show it (the Program play page's arpeggio pattern).
  XESoundSelector* BoxOf(CTabPageLayer* page, int paramId, int kind = -1) {
    for (CHfcWindowLayer* layer : Layers(page)) {
      auto* bound = dynamic_cast<XESynthLayer*>(layer);
      for (CHfcControl* c : layer->GetControls()) {
        auto* box = dynamic_cast<XESoundSelector*>(c);
        if (box && bound && Draws(c) && bound->GetParameterIdByControl(c).paramId == paramId &&
            (kind < 0 || box->GetKind() == static_cast<unsigned>(kind))) {
          return box;
        }
      }
    }
    return nullptr;
  }
  ValuePickerFrame* Picker() const { return dynamic_cast<ValuePickerFrame*>(main.GetModalPage()); }
};

// The user's clicks, as the X server delivers them.
class SelectorPickersOnX11 : public fieldtest::CFieldsOnX11<SelectorPickers> {
protected:
  // One click in the middle of the control once the display shows it there
  // as its layer draws it.
  void XClick(const CHfcControl* control) { XClickAt(control, control->GetWidth() / 2, control->GetHeight() / 2); }
  void XClickAt(const CHfcControl* control, int dx, int dy) {
    const CHfcWindowLayer* layer = control->GetParent();
    ASSERT_TRUE(layer && layer->GetBuffer());
    CHfcBmp* drawn = layer->GetBuffer()->GetBmp();
    ASSERT_TRUE(Within([&] {
      const uint32_t pixel = drawn->GetPixel(control->mRect.left + dx, control->mRect.top + dy);
      return ShownAt(control, dx, dy) == (pixel & 0xFFFFFF);
    })) << "the display does not show the control";
    ButtonAt(control, dx, dy);
  }
  // A click on the box opens its picker, titled; the Cancel switch's click
  // closes it.
  void ExpectPickerOnClick(const CHfcControl* box, const std::string& title) {
    XClick(box);
    ASSERT_TRUE(Within([&] { return main.GetModalPage() != nullptr; })) << "no picker opened";
    EXPECT_EQ(title, main.GetModalPage()->mCaption);
    CHfcControl* cancel = main.GetModalPage()->AnswerSwitch(false);
    ASSERT_NE(nullptr, cancel);
    XClick(cancel);
    ASSERT_TRUE(Within([&] { return !main.IsModalBrowserOpen(); })) << "the picker did not close on Cancel";
  }
  // Every box of every view that hears presses (an overview's boxes only
  // show), shown whole and bound inside the window, with its place.
  void ForEachBox(const std::function<void(XESoundSelector*, const SBoxPlace&)>& take) {
    for (const STab& tab : kTabs) {
      InstrumentSelects(tab.mode);
      CTabControl* modeTab = main.GetModeTab(tab.gui);
      for (int p = 0; modeTab && p < modeTab->GetNumberOfPages(); ++p) {
        EditTabPageLayerBase* page = ShowViewByClick(tab.gui, p, 0);
        ASSERT_NE(nullptr, page) << tab.name << " page " << p + 1;
        const int lowers = page->mSublevelTab ? page->mSublevelTab->GetNumberOfPages() : 1;
        for (int s = 0; s < lowers; ++s) {
          if (s > 0) ShowViewByClick(tab.gui, p, s);
          for (CHfcWindowLayer* layer : Layers(page)) {
            auto* bound = dynamic_cast<XESynthLayer*>(layer);
            for (CHfcControl* c : layer->GetControls()) {
              auto* box = dynamic_cast<XESoundSelector*>(c);
              const tagHfcRect r = OnWindow(layer, c);
              if (!box || !bound || !Draws(c) || !c->mEnabled || !c->mListener || r.left < 0 || r.top < 0 ||
                  r.right > kW || r.bottom > kH) {
                continue;
              }
              const SParamIdInfo info = bound->GetParameterIdByControl(c);
              if (!info.section) continue;
              take(box, {tab, p, s,
                         std::string(tab.name) + " page " + std::to_string(p + 1) + " lower tab " +
                             std::to_string(s + 1),
                         info.paramId, bound->GetTargetMode()});
            }
          }
        }
      }
    }
  }
  // A click on the box of the place, shown as the user shows its view, opens
  // the picker of its kind, titled; the box names its value.
  void ExpectPickerOfBoxAt(unsigned kind, const SBoxPlace& place) {
    SCOPED_TRACE("kind " + std::to_string(kind) + " on " + place.view);
    InstrumentSelects(place.tab.mode);
    EditTabPageLayerBase* page = ShowViewByClick(place.tab.gui, place.page, place.lower);
    ASSERT_NE(nullptr, page);
    XESoundSelector* box = BoxOf(page, place.paramId, static_cast<int>(kind));
    ASSERT_NE(nullptr, box);
    EXPECT_NE("", box->DrawnText().text) << "the box names its value";
    ExpectPickerOnClick(box, PickerTitle(kind, place.mode, place.paramId));
  }
  // The view as the user shows it: a click on its page's tab, then its lower
  // tab; null when the page does not show.
  EditTabPageLayerBase* ShowViewByClick(int gui, int pageIndex, int lower) {
    CTabControl* tab = main.GetModeTab(gui);
    if (!tab) return nullptr;
    if (ShownPage(gui) != pageIndex) {
      XClickAt(tab, kTabStride * pageIndex + kTabStride / 2, kTabRowMiddle);
      if (!Within([&] { return ShownPage(gui) == pageIndex; })) return nullptr;
    }
    auto* page = dynamic_cast<EditTabPageLayerBase*>(tab->GetActivePage());
    if (page && page->mSublevelTab) page->SetActiveSublevelTabIndex(lower, true);
    Tick();
    Tick();
    return page;
  }
};

// Each kind of box the views show, found where it first shows active and
// bound inside the window: a click on it opens its picker, titled, and it
// names a value; Cancel closes the picker. A box of kind 5 (a program with
// its number) is on no view.
TEST_F(SelectorPickersOnX11, EveryKindOfBoxOnTheViewsNamesItsValueAndAClickOpensItsPicker) {
  // The first multisample of the program's oscillator and the first sample
  // of the drum kit's key switched on: their boxes take presses.
  main.PutParamValue(eModeProgEdit, kOsc1FirstSampleOn, 1);
  main.PutParamValue(eModeDrumKit, kKitFirstSampleOn, 1);
  std::map<unsigned, SBoxPlace> places;
  ForEachBox([&](XESoundSelector* box, const SBoxPlace& place) { places.emplace(box->GetKind(), place); });
  std::set<unsigned> kinds;
  for (const auto& [kind, place] : places) kinds.insert(kind);
  EXPECT_EQ((std::set<unsigned>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10}), kinds);
  for (const auto& [kind, place] : places) ExpectPickerOfBoxAt(kind, place);
}

// Each arpeggio pattern box, a parameter box, opens the parameter picker
// titled for what it picks.
TEST_F(SelectorPickersOnX11, EveryArpeggioPatternBoxOpensThePickerTitledForIt) {
  constexpr unsigned kParamKind = 9;
  std::vector<SBoxPlace> patterns;
  ForEachBox([&](XESoundSelector* box, const SBoxPlace& place) {
    const bool seen = std::any_of(patterns.begin(), patterns.end(), [&](const SBoxPlace& p) {
      return p.mode == place.mode && p.paramId == place.paramId;
    });
    if (box->GetKind() == kParamKind && IsArpeggioPattern(place.mode, place.paramId) && !seen) {
      patterns.push_back(place);
    }
  });
  ASSERT_EQ(5u, patterns.size()) << "the Program's, A and B of the Combination's and of the SEQ's";
  for (const SBoxPlace& place : patterns) {
    ASSERT_EQ("Select Arpeggio Pattern", PickerTitle(kParamKind, place.mode, place.paramId));
    ExpectPickerOfBoxAt(kParamKind, place);
  }
}

// No view shows a box of kind 5, a program with its number: one laid over
// timbre 1's program box on the Combination play page, bound as that box is,
// opens the same picker.
TEST_F(SelectorPickersOnX11, ABoxOfAProgramWithItsNumberOpensTheProgramPicker) {
  constexpr int kTimbre1Program = 0x0500, kNumberedKind = 5, kLCDStyle = 0;
  InstrumentSelects(eModeCombiPlay);
  EditTabPageLayerBase* page = ShowViewByClick(Main::kGUICombi, 0, 0);
  ASSERT_NE(nullptr, page);
  XESoundSelector* under = BoxOf(page, kTimbre1Program);
  ASSERT_NE(nullptr, under);
  XEControlCreater factory;
  XESoundSelector* numbered =
      factory.CreateSoundSelector(under->mRect.left, under->mRect.top, kNumberedKind, kLCDStyle, kTimbre1Program, 1);
  ASSERT_NE(nullptr, numbered);
  numbered->mListener = page;
  page->AddControl(numbered, false);
  ASSERT_TRUE(page->LinkControlWithParam(numbered, eModeCombiPlay, kTimbre1Program));
  page->SynchronizeControlWithParam(numbered, true);
  EXPECT_NE("", numbered->DrawnText().text) << "the box names its value";
  ExpectPickerOnClick(numbered, PickerTitle(kNumberedKind, eModeCombiPlay, kTimbre1Program));
  page->UnlinkControlWithParam(numbered);
  page->RemoveControl(numbered, false);
  numbered->Destroy();
  delete numbered;
}

// The Program play page's Arp/Knobs tab: its audition riff box.
class AuditionRiffOnX11 : public SelectorPickersOnX11 {
protected:
  static constexpr int kRiff = CProgPlayMixerTabPageLayer::kAuditionRiffId;
  static constexpr int kPlayPage = 0, kArpKnobsTab = 4;

  void SetUp() override {
    SelectorPickersOnX11::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    InstrumentSelects(eModeProgPlay);
    main.PutParamValue(eModeProgPlay, kRiff, kFormer);
    Tick();
    page = ShowViewByClick(Main::kGUIProg, kPlayPage, kArpKnobsTab);
    ASSERT_NE(nullptr, page);
    box = BoxOf(page, kRiff);
    ASSERT_NE(nullptr, box);
  }
  int Riff() { return main.GetParamValue(eModeProgPlay, kRiff); }
  // The user opens the picker with a click on the box and clicks the riff
  // in its list.
  void PickWithClicks(int riff) {
    XClick(box);
    ASSERT_TRUE(Within([&] { return Picker() != nullptr; })) << "no picker opened";
    ASSERT_EQ("Select Audition Riff", Picker()->mCaption);
    CPVQCtrlList* list = Picker()->GetList();
    const int view = list->IndexToViewIndex(riff);
    ASSERT_GE(view, 0) << "riff " << riff << " is not in sight";
    tagHfcPoint point{};
    list->ViewIndexToPoint(view, &point);
    XClickAt(list, point.x - list->mRect.left + 6, point.y - list->mRect.top + 5);
    ASSERT_TRUE(Within([&] { return Riff() == riff; })) << "the pick was not written";
  }
  // The user answers the picker.
  void Answer(bool ok) {
    CHfcControl* answer = Picker()->AnswerSwitch(ok);
    ASSERT_NE(nullptr, answer);
    XClick(answer);
    ASSERT_TRUE(Within([&] { return !main.IsModalBrowserOpen(); })) << "the picker did not close";
  }

  static constexpr int kFormer = 5, kPicked = 7;
  EditTabPageLayerBase* page = nullptr;
  XESoundSelector* box = nullptr;
};

TEST_F(AuditionRiffOnX11, TheBoxNamesTheRiffAndAPickIsWrittenAndAuditionedThenCancelTakesItBack) {
  EXPECT_EQ(XEUtils::GetAuditionRiffName(nullptr, kFormer), box->ShownText());
  EXPECT_EQ("005: Key-C6-middle", box->ShownText());
  f.FlushShortMessages();
  const size_t before = f.instrument->Received().size();
  PickWithClicks(kPicked);
  EXPECT_TRUE(f.synth->GetAuditionState()) << "the pick is auditioned";
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] {
    f.FlushShortMessages();
    return f.instrument->Received().size() > before;
  })) << "the instrument heard nothing of the pick";
  Answer(false);
  EXPECT_EQ(kFormer, Riff());
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_TRUE(Within([&] { return box->ShownText() == XEUtils::GetAuditionRiffName(nullptr, kFormer); }));
}

TEST_F(AuditionRiffOnX11, OKKeepsThePickedRiffAndTheBoxNamesIt) {
  PickWithClicks(kPicked);
  Answer(true);
  EXPECT_EQ(kPicked, Riff());
  EXPECT_TRUE(Within([&] { return box->ShownText() == "007: Key-Cmajor"; })) << box->ShownText();
}

}  // namespace
}  // namespace paneltest

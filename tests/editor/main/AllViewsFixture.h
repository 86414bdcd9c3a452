#pragma once
// The all-views checks' window: the main window over the connected simulated
// instrument, each view of a mode tab shown in turn (a page, and each of its
// lower tabs), drawn as shown and without a control, and its memory set to
// the widest values its parameters take and put back.

#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "synth/RemoteSynthImage.h"
#include "tests/editor/main/MainModeFixture.h"
#include "tests/editor/main/ViewTexts.h"
#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace paneltest::viewcheck {

using Main = Z52407BackgroundLayer;

// The four mode tabs and the number of views each has: its pages, and each
// page's lower tabs; and the sound the instrument plays before the tab's
// mode. The Global tab comes after a combination: its arpeggio pattern page
// then shows the A/B switch and the Latch check, which a program hides.
struct STab {
  int gui;
  eMode mode;
  const char* name;
  int views;
  eMode soundBefore;
};
constexpr STab kTabs[] = {{Main::kGUICombi, eModeCombiPlay, "Combination", 19, eModeCombiPlay},
                          {Main::kGUISeq, eModeMulti, "SEQ", 19, eModeMulti},
                          {Main::kGUIProg, eModeProgPlay, "Program", 45, eModeProgPlay},
                          {Main::kGUIGlobal, eModeGlobal, "Global", 8, eModeCombiPlay}};
constexpr int ViewsOfAllTabs() {
  int views = 0;
  for (const STab& t : kTabs) views += t.views;
  return views;
}
static_assert(ViewsOfAllTabs() == 91, "every view of the editor");
inline void PrintTo(const STab& tab, std::ostream* out) { *out << tab.name; }
// For a reviewer's eyes: PV_VIEWS_DIR=<folder> keeps each view there as the
// check draws it, and PV_VIEWS_SEED=<n> fills the instrument's memory with
// the pattern of that seed before it connects, so that the views show other
// values than its first memory's.
class AllViewsTest : public MainModeTest {
protected:
  void SetUp() override {
    const char* seed = std::getenv("PV_VIEWS_SEED");
    if (!seed) {
      MainModeTest::SetUp();
      return;
    }
    f.instrument->FillImage(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)));
    ASSERT_TRUE(f.synth->Connect(false, true));  // with all its data
    PanelTest::SetUp();
  }

  // The window as drawn, kept in PV_VIEWS_DIR under the view's name.
  static void Keep(const std::string& view, const std::vector<uint32_t>& window) {
    const char* folder = std::getenv("PV_VIEWS_DIR");
    if (!folder) return;
    EXPECT_TRUE(guitest::WriteRgbaPng(std::string(folder) + "/" + view + ".png", testsupport::CBrowserPageHost::kWidth,
                                      testsupport::CBrowserPageHost::kHeight, window))
        << view;
  }

  // The layers of the view, bottom first: the panel, the page, its lower tab's page.
  std::vector<CHfcWindowLayer*> Layers(CTabPageLayer* page) {
    std::vector<CHfcWindowLayer*> layers{&main, page};
    if (page->mSublevelTab && page->mSublevelTab->GetActivePage()) {
      layers.push_back(page->mSublevelTab->GetActivePage());
    }
    return layers;
  }

  // The window of one view as drawn, and as drawn without each control
  // asked about: each rendered once for the view, however many texts ask.
  struct SViewRenders {
    std::vector<uint32_t> shown;
    std::map<CHfcControl*, std::vector<uint32_t>> without;
  };

  const std::vector<uint32_t>& Shown(SViewRenders& renders) {
    if (renders.shown.empty()) renders.shown = RedrawnWindow();
    return renders.shown;
  }

  // The window drawn without the control; the control is shown again, to be
  // drawn with the next rendering.
  const std::vector<uint32_t>& Without(SViewRenders& renders, CHfcControl* control) {
    auto it = renders.without.find(control);
    if (it == renders.without.end()) {
      control->Hide(false);
      it = renders.without.emplace(control, RedrawnWindow()).first;
      control->Show(false);
    }
    return it->second;
  }

  // Whether the control draws anything within the rectangle of the window:
  // a picture of lines leaves what lies under it in sight.
  bool PaintsOver(SViewRenders& renders, CHfcControl* control, const tagHfcRect& r) {
    const std::vector<uint32_t>& with = Shown(renders);
    const std::vector<uint32_t>& without = Without(renders, control);
    const int w = testsupport::CBrowserPageHost::kWidth;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int>(with.size()) / w); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x) {
        if (((with[static_cast<size_t>(y) * w + x] ^ without[static_cast<size_t>(y) * w + x]) & 0xFFFFFF) != 0) {
          return true;
        }
      }
    }
    return false;
  }

  // The pixels the control draws that show on the view: those that change
  // when it is hidden.
  std::vector<bool> Ink(SViewRenders& renders, CHfcControl* control, const tagHfcRect& r) {
    const std::vector<uint32_t>& with = Shown(renders);
    const std::vector<uint32_t>& without = Without(renders, control);
    const int w = testsupport::CBrowserPageHost::kWidth;
    std::vector<bool> ink(with.size());
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int>(with.size()) / w); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        ink[i] = ((with[i] ^ without[i]) & 0xFFFFFF) != 0;
      }
    }
    return ink;
  }

  // A parameter's value as it was before a view changed it.
  struct SFormerValue {
    Z52407::ISection* section;
    int paramId, value;
  };
  // The memory as a view found it: its parameters' values, each as it was
  // before anything changed (a list's effect type changes what its other
  // parameters read), and the whole image.
  struct SFormerMemory {
    std::vector<SFormerValue> values;
    std::unique_ptr<Z52407::CHUNK_REMOTESYNTH> image;
  };

  // The instrument's memory as varied as the view can show: each control's
  // parameter at the value whose text is the widest, an effect slot at the
  // longest name of its list. Twice, for the controls the first values show.
  SFormerMemory ShowWidestValues(CTabPageLayer* page) {
    SFormerMemory former;
    former.image = std::make_unique<Z52407::CHUNK_REMOTESYNTH>(f.synth->Image());
    const tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_Geneva9);
    // The display's category: the sound's at the widest name of its mode.
    const eMode mode = f.synth->GetSoundMode();
    if (Z52407::ISoundSection* sound = f.synth->GetEditBuffer(mode); sound && mode != eModeMulti) {
      constexpr int32_t kCategoryParam = 256;
      constexpr int kCategories = 8;
      int widest = 0, width = -1;
      std::string name;
      for (int c = 0; c < kCategories && XEUtils::GetCategoryName(name, f.synth.get(), mode, c, true); ++c) {
        const int w = HfcGetBmpTextWidth(font, name.c_str());
        if (w > width) width = w, widest = c;
      }
      former.values.push_back({sound, kCategoryParam, sound->GetParamI(kCategoryParam)});
      sound->PutParamI(kCategoryParam, widest);
      // As when the instrument's notice of the sound's change arrives.
      main.UpdateMainLCD();
    }
    for (int pass = 0; pass < 2; ++pass) {
      // Each value read before any of this pass changes.
      std::vector<std::pair<SFormerValue, int>> widestValues;
      for (CHfcWindowLayer* layer : Layers(page)) {
        auto* bound = dynamic_cast<XESynthLayer*>(layer);
        if (!bound) continue;
        for (CHfcControl* control : layer->GetControls()) {
          const SParamIdInfo info = bound->GetParameterIdByControl(control);
          SParamDesc desc{};
          if (!info.section || !info.section->GetParamDesc(info.paramId, &desc) || desc.min > desc.max) continue;
          int widest = desc.min, width = -1;
          for (int v = desc.min; v <= desc.max; ++v) {
            const int w = HfcGetBmpTextWidth(font, SPageText::ValueText(desc, v).c_str());
            if (w > width) width = w, widest = v;
          }
          widestValues.push_back({{info.section, info.paramId, info.section->GetParamI(info.paramId)}, widest});
        }
      }
      for (const auto& [value, widest] : widestValues) {
        former.values.push_back(value);
        value.section->PutParamI(value.paramId, widest);
      }
      Tick();
      Tick();
    }
    return former;
  }

  // The memory as the view found it, so that each view starts from the same
  // memory: the values put back, last changed first, so that the views hear
  // of it, twice (a value whose range another bounds, a bottom velocity by
  // its top, is held in the range of the other's widest value until the
  // other is back); then the image itself, for what a section does not take
  // back (a varied memory may hold values outside a parameter's list).
  void PutBack(const SFormerMemory& former) {
    for (int pass = 0; pass < 2; ++pass) {
      for (auto it = former.values.rbegin(); it != former.values.rend(); ++it) {
        it->section->PutParamI(it->paramId, it->value);
      }
    }
    f.synth->Image() = *former.image;
    main.UpdateMainLCD();
    Tick();
    Tick();
  }

  // Shows a page of a mode's tab and, where it has them, one of its lower tabs.
  EditTabPageLayerBase* ShowView(int gui, int pageIndex, int lower) {
    ClickTabPage(gui, pageIndex);
    Tick();
    Tick();
    auto* page = dynamic_cast<EditTabPageLayerBase*>(main.GetModeTab(gui)->GetActivePage());
    if (page && page->mSublevelTab) page->SetActiveSublevelTabIndex(lower, true);
    Tick();
    Tick();
    return page;
  }

  // Every view of the tab once: its pages, each page's lower tabs.
  template <typename Visit>
  int EachView(const STab& t, Visit visit) {
    int views = 0;
    if (t.soundBefore != t.mode) InstrumentSelects(t.soundBefore);
    InstrumentSelects(t.mode);
    CTabControl* tab = main.GetModeTab(t.gui);
    for (int p = 0; p < tab->GetNumberOfPages(); ++p) {
      EditTabPageLayerBase* page = ShowView(t.gui, p, 0);
      if (!page) {
        ADD_FAILURE() << t.name << " page " << p << " is not shown";
        continue;
      }
      const int lower = page->mSublevelTab ? page->mSublevelTab->GetNumberOfPages() : 0;
      for (int s = 0; s < std::max(lower, 1); ++s) {
        if (s > 0) ShowView(t.gui, p, s);
        visit(std::string(t.name) + " page " + std::to_string(p + 1) +
                  (lower ? " lower tab " + std::to_string(s + 1) : std::string()),
              page);
        ++views;
      }
    }
    return views;
  }

  // Every view of the tab checked, each with its own renders; none found.
  template <typename Check>
  void ExpectNothingFoundOnEveryView(const STab& tab, Check check) {
    std::vector<std::string> findings;
    const int views = EachView(tab, [&](const std::string& view, CTabPageLayer* page) {
      SViewRenders renders;
      check(view, page, renders, findings);
    });
    EXPECT_EQ(tab.views, views);
    std::string all;
    for (const std::string& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
  }
};

// A view kept as a reference image: its mode tab, the instrument's mode,
// its page and lower tab, and the image's file.
struct SDrawnView {
  int gui;
  eMode mode;
  int page, lower;
  const char* file;
};

// The window as the user sees it, pixel for pixel against the image.
inline void ExpectDrawnAsReference(const std::vector<uint32_t>& window, const char* file) {
  guitest::ExpectMatchesReference(window, testsupport::CBrowserPageHost::kWidth, testsupport::CBrowserPageHost::kHeight,
                                  std::string(PV_EDITORMAIN_REFERENCE_DIR) + "/" + file, [](int, int) { return false; });
}

}  // namespace paneltest::viewcheck

// The effect pages of the three modes and the Program play page's Basic box
// as the user reads their rows: each name beside its check box and type,
// their letters on one line, nothing over another, and a hidden row leaving
// only the picture behind it, whatever the effects.

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/MasterFXLayerBase.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "tests/editor/main/AllViewsFixture.h"

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using namespace viewcheck;


// The effect pages of the three modes: the row of each effect, its name,
// check box and type side by side, the names' letters on the line of their
// types'.
class EffectRowsTest : public AllViewsTest {
protected:
  // Controls side by side keep at least the space the effect rows give
  // between the check box and the type.
  static constexpr int kSpaceBetween = 2;

  // The window row of the foot of the ink the control draws for "00": the
  // line its letters stand on.
  int Baseline(CTabPageLayer* page, CHfcControl* control) {
    const std::string before = static_cast<const char*>(control->GetPtrValue());
    std::string probe = "00", none;
    control->SetPtrValue(probe.data(), false);
    const std::vector<uint32_t> with = RedrawnWindow();
    control->SetPtrValue(none.data(), false);
    const std::vector<uint32_t> without = RedrawnWindow();
    std::string back = before;
    control->SetPtrValue(back.data(), false);
    const tagHfcRect r = OnWindow(page, control);
    const int w = testsupport::CBrowserPageHost::kWidth;
    int foot = -1;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (with[static_cast<size_t>(y) * w + x] != without[static_cast<size_t>(y) * w + x]) foot = y;
      }
    }
    return foot;
  }

  static std::string Name(const CHfcControl* c) {
    const auto* label = dynamic_cast<const XEStaticText*>(c);
    return label ? "\"" + label->ShownText() + "\"" : std::string(typeid(*c).name()) + " " + std::to_string(c->mId);
  }

  // The page's panels showing the picture, in the order they are drawn.
  static std::vector<const XEControlContainer*> Panels(CTabPageLayer* page, const char* picture) {
    CHfcBmp* bmp = ResourceManager::GetInstance()->LoadImage(picture);
    std::vector<const XEControlContainer*> panels;
    for (int i = 0; page->GetContainerByIndex(i); ++i) {
      if (page->GetContainerByIndex(i)->mBackBmp == bmp) panels.push_back(page->GetContainerByIndex(i));
    }
    return panels;
  }

  // The page's controls that stand wholly on a panel showing the picture.
  static std::vector<CHfcControl*> ControlsOn(CTabPageLayer* page, const char* picture) {
    std::vector<CHfcControl*> on;
    for (CHfcControl* c : page->GetControls()) {
      for (const XEControlContainer* p : Panels(page, picture)) {
        const tagHfcRect& r = c->mRect;
        if (r.left >= p->mX && r.top >= p->mY && r.right <= p->mX + p->mWidth && r.bottom <= p->mY + p->mHeight) {
          on.push_back(c);
          break;
        }
      }
    }
    return on;
  }

  // Among the rows' controls no label's plate over another control, controls
  // side by side kept apart, and each label beside a type with its letters
  // on the type's line.
  void InspectRows(const std::string& view, CTabPageLayer* page, const std::vector<CHfcControl*>& rows,
                   std::vector<std::string>& findings) {
    for (size_t i = 0; i < rows.size(); ++i) {
      CHfcControl* a = rows[i];
      if (!Draws(a)) continue;
      const tagHfcRect ra = OnWindow(page, a);
      const bool aLabel = dynamic_cast<XEStaticText*>(a) != nullptr;
      CHfcControl* type = nullptr;  // beside a label: the nearest type on its rows
      for (size_t j = 0; j < rows.size(); ++j) {
        CHfcControl* b = rows[j];
        if (j == i || !Draws(b)) continue;
        const tagHfcRect rb = OnWindow(page, b);
        const bool bLabel = dynamic_cast<XEStaticText*>(b) != nullptr;
        const bool sameRows = ra.top < rb.bottom && rb.top < ra.bottom;
        if (aLabel && Overlap(ra, rb) && (!bLabel || i < j)) {
          findings.push_back(view + ": the plate of " + Name(a) + " at " + Span(ra) + " lies over " + Name(b) +
                             " at " + Span(rb));
        } else if (sameRows && ra.right <= rb.left && rb.left - ra.right < kSpaceBetween) {
          findings.push_back(view + ": " + Name(a) + " at " + Span(ra) + " is " + std::to_string(rb.left - ra.right) +
                             " from " + Name(b) + " at " + Span(rb));
        }
        if (aLabel && dynamic_cast<XESoundSelector*>(b) && sameRows && rb.left > ra.left &&
            (!type || b->mRect.left < type->mRect.left)) {
          type = b;
        }
      }
      if (!type) continue;
      const int nameLine = Baseline(page, a), typeLine = Baseline(page, type);
      if (nameLine < 0 || std::abs(nameLine - typeLine) > 1) {
        findings.push_back(view + ": " + Name(a) + " stands on row " + std::to_string(nameLine) + ", its type on row " +
                           std::to_string(typeLine));
      }
    }
  }

  // Where a hidden control of the rows sat the picture behind it shows, as
  // if the control had never been there: the last panel of that picture
  // drawn under the whole control.
  void InspectHidden(const std::string& view, CTabPageLayer* page, const std::vector<CHfcControl*>& rows,
                     const char* behind, std::vector<std::string>& findings) {
    const std::vector<const XEControlContainer*> panels = Panels(page, behind);
    ASSERT_FALSE(panels.empty()) << view << ": no " << behind;
    const std::vector<uint32_t> shown = RedrawnWindow();
    const int w = testsupport::CBrowserPageHost::kWidth;
    for (CHfcControl* c : rows) {
      if (c->mVisible) continue;
      const XEControlContainer* panel = panels.back();
      for (const XEControlContainer* p : panels) {
        if (Overlap(c->mRect, {p->mX, p->mY, p->mX + p->mWidth, p->mY + p->mHeight})) panel = p;
      }
      const tagHfcRect r = OnWindow(page, c);
      int stray = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const int px = x - page->GetRect().left - panel->mX, py = y - page->GetRect().top - panel->mY;
          const bool onPicture = px >= 0 && py >= 0 && px < panel->mWidth && py < panel->mHeight;
          stray += !onPicture ||
                   ((shown[static_cast<size_t>(y) * w + x] ^ panel->mBackBmp->GetPixel(px, py)) & 0xFFFFFF) != 0;
        }
      }
      if (stray > 0) {
        findings.push_back(view + ": hidden " + Name(c) + " at " + Span(r) + " leaves " + std::to_string(stray) +
                           " pixels other than " + behind);
      }
    }
  }

  static void ExpectNothingFound(const std::vector<std::string>& findings) {
    std::string all;
    for (const std::string& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
  }
};

// The master-effect pages: the level boxes under the rows, over the routing
// picture.
class MasterFXPagesTest : public EffectRowsTest {
protected:
  void InspectPage(const std::string& view, MasterFXLayerBase* page, std::vector<std::string>& findings) {
    InspectRows(view, page, page->GetControls(), findings);
    InspectHidden(view, page, page->GetControls(), "Container_MasterFX_Routing", findings);
  }
};

TEST_F(MasterFXPagesTest, TheRowsLineUpAndNothingOverlapsWhateverTheEffects) {
  const SDrawnView views[] = {{Main::kGUICombi, eModeCombiPlay, 5, 0, "Combination"},
                              {Main::kGUISeq, eModeMulti, 5, 0, "SEQ"},
                              {Main::kGUIProg, eModeProgPlay, 8, 0, "Program"}};
  std::vector<std::string> findings;
  for (const SDrawnView& v : views) {
    InstrumentSelects(v.mode);
    auto* page = dynamic_cast<MasterFXLayerBase*>(ShowView(v.gui, v.page, v.lower));
    ASSERT_NE(nullptr, page) << v.file;
    const auto put = [&](int index, int value) {
      const int id = page->GetParamId(index);
      page->GetParamSection(v.mode, id)->PutParamI(id, value);
    };
    InspectPage(std::string(v.file) + " as opened", page, findings);
    // The longest names, a double-size MFX1 among them, which hides MFX2 and
    // the second return.
    const SFormerMemory former = ShowWidestValues(page);
    ASSERT_FALSE(page->GetControlById(page->GetParamId(MasterFXLayerBase::kReturn2), 0)->mVisible) << v.file;
    InspectPage(std::string(v.file) + " with a double-size MFX1", page, findings);
    // Two single-size effects in the chain, everything on and turned up.
    for (const auto& [index, value] :
         {std::pair{MasterFXLayerBase::kMFX1Type, int{Z52407::kLastSingleSizeFxType}},
          std::pair{MasterFXLayerBase::kMFX2Type, 100}, std::pair{MasterFXLayerBase::kChain, 1},
          std::pair{MasterFXLayerBase::kMFX1Switch, 1}, std::pair{MasterFXLayerBase::kMFX2Switch, 1},
          std::pair{MasterFXLayerBase::kReturn1, 127}, std::pair{MasterFXLayerBase::kReturn2, 64}}) {
      put(index, value);
    }
    Tick();
    Tick();
    InspectPage(std::string(v.file) + " with two effects chained", page, findings);
    PutBack(former);
  }
  ExpectNothingFound(findings);
}

// The insert-effect pages of the three modes: their five rows, each an
// effect's name, check box and type over the routing picture, whatever the
// effects.
struct SInsertFXPage {
  int gui;
  eMode mode;
  int page;
  const char* name;
  int typeId, switchId, chainId;  // IFX1's; IFX2 to IFX5 follow
};

TEST_F(EffectRowsTest, TheInsertEffectRowsLineUpAndNothingOverlapsWhateverTheEffects) {
  constexpr int kIFXCount = 5, kChains = 4, kDoubleSize = 121;
  const SInsertFXPage views[] = {{Main::kGUICombi, eModeCombiPlay, 4, "Combination", 0x1500, 0x1505, 0x1528},
                                 {Main::kGUISeq, eModeMulti, 4, "SEQ", 0x1400, 0x1405, 0x1428},
                                 {Main::kGUIProg, eModeProgPlay, 7, "Program", 0x400, 0x405, 0x428}};
  std::vector<std::string> findings;
  for (const SInsertFXPage& v : views) {
    InstrumentSelects(v.mode);
    EditTabPageLayerBase* page = ShowView(v.gui, v.page, 0);
    ASSERT_NE(nullptr, page) << v.name;
    const auto put = [&](int id, int value) { page->GetParamSection(v.mode, id)->PutParamI(id, value); };
    const auto inspect = [&](const std::string& how) {
      Tick();
      Tick();
      const std::vector<CHfcControl*> rows = ControlsOn(page, "Container_FxSel");
      ASSERT_EQ(3u * kIFXCount, rows.size()) << v.name << " " << how;
      InspectRows(std::string(v.name) + " " + how, page, rows, findings);
      InspectHidden(std::string(v.name) + " " + how, page, rows, "Container_FxSel", findings);
    };
    inspect("as opened");
    const SFormerMemory former = ShowWidestValues(page);
    inspect("with the longest effect names");
    // Double-size effects in IFX1 and IFX3 take IFX2 and IFX4.
    for (int k = 0; k < kIFXCount; ++k) put(v.switchId + k, 1);
    put(v.typeId, kDoubleSize);
    put(v.typeId + 2, kDoubleSize);
    Tick();
    Tick();
    ASSERT_FALSE(page->GetControlById(v.switchId + 1, 0)->mVisible) << v.name;
    ASSERT_FALSE(page->GetControlById(v.switchId + 3, 0)->mVisible) << v.name;
    inspect("with double-size IFX1 and IFX3");
    // Five single-size effects, each chained into the next.
    for (int k = 0; k < kIFXCount; ++k) put(v.typeId + k, 1 + k);
    for (int k = 0; k < kChains; ++k) put(v.chainId + k, 1);
    inspect("with every effect chained");
    PutBack(former);
  }
  ExpectNothingFound(findings);
}

// The Program play page's Basic box: each name beside its check box or its
// selector, its letters on the line of the selector beside it and of the
// multisample row across, whatever the values.
TEST_F(EffectRowsTest, TheProgramPlayPagesBasicRowsLineUp) {
  InstrumentSelects(eModeProgPlay);
  EditTabPageLayerBase* page = ShowView(Main::kGUIProg, 0, 0);
  ASSERT_NE(nullptr, page);
  std::vector<CHfcControl*> rows;
  for (CHfcControl* c : page->GetControls()) {
    const auto* label = dynamic_cast<const XEStaticText*>(c);
    if (label && (label->ShownText() == "Assign" || label->ShownText() == "HalfDamper")) rows.push_back(c);
  }
  ASSERT_EQ(2u, rows.size());
  // The voice assignment and the half-damper switch, then OSC1's third and
  // fourth multisample rows beside them.
  for (const auto& [id, subId] : {std::pair{2, 0}, std::pair{12, 0}, std::pair{0x30C, 1}, std::pair{0x30D, 1},
                                  std::pair{0x30E, 1}, std::pair{0x312, 1}, std::pair{0x313, 1}, std::pair{0x314, 1}}) {
    CHfcControl* c = page->GetControlById(id, subId);
    ASSERT_NE(nullptr, c) << id;
    rows.push_back(c);
  }
  std::vector<std::string> findings;
  InspectRows("Program page 1 as opened", page, rows, findings);
  const SFormerMemory former = ShowWidestValues(page);
  InspectRows("Program page 1 with its widest values", page, rows, findings);
  PutBack(former);
  ExpectNothingFound(findings);
}

}  // namespace
}  // namespace paneltest


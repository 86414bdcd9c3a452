// Every view of the editor as a user reads it: each page of the four mode
// tabs with each of its lower tabs, over the connected simulated instrument.
// On each view every text is drawn whole: within its control, not under
// another control, not past the window's edge; and it stands out from what
// is behind it. Each value a field, bar or knob can show and each choice of
// a list fits there too. One window and instrument serve all the views.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/XEUpdownSelector.h"
#include "editor/pages/program/MasterFXLayerBase.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "synth/RemoteSynthImage.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcEditTextEngine.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/main/MainModeFixture.h"
#include "tests/gui/SnapshotCheck.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using Main = Z52407BackgroundLayer;

// A control's text as drawn: its font, its words and where its ink lies on
// the window.
struct SDrawnText {
  const tagHfcBmpFontInfo* font = nullptr;
  std::string words;
  tagHfcRect ink{};
  int room = 0;  // the width the control gives it
  int end = 0;  // where the control stops drawing it on the window
  bool inSight = true;  // whole, or shortened so that the reader sees it
  bool onPlate = false;  // a label's or a caption's: its control's plate is its room
  bool pushedToEnd = false;  // aligned to its plate's right end
};

// A text shortened so that the reader sees it.
bool EndsWithEllipsis(const std::string& text) {
  const std::string ellipsis = FontManager::kEllipsis;
  return text.size() > ellipsis.size() && text.compare(text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
}

// Blanks at the end of a text show nothing.
std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A value and the gloss a tab stop parts from it closed up, a blank of the
// value's between them at most; the words as they are without a tab stop.
std::string ClosedUp(const std::string& words) {
  const size_t tab = words.find('\r');
  if (tab == std::string::npos) return words;
  const std::string value = WithoutTrailingBlanks(words.substr(0, tab));
  const size_t gloss = words.find_first_not_of(" \r", tab);
  if (gloss == std::string::npos) return value;
  return value + (words[value.size()] == ' ' ? " " : "") + words.substr(gloss);
}

// Whether a text shown for the words is them, their value and its gloss
// closed up, their value without the gloss where not even that fits, or as
// much as fits ended with an ellipsis.
bool ShownInSight(const std::string& shown, const std::string& words) {
  const std::string whole = WithoutTrailingBlanks(words);
  return shown == whole || shown == ClosedUp(whole) ||
         shown == WithoutTrailingBlanks(whole.substr(0, whole.find('\r'))) || EndsWithEllipsis(shown);
}


// Whether the control is a label that shows whole the words the text shows
// (or the start it keeps before its ellipsis): a wide title over the same
// words in a narrower label.
bool SaysWhole(CHfcControl* control, std::string words) {
  const auto* label = dynamic_cast<const XEStaticText*>(control);
  if (!label) return false;
  if (EndsWithEllipsis(words)) words.resize(words.size() - std::string(FontManager::kEllipsis).size());
  return !EndsWithEllipsis(label->ShownText()) && label->ShownText().rfind(words, 0) == 0;
}

// Two pictures shown in a switch's frames and taking no input, the one laid
// on the other on purpose (a filter's type on its routing diagram).
bool StackedPictures(const CHfcControl* below, const CHfcControl* above) {
  const auto picture = [](const CHfcControl* c) {
    return dynamic_cast<const CHfcCtrlSwitch*>(c) && !dynamic_cast<const CHfcCtrlTextSwitch*>(c) && !c->mListener;
  };
  return picture(below) && picture(above);
}

// The text a control draws, empty for a control without one.
SDrawnText TextOf(CHfcWindowLayer* layer, CHfcControl* control) {
  SDrawnText t;
  int start = 0, top = 0;  // within the control
  if (auto* text = dynamic_cast<XEStaticText*>(control)) {
    t.font = text->GetFont();
    start = text->TextLeft();
    top = text->TextTop();
    t.words = text->ShownText();
    t.inSight = ShownInSight(t.words, static_cast<const char*>(text->GetPtrValue()));
    t.onPlate = true;
    t.pushedToEnd = text->GetHAlign() == 2;
  } else if (auto* caption = dynamic_cast<CHfcCtrlTextSwitch*>(control)) {
    t.font = caption->GetFont();
    const void* words = caption->GetPtrValue();
    if (words) t.words = static_cast<const char*>(words);
    start = caption->TextLeft();
    top = caption->TextTop();
    t.room = caption->TextRoom();
    t.onPlate = true;
  } else if (auto* box = dynamic_cast<XESoundSelector*>(control)) {
    const FontManager::SFittedText drawn = box->DrawnText();
    t.font = drawn.font;
    t.words = drawn.text;
    t.inSight = ShownInSight(t.words, box->ShownText());
    start = box->TextLeft();
    top = (box->GetHeight() - drawn.font->textHeight) / 2;
    t.room = box->TextRoom();
  }
  if (!t.font || t.words.empty()) return {};
  const tagHfcRect& r = control->mRect;
  if (t.room == 0) t.room = r.right - r.left;
  const int dx = layer->GetRect().left, dy = layer->GetRect().top;
  const int left = r.left + start + dx;
  t.end = std::min(r.right + dx, left + t.room);
  t.ink = {left + texttest::InkStart(t.font, t.words), r.top + top + dy, left + texttest::InkWidth(t.font, t.words),
           r.top + top + t.font->textHeight + dy};
  return t;
}

std::string Span(const tagHfcRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool Overlap(const tagHfcRect& a, const tagHfcRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the control draws anything: shown, and of some size.
bool Draws(const CHfcControl* control) {
  return control->mVisible && control->GetWidth() > 0 && control->GetHeight() > 0;
}

tagHfcRect OnWindow(CHfcWindowLayer* layer, const CHfcControl* control) {
  const tagHfcRect& r = control->mRect;
  const int dx = layer->GetRect().left, dy = layer->GetRect().top;
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The text a page shows for a value of a parameter.
struct SPageText : XESynthLayer {
  using XESynthLayer::ValueText;
};

// The play page's multisample rows say Mono or Stereo in fields of three
// letters: abbreviated on purpose.
bool AbbreviatedOnPurpose(const std::string& view, int paramId) {
  const bool playPage = view == "Program page 1" || view.rfind("Program page 1 ", 0) == 0;
  const int row = (paramId & 0xFFF) - 0x301;
  return playPage && (paramId & ~0x1FFF) == 0 && row >= 0 && row < 4 * 6 && row % 6 == 0;
}

// The kind of a name box that shows its parameter's value text.
constexpr unsigned kValueTextKind = 9;

// How a text shows on a control that shows a value's text: as it stands,
// its ink's width and the width it has there. A control laid out on a grid
// of ours (a bar narrowed from its picture) gives every value its room: none
// is shortened there. A box whose room holds a value and its gloss closed up
// shows both.
struct SValueRoom {
  std::string shown;
  int ink = 0, room = 0;
  bool wholeOnly = false;
  bool glossFits = false;
};

// Each value text of a field, bar, knob or value box: what the control makes of the
// text; nothing for a control that shows none.
template <typename Visit>
void EachValueText(CHfcControl* control, const SParamDesc& desc, Visit visit) {
  std::function<SValueRoom(const std::string&)> measure;
  std::string before;
  if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    before = static_cast<const char*>(field->GetPtrValue());
    measure = [field](const std::string& text) {
      return SValueRoom{static_cast<const char*>(field->GetPtrValue()),
                        texttest::InkWidth(field->GetEngine()->mFontInfo, text), field->GetWidth()};
    };
  } else if (auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(control);
             bar && bar->GetShowDisp() && bar->GetDispTextWidth() > 0) {
    before = bar->GetDispText();
    measure = [bar](const std::string&) {
      const FontManager::SFittedText drawn = bar->DrawnDispText();
      return SValueRoom{drawn.text, texttest::InkWidth(drawn.font, drawn.text), bar->GetDispTextWidth(),
                        bar->IsNarrowed()};
    };
  } else if (auto* knob = dynamic_cast<XEKnob*>(control); knob && knob->GetFontInfo()) {
    before = static_cast<const char*>(knob->GetPtrValue());
    // Centred under the knob, within the characters its text has.
    measure = [knob](const std::string& text) {
      const tagHfcBmpFontInfo* font = knob->GetFontInfo();
      const int left = (knob->GetWidth() - HfcGetBmpTextWidth(font, text.c_str())) / 2 + 1;
      const int room = std::min(knob->GetWidth() - left, knob->GetTextLength() * font->bmp->GetWidth());
      return SValueRoom{static_cast<const char*>(knob->GetPtrValue()), texttest::InkWidth(font, text),
                        left < 0 ? -1 : room};
    };
  } else if (auto* box = dynamic_cast<XESoundSelector*>(control); box && box->GetKind() == kValueTextKind) {
    before = static_cast<const char*>(box->GetPtrValue());
    measure = [box](const std::string& text) {
      const FontManager::SFittedText drawn = box->DrawnText();
      const std::string closed = ClosedUp(WithoutTrailingBlanks(text));
      const tagHfcBmpFontInfo* face = FontManager::mInstance->FaceToFit(drawn.font, closed.c_str(), box->TextRoom());
      return SValueRoom{drawn.text, texttest::InkWidth(drawn.font, drawn.text), box->TextRoom(), false,
                        HfcGetBmpTextWidth(face, closed.c_str()) <= box->TextRoom()};
    };
  } else {
    return;
  }
  for (int v = desc.min; v <= desc.max; ++v) {
    std::string text = SPageText::ValueText(desc, v);
    control->SetPtrValue(text.data(), false);
    if (!visit(text, measure(text))) break;
  }
  // Put back as it was: the view is drawn after.
  control->SetPtrValue(before.data(), false);
}

// Blank columns between a text and a control beside it on its line, and
// between a text and the frame of the box it stands on.
constexpr int kSpaceBeside = 2;
constexpr int kInsideFrame = 2;

// The boxes a layer draws behind its controls: each panel that shows a
// picture, on the window.
std::vector<tagHfcRect> Boxes(CHfcWindowLayer* layer) {
  std::vector<tagHfcRect> boxes;
  const auto* bound = dynamic_cast<const XESynthLayer*>(layer);
  if (!bound) return boxes;
  const int dx = layer->GetRect().left, dy = layer->GetRect().top;
  for (int i = 0; const XEControlContainer* c = bound->GetContainerByIndex(i); ++i) {
    // A picture that leaves its corners clear is a drawing over the panel,
    // no box.
    const auto opaque = [c](int x, int y) { return (c->mBackBmp->GetPixel(x, y) >> 24) == 0xFF; };
    if (c->mVisible && c->mBackBmp && c->mWidth > 0 && c->mHeight > 0 && opaque(0, 0) &&
        opaque(std::min(c->mWidth, c->mBackBmp->GetWidth()) - 1, std::min(c->mHeight, c->mBackBmp->GetHeight()) - 1)) {
      boxes.push_back({c->mX + dx, c->mY + dy, c->mX + c->mWidth + dx, c->mY + c->mHeight + dy});
    }
  }
  return boxes;
}

// The boxes and headers a layer shows as picture controls, on the window:
// each whose picture is opaque at its corners.
std::vector<tagHfcRect> Plates(CHfcWindowLayer* layer) {
  std::vector<tagHfcRect> plates;
  const int dx = layer->GetRect().left, dy = layer->GetRect().top;
  for (CHfcControl* control : layer->GetControls()) {
    const auto* picture = dynamic_cast<const XEStaticBmp*>(control);
    CHfcBmp* bmp = picture ? picture->GetBmp() : nullptr;
    if (!bmp || !Draws(control)) continue;
    const int w = std::min(control->GetWidth(), bmp->GetWidth()), h = std::min(control->GetHeight(), bmp->GetHeight());
    if (w > 0 && h > 0 && (bmp->GetPixel(0, 0) >> 24) == 0xFF && (bmp->GetPixel(w - 1, h - 1) >> 24) == 0xFF) {
      const tagHfcRect& r = control->mRect;
      plates.push_back({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    }
  }
  return plates;
}

// The first picture a control copies when it draws: the part of its
// background it erases itself with, where that copy covers the control's
// top-left corner. Nothing is drawn.
class CEraseRecorder : public CHfcOffscreenContext {
public:
  struct SCopy {
    CHfcBmp* bmp = nullptr;
    tagHfcRect to{};
    int sx = 0, sy = 0;
  };

  explicit CEraseRecorder(const tagHfcRect& control) : CHfcOffscreenContext(1, 1), mControl(control) {}
  using CHfcOffscreenContext::CopyBmp;
  void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) override {
    if (mCopies++ > 0 || !bmp) return;
    if (x <= mControl.left && mControl.left < x + w && y <= mControl.top && mControl.top < y + h) {
      mErase = {bmp, {x, y, x + w, y + h}, sx, sy};
    }
  }
  const SCopy& Erase() const { return mErase; }

private:
  tagHfcRect mControl;
  int mCopies = 0;
  SCopy mErase;
};

// The four mode tabs and the number of views each has: its pages, and each
// page's lower tabs.
struct STab {
  int gui;
  eMode mode;
  const char* name;
  int views;
};
constexpr STab kTabs[] = {{Main::kGUICombi, eModeCombiPlay, "Combination", 19},
                          {Main::kGUISeq, eModeMulti, "SEQ", 19},
                          {Main::kGUIProg, eModeProgPlay, "Program", 45},
                          {Main::kGUIGlobal, eModeGlobal, "Global", 8}};
constexpr int ViewsOfAllTabs() {
  int views = 0;
  for (const STab& t : kTabs) views += t.views;
  return views;
}
static_assert(ViewsOfAllTabs() == 91, "every view of the editor");
void PrintTo(const STab& tab, std::ostream* out) { *out << tab.name; }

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

  // What the user cannot read on the view, one line each.
  void Inspect(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
               std::vector<std::string>& findings) {
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    const int w = testsupport::CBrowserPageHost::kWidth, h = testsupport::CBrowserPageHost::kHeight;
    for (size_t l = 0; l < layers.size(); ++l) {
      CHfcWindowLayer* layer = layers[l];
      const std::vector<CHfcControl*>& controls = layer->GetControls();
      for (size_t c = 0; c < controls.size(); ++c) {
        CHfcControl* control = controls[c];
        if (!Draws(control)) continue;
        const SDrawnText text = TextOf(layer, control);
        const std::string where = view + ": control " + std::to_string(control->mId) + "/" +
                                  std::to_string(control->mSubId) +
                                  (text.words.empty() ? std::string() : " \"" + text.words + "\"");
        // A control wholly outside the window is put away, not cut.
        const tagHfcRect box = OnWindow(layer, control);
        const tagHfcRect window{0, 0, w, h};
        if (!Overlap(box, window)) continue;
        if (box.right > w || box.bottom > h || box.left < 0 || box.top < 0) {
          findings.push_back(where + " is cut by the window's edge at " + Span(box));
        } else if (const tagHfcRect& room = layer->GetRect(); box.right > room.right || box.bottom > room.bottom ||
                                                              box.left < room.left || box.top < room.top) {
          findings.push_back(where + " at " + Span(box) + " is cut by its page's edge at " + Span(room));
        }
        if (text.words.empty()) continue;
        const std::string& said = where;
        if (!text.inSight) {
          findings.push_back(said + " is shortened without a sign");
        }
        if (text.ink.right > text.end) {
          findings.push_back(said + " is cut: its ink reaches " + std::to_string(text.ink.right) +
                             ", its control draws it to " + std::to_string(text.end));
        } else if (text.onPlate && text.ink.right == text.end) {
          findings.push_back(said + " ends flush against the end of its plate at " + std::to_string(text.end));
        }
        if (text.onPlate) InspectSurroundings(layers, l, renders, control, text, said, findings);
        // Drawn later: later in its layer, or in a layer above.
        for (size_t l2 = l; l2 < layers.size(); ++l2) {
          const std::vector<CHfcControl*>& above = layers[l2]->GetControls();
          for (size_t c2 = l2 == l ? c + 1 : 0; c2 < above.size(); ++c2) {
            CHfcControl* other = above[c2];
            if (!other->mVisible || other == control || !Overlap(text.ink, OnWindow(layers[l2], other))) continue;
            if (!PaintsOver(renders, other, text.ink) || SaysWhole(other, text.words)) continue;
            findings.push_back(said + " at " + Span(text.ink) + " is covered by control " + std::to_string(other->mId) +
                               "/" + std::to_string(other->mSubId) + " at " + Span(OnWindow(layers[l2], other)));
          }
        }
      }
    }
  }

  // Around the words of a label or a caption: no other control, nor other
  // words, on them or touching them; a space to the controls beside them on
  // their line, and a space inside the frame of each box they stand on; and
  // where they are shortened, the room left to them there too narrow for
  // them whole.
  void InspectSurroundings(const std::vector<CHfcWindowLayer*>& layers, size_t l, SViewRenders& renders,
                           CHfcControl* control, const SDrawnText& text, const std::string& said,
                           std::vector<std::string>& findings) {
    int freeRight = testsupport::CBrowserPageHost::kWidth;  // where the next thing on its line begins
    // The ink and the pixels round it: what lies there touches the words.
    const tagHfcRect around{text.ink.left - 1, text.ink.top - 1, text.ink.right + 1, text.ink.bottom + 1};
    for (size_t l2 = 1; l2 < layers.size(); ++l2) {
      for (CHfcControl* other : layers[l2]->GetControls()) {
        if (other == control || !Draws(other) || dynamic_cast<const XEStaticBmp*>(other)) continue;
        // Another label's words, not its blank plate.
        const bool words = dynamic_cast<const XEStaticText*>(other) != nullptr;
        const tagHfcRect r = words ? TextOf(layers[l2], other).ink : OnWindow(layers[l2], other);
        const std::string who = "control " + std::to_string(other->mId) + "/" + std::to_string(other->mSubId) +
                                " at " + Span(r);
        // Above, below or across the words: beside them the space is
        // measured. Words wholly on a drawing stand on it, as the effect rows
        // on their routing.
        const bool standsOn = r.left <= text.ink.left && text.ink.right <= r.right && r.top <= text.ink.top &&
                              text.ink.bottom <= r.bottom;
        const tagHfcRect near{std::max(around.left, r.left), std::max(around.top, r.top), std::min(around.right, r.right),
                              std::min(around.bottom, r.bottom)};
        if (Overlap(around, r) && r.left < text.ink.right && text.ink.left < r.right && !standsOn &&
            (words || PaintsOver(renders, other, near))) {
          findings.push_back(said + " at " + Span(text.ink) + " touches " + who);
        }
        if (words || r.top >= text.ink.bottom || text.ink.top >= r.bottom) continue;
        if (r.left >= text.ink.right) {
          freeRight = std::min(freeRight, r.left);
          if (r.left - text.ink.right < kSpaceBeside) findings.push_back(said + " runs into " + who);
        } else if (r.right <= text.ink.left && text.ink.left - r.right < kSpaceBeside) {
          findings.push_back(said + " runs into " + who);
        }
      }
    }
    for (size_t l2 = std::max<size_t>(l, 1); l2 < layers.size(); ++l2) {
      std::vector<tagHfcRect> boxes = Boxes(layers[l2]);
      const std::vector<tagHfcRect> plates = Plates(layers[l2]);
      boxes.insert(boxes.end(), plates.begin(), plates.end());
      for (const tagHfcRect& box : boxes) {
        if (box.top >= text.ink.bottom || text.ink.top >= box.bottom || box.left >= text.ink.right ||
            text.ink.left >= box.right) {
          continue;
        }
        if (text.ink.left < box.left + kInsideFrame || text.ink.right > box.right - kInsideFrame) {
          findings.push_back(said + " at " + Span(text.ink) + " runs to the frame of its box at " + Span(box));
        } else if (text.ink.left >= box.left) {
          freeRight = std::min(freeRight, box.right - kInsideFrame);
        }
      }
    }
    const auto* label = dynamic_cast<const XEStaticText*>(control);
    if (!label || !EndsWithEllipsis(text.words)) return;
    const std::string whole = WithoutTrailingBlanks(static_cast<const char*>(control->GetPtrValue()));
    const int start = text.ink.left - texttest::InkStart(text.font, text.words);
    const int room = freeRight - kSpaceBeside - start;
    if (texttest::InkWidth(FontManager::mInstance->FaceToFit(label->GetFont(), whole.c_str(), room), whole) <= room) {
      findings.push_back(said + " at " + Span(text.ink) + " is shortened though " + std::to_string(room) +
                         " are free beside it");
    }
  }

  // Every control of the view's pages whole: within each page and within
  // the pictures of its page that it stands on, which its frame takes its
  // background from, and not painted over by a control drawn after it.
  void InspectControls(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                       std::vector<std::string>& findings) {
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    const auto name = [](const CHfcControl* c) {
      return "control " + std::to_string(c->mId) + "/" + std::to_string(c->mSubId) + " (" + typeid(*c).name() + ")";
    };
    const auto isPicture = [](const CHfcControl* c) { return dynamic_cast<const XEStaticBmp*>(c) != nullptr; };
    // The panel below the pages is not theirs.
    for (size_t l = 1; l < layers.size(); ++l) {
      const std::vector<CHfcControl*>& controls = layers[l]->GetControls();
      for (size_t c = 0; c < controls.size(); ++c) {
        CHfcControl* control = controls[c];
        // A label's words are checked as words, wherever its blank room lies.
        if (!Draws(control) || isPicture(control) || dynamic_cast<const XEStaticText*>(control)) continue;
        const tagHfcRect box = OnWindow(layers[l], control);
        for (size_t up = 1; up < l; ++up) {
          const tagHfcRect& room = layers[up]->GetRect();
          if (box.left < room.left || box.top < room.top || box.right > room.right || box.bottom > room.bottom) {
            findings.push_back(view + ": " + name(control) + " runs past the page it lies on");
          }
        }
        // A name box begun within a box ends within its frame: the frame
        // is the box's edge, which a name box stretched over it takes away.
        for (size_t up = 1; up <= l && dynamic_cast<const XESoundSelector*>(control); ++up) {
          for (const tagHfcRect& frame : Boxes(layers[up])) {
            const bool begunWithin = box.left > frame.left && box.left < frame.right - 1 && box.top >= frame.top &&
                                     box.bottom <= frame.bottom;
            if (begunWithin && box.right > frame.right - 1) {
              findings.push_back(view + ": " + name(control) + " at " + Span(box) + " lies on the frame of its box at " +
                                 Span(frame));
            }
          }
        }
        // Every pixel on a picture when it stands on one.
        std::vector<tagHfcRect> under;
        for (size_t p = 0; p < c; ++p) {
          if (Draws(controls[p]) && isPicture(controls[p]) && Overlap(box, OnWindow(layers[l], controls[p]))) {
            under.push_back(OnWindow(layers[l], controls[p]));
          }
        }
        int bare = 0;
        for (int y = box.top; y < box.bottom && !under.empty(); ++y) {
          for (int x = box.left; x < box.right; ++x) {
            bare += std::none_of(under.begin(), under.end(), [x, y](const tagHfcRect& r) {
              return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
          }
        }
        if (bare > 0) {
          findings.push_back(view + ": " + name(control) + " has " + std::to_string(bare) +
                             " pixels off the pictures it stands on");
        }
        for (size_t l2 = l; l2 < layers.size(); ++l2) {
          const std::vector<CHfcControl*>& above = layers[l2]->GetControls();
          for (size_t c2 = l2 == l ? c + 1 : 0; c2 < above.size(); ++c2) {
            CHfcControl* other = above[c2];
            const tagHfcRect over = OnWindow(layers[l2], other);
            if (!Draws(other) || isPicture(other) || !Overlap(box, over) || StackedPictures(control, other)) continue;
            const tagHfcRect both{std::max(box.left, over.left), std::max(box.top, over.top),
                                  std::min(box.right, over.right), std::min(box.bottom, over.bottom)};
            if (PaintsOver(renders, other, both)) {
              findings.push_back(view + ": " + name(control) + " at " + Span(box) + " is painted over by " + name(other) +
                                 " at " + Span(over));
            }
          }
        }
      }
    }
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

  // No control's drawing touches another's, or lies on it, where neither
  // stands on the other (wholly within the other's rectangle, as a switch on
  // its picture or a picture on a diagram): a pixel of the one's beside, or
  // on, a pixel of the other's. Pictures laid as plates and labels' words
  // are looked at as boxes and words.
  void InspectTouching(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                       std::vector<std::string>& findings) {
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    std::vector<std::pair<CHfcControl*, tagHfcRect>> drawn;
    for (size_t l = 1; l < layers.size(); ++l) {
      for (CHfcControl* c : layers[l]->GetControls()) {
        if (Draws(c) && !dynamic_cast<const XEStaticBmp*>(c) && !dynamic_cast<const XEStaticText*>(c) &&
            !dynamic_cast<const CTabControl*>(c)) {
          drawn.emplace_back(c, OnWindow(layers[l], c));
        }
      }
    }
    const auto within = [](const tagHfcRect& a, const tagHfcRect& b) {
      return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
    };
    const int w = testsupport::CBrowserPageHost::kWidth;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const auto& [a, ra] = drawn[i];
      const tagHfcRect near{ra.left - 1, ra.top - 1, ra.right + 1, ra.bottom + 1};
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        const auto& [b, rb] = drawn[j];
        // Cells of a table: alike, of one size, side by side or one over the
        // other, their frames shared on purpose.
        const bool cells = typeid(*a) == typeid(*b) && ra.right - ra.left == rb.right - rb.left &&
                           ra.bottom - ra.top == rb.bottom - rb.top && (ra.left == rb.left || ra.top == rb.top);
        if (!Overlap(near, rb) || within(ra, rb) || within(rb, ra) || StackedPictures(a, b) || cells) continue;
        const std::vector<bool> inkA = Ink(renders, a, near);
        const std::vector<bool> inkB = Ink(renders, b, rb);
        int touching = 0, firstX = 0, firstY = 0;
        for (int y = std::max(near.top, rb.top); y < std::min(near.bottom, rb.bottom) && touching == 0; ++y) {
          for (int x = std::max(near.left, rb.left); x < std::min(near.right, rb.right); ++x) {
            if (x < 0 || y < 0 || x >= w || static_cast<size_t>(y) * w + x >= inkB.size()) continue;
            if (!inkB[static_cast<size_t>(y) * w + x]) continue;
            bool besideA = false;
            for (int dy = -1; dy <= 1 && !besideA; ++dy) {
              for (int dx = -1; dx <= 1 && !besideA; ++dx) {
                const int ax = x + dx, ay = y + dy;
                besideA = ax >= 0 && ay >= 0 && ax < w && static_cast<size_t>(ay) * w + ax < inkA.size() &&
                          inkA[static_cast<size_t>(ay) * w + ax];
              }
            }
            if (besideA && touching++ == 0) firstX = x, firstY = y;
          }
        }
        if (touching > 0) {
          findings.push_back(view + ": control " + std::to_string(a->mId) + "/" + std::to_string(a->mSubId) + " (" +
                             typeid(*a).name() + ") at " + Span(ra) + " and control " + std::to_string(b->mId) + "/" +
                             std::to_string(b->mSubId) + " (" + typeid(*b).name() + ") at " + Span(rb) +
                             " draw touching, at " + std::to_string(firstX) + "," + std::to_string(firstY));
        }
      }
    }
  }

  // A column whose heading went with the slot it heads shows nothing: the
  // heading alone on its strip (no other control there, shown or hidden)
  // hidden, every control below the strip and within its width hidden too.
  void InspectHiddenColumns(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    for (size_t l = 1; l < layers.size(); ++l) {
      const std::vector<CHfcControl*>& controls = layers[l]->GetControls();
      // A strip is a panel or a picture among the controls.
      std::vector<tagHfcRect> boxes = Boxes(layers[l]);
      for (CHfcControl* c : controls) {
        if (Draws(c) && dynamic_cast<const XEStaticBmp*>(c)) boxes.push_back(OnWindow(layers[l], c));
      }
      const auto inside = [](const tagHfcRect& r, const tagHfcRect& box) {
        return r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom;
      };
      for (CHfcControl* heading : controls) {
        const auto* label = dynamic_cast<const XEStaticText*>(heading);
        if (!label || heading->mVisible) continue;
        const tagHfcRect r = OnWindow(layers[l], heading);
        for (const tagHfcRect& strip : boxes) {
          if (!inside(r, strip) || std::any_of(controls.begin(), controls.end(), [&](CHfcControl* c) {
                return c != heading && !dynamic_cast<const XEStaticBmp*>(c) && inside(OnWindow(layers[l], c), strip);
              })) {
            continue;
          }
          for (CHfcControl* c : controls) {
            const tagHfcRect under = OnWindow(layers[l], c);
            if (Draws(c) && under.top >= strip.bottom && under.left >= strip.left && under.right <= strip.right) {
              findings.push_back(view + ": control " + std::to_string(c->mId) + "/" + std::to_string(c->mSubId) +
                                 " at " + Span(under) + " shows under the hidden heading \"" + label->ShownText() +
                                 "\"");
            }
          }
        }
      }
    }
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

  // Every choice of a list and every value a field, bar, knob or value box of the view
  // can show, shown whole: one line for each control that cuts one.
  void InspectValueTexts(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    for (CHfcWindowLayer* layer : Layers(page)) {
      auto* bound = dynamic_cast<XESynthLayer*>(layer);
      if (!bound) continue;
      for (CHfcControl* control : layer->GetControls()) {
        if (!Draws(control)) continue;
        if (const auto* list = dynamic_cast<const XEDropdownList*>(control)) {
          const std::string cut = texttest::CutChoice(list);
          if (!cut.empty()) {
            findings.push_back(view + ": list " + std::to_string(control->mId) + "/" + std::to_string(control->mSubId) +
                               " cuts " + cut);
          }
          continue;
        }
        const SParamIdInfo info = bound->GetParameterIdByControl(control);
        SParamDesc desc{};
        if (!info.section || !info.section->GetParamDesc(info.paramId, &desc)) continue;
        if (AbbreviatedOnPurpose(view, info.paramId)) continue;
        EachValueText(control, desc, [&](const std::string& text, const SValueRoom& r) {
          const std::string shown = WithoutTrailingBlanks(r.shown);
          const bool glossLost = r.glossFits && text.find('\r') != std::string::npos &&
                                 shown == WithoutTrailingBlanks(text.substr(0, text.find('\r')));
          const bool inSight =
              r.wholeOnly ? shown == WithoutTrailingBlanks(text) : ShownInSight(shown, text) && !glossLost;
          if (inSight && r.ink <= r.room) return true;
          std::ostringstream line;
          line << view << ": control " << control->mId << "/" << control->mSubId << " (" << typeid(*control).name()
               << ") shows \"" << text
               << "\" of parameter 0x" << std::hex << info.paramId << std::dec << " as \"" << r.shown << "\", "
               << r.ink << " wide in " << r.room;
          findings.push_back(line.str());
          return false;  // one value a control says enough
        });
      }
    }
  }

  // An arrow or a switch that says what it is by its picture alone, without
  // words of its own.
  static bool IsGraphic(const CHfcControl* control) {
    if (dynamic_cast<const CHfcCtrlTextSwitch*>(control)) return false;
    return dynamic_cast<const CHfcCtrlSwitch*>(control) || dynamic_cast<const CHfcCtrlSlideSwitchBase*>(control) ||
           dynamic_cast<const XEUpdownSelector*>(control);
  }

  // Every arrow and switch the view shows active stands out from what is
  // behind it: the view drawn once without them all.
  void InspectGraphics(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                       std::vector<std::string>& findings) {
    const int w = testsupport::CBrowserPageHost::kWidth, h = testsupport::CBrowserPageHost::kHeight;
    const std::vector<uint32_t>& shown = Shown(renders);
    std::vector<std::pair<CHfcWindowLayer*, CHfcControl*>> graphics;
    for (CHfcWindowLayer* layer : Layers(page)) {
      for (CHfcControl* control : layer->GetControls()) {
        if (control->mVisible && control->mEnabled && IsGraphic(control) &&
            Overlap(OnWindow(layer, control), tagHfcRect{0, 0, w, h})) {
          graphics.emplace_back(layer, control);
        }
      }
    }
    if (graphics.empty()) return;
    for (const auto& [layer, control] : graphics) control->Hide(false);
    const std::vector<uint32_t> behind = RedrawnWindow();
    for (const auto& [layer, control] : graphics) control->Show(false);
    for (const auto& [layer, control] : graphics) {
      const double contrast = texttest::MarksContrast(shown, behind, w, OnWindow(layer, control));
      if (contrast >= texttest::kGraphicStandsOut) continue;
      findings.push_back(view + ": control " + std::to_string(control->mId) + "/" + std::to_string(control->mSubId) +
                         " (" + typeid(*control).name() + ") stands at " + std::to_string(contrast) + ":1");
    }
  }

  // Each control standing on a picture of the view's pages erases itself
  // with the part of that picture that lies under it, so that the room
  // around its art (and the whole of it where the art is drawn translucent,
  // as when inactive) looks like the picture it stands on: the view drawn
  // once without them, each control's erase compared with it where the
  // picture is opaque.
  void InspectErase(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    const int w = testsupport::CBrowserPageHost::kWidth, h = testsupport::CBrowserPageHost::kHeight;
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    std::vector<std::pair<CHfcWindowLayer*, CHfcControl*>> controls;
    for (size_t l = 1; l < layers.size(); ++l) {
      for (CHfcControl* control : layers[l]->GetControls()) {
        // A lower tab's strip stays: hidden, it would hide its pages.
        if (Draws(control) && !dynamic_cast<const XEStaticBmp*>(control) && !dynamic_cast<const CTabControl*>(control)) {
          controls.emplace_back(layers[l], control);
        }
      }
    }
    // The pictures laid as controls: the boxes and headings of the pages
    // laid out from forms and effect tables. A control that draws a picture
    // of its own first (a bar's track) erases nothing with it.
    std::vector<std::pair<const CHfcBmp*, tagHfcRect>> pictures;
    for (size_t l = 1; l < layers.size(); ++l) {
      for (CHfcControl* control : layers[l]->GetControls()) {
        if (const auto* picture = dynamic_cast<const XEStaticBmp*>(control); picture && Draws(control)) {
          pictures.emplace_back(picture->GetBmp(), OnWindow(layers[l], control));
        }
      }
    }
    for (const auto& [layer, control] : controls) control->Hide(false);
    const std::vector<uint32_t> bare = RedrawnWindow();
    for (const auto& [layer, control] : controls) control->Show(false);
    for (const auto& [layer, control] : controls) {
      CEraseRecorder recorder(control->mRect);
      control->Draw(&recorder);
      const CEraseRecorder::SCopy& erase = recorder.Erase();
      const int dx = layer->GetRect().left, dy = layer->GetRect().top;
      const int left = control->mRect.left + dx, top = control->mRect.top + dy;
      const auto under = std::find_if(pictures.rbegin(), pictures.rend(), [&](const auto& picture) {
        return picture.first == erase.bmp && HfcRectHolds(picture.second, left, top);
      });
      if (under == pictures.rend()) continue;
      CHfcBmp* bmp = erase.bmp;
      const auto opaqueAt = [bmp](int x, int y, uint32_t& pixel) {
        if (x < 0 || y < 0 || x >= bmp->GetWidth() || y >= bmp->GetHeight()) return false;
        pixel = bmp->GetPixel(x, y);
        return (pixel >> 24) == 0xFF;
      };
      // Where the picture shows in the view drawn without the controls, the
      // erase shows the same.
      const tagHfcRect& r = control->mRect;
      int differ = 0, firstX = 0, firstY = 0;
      for (int y = std::max(r.top, erase.to.top); y < std::min(r.bottom, erase.to.bottom); ++y) {
        for (int x = std::max(r.left, erase.to.left); x < std::min(r.right, erase.to.right); ++x) {
          if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
          const uint32_t shown = bare[static_cast<size_t>(y + dy) * w + x + dx];
          uint32_t placed = 0, erased = 0;
          if (!opaqueAt(x + dx - under->second.left, y + dy - under->second.top, placed) ||
              ((placed ^ shown) & 0xFFFFFF) != 0 ||
              !opaqueAt(erase.sx + x - erase.to.left, erase.sy + y - erase.to.top, erased)) {
            continue;
          }
          if (((erased ^ shown) & 0xFFFFFF) != 0 && differ++ == 0) firstX = x + dx, firstY = y + dy;
        }
      }
      if (differ > 0) {
        findings.push_back(view + ": control " + std::to_string(control->mId) + "/" + std::to_string(control->mSubId) +
                           " (" + typeid(*control).name() + ") at " + Span(OnWindow(layer, control)) +
                           " erases itself with another part of its picture than the one under it: " +
                           std::to_string(differ) + " pixels differ, the first at " + std::to_string(firstX) + "," +
                           std::to_string(firstY));
      }
    }
  }

  // Every text of the view stands out from what is behind it, but in a
  // control shown inactive.
  void ExpectLegible(const std::string& view, CTabPageLayer* page) {
    SCOPED_TRACE(view);
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, testsupport::CBrowserPageHost::kWidth,
                                [&layers](int x, int y) {
                                  for (CHfcWindowLayer* layer : layers) {
                                    if (!texttest::ActiveArea(layer, x, y)) return false;
                                  }
                                  return true;
                                });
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
};

// A tab's views to a case, so that the four run side by side.
class AllViewsOfATab : public AllViewsTest, public ::testing::WithParamInterface<STab> {
protected:
  // Every view of the tab checked, each with its own renders; none found.
  template <typename Check>
  void ExpectNothingFoundOnEveryView(Check check) {
    const STab& tab = GetParam();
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

TEST_P(AllViewsOfATab, EveryTextOnEveryViewIsWholeAndReadable) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                                       std::vector<std::string>& findings) {
    Inspect(view, page, renders, findings);
    InspectControls(view, page, renders, findings);
    InspectHiddenColumns(view, page, findings);
    Keep(view, Shown(renders));
    InspectValueTexts(view, page, findings);
    ExpectLegible(view, page);
    // Once more with the widest values the view's parameters can take: the
    // effect pages then show the tables of effects, of double size in the
    // slots that take one (theirs are the longest names).
    const SFormerMemory former = ShowWidestValues(page);
    SViewRenders widest;
    Inspect(view + " with its widest values", page, widest, findings);
    InspectControls(view + " with its widest values", page, widest, findings);
    InspectHiddenColumns(view + " with its widest values", page, findings);
    Keep(view + " with its widest values", Shown(widest));
    ExpectLegible(view + " with its widest values", page);
    PutBack(former);
  });
}

// Every arrow and switch shown active stands out from what is around it.
TEST_P(AllViewsOfATab, EveryArrowAndSwitchOnEveryViewStandsOut) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                                       std::vector<std::string>& findings) {
    InspectGraphics(view, page, renders, findings);
  });
}

// No control's drawing touches another's.
TEST_P(AllViewsOfATab, EveryControlOnEveryViewKeepsClearOfTheOthers) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                                       std::vector<std::string>& findings) {
    InspectTouching(view, page, renders, findings);
  });
}

// Every control stands on its picture as if cut out of it.
TEST_P(AllViewsOfATab, EveryControlOnEveryViewErasesWithThePictureUnderIt) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders&,
                                       std::vector<std::string>& findings) { InspectErase(view, page, findings); });
}

INSTANTIATE_TEST_SUITE_P(Tabs, AllViewsOfATab, ::testing::ValuesIn(kTabs),
                         [](const ::testing::TestParamInfo<STab>& info) { return std::string(info.param.name); });

// A view kept as a reference image: its mode tab, the instrument's mode,
// its page and lower tab, and the image's file.
struct SDrawnView {
  int gui;
  eMode mode;
  int page, lower;
  const char* file;
};

// The window as the user sees it, pixel for pixel against the image.
void ExpectDrawnAsReference(const std::vector<uint32_t>& window, const char* file) {
  guitest::ExpectMatchesReference(window, testsupport::CBrowserPageHost::kWidth, testsupport::CBrowserPageHost::kHeight,
                                  std::string(PV_EDITORMAIN_REFERENCE_DIR) + "/" + file, [](int, int) { return false; });
}

// The pages whose words and pictures were mended, one of each mode, as drawn.
TEST_F(AllViewsTest, TheMendedPagesAsDrawn) {
  const SDrawnView views[] = {{Main::kGUICombi, eModeCombiPlay, 5, 0, "combi_master_fx.png"},
               {Main::kGUISeq, eModeMulti, 2, 2, "seq_track_param_filter_amp.png"},
               {Main::kGUIProg, eModeProgPlay, 1, 0, "prog_basic.png"},
               {Main::kGUIGlobal, eModeGlobal, 2, 0, "global_midi.png"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.file);
    InstrumentSelects(v.mode);
    ASSERT_NE(nullptr, ShowView(v.gui, v.page, v.lower));
    ExpectDrawnAsReference(RedrawnWindow(), v.file);
  }
}

// The pages whose texts and boxes were cut, with the widest values their
// parameters take (the longest effect names among them), as drawn.
TEST_F(AllViewsTest, ThePagesWithTheirWidestValuesAsDrawn) {
  const SDrawnView views[] = {{Main::kGUICombi, eModeCombiPlay, 2, 0, "combi_timbre_midi_osc_widest.png"},
               {Main::kGUICombi, eModeCombiPlay, 2, 1, "combi_timbre_pitch_other_widest.png"},
               {Main::kGUIProg, eModeProgPlay, 0, 0, "prog_play_widest.png"},
               {Main::kGUIProg, eModeProgPlay, 5, 0, "prog_lfo_widest.png"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.file);
    InstrumentSelects(v.mode);
    EditTabPageLayerBase* page = ShowView(v.gui, v.page, v.lower);
    ASSERT_NE(nullptr, page);
    const SFormerMemory former = ShowWidestValues(page);
    ExpectDrawnAsReference(RedrawnWindow(), v.file);
    PutBack(former);
  }
}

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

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
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/main/AllViewsFixture.h"
#include "tools/artgen/ArtManifest.h"

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using namespace viewcheck;

// Two plates' shading differs by up to this much in a channel where they
// meet; a rule or an edge stands out by more.
constexpr int kShadingStep = 8;

// The rows between a title strip and the table it heads.
constexpr int kHeaderToTable = 2;

// The pictures the window loaded that are a group's or a column's title
// strip, as the art draws them.
const std::set<const CHfcBmp*>& HeaderPictures() {
  static const std::set<const CHfcBmp*> headers = [] {
    std::set<const CHfcBmp*> made;
    for (size_t i = 0; i < art::ImageCount(); ++i) {
      const art::SImage& image = art::Images()[i];
      if (image.painter != art::EPainter::kHeader) continue;
      if (const CHfcBmp* bmp = ResourceManager::GetInstance()->LoadImage(image.name)) made.insert(bmp);
    }
    return made;
  }();
  return headers;
}

// The boxes whose picture is sized for the name they carry: the effect
// pages' level boxes ("Return 1", "Return 2", "Master"), each as wide as its
// name in the parameter font's regular face and two blank columns of the
// box at each end. A narrower box would have the name narrowed to fit.
constexpr const char* kBoxesSizedForTheirNames[] = {"Container_FxKnob"};

// A tab's views to a case, so that the four run side by side.
class AllViewsOfATab : public AllViewsTest, public ::testing::WithParamInterface<STab> {
protected:
  template <typename Check>
  void ExpectNothingFoundOnEveryView(Check check) {
    AllViewsTest::ExpectNothingFoundOnEveryView(GetParam(), check);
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

  // A title strip laid as a picture ends where the table it heads ends: the
  // plates and boxes it lies on or that begin right under it, across its
  // columns. Past them it would stick out onto the dark ground.
  void InspectHeaders(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    std::vector<tagHfcRect> headers, bodies;
    for (size_t l = 1; l < layers.size(); ++l) {
      for (CHfcControl* control : layers[l]->GetControls()) {
        const auto* picture = dynamic_cast<const XEStaticBmp*>(control);
        if (picture && Draws(control) && HeaderPictures().count(picture->GetBmp())) {
          headers.push_back(OnWindow(layers[l], control));
        }
      }
      for (const std::vector<tagHfcRect>& more : {Boxes(layers[l]), Plates(layers[l])}) {
        for (const tagHfcRect& r : more) {
          if (std::none_of(headers.begin(), headers.end(), [&](const tagHfcRect& h) {
                return h.left == r.left && h.top == r.top && h.right == r.right && h.bottom == r.bottom;
              })) {
            bodies.push_back(r);
          }
        }
      }
    }
    for (const tagHfcRect& header : headers) {
      int left = INT_MAX, right = INT_MIN;
      for (const tagHfcRect& body : bodies) {
        const bool across = body.left < header.right && header.left < body.right;
        const bool under = body.top >= header.top && body.top <= header.bottom + kHeaderToTable;
        const bool on = body.top < header.top && body.bottom > header.top;
        if (!across || !(under || on)) continue;
        left = std::min(left, body.left);
        right = std::max(right, body.right);
      }
      if (left == INT_MAX) continue;
      if (header.left < left || header.right > right) {
        findings.push_back(view + ": the title strip at " + Span(header) + " runs past its table, which spans " +
                           std::to_string(left) + " to " + std::to_string(right));
      }
    }
  }

  // The name of a box sized for its name stands in its regular face: the
  // narrower face would say the box has been made too narrow for it.
  void InspectBoxNames(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    const tagHfcBmpFontInfo* narrowFaces[] = {
        FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_Geneva9_Narrow),
        FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB11_Narrow)};
    for (CHfcWindowLayer* layer : Layers(page)) {
      const auto* bound = dynamic_cast<const XESynthLayer*>(layer);
      for (int i = 0; bound && bound->GetContainerByIndex(i); ++i) {
        const XEControlContainer* box = bound->GetContainerByIndex(i);
        const bool sized = box->mBackBmp && std::any_of(std::begin(kBoxesSizedForTheirNames),
                                                        std::end(kBoxesSizedForTheirNames), [box](const char* name) {
                                                          return box->mBackBmp ==
                                                                 ResourceManager::GetInstance()->LoadImage(name);
                                                        });
        if (!sized || !box->mVisible) continue;
        const tagHfcRect frame{box->mX, box->mY, box->mX + box->mWidth, box->mY + box->mHeight};
        for (CHfcControl* control : layer->GetControls()) {
          const auto* label = dynamic_cast<const XEStaticText*>(control);
          const tagHfcRect& r = control->mRect;
          if (!label || !Draws(control) || r.left < frame.left || r.right > frame.right || r.top < frame.top ||
              r.bottom > frame.bottom) {
            continue;
          }
          if (std::find(std::begin(narrowFaces), std::end(narrowFaces), label->GetFont()) != std::end(narrowFaces)) {
            findings.push_back(view + ": the name \"" + label->ShownText() + "\" of the box at " +
                               Span(OnWindow(layer, control)) + " is narrowed: its box, sized for it, is too narrow");
          }
        }
      }
    }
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
    std::vector<std::pair<CHfcBmp*, tagHfcRect>> pictures;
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
      const auto opaqueAt = [](CHfcBmp* bmp, int x, int y, uint32_t& pixel) {
        if (x < 0 || y < 0 || x >= bmp->GetWidth() || y >= bmp->GetHeight()) return false;
        pixel = bmp->GetPixel(x, y);
        return (pixel >> 24) == 0xFF;
      };
      // Where the picture shows in the view drawn without the controls, the
      // erase shows the same. Past the control (a label centred in its row
      // erases rows below it) the erase lies in sight whatever the control
      // draws, on whichever picture lies there: the next row's rule, say.
      const tagHfcRect& r = control->mRect;
      int differ = 0, firstX = 0, firstY = 0;
      for (int y = erase.to.top; y < erase.to.bottom; ++y) {
        for (int x = erase.to.left; x < erase.to.right; ++x) {
          if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
          const uint32_t shown = bare[static_cast<size_t>(y + dy) * w + x + dx];
          const auto there = HfcRectHolds(r, x, y) ? under
                                                   : std::find_if(pictures.rbegin(), pictures.rend(), [&](const auto& p) {
                                                       return HfcRectHolds(p.second, x + dx, y + dy);
                                                     });
          uint32_t placed = 0, erased = 0;
          if (there == pictures.rend() ||
              !opaqueAt(there->first, x + dx - there->second.left, y + dy - there->second.top, placed) ||
              ((placed ^ shown) & 0xFFFFFF) != 0 ||
              !opaqueAt(erase.bmp, erase.sx + x - erase.to.left, erase.sy + y - erase.to.top, erased)) {
            continue;
          }
          // Past the control, where the pictures' shading steps from one
          // plate to the next, a rule or an edge is what the eye misses.
          const bool differs = HfcRectHolds(r, x, y) ? ((erased ^ shown) & 0xFFFFFF) != 0
                                                    : guitest::ChannelDistance(erased, shown) > kShadingStep;
          if (differs && differ++ == 0) firstX = x + dx, firstY = y + dy;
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
    // The inactive controls' pixels, marked once the window is drawn, when
    // the first pixel of text is asked about: looking through every control
    // for each pixel took a good part of the check.
    const int w = testsupport::CBrowserPageHost::kWidth, h = testsupport::CBrowserPageHost::kHeight;
    std::vector<char> inactive;
    texttest::ExpectLegibleText([this] { return RedrawnWindow(); }, w, [&](int x, int y) {
      if (inactive.empty()) inactive = texttest::InactiveAreas(layers, w, h);
      return inactive[static_cast<size_t>(y) * w + x] == 0;
    });
  }

};

TEST_P(AllViewsOfATab, EveryTextOnEveryViewIsWholeAndReadable) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                                       std::vector<std::string>& findings) {
    Inspect(view, page, renders, findings);
    InspectControls(view, page, renders, findings);
    InspectHiddenColumns(view, page, findings);
    InspectHeaders(view, page, findings);
    InspectBoxNames(view, page, findings);
    Keep(view, Shown(renders));
    InspectValueTexts(view, page, findings);
    ExpectLegible(view, page);
  });
}

// Once more with the widest values the views' parameters can take: the
// effect pages then show the tables of effects, of double size in the slots
// that take one (theirs are the longest names). A case of its own, so that
// the longest tabs' checks run side by side.
TEST_P(AllViewsOfATab, EveryTextOnEveryViewWithItsWidestValuesIsWholeAndReadable) {
  ExpectNothingFoundOnEveryView([this](const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                                       std::vector<std::string>& findings) {
    const SFormerMemory former = ShowWidestValues(page);
    const std::string widest = view + " with its widest values";
    Inspect(widest, page, renders, findings);
    InspectControls(widest, page, renders, findings);
    InspectHiddenColumns(widest, page, findings);
    InspectHeaders(widest, page, findings);
    InspectBoxNames(widest, page, findings);
    Keep(widest, Shown(renders));
    ExpectLegible(widest, page);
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

}  // namespace
}  // namespace paneltest

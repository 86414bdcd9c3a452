// Every view of the editor as the user sees its boxes, values and words, as
// it opens and with the widest values its parameters take: each box shows
// its frame at both ends (one whose drawing ends with its face was cut); each
// value keeps its face between its ink and its control's rim, frame or end;
// each name box shows a value, and each control bound to a parameter draws
// one; no two letters of a word touch where the face they are drawn in drops
// the blank column the font keeps between them; the words a switch's picture
// carries are as tall as those words in the smallest face the pages letter
// with, clear of its frame; and a slot hidden with its name leaves its row
// to the pictures under it. The panel's knob labels, with every name they
// can show, keep their letters apart and clear of their plates' ends.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISoundSection.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/main/AllViewsFixture.h"
#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/ArtPainters.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace paneltest {
namespace {

using namespace viewcheck;

constexpr int kWidth = testsupport::CBrowserPageHost::kWidth;
constexpr int kHeight = testsupport::CBrowserPageHost::kHeight;

// A text field draws its frame round its edit area, this far outside it.
constexpr int kFieldFrameOutside = 2;
// Columns of its face a value keeps between its ink and its control's ends.
constexpr int kValueClearance = 2;
// Two colours of a drawing this far apart are two things: a frame beside a
// face, a rim beside a face; a face's own shading stays below it.
constexpr double kEdge = 1.5;

std::string Name(const CHfcControl* c) {
  return "control " + std::to_string(c->mId) + "/" + std::to_string(c->mSubId) + " (" + typeid(*c).name() + ")";
}

// A text as a finding names it: a note sign, a tab stop or another byte
// outside the printable range as \xNN.
std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      shown += code;
    }
  }
  return shown;
}

tagHfcRect Grown(const tagHfcRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

tagHfcRect InWindow(const tagHfcRect& r) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kWidth), std::min(r.bottom, kHeight)};
}

size_t At(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }

// The kinds of name box that show a name the user gives in the instrument's
// memory (a program's, an arpeggio pattern's, an external-control set's),
// which may be blank; the others show a value's text or a name of the
// instrument's own lists (an effect's, a multisample's, an audition riff's),
// which is never blank where the value's text is not.
const std::set<unsigned> kUserNamedKinds = {4, 5, 6, 8};

// The name a list's value text carries after its number ("0012:name"),
// without its blanks; the whole text where it begins with no number.
std::string NameAfterNumber(const std::string& text) {
  const size_t colon = text.find(':');
  const bool numbered = colon != std::string::npos && colon > 0 &&
                        std::all_of(text.begin(), text.begin() + static_cast<long>(colon),
                                    [](char c) { return c >= '0' && c <= '9'; });
  if (!numbered) return text;
  const size_t name = text.find_first_not_of(' ', colon + 1);
  return name == std::string::npos ? std::string() : text.substr(name);
}

// The play page's three-letter fields are filled to their frame on purpose.
bool Abbreviated(const std::string& view, CHfcWindowLayer* layer, CHfcControl* c) {
  const auto* bound = dynamic_cast<const XESynthLayer*>(layer);
  return bound && AbbreviatedOnPurpose(view, bound->GetParameterIdByControl(c).paramId);
}

// The boxes: a field, a name box, a list and a value bar, each a face inside
// a frame.
bool IsBox(const CHfcControl* c) {
  return dynamic_cast<const CHfcCtrlCharEditText*>(c) || dynamic_cast<const XESoundSelector*>(c) ||
         dynamic_cast<const XEDropdownList*>(c) || dynamic_cast<const CXBCtrlHorizontalValueBar*>(c);
}

// The value a control shows, and whether it is a control that shows one: a
// field, a name box, a list, a bar that shows its value, a knob with a font.
struct SShownValue {
  bool shows = false;
  std::string text;
  const tagHfcBmpFontInfo* face = nullptr;  // where the control says it
};
SShownValue ShownValue(CHfcControl* c) {
  SShownValue v;
  if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(c)) {
    v = {true, static_cast<const char*>(field->GetPtrValue()), field->GetEngine()->mFontInfo};
  } else if (auto* box = dynamic_cast<XESoundSelector*>(c)) {
    const FontManager::SFittedText drawn = box->DrawnText();
    v = {true, drawn.text, drawn.font};
  } else if (auto* list = dynamic_cast<XEDropdownList*>(c)) {
    v.shows = true;
    if (list->GetItemShortText(v.text, list->GetIntValue() - list->GetMinIntValue())) {
      v.face = list->LayoutText(v.text).font;
    }
  } else if (auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(c); bar && bar->GetShowDisp() &&
                                                                     bar->GetDispTextWidth() > 0) {
    const FontManager::SFittedText drawn = bar->DrawnDispText();
    v = {true, drawn.text, drawn.font};
  } else if (auto* knob = dynamic_cast<XEKnob*>(c); knob && knob->GetFontInfo()) {
    v = {true, static_cast<const char*>(knob->GetPtrValue()), knob->GetFontInfo()};
  }
  v.text = WithoutTrailingBlanks(v.text);
  return v;
}

// The columns of a glyph's ink within its cell: the first, and one past the
// last; empty for a glyph without ink. Ink is what the glyph draws at least
// that opaque: a shadowed face's letters alone are its opaque pixels.
std::pair<int, int> GlyphInk(const tagHfcBmpFontInfo* font, char ch, unsigned opacity = 1) {
  const int c = HfcGlyphIndex(ch);
  int first = INT_MAX, end = 0;
  for (int x = 0; x < font->width[c]; ++x) {
    for (int y = 0; y < font->cellHeight; ++y) {
      if ((font->bmp->GetPixel(x, c * font->cellHeight + y) >> 24) < opacity) continue;
      first = std::min(first, x);
      end = x + 1;
    }
  }
  return {first == INT_MAX ? 0 : first, end};
}

// The blank columns a face leaves between two glyphs side by side.
int BlankBetween(const tagHfcBmpFontInfo* font, char a, char b, unsigned opacity = 1) {
  return font->advance[HfcGlyphIndex(a)] + GlyphInk(font, b, opacity).first - GlyphInk(font, a, opacity).second;
}

// The fonts the pages letter with, by name.
const char* const kFontNames[] = {
    FontManager::FontName_W4H9,           FontManager::FontName_Geneva9,       FontManager::FontName_Geneva9_for_Controls,
    FontManager::FontName_Geneva9_Narrow, FontManager::FontName_Geneva10,      FontManager::FontName_Geneva10_for_Label,
    FontManager::FontName_HelvB11,        FontManager::FontName_HelvB11_Narrow, FontManager::FontName_ArialB12};

// The font a face narrows, or the face itself where it narrows none.
const tagHfcBmpFontInfo* FontOfFace(const tagHfcBmpFontInfo* face) {
  for (const char* name : kFontNames) {
    tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo(name);
    if (font && font != face && FontManager::mInstance->FaceToFit(font, "MMMMMMMM", 1) == face) return font;
  }
  return face;
}

// The first two letters of a word that the face runs together, where its
// font keeps a blank column between them; empty when there are none.
std::string RunTogether(const tagHfcBmpFontInfo* face, const std::string& text) {
  const tagHfcBmpFontInfo* font = FontOfFace(face);
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const char a = text[i], b = text[i + 1];
    if (a == ' ' || b == ' ' || GlyphInk(face, a).second == 0 || GlyphInk(face, b).second == 0) continue;
    if (BlankBetween(face, a, b) < 1 && BlankBetween(font, a, b) >= 1) return text.substr(i, 2);
  }
  return {};
}

// The rows a text's ink takes in a face, from its highest to its lowest.
int InkHeight(const tagHfcBmpFontInfo* font, const std::string& text) {
  int top = INT_MAX, bottom = -1;
  for (const char ch : text) {
    const int c = HfcGlyphIndex(ch);
    for (int y = 0; y < font->cellHeight; ++y) {
      for (int x = 0; x < font->width[c]; ++x) {
        if ((font->bmp->GetPixel(x, c * font->cellHeight + y) >> 24) != 0xFF) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return bottom < 0 ? 0 : bottom - top + 1;
}

// The smallest letters the fonts allow for the words: their height in the
// face of the pages' fonts that draws them lowest.
int SmallestAllowed(const std::string& words) {
  int smallest = INT_MAX;
  for (const char* name : kFontNames) {
    if (const tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo(name)) {
      smallest = std::min(smallest, InkHeight(font, words));
    }
  }
  return smallest;
}

// A switch's picture that carries a word in each of its frames, and where
// each word's ink lies there: the picture painted with and without its
// words.
struct SWordedFrame {
  std::string word;
  int height = 0;
  // The blank rows between the ink and the frame's outline, its first and
  // last row, above and below.
  int blankAbove = 0, blankBelow = 0;
};
std::vector<SWordedFrame> WordedFrames(const art::SImage& image, const art::SPainterFonts& fonts) {
  const auto paint = [&](bool lettered) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    art::PaintImage(s, image, fonts, lettered);
    cairo_surface_flush(s);
    std::vector<uint32_t> pixels;
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
      pixels.insert(pixels.end(), row, row + image.width);
    }
    cairo_surface_destroy(s);
    return pixels;
  };
  const std::vector<uint32_t> lettered = paint(true), bare = paint(false);
  const art::SWords* words = art::FindWords(image.name);
  std::vector<SWordedFrame> frames;
  std::stringstream names(words ? words->text : "");
  const int frameHeight = image.height / image.frames;
  for (int f = 0; f < image.frames; ++f) {
    SWordedFrame frame;
    if (!std::getline(names, frame.word, '|')) frame.word.clear();
    int top = INT_MAX, bottom = -1;
    for (int y = f * frameHeight; y < (f + 1) * frameHeight; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (lettered[static_cast<size_t>(y) * image.width + x] == bare[static_cast<size_t>(y) * image.width + x]) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    frame.height = bottom < 0 ? 0 : bottom - top + 1;
    if (bottom >= 0) {
      frame.blankAbove = top - f * frameHeight - 1;
      frame.blankBelow = (f + 1) * frameHeight - 2 - bottom;
    }
    frames.push_back(frame);
  }
  return frames;
}

// The pictures of switches that carry their positions' words, by the
// picture the window loaded, with each frame's word and its height.
const std::map<const CHfcBmp*, std::vector<SWordedFrame>>& WordedSwitches() {
  static const std::map<const CHfcBmp*, std::vector<SWordedFrame>> switches = [] {
    std::map<const CHfcBmp*, std::vector<SWordedFrame>> made;
    art::SPainterGlyphs glyphs;
    std::string error;
    EXPECT_TRUE(glyphs.Read(PV_GLYPH_DIR, &error)) << error;
    for (size_t i = 0; i < art::WordCount(); ++i) {
      const art::SImage* image = art::FindImage(art::Words()[i].image);
      if (!image || image->painter != art::EPainter::kWordSwitch) continue;
      if (CHfcBmp* bmp = ResourceManager::GetInstance()->LoadImage(image->name)) {
        made[bmp] = WordedFrames(*image, glyphs.Fonts());
      }
    }
    return made;
  }();
  return switches;
}

const CHfcBmp* StripOf(const CHfcControl* c) {
  if (const auto* slide = dynamic_cast<const CHfcCtrlSlideSwitchBase*>(c)) return slide->GetStrip();
  if (const auto* button = dynamic_cast<const CHfcCtrlSwitch*>(c)) return button->GetStrip();
  return nullptr;
}

// A tab's views to a case, so that the four run side by side.
class WholeViewsOfATab : public AllViewsTest, public ::testing::WithParamInterface<STab> {
protected:
  // The view's pages, the panel under them left out: it is not theirs.
  std::vector<std::pair<CHfcWindowLayer*, CHfcControl*>> PageControls(CTabPageLayer* page) {
    std::vector<std::pair<CHfcWindowLayer*, CHfcControl*>> controls;
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    for (size_t l = 1; l < layers.size(); ++l) {
      for (CHfcControl* c : layers[l]->GetControls()) controls.emplace_back(layers[l], c);
    }
    return controls;
  }

  // A box draws its frame at each end: along its middle row, with the
  // fonts' ink taken out, each end of what it draws (within its page and the
  // window) differs from the pixel inside it. A box cut by its own drawn
  // width, a panel or its page ends with its face at one end, its frame at
  // the other.
  void InspectBoxEnds(const std::string& view, CTabPageLayer* page, const std::vector<uint32_t>& inkless,
                      std::vector<std::string>& findings) {
    for (const auto& [layer, c] : PageControls(page)) {
      // An inactive box is drawn translucent: what is under it shows at its ends.
      if (!Draws(c) || !IsBox(c) || !c->mEnabled) continue;
      const bool field = dynamic_cast<const CHfcCtrlCharEditText*>(c) != nullptr;
      const tagHfcRect& room = layer->GetRect();
      const tagHfcRect drawn = InWindow(Grown(OnWindow(layer, c), field ? kFieldFrameOutside : 0));
      const tagHfcRect r{std::max(drawn.left, room.left), drawn.top, std::min(drawn.right, room.right), drawn.bottom};
      if (r.right - r.left < 3 || r.bottom <= r.top) continue;
      const int y = (r.top + r.bottom) / 2, first = r.left, last = r.right - 1;
      const auto framed = [&](int end, int inside) {
        return texttest::Contrast(inkless[At(end, y)], inkless[At(inside, y)]) >= kEdge;
      };
      const bool left = framed(first, first + 1), right = framed(last, last - 1);
      if (left == right) continue;
      std::ostringstream line;
      line << view << ": " << Name(c) << " at " << Span(OnWindow(layer, c)) << " shows its frame at "
           << (left ? first : last) << "," << y << " but not at its other end, " << (left ? last : first)
           << ": cut";
      findings.push_back(line.str());
    }
  }

  // Each value keeps two columns of its face between its ink and the ends of
  // its control (a rim, a frame, a bar's end or its fill): beside each pixel
  // of its ink on its line, with the fonts' ink taken out, the colour under
  // the ink.
  void InspectValueClearance(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                             const std::vector<uint32_t>& inkless, std::vector<std::string>& findings) {
    const std::vector<uint32_t>& shown = Shown(renders);
    const auto isInk = [&](int x, int y) { return ((shown[At(x, y)] ^ inkless[At(x, y)]) & 0xFFFFFF) != 0; };
    for (const auto& [layer, c] : PageControls(page)) {
      if (!Draws(c) || !ShownValue(c).shows || Abbreviated(view, layer, c)) continue;
      const tagHfcRect r = InWindow(OnWindow(layer, c));
      bool touches = false;
      for (int y = r.top; y < r.bottom && !touches; ++y) {
        for (int x = r.left; x < r.right && !touches; ++x) {
          if (!isInk(x, y)) continue;
          for (const int step : {-1, 1}) {
            // The first columns beside the ink that are not ink themselves.
            int nx = x + step;
            if (touches || nx < 0 || nx >= kWidth || isInk(nx, y)) continue;
            for (int k = 1; k < kValueClearance && nx + step >= 0 && nx + step < kWidth && !isInk(nx + step, y) &&
                            texttest::Contrast(inkless[At(nx, y)], inkless[At(x, y)]) < kEdge;
                 ++k) {
              nx += step;
            }
            const double apart = texttest::Contrast(inkless[At(nx, y)], inkless[At(x, y)]);
            if (apart < kEdge) continue;
            touches = true;
            std::ostringstream line;
            line << view << ": " << Name(c) << " at " << Span(OnWindow(layer, c)) << ": its value \""
                 << ShownValue(c).text << "\" touches what its control draws at " << nx << "," << y << " (" << apart
                 << ":1)";
            findings.push_back(line.str());
          }
        }
      }
    }
  }

  // Every value a value box can show keeps two columns of its face between
  // its ink and the box's frame, its first and last column: each value set
  // and measured where the box draws it.
  void InspectValueBoxRooms(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    for (const auto& placed : PageControls(page)) {
      CHfcWindowLayer* layer = placed.first;
      CHfcControl* c = placed.second;
      auto* box = dynamic_cast<XESoundSelector*>(c);
      auto* bound = dynamic_cast<XESynthLayer*>(layer);
      if (!box || !bound || !Draws(c) || box->GetKind() != kValueTextKind) continue;
      const SParamIdInfo info = bound->GetParameterIdByControl(c);
      SParamDesc desc{};
      if (!info.section || !info.section->GetParamDesc(info.paramId, &desc)) continue;
      EachValueText(c, desc, [&](const std::string& text, const SValueRoom&) {
        const FontManager::SFittedText drawn = box->DrawnText();
        const int start = box->TextLeft() + texttest::InkStart(drawn.font, drawn.text);
        const int end = box->TextLeft() + texttest::InkWidth(drawn.font, drawn.text);
        if (start >= 1 + kValueClearance && end <= box->GetWidth() - 1 - kValueClearance) return true;
        findings.push_back(view + ": " + Name(c) + " at " + Span(OnWindow(layer, c)) + " draws \"" + Printable(text) +
                           "\" as \"" + Printable(drawn.text) + "\" from column " + std::to_string(start) + " to " +
                           std::to_string(end) + " of its " + std::to_string(box->GetWidth()) +
                           ", into its frame's blank columns");
        return false;  // one value a box says enough
      });
    }
  }

  // A name box is bound to a parameter, and a control bound to one draws
  // its value where the value has a text: a name the user gives (a
  // program's, a field's name...) may be blank, and so may a name box's
  // name where its list leaves the name after the number blank (the one
  // blank record of a stereo multisample an oscillator does not offer).
  void InspectShownValues(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    for (const auto& [layer, c] : PageControls(page)) {
      const SShownValue value = ShownValue(c);
      if (!Draws(c) || !value.shows) continue;
      const auto* bound = dynamic_cast<const XESynthLayer*>(layer);
      const SParamIdInfo info = bound ? bound->GetParameterIdByControl(c) : SParamIdInfo{};
      const auto* box = dynamic_cast<const XESoundSelector*>(c);
      if (box && !info.section) {
        findings.push_back(view + ": " + Name(c) + " at " + Span(OnWindow(layer, c)) +
                           " is a name box bound to no parameter");
        continue;
      }
      SParamDesc desc{};
      if (!info.section || !info.section->GetParamDesc(info.paramId, &desc) || !value.text.empty()) continue;
      const bool named = (box && kUserNamedKinds.count(box->GetKind())) || dynamic_cast<const CHfcCtrlCharEditText*>(c);
      const std::string text = WithoutTrailingBlanks(SPageText::ValueText(desc, info.section->GetParamI(info.paramId)));
      if (!named && !(box ? NameAfterNumber(text) : text).empty()) {
        findings.push_back(view + ": " + Name(c) + " at " + Span(OnWindow(layer, c)) + " draws no value for \"" +
                           Printable(text) + "\"");
      }
    }
  }

  // No two letters of a word touch where the face they are drawn in drops
  // the blank column the font keeps between them.
  void InspectLetters(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    for (const auto& [layer, c] : PageControls(page)) {
      if (!Draws(c)) continue;
      const SDrawnText words = TextOf(layer, c);
      const SShownValue value = ShownValue(c);
      for (const auto& [face, text] : {std::pair{words.font, words.words}, std::pair{value.face, value.text}}) {
        if (!face || text.empty()) continue;
        const std::string pair = RunTogether(face, text);
        if (pair.empty()) continue;
        findings.push_back(view + ": " + Name(c) + " at " + Span(OnWindow(layer, c)) + " runs \"" + Printable(pair) +
                           "\" of \"" + Printable(text) + "\" together");
      }
    }
  }

  // The words a switch's picture carries stand as tall as those words in
  // the smallest face the pages letter with, a blank row clear of the
  // frame's outline above and below.
  void InspectWordSizes(const std::string& view, CTabPageLayer* page, std::vector<std::string>& findings) {
    for (const auto& [layer, c] : PageControls(page)) {
      if (!Draws(c)) continue;
      const auto worded = WordedSwitches().find(StripOf(c));
      if (worded == WordedSwitches().end()) continue;
      const std::string said = view + ": " + Name(c) + " at " + Span(OnWindow(layer, c)) + " says \"";
      for (const SWordedFrame& frame : worded->second) {
        if (frame.word.empty()) continue;
        const int allowed = SmallestAllowed(frame.word);
        if (frame.height < allowed) {
          findings.push_back(said + frame.word + "\" " + std::to_string(frame.height) + " pixels high, below the " +
                             std::to_string(allowed) + " of the smallest face");
        }
        if (frame.blankAbove < 1 || frame.blankBelow < 1) {
          findings.push_back(said + frame.word + "\" with " + std::to_string(frame.blankAbove) + " blank rows above it and " +
                             std::to_string(frame.blankBelow) + " below it inside its frame");
        }
      }
    }
  }

  // A slot hidden with its name (a label hidden with the controls on its
  // line) leaves its row to the pictures under it: over the row (its name,
  // its controls and the panels that hold them) no control shows, and each
  // pixel is the picture's that lies on top there.
  void InspectHiddenSlots(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                          std::vector<std::string>& findings) {
    const std::vector<uint32_t>& shown = Shown(renders);
    const std::vector<CHfcWindowLayer*> layers = Layers(page);
    for (size_t l = 1; l < layers.size(); ++l) {
      CHfcWindowLayer* layer = layers[l];
      const auto* bound = dynamic_cast<const XESynthLayer*>(layer);
      const std::vector<CHfcControl*>& controls = layer->GetControls();
      const auto isPicture = [](const CHfcControl* c) { return dynamic_cast<const XEStaticBmp*>(c) != nullptr; };
      for (CHfcControl* name : controls) {
        if (name->mVisible || !dynamic_cast<const XEStaticText*>(name)) continue;
        const tagHfcRect& n = name->mRect;
        // The controls on its line to its right, up to the first one shown.
        std::vector<CHfcControl*> line;
        for (CHfcControl* c : controls) {
          if (c != name && !isPicture(c) && c->mRect.left >= n.right && c->mRect.top < n.bottom && n.top < c->mRect.bottom) {
            line.push_back(c);
          }
        }
        std::sort(line.begin(), line.end(), [](const CHfcControl* a, const CHfcControl* b) {
          return a->mRect.left < b->mRect.left;
        });
        tagHfcRect row = n;
        std::vector<tagHfcRect> parts{n};
        for (CHfcControl* c : line) {
          if (c->mVisible) break;
          parts.push_back(c->mRect);
        }
        // The panels of the slot: those that hold a part of its row and no
        // control shown.
        const size_t named = parts.size();
        for (int i = 0; bound && bound->GetContainerByIndex(i); ++i) {
          const XEControlContainer* p = bound->GetContainerByIndex(i);
          const tagHfcRect panel{p->mX, p->mY, p->mX + p->mWidth, p->mY + p->mHeight};
          const bool holds = std::any_of(parts.begin() + 1, parts.begin() + static_cast<long>(named),
                                         [&](const tagHfcRect& part) {
                                           return part.left >= panel.left && part.right <= panel.right &&
                                                  part.top >= panel.top && part.bottom <= panel.bottom;
                                         });
          const bool shared = std::any_of(controls.begin(), controls.end(), [&](const CHfcControl* c) {
            return Draws(c) && !isPicture(c) && Overlap(c->mRect, panel);
          });
          if (holds && !shared) parts.push_back(panel);
        }
        for (const tagHfcRect& p : parts) {
          row = {std::min(row.left, p.left), std::min(row.top, p.top), std::max(row.right, p.right),
                 std::max(row.bottom, p.bottom)};
        }
        const int dx = layer->GetRect().left, dy = layer->GetRect().top;
        const std::string slot = view + ": the row of the hidden \"" +
                                 static_cast<const char*>(name->GetPtrValue()) + "\" at " +
                                 Span({row.left + dx, row.top + dy, row.right + dx, row.bottom + dy});
        // A diagram the rows stand on is no control of the row.
        for (CHfcControl* c : controls) {
          const tagHfcRect& r = c->mRect;
          const bool under = r.left <= row.left && r.top <= row.top && r.right >= row.right && r.bottom >= row.bottom;
          if (Draws(c) && !isPicture(c) && Overlap(r, row) && !under) findings.push_back(slot + " shows " + Name(c));
        }
        // The picture on top at each pixel: the panels in their order, then
        // the pictures among the controls in theirs.
        int stray = 0, firstX = 0, firstY = 0;
        for (int y = row.top; y < row.bottom; ++y) {
          for (int x = row.left; x < row.right; ++x) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= kWidth || y + dy >= kHeight) continue;
            bool known = false;
            uint32_t expected = 0;
            const auto lay = [&](CHfcBmp* bmp, int left, int top) {
              if (!bmp || x < left || y < top || x - left >= bmp->GetWidth() || y - top >= bmp->GetHeight()) return;
              const uint32_t pixel = bmp->GetPixel(x - left, y - top);
              if ((pixel >> 24) == 0xFF) {
                expected = pixel, known = true;
              } else if ((pixel >> 24) != 0) {
                known = false;  // blended: not known here
              }
            };
            for (int i = 0; bound && bound->GetContainerByIndex(i); ++i) {
              const XEControlContainer* p = bound->GetContainerByIndex(i);
              if (p->mVisible && x < p->mX + p->mWidth && y < p->mY + p->mHeight) lay(p->mBackBmp, p->mX, p->mY);
            }
            for (CHfcControl* c : controls) {
              const auto* picture = dynamic_cast<const XEStaticBmp*>(c);
              if (picture && Draws(c) && HfcRectHolds(c->mRect, x, y)) lay(picture->GetBmp(), c->mRect.left, c->mRect.top);
            }
            if (known && ((expected ^ shown[At(x + dx, y + dy)]) & 0xFFFFFF) != 0 && stray++ == 0) {
              firstX = x + dx, firstY = y + dy;
            }
          }
        }
        if (stray > 0) {
          findings.push_back(slot + " shows " + std::to_string(stray) + " pixels other than the pictures under it, " +
                             "the first at " + std::to_string(firstX) + "," + std::to_string(firstY));
        }
      }
    }
  }

  void InspectAll(const std::string& view, CTabPageLayer* page, SViewRenders& renders,
                  std::vector<std::string>& findings) {
    Shown(renders);
    std::vector<uint32_t> inkless;
    {
      texttest::CInklessFonts fonts;
      inkless = RedrawnWindow();
    }
    InspectBoxEnds(view, page, inkless, findings);
    InspectValueClearance(view, page, renders, inkless, findings);
    InspectValueBoxRooms(view, page, findings);
    InspectShownValues(view, page, findings);
    InspectLetters(view, page, findings);
    InspectWordSizes(view, page, findings);
    InspectHiddenSlots(view, page, renders, findings);
  }
};

TEST_P(WholeViewsOfATab, EveryBoxValueWordAndHiddenSlotOnEveryViewIsWhole) {
  ExpectNothingFoundOnEveryView(GetParam(), [this](const std::string& view, CTabPageLayer* page,
                                                   SViewRenders& renders, std::vector<std::string>& findings) {
    InspectAll(view, page, renders, findings);
  });
}

// Once more with the widest values the views' parameters can take; a case of
// its own, so that the longest tabs' checks run side by side.
TEST_P(WholeViewsOfATab, EveryBoxValueWordAndHiddenSlotOnEveryViewWithItsWidestValuesIsWhole) {
  ExpectNothingFoundOnEveryView(GetParam(), [this](const std::string& view, CTabPageLayer* page,
                                                   SViewRenders& renders, std::vector<std::string>& findings) {
    const SFormerMemory former = ShowWidestValues(page);
    InspectAll(view + " with its widest values", page, renders, findings);
    PutBack(former);
  });
}

INSTANTIATE_TEST_SUITE_P(Tabs, WholeViewsOfATab, ::testing::ValuesIn(kTabs),
                         [](const ::testing::TestParamInfo<STab>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paneltest


namespace paneltest {
namespace {

using namespace viewcheck;

// Whether a label's text is the name, or the name shortened so that the
// reader sees it: each word the start of the name's word (the display's
// "Porta" for "Portamento"), or cut with an ellipsis.
bool ShortenedFrom(const std::string& shown, const std::string& name) {
  if (shown == name || EndsWithEllipsis(shown)) return true;
  std::istringstream shownWords(shown), nameWords(name);
  std::string a, b;
  while (shownWords >> a) {
    if (!(nameWords >> b) || b.rfind(a, 0) != 0) return false;
  }
  return !(nameWords >> b);
}

// The panel's four knob labels as the user reads them, whatever they name:
// each lies on its plate with two blank columns of the plate at each end,
// says its name whole or shortened with a sign, and the letters of each of
// its words stand one blank column apart in the labels' shadowed face, its
// shadow left out: touching they run together, two apart a word reads as
// two ("M IDI").
class KnobLabelsTest : public AllViewsTest {
protected:
  static constexpr unsigned kOpaque = 0xFF;
  static constexpr int kLetterGap = 1;

  // What the user cannot read on the labels now, one line each: each name
  // they were given by `names`.
  void InspectLabels(const std::string& when, const std::vector<std::string>& names,
                     std::vector<std::string>& findings) {
    for (size_t k = 0; k < names.size(); ++k) {
      CHfcControl* label = main.GetControlById(Main::kKnobLabelFirstId + static_cast<int>(k), 0);
      ASSERT_NE(nullptr, label);
      const SDrawnText text = TextOf(&main, label);
      const std::string said = when + ": knob " + std::to_string(k + 1) + " \"" + names[k] + "\" shown as \"" +
                               text.words + "\"";
      if (text.words.empty()) {
        if (!names[k].empty()) findings.push_back(said + " is blank");
        continue;
      }
      if (!ShortenedFrom(text.words, names[k])) findings.push_back(said + " is shortened without a sign");
      const tagHfcRect plate = OnWindow(&main, label);
      if (text.ink.left < plate.left + kInsideFrame || text.ink.right > plate.right - kInsideFrame) {
        findings.push_back(said + " at " + Span(text.ink) + " runs to the ends of its plate at " + Span(plate));
      }
      for (size_t i = 0; i + 1 < text.words.size(); ++i) {
        const char a = text.words[i], b = text.words[i + 1];
        if (a == ' ' || b == ' ' || GlyphInk(text.font, a, kOpaque).second == 0 ||
            GlyphInk(text.font, b, kOpaque).second == 0) {
          continue;
        }
        const int blank = BlankBetween(text.font, a, b, kOpaque);
        if (blank != kLetterGap) {
          findings.push_back(said + (blank < kLetterGap ? " runs \"" : " parts \"") + text.words.substr(i, 2) +
                             "\" " + (blank < kLetterGap ? "together" : "like two words, ") +
                             (blank < kLetterGap ? std::string() : std::to_string(blank) + " blank columns apart"));
        }
      }
    }
  }

  // The labels once the panel has heard of the change, kept for a
  // reviewer's eyes where asked for: what is measured is the labels' words,
  // face and place.
  void Refreshed(const std::string& when) {
    main.UpdateRealtimeControllers();
    if (std::getenv("PV_VIEWS_DIR")) Keep(when, RedrawnWindow());
  }
};

TEST_F(KnobLabelsTest, EveryNameOfEveryAssignmentStandsOnItsPlateWithItsLettersApart) {
  Z52407::ISection* rtc = f.synth->GetRealtimeControl();
  ASSERT_NE(nullptr, rtc);
  constexpr int32_t kPage = 0x8000, kExtCtrl = 0x8021;
  std::vector<std::string> findings;
  // Page B names the sound's assignments: each name of the list on each
  // knob in turn, in each mode whose sound has them.
  const struct {
    eMode mode;
    const char* name;
    int32_t firstAssign;
  } sounds[] = {{eModeCombiPlay, "combination", 0x106}, {eModeProgPlay, "program", 0x106}, {eModeMulti, "song", 3}};
  for (const auto& s : sounds) {
    InstrumentSelects(s.mode);
    rtc->PutParamI(kPage, 1);
    Z52407::ISoundSection* sound = f.synth->GetEditBuffer(s.mode);
    ASSERT_NE(nullptr, sound);
    SParamDesc desc{};
    ASSERT_TRUE(sound->GetParamDesc(s.firstAssign, &desc));
    for (int v = desc.min; v <= desc.max; v += 4) {
      std::vector<std::string> names;
      for (int k = 0; k < 4; ++k) {
        sound->PutParamI(s.firstAssign + k, std::min(v + k, desc.max));
        names.push_back(Main::KnobLabelText(sound->GetParamS(s.firstAssign + k)));
      }
      const std::string when = std::string("knob labels of a ") + s.name + " assigned " + std::to_string(v);
      Refreshed(when);
      InspectLabels(when, names, findings);
    }
  }
  // Pages A and ARP name their knobs' own parameters.
  const std::vector<std::string> fixed[] = {{"CUTOFF", "RESONANCE", "EG INTENSITY", "EG RELEASE"},
                                            {"ARP GATE", "ARP VELOCITY", "ARP SWING", "TEMPO"}};
  for (const int page : {0, 2}) {
    rtc->PutParamI(kPage, page);
    const std::string when = "knob labels of page " + std::to_string(page + 1);
    Refreshed(when);
    InspectLabels(when, fixed[page / 2], findings);
  }
  // EXT CTRL names the controller each knob sends in the external set.
  Z52407::IGlobalArraySection* sets = f.synth->GetExtControls();
  ASSERT_NE(nullptr, sets);
  rtc->PutParamI(kExtCtrl, 1);
  constexpr int32_t kFirstController = 6;
  SParamDesc desc{};
  ASSERT_TRUE(sets->GetParamDesc(kFirstController, &desc));
  for (int v = desc.min; v <= desc.max; v += 4) {
    std::vector<std::string> names;
    for (int k = 0; k < 4; ++k) {
      sets->PutParamI(kFirstController + k, std::min(v + k, desc.max));
      names.push_back(WithoutTrailingBlanks(sets->GetParamS(kFirstController + k)));
    }
    const std::string when = "knob labels of external controllers " + std::to_string(v);
    Refreshed(when);
    InspectLabels(when, names, findings);
  }
  std::string all;
  for (const std::string& line : findings) all += line + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

}  // namespace
}  // namespace paneltest

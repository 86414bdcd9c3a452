#pragma once
// What the all-views checks read off a control: the text it draws, in which
// face and where its ink lies on the window; the room a value text has on a
// field, bar, knob or value box; the boxes and plates a layer draws behind
// its controls; and the picture a control erases itself with.

#include "editor/controls/FontManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcEditTextEngine.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/ReadableText.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace paneltest::viewcheck {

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
inline bool EndsWithEllipsis(const std::string& text) {
  const std::string ellipsis = FontManager::kEllipsis;
  return text.size() > ellipsis.size() && text.compare(text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
}

// Blanks at the end of a text show nothing.
inline std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A value and the gloss a tab stop parts from it closed up, a blank of the
// value's between them at most; the words as they are without a tab stop.
inline std::string ClosedUp(const std::string& words) {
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
inline bool ShownInSight(const std::string& shown, const std::string& words) {
  const std::string whole = WithoutTrailingBlanks(words);
  return shown == whole || shown == ClosedUp(whole) ||
         shown == WithoutTrailingBlanks(whole.substr(0, whole.find('\r'))) || EndsWithEllipsis(shown);
}


// Whether the control is a label that shows whole the words the text shows
// (or the start it keeps before its ellipsis): a wide title over the same
// words in a narrower label.
inline bool SaysWhole(CHfcControl* control, std::string words) {
  const auto* label = dynamic_cast<const XEStaticText*>(control);
  if (!label) return false;
  if (EndsWithEllipsis(words)) words.resize(words.size() - std::string(FontManager::kEllipsis).size());
  return !EndsWithEllipsis(label->ShownText()) && label->ShownText().rfind(words, 0) == 0;
}

// Two pictures shown in a switch's frames and taking no input, the one laid
// on the other on purpose (a filter's type on its routing diagram).
inline bool StackedPictures(const CHfcControl* below, const CHfcControl* above) {
  const auto picture = [](const CHfcControl* c) {
    return dynamic_cast<const CHfcCtrlSwitch*>(c) && !dynamic_cast<const CHfcCtrlTextSwitch*>(c) && !c->mListener;
  };
  return picture(below) && picture(above);
}

// The text a control draws, empty for a control without one.
inline SDrawnText TextOf(CHfcWindowLayer* layer, CHfcControl* control) {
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

inline std::string Span(const tagHfcRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

inline bool Overlap(const tagHfcRect& a, const tagHfcRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the control draws anything: shown, and of some size.
inline bool Draws(const CHfcControl* control) {
  return control->mVisible && control->GetWidth() > 0 && control->GetHeight() > 0;
}

inline tagHfcRect OnWindow(CHfcWindowLayer* layer, const CHfcControl* control) {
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
inline bool AbbreviatedOnPurpose(const std::string& view, int paramId) {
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
inline std::vector<tagHfcRect> Boxes(CHfcWindowLayer* layer) {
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
inline std::vector<tagHfcRect> Plates(CHfcWindowLayer* layer) {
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

}  // namespace paneltest::viewcheck

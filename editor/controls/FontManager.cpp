#include "editor/controls/FontManager.h"

#include "editor/controls/FontInfoRecords.h"
#include "editor/controls/ResourceManager.h"

#include "gui/HfcBmp.h"

#include <iterator>
#include <utility>

const char* const FontManager::FontName_W4H9 = "TextW4H9";
const char* const FontManager::FontName_Geneva9 = "FontGeneva9";
const char* const FontManager::FontName_Geneva9_for_Controls = "FontGeneva9ForControls";
const char* const FontManager::FontName_Geneva9_Narrow = "FontGeneva9Narrow";
const char* const FontManager::FontName_HelvB11_Narrow = "FontHelvB11Narrow";
const char* const FontManager::FontName_Geneva10 = "FontGeneva10";
const char* const FontManager::FontName_Geneva10_for_Label = "FontGeneva10ForLabel";
const char* const FontManager::FontName_HelvB11 = "FontHelvB11";
const char* const FontManager::FontName_HelvB11_Shadow = "FontHelvB11_Shadow";
const char* const FontManager::FontName_ArialB12 = "FontArialB12";
const char* const FontManager::FontName_Mini5 = "FontMiniMoji5";
const char* const FontManager::FontName_HelvB6_Shadow = "FontHelvB6_Shadow";
const char* const FontManager::FontName_CategoryLabel = "FontArialB12";
const char* const FontManager::FontName_ParamLabel = "FontHelvB11";
const char* const FontManager::FontName_ParamValue = "FontGeneva9";

FontManager* FontManager::mInstance = nullptr;
int FontManager::mRefCounter = 0;

namespace {

struct SRegisteredFont {
  const char* const* name;
  tagHfcBmpFontInfo* record;
};

// In the order the registry loads them.
const SRegisteredFont kFonts[] = {
    {&FontManager::FontName_W4H9, &gFontInfoW4H9},
    {&FontManager::FontName_Geneva9, &gFontInfo_Geneva9},
    {&FontManager::FontName_Geneva9_for_Controls, &gFontInfo_Geneva9_for_Controls},
    {&FontManager::FontName_Geneva9_Narrow, &gFontInfo_Geneva9_Narrow},
    {&FontManager::FontName_HelvB11_Narrow, &gFontInfo_HelvB11_Narrow},
    {&FontManager::FontName_Geneva10, &gFontInfo_Geneva10},
    {&FontManager::FontName_Geneva10_for_Label, &gFontInfo_Geneva10_for_Label},
    {&FontManager::FontName_HelvB11, &gFontInfo_HelvB11},
    {&FontManager::FontName_HelvB11_Shadow, &gFontInfo_HelvB11_Shadow},
    {&FontManager::FontName_ArialB12, &gFontInfo_ArialB12},
    {&FontManager::FontName_Mini5, &gFontInfo_Mini5},
    {&FontManager::FontName_HelvB6_Shadow, &gFontInfo_HelvB6_Shadow},
};

}  // namespace

// The strips are decoded at each font's first lookup rather than here: the
// registry starts with the plug-in, long before (and often without) an editor
// window, and the host waits for that start.
FontManager::FontManager() {
  for (const SRegisteredFont& font : kFonts) {
    font.record->bmp = nullptr;
    mFonts.emplace(*font.name, SFont{font.record, false});
  }
}

FontManager::~FontManager() {
  for (const SRegisteredFont& font : kFonts) font.record->bmp = nullptr;
}

bool FontManager::Initialize() {
  if (mRefCounter == 0 && !mInstance) {
    mInstance = new FontManager();
    ++mRefCounter;
  }
  return mInstance != nullptr;
}

void FontManager::Uninitialize() {
  if (mRefCounter <= 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

// A font whose image does not load is still registered, without a strip;
// its image is looked for once.
tagHfcBmpFontInfo* FontManager::GetBmpFontInfo(const std::string& name) {
  auto found = mFonts.find(name);
  if (found == mFonts.end()) return nullptr;
  SFont& font = found->second;
  if (!font.looked) {
    font.looked = true;
    ResourceManager* cache = ResourceManager::GetInstance();
    font.record->bmp = cache ? cache->LoadImage(name) : nullptr;
  }
  return font.record;
}

tagHfcBmpFontInfo* FontManager::FaceToFit(tagHfcBmpFontInfo* font, const char* text, int width) {
  if (!font || !text || HfcGetBmpTextWidth(font, text) <= width) return font;
  const char* narrowName = font == &gFontInfo_Geneva9    ? FontName_Geneva9_Narrow
                           : font == &gFontInfo_HelvB11 ? FontName_HelvB11_Narrow
                                                        : nullptr;
  if (!narrowName) return font;
  tagHfcBmpFontInfo* narrow = GetBmpFontInfo(narrowName);
  return narrow && narrow->bmp ? narrow : font;
}

FontManager::SFittedText FontManager::FitText(tagHfcBmpFontInfo* font, std::string text, int width) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  SFittedText fitted{FaceToFit(font, text.c_str(), width), std::move(text)};
  if (!fitted.font || width <= 0 || HfcGetBmpTextWidth(fitted.font, fitted.text.c_str()) <= width) return fitted;
  // A tab stop parts a value from its gloss in a second column (a note sign
  // from its length in words): a box too narrow for the columns closes them
  // up, keeping one blank of the value's at most, and one too narrow for
  // that shows the value.
  if (const size_t tab = fitted.text.find('\r'); tab != std::string::npos) {
    std::string value = fitted.text.substr(0, tab);
    const bool blank = !value.empty() && value.back() == ' ';
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (const size_t gloss = fitted.text.find_first_not_of(" \r", tab); gloss != std::string::npos) {
      std::string closed = value + (blank ? " " : "") + fitted.text.substr(gloss);
      tagHfcBmpFontInfo* face = FaceToFit(font, closed.c_str(), width);
      if (HfcGetBmpTextWidth(face, closed.c_str()) <= width) return {face, std::move(closed)};
    }
    return FitText(font, std::move(value), width);
  }
  // The blanks before the ellipsis would only part it from the words.
  do {
    fitted.text.pop_back();
    while (!fitted.text.empty() && fitted.text.back() == ' ') fitted.text.pop_back();
  } while (!fitted.text.empty() && HfcGetBmpTextWidth(fitted.font, (fitted.text + kEllipsis).c_str()) > width);
  fitted.text += kEllipsis;
  return fitted;
}

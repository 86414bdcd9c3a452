#pragma once
// The registry of the twelve bitmap fonts, by name. Their metrics are compiled
// in; their glyph strips are the bundle images of the same names, taken from
// the bitmap cache at each font's first lookup, so the cache must run as
// long as the registry does.
// User-interface thread only.

#include <map>
#include <string>

struct tagHfcBmpFontInfo;

class FontManager {
public:
  static const char* const FontName_W4H9;
  static const char* const FontName_Geneva9;
  static const char* const FontName_Geneva9_for_Controls;
  // Geneva 9's letters a column narrower, for words the regular face cannot fit.
  static const char* const FontName_Geneva9_Narrow;
  // The parameter font's letters a column narrower, likewise.
  static const char* const FontName_HelvB11_Narrow;
  static const char* const FontName_Geneva10;
  static const char* const FontName_Geneva10_for_Label;
  static const char* const FontName_HelvB11;
  static const char* const FontName_HelvB11_Shadow;
  static const char* const FontName_ArialB12;
  static const char* const FontName_Mini5;
  static const char* const FontName_HelvB6_Shadow;
  // The roles the pages letter with.
  static const char* const FontName_CategoryLabel;
  static const char* const FontName_ParamLabel;
  static const char* const FontName_ParamValue;

  // Only the call that makes the registry counts; true while it exists.
  static bool Initialize();
  // At 0 the registry goes, and the records forget their glyph strips, which
  // belong to the bitmap cache and may be gone before the next start.
  static void Uninitialize();

  // The font of that name, its strip loaded, or null.
  tagHfcBmpFontInfo* GetBmpFontInfo(const std::string& name);
  // The face that draws the text within the width: the font itself where it
  // fits or has no narrower face, else its narrower face of the same size.
  tagHfcBmpFontInfo* FaceToFit(tagHfcBmpFontInfo* font, const char* text, int width);

  // A text as it stands within a width: without its trailing blanks, whole
  // in the face that fits it; where not even the narrower face does, as much
  // of it as fits there ended with an ellipsis, so that the reader sees it is
  // shortened rather than losing its end unseen.
  struct SFittedText {
    tagHfcBmpFontInfo* font;
    std::string text;
  };
  static constexpr const char* kEllipsis = "...";
  SFittedText FitText(tagHfcBmpFontInfo* font, std::string text, int width);

  static FontManager* mInstance;

  FontManager(const FontManager&) = delete;
  FontManager& operator=(const FontManager&) = delete;

private:
  FontManager();
  ~FontManager();

  struct SFont {
    tagHfcBmpFontInfo* record;
    bool looked;  // its strip was asked of the cache
  };

  static int mRefCounter;
  std::map<std::string, SFont> mFonts;
};

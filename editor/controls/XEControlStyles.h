#pragma once
// The factory's selection tables: which image, font and settings make each
// size or style of a control. A size or style without a row has no control.

#include <cstdint>

struct SXETextEditSize {
  int width, height;     // as callers ask for the field
  const char* frame;     // the frame image
  int drawnWidth;
  const char* font;
  int maxCharacters;     // of the short form
};

struct SXELabelKind {
  const char* font;
  uint32_t colour;
};

enum class EXEDropdownFrame { kStrip, kHalfStrip };

struct SXEDropdownStyle {
  int style;
  const char* strip;
  const char* font;
  uint32_t colour;
  int hAlign, hOffset;
  int textRightMargin;
  EXEDropdownFrame frame;
};

struct SXEDropdownSwitchStyle {
  const char* strip;
  uint32_t colour;
};

struct SXESoundSelectorStyle {
  const char* box;
  const char* font;
  int textInset;
  bool nameOnly;
};

// Null when the size or style has no row.
const SXETextEditSize* XEFindTextEditSize(int width, int height);
const SXELabelKind* XEFindLabelKind(int kind);
const SXEDropdownStyle* XEFindDropdownStyle(int style);
const SXEDropdownSwitchStyle* XEFindDropdownSwitchStyle(int style);
const SXESoundSelectorStyle* XEFindSoundSelectorStyle(int style);
// The short form's maximum for a size: 1 for a size without a row.
int XEShortFormMaxCharacters(int width, int height);

// The tables themselves, for their tests.
struct SXEStyleTables {
  const SXETextEditSize* textEdits;
  int textEditCount;
  const SXEDropdownStyle* dropdowns;
  int dropdownCount;
  const SXESoundSelectorStyle* soundSelectors;
  int soundSelectorCount;
};
SXEStyleTables XEStyleTables();

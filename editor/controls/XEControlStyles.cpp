// The rows of the factory's selection tables, in the order of the styles.

#include "editor/controls/XEControlStyles.h"

#include <iterator>

namespace {

// The red browsers' text: the scheme's red lightened so that it reads at
// 4.5:1 at least on their near-black pages.
constexpr uint32_t kRedBrowserText = 0xffd06450;

// The short form's maximum: 23 x 13 has none of its own and takes 1, as a
// size without a row would.
constexpr SXETextEditSize kTextEdits[] = {
    {23, 13, "EditText_23X13", 23, "FontGeneva9", 1},
    {37, 13, "EditText_37X13", 37, "FontGeneva9", 5},
    {40, 13, "EditText_40X13", 40, "FontGeneva9", 6},
    {48, 13, "EditText_48X13", 48, "FontGeneva9", 10},
    {53, 13, "EditText_53X13", 53, "FontGeneva9", 11},
    {70, 13, "EditText_70X14", 64, "FontGeneva9", 14},
    {96, 13, "EditText_96X13", 96, "FontGeneva9", 16},
    {114, 13, "EditText_114X13", 114, "FontGeneva9", 19},
    {154, 13, "EditText_154X13", 154, "FontGeneva9", 25},
    {164, 16, "EditText_164X16", 164, "FontHelvB11", 27},
};

constexpr SXELabelKind kLabelKinds[] = {
    {"FontGeneva9", 0xff000000},           // 0 value
    {"FontArialB12", 0xff000000},          // 1 category
    {"FontHelvB11", 0xff000000},           // 2 parameter
    {"FontGeneva10ForLabel", 0xff000000},  // 3
    {"FontHelvB11", 0xff000000},           // 4 parameter
    {"FontGeneva9", 0xff000000},           // 5 value
    {"FontGeneva9", 0xff000000},           // 6 value
    // 7 a value that stands out, on the effect pages' light plane: magenta,
    // a shade darker than 0xffbf00bf, which stands at 3.7:1 to 3.4:1 on the
    // plane's shading where labels lie (0xffd4d9e1 to 0xffc9cfd8); this one
    // reaches 4.5:1 down to the plane's last row of labels.
    {"FontGeneva9", 0xff9e009e},
};

constexpr SXEDropdownStyle kDropdowns[] = {
    {0, "DropdownList_154X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {1, "DropdownList_129X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {2, "DropdownList_115X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {3, "DropdownList_108X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {4, "DropdownList_96X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {5, "DropdownList_80X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {6, "DropdownList_65X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {7, "DropdownList_40X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {8, "DropdownList_37X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {9, "DropdownList_31X13", "FontGeneva9", 0xff000000, 0, 13, 0, EXEDropdownFrame::kStrip},
    {10, "DropdownList_BlueBrowser", "FontHelvB11", 0xff6178c2, 0, 3, 20, EXEDropdownFrame::kStrip},
    {11, "DropdownSwitch_BlueBrowser", "FontHelvB11", 0xff6178c2, 1, 2, 20, EXEDropdownFrame::kHalfStrip},
    {12, "DropdownSwitch_RedBrowser", "FontHelvB11", kRedBrowserText, 1, 2, 22, EXEDropdownFrame::kHalfStrip},
    {14, "DropdownList_Cat_137X13", "FontGeneva9", 0xff0000ff, 0, 13, 0, EXEDropdownFrame::kStrip},
    {15, "DropdownList_Bank_25X13", "FontGeneva9", 0xff0000ff, 0, 13, 0, EXEDropdownFrame::kStrip},
    {16, "DropdownSwitch_RedBrowser_Long", "FontHelvB11", kRedBrowserText, 1, 2, 40, EXEDropdownFrame::kHalfStrip},
};

constexpr SXEDropdownSwitchStyle kDropdownSwitches[] = {
    {"DropdownSwitch_BlueBrowser", 0xff6178c2},
    {"DropdownSwitch_RedBrowser", kRedBrowserText},
    {"DropdownSwitch_ParamBrowser", 0xff89ad51},
};

constexpr SXESoundSelectorStyle kSoundSelectors[] = {
    {"SoundSelector_LCD_108X13", "FontGeneva9", 4, false},
    // The 40-pixel box shows a note value with its length in words: its text
    // keeps two blank columns inside its frame, the least room a note sign
    // whose ink starts at its cell's edge leaves clear of it.
    {"SoundSelector_LCD_40X13", "FontGeneva9", 3, false},
    {"SoundSelector_LCD_65X13", "FontGeneva9", 2, false},
    {"SoundSelector_LCD_79X13", "FontGeneva9", 4, true},
    {"SoundSelector_LCD_96X13", "FontGeneva9", 4, true},
    {"SoundSelector_LCD_129X13", "FontGeneva9", 4, false},
    {"SoundSelector_LCD_139X13", "FontGeneva9", 4, false},
    {"SoundSelector_LCD_139X13", "FontGeneva9", 4, true},
    {"SoundSelector_LCD_154X13", "FontGeneva9", 4, false},
    {"SoundSelector_LCD_180X25", "FontHelvB11", 8, false},
    {"SoundSelector_Box_Tiny", "FontGeneva9", 4, true},
    {"SoundSelector_Box_79X13", "FontGeneva9", 2, true},
    {"SoundSelector_Box_94x11", "FontGeneva9", 0, true},
    {"SoundSelector_LCD_96X13", "FontGeneva9", 4, false},
};

template <typename Row, size_t N>
const Row* At(const Row (&rows)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? &rows[index] : nullptr;
}

}  // namespace

const SXETextEditSize* XEFindTextEditSize(int width, int height) {
  for (const SXETextEditSize& row : kTextEdits) {
    if (row.width == width && row.height == height) return &row;
  }
  return nullptr;
}

int XEShortFormMaxCharacters(int width, int height) {
  const SXETextEditSize* row = XEFindTextEditSize(width, height);
  return row ? row->maxCharacters : 1;
}

const SXELabelKind* XEFindLabelKind(int kind) { return At(kLabelKinds, kind); }

const SXEDropdownStyle* XEFindDropdownStyle(int style) {
  for (const SXEDropdownStyle& row : kDropdowns) {
    if (row.style == style) return &row;
  }
  return nullptr;
}

const SXEDropdownSwitchStyle* XEFindDropdownSwitchStyle(int style) { return At(kDropdownSwitches, style); }

const SXESoundSelectorStyle* XEFindSoundSelectorStyle(int style) { return At(kSoundSelectors, style); }

SXEStyleTables XEStyleTables() {
  return {kTextEdits, static_cast<int>(std::size(kTextEdits)), kDropdowns, static_cast<int>(std::size(kDropdowns)),
          kSoundSelectors, static_cast<int>(std::size(kSoundSelectors))};
}

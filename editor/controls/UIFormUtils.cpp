/*
 * Resolves an item's class name to a number through a map filled on first use, then switches on
 * that number to call the matching factory operation. Selector classes share one operation and
 * take their kind and style from a table. Text items have a second path, which gathers what to
 * draw for a caller that makes no control.
 */
#include "editor/controls/UIFormUtils.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <map>

namespace {

// Filled on first use, kept to the end of the process.
std::map<std::string, int> gClassName2IntMap;

// These numbers must agree with the cases of CreateControl and the rows of kSelectors.
// "drmsndsel", "drmpatsel" and "paramselNL" appear in neither, so they have a class number but get
// no control.
void FillClassMap() {
  gClassName2IntMap = {
      {"text", UI_FORM_Utils::kClassText},         {"checkbox", 11},    {"edittext", 12},
      {"popupmenu", UI_FORM_Utils::kClassPopupMenu}, {"valuebar", 14},  {"valuebar2", 15},  {"knob", 16},
      {"knob2", 17},       {"push", 18},        {"keytrk", UI_FORM_Utils::kClassKeyTrk},
      {"velozone", UI_FORM_Utils::kClassVeloZone}, {"bmp", UI_FORM_Utils::kClassBmp}, {"sndsel", 22},     {"sndselLL", 24},   {"sndselLLNUM", 25},
      {"drmsndsel", 26},   {"drmpatsel", 27},   {"audriffsel", 28}, {"exctrlsel", 29},  {"paramsel", 30},
      {"paramselSS", 31},  {"paramselS", 32},   {"paramselL", 33},  {"paramselLL", 34}, {"paramselNL", 35},
      {"paramselAMS", 36}, {"progselect", 37},  {"progselectL", 38},
  };
}

// The dropdown style whose width fits the item, -1 when it is too narrow.
int DropdownStyle(int w) {
  struct SWidth {
    int least, style;
  };
  // Rows run from widest to narrowest and the first that fits wins, so their order matters: a
  // width of 120 fails 154 and 128, meets 115 and gives style 2, while 30 meets none and gives -1.
  static constexpr SWidth kWidths[] = {{154, 0}, {128, 1}, {115, 2}, {96, 4}, {80, 5}, {65, 6}, {40, 7}, {31, 9}};
  for (const SWidth& row : kWidths) {
    if (w >= row.least) return row.style;
  }
  return -1;
}

// Building a std::string makes this a comparison of contents, not of addresses; font must not be
// null.
int LabelKind(const char* font) {
  if (std::string(font) == FontManager::FontName_CategoryLabel) return 1;
  if (std::string(font) == FontManager::FontName_ParamLabel) return 2;
  return 0;
}

// Selector classes: the selector kind and skin style of each.
struct SSelector {
  int number;
  unsigned kind;
  int style;
};
// The first column is the class number from the name map: "progselect" is 37 and so gets kind 5
// and style 5.
constexpr SSelector kSelectors[] = {
    {22, 4, 4},  {24, 4, 7},  {25, 4, 6},  {28, 7, 8},  {29, 8, 8},  {30, 9, 13}, {31, 9, 1},
    {32, 9, 2},  {33, 9, 5},  {34, 9, 8},  {36, 10, 13}, {37, 5, 5}, {38, 5, 8},
};

}  // namespace

int UI_FORM_Utils::GetItemClassInt(const UI_FORMINFO& item) {
  if (gClassName2IntMap.empty()) FillClassMap();
  auto found = gClassName2IntMap.find(std::string(item.className));
  return found == gClassName2IntMap.end() ? -1 : found->second;
}

CHfcControl* UI_FORM_Utils::CreateControl(XEControlCreater* creater, const UI_FORMINFO& item, CHfcBmp*) {
  // An unknown name gives -1, which matches no case and no selector row and so ends as null.
  const int number = GetItemClassInt(item);
  const int id = item.paramId, x = item.x, y = item.y, w = item.w, h = item.h;
  switch (number) {
    case 0:
      return creater->CreateLabel(x, y, item.caption, w, h, LabelKind(item.resource), 0, 1, id);
    case 11:
      return creater->CreateCheckBox(x, y, id, 0);
    case 12:
      return creater->CreateTextEdit(x, y, w, h, id, false);
    case 13: {
      int style = DropdownStyle(w);
      return style < 0 ? nullptr : creater->CreateDropdownList(x, y, style, id);
    }
    case 14:
    // Both numbers share one call, and the last argument tells the variants apart; 16 and 17 work
    // the same way.
    case 15:
      return creater->CreateHorizontalValueBar(x, y, w, 0, 100, 0, id, number == 15);
    case 16:
    case 17:
      return creater->CreateKnob(x, y, 0, 100, 0, false, 3, id, number == 17);
    case 18:
      return creater->CreateSwitch(x, y, item.resource, 2, id, 0);
    case 19:
      return creater->CreateKeyTrkGraph(x, y, w, id);
    case 20:
      return creater->CreateVeloZoneGraph(x, y, id);
    case 21:
      return creater->CreateStaticBmp(x, y, w, h, item.resource, id);
    default:
      for (const SSelector& s : kSelectors) {
        if (s.number == number) return creater->CreateSoundSelector(x, y, s.kind, s.style, id, 0);
      }
      return nullptr;  // unknown classes and those without a control
  }
}

UI_DRAWTEXTINFO UI_FORM_Utils::CreateDrawTextInfo(const UI_FORMINFO& item) {
  UI_DRAWTEXTINFO info;
  info.id = item.id;
  info.x = item.x;
  info.y = item.y;
  info.w = item.w;
  info.text = item.caption;
  // The resource text serves as a font name first and as an image name second. Without a font
  // manager the font stays null and the image is tried; if that fails too, both pointers are null.
  // The bitmap remains the cache's.
  if (FontManager::mInstance) info.font = FontManager::mInstance->GetBmpFontInfo(item.resource);
  if (!info.font && ResourceManager::GetInstance()) info.bmp = ResourceManager::GetInstance()->LoadImage(item.resource);
  return info;
}

/*
 * Shows the main and sub-category names as text fields, each bound to a parameter id that is
 * computed from the chosen kind and main category. Choosing another kind, or pressing a main name,
 * moves the first id of a group; the fields are then linked to the new ids and read again. Those
 * first ids must therefore be set before the fields are linked. A typed name takes the opposite
 * way: it is cut to length, shown, and stored under the id its field is bound to at that moment.
 */
#include "editor/pages/global/GlobalCategoryNameLayer.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/KeyBinding.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/XEUtils.h"

#include <algorithm>
#include <cstdio>

namespace {

// The casts make these ids negative ints. Range tests on them still work, because a whole block of
// ids lies on the same side of zero.
constexpr int kProgramMainNames = static_cast<int>(0x90000000u);
constexpr int kCombinationMainNames = static_cast<int>(0x90000100u);
// The program sub names end at 0x9000005F (0x20 + 8 * 7 + 7), well before the combination block at
// 0x90000100.
constexpr int kSubNamesOffset = 0x20;

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

// A kind outside 0..1 is clamped, so 5 gives the combination names and -1 the program names.
int GlobalCategoryNameLayer::GetMainCatIdTop(int kind) {
  return std::clamp(kind, 0, 1) == kProgram ? kProgramMainNames : kCombinationMainNames;
}

// Each main category owns eight consecutive ids. Kind 1 with main category 3 gives 0x90000100 +
// 0x20 + 24 = 0x90000138. The category is clamped to 0..7, so the result stays within the block of
// its kind.
int GlobalCategoryNameLayer::GetSubCatIdTop(int kind, int mainCategory) {
  return GetMainCatIdTop(kind) + kSubNamesOffset + kCategoryCount * std::clamp(mainCategory, 0, kCategoryCount - 1);
}

bool GlobalCategoryNameLayer::OnCreate() {
  CreateEditControls();
  return GlobalPageLayerBase::OnCreate();
}

void GlobalCategoryNameLayer::CreateEditControls() {
  const int b = ImageWidth(kPanelImage);
  XEControlCreater heading = AddPanel(9, 5, ImageWidth(kHeadingImage), ImageHeight(kHeadingImage), kHeadingImage);
  Label(heading, 5, 5, "Category Name", 120, 1);

  XEControlCreater mode = AddPanel(9, 25, b, 32, kPanelImage);
  // Taken before the next AddPanel, while the mode panel is still the last container.
  XEControlContainer* modePanel = mContainers.back();
  Label(mode, 10, 9, "Mode", 60, 2);
  if (CHfcControl* list = PlaceBound(mode.CreateDropdownList(70, 11, 0, kModeId), kModeId)) modePanel->AddControl(list);

  XEControlCreater main = AddPanel(9, 58, b / 2 - 1, 335, kPanelImage);
  mMainCatLabel = main.CreateLabel(10, 7, GetSectionLabel(), 190, 13, 2, 0, 0, -1);
  Place(mMainCatLabel);
  for (int i = 0; i < kCategoryCount; ++i) {
    Label(main, 50, 27 + 24 * i, TwoDigits(i), 16, 0);
    mMainCatEdits[i] = main.CreateTextEdit(70, 27 + 24 * i, 154, 13, mMainCatIdTop + i, true);
    if (!PlaceBound(mMainCatEdits[i], mMainCatIdTop + i)) continue;
    std::string name;
    XEUtils::GetCategoryName(name, mSynth, 0, i, true);
    // The member outlives this loop pass, unlike the local name. Later renames don't update it;
    // GetSectionLabel2 reads the field itself.
    mMainCatNames[i] = name.substr(0, kNameLength);
    mMainCatEdits[i]->SetPtrValue(mMainCatNames[i].data(), true);
  }

  XEControlCreater sub = AddPanel(b / 2 + 9, 58, b / 2, 335, kPanelImage);
  // Comes after the main fields are filled, because the caption contains the name held by the
  // selected one.
  mSubCatLabel = sub.CreateLabel(10, 7, GetSectionLabel2(), 244, 13, 2, 0, 0, -1);
  Place(mSubCatLabel);
  for (int i = 0; i < kCategoryCount; ++i) {
    // As wide as the main categories' numbers: two digits fill 12 columns.
    Label(sub, 50, 27 + 24 * i, TwoDigits(i), 16, 0);
    mSubCatEdits[i] = sub.CreateTextEdit(70, 27 + 24 * i, 154, 13, mSubCatIdTop + i, false);
    // A click on the next name keeps the one typed, as Return does.
    if (mSubCatEdits[i]) mSubCatEdits[i]->mLeaveOnFocusLoss = false;
    PlaceBound(mSubCatEdits[i], mSubCatIdTop + i);
  }
}

// The trailing spaces make both captions 30 characters long.
std::string GlobalCategoryNameLayer::GetSectionLabel() const {
  return mCatType == kProgram ? "Main Category of [Program]    " : "Main Category of [Combination]";
}

std::string GlobalCategoryNameLayer::GetSectionLabel2() const {
  std::string name;
  if (CHfcCtrlCharEditText* field = mMainCatEdits[mMainCatIndex]) {
    name = static_cast<const char*>(field->GetPtrValue());
    name = name.substr(0, kNameLength);
    // For a name of spaces alone the search returns npos, and npos + 1 is 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
  }
  return "Sub Category of [" + TwoDigits(mMainCatIndex) + ": " + name + "]";
}

void GlobalCategoryNameLayer::ChangeNewMainCategory() {
  for (int i = 0; i < kCategoryCount; ++i) {
    if (!mMainCatEdits[i]) continue;
    LinkControlWithParam(mMainCatEdits[i], GetTargetMode(), mMainCatIdTop + i);
    SynchronizeControlWithParam(mMainCatEdits[i], true);
  }
  if (mMainCatLabel) {
    std::string text = GetSectionLabel();
    mMainCatLabel->SetPtrValue(text.data(), true);
  }
}

// The caption is built from the main name field, so after a change of kind ChangeNewMainCategory
// has to run first. Otherwise it would show a name of the former kind.
void GlobalCategoryNameLayer::ChangeNewSubCategory() {
  for (int i = 0; i < kCategoryCount; ++i) {
    if (!mSubCatEdits[i]) continue;
    // A name being typed goes to the sub-category it was typed for.
    EndTypedEdit(mSubCatEdits[i]);
    LinkControlWithParam(mSubCatEdits[i], GetTargetMode(), mSubCatIdTop + i);
    SynchronizeControlWithParam(mSubCatEdits[i], true);
  }
  if (mSubCatLabel) {
    std::string text = GetSectionLabel2();
    mSubCatLabel->SetPtrValue(text.data(), true);
  }
}

void GlobalCategoryNameLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && control->mId == kModeId) {
    // The selection goes back to main category 0, so for combinations the first ids become
    // 0x90000100 and 0x90000120.
    mMainCatIndex = 0;
    mCatType = std::clamp(value, 0, 1);
    mMainCatIdTop = GetMainCatIdTop(mCatType);
    mSubCatIdTop = GetSubCatIdTop(mCatType, 0);
    ChangeNewMainCategory();
    ChangeNewSubCategory();
  }
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

bool GlobalCategoryNameLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  if (dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    const int id = GetParameterIdByControl(control).paramId;
    // Only the eight main categories' names select one.
    if (id >= mMainCatIdTop && id < mMainCatIdTop + kCategoryCount) {
      mMainCatIndex = id - mMainCatIdTop;
      mSubCatIdTop = GetSubCatIdTop(mCatType, mMainCatIndex);
      ChangeNewSubCategory();
    }
  }
  return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
}

void GlobalCategoryNameLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
  if (!dynamic_cast<CHfcCtrlCharEditText*>(control) || !text) return;
  // Copied before the field is written, so the text survives even if the pointer leads into the
  // field's own buffer.
  std::string name = std::string(static_cast<const char*>(text)).substr(0, kNameLength);
  const int id = GetParameterIdByControl(control).paramId;
  control->SetPtrValue(name.data(), true);
  // An id of -1 means the field has no parameter: the name is shown but not stored.
  if (id != -1) PutParamString(GetTargetMode(), id, name);
}

void GlobalCategoryNameLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteGlobalSetting, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                             MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                             MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                             MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll,
                             MenuItemInfo::kMenuItemInfo_ReceiveGlobal, MenuItemInfo::kMenuItemInfo_TransmitGlobal});
}

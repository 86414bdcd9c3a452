/*
 * Shows a large sound browser with three columns of filter switches (category, sub category, bank)
 * beside a scrolling sound list. The filter choices live in mData, where -1 means no filter; the
 * switches only mirror them. A click lights its switch and passes the filter on to the matching
 * change handler, and the Update methods rewrite captions and lights from mData. The category has
 * to be settled before the sub category switches are refreshed, because their names depend on it.
 * In multi mode the filters are blanked and disabled.
 */
#include "editor/browsers/BigBlueBrowserLayer.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/BrowserControls.h"
#include "editor/controls/FontManager.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

namespace {

// The constructor hands these two sizes to the base class and OnCreate builds the list control
// with them, so both sides agree on how many sounds fit in a view.
constexpr int kBigListLines = 23;
constexpr int kListColumns = 3;
constexpr uint32_t kCaptionColour = 0xFF000000;
// The category switches are as wide as the longest category name,
// "Strings/Brass/Woodwind", in their caption font; the banks stand beside
// them, clear of the list.
constexpr const char* kCategorySwitchImage = "Switch_Blue_144X17";
constexpr int kBankX = 158;
constexpr const char* kAll = "ALL";
constexpr const char* kBlank = " ";

}  // namespace

BigBlueBrowserLayer::BigBlueBrowserLayer(Z52407::IRemoteSynth* synth, BlueBrowserData* data, const std::string& title)
    : BlueBrowserBase(synth, data, title) {
  mViewLines = kBigListLines;
  mViewColumns = kListColumns;
}

// Fills count slots of mSwitches from first on, stacked downwards from x, y. A switch that can't
// be created leaves its slot unset, which is why the other methods test each pointer before using
// it.
void BigBlueBrowserLayer::CreateSwitchGroup(int first, int count, int x, int y, const char* strip, int id) {
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  CHfcBmp* bitmap = ResourceManager::GetInstance() ? ResourceManager::GetInstance()->LoadImage(strip) : nullptr;
  // The frames overlap by one pixel.
  const int step = bitmap ? bitmap->GetHeight() / 2 - 1 : 0;
  // The strip holds two frames, one above the other, so half its height is one switch. A strip 34
  // pixels high gives a step of 16. Without a bitmap the step is 0 and the whole group lands on
  // the same spot.
  for (int i = 0; i < count; ++i) {
    CHfcCtrlTextSwitch* sw = factory.CreateTextSwitch(x, y + i * step, strip, 2, kCaptionColour, id, 0);
    if (!sw) continue;
    sw->mSubId = i;  // before the page indexes it
    browsers::Place(this, this, sw);
    // Position 0 is the "ALL" switch, so a new group starts with no filter chosen.
    sw->SetIntValue(i == 0 ? 1 : 0, false);
    mSwitches[static_cast<size_t>(first + i)] = sw;
  }
}

bool BigBlueBrowserLayer::OnCreate() {
  mUpdatePending = false;
  // Has to be set before the Update calls below, which read it to decide between filling and
  // blanking their switches.
  mFiltersEnabled = mSynth->GetMode() != eModeMulti;

  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  browsers::AddLabel(this, factory, 13, 19, 100, "CATEGORY");
  browsers::AddLabel(this, factory, kBankX + 3, 19, 100, "BANK");
  browsers::AddLabel(this, factory, 13, 179, 100, "SUB CATEGORY");
  CreateSwitchGroup(0, kCategorySwitches, 10, 30, kCategorySwitchImage, kIdCategory);
  CreateSwitchGroup(kFirstSubCategory, kSubCategorySwitches, 10, 190, kCategorySwitchImage, kIdSubCategory);
  CreateSwitchGroup(kFirstBank, kBankSwitches, kBankX, 30, "Switch_Blue_52X17", kIdBank);
  mList = browsers::Place(this, this,
                          factory.CreateListControl(235, 20, 561, 353, 0, kListColumns, kBigListLines, true, kIdList));
  if (mList) mList->Enable(false);
  mScrollBar = browsers::Place(this, this, factory.CreateScrollBar(236, 387, 561, 0, 0, kIdScrollBar));
  if (mScrollBar) {
    mScrollBar->Enable(false);
    // The page is counted in columns, not in sounds: one page is the three columns in view.
    mScrollBar->SetPageSize(kListColumns, false);
  }
  mSoundText = browsers::AddLabel(this, factory, 17, 344, 200, "", FontManager::FontName_HelvB11, 16, kIdSoundText);
  mCategoryText = browsers::AddLabel(this, factory, 17, 364, 200, "", FontManager::FontName_Geneva9_for_Controls, 12,
                                     kIdCategoryText);
  CreateOKSwitch();
  CreateCancelSwitch();

  // Every opening starts with nothing selected and the filters at "ALL",
  // except the category the browser was opened on (the LCD's category menu).
  mData->SetCurrentSound(BlueBrowserData::kNoSound);
  mData->mBank = -1;
  UpdateCategorySwitch(true);
  const int requested = mData->mRequestedCategory;
  // This must follow UpdateCategorySwitch(true), which sets mCategory to -1, and come before
  // UpdateSubCategorySwitch, which names its switches after the category. A request out of range
  // leaves "ALL" in force.
  if (requested >= 0 && requested < browsers::kCategoryCount) mData->mCategory = requested;
  LightGroup(0, kCategorySwitches, mData->mCategory);
  UpdateSubCategorySwitch(true);
  UpdateBankSwitch(true);
  InitSoundListControl();
  OnUpdateSelection();
  // No control of the window below keeps the keys.
  SetFocus(this);
  ReleaseFocus(nullptr);
  return CTabPageLayer::OnCreate();
}

// Handles clicks on the three filter groups and leaves the rest, including a null control, to the
// base class.
bool BigBlueBrowserLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  const int id = control ? control->mId : -1;
  if (id != kIdCategory && id != kIdSubCategory && id != kIdBank) {
    return BlueBrowserBase::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
  }
  const int first = id == kIdCategory ? 0 : id == kIdSubCategory ? kFirstSubCategory : kFirstBank;
  const int count = id == kIdBank ? kBankSwitches : kCategorySwitches;
  // Position 0 is "ALL", so the filter is one less than the position: the fourth switch has mSubId
  // 3 and gives filter 2, and "ALL" gives -1.
  const int filter = control->mSubId - 1;
  LightGroup(first, count, filter);
  if (id == kIdCategory) OnCategoryChanged(filter);
  if (id == kIdSubCategory) OnSubCategoryChanged(filter);
  if (id == kIdBank) OnBankChanged(filter);
  return true;
}

// Brings the switches back in line with mData. With reset, the category and bank filters return to
// "ALL" first, so the sub category names are then looked up for the new category.
void BigBlueBrowserLayer::UpdateBrowser(bool reset) {
  if (reset) {
    UpdateCategorySwitch(true);
    UpdateBankSwitch(true);
  }
  UpdateSubCategorySwitch(false);
  LightGroup(0, kCategorySwitches, mData->mCategory);
  LightGroup(kFirstSubCategory, kSubCategorySwitches, mData->mSubCategory);
  LightGroup(kFirstBank, kBankSwitches, mData->mBank);
  mUpdatePending = true;
}

// Lights the one switch that stands for filter and turns the others of the group off. Filter -1
// lights position 0, filter 2 lights position 3.
void BigBlueBrowserLayer::LightGroup(int first, int count, int filter) {
  for (int i = 0; i < count; ++i) {
    if (CHfcCtrlTextSwitch* sw = mSwitches[static_cast<size_t>(first + i)]) sw->SetIntValue(i - 1 == filter ? 1 : 0, true);
  }
}

// A blanked switch shows a single space and takes no input.
void BigBlueBrowserLayer::BlankGroup(int first, int count) {
  for (int i = 0; i < count; ++i) {
    if (CHfcCtrlTextSwitch* sw = mSwitches[static_cast<size_t>(first + i)]) {
      sw->SetPtrValue(const_cast<char*>(kBlank), true);
      sw->Disable(true);
    }
  }
}

// A disabled switch also loses its light, so an entry that has gone away does not stay marked as
// chosen. An enabled one keeps its light as it was, and callers set it with LightGroup afterwards.
void BigBlueBrowserLayer::SetSwitch(int position, const std::string& caption, bool enabled) {
  CHfcCtrlTextSwitch* sw = mSwitches[static_cast<size_t>(position)];
  if (!sw) return;
  sw->SetPtrValue(const_cast<char*>(caption.c_str()), true);
  if (enabled) {
    sw->Enable(true);
  } else {
    sw->SetIntValue(0, true);
    sw->Disable(true);
  }
}

void BigBlueBrowserLayer::UpdateCategorySwitch(bool reset) {
  // The reset comes before the multi mode exit, so the stored filter is cleared even when the
  // switches are blanked.
  if (reset) mData->mCategory = -1;
  if (!mFiltersEnabled) {
    BlankGroup(0, kCategorySwitches);
    return;
  }
  SetSwitch(0, kAll, true);
  for (int i = 0; i < browsers::kCategoryCount; ++i) {
    std::string name;
    XEUtils::GetCategoryName(name, mSynth, mSynth->GetSoundMode(), i, true);
    SetSwitch(i + 1, name, true);
  }
  LightGroup(0, kCategorySwitches, mData->mCategory);
}

void BigBlueBrowserLayer::UpdateSubCategorySwitch(bool reset) {
  if (reset) mData->mSubCategory = -1;
  if (!mFiltersEnabled) {
    BlankGroup(kFirstSubCategory, kSubCategorySwitches);
    return;
  }
  SetSwitch(kFirstSubCategory, kAll, true);
  for (int i = 0; i < browsers::kCategoryCount; ++i) {
    std::string name;
    // With no category chosen the lookup is skipped, and every switch but "ALL" ends up empty and
    // disabled.
    const bool named = mData->mCategory != -1 &&
                       XEUtils::GetSubCategoryName(name, mSynth, mSynth->GetSoundMode(), mData->mCategory, i, true);
    SetSwitch(kFirstSubCategory + i + 1, named ? name : std::string(), named);
  }
  LightGroup(kFirstSubCategory, kSubCategorySwitches, mData->mSubCategory);
}

void BigBlueBrowserLayer::UpdateBankSwitch(bool reset) {
  const int mode = mSynth->GetSoundMode();
  if (reset) mData->mBank = -1;
  if (!mFiltersEnabled) {
    BlankGroup(kFirstBank, kBankSwitches);
    return;
  }
  Z52407::IBankList* banks = mSynth->GetAllSounds(mode);
  if (!banks) return;
  const int count = static_cast<int>(banks->GetCount());
  // A bank filter kept from a longer bank list would point past the end: with three banks, filter
  // 3 falls back to "ALL".
  if (mData->mBank >= count) mData->mBank = -1;
  SetSwitch(kFirstBank, kAll, true);
  for (int i = 0; i < kBankSwitches - 1; ++i) {
    // With fewer than two banks a bank filter would narrow nothing, so only "ALL" stays usable.
    if (i >= count || count < 2) {
      SetSwitch(kFirstBank + i + 1, std::string(), false);
      continue;
    }
    Z52407::IBank* bank = banks->GetAt(static_cast<uint32_t>(i));
    // In program play mode a bank can be listed by name yet disabled, depending on whether the
    // synth accepts program changes to it. BankOfPosition turns the list position into the bank ID
    // needed for that question.
    const bool enabled = mode != eModeProgPlay ||
                         mSynth->IsEnableProgramChangeBank(eModeProgPlay,
                                                           static_cast<Z52407::eBankID>(BankOfPosition(mode, i)));
    SetSwitch(kFirstBank + i + 1, bank ? bank->GetName() : std::string(), enabled);
  }
  LightGroup(kFirstBank, kBankSwitches, mData->mBank);
}

// Shows the selected sound's number, name and category below the switches, after the base class
// has done its own update.
void BigBlueBrowserLayer::OnUpdateSelection() {
  BlueBrowserBase::OnUpdateSelection();
  if (!mList) return;
  const CHfcCtrlListItem* item = mList->GetSelectedItem();
  const auto mode = static_cast<eMode>(mSynth->GetSoundMode());
  int bank = Z52407::kSoundIndexNone;
  int program = Z52407::kSoundIndexNone;
  std::string text = "UNSELECTED";
  if (item) {
    // mUser1 packs the program in the low eight bits and the bank's list position above them:
    // 0x0205 is program 5 of the bank at position 2.
    program = item->mUser1 & 0xFF;
    bank = BankOfPosition(mode, item->mUser1 >> 8);
    const auto id = static_cast<Z52407::eBankID>(bank);
    text = XEUtils::GetBankProgNumberAsString(mSynth, mode, id, program) + " " +
           XEUtils::GetProgramName(mSynth, mode, id, program, false, false);
  }
  if (mSoundText) mSoundText->SetPtrValue(const_cast<char*>(text.c_str()), true);
  if (!mFiltersEnabled || !mCategoryText) return;
  std::string name;
  // Without a selection, bank and program are still kSoundIndexNone here, and the category is
  // looked up with those values.
  XEUtils::GetCategoryName(name, mSynth, mode,
                           XEUtils::GetCategory(mSynth, mode, static_cast<Z52407::eBankID>(bank), program, nullptr),
                           true);
  const std::string category = "Category " + name;
  mCategoryText->SetPtrValue(const_cast<char*>(category.c_str()), true);
}

/*
 * Turns a click in a list into an immediate parameter write that OK or Cancel later settles. A
 * click travels from OnHfcCtrlEvent through Pick, which begins the audition, to OnItemSelected and
 * DoIt. Section notices raise mSourceChanges, and while it differs from mListedChanges, Pick and
 * DoOK do nothing; OnIdle then fills the list again through ListAnew. A category change also waits
 * for OnIdle, by way of mRequestInitList. OnCreate has to succeed before picks and idle ticks,
 * which use the list and the switches.
 */
#include "editor/browsers/ValuePickerFrame.h"

#include "editor/browsers/BrowserControls.h"
#include "editor/controls/FontManager.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlListItem.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/StringConverter.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kEscape = 27;
// The labels' red, light enough to read at 4.5:1 on the page's near-black.
constexpr uint32_t kLabelColour = 0xffd0654c;
constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 11;
constexpr int kNoId = -1;

}  // namespace

// The initial value is read with the targetMode argument because the page's own mode is set only
// in the constructor's body, after the members are initialised.
ValuePickerFrame::ValuePickerFrame(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                   const std::string& caption, bool topArea, bool extraRow, const SSkin& skin)
    : CTabPageLayer(synth, caption),
      mTopArea(topArea),
      mExtraRow(extraRow),
      mParameterId(parameterId),
      mInitialValue(GetParamValue(targetMode, parameterId)),
      mSkin(skin) {
  SetTargetMode(targetMode);
}

// ---- layout

XEControlCreater ValuePickerFrame::Factory() const {
  XEControlCreater factory;
  factory.mBackBmp = mBackBmp;
  return factory;
}

void ValuePickerFrame::AddLabel(XEControlCreater& factory, int x, int y, const char* text) {
  browsers::Place(this, nullptr,
                  factory.CreateStaticText(x, y, kLabelWidth, kLabelHeight, text, FontManager::FontName_Geneva10,
                                           kLabelColour, 0, 0, kNoId));
}

// The menu is returned but not stored: a page must put it in mCategoryMenu itself, or
// CategoryFilter keeps answering -1 and a change of the menu requests no new list.
XEDropdownList* ValuePickerFrame::AddCategoryMenu(XEControlCreater& factory, int style, const char* const* names,
                                                  int count, int lastValue) {
  AddLabel(factory, 13, 8, "CATEGORY");
  XEDropdownList* menu = browsers::Place(this, this, factory.CreateDropdownList(10, 19, style, kIdCategoryMenu));
  if (!menu) return nullptr;
  menu->AddItem("ALL", false);
  for (int i = 0; i < count; ++i) menu->AddItem(names[i], false);
  // The range starts at -1 because that is the value of "ALL", the same one CategoryFilter gives
  // when there is no menu.
  menu->SetMinIntValue(-1, false);
  menu->SetMaxIntValue(lastValue, false);
  menu->SetIntValue(-1, false);
  return menu;
}

bool ValuePickerFrame::OnCreate() {
  // No call of the base: a picker is not advised to the instrument, only to
  // the section its list is made from.
  mRequestInitList = false;
  // The section is kept so that CountSourceChange can tell its notices from those of other
  // sections. Without a section nothing is linked and no change is counted.
  mSource = GetParamSection(GetTargetMode(), mParameterId);
  if (mSource) LinkWithParameter(mSource, mParameterId);
  XEControlCreater factory = Factory();
  int top = 21, height = 350;
  mVisibleLines = 25;
  // The two options add up: with both, the list starts at 51 + 30 = 81, is 322 - 30 = 292 high and
  // shows 23 - 2 = 21 lines. With the extra row alone it is 51, 320 and 23.
  if (mTopArea) top = 51, height = 322, mVisibleLines = 23;
  if (mExtraRow) top += 30, height -= 30, mVisibleLines -= 2;

  mList = browsers::Place(this, this,
                          factory.CreateListControl(kListX, top, kListWidth, height, mSkin.scheme, mColumns,
                                                    mVisibleLines, false, kIdList));
  mScrollBar = browsers::Place(this, this, factory.CreateScrollBar(kScrollBarX, top, height, 1, mSkin.scheme, kIdScrollBar));
  if (!mList || !mScrollBar) return false;
  // The false does not turn the bar off; that is a separate Disable call, as in ShowOK.
  mScrollBar->Enable(false);
  mScrollBar->SetPageSize(kScrollPage, false);

  // The OK switch does not exist yet, so ListAnew must not call ShowOK. TakeReplacedList, which
  // does, is called from OnIdle.
  ListAnew(mInitialValue);

  mOKSwitch = browsers::AddFootSwitch(this, this, mBackBmp, mSkin.okStrip, browsers::kOKSwitchX, kIdOK, 1, true);
  mCancelSwitch =
      browsers::AddFootSwitch(this, this, mBackBmp, mSkin.cancelStrip, browsers::kCancelSwitchX, kIdCancel, 1, true);
  if (!mOKSwitch || !mCancelSwitch) return false;
  SetAnswerSwitches(mOKSwitch, mCancelSwitch);

  // No control of the page below keeps typing into its field.
  SetFocus(this);
  ReleaseFocus(this);
  return true;
}

bool ValuePickerFrame::OnDestroy() {
  // Cancelling comes first, while the list and the switches can still be reached. The flags keep a
  // page that was already answered from cancelling again, or from undoing its OK.
  if (!mOKDone && !mCancelDone) DoCancel();
  mList = nullptr;
  mScrollBar = nullptr;
  mOKSwitch = mCancelSwitch = nullptr;
  mCategoryMenu = nullptr;
  // With no source, CountSourceChange ignores whatever notices still arrive during the base's
  // teardown.
  mSource = nullptr;
  return CTabPageLayer::OnDestroy();
}

// ---- the list

void ValuePickerFrame::ClearList() {
  if (mList) mList->ClearItems();
}

CHfcCtrlListItem* ValuePickerFrame::AddListItem(const std::string& caption, int value, bool enabled) {
  CHfcCtrlListItem* item = mList->AddItem();
  item->SetCaption(caption.c_str());
  item->SetVisible(true);
  item->SetEnabled(enabled);
  // A disabled item keeps the mUser1 it was created with, so code that looks up values must test
  // mEnabled first, as FindValue does.
  if (enabled) item->mUser1 = value;
  return item;
}

void ValuePickerFrame::ResetScroll() {
  if (!mList || !mScrollBar) return;
  const int count = mList->GetNumItems();
  const int lines = std::max(mVisibleLines, 1);
  // One column scrolls by lines: 100 items on 25 lines give a maximum of 75. Several columns
  // scroll by whole columns, with the count rounded up: 101 items on 25 lines fill 5 columns, so
  // with 3 shown the maximum is 2. A list that fits gives zero or less, which is held at 0.
  const int maximum = mColumns > 1 ? (count + lines - 1) / lines - mColumns : count - lines;
  mScrollBar->SetMaxIntValue(std::max(maximum, 0), true);
  mScrollBar->SetIntValue(0, true);
  mList->SetCurrentLine(0);
}

bool ValuePickerFrame::ReadDesc(SParamDesc* desc) const { return GetParamDesc(desc, GetTargetMode(), mParameterId); }

void ValuePickerFrame::FillList(const Caption& caption, const Filter& listed, bool resetWithoutDesc) {
  ClearList();
  SParamDesc desc{};
  if (!ReadDesc(&desc)) {
    if (resetWithoutDesc) ResetScroll();
    return;
  }
  // The counter is wider than int so that the loop still ends when desc.max is the largest int; an
  // int counter would overflow on the last step. A range whose minimum lies above its maximum
  // lists nothing.
  for (int64_t v = desc.min; v <= desc.max; ++v) {
    const int value = static_cast<int>(v);
    if (!listed || listed(desc, value)) AddListItem(caption(desc, value), value);
  }
  ResetScroll();
}

std::string ValuePickerFrame::ColonToBlanks(std::string text) {
  // Only the first colon is replaced: "1:2:3" becomes "1  2:3", and a text without a colon comes
  // back unchanged.
  if (const size_t colon = text.find(':'); colon != std::string::npos) text.replace(colon, 1, "  ");
  return text;
}

int ValuePickerFrame::CategoryFilter() const { return mCategoryMenu ? mCategoryMenu->GetIntValue() : -1; }

int ValuePickerFrame::FindValue(int value) const {
  // A disabled item stands for no value: its user value is only a placeholder.
  for (int i = 0; mList && i < mList->GetNumItems(); ++i) {
    // When several enabled items carry the same value, the first one is found.
    const CHfcCtrlListItem* item = mList->GetItem(i);
    if (item->mEnabled && item->mUser1 == value) return i;
  }
  return -1;
}

void ValuePickerFrame::Select(int index) { mList->SetItemSelected(index, true); }

void ValuePickerFrame::ListAnew(int shownValue) {
  // The count is taken before the list is filled. A change that arrives during filling therefore
  // still leaves the list marked as replaced, and the next idle tick fills it again.
  mListedChanges = mSourceChanges;
  InitListControl();
  if (const int index = FindValue(shownValue); index >= 0) {
    // Marked directly: showing the current value is no pick.
    Select(index);
    // Scrolling aims 15 rows past the value but never past the end: in a list of 128, index 10
    // aims at 25 and index 120 at 127.
    mList->AutoScroll(std::min(index + kRowsBelowInitial, mList->GetNumItems() - 1), 0);
  }
  FollowList();
}

void ValuePickerFrame::TakeReplacedList() {
  if (mSynth->GetAuditionState()) mSynth->EndAudition(true);
  // The value is read afresh, since mInitialValue and the old pick belong to the replaced list. If
  // the new list lacks it, nothing is selected and OK goes off.
  ListAnew(GetParamValue(GetTargetMode(), mParameterId));
  ShowOK(mList->GetSelectedItem() != nullptr);
}

void ValuePickerFrame::CountSourceChange(const Z52407::ISection* section) {
  // mWriting shuts out notices that arrive during the picker's own write. Otherwise a pick that
  // makes its section reinitialise would mark the list as replaced, and an OK before the next tick
  // would be dropped.
  if (section && section == mSource && !mWriting) ++mSourceChanges;
}

void ValuePickerFrame::OnSectionReinitialized(Z52407::ISection* section) {
  CountSourceChange(section);
  CTabPageLayer::OnSectionReinitialized(section);
}

void ValuePickerFrame::OnSectionParamPropsChanged(Z52407::ISection* section, int32_t id) {
  // Notices about other parameters of the same section leave the list current.
  if (id == mParameterId) CountSourceChange(section);
  CTabPageLayer::OnSectionParamPropsChanged(section, id);
}

void ValuePickerFrame::FollowList() {
  if (mScrollBar && mList) mScrollBar->SetIntValue(mList->GetCurrentLine(), true);
}

// ---- picks, OK and Cancel

void ValuePickerFrame::ShowOK(bool on) {
  if (on) {
    mOKSwitch->Enable(true);
  } else {
    mOKSwitch->Disable(true);
  }
  mOKSwitch->SetIntValue(on ? 1 : 0, true);
}

void ValuePickerFrame::Pick(CHfcCtrlListItem* item) {
  // The next idle tick lists the new source; until then the old items stand
  // for nothing the parameter means.
  if (IsListReplaced()) return;
  mList->SetItemSelected(item->mIndex, true);
  ShowOK(true);
  // The audition keeps the state from before the first pick of this picker.
  if (!mSynth->GetAuditionState()) mSynth->BeginAudition(GetAuditionContex());
  // The flag must enclose the whole write, including what an override of OnItemSelected does,
  // because CountSourceChange tests it when the section's notice arrives.
  mWriting = true;
  OnItemSelected(item);
  mWriting = false;
}

void ValuePickerFrame::OnItemSelected(CHfcCtrlListItem* item) { DoIt(item->mUser1); }

void ValuePickerFrame::DoIt(int value) { PutParamValue(GetTargetMode(), mParameterId, value); }

void ValuePickerFrame::DoOK() {
  if (!mList || !mList->GetSelectedItem() || IsListReplaced()) {
    // Nothing kept: the picker stays open, and closing it later cancels.
    mOKDone = false;
    return;
  }
  // True keeps the picked value; EndRunningAudition passes false to take it back.
  mSynth->EndAudition(true);
  EndModal();
}

bool ValuePickerFrame::EndRunningAudition() {
  if (!mSynth->GetAuditionState()) return false;
  mSynth->EndAudition(false);
  return true;
}

void ValuePickerFrame::OnOK() {
  // The flag goes up before DoOK, which may take it down again when there is nothing to keep.
  // Setting it afterwards would hide that refusal from OnDestroy.
  mOKDone = true;
  DoOK();
}

void ValuePickerFrame::OnCancel() {
  // Set before DoCancel, so that OnDestroy does not cancel a second time.
  mCancelDone = true;
  DoCancel();
}

// ---- events

bool ValuePickerFrame::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  // The call goes past CTabPageLayer straight to CHfcWindowLayer, because the page's own handling
  // would end the audition at each press.
  return CHfcWindowLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

bool ValuePickerFrame::PreMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int) {
  if (mScrollBar) mScrollBar->ChangeValue(mScrollBar->GetIntValue() + (delta > 0 ? -kWheelLines : kWheelLines));
  return true;
}

bool ValuePickerFrame::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  if (control && control == mCancelSwitch) {
    OnCancel();
    return true;
  }
  if (control && control == mOKSwitch) {
    OnOK();
    return true;
  }
  return CTabPageLayer::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
}

bool ValuePickerFrame::OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* pointer) {
  if (!control || control != mList) return false;
  auto* item = static_cast<CHfcCtrlListItem*>(pointer);
  switch (event) {
    case CHfcCtrlList::kEventSelect:
      if (!item) return false;
      if (value != 0) {
        Pick(item);
      } else {
        // Deselecting changes the mark alone: the parameter keeps its value and the audition goes
        // on.
        mList->SetItemSelected(item->mIndex, false);
      }
      return true;
    case CHfcCtrlList::kEventActivate:
      OnOK();
      return true;
    case CHfcCtrlList::kEventScrollTo:
      mList->AutoScroll(value, 0);
      FollowList();
      return true;
    default:
      return false;
  }
}

bool ValuePickerFrame::OnHfcCtrlKeyDown(CHfcControl* control, int character, int key, int mods) {
  if (character != kEscape) return CTabPageLayer::OnHfcCtrlKeyDown(control, character, key, mods);
  OnCancel();
  return true;
}

bool ValuePickerFrame::OnHfcKeyChar(CHfcKey*, int character, int) {
  if (character != kEscape) return false;
  OnCancel();
  return true;
}

void ValuePickerFrame::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  if (control == mScrollBar) {
    mList->SetCurrentLine(value);
    mScrollBar->SetIntValue(value, true);
  } else if (control == mCategoryMenu) {
    mCategoryMenu->SetIntValue(mCategoryMenu->GetIntValue(), true);
    // The list is not rebuilt here. Setting a flag also means that several changes before the next
    // tick cost one rebuild.
    RequestInitListControl();
  }
}

void ValuePickerFrame::OnIdle(unsigned long ms) {
  // A replaced source comes before a requested refresh and settles it too, since the list is
  // filled from scratch either way. The refresh would carry the old pick's value over into a list
  // where it may mean something else.
  if (mList && IsListReplaced()) {
    mRequestInitList = false;
    TakeReplacedList();
  } else if (mRequestInitList && mList) {
    mRequestInitList = false;
    const CHfcCtrlListItem* picked = mList->GetSelectedItem();
    const bool hadPick = picked != nullptr;
    // The value is copied out before InitListControl, which clears the items and with them the one
    // picked points to.
    const int value = hadPick ? picked->mUser1 : 0;
    InitListControl();
    if (hadPick) {
      if (const int index = FindValue(value); index >= 0) {
        Select(index);
        mList->AutoScroll(index, 0);
        FollowList();
      }
    }
    // This also holds when nothing was selected before the refresh. Ending the audition with false
    // takes the earlier picks back, so the parameter does not keep a value the list no longer
    // shows as chosen.
    if (!mList->GetSelectedItem()) {
      // The pick is gone from the list: nothing to keep.
      ShowOK(false);
      EndRunningAudition();
      mCancelSwitch->Enable(true);
      mCancelSwitch->SetIntValue(1, true);
    }
  }
  CTabPageLayer::OnIdle(ms);
}

/*
 * Lists the sounds of the current mode that pass the shared filters and turns list picks into
 * auditions. A pick goes from OnHfcCtrlEvent to the shared data object, which plays the sound and
 * calls OnUpdateSelection on every page to light it. A filter change also goes through the data
 * object, but the list is rebuilt only in OnIdle, once mUpdatePending is set. Items are replaced
 * at each rebuild, so the selection is carried across by tag and not by pointer. OK and Cancel
 * must settle the audition before the page closes.
 */
#include "editor/browsers/BlueBrowserBase.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/BrowserControls.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/PVQCtrlScrollBar.h"
#include "editor/shell/XEUtilsSynth.h"
#include "foundation/HfcMessageBox.h"
#include "foundation/XEvent.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kAuditionSettleMs = 200;
constexpr int32_t kIdSongProtect = static_cast<int32_t>(0x80000209);
constexpr uint32_t kStatusWriteProtected = 0xC0000002;
constexpr int32_t kCmdNewSong = 20;
constexpr int32_t kNewSongAllSteps = 255;
constexpr int kNoteKeyEscape = 27;

// "S" and the song's number in three digits: the bold line of the song alerts.
std::string SongLabel(int song) {
  char text[8];
  // The mask keeps the number within 255, so the text never exceeds four characters and its
  // terminator; song 7 gives "S007".
  std::snprintf(text, sizeof text, "S%03d", song & 0xFF);
  return text;
}

void SongError(const char* message, const std::string& label) {
  HfcMessageBoxForWindow(message, label.c_str(), nullptr, kHfcMBTypeOK, kHfcMBIconStop);
}

}  // namespace

BlueBrowserBase::BlueBrowserBase(Z52407::IRemoteSynth* synth, BlueBrowserData* data, const std::string& title)
    : CTabPageLayer(synth, title), mData(data) {}

int BlueBrowserBase::Tag(const Z52407::SSoundIndex& sound) {
  if (sound.bank == Z52407::kSoundIndexNone || sound.program == Z52407::kSoundIndexNone) return -1;
  // Bank 2, program 5 gives 2 * 256 + 5 = 517, which OnHfcCtrlEvent splits back into the same two
  // bytes.
  return sound.bank << 8 | sound.program;
}

int BlueBrowserBase::BankOfPosition(int soundMode, int position) {
  const bool program = soundMode == eModeProgPlay || soundMode == eModeProgEdit;
  // With bank D at 3 and GM at 6 the shift is 6 - 3 - 1 = 2, so position 4 becomes id 6 while
  // position 3 stays 3.
  return program && position > Z52407::eBankD ? position + (Z52407::eBankGM - Z52407::eBankD - 1) : position;
}

void BlueBrowserBase::RequestSetCurrentSound(const Z52407::SSoundIndex& sound) {
  // The selection has to be stored first, because UpdateSelection makes each page read it back
  // from the shared data. The pause blocks the calling thread, also when the sound passed is none.
  mData->SetCurrentSound(sound);
  mData->UpdateSelection();
  SleepCurrentThread(kAuditionSettleMs);
}

void BlueBrowserBase::CreateOKSwitch() {
  mOK = browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_OK", browsers::kOKSwitchX, kIdOK, 0, false);
  // Whichever of the two switches is made first passes null for the other here; the second call
  // then hands over both, so they can be created in either order.
  SetAnswerSwitches(mOK, mCancel);
}

void BlueBrowserBase::CreateCancelSwitch() {
  mCancel =
      browsers::AddFootSwitch(this, this, mBackBmp, "Switch_Blue_Cancel", browsers::kCancelSwitchX, kIdCancel, 1, true);
  SetAnswerSwitches(mOK, mCancel);
}

void BlueBrowserBase::InitSoundListControl() {
  if (!mList) return;
  const int mode = mSynth->GetSoundMode();
  Z52407::IBankList* banks = mSynth->GetAllSounds(mode);
  if (!banks) return;
  mList->ClearItems();
  // The pointer refers to an item of the list just cleared, so it must not outlive it.
  mSelectedItem = nullptr;
  const int category = mData->mCategory;
  const int subCategory = mData->mSubCategory;
  const int bankFilter = mData->mBank;
  const uint32_t bankCount = banks->GetCount();
  for (uint32_t i = 0; i < bankCount; ++i) {
    const int position = static_cast<int>(i);
    const auto bank = static_cast<Z52407::eBankID>(BankOfPosition(mode, position));
    // Only program play mode asks the instrument. A bank it has switched off is still listed, but
    // by number alone: its items get no name and no tag, and cannot be picked.
    const bool enabled = mode != eModeProgPlay || mSynth->IsEnableProgramChangeBank(eModeProgPlay, bank);
    // The filter is a position in the bank list, not a bank id: in a program mode filter 4 matches
    // the bank whose id is 6.
    if (bankFilter != -1 && bankFilter != position) continue;
    Z52407::IBank* sounds = banks->GetAt(i);
    if (!sounds) continue;
    const uint32_t soundCount = sounds->GetCount();
    for (uint32_t j = 0; j < soundCount; ++j) {
      Z52407::ISound* sound = sounds->GetAt(j);
      int sub = -1;
      // In modes without categories both results stay -1, so a category or sub-category filter
      // still set there would let nothing through.
      const int soundCategory = GetCategory(mode, sound, &sub);
      if (category != -1 && category != soundCategory) continue;
      if (subCategory != -1 && subCategory != sub) continue;
      CHfcCtrlListItem* item = mList->AddItem();
      if (!item) return;
      std::string caption =
          XEUtils::GetBankProgNumberAsString(mSynth, static_cast<eMode>(mode), bank, static_cast<int32_t>(j));
      if (enabled) {
        // The tag holds the list position, not the bank id used for the caption, and so matches
        // the bank byte of the shared selection.
        item->mUser1 = Tag({static_cast<uint8_t>(position), static_cast<uint8_t>(j)});
        caption += ' ';
        caption += sound ? sound->GetName() : std::string();
      }
      item->SetCaption(caption.c_str());
      item->SetVisible(true);
      if (!enabled) item->SetEnabled(false);
    }
  }
  const int n = mList->GetNumItems();
  // One column scrolls by lines: 100 items in 20 lines give 80. Several columns scroll by whole
  // columns: 100 items in 16 lines fill 7 columns, and with 3 in view the maximum is 4. A list
  // that fits comes out at zero or below and is held at 0.
  int maximum = mViewColumns == 1 ? n - mViewLines : (n + mViewLines - 1) / mViewLines - mViewColumns;
  if (maximum < 0) maximum = 0;
  if (mScrollBar) {
    mScrollBar->SetMaxIntValue(maximum, true);
    mScrollBar->SetIntValue(0, true);
  }
  // A rebuilt list starts at the top; OnIdle scrolls back afterwards if the selected sound is
  // still in it.
  mList->SetCurrentLine(0);
  mList->mNeedsRedraw = true;
}

int BlueBrowserBase::FindItem(int tag) const {
  if (!mList || tag == -1) return -1;
  for (int i = 0; i < mList->GetNumItems(); ++i) {
    const CHfcCtrlListItem* item = mList->GetItem(i);
    // Items of switched-off banks were never given a tag, so their mUser1 must not be compared.
    if (item->mEnabled && item->mUser1 == tag) return i;
  }
  return -1;
}

// Needs a list, which the callers check beforehand. The bar is set from the line the list ended
// on, as that need not be the index asked for.
void BlueBrowserBase::ScrollTo(int index) {
  mList->AutoScroll(index, 0);
  if (mScrollBar) mScrollBar->SetIntValue(mList->GetCurrentLine(), true);
}

void BlueBrowserBase::OnUpdateSelection() {
  if (!mList) return;
  const int selected = mList->GetSelectedItemIndex();
  // The old highlight goes first, so that at most the shared selection is lit afterwards, even
  // when it is not in this list.
  if (selected >= 0) mList->SetItemSelected(selected, false);
  mSelectedItem = nullptr;
  if (Tag(mData->mSelected) == -1) {
    if (mOK) {
      mOK->SetIntValue(0, true);
      mOK->Disable(true);
    }
  } else {
    const int index = FindItem(Tag(mData->mSelected));
    if (index >= 0) {
      mList->SetItemSelected(index, true);
      mSelectedItem = mList->GetItem(index);
    }
    // A selected sound hidden by the filters sends the list to the top. OK is still enabled below,
    // since it depends on a sound being selected and not on its being listed.
    ScrollTo(index >= 0 ? index : 0);
    if (mOK) {
      mOK->Enable(true);
      mOK->SetIntValue(1, true);
    }
  }
  if (mCancel) {
    mCancel->Enable(true);
    mCancel->SetIntValue(1, true);
  }
  mList->mNeedsRedraw = true;
}

void BlueBrowserBase::OnCategoryChanged(int category) {
  mData->mCategory = category;
  // A sub-category only has meaning within its category, so a new category starts with all of
  // them. Both filters are set before the pages are told, because the pages read them from the
  // shared data.
  mData->mSubCategory = -1;
  mData->UpdateAllBrowsers(nullptr, false);
}

void BlueBrowserBase::OnSubCategoryChanged(int subCategory) {
  mData->mSubCategory = subCategory;
  mData->UpdateAllBrowsers(nullptr, false);
}

void BlueBrowserBase::OnBankChanged(int bank) {
  mData->mBank = bank;
  mData->UpdateAllBrowsers(nullptr, false);
}

void BlueBrowserBase::DisableControls() {
  for (CHfcControl* control : {static_cast<CHfcControl*>(mList), static_cast<CHfcControl*>(mScrollBar),
                               static_cast<CHfcControl*>(mOK), static_cast<CHfcControl*>(mCancel)}) {
    if (control) control->Disable(true);
  }
}

// Returning early only skips the creation: OnOK ends the audition and closes the page whatever
// happens here.
void BlueBrowserBase::OfferNewSong(const Z52407::SSoundIndex& song) {
  const std::string label = SongLabel(song.program);
  Z52407::ISection* global = mSynth->GetGlobal();
  // Protection is checked before the question is put. Without a global section the check is
  // skipped, and a refusal then shows up as the error of the command below.
  if (global && global->GetParamI(kIdSongProtect) != 0) {
    SongError("Create New Song Error\nWrite Protected.", label);
    return;
  }
  if (HfcMessageBoxForWindow("Create New Song?", label.c_str(), nullptr, kHfcMBTypeOKCancel, kHfcMBIconNote) != 1) {
    return;
  }
  DisableControls();
  uint32_t error = 0;
  if (mSynth->ExecCommand(kCmdNewSong, eModeMulti, song.bank, song.program, kNewSongAllSteps, &error)) {
    mSynth->RenameMultiName(song.program, "NEW SONG");
    mSynth->ExecCommand(kCmdNewSong, eModeMulti, song.bank, song.program, kNewSongAllSteps, nullptr);
    mSynth->SetMultiEmptyStat(song.program);
    // Must come before OnOK goes on to OKAudition, which asks the instrument for its current sound
    // and puts that one back after the audition.
    mSynth->PutCurSound(song);
  } else {
    SongError(error == kStatusWriteProtected ? "Create New Song Error\nWrite Protected." : "Create New Song Error",
              label);
  }
}

void BlueBrowserBase::OnOK() {
  // A second OK arriving while an alert of the first is shown goes nowhere.
  static bool bNowProcessing = false;
  if (bNowProcessing) return;
  bNowProcessing = true;
  if (mSynth->GetMode() != eModeMulti) {
    // With no listener the list can no longer report picks to this page while the audition is
    // being closed.
    if (mList) mList->mListener = nullptr;
    DisableControls();
  } else {
    // Copied, because the shared selection is cleared when an audition ends, while the song is
    // still needed across the alerts.
    const Z52407::SSoundIndex song = mData->mSelected;
    if (Tag(song) != -1 &&
        !mSynth->IsEnableProgramChangeProgBank(eModeMulti, static_cast<Z52407::eBankID>(song.bank), song.program)) {
      OfferNewSong(song);
    }
  }
  // Has to precede EndModal: OnDestroy ends a running audition with false, which would bring back
  // the old sound instead of keeping the new one.
  mData->OKAudition();
  EndModal();
  bNowProcessing = false;
}

void BlueBrowserBase::OnCancel() {
  mData->CancelAudition();
  EndModal();
}

void BlueBrowserBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control || control->mId != kIdScrollBar || !mList) return;
  mList->SetCurrentLine(value);
  mScrollBar->SetIntValue(value, true);
  mList->mNeedsRedraw = true;
}

bool BlueBrowserBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  if (control && control->mId == kIdCancel) OnCancel();
  if (control && control->mId == kIdOK) OnOK();
  return CTabPageLayer::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
}

bool BlueBrowserBase::OnHfcCtrlKeyDown(CHfcControl* control, int ch, int key, int mods) {
  if (ch != kNoteKeyEscape) return CTabPageLayer::OnHfcCtrlKeyDown(control, ch, key, mods);
  OnCancel();
  return true;
}

bool BlueBrowserBase::OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* pointer) {
  if (!control || control != mList) return true;
  switch (event) {
    case CHfcCtrlList::kEventSelect: {
      auto* item = static_cast<CHfcCtrlListItem*>(pointer);
      // Only value 1 with an item counts as a pick; anything else changes no sound.
      if (!item || value != 1) return false;
      const int tag = item->mUser1;
      // Tag 517 gives bank 2, program 5. A tag of -1 gives 255 for both, which clears the
      // selection.
      RequestSetCurrentSound({static_cast<uint8_t>(tag >> 8 & 0xFF), static_cast<uint8_t>(tag & 0xFF)});
      return true;
    }
    case CHfcCtrlList::kEventActivate:
      OnOK();
      return true;
    case CHfcCtrlList::kEventScrollTo:
      ScrollTo(value);
      return true;
    default:
      return true;
  }
}

bool BlueBrowserBase::OnDestroy() {
  CTabPageLayer::OnDestroy();
  if (mSynth->GetAuditionState()) mSynth->EndAudition(false);
  return true;
}

void BlueBrowserBase::OnIdle(unsigned long ms) {
  if (mUpdatePending && mList) {
    // The tag is read before the rebuild, since the item it comes from is gone afterwards.
    const CHfcCtrlListItem* before = mList->GetSelectedItem();
    const int tag = before ? before->mUser1 : -1;
    InitSoundListControl();
    if (tag != -1) {
      const int index = FindItem(tag);
      if (index >= 0) {
        mList->SetItemSelected(index, true);
        mSelectedItem = mList->GetItem(index);
        ScrollTo(index);
      }
    }
    if (mList->GetSelectedItemIndex() < 0) {
      // The auditioned sound is filtered out: the one from before browsing returns.
      if (mCancel) {
        // Both switches go dark before the audition ends. Cancel returns right after, but OK waits
        // until OnUpdateSelection finds a selected sound.
        mCancel->Disable(true);
        mCancel->SetIntValue(0, true);
      }
      if (mOK) {
        mOK->Disable(true);
        mOK->SetIntValue(0, true);
      }
      // This branch is also reached when nothing was selected before the rebuild, so the state is
      // asked first.
      if (mSynth->GetAuditionState()) mSynth->EndAudition(false);
      if (mCancel) {
        mCancel->Enable(true);
        mCancel->SetIntValue(1, true);
      }
    }
    mUpdatePending = false;
    mNeedRefresh = true;
  }
  CTabPageLayer::OnIdle(ms);
}

bool BlueBrowserBase::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int mods) {
  return CHfcWindowLayer::PreMouseLButtonDown(mouse, x, y, mods);
}

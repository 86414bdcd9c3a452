/*
 * Builds and takes down the main window and keeps its tabs and switches in step with the
 * instrument's mode. A click goes through OnGUIModeChanged, which asks the instrument for a mode;
 * the instrument's notice then reaches OnModeChanged, which shows the matching tab and hides the
 * others. SelectEditTabPage takes the same path but leaves its page in mPendingPage for that
 * notice to pick up. Creation subscribes the window to the instrument and its sections, and
 * tear-down must undo this before the controls and their pointers go.
 */
#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/browsers/BlueBrowserData.h"
#include "editor/pages/program/KeyTrackOrder.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISoundSection.h"
#include "sections/IRemoteSynth.h"

namespace {

// The mode the instrument is asked for when the user picks a GUI index.
eMode ModeOfGUIIndex(int index) {
  // The order must follow the kGUI constants, since the index is used directly: 0 Combination, 1
  // SEQ, 2 Program, 3 Global. Program asks for the edit mode, not the play mode.
  static constexpr eMode kModes[Z52407BackgroundLayer::kGUICount] = {eModeCombiPlay, eModeMulti, eModeProgEdit,
                                                                      eModeGlobal};
  return index >= 0 && index < Z52407BackgroundLayer::kGUICount ? kModes[index] : eModeCombiPlay;
}

// The GUI index whose tab shows a mode; modes without a tab of their own
// fall back to Combination.
int GUIIndexOfMode(int mode) {
  // Not a strict inverse of ModeOfGUIIndex: both program modes share one tab, and both combination
  // modes arrive through the default.
  switch (mode) {
    case eModeProgPlay:
    case eModeProgEdit:
      return Z52407BackgroundLayer::kGUIProg;
    case eModeMulti:
      return Z52407BackgroundLayer::kGUISeq;
    case eModeGlobal:
      return Z52407BackgroundLayer::kGUIGlobal;
    default:
      return Z52407BackgroundLayer::kGUICombi;
  }
}

// The sub-sections of the 16 combination timbres and the 16 multi tracks.
constexpr int kTimbreCount = 16;
// Sub-section ids step by the stride from these bases: combination timbre 3 is 0x500 + 3 * 0x100 =
// 0x800, and the last multi track, 15, is 0x1300.
constexpr int32_t kCombiTimbreFirstId = 0x500;
constexpr int32_t kMultiTrackFirstId = 0x400;
constexpr int32_t kSubSectionStride = 0x100;

// The LCD controls that only make sense with a sound to show.
constexpr int kSoundControlIds[] = {Z52407BackgroundLayer::kProgramUpId, Z52407BackgroundLayer::kProgramDownId,
                                    Z52407BackgroundLayer::kProgramNumberId, Z52407BackgroundLayer::kProgramNameId,
                                    Z52407BackgroundLayer::kTempoId};

// Gives null both for a missing buffer and for an id it does not hold, so Subscribe can collect
// the results unchecked and skip the nulls later.
Z52407::ISection* FindSubSection(Z52407::ISoundSection* buffer, int32_t id) {
  Z52407::ISection* found = nullptr;
  return buffer && buffer->FindSectionByPID(id, &found) ? found : nullptr;
}

}  // namespace

Z52407BackgroundLayer::Z52407BackgroundLayer(AudioEffect* effect, Z52407::IRemoteSynth* synth)
    : BackgroundLayer(effect, synth) {}

Z52407BackgroundLayer::~Z52407BackgroundLayer() {
  // Taken down here while the window is still whole: the bases' destructors
  // no longer reach this class's tear-down.
  if (IsCreated()) Destroy();
  // Has nothing left to do after OnDestroy, but still releases the subscriptions of a window that
  // subscribed and does not count as created.
  Unsubscribe();
}

bool Z52407BackgroundLayer::OnCreate() {
  // State left from an earlier opening is cleared first, as the same object may be created again
  // after OnDestroy.
  mModalBrowser = nullptr;
  mAboutLayer = nullptr;
  mModeChangePending = false;
  mBlueBrowsersDirty = false;
  mCategorySwitchTime = UINT32_MAX;
  mBankSwitchTime = UINT32_MAX;
  mPendingPage = -1;

  CreateMainPanel();
  if (mSynth) mKeyTrackOrder = std::make_unique<KeyTrackOrder>(mSynth);
  CreateMainEditTabs();
  CreateBlueBrowsers();
  CreateUtilitySwitch();
  CreateKeyboardControl();
  CreateWheelControls();
  CreateLogoSwitches();

  Subscribe();

  // The first display of the mode is left pending here instead of calling OnModeChanged directly.
  mModeChangePending = true;
  TrackShift(0);
  UpdateLogoSwitches();
  mNeedRefresh = true;
  return XESynthLayer::OnCreate();
}

// May be called again without subscribing twice: the flag guards the instrument and the non-empty
// list guards the sections. Up to 40 sections are collected: five edit buffers, realtime control,
// global, one program sub-section, 16 timbres and 16 tracks.
void Z52407BackgroundLayer::Subscribe() {
  if (!mSynth) return;
  if (!mSubscribedToSynth) mSubscribedToSynth = mSynth->AdviseSink(this);
  if (!mAdvisedSections.empty()) return;
  std::vector<Z52407::ISection*> sections;
  for (int32_t mode : {eModeProgPlay, eModeProgEdit, eModeCombiPlay, eModeCombiEdit, eModeMulti}) {
    sections.push_back(mSynth->GetEditBuffer(mode));
  }
  sections.push_back(mSynth->GetRealtimeControl());
  sections.push_back(mSynth->GetGlobal());
  sections.push_back(FindSubSection(mSynth->GetEditBuffer(eModeProgEdit), 0));
  Z52407::ISoundSection* combi = mSynth->GetEditBuffer(eModeCombiPlay);
  for (int t = 0; t < kTimbreCount; ++t) {
    sections.push_back(FindSubSection(combi, kCombiTimbreFirstId + kSubSectionStride * t));
  }
  Z52407::ISoundSection* multi = mSynth->GetEditBuffer(eModeMulti);
  for (int t = 0; t < kTimbreCount; ++t) {
    sections.push_back(FindSubSection(multi, kMultiTrackFirstId + kSubSectionStride * t));
  }
  for (Z52407::ISection* section : sections) {
    // Only sections that accepted the sink are recorded, so Unsubscribe never leaves one that was
    // not joined.
    if (section && section->AdviseSink(this)) mAdvisedSections.push_back(section);
  }
}

// Works from the recorded pointers without asking the instrument for them again, so those sections
// must still exist when this runs. Clearing the list makes a second call do nothing and lets
// Subscribe start afresh.
void Z52407BackgroundLayer::Unsubscribe() {
  if (mSynth && mSubscribedToSynth) mSynth->UnadviseSink(this);
  mSubscribedToSynth = false;
  for (Z52407::ISection* section : mAdvisedSections) section->UnadviseSink(this);
  mAdvisedSections.clear();
}

bool Z52407BackgroundLayer::OnDestroy() {
  // What the window hosts goes first, while everything it uses is whole.
  if (mModalBrowser || IsModalBrowserOpen()) CloseModalBrowser();
  XESynthLayer::OnDestroy();
  if (mSynth && mBlueBrowserData) mSynth->UnadviseSink(mBlueBrowserData);
  if (mBlueBrowserData) mBlueBrowserData->mBrowsers.clear();
  Unsubscribe();
  mKeyTrackOrder.reset();
  // The instrument's message boxes must not be parented to a window that is gone.
  if (mSynth) mSynth->SetParentWindow(nullptr);
  // Pages are deleted before the controls, because they are reached through the tab controls that
  // RemoveAllControls takes away.
  if (mPanelBrowserTabs) mPanelBrowserTabs->DeleteTabPageLayers();
  DeleteModeTabPages();
  RemoveAllControls(true);
  // Must follow the removal: the other methods test these pointers for null, and a stale one would
  // pass that test.
  ForgetControls();
  return true;
}

void Z52407BackgroundLayer::ForgetControls() {
  mKeyboard = nullptr;
  for (CHfcCtrlWheel*& wheel : mWheels) wheel = nullptr;
  for (CHfcCtrlSwitch*& rtSwitch : mRTSelectSwitches) rtSwitch = nullptr;
  mExtCtrlSwitch = nullptr;
  for (CTabControl*& tab : mModeTabs) tab = nullptr;
  for (CHfcCtrlSwitch*& modeSwitch : mModeSelectSwitches) modeSwitch = nullptr;
  mArpSwitch = nullptr;
  mArpLatchSwitch = nullptr;
  for (CHfcCtrlKnob*& knob : mRealtimeKnobs) knob = nullptr;
}

void Z52407BackgroundLayer::OnIdle(unsigned long ms) {
  BackgroundLayer::OnIdle(ms);
  IdleLCDSwitches();
}

void Z52407BackgroundLayer::OnRefresh() {
  CHfcOffscreenContext* buffer = GetBuffer();
  if (!buffer) return;
  // The background comes first, as it would cover anything drawn before it; the copy to the window
  // comes last, when the picture is complete.
  XELayerBase::OnDrawBackground(buffer);
  for (XEControlContainer* container : mContainers) container->OnRefresh();
  UpdateAllControls();
  CopyToWindow(false);
}

// A connection gained or lost is handled like a mode change, so the tabs, LCD and realtime
// controls are all brought up to date.
void Z52407BackgroundLayer::OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  OnModeChanged();
  UpdateLogoSwitches();
}

void Z52407BackgroundLayer::OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) { OnModeChanged(); }

void Z52407BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth,
                                                             const Z52407::SSoundIndex& index) {
  BackgroundLayer::OnIdleRemoteSynthCurSoundChanged(synth, index);
  mNeedRefresh = true;
}

// Reads the switches, not the instrument, so it already gives the new mode between a click and the
// instrument's notice. Gives -1 when no switch is on or none exists.
int Z52407BackgroundLayer::GetGUIMode() {
  for (int i = 0; i < kGUICount; ++i) {
    if (mModeSelectSwitches[i] && mModeSelectSwitches[i]->GetIntValue() == 1) return i;
  }
  return -1;
}

void Z52407BackgroundLayer::OnGUIModeChanged(int index) {
  if (!mSynth) return;
  const eMode before = mSynth->GetMode();
  const eMode after = mSynth->PutMode(ModeOfGUIIndex(index));
  // An unchanged mode means there is nothing to follow, so the switches and tabs stay as they are.
  if (after == before) return;
  // The switches follow at once; the tabs follow the instrument's notice.
  for (int i = 0; i < kGUICount; ++i) {
    if (!mModeTabs[i]) continue;
    // Program needs its first page chosen here: the mode asked for is eModeProgEdit, for which
    // OnModeChanged picks no page and would keep the last one shown.
    if (i == index && i == kGUIProg) mModeTabs[i]->SetActivePageByIndex(0, true);
    if (mModeSelectSwitches[i]) mModeSelectSwitches[i]->SetIntValue(i == index ? 1 : 0, false);
  }
}

void Z52407BackgroundLayer::EnableSoundControls(bool enable) {
  for (int id : kSoundControlIds) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (enable) {
      control->Enable(true);
    } else {
      control->Disable(true);
    }
  }
}

void Z52407BackgroundLayer::OnModeChanged() {
  CHfcCriticalSectionLock hold(mPanelLock);
  // Only marks the open browser as done; it is not taken down inside this notice. This happens
  // even without an instrument.
  if (mModalBrowser) mModalBrowser->mDone = true;
  if (!mSynth) return;

  const eMode mode = mSynth->GetMode();
  const int gui = GUIIndexOfMode(mode);
  // -1 keeps the tab's current page, which is what program edit and Global mode get. The play
  // modes and multi mode go to page 0.
  int page = -1;
  switch (mode) {
    case eModeCombiPlay:
    case eModeProgPlay:
    case eModeMulti:
      page = 0;
      break;
    case eModeCombiEdit:
      // Leaving the play page for the edit pages; an edit page stays.
      if (mModeTabs[kGUICombi] && mModeTabs[kGUICombi]->GetActiveIndex() == 0) page = 1;
      break;
    default:
      break;
  }
  EnableSoundControls(mode != eModeGlobal);
  // A page asked for by SelectEditTabPage outranks the mode's own choice and is used once. Asking
  // for page 3 in eModeCombiPlay would otherwise end on page 0.
  if (mPendingPage != -1) {
    page = mPendingPage;
    mPendingPage = -1;
  }
  if (mPanelBrowserTabs) mPanelBrowserTabs->SetActivePageByIndex(1, false);
  UpdateMainLCD();
  UpdateRealtimeControllers();

  // Runs over all four indexes so that the tab of the mode is shown and the rest are hidden,
  // whichever was up before. A missing tab skips its switch too.
  for (int i = 0; i < kGUICount; ++i) {
    CTabControl* tab = mModeTabs[i];
    if (!tab) continue;
    CHfcCtrlSwitch* modeSwitch = mModeSelectSwitches[i];
    if (i == gui) {
      tab->SetIntValue(1, true);
      if (CTabPageLayer* active = tab->GetActivePage()) active->mNeedRefresh = true;
      if (!tab->mVisible) tab->Show(false);
      if (page != -1) tab->SetActivePageByIndex(page, true);
      if (modeSwitch) modeSwitch->SetIntValue(1, true);
    } else {
      if (tab->mVisible) tab->Hide(false);
      if (modeSwitch) modeSwitch->SetIntValue(0, true);
    }
  }
  UpdateTrackShiftSwitch();
  mNeedRefresh = true;
}

// Brings up a page of a mode's tab, changing the instrument's mode first if needed. A subPage of
// -1 leaves the page's own sub-tab alone.
void Z52407BackgroundLayer::SelectEditTabPage(int mode, int page, int subPage) {
  // Only the modes up to Global have a tab.
  if (!mSynth || mode < eModeCombiPlay || mode > eModeGlobal) return;
  if (mode != mSynth->GetMode()) {
    // The notice of the new mode shows this page again rather than its own choice.
    mPendingPage = page;
    // mPendingPage has to be set before this call, so that the notice finds it however soon it
    // comes.
    mSynth->PutMode(static_cast<eMode>(mode));
  }
  CTabControl* tab = mModeTabs[GUIIndexOfMode(mode)];
  if (!tab) return;
  // Comes before the page is fetched below, since a tab's pages are made when first shown.
  tab->SetActivePageByIndex(page, true);
  if (subPage == -1) return;
  // The cast gives null for a missing page or one that is not an edit page, and the sub-tab is
  // then left alone.
  if (auto* editPage = dynamic_cast<EditTabPageLayerBase*>(tab->GetTabPageLayer(page))) {
    editPage->SetActiveSublevelTabIndex(subPage, true);
  }
}

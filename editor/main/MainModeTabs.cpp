#include "editor/main/Z52407BackgroundLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/main/ModeTabPages.h"
#include "editor/pages/modes/CombiMultiLayerBase.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/IMIDIReceiver.h"
#include "gui/HfcBmp.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>

namespace {

// One mode tab: its control id and its strip.
struct SModeTabInfo {
  int id;
  const char* strip;
};

constexpr SModeTabInfo kModeTabInfo[Z52407BackgroundLayer::kGUICount] = {
    {Z52407BackgroundLayer::kCombiTabId, "Tab_Combi_Main"},
    {Z52407BackgroundLayer::kSeqTabId, "Tab_Seq_Main"},
    {Z52407BackgroundLayer::kProgTabId, "Tab_Prog_Main"},
    {Z52407BackgroundLayer::kGlobalTabId, "Tab_Global_Main"},
};

// The four tabs lie on one another below the front panel.
constexpr int kTabX = 3;
constexpr int kTabY = 90;
constexpr int kTabWidth = 76;
constexpr int kTabHeight = 33;
constexpr int kTabSpacing = 5;
constexpr int kFirstTabOffset = 2;
constexpr int kLastTabExtra = 9;

CHfcBmp* NamedImage(const char* name) {
  ResourceManager* resources = ResourceManager::GetInstance();
  return resources ? resources->LoadImage(name) : nullptr;
}

}  // namespace

bool Z52407BackgroundLayer::CreateMainEditTabs() {
  CreateProgMainTab();
  mModeTabs[kGUICombi] = CreateCombiMainTab();
  CreateMultiMainTab();
  CreateGlobalMainTab();
  // The instrument's message boxes open over the editor.
  if (mSynth) mSynth->SetParentWindow(GetWindow());
  return true;
}

bool Z52407BackgroundLayer::CreateProgMainTab() {
  mModeTabs[kGUIProg] = CreateModeTab(kGUIProg);
  return mModeTabs[kGUIProg] != nullptr;
}

CTabControl* Z52407BackgroundLayer::CreateCombiMainTab() { return CreateModeTab(kGUICombi); }

bool Z52407BackgroundLayer::CreateMultiMainTab() {
  mModeTabs[kGUISeq] = CreateModeTab(kGUISeq);
  return mModeTabs[kGUISeq] != nullptr;
}

bool Z52407BackgroundLayer::CreateGlobalMainTab() {
  mModeTabs[kGUIGlobal] = CreateModeTab(kGUIGlobal);
  return mModeTabs[kGUIGlobal] != nullptr;
}

// This editor has no performance tab.
bool Z52407BackgroundLayer::CreatePerfMainTab() { return false; }

CTabControl* Z52407BackgroundLayer::CreateModeTab(int guiIndex) {
  const SModeTabInfo& info = kModeTabInfo[guiIndex];
  CHfcBmp* strip = NamedImage(info.strip);
  if (!strip) return nullptr;
  stTabControlCreateParam param{};
  param.x = kTabX;
  param.y = kTabY;
  param.width = strip->GetWidth();
  param.height = 0;
  param.tabWidth = kTabWidth;
  param.tabHeight = kTabHeight;
  param.tabSpacing = kTabSpacing;
  param.firstTabOffset = kFirstTabOffset;
  param.lastTabExtra = kLastTabExtra;
  param.tabBmp = strip;
  param.backBmp = GetBaseImage();
  param.backX = kTabX;
  param.backY = kTabY;
  param.paging = false;
  auto* tab = new CTabControl();
  if (!tab->Create(param, info.id, 0)) {
    delete tab;
    return nullptr;
  }
  // Hidden until the instrument's mode picks it.
  tab->mListener = this;
  tab->Enable(false);
  tab->Hide(false);
  AddControl(tab, false);

  // A page is made when it is first shown: opening the editor makes the
  // pages of the instrument's mode that are on show, not every page of every
  // mode with a buffer of its own. A page made later reads the model as it
  // stands then.
  const SModeTabPages pages = ModeTabPages(guiIndex);
  for (size_t i = 0; i < pages.count; ++i) {
    tab->AddTabPageMaker(GetWindow(), [this, make = pages.pages[i], guiIndex] { return MakeModePage(make, guiIndex); });
  }
  return tab;
}

CTabPageLayer* Z52407BackgroundLayer::MakeModePage(ModePageFactory make, int guiIndex) {
  CTabPageLayer* page = make(mSynth, GetWindow());
  if (!page) return nullptr;
  if (guiIndex != kGUIGlobal) {
    RegistLayerAsMIDIReceiver(page, false);
  } else if (auto* receiver = dynamic_cast<IMIDIReceiver*>(page);
             receiver && std::find(mMIDIReceivers.begin(), mMIDIReceivers.end(), receiver) == mMIDIReceivers.end()) {
    mMIDIReceivers.push_back(receiver);
  }
  return page;
}

void Z52407BackgroundLayer::DeleteModeTabPages() {
  // The pages hear no more MIDI once they are gone.
  mMIDIReceivers.clear();
  for (int i : {kGUICombi, kGUIProg, kGUISeq, kGUIGlobal}) {
    if (mModeTabs[i]) mModeTabs[i]->DeleteTabPageLayers();
  }
  // The pages were the MIDI receivers: a window built again registers its own.
  mMIDIReceivers.clear();
}

CTabControl* Z52407BackgroundLayer::GetModeTab(int guiIndex) const {
  return guiIndex >= 0 && guiIndex < kGUICount ? mModeTabs[guiIndex] : nullptr;
}

void Z52407BackgroundLayer::OnModeTabPageChanged(CHfcControl* control, int page) {
  // The tab that reported the change, never the one of the GUI index: no
  // mode switch may be on while the instrument's mode is still unknown.
  const auto reporting = std::find(std::begin(mModeTabs), std::end(mModeTabs), control);
  if (reporting == std::end(mModeTabs)) return;
  (*reporting)->SetActivePageByIndex(page, false);
  if (!mSynth) return;
  switch (control->mId) {
    case kCombiTabId:
      if (page == 0) {
        mSynth->PutMode(eModeCombiPlay);
      } else if (mSynth->GetMode() != eModeCombiEdit) {
        mSynth->PutMode(eModeCombiEdit);
      }
      break;
    case kSeqTabId:
      if (page == 0 || mSynth->GetMode() != eModeMulti) mSynth->PutMode(eModeMulti);
      UpdateTrackShiftSwitch();
      break;
    case kProgTabId:
      if (mSynth->GetMode() != eModeProgEdit) mSynth->PutMode(eModeProgEdit);
      break;
    default:
      break;  // a Global page asks nothing of the instrument
  }
}

void Z52407BackgroundLayer::TrackShift(int half) {
  CHfcControl* trackShift = GetControlById(kTrackShiftSwitchId, 0);
  if (!trackShift) return;
  trackShift->SetIntValue(trackShift->GetMaxIntValue() - half, true);
  // The Combination and SEQ pages show all sixteen timbres or tracks at
  // once, so none enters the list of pages that follow the switch.
  for (CombiMultiLayerBase* page : mTrackShiftPages) page->TrackShift(half);
}

void Z52407BackgroundLayer::UpdateTrackShiftSwitch() {
  bool visible = false, enabled = false;
  if (GetGUIMode() == kGUISeq && mModeTabs[kGUISeq]) {
    if (auto* page = dynamic_cast<EditTabPageLayerBase*>(mModeTabs[kGUISeq]->GetActivePage())) {
      visible = page->GetTargetMode() == eModeMulti;
    }
    auto* tracks = dynamic_cast<CombiMultiLayerBase*>(mModeTabs[kGUISeq]->GetActivePage());
    enabled = visible && tracks && tracks->UsesTrackShiftLists();
  }
  if (CHfcControl* trackShift = GetControlById(kTrackShiftSwitchId, 0)) {
    if (visible) {
      trackShift->Show(true);
    } else {
      trackShift->Hide(true);
    }
    if (enabled) {
      trackShift->Enable(true);
    } else {
      trackShift->Disable(true);
    }
  }
  mNeedRefresh = true;
}

/*
 * Builds the insert-effect page in two parts: effect rows beside a routing picture, and a lower
 * tab whose last five pages edit one effect each. The ids of the effect parameters are offsets
 * from FXBaseId, so the same code serves both modes; those belonging to a timbre or track start
 * from GetBaseId instead. CreateSublevelTab fills mIFXEditLayer, and the event handlers use it to
 * tell an effect page its new type. Entries may be null, so each use tests them first.
 */
#include "editor/pages/modes/CombiMultiInsertFXLayer.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/modes/CCombiTrackRoutingPageLayer.h"
#include "editor/pages/modes/ModesPageGroups.h"
#include "editor/pages/modes/ModesPageMenus.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/XEControlContainer.h"
#include "model/ISection.h"


namespace {

constexpr int kRowStep = 18;
// The five types take offsets 0-4, so the five switches follow at 5-9.
constexpr int kSwitchOffset = 5;
// Four chain ids, 0x28-0x2B, with the three chain targets directly after them from 0x2C.
constexpr int kChainOffset = 0x28;
constexpr int kChainTargetOffset = 0x2C;
constexpr int kBusOffset = 0x0F;
constexpr int kTimbres = 16;

const UI_FORMINFO* Form(int id) {
  // Null when there is no form manager; the page that wanted the form is then dropped in
  // CreateSublevelTab.
  return UIFormManager::GetInstance() ? UIFormManager::GetInstance()->GetLayerFormInfoById(id) : nullptr;
}

}  // namespace

CombiMultiInsertFXLayerBase::CombiMultiInsertFXLayerBase(Z52407::IRemoteSynth* synth, eMode mode,
                                                         bool useTrackShiftLists)
    : CombiMultiLayerBase(synth, mode, useTrackShiftLists) {}

bool CombiMultiInsertFXLayerBase::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

int CombiMultiInsertFXLayerBase::FXBaseId() const { return GetTargetMode() == eModeMulti ? 0x1400 : 0x1500; }

int CombiMultiInsertFXLayerBase::RoutingGraphId() const { return GetTargetMode() == eModeMulti ? 0x14832 : 0x14831; }

EffectEditLayer* CombiMultiInsertFXLayerBase::GetIFXEditLayer(int slot) const {
  // Null for a slot outside 0-4, and also for a slot whose page has not been made.
  return slot >= 0 && slot < kIFXCount ? mIFXEditLayer[slot] : nullptr;
}

Z52407::ISection* CombiMultiInsertFXLayerBase::SoundSection() const {
  return GetParamSection(GetTargetMode(), FXBaseId());
}

bool CombiMultiInsertFXLayerBase::OnCreate() {
  CreateSetupControls();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiInsertFXLayerBase::CreateSetupControls() {
  const eMode m = GetTargetMode();
  const int b = FXBaseId();
  XEControlContainer* title = modespages::AddGroup(this, "Container_Horizontal_1", 9, 5, 0, 0, false);
  PlaceOnPage(this, modespages::GroupCreater(*title).CreateLabel(5, 5, "IFX Routing", 100, 13, 1, 0, 1, -1));
  // The body's origin is 9, 25. The picture below is placed relative to it, which is why its page
  // position 59, 27 is written with 9 and 25 subtracted.
  XEControlContainer* body = modespages::AddGroup(this, "Container_Base", 9, 25, 0, 101, false);
  for (int k = 1; k <= kIFXCount; ++k) {
    const int y = 27 + kRowStep * (k - 1);
    XEControlContainer* row = modespages::AddGroup(this, "Container_FxSel", 414, y, 200, 17, false);
    XEControlCreater creater = modespages::GroupCreater(*row);
    // k counts from 1 while the ids count from 0. On the SEQ page, row 3 gets switch 0x1407 and
    // type 0x1402.
    PlaceInsertEffectRow(this, creater, m, k, b + kSwitchOffset + k - 1, b + k - 1);
  }
  // The picture draws what the manager's hidden bars carry.
  auto* graph = modespages::GroupCreater(*body).CreateFxRoutingGraph(59 - 9, 27 - 25, 695, 1, RoutingGraphId());
  // Without a picture there is nothing for a routing manager to drive, so none is made.
  if (!PlaceOnPage(this, graph)) return;
  int types[kIFXCount], switches[kIFXCount], buses[kIFXCount], chains[4], chainTargets[3];
  for (int k = 0; k < kIFXCount; ++k) {
    types[k] = b + k;
    switches[k] = b + kSwitchOffset + k;
    buses[k] = b + kBusOffset + k;
    // These two arrays are shorter than the loop: four chains and three targets for five effects.
    // The conditions keep the writes within them.
    if (k < 4) chains[k] = b + kChainOffset + k;
    if (k < 3) chainTargets[k] = b + kChainTargetOffset + k;
  }
  // Ids of -1 fill the manager's arguments for which this page has no parameter.
  const int none2[] = {-1, -1};
  const int none1[] = {-1};
  int busSelects[kTimbres], kitPatches[kIFXCount][kTimbres];
  for (int t = 0; t < kTimbres; ++t) {
    busSelects[t] = GetBaseId(t) + CCombiTrackRoutingPageLayer::kBusSelectOffset;
    // Arranged by effect first and timbre second, because the manager takes one array of sixteen
    // ids for each insert effect.
    for (int p = 0; p < kIFXCount; ++p) kitPatches[p][t] = GetBaseId(t) + 0x38 + p;
  }
  mFxRoutingGraphManagers.push_back(new FxRoutingGraphManager(this, graph, types, switches, chainTargets, chains,
                                                              buses, none2, busSelects, none1, kitPatches[0],
                                                              kitPatches[1], kitPatches[2], kitPatches[3],
                                                              kitPatches[4]));
}

void CombiMultiInsertFXLayerBase::CreateSublevelTab() {
  // If the tab cannot be made, no lower page is created and the mIFXEditLayer entries stay null.
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_InsertFX", 130, 76)) return;
  const eMode m = GetTargetMode();
  const bool multi = m == eModeMulti;
  auto add = [this, m](CTabPageLayer* page, const UI_FORMINFO* form) {
    // The mode is set before Create, so that the page is already in the right mode while it builds
    // its controls.
    page->SetTargetMode(m);
    // A page without a form, or one that fails to build, is destroyed and deleted here. It never
    // reaches the tab control, so the tab holds no half-built page.
    if (!form || !page->Create(*form, GetWindow(), "")) {
      page->Destroy();
      delete page;
      return;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page);
  };
  // The order of these calls is the order in which the pages are added: buses, setup, then IFX1 to
  // IFX5.
  add(new CCombiTrackRoutingPageLayer(mSynth, ""), Form(multi ? 1095 : 1081));
  add(new CTabPageLayer(mSynth, ""), Form(multi ? 1096 : 1082));
  for (int slot = 0; slot < kIFXCount; ++slot) mIFXEditLayer[slot] = EffectEditLayer::AddToSublevelTab(this, m, slot);
}

void CombiMultiInsertFXLayerBase::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  const int b = FXBaseId();
  // Only the five type ids matter here. In a Combination, 0x1502 is slot 2, so the pages of slots
  // 2 and 3 are told; a change of the last slot has no follower.
  if (section && section == SoundSection() && id >= b && id < b + kIFXCount) {
    const int k = id - b;
    if (mIFXEditLayer[k]) mIFXEditLayer[k]->OnEffectTypeChanged(section->GetParamI_AvoidToCallISectionsPrepareParamDesc(id));
    // The next slot shows nothing behind a double-size effect.
    if (k + 1 < kIFXCount && mIFXEditLayer[k + 1]) {
      // The follower gets its own, unchanged type again; the call serves to make it look afresh at
      // the effect before it.
      mIFXEditLayer[k + 1]->OnEffectTypeChanged(section->GetParamI_AvoidToCallISectionsPrepareParamDesc(id + 1));
    }
    mNeedRefresh = true;
  }
  CombiMultiLayerBase::OnSectionParamChanged(section, id);
}

void CombiMultiInsertFXLayerBase::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth,
                                                               const Z52407::SSoundIndex& sound) {
  // A new sound may change all types at once, so each slot is told its current type before the
  // base handles the event.
  for (int slot = 0; slot < kIFXCount; ++slot) {
    if (mIFXEditLayer[slot]) mIFXEditLayer[slot]->OnEffectTypeChanged(GetParamValue(GetTargetMode(), FXBaseId() + slot));
  }
  CombiMultiLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void CombiMultiInsertFXLayerBase::OnSectionReinitialized(Z52407::ISection* section) {
  mNeedRefresh = true;
  XERemoteSynthEventHandler::OnSectionReinitialized(section);
}

// ---- the two pages

CombiInsertFXLayer::CombiInsertFXLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiInsertFXLayerBase(synth, eModeCombiPlay, false) {}

void CombiInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  // The page's own entries come first; the shared file entries follow from the helper.
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteCombination, MenuItemInfo::kMenuItemInfo_CopyInsertEffect,
                             MenuItemInfo::kMenuItemInfo_SwapInsertEffect});
  modespages::AppendCombiFileItems(items);
}

// Asks for track shift lists, which the Combination page does without.
MultiInsertFXLayer::MultiInsertFXLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiInsertFXLayerBase(synth, eModeMulti, true) {}

void MultiInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteMulti, MenuItemInfo::kMenuItemInfo_CopyInsertEffect,
                             MenuItemInfo::kMenuItemInfo_SwapInsertEffect});
  modespages::AppendMultiFileItems(items);
}

/*
 * Builds a page from a scale box at the top and a strip of five sub-pages below it. The shared
 * class does the building and asks its subclass for what differs: the scale's parameter ids, the
 * list of forms and the kind of layer for each sub-page. OnCreate makes the controls first and
 * calls the base last, because the base then marks a group and starts listening. A control, form
 * or sub-page that cannot be made is left out and the rest of the page is still built.
 */
#include "editor/pages/modes/CombiMultiTrackParamLayer.h"

#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/modes/CMultiTrackParamTabPageLayer.h"
#include "editor/pages/modes/ModesPageGroups.h"
#include "editor/pages/modes/ModesPageMenus.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"

namespace {

constexpr int kScaleBoxHeight = 34;

// Sub-page forms in tab order: MIDI/OSC, Pitch/Other, Filter/Amp, MIDI
// Filter 1, MIDI Filter 2.
constexpr int kCombiForms[CombiMultiTrackParamLayer::kSubPages] = {1076, 1077, 1080, 1078, 1079};
constexpr int kMultiForms[CombiMultiTrackParamLayer::kSubPages] = {1090, 1091, 1094, 1092, 1093};
// The SEQ's "Pitch/Other" sub-page has nothing that depends on the song running.
constexpr int kMultiPitchPage = 1;

}  // namespace

CombiMultiTrackParamLayer::CombiMultiTrackParamLayer(Z52407::IRemoteSynth* synth, eMode mode,
                                                     bool useTrackShiftLists)
    : CombiMultiLayerBase(synth, mode, useTrackShiftLists) {}

bool CombiMultiTrackParamLayer::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

bool CombiMultiTrackParamLayer::OnCreate() {
  CreateOtherSectionControls();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

// The box starts where the title ends: its top is 5 plus the title's height, which AddGroup took
// from the picture because 0 was passed. A title picture of another height therefore moves the
// whole box.
void CombiMultiTrackParamLayer::CreateOtherSectionControls() {
  XEControlContainer* title = modespages::AddGroup(this, "Container_Horizontal_1", 9, 5, 0, 0, false);
  XEControlCreater titleCreater = modespages::GroupCreater(*title);
  if (XEStaticText* label = titleCreater.CreateLabel(5, 5, "Scale", 50, 13, 1, 0, 1, -1)) {
    AddControl(label, false);
    label->Show(false);
    title->AddControl(label);
  }

  XEControlContainer* box = modespages::AddGroup(this, "Container_Base", 9, 5 + title->mHeight, 0, kScaleBoxHeight, false);
  XEControlCreater creater = modespages::GroupCreater(*box);
  // kind is what GetParamId expects: 0 for the type, 1 for the key, 2 for the random amount.
  const struct {
    const char* label;
    int labelX, labelWidth;
    int listX, style, kind;
  } rows[] = {{"Type", 8, 40, 48, 0, 0}, {"Key", 258, 30, 288, 7, 1}, {"Random", 378, 40, 418, 7, 2}};
  for (const auto& row : rows) {
    if (XEStaticText* label = creater.CreateLabel(row.labelX, 9, row.label, row.labelWidth, 13, 0, 0, 1, -1)) {
      AddControl(label, false);
      label->Show(false);
      box->AddControl(label);
    }
    const int id = GetParamId(row.kind);
    XEDropdownList* list = creater.CreateDropdownList(row.listX, 9, row.style, id);
    if (!list) continue;
    AddControl(list, false);
    list->mListener = this;
    list->Show(false);
    box->AddControl(list);
    // The list is linked before it is synchronised, so that it already has a parameter to take its
    // value from. The qualified call goes to XESynthLayer's own version even if a subclass
    // overrides it.
    LinkControlWithParam(list, GetTargetMode(), id);
    XESynthLayer::SynchronizeControlWithParam(list, true);
  }
}

void CombiMultiTrackParamLayer::CreateSublevelTab() {
  // The qualified name picks the base's version that makes the strip; without a strip there is
  // nowhere to put sub-pages.
  if (!EditTabPageLayerBase::CreateSublevelTab(kTabStrip, kTabTop, kTabWidth)) return;
  UIFormManager* forms = UIFormManager::GetInstance();
  const int* formIds = SubPageForms();
  for (int i = 0; i < kSubPages; ++i) {
    const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formIds[i]) : nullptr;
    if (!form) continue;
    CTabPageLayer* page = NewSubPage(i);
    // Set before Create, so the form's controls are made with the page's mode already in place.
    page->SetTargetMode(GetTargetMode());
    if (!page->Create(*form, GetWindow(), kSubPageBackground)) {
      // A page that failed to build was never handed to the tab, so it has to be deleted here.
      delete page;
      continue;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page);
  }
}

// ---- the Combination

CombiTimbreParamLayer::CombiTimbreParamLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiTrackParamLayer(synth, eModeCombiPlay, false) {}

// The range check also guards the table; a kind of 3 gives -1 instead of reading past its end.
int CombiTimbreParamLayer::GetParamId(int kind) {
  static constexpr int kIds[] = {0x103, 0x104, 0x105};
  return kind >= 0 && kind < 3 ? kIds[kind] : -1;
}

const int* CombiTimbreParamLayer::SubPageForms() const { return kCombiForms; }

CTabPageLayer* CombiTimbreParamLayer::NewSubPage(int) { return new CTabPageLayer(mSynth, ""); }

void CombiTimbreParamLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  modespages::AppendCombiMenuItems(items);
}

// ---- the SEQ

MultiTimbreParamLayer::MultiTimbreParamLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiTrackParamLayer(synth, eModeMulti, true) {}

// The song's scale ids are 0, 1 and 2, the same as the kinds, so no table is needed.
int MultiTimbreParamLayer::GetParamId(int kind) { return kind >= 0 && kind < 3 ? kind : -1; }

const int* MultiTimbreParamLayer::SubPageForms() const { return kMultiForms; }

// Index 1 gets a plain layer, and indexes 0, 2, 3 and 4 get the layer that follows the sequencer.
// The places must match the order of kMultiForms.
CTabPageLayer* MultiTimbreParamLayer::NewSubPage(int index) {
  if (index == kMultiPitchPage) return new CTabPageLayer(mSynth, "");
  return new CMultiTrackParamTabPageLayer(mSynth, "");
}

void MultiTimbreParamLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  modespages::AppendMultiMenuItems(items);
}

/*
 * Builds the insert-effect page and keeps its send bars and effect pages in step with the program.
 * OnCreate places the upper panels first, then the lower tab, whose five effect pages are kept in
 * mIFXEditLayer for the later notifications. The page reads two buffers: bus, drum-kit switch and
 * effect types come from the play buffer, the sends and the oscillator mode from the edit buffer.
 * UpdateControlStatus works out the enabled state of the sends afresh from current values, so it
 * can be called at any time, and showing, reinitialization and parameter changes each end up
 * there.
 */
#include "editor/pages/program/ProgInsertFXLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XBCtrlFxRoutingGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/pages/program/ProgEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/ISection.h"


namespace {

// Row k of the effect list stands at y 27 + 18 * (k - 1), so IFX5 lands at 99, still inside the
// body panel that spans 25 to 126.
constexpr int kRowStep = 18;
// Values of kOSCBusId; 1 to 5 between these two select IFX1 to IFX5.
constexpr int kBusLeftRight = 0;
constexpr int kBusOff = 6;

}  // namespace

ProgInsertFXLayer::ProgInsertFXLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgPlay) {}

bool ProgInsertFXLayer::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

bool ProgInsertFXLayer::OnCreate() {
  CreateIFXControls();
  CreateBusControls();
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

// Coordinates are written for the page and reduced by the panel's own origin where a control is
// made inside a panel. k counts from 1 like the effect names, so the ids take k - 1: k = 3 gives
// switch 0x407 and type 0x402.
void ProgInsertFXLayer::CreateIFXControls() {
  FXPagePanel title(this, "Container_Horizontal_1", 9, 5, 518, 0);
  PlaceOnPage(this, title.factory.CreateLabel(5, 5, "IFX Routing", 100, 13, 1, 0, 1, -1));
  FXPagePanel body(this, "Container_Base", 9, 25, 518, 101);
  for (int k = 1; k <= kIFXCount; ++k) {
    FXPagePanel row(this, "Container_FxSel", 164, 27 + kRowStep * (k - 1));
    PlaceInsertEffectRow(this, row.factory, eModeProgPlay, k, kIFXSwitchId + k - 1, kIFXTypeId + k - 1);
  }
  // The routing picture draws what the manager's hidden bars carry; it is no
  // parameter of its own.
  auto* graph = body.factory.CreateFxRoutingGraph(34 - body.x, 27 - body.y, 470, 0, kRoutingGraphId);
  // Without a placed graph no manager is made, as the manager is built around the graph.
  if (!PlaceOnPage(this, graph)) return;
  const int types[] = {0x400, 0x401, 0x402, 0x403, 0x404};
  const int switches[] = {0x405, 0x406, 0x407, 0x408, 0x409};
  const int chainTargets[] = {0x42C, 0x42D, 0x42E};
  const int chains[] = {0x428, 0x429, 0x42A, 0x42B};
  const int buses[] = {0x40F, 0x410, 0x411, 0x412, 0x413};
  const int drumRouting[] = {kUseDrumKitId, -1};
  const int oscRouting[] = {kOSCBusId, -1};
  const int oscMode[] = {ProgEditLayer::kOSCModeId};
  int kitRouting[kIFXCount][2];
  for (int k = 0; k < kIFXCount; ++k) {
    // The sum is done in unsigned because the constant does not fit a signed int; the ids run from
    // 0xFFFF0003 for IFX1 to 0xFFFF0007 for IFX5 and become negative as int. Each list ends with
    // -1.
    kitRouting[k][0] = static_cast<int>(0xFFFF0003u + static_cast<unsigned>(k));
    kitRouting[k][1] = -1;
  }
  mFxRoutingGraphManagers.push_back(new FxRoutingGraphManager(
      this, graph, types, switches, chainTargets, chains, buses, drumRouting, oscRouting, oscMode, kitRouting[0],
      kitRouting[1], kitRouting[2], kitRouting[3], kitRouting[4]));
}

void ProgInsertFXLayer::CreateBusControls() {
  FXPagePanel title(this, "Container_Horizontal_1", 529, 5, 278, 0);
  PlaceOnPage(this, title.factory.CreateLabel(5, 5, "OSC MFX Send", 100, 13, 1, 0, 1, -1));
  FXPagePanel body(this, "Container_Base", 529, 25, 278, 101);
  // Takes page coordinates, so the labels can be laid out with the same numbers as the bars below.
  auto at = [&body](int x, int y, const char* text, int width) {
    return body.factory.CreateLabel(x - body.x, y - body.y, text, width, 0, 0, 0, 0, -1);
  };
  PlaceOnPage(this, at(569, 32, "Send to MFX1", 80));
  PlaceOnPage(this, at(679, 32, "Send to MFX2", 80));
  PlaceOnPage(this, at(539, 45, "OSC1", 100));
  PlaceOnPage(this, at(539, 63, "OSC2", 100));
  // Ordered column by column: i / 2 picks the master effect and i % 2 the oscillator. For example
  // i = 1 is 0x1F03, OSC2 to MFX1, at page position (569, 63), and i = 2 is 0xF04, OSC1 to MFX2,
  // at (679, 45). Reordering the array would put bars beside the wrong labels.
  const int sends[4] = {kOSC1SendIds[0], kOSC2SendIds[0], kOSC1SendIds[1], kOSC2SendIds[1]};
  for (int i = 0; i < 4; ++i) {
    const int x = 569 + 110 * (i / 2) - body.x, y = 45 + 18 * (i % 2) - body.y;
    PlaceBound(this, body.factory.CreateHorizontalValueBar(x, y, 0, 100, 0, sends[i], false), eModeProgEdit,
               sends[i]);
  }
  PlaceBound(this, body.factory.CreateSwitch(539 - body.x, 104 - body.y, kUseDrumKitId, 0), eModeProgPlay,
             kUseDrumKitId);
  PlaceOnPage(this, body.factory.CreateLabel(557 - body.x, 104 - body.y, "Use DrumKit Setting", 100, 13, 0, 0, 1, -1));
}

// When the tab cannot be made, the effect page pointers stay null, which is why their users test
// them.
void ProgInsertFXLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_InsertFX", 130, 76)) return;
  for (const int formId : {kBusSelectFormId, kIFXSetupFormId}) {
    const UI_FORMINFO* form = UIFormManager::GetInstance() ? UIFormManager::GetInstance()->GetLayerFormInfoById(formId)
                                                           : nullptr;
    auto* page = new CTabPageLayer(mSynth, "");
    page->SetTargetMode(eModeProgPlay);
    // The form is tested before it is dereferenced. A page that fails is destroyed and deleted
    // here because the tab has not received it yet, and the loop goes on with the next form.
    if (!form || !page->Create(*form, GetWindow(), "")) {
      page->Destroy();
      delete page;
      continue;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page);
  }
  // Added after the form pages, so the effect pages follow them in the tab, in slot order.
  for (int slot = 0; slot < kIFXCount; ++slot) {
    mIFXEditLayer[slot] = EffectEditLayer::AddToSublevelTab(this, eModeProgPlay, slot);
  }
}

EffectEditLayer* ProgInsertFXLayer::GetIFXEditLayer(int slot) const {
  return slot >= 0 && slot < kIFXCount ? mIFXEditLayer[slot] : nullptr;
}

// Looked up through an insert-effect type id, which gives the section that OnSectionParamChanged
// compares its sender with.
Z52407::ISection* ProgInsertFXLayer::PlaySection() const { return GetParamSection(eModeProgPlay, kIFXTypeId); }

bool ProgInsertFXLayer::Show(bool redraw) {
  const bool shown = EditTabPageLayerBase::Show(redraw);
  UpdateControlStatus();
  return shown;
}

void ProgInsertFXLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  // Names XESynthLayer directly, so an override in a class between it and this one would not run
  // here.
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

// Bus 0 or 6 leaves the sends usable; bus 3, for instance, feeds IFX3 and disables all four. The
// drum-kit switch overrides the bus only when it is 1 and the mode is Drums, so a leftover 1 in
// another mode has no effect. With bus 0, Double mode enables four bars and any other mode, kit
// routing aside, only the two of OSC1.
void ProgInsertFXLayer::UpdateControlStatus() {
  const int bus = GetParamValue(eModeProgPlay, kOSCBusId);
  const int oscMode = GetParamValue(eModeProgEdit, ProgEditLayer::kOSCModeId);
  bool base = bus == kBusLeftRight || bus == kBusOff;
  if (GetParamValue(eModeProgPlay, kUseDrumKitId) == 1 && oscMode == ProgEditLayer::kDrums) base = false;
  auto enable = [this](int id, bool on) {
    CHfcControl* bar = GetControlById(id, 0);
    if (!bar) return;
    if (on) {
      bar->Enable(true);
    } else {
      bar->Disable(true);
    }
  };
  for (const int id : kOSC1SendIds) enable(id, base);
  for (const int id : kOSC2SendIds) enable(id, base && oscMode == ProgEditLayer::kDouble);
}

void ProgInsertFXLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  // Runs before the section test because the sends depend on both buffers: a change of oscillator
  // mode comes from the edit side and would otherwise be missed.
  UpdateControlStatus();
  // The range limits k to 0 to 4, so it can index mIFXEditLayer directly.
  if (section && section == PlaySection() && id >= kIFXTypeId && id < kIFXTypeId + kIFXCount) {
    const int k = id - kIFXTypeId;
    auto tell = [section](EffectEditLayer* effect, int typeId) {
      if (effect) effect->OnEffectTypeChanged(section->GetParamI_AvoidToCallISectionsPrepareParamDesc(typeId));
    };
    tell(mIFXEditLayer[k], id);
    // The next slot shows nothing behind a double-size effect.
    if (k + 1 < kIFXCount) tell(mIFXEditLayer[k + 1], id + 1);
    mNeedRefresh = true;
  }
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

// A new sound can change the types without a change notice for each, so each existing page is
// given its current type again before the base class handles the event.
void ProgInsertFXLayer::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) {
  for (int slot = 0; slot < kIFXCount; ++slot) {
    if (mIFXEditLayer[slot]) mIFXEditLayer[slot]->OnEffectTypeChanged(GetParamValue(eModeProgPlay, kIFXTypeId + slot));
  }
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void ProgInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyInsertEffect);
  items.push_back(MenuItemInfo::kMenuItemInfo_SwapInsertEffect);
  AppendProgramFileItems(items);
}

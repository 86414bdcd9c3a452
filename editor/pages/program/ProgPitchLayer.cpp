/*
 * Builds the multisample rows of both oscillators and the pitch envelope graph, and keeps the
 * multisample boxes on the right browser. The rows and the later update share LayerSwitchId for
 * their ids and SelectorKind for the box kind, so a change to either reaches both.
 */
#include "editor/pages/program/ProgPitchLayer.h"

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/HfcCtrlSwitch.h"

ProgPitchLayer::ProgPitchLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgPitchLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  // Needs the controls in place, since it finds the multisample boxes by id; the synchronization
  // then follows with their kind already set.
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  return ProgEditLayer::OnCreate();
}

void ProgPitchLayer::CreateControls() {
  static constexpr const char* kLayerNames[kLayerCount] = {"High", "Mid-High", "Mid-Low", "Low"};
  const unsigned kind = SelectorKind();
  XEControlCreater creater;
  for (int osc = 0; osc < 2; ++osc) {
    // Each panel is 309 wide with a gap of 3: they start at 9 and 321, and the Pitch EG panel
    // follows at 633.
    const int x0 = 9 + 312 * osc;
    AddHeader(x0, 5, 309, osc == 0 ? "OSC1" : "OSC2", 80);
    XEControlContainer* group = AddGroup(x0, 25, 309, 101, kBodyImage, &creater);
    AddPageControl(creater.CreateLabel(70, 0, "Bank", 40, 13, 0, 0, 2, -1), group, -1);
    AddPageControl(creater.CreateLabel(153, 0, "Multisample", 80, 13, 0, 0, 2, -1), group, -1);
    for (int layer = 0; layer < kLayerCount; ++layer) {
      const int y = 18 + 18 * layer;
      // The switch id is the base of its row: OSC1's Mid-Low layer (2) has 0x30C, its bank 0x30D
      // and its multisample 0x30E.
      const int id = LayerSwitchId(osc, layer);
      AddPageControl(creater.CreateLabel(10, y, kLayerNames[layer], 44, 13, 0, 0, 1, -1), group, -1);
      AddPageControl(creater.CreateSwitch(54, y, "Switch_CheckBox", 2, id, 0), group, id);
      AddPageControl(creater.CreateDropdownList(70, y, 5, id + 1), group, id + 1);
      AddPageControl(creater.CreateSoundSelector(153, y, kind, 7, id + 2, 0), group, id + 2);
    }
  }
  AddHeader(633, 5, 174, "Pitch EG", 80);
  XEControlContainer* group = AddGroup(633, 25, 174, 101, kBodyImage, &creater);
  CreatePitchEGControl(20, 19, &creater, group);
}

void ProgPitchLayer::CreatePitchEGControl(int x, int y, XEControlCreater* creater, XEControlContainer* group) {
  // The two tables are read in parallel, one entry a point: point 1 has level 0x102 and time
  // 0x101.
  AddEnvelopeGraph(creater->CreateEnvelopeGraph(x, y, 0, kPitchEGId), group, kLevelIds, kTimeIds);
}

void ProgPitchLayer::CreateSublevelTab() {
  // Array order is tab order, so the form ids are deliberately not ascending.
  static constexpr SFormPage kPages[] = {{1043, eModeProgEdit}, {1046, eModeProgEdit}, {1044, eModeProgEdit},
                                         {1047, eModeProgEdit}, {1045, eModeProgEdit}, {1048, eModeProgEdit}};
  CreateFormSublevelTab("Tab_Low_Prog_Pitch", kPages);
}

void ProgPitchLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteProgram, MenuItemInfo::kMenuItemInfo_CopyOscillator,
                             MenuItemInfo::kMenuItemInfo_SwapOscillator, MenuItemInfo::kMenuItemInfo_CopyEG});
  AppendMenuTail(items);
}

unsigned ProgPitchLayer::SelectorKind() const {
  return GetOSCMode() == kDrums ? kDrumKitSelector : kMultisampleSelector;
}

// Sets the kind on all eight boxes from the mode as it is now. A box that is absent, or a control
// of another type under that id, is passed over by the cast.
void ProgPitchLayer::UpdateControlStatus() {
  const unsigned kind = SelectorKind();
  for (int osc = 0; osc < 2; ++osc) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (auto* box = dynamic_cast<XESoundSelector*>(GetControlById(LayerSwitchId(osc, layer) + 2, 0))) {
        box->SetKind(kind);
      }
    }
  }
}

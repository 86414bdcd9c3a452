#include "editor/pages/program/ProgAMSMixKTrkLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"
#include "editor/pages/program/KeyTrackOrder.h"
#include "editor/pages/program/PageGroups.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"

#include <string>

namespace {

using pagegroups::Place;
using pagegroups::PlaceBound;

// The sub-pages: each oscillator's mixers, then the common keyboard tracks.
constexpr int kMixerForms[2] = {1062, 1063};
constexpr int kKeyTrackForm = 1064;

}  // namespace

ProgAMSMixKTrkLayer::ProgAMSMixKTrkLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgAMSMixKTrkLayer::OnCreate() {
  CraeteControls();
  CreateSublevelTab();
  UpdateControlStatus();
  return ProgEditLayer::OnCreate();
}

void ProgAMSMixKTrkLayer::CraeteControls() {
  const int width = pagegroups::ImageWidth("Container_Horizontal_1");
  const int height = pagegroups::ImageHeight("Container_Horizontal_1");
  const int half = width / 2;
  for (int o = 0; o < 2; ++o) {
    const int left = 9 + o * (half + 1);
    XEControlContainer* header = pagegroups::AddGroup(this, "Container_Horizontal_1", left, 5, half + o - 2, height);
    XEControlCreater headerCreater = pagegroups::GroupCreater(header);
    Place(this, headerCreater.CreateLabel(5, 5, "OSC" + std::to_string(o + 1), 80, 13, 1, 0, 1, -1), true);

    const int mixerWidth = (half + o - 1) / 2;
    for (int m = 0; m < 2; ++m) {
      XEControlContainer* box =
          pagegroups::AddGroup(this, "Container_Base", left + m * mixerWidth, 25, mixerWidth - 1 + (m & o), 101);
      XEControlCreater creater = pagegroups::GroupCreater(box);
      Place(this, creater.CreateLabel(10, 4, "AMS Mixer" + std::to_string(m + 1), 65, 13, 2, 0, 1, -1), false);
      Place(this, creater.CreateLabel(10, 22, "Mixer Type", 65, 13, 0, 0, 1, -1), false);
      const int typeId = kMixerTypeIds[2 * o + m];
      PlaceBound(this, creater.CreateDropdownList(75, 22, 4, typeId), typeId);
      Place(this, creater.CreateSwitch(28, 50, "Image_AMSMixerType", kPictureFrames, kPictureId + 2 * o + m, 0), false);
    }
  }
}

void ProgAMSMixKTrkLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_AMS", 130, 76)) return;
  for (const int form : kMixerForms) {
    AddFormSubPage(new CProgAMSMixerTabPageLayer(mSynth, ""), form, GetTargetMode());
  }
  AddFormSubPage(new CTabPageLayer(mSynth, ""), kKeyTrackForm, GetTargetMode());
}

void ProgAMSMixKTrkLayer::UpdateMixerType(int paramId) {
  for (int i = 0; i < 4; ++i) {
    if (paramId != kMixerTypeIds[i]) continue;
    CHfcControl* picture = GetControlById(kPictureId + i, 0);
    if (!picture) return;
    const int type = GetParamValue(GetTargetMode(), paramId);
    // A value that is no type (no section, a damaged program) shows no picture.
    if (type < 0 || type >= kPictureFrames) {
      picture->Hide(true);
      return;
    }
    picture->SetIntValue(type, true);
    if (!picture->mVisible) picture->Show(true);
    return;
  }
}

void ProgAMSMixKTrkLayer::UpdateControlStatus() {
  const bool isDouble = GetOSCMode() == kDouble;
  pagegroups::EnableIfPresent(this, kPictureId + 2, isDouble);
  pagegroups::EnableIfPresent(this, kPictureId + 3, isDouble);
  for (const int id : kMixerTypeIds) UpdateMixerType(id);
}

void ProgAMSMixKTrkLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
  UpdateMixerType(control->mId);
}

void ProgAMSMixKTrkLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  AppendMenuTail(items);
}

void ProgAMSMixKTrkLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  // Only the section that owns the id in the page's mode speaks for it.
  const bool own = section && section == GetParamSection(GetTargetMode(), id);
  if (own) UpdateMixerType(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
  if (own) keytrack::KeepOrder(this, {kKeyTrackLowIds[0], kKeyTrackLowIds[1]}, id);
}

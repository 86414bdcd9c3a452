/*
 * Lays out two type lists and two pictures for each oscillator and keeps every picture on the
 * frame its type parameter names. Changes come in from the user's control or from a section's
 * notice, and both end in UpdateMixerType, which reads the parameter anew. List, parameter and
 * picture are matched by one index, 2 x oscillator + mixer, so the order of kMixerTypeIds must fit
 * the picture ids.
 */
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"


namespace {

CTabPageLayer* MakeMixerPage(Z52407::IRemoteSynth* synth) { return new CProgAMSMixerTabPageLayer(synth, ""); }

}  // namespace

ProgAMSMixKTrkLayer::ProgAMSMixKTrkLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgAMSMixKTrkLayer::OnCreate() {
  CraeteControls();
  CreateSublevelTab();
  // Comes after the controls are made, since it finds the pictures by id and passes over missing
  // ones without a word.
  UpdateControlStatus();
  return ProgEditLayer::OnCreate();
}

void ProgAMSMixKTrkLayer::CraeteControls() {
  const int half = ImageWidth(kHeaderImage) / 2;
  static constexpr const char* kTitles[2] = {"OSC1", "OSC2"};
  static constexpr const char* kMixerTitles[2] = {"AMS Mixer1", "AMS Mixer2"};
  // The titles' ink runs to their 65th column: wider, so that it ends short of
  // the plate.
  constexpr int kMixerTitleWidth = 75;
  for (int o = 0; o < 2; ++o) {
    // With half at 351, OSC1's header starts at 9 and is 349 wide, OSC2's starts at 361 and is 350
    // wide: three columns stay free between them.
    const int left = 9 + o * (half + 1);
    AddHeader(left, 5, half + o - 2, kTitles[o], 80);

    const int mixerWidth = (half + o - 1) / 2;
    for (int m = 0; m < 2; ++m) {
      XEControlCreater creater;
      // m & o is 1 only for OSC2's second mixer, which takes the column left over. With half at
      // 351 the boxes are 174, 174, 174 and 175 wide and end level with their headers.
      XEControlContainer* box = AddGroup(left + m * mixerWidth, 25, mixerWidth - 1 + (m & o), 101, kBodyImage, &creater);
      AddShownControl(creater.CreateLabel(10, 4, kMixerTitles[m], kMixerTitleWidth, 13, 2, 0, 1, -1), box);
      AddShownControl(creater.CreateLabel(10, 22, "Mixer Type", 65, 13, 0, 0, 1, -1), box);
      const int typeId = kMixerTypeIds[2 * o + m];
      AddPageControl(creater.CreateDropdownList(75, 22, 4, typeId), box, typeId);
      // The picture follows the type: a click on it changes nothing.
      AddShownControl(creater.CreateSwitch(28, 50, "Image_AMSMixerType", kPictureFrames, kPictureId + 2 * o + m, 0), box);
    }
  }
}

void ProgAMSMixKTrkLayer::CreateSublevelTab() {
  // Each oscillator's mixers, then the common keyboard tracks.
  static constexpr SFormPage kPages[] = {
      {1062, eModeProgEdit, MakeMixerPage}, {1063, eModeProgEdit, MakeMixerPage}, {1064, eModeProgEdit}};
  CreateFormSublevelTab("Tab_Low_Prog_AMS", kPages);
}

void ProgAMSMixKTrkLayer::UpdateMixerType(int paramId) {
  for (int i = 0; i < 4; ++i) {
    // Ids outside the table fall through without effect, so callers can pass the id of whatever
    // changed.
    if (paramId != kMixerTypeIds[i]) continue;
    CHfcControl* picture = GetControlById(kPictureId + i, 0);
    if (!picture) return;
    const int type = GetParamValue(GetTargetMode(), paramId);
    // A value that is no type (no section, a damaged program) shows no picture.
    if (type < 0 || type >= kPictureFrames) {
      picture->Hide(true);
      return;
    }
    // The frame is set before a hidden picture is shown again, so the old one does not appear
    // first.
    picture->SetIntValue(type, true);
    if (!picture->mVisible) picture->Show(true);
    return;
  }
}

void ProgAMSMixKTrkLayer::UpdateControlStatus() {
  const bool isDouble = GetOSCMode() == kDouble;
  // Indices 2 and 3 are OSC2's pictures, in use only in double mode; their frames are still
  // updated below.
  EnableIfPresent(kPictureId + 2, isDouble);
  EnableIfPresent(kPictureId + 3, isDouble);
  for (const int id : kMixerTypeIds) UpdateMixerType(id);
}

void ProgAMSMixKTrkLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The base handling goes first because the picture is read back from the parameter, not taken
  // from value.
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
}

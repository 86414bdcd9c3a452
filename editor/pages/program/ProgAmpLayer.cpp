#include "editor/pages/program/ProgAmpLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "editor/pages/program/KeyTrackOrder.h"
#include "editor/pages/program/PageGroups.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"

#include <string>

namespace {

using pagegroups::Place;
using pagegroups::PlaceBound;

// The amp EG's points: start, attack, break, sustain, (none), release time.
constexpr int kAmpEGLevelIds[6] = {0xD00, 0xD02, 0xD04, 0xD06, -1, -1};
constexpr int kAmpEGTimeIds[6] = {-1, 0xD01, 0xD03, 0xD05, -1, 0xD07};

constexpr int kAmpForms[] = {1065, 1066, 1067, 1068};

}  // namespace

ProgAmpLayer::ProgAmpLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgAmpLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  return ProgEditLayer::OnCreate();
}

void ProgAmpLayer::CreateControls() {
  const int headerWidth = pagegroups::ImageWidth("Container_Horizontal_1");
  const int headerHeight = pagegroups::ImageHeight("Container_Horizontal_1");
  const int baseWidth = pagegroups::ImageWidth("Container_Base");
  static constexpr const char* kRows[4] = {"Level", "Pan", "PanAMS Src", "PanAMS Int"};
  for (int a = 0; a < 2; ++a) {
    const int shift = a * kOSC2Offset;
    XEControlContainer* header = pagegroups::AddGroup(this, "Container_Horizontal_1", 9 + pagegroups::kHalfPreX[a] + a * (headerWidth / 2),
                                                      5, headerWidth / 2 - pagegroups::kHalfPostX[a], headerHeight);
    XEControlCreater headerCreater = pagegroups::GroupCreater(header);
    Place(this, headerCreater.CreateLabel(5, 5, "Amp" + std::to_string(a + 1), 60, 13, 1, 0, 0, -1), true);

    const int left = 9 + pagegroups::kHalfPreX[a] + a * (baseWidth / 2);
    const int leftWidth = baseWidth / 2 - pagegroups::kHalfPostX[a] - 181;
    XEControlContainer* body = pagegroups::AddGroup(this, "Container_Base", left, headerHeight + 5, leftWidth, 101);
    XEControlCreater creater = pagegroups::GroupCreater(body);
    CHfcControl* rows[4] = {
        PlaceBound(this, creater.CreateHorizontalValueBar(80, 8, 0, 100, 0, kLevelId + shift, false), kLevelId + shift),
        PlaceBound(this, creater.CreateHorizontalValueBar(80, 26, 0, 100, 0, kPanId + shift, true), kPanId + shift),
        PlaceBound(this, creater.CreateSoundSelector(80, 44, 10, 13, kPanAMSSourceId + shift, 0),
                   kPanAMSSourceId + shift),
        PlaceBound(this, creater.CreateHorizontalValueBar(80, 62, 0, 100, 0, kPanAMSIntensityId + shift, false),
                   kPanAMSIntensityId + shift),
    };
    int rowHeight = 13;
    for (int r = 0; r < 4; ++r) {
      if (rows[r]) rowHeight = rows[r]->mRect.bottom - rows[r]->mRect.top;
      Place(this, creater.CreateLabel(10, 8 + 18 * r, kRows[r], 70, rowHeight, 0, 0, 1, -1), true);
    }
    if (a == 0) {
      PlaceBound(this, creater.CreateCheckBox(10, 80, kUseDrumKitId, 0), kUseDrumKitId);
      // As wide as its words (in the editor's font they pass 95 pixels).
      Place(this, creater.CreateLabel(30, 80, "Use Drum Kit Setting", 120, rowHeight, 0, 0, 1, -1), true);
    }

    XEControlContainer* right =
        pagegroups::AddGroup(this, "Container_Base", left + (baseWidth / 2 - pagegroups::kHalfPostX[a] - 180), headerHeight + 5, 180, 101);
    XEControlCreater rightCreater = pagegroups::GroupCreater(right);
    CreateAmpEGControl(a, 21, 15, &rightCreater);
  }
}

void ProgAmpLayer::CreateAmpEGControl(int amp, int x, int y, XEControlCreater* creater) {
  pagegroups::PlaceEnvelope(this, creater->CreateEnvelopeGraph(x, y, 2, kEGGraphId + amp), kAmpEGLevelIds,
                            kAmpEGTimeIds, amp * kOSC2Offset);
}

void ProgAmpLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Amp", 130, 76)) return;
  for (const int form : kAmpForms) AddFormSubPage(new CTabPageLayer(mSynth, ""), form, GetTargetMode());
}

void ProgAmpLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.push_back(MenuItemInfo::kMenuItemInfo_WriteProgram);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyOscillator);
  items.push_back(MenuItemInfo::kMenuItemInfo_SwapOscillator);
  items.push_back(MenuItemInfo::kMenuItemInfo_CopyEG);
  AppendMenuTail(items);
}

void ProgAmpLayer::UpdateControlStatus() {
  const bool isDouble = GetOSCMode() == kDouble;
  for (const int id : {kEGGraphId + 1, kLevelId + kOSC2Offset, kPanId + kOSC2Offset}) {
    pagegroups::EnableIfPresent(this, id, isDouble);
  }
}

void ProgAmpLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  ProgEditLayer::OnSectionParamChanged(section, id);
  // Only the section that owns the id in the page's mode speaks for it.
  if (section && section == GetParamSection(GetTargetMode(), id)) {
    keytrack::KeepOrder(this, {kKeyTrackLowId, kKeyTrackLowId + kOSC2Offset}, id);
  }
}

/*
 * Builds two matching halves, one for each amp: value rows on the left and the amp EG's graph on
 * the right. The second half reuses the first's ids moved by kOSC2Offset, so one loop and one pair
 * of EG tables serve both. Once the controls exist, the second amp's are enabled or disabled by
 * the oscillator mode and all are synchronised with their parameters.
 */
#include "editor/pages/program/ProgAmpLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcControl.h"


namespace {

// The amp EG's points: start, attack, break, sustain, (none), release time.
constexpr int kAmpEGLevelIds[6] = {0xD00, 0xD02, 0xD04, 0xD06, -1, -1};
// Read together with the level table by index: point 1 has level 0xD02 and time 0xD01. The start
// has no time, the last point has a time but no level, and index 4 has neither.
constexpr int kAmpEGTimeIds[6] = {-1, 0xD01, 0xD03, 0xD05, -1, 0xD07};

}  // namespace

ProgAmpLayer::ProgAmpLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgAmpLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  // Looks controls up by id, so it must follow CreateControls; called earlier it would find none
  // and change nothing.
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  return ProgEditLayer::OnCreate();
}

void ProgAmpLayer::CreateControls() {
  const int headerWidth = ImageWidth(kHeaderImage);
  const int headerHeight = HeaderHeight();
  const int baseWidth = ImageWidth(kBodyImage);
  static constexpr const char* kTitles[2] = {"Amp1", "Amp2"};
  static constexpr const char* kRows[4] = {"Level", "Pan", "PanAMS Src", "PanAMS Int"};
  for (int a = 0; a < 2; ++a) {
    const int shift = a * kOSC2Offset;
    AddHeader(9 + kHalfPreX[a] + a * (headerWidth / 2), 5, headerWidth / 2 - kHalfPostX[a], kTitles[a], 60, 0);

    const int left = 9 + kHalfPreX[a] + a * (baseWidth / 2);
    // With baseWidth 700 the first left group starts at 9 and is 350 - 2 - 181 = 167 wide; the
    // right group starts at 177. The 181 is the right group's 180 and one free column.
    const int leftWidth = baseWidth / 2 - kHalfPostX[a] - 181;
    XEControlCreater creater;
    XEControlContainer* body = AddGroup(left, headerHeight + 5, leftWidth, 101, kBodyImage, &creater);
    CHfcControl* rows[4] = {
        AddPageControl(creater.CreateHorizontalValueBar(80, 8, 0, 100, 0, kLevelId + shift, false), body,
                       kLevelId + shift),
        AddPageControl(creater.CreateHorizontalValueBar(80, 26, 0, 100, 0, kPanId + shift, true), body,
                       kPanId + shift),
        AddPageControl(creater.CreateSoundSelector(80, 44, 10, 13, kPanAMSSourceId + shift, 0), body,
                       kPanAMSSourceId + shift),
        AddPageControl(creater.CreateHorizontalValueBar(80, 62, 0, 100, 0, kPanAMSIntensityId + shift, false), body,
                       kPanAMSIntensityId + shift),
    };
    int rowHeight = 13;
    for (int r = 0; r < 4; ++r) {
      // Each label takes the height of its row's control. If a control was not made, the height of
      // the row before stays, or 13 for the first.
      if (rows[r]) rowHeight = rows[r]->mRect.bottom - rows[r]->mRect.top;
      // The step of 18 from 8 gives 8, 26, 44 and 62, the heights the four controls are created
      // at; change both together.
      AddPageControl(creater.CreateLabel(10, 8 + 18 * r, kRows[r], 70, rowHeight, 0, 0, 1, -1), body, -1);
    }
    // The setting is one parameter without an oscillator shift, so it stands in the first half
    // only.
    if (a == 0) {
      AddPageControl(creater.CreateCheckBox(10, 80, kUseDrumKitId, 0), body, kUseDrumKitId);
      // As wide as its words (in the editor's font they pass 95 pixels).
      AddPageControl(creater.CreateLabel(30, 80, "Use Drum Kit Setting", 120, rowHeight, 0, 0, 1, -1), body, -1);
    }

    // AddGroup sets the same creater up for the new group, so everything meant for the left group
    // has to be created before this call.
    XEControlContainer* right = AddGroup(left + (baseWidth / 2 - kHalfPostX[a] - 180), headerHeight + 5, 180, 101,
                                         kBodyImage, &creater);
    CreateAmpEGControl(a, 21, 15, &creater, right);
  }
}

void ProgAmpLayer::CreateAmpEGControl(int amp, int x, int y, XEControlCreater* creater, XEControlContainer* group) {
  // The graph's id is counted by amp, not shifted by kOSC2Offset; UpdateControlStatus relies on
  // that when it asks for kEGGraphId + 1.
  AddEnvelopeGraph(creater->CreateEnvelopeGraph(x, y, 2, kEGGraphId + amp), group, kAmpEGLevelIds, kAmpEGTimeIds,
                   amp * kOSC2Offset);
}

void ProgAmpLayer::CreateSublevelTab() {
  static constexpr SFormPage kPages[] = {
      {1065, eModeProgEdit}, {1066, eModeProgEdit}, {1067, eModeProgEdit}, {1068, eModeProgEdit}};
  CreateFormSublevelTab("Tab_Low_Prog_Amp", kPages);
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
  // Outside double mode the second amp's graph, level and pan are disabled, not hidden, so the
  // layout keeps its shape.
  for (const int id : {kEGGraphId + 1, kLevelId + kOSC2Offset, kPanId + kOSC2Offset}) {
    EnableIfPresent(id, isDouble);
  }
}

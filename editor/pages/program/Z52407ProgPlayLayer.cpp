#include "editor/pages/program/Z52407ProgPlayLayer.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/ProgEditLayer.h"
#include "editor/pages/program/Z52407QuickOSCTabPageLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XECommand.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "sections/IRemoteSynth.h"

#include <memory>
#include <string>

namespace {

// The effects' check boxes a column in from the box's frame, which leaves
// their names a space on either side.
constexpr int kFxSwitchX = 2;

constexpr uint32_t kTitleColour = 0xff000000;

CHfcBmp* Picture(const char* name) {
  ResourceManager* images = ResourceManager::GetInstance();
  return images ? images->LoadImage(name) : nullptr;
}

int PictureWidth(const char* name) {
  CHfcBmp* bmp = Picture(name);
  return bmp ? bmp->GetWidth() : 0;
}

// The multisample rows of an oscillator: High, Mid-High, Mid-Low, Low.
constexpr int kMultisampleRowY[2][4] = {{6, 21, 36, 51}, {66, 81, 96, 111}};
constexpr int kRowY[2] = {6, 66};
constexpr int kAMSMixerRowPitch = 11;  // the AMS mixer box's rows

// The lower tabs, in tab order.
enum class ETabClass { kForm, kQuickOSC, kMixer };
struct SLowerTab {
  int formId;
  ETabClass kind;
  eMode mode;
};
constexpr SLowerTab kLowerTabs[] = {
    {1037, ETabClass::kForm, eModeProgEdit},     {1038, ETabClass::kForm, eModeProgEdit},
    {1039, ETabClass::kQuickOSC, eModeProgEdit}, {1040, ETabClass::kQuickOSC, eModeProgEdit},
    {1035, ETabClass::kMixer, eModeProgPlay},
};

}  // namespace

Z52407ProgPlayLayer::Z52407ProgPlayLayer(Z52407::IRemoteSynth* synth) : EditTabPageLayerBase(synth, eModeProgPlay) {}

bool Z52407ProgPlayLayer::OnCreate() {
  CreateOverViewControls();
  CreateArpBox();
  CreateFxNameBox();
  CreateSublevelTab();
  UpdateOverViewControls();
  return CTabPageLayer::OnCreate();
}

bool Z52407ProgPlayLayer::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  UpdateOverViewControls();
  return shown;
}

XEControlContainer* Z52407ProgPlayLayer::AddBox(int zone, const char* picture, int x, int y,
                                                XEControlCreater* creater, int w, int h) {
  CHfcBmp* bmp = Picture(picture);
  auto* box = new XEControlContainer();
  box->mLayer = this;
  box->mId = zone;
  box->mX = x;
  box->mY = y;
  box->mWidth = w ? w : (bmp ? bmp->GetWidth() : 0);
  box->mHeight = h ? h : (bmp ? bmp->GetHeight() : 0);
  box->mBackBmp = bmp;
  AddContainer(box);
  creater->mBackBmp = bmp;
  creater->mOriginX = x;
  creater->mOriginY = y;
  return box;
}

CHfcControl* Z52407ProgPlayLayer::AddOverviewControl(CHfcControl* control, XEControlContainer* box, int mode,
                                                     int paramId, bool listened) {
  if (!control) return nullptr;
  AddControl(control, false);
  if (listened) control->mListener = this;
  control->Show(false);
  if (box) box->AddControl(control);
  if (paramId != -1 && LinkControlWithParam(control, static_cast<eMode>(mode), paramId)) {
    SynchronizeControlWithParam(control, true);
  }
  return control;
}

void Z52407ProgPlayLayer::AddBoxTitle(XEControlCreater* creater, XEControlContainer* box, const std::string& title,
                                      int width) {
  AddOverviewControl(
      creater->CreateStaticText(4, 1, width, 13, title, FontManager::FontName_Geneva9, kTitleColour, 0, 0, -1), box,
      -1, -1);
}

void Z52407ProgPlayLayer::CreateOverViewControls() {
  const char* font = FontManager::FontName_Geneva9;
  XEControlCreater c;

  // Basic: the oscillator mode, the voice assignment, the half-damper switch.
  XEControlContainer* box = AddBox(kZoneBasic, "Container_ProgPlay_Overview_Basic", 10, 6, &c);
  AddBoxTitle(&c, box, "Basic", 50);
  // Under the title's letters, a row clear of the voice assignment's box.
  AddOverviewControl(c.CreateSwitch(3, 13, "Switch_OscillatorMode_s", 4, kOSCModeSwitchId, 0), box, -1, -1, true);
  // Wide enough for the word, a space short of the selector beside it; the
  // word and the selector's text on the line of the third multisample row's.
  AddOverviewControl(c.CreateStaticText(4, 32, 31, 13, "Assign", font, kTitleColour, 0, 0, -1), nullptr, -1, -1);
  // The voice assignment's box ends a column short of the Basic box's frame,
  // before the multisamples.
  constexpr int kInsideFrame = 2;
  if (CHfcControl* assign = AddOverviewControl(c.CreateSoundSelector(37, 28, 9, 10, 2, 0), nullptr, eModeProgEdit, 2)) {
    assign->Resize(box->mX + box->mWidth - kInsideFrame - assign->mRect.left, assign->GetHeight(), false);
  }
  // The word a space from its check box and, as long as it is, a column
  // short of the box's frame; on the fourth multisample row's line.
  AddOverviewControl(c.CreateSwitch(2, 45, "Switch_CheckBox_Medium", 2, 12, 0), nullptr, eModeProgEdit, 12);
  AddOverviewControl(c.CreateStaticText(14, 47, 70 - kInsideFrame - 14, 13, "HalfDamper", font, kTitleColour, 0, 0, -1),
                     nullptr, -1, -1);

  box = AddBox(kZonePitchEG, "Container_ProgPlay_Overview_FEG", 10, 66, &c);
  AddBoxTitle(&c, box, "Pitch EG", 50);
  AddOverviewControl(c.CreateMiniEnvelopeGraph(2, 15, 0, kPitchEGGraphId), box, -1, -1, true);

  // Each oscillator's four multisamples; the selectors name drum kits for a
  // drum program as it was when the page was made.
  const unsigned sampleKind = GetParamValue(eModeProgEdit, 0) == 2 ? 0 : 3;
  for (int n = 0; n < 2; ++n) {
    for (int k = 0; k < 4; ++k) {
      const int zone = (n == 0 ? kZoneOSC1Multisample : kZoneOSC2Multisample) + k;
      AddBox(zone, "Container_Plane_170X31", 83, kMultisampleRowY[n][k], &c, 13, 13);
      const int base = 0x300 + kOSC2Offset * n + 6 * k;
      AddOverviewControl(c.CreateSwitch(0, 0, "Switch_CheckBox", 2, base, 1), nullptr, eModeProgEdit, base);
      AddOverviewControl(c.CreateTextEdit(14, 0, 23, 13, 3, base + 1, true, 0, 1), nullptr, eModeProgEdit, base + 1);
      AddOverviewControl(c.CreateSoundSelector(38, 0, sampleKind, 11, base + 2, 1), nullptr, eModeProgEdit,
                         base + 2);
    }
  }

  for (int n = 0; n < 2; ++n) {
    const int o = kOSC2Offset * n;
    const int g = kOSCGraphStride * n;
    const std::string number = std::to_string(n + 1);
    box = AddBox(kZoneFilter + n, "Container_ProgPlay_Overview_FLT", 203, kRowY[n], &c);
    mFilterContainer[n] = box;
    AddBoxTitle(&c, box, "Filter" + number, 50);
    AddOverviewControl(c.CreateSwitch(46, 5, "Image_FilterRouting_mini", 4, 0x700 + o, 1), nullptr, eModeProgEdit,
                       0x700 + o);
    for (int id : {0x800 + o, 0x900 + o}) {
      CHfcControl* type = c.CreateSwitch(47, 6, "Image_FilterType", 4, id, 0);
      if (AddOverviewControl(type, nullptr, -1, -1)) {
        type->Hide(false);
        if (LinkControlWithParam(type, eModeProgEdit, id)) SynchronizeControlWithParam(type, true);
      }
    }
    AddOverviewControl(c.CreateMiniRK07FilterGraph(3, 28, kFilterAGraphId + g), nullptr, -1, -1, true);
    AddOverviewControl(c.CreateMiniRK07FilterGraph(46, 28, kFilterBGraphId + g), nullptr, -1, -1, true);
  }
  for (int n = 0; n < 2; ++n) {
    box = AddBox(kZoneFilterEG + n, "Container_ProgPlay_Overview_FEG", 296, kRowY[n], &c);
    AddBoxTitle(&c, box, "Filter" + std::to_string(n + 1) + " EG", 60);
    AddOverviewControl(c.CreateMiniEnvelopeGraph(1, 16, 1, kFilterEGGraphId + kOSCGraphStride * n), box, -1, -1,
                       true);
  }
  for (int n = 0; n < 2; ++n) {
    box = AddBox(kZoneAmpEG + n, "Container_ProgPlay_Overview_AEG", 369, kRowY[n], &c);
    AddBoxTitle(&c, box, "Amp" + std::to_string(n + 1) + " EG", 50);
    AddOverviewControl(c.CreateMiniEnvelopeGraph(1, 17, 2, kAmpEGGraphId + kOSCGraphStride * n), box, -1, -1, true);
  }
  for (int n = 0; n < 2; ++n) {
    const int o = kOSC2Offset * n;
    box = AddBox(kZoneLFO + n, "Container_ProgPlay_Overview_LFO2", 443, kRowY[n], &c);
    // The whole title: the box is wide enough for two LFO columns.
    AddBoxTitle(&c, box, "LFO (OSC" + std::to_string(n + 1) + ")", 80);
    for (int j = 0; j < 2; ++j) {
      const int lfo = (j == 0 ? 0x400 : 0x500) + o;
      AddOverviewControl(c.CreateSwitch(4 + 50 * j, 17, "Image_LFO", 18, lfo, 1), nullptr, eModeProgEdit, lfo);
      AddOverviewControl(c.CreateStaticText(4 + 50 * j, 44, 16, 13, "Frq", font, kTitleColour, 0, 0, -1), nullptr,
                         -1, -1);
      // Sub-id 1 as the waveform's: OSC1 LFO1's frequency (0x403) shares
      // its id with the IFX4 type of the effect box.
      CHfcControl* frequency = c.CreateHorizontalValueBar(21 + 50 * j, 44, 30, 0, 100, 0, lfo + 3, false);
      if (frequency) frequency->mSubId = 1;
      AddOverviewControl(frequency, nullptr, eModeProgEdit, lfo + 3);
    }
  }

  const int lfo2Width = PictureWidth("Container_ProgPlay_Overview_LFO2");
  const int lfoWidth = PictureWidth("Container_ProgPlay_Overview_LFO");
  box = AddBox(kZoneCommonLFO, "Container_ProgPlay_Overview_LFO", 446 + lfo2Width, 6, &c);
  AddBoxTitle(&c, box, "Common", 40);
  AddOverviewControl(c.CreateSwitch(5, 17, "Image_LFO", 18, 0x200, 0), nullptr, eModeProgEdit, 0x200);
  AddOverviewControl(c.CreateStaticText(5, 44, 16, 13, "Frq", font, kTitleColour, 0, 0, -1), nullptr, -1, -1);
  AddOverviewControl(c.CreateHorizontalValueBar(22, 44, 30, 0, 100, 0, 0x202, false), nullptr, eModeProgEdit, 0x202);

  box = AddBox(kZoneAMSMixer, "Container_ProgPlay_Overview_EQ", 449 + lfo2Width + lfoWidth, 6, &c);
  // The word fills 50 columns: the title is wider, a blank column short of the
  // box's frame.
  AddBoxTitle(&c, box, "AMS Mixer", 56);
  constexpr int kMixerTypes[4] = {0x1000, 0x2000, 0x1100, 0x2100};
  // Each row ends with the box, before the effects, and where the next row
  // starts: the rows share their frames, the next row's top closing the one
  // above, the box's edge the last.
  for (int i = 0; i < 4; ++i) {
    if (CHfcControl* type = AddOverviewControl(c.CreateSoundSelector(0, 13 + kAMSMixerRowPitch * i, 9, 10, kMixerTypes[i], 0),
                                               nullptr, eModeProgEdit, kMixerTypes[i])) {
      type->Resize(box->mWidth, kAMSMixerRowPitch, false);
    }
  }
}

void Z52407ProgPlayLayer::CreateArpBox() {
  const char* font = FontManager::FontName_Geneva9;
  XEControlCreater c;
  XEControlContainer* box = AddBox(kZoneArp, "Container_ProgPlay_Overview_ARP", 550, 66, &c);
  AddBoxTitle(&c, box, "ARP", 40);
  const char* rows[3] = {"Pat", "Res", "Oct"};
  for (int i = 0; i < 3; ++i) {
    AddOverviewControl(c.CreateStaticText(4, 18 + 13 * i, 22, 13, rows[i], font, kTitleColour, 0, 0, -1), nullptr,
                       -1, -1);
  }
  // The overview only shows, but for the pattern box: a click on it opens the
  // arpeggio-pattern picker.
  AddOverviewControl(c.CreateSoundSelector(26, 17, 6, 10, 0x300, 0), nullptr, eModeProgPlay, 0x300, true);
  AddOverviewControl(c.CreateSoundSelector(26, 30, 9, 10, 0x301, 0), nullptr, eModeProgPlay, 0x301);
  AddOverviewControl(c.CreateSoundSelector(26, 43, 9, 10, 0x302, 0), nullptr, eModeProgPlay, 0x302);
}

void Z52407ProgPlayLayer::CreateFxNameBox() {
  XEControlCreater c;
  AddBox(kZoneEffects, "Container_CombiPlay_FX", 677, 6, &c);
  struct SRow {
    int y;
    const char* label;
    int labelId;
    int onId;
    int typeId;
  };
  const SRow rows[] = {
      {1, "IFX1", GetParamId(6, 0), GetParamId(3, 0), GetParamId(0, 0)},
      {15, "IFX2", GetParamId(6, 1), GetParamId(3, 1), GetParamId(0, 1)},
      {29, "IFX3", GetParamId(6, 2), GetParamId(3, 2), GetParamId(0, 2)},
      {43, "IFX4", GetParamId(6, 3), GetParamId(3, 3), GetParamId(0, 3)},
      {57, "IFX5", GetParamId(6, 4), GetParamId(3, 4), GetParamId(0, 4)},
      {74, "MFX1", -1, GetParamId(4, 0), GetParamId(1, 0)},
      {88, "MFX2", GetParamId(7, 0), GetParamId(4, 1), GetParamId(1, 1)},
      {106, "TFX", -1, GetParamId(5, 0), GetParamId(2, 0)},
  };
  for (const SRow& row : rows) {
    // The caption's room a space clear of the check box and of the selector,
    // not under it.
    AddOverviewControl(c.CreateSwitch(kFxSwitchX, row.y + 1, "Switch_CheckBox_Medium", 2, row.onId, 0), nullptr,
                       eModeProgPlay, row.onId);
    AddOverviewControl(c.CreateLabel(14, row.y, row.label, 39 - 2 - 14, 0, 0, 0, 1, row.labelId), nullptr, -1, -1);
    AddOverviewControl(c.CreateSoundSelector(39, row.y, 2, 10, row.typeId, 0), nullptr, eModeProgPlay, row.typeId);
  }
}

void Z52407ProgPlayLayer::CreateSublevelTab() {
  if (!EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Play", 130, 76)) return;
  UIFormManager* forms = UIFormManager::GetInstance();
  for (const SLowerTab& tab : kLowerTabs) {
    const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(tab.formId) : nullptr;
    if (!form) continue;
    std::unique_ptr<CTabPageLayer> page;
    switch (tab.kind) {
      case ETabClass::kForm: page = std::make_unique<CTabPageLayer>(mSynth, ""); break;
      case ETabClass::kQuickOSC: page = std::make_unique<Z52407QuickOSCTabPageLayer>(mSynth, ""); break;
      case ETabClass::kMixer: page = std::make_unique<CProgPlayMixerTabPageLayer>(mSynth, "Background_SubTab"); break;
    }
    page->SetTargetMode(tab.mode);
    if (!page->Create(*form, GetWindow(), "Background_SubTab")) {
      page->Destroy();
      continue;
    }
    mSublevelTab->AddTabPageLayer(GetWindow(), page.release());
  }
}

int Z52407ProgPlayLayer::GetParamId(int kind, int index) const {
  switch (kind) {
    case 0: return 0x400 + index;
    case 1: return 0xA00 + index;
    case 2: return 0xD00;
    case 3: return 0x405 + index;
    case 4: return 0xA02 + index;
    case 5: return 0xD01;
    case 6: return 0x10F05 + index;
    case 7: return 0x11503;
    default: return -1;
  }
}

void Z52407ProgPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteProgram, MenuItemInfo::kMenuItemInfo_CopyOscillator,
                             MenuItemInfo::kMenuItemInfo_SwapOscillator});
  // The same file and transfer commands as the Program edit pages.
  ProgEditLayer::AppendMenuTail(items);
}

// The overview follows the program wholesale: on these notices, on Show and
// at creation, not on each single parameter change.
void Z52407ProgPlayLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {
  UpdateOverViewControls();
}

void Z52407ProgPlayLayer::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                           const Z52407::SSoundIndex& sound) {
  XESynthLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateOverViewControls();
}

void Z52407ProgPlayLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool audition) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, audition);
  UpdateOverViewControls();
}

void Z52407ProgPlayLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateOverViewControls();
}

XEControlContainer* Z52407ProgPlayLayer::GetZoneBox(int zone) const {
  for (XEControlContainer* box : mContainers) {
    if (box->mId == zone) return box;
  }
  return nullptr;
}

Z52407ProgPlayLayer::STarget Z52407ProgPlayLayer::ZoneTarget(int zone, int dx, int dy) {
  constexpr int kLFO1Width = 51;  // from the box's left edge, that edge included
  switch (zone) {
    case kZoneBasic: return {kPageBasic, 0};
    case kZonePitchEG: return {kPagePitch, 5};
    case kZoneOSC1Multisample:
    case kZoneOSC1Multisample + 1:
    case kZoneOSC1Multisample + 2:
    case kZoneOSC1Multisample + 3: return {kPagePitch, 0};
    case kZoneOSC2Multisample:
    case kZoneOSC2Multisample + 1:
    case kZoneOSC2Multisample + 2:
    case kZoneOSC2Multisample + 3: return {kPagePitch, 2};
    case kZoneFilter: return {kPageFilter, 0};
    case kZoneFilter + 1: return {kPageFilter, 4};
    case kZoneFilterEG: return {kPageFilter, 3};
    case kZoneFilterEG + 1: return {kPageFilter, 7};
    // The Amp page's EG tabs, the AMS mixer page's first tab and the Basic
    // page's arpeggiator tab.
    case kZoneAmpEG: return {kPageAmp, 1};
    case kZoneAmpEG + 1: return {kPageAmp, 3};
    case kZoneLFO: return {kPageLFOs, dx <= kLFO1Width ? 0 : 1};
    case kZoneLFO + 1: return {kPageLFOs, dx <= kLFO1Width ? 2 : 3};
    case kZoneCommonLFO: return {kPageLFOs, 4};
    case kZoneAMSMixer: return {kPageAMS, 0};
    case kZoneArp: return {kPageBasic, 2};
    case kZoneEffects:
      if (dy < 0) return {};
      if (dy <= 68) return {kPageIFX, dy / 14 + 2};  // IFX1-IFX5
      if (dy <= 72) return {kPageIFX, 0};            // bus select
      if (dy <= 98) return {kPageMFX, (dy - 73) / 14 + 1};  // MFX1, MFX2
      if (dy <= 104) return {kPageMFX, 0};                  // chain
      return {kPageMFX, 3};                                 // TFX
    default: return {};
  }
}

bool Z52407ProgPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  ReleaseFocus(nullptr);
  if (mSynth && mSynth->GetMode() == eModeProgEdit) {
    for (XEControlContainer* box : mContainers) {
      if (x < box->mX || x > box->mX + box->mWidth || y < box->mY || y > box->mY + box->mHeight) continue;
      const STarget target = ZoneTarget(box->mId, x - box->mX, y - box->mY);
      IXECommandSink* mainWindow = GetCommandSink();
      if (target.page != -1 && mainWindow) mainWindow->SelectEditTabPage(eModeProgEdit, target.page, target.tab);
      break;
    }
  }
  ReleaseFocus(nullptr);
  return true;
}

/*
 * Builds the page that edits one arpeggio pattern and keeps it in step with the model. OnCreate
 * makes the panels and controls, and the controls are later found again by their ids. Three paths
 * lead in: a control reports a new value, the pattern section reports a changed parameter, or a
 * section is reinitialised. The first two can end in ChangedStep, which points the four step
 * parameters at another step, while the last goes through OnChangeSelectedArpPattern and refreshes
 * the whole page. Parameter ids of a step carry the step number above the low byte, and many
 * handlers here rely on that.
 */
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEArpLengthBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESlider.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/KeyBinding.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISection.h"
#include "model/SParamDesc.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The arpeggiator settings of the current sound, in the global section.
constexpr int kPattern = 0x5400;
constexpr int kResolution = 0x5401;
constexpr int kOctave = 0x5402;
constexpr int kSort = 0x5406;
constexpr int kLatch = 0x5407;
constexpr int kKeySync = 0x5408;
constexpr int kKeyboard = 0x5409;
// Added to a parameter id to make a check box's control id: Sort, parameter 0x5406, gets control
// id 0x65406.
constexpr int kGlobalCheckIds = 0x60000;
// Hidden controls are moved this far right and down, out of sight.
constexpr int kOutOfSight = 1000;
constexpr int kDropdownStyle = 5;
constexpr int kParamBoxKind = 9;

// The four cell pictures and their looks for steps beyond the length:
// solid or hollow (fixed notes), circle or square (legato).
constexpr const char* kCellImages[2][2][2] = {
    {{"Switch_Arp_SolidCircle", "Switch_Arp_SolidCircle_D"}, {"Switch_Arp_SolidSquare", "Switch_Arp_SolidSquare_D"}},
    {{"Switch_Arp_FrameCircle", "Switch_Arp_FrameCircle_D"}, {"Switch_Arp_FrameSquare", "Switch_Arp_FrameSquare_D"}}};

// Puts the mode above bit 16 and the parameter below it. The step's number is left out on purpose:
// the control keeps this id while ChangedStep links it to one step after another.
int StepControlId(eMode mode, int p) { return static_cast<int>(mode) << 16 | p; }

}  // namespace

GlobalArpeggioPatternLayer::GlobalArpeggioPatternLayer(Z52407::IRemoteSynth* synth)
    : GlobalPageLayerBase(synth, false) {
  // Must be set before OnCreate runs, since the control ids and parameter links made there are
  // built from GetTargetMode.
  SetTargetMode(eModeArpPattern);
}

// The controls come first because ChangedStep and the update methods look them up by id and pass
// over those they don't find. UpdateControlStatus is called here as well because
// OnChangeSelectedArpPattern returns early, before its own call, when there is no pattern section.
bool GlobalArpeggioPatternLayer::OnCreate() {
  CreateArppegioControls();
  CreateSetupControls();
  CreateEditControls();
  ChangedStep(0);
  OnChangeSelectedArpPattern();
  UpdateControlStatus();
  // A page made while the instrument plays a program starts without the
  // switches a program has no use for: no notice of the mode comes after.
  PlaceSoundModeSwitches();
  GlobalPageLayerBase::OnCreate();
  return true;
}

// The placing is repeated after the base class has shown the page, so that it has the last word on
// the two switches that depend on the sound mode.
bool GlobalArpeggioPatternLayer::Show(bool redraw) {
  const bool shown = GlobalPageLayerBase::Show(redraw);
  PlaceSoundModeSwitches();
  return shown;
}

// The caller makes the control with the same group, as its coordinates, like the label's, count
// from that group's panel. The mode and parameter id say what the control is linked to, which need
// not match its control id.
void GlobalArpeggioPatternLayer::Row(XEControlCreater& group, int x, int y, int width, const char* text,
                                     CHfcControl* control, eMode mode, int paramId) {
  Label(group, x, y, text, width, 0);
  PlaceBound(control, mode, paramId);
}

// The three panels share the heading's width with a one-pixel gap between them. For a heading 402
// wide they cover columns 9 to 208, 210 to 308 and 310 to 410, and the last ends flush with the
// heading.
void GlobalArpeggioPatternLayer::CreateArppegioControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h = ImageHeight(kHeadingImage);
  XEControlCreater heading = AddPanel(9, 5, w, h, kHeadingImage);
  XEControlCreater arp = AddPanel(9, 25, w / 2 - 1, 90, kPanelImage);
  XEControlCreater resolution = AddPanel(w / 2 + 9, 25, w / 4 - 1, 90, kPanelImage);
  XEControlCreater switches = AddPanel(w / 2 + 9 + w / 4, 25, w / 4 + 1, 90, kPanelImage);
  Label(heading, 5, 5, "Common", 100, 1);

  mArpSelectLabel = Label(arp, 10, 9, "Arpeggiator Select", 100, 0, kArpSelectLabelId);
  mArpSelectSwitch = PlaceBound(arp.CreateHorizontalSlideSwitch(110, 9, "Switch_AB", 2, kArpSelect), kArpSelect);
  // The home position is read from the placed control because Move works in the page's
  // coordinates, while 110, 9 count from the panel. PlaceSoundModeSwitches needs it to bring the
  // switch back.
  if (mArpSelectSwitch) mArpSelectHome = {mArpSelectSwitch->mRect.left, mArpSelectSwitch->mRect.top};
  // The box is linked to the global pattern parameter but has a control id of its own, by which
  // OnHfcCtrlIntValueChanged tells a choice of pattern from an ordinary edit.
  Row(arp, 10, 27, 100, "Pattern", arp.CreateSoundSelector(110, 27, kParamBoxKind, 8, kPatternBoxId, 0), eModeGlobal,
      kPattern);
  Row(arp, 10, 45, 100, "Length", arp.CreateHorizontalValueBar(110, 45, 0, 100, 0, kLength, false), GetTargetMode(),
      kLength);

  Row(resolution, 10, 9, 90, "Resolution", resolution.CreateSoundSelector(100, 9, kParamBoxKind, 3, kResolution, 0),
      eModeGlobal, kResolution);
  Row(resolution, 10, 27, 90, "Octave", resolution.CreateDropdownList(100, 27, kDropdownStyle, kOctave), eModeGlobal,
      kOctave);

  struct Check {
    int id;
    const char* text;
  };
  static constexpr Check kChecks[] = {{kSort, "Sort"}, {kKeySync, "Key Sync"}, {kKeyboard, "Keyboard"}};
  int y = 9;
  // The rows land at 9, 27 and 45, which leaves 63 for Latch. That one stays out of the table
  // because its label and box are kept for PlaceSoundModeSwitches.
  for (const Check& check : kChecks) {
    PlaceBound(switches.CreateCheckBox(10, y, kGlobalCheckIds + check.id, 0), eModeGlobal, check.id);
    Label(switches, 28, y, check.text, 100, 0);
    y += 18;
  }
  mLatchLabel = Label(switches, 28, 63, "Latch", 100, 0);
  mLatchCheck = PlaceBound(switches.CreateCheckBox(10, 63, kGlobalCheckIds + kLatch, 0), eModeGlobal, kLatch);
  if (mLatchCheck) mLatchHome = {mLatchCheck->mRect.left, mLatchCheck->mRect.top};
}

void GlobalArpeggioPatternLayer::CreateSetupControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h = ImageHeight(kHeadingImage);
  XEControlCreater setupHeading = AddPanel(9, 118, w / 4 - 1, h, kHeadingImage);
  XEControlCreater setup = AddPanel(9, 138, w / 4 - 1, 256, kPanelImage);
  XEControlCreater fixedHeading = AddPanel(w / 4 + 9, 118, w / 4, h, kHeadingImage);
  XEControlCreater fixed = AddPanel(w / 4 + 9, 138, w / 4, 256, kPanelImage);
  Label(setupHeading, 5, 5, "Setup", 100, 1);
  Label(fixedHeading, 5, 5, "Fixed Note", 100, 1);

  Row(setup, 10, 9, 90, "Arpeggio Tone Mode", setup.CreateDropdownList(100, 9, kDropdownStyle, kToneMode),
      GetTargetMode(), kToneMode);
  Row(setup, 10, 45, 90, "Arpeggio Type", setup.CreateDropdownList(100, 45, kDropdownStyle, kArpType),
      GetTargetMode(), kArpType);
  Row(setup, 10, 63, 90, "Octave Motion", setup.CreateDropdownList(100, 63, kDropdownStyle, 0x01), GetTargetMode(),
      0x01);

  Row(fixed, 10, 9, 90, "Fixed Note Mode", fixed.CreateDropdownList(100, 9, kDropdownStyle, kFixedNoteMode),
      GetTargetMode(), kFixedNoteMode);
  Label(fixed, 10, 27, "Tone", 90, 0);
  // The high byte is the tone and the low byte 0x05, so tone 11 is 0xB05. These ids don't meet
  // those of the grid's cells, whose low bytes run from 0x0A to 0x15.
  static constexpr int kToneNoteId[kTones] = {0x005, 0x105, 0x205, 0x305, 0x405, 0x505,
                                              0x605, 0x705, 0x805, 0x905, 0xA05, 0xB05};
  for (int r = 0; r < kTones; ++r) {
    // The highest tone stands at the top, as in the grid: row 0 is tone 11 at y 27, and row 11 is
    // tone 0 at y 225.
    const int tone = kTones - 1 - r;
    const int y = 27 + 18 * r;
    const char number[] = {static_cast<char>('0' + tone / 10), static_cast<char>('0' + tone % 10), '\0'};
    Label(fixed, 40, y, number, 42, 0);
    PlaceBound(fixed.CreateTextEdit(100, y, 40, 13, kToneNoteId[tone], false), kToneNoteId[tone]);
  }
}

void GlobalArpeggioPatternLayer::CreateEditControls() {
  const int w = ImageWidth(kHeadingImage);
  const int h = ImageHeight(kHeadingImage);
  XEControlCreater editHeading = AddPanel(w / 2 + 9, 118, w / 2, h, kHeadingImage);
  XEControlCreater edit = AddPanel(w / 2 + 9, 138, w / 2, 256, kPanelImage);
  Label(editHeading, 5, 5, "Edit", 100, 1);

  // The panel's left edge, w / 2 + 9, plus the 30 at which the first cell starts inside it. The
  // length bar and the slider are created in page coordinates, so they need this sum to line up
  // with the cells.
  mGridLeft = w / 2 + 39;
  mGridTop = kGridTop;
  auto* length = new XEArpLengthBar();
  // The bar is handed to the page only once Create has succeeded. Until then it belongs to this
  // method, which must delete it on failure; the slider below follows the same rule.
  if (length->Create(mGridLeft, mGridTop, StepControlId(GetTargetMode(), kLength))) {
    PlaceBound(length, kLength);
  } else {
    delete length;
  }

  // The low bytes of the cells' ids from the top row down, highest tone first.
  static constexpr int ids[kTones] = {0x15, 0x14, 0x13, 0x12, 0x11, 0x10, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A};
  for (int s = 0; s < kSteps; ++s) {
    for (int m = 0; m < kTones; ++m) {
      // Here control id and parameter id are the same number: the top cell of step 3 is 0x315.
      // Each cell starts with the solid circle, and UpdatePatternSwitches gives it the picture its
      // step calls for.
      const int id = s << 8 | ids[m];
      PlaceBound(edit.CreateSwitch(30 + kCellPitch * s, 19 + kCellPitch * m, kCellImages[0][0][0], 2, id, 0), id);
    }
  }

  // A row below the grid's last, whose hollow cells draw to their bottom row.
  auto* slider = new XESlider();
  // As wide as all the steps together, with one position for each step from 0 to kSteps - 1.
  if (slider->Create(mGridLeft, 241, kSteps * kCellPitch, 10, edit.mBackBmp, mGridLeft, 241, kStepSliderId)) {
    slider->SetMinIntValue(0, false);
    slider->SetMaxIntValue(kSteps - 1, false);
    Place(slider);
  } else {
    delete slider;
  }

  Label(edit, 10, 119, "Step No.", 40, 0);
  if (CHfcControl* field = Place(edit.CreateTextEdit(100, 119, 70, 13, kStepFieldId, false))) {
    field->SetMinIntValue(0, false);
    field->SetMaxIntValue(kSteps - 1, false);
  }

  // This row and the three below are first linked without a step number, which is the same as step
  // 0. ChangedStep finds them by control id and moves the link.
  Row(edit, 10, 155, 90, "Pitch Offset",
      edit.CreateHorizontalValueBar(100, 155, 0, 0, 0, StepControlId(GetTargetMode(), kPitchOffset), false),
      GetTargetMode(), kPitchOffset);
  Row(edit, 10, 173, 90, "Gate", edit.CreateTextEdit(100, 173, 70, 13, StepControlId(GetTargetMode(), kGate), false),
      GetTargetMode(), kGate);
  Row(edit, 10, 191, 90, "Velocity",
      edit.CreateTextEdit(100, 191, 70, 13, StepControlId(GetTargetMode(), kVelocity), false), GetTargetMode(),
      kVelocity);
  Row(edit, 10, 209, 90, "Flam",
      edit.CreateHorizontalValueBar(100, 209, 0, 0, 0, StepControlId(GetTargetMode(), kFlam), false), GetTargetMode(),
      kFlam);
}

// Makes a step the current one for the slider, the number field, the four step parameters and the
// synth. A step out of range is brought to the nearest valid one, so callers may pass what was
// typed or derived.
void GlobalArpeggioPatternLayer::ChangedStep(int step) {
  const int c = std::clamp(step, 0, kSteps - 1);
  if (CHfcControl* slider = GetControlById(kStepSliderId, 0)) slider->SetIntValue(c, true);
  if (CHfcControl* field = GetControlById(kStepFieldId, 0)) {
    field->SetIntValue(c, true);
    // The field's number counts from 0 but its text from 1: step 4 is shown as "5".
    std::string number = std::to_string(c + 1);
    field->SetPtrValue(number.data(), true);
  }
  for (int p : {kPitchOffset, kGate, kVelocity, kFlam}) {
    CHfcControl* control = GetControlById(StepControlId(GetTargetMode(), p), 0);
    if (!control) continue;
    // What is being typed belongs to the step it was typed for.
    EndTypedEdit(control);
    // Step 3 links to 0x300 | p. The control must be linked anew before it is synchronised, or it
    // would show the value of the step just left.
    RelinkControlWithParam(control, GetTargetMode(), c << 8 | p);
    SynchronizeControlWithParam(control, true);
  }
  if (mSynth) mSynth->SetCurrentArpStep(c);
}

// Brings the page in line with the pattern that is selected now; it doesn't select one itself.
void GlobalArpeggioPatternLayer::OnChangeSelectedArpPattern() {
  Z52407::IGlobalArraySection* patterns = mSynth ? mSynth->GetArpPatterns() : nullptr;
  if (!patterns) return;
  if (CHfcControl* box = GetControlById(kPatternBoxId, 0)) {
    box->SetIntValue(static_cast<int>(patterns->GetSelection().index), true);
  }
  UpdatePatternSwitches(-1);
  SynchronizeAllControlWithParam(patterns, true);
  // Has to follow the setting of the pattern box, whose value decides between preset and user
  // pattern.
  UpdateControlStatus();
  mNeedRefresh = true;
}

void GlobalArpeggioPatternLayer::UpdateControlStatus() {
  CHfcControl* box = GetControlById(kPatternBoxId, 0);
  // Indexes below kPresets are presets, for which the step slider and the step field are disabled.
  // A missing box counts as a preset.
  const bool user = box && box->GetIntValue() >= kPresets;
  for (int id : {kStepSliderId, kStepFieldId}) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (user) {
      control->Enable(true);
    } else {
      control->Disable(true);
    }
  }
}

// Chooses the picture of the grid's cells for one step, or for every step when step is -1. Hollow
// or solid holds for the whole pattern, circle or square for one step by its gate.
void GlobalArpeggioPatternLayer::UpdatePatternSwitches(int step) {
  const int hollow = GetParamValue(GetTargetMode(), kToneMode) == kFixedNoteToneMode ? 1 : 0;
  const int length = GetParamValue(GetTargetMode(), kLength);
  for (int g = 0; g < kSteps; ++g) {
    if (step != -1 && g != step) continue;
    const int square = GetParamValue(GetTargetMode(), g << 8 | kGate) == kLegatoGate ? 1 : 0;
    // Steps count from 0, so with a length of 8 the steps 0 to 7 get the normal picture and those
    // from 8 on the one for steps beyond the length.
    CHfcBmp* strip = Picture(kCellImages[hollow][square][g >= length ? 1 : 0]);
    for (int t = 0; t < kTones; ++t) {
      if (auto* cell = dynamic_cast<CHfcCtrlSwitch*>(GetControlById(CellId(g, t), 0))) cell->SetStrip(strip, true);
    }
  }
}

void GlobalArpeggioPatternLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  CHfcBmp* legend = Picture("Image_Arp_Tone");
  if (!context || !legend) return;
  // The legend is no control but part of the background, drawn 12 pixels left of the grid and 10
  // below its top.
  context->CopyBmp(mGridLeft - 12, mGridTop + 10, legend->GetWidth(), legend->GetHeight(), legend, 0, 0);
}

void GlobalArpeggioPatternLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  const int id = control ? control->mId : -1;
  // The slider, the step field and the pattern box steer the page and don't edit the pattern, so
  // their values are kept from the base class.
  if (id == kStepSliderId || id == kStepFieldId) {
    ChangedStep(value);
  } else if (id == kPatternBoxId) {
    if (Z52407::IGlobalArraySection* patterns = mSynth ? mSynth->GetArpPatterns() : nullptr) {
      // A negative value is raised to 0 first, since the cast would turn -1 into 4294967295. The
      // page's controls are not updated here but in OnIdleSectionReinitialized.
      patterns->Select(static_cast<uint32_t>(std::max(value, 0)), 0);
    }
  } else {
    GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
  }
}

void GlobalArpeggioPatternLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) {
  if (control && control->mId == kStepFieldId) {
    // The typed number counts from 1, so "12" means step 11. Missing text or text without a number
    // gives -1, which ChangedStep brings to step 0.
    ChangedStep(std::atoi(text ? static_cast<const char*>(text) : "") - 1);
    return;
  }
  GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, text);
}

void GlobalArpeggioPatternLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  GlobalPageLayerBase::OnIdleSectionParamChanged(section, id);
  // Other sections may use the same numbers for their parameters, so an id is taken apart only
  // when it comes from the pattern section.
  if (!mSynth || !section || section != mSynth->GetArpPatterns()) return;
  const int p = id & 0xFF;
  // The mask drops the lowest bit, so one comparison covers two neighbouring ids; either redraws
  // the cells of every step.
  if ((id & ~1) == kLength) {
    UpdatePatternSwitches(-1);
  } else if (p == kGate) {
    // A gate decides the shape of its own step's cells alone, so one column is enough: 0x300 |
    // kGate redraws step 3.
    UpdatePatternSwitches(id >> 8);
  } else if (p >= kFirstTone && p < kFirstTone + kTones) {
    // A changed cell makes its step the current one, so the slider and the step parameters follow
    // the cell being edited.
    ChangedStep((id >> 8) & 0xFF);
  }
}

// Not limited to the pattern section: the reinitialisation of any section refreshes the whole
// page.
void GlobalArpeggioPatternLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  GlobalPageLayerBase::OnIdleSectionReinitialized(section);
  OnChangeSelectedArpPattern();
  // After the pattern's controls are synchronised, which enables the A/B
  // switch by its descriptor whatever the sound mode.
  PlaceSoundModeSwitches();
}

// Takes the A/B switch and the Latch box out of sight or brings them back, each by its own test.
// Both targets are reckoned from the stored home, not from where the control is, so repeated calls
// don't add up: a home at 119, 34 gives 1119, 1034 every time.
void GlobalArpeggioPatternLayer::PlaceSoundModeSwitches() {
  Z52407::ISection* patterns = mSynth ? mSynth->GetArpPatterns() : nullptr;
  SParamDesc desc{};
  if (patterns && patterns->GetParamDesc(kArpSelect, &desc) && mArpSelectSwitch && mArpSelectLabel) {
    // A range of a single value leaves nothing to choose, so the switch goes away together with
    // its label.
    if (desc.min == desc.max) {
      mArpSelectLabel->Hide(true);
      mArpSelectSwitch->Move(mArpSelectHome.x + kOutOfSight, mArpSelectHome.y + kOutOfSight, true);
      mArpSelectSwitch->Disable(true);
    } else {
      mArpSelectLabel->Show(true);
      mArpSelectSwitch->Enable(true);
      mArpSelectSwitch->Move(mArpSelectHome.x, mArpSelectHome.y, true);
    }
  }
  if (mSynth && mLatchLabel && mLatchCheck) {
    if (mSynth->GetSoundMode() == eModeProgPlay) {
      // Unlike the A/B label, this one stays in its place and is only disabled.
      mLatchLabel->Disable(true);
      mLatchCheck->Move(mLatchHome.x + kOutOfSight, mLatchHome.y + kOutOfSight, true);
    } else {
      mLatchLabel->Enable(true);
      mLatchCheck->Move(mLatchHome.x, mLatchHome.y, true);
      mLatchCheck->Enable(true);
      mLatchCheck->Show(true);
    }
  }
}

void GlobalArpeggioPatternLayer::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                              const Z52407::SSoundIndex& sound) {
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
  if (Z52407::IGlobalArraySection* patterns = mSynth ? mSynth->GetArpPatterns() : nullptr) {
    // Selects the index that is selected already, so the choice of pattern stays the same
    // whichever mode or sound the notice names.
    patterns->Select(patterns->GetSelection().index, 0);
  }
}

// Doesn't call the base class, so whatever that does on a double click is left out for all
// controls of this page.
bool GlobalArpeggioPatternLayer::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }

// Adds to the end and keeps what the caller has put in the list. The order here is the order of
// the entries: the pattern itself, load and save, import and export, step edits, then transfers.
void GlobalArpeggioPatternLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(),
               {MenuItemInfo::kMenuItemInfo_WriteArpeggioPattern, MenuItemInfo::kMenuItemInfo_RenameArpeggioPattern,
                MenuItemInfo::kMenuItemInfo_CopyArpeggioPattern, MenuItemInfo::kMenuItemInfo_Separator,
                MenuItemInfo::kMenuItemInfo_Load, MenuItemInfo::kMenuItemInfo_Save,
                MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_Import,
                MenuItemInfo::kMenuItemInfo_Export, MenuItemInfo::kMenuItemInfo_Separator,
                MenuItemInfo::kMenuItemInfo_ArpEditInitializeSteps, MenuItemInfo::kMenuItemInfo_ArpEditCopyStep,
                MenuItemInfo::kMenuItemInfo_ArpEditDeleteStep, MenuItemInfo::kMenuItemInfo_ArpEditInsertStep,
                MenuItemInfo::kMenuItemInfo_ArpEditRotateStep, MenuItemInfo::kMenuItemInfo_Separator,
                MenuItemInfo::kMenuItemInfo_ReceiveAll, MenuItemInfo::kMenuItemInfo_TransmitAll,
                MenuItemInfo::kMenuItemInfo_ReceiveArpeggioPattern, MenuItemInfo::kMenuItemInfo_TransmitArpeggioPattern,
                MenuItemInfo::kMenuItemInfo_ReceiveCurArpeggioPattern,
                MenuItemInfo::kMenuItemInfo_TransmitCurArpeggioPattern});
}

/*
 * Lays out the arpeggiator and knob assignment controls once for both modes and leaves the
 * parameter numbers to the derived classes. CreateSetupControls walks down the page group by
 * group, asking the virtual GetParamId for the id of each parameter control. The two GetParamId
 * versions answer for the track and knob types themselves and pass the rest to ArpParamId with
 * their mode's record base. Heights and columns derive from the two background images, so they
 * must load before anything is placed. MultiCommonLayer also registers for its section's events on
 * creation and gives that up on destruction.
 */
#include "editor/pages/modes/CombiMultiCommonLayer.h"

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/modes/PageGroups.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"

#include <string>

using namespace PageGroups;

namespace {

// Kinds of label: ordinary, group title, box heading.
constexpr int kLabel = 0, kTitle = 1, kHeading = 2;

// A control of an arpeggiator's boxes and the label before it.
struct SArpRow {
  const char* label;
  // Positions are relative to the control's group, which is what lets one table serve arpeggiators
  // A and B.
  int labelX, labelY, labelWidth;
  // An EType value with two uses: it selects the class of control to create, and GetParamId turns
  // it into the parameter id.
  int type;
  int x, y;
};

}  // namespace

// MultiCommonLayer does not come through here: it repeats the first call and then goes to
// CTabPageLayer::OnCreate, so a step added here does not reach the SEQ page.
bool CombiMultiCommonLayer::OnCreate() {
  CreateSetupControls();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiCommonLayer::CreateSetupControls() {
  CHfcBmp* header = Image("Container_Horizontal_1");
  CHfcBmp* base = Image("Container_Base");
  // Without both images there are no sizes to lay out with. The page then stays empty, but its
  // creation still goes on.
  if (!header || !base) return;
  const int w1 = header->GetWidth(), h1 = header->GetHeight(), w2 = base->GetWidth();

  // A label; in its group unless it belongs to the page alone.
  const auto label = [this](XEControlCreater& creater, XEControlContainer* group, int x, int y, const std::string& text,
                            int width, int kind) {
    // A label stands for no parameter, hence the -1 in place of an id.
    Place(this, creater.CreateLabel(x, y, text, width, 13, kind, 0, 1, -1), false, group, -1);
  };
  // A control of a parameter, in its group.
  const auto param = [this](CHfcControl* control, XEControlContainer* group, int type, int index) {
    // The id is worked out here a second time, so type and index must be the same pair that was
    // given to the creater call.
    Place(this, control, true, group, GetParamId(type, 0, index));
  };

  XEControlContainer* group = AddGroup(this, header, 9, 5, w1, h1, -1);
  XEControlCreater creater = CreaterOf(group);
  label(creater, group, 5, 5, "Arpeggiator Assign", 150, kTitle);

  group = AddGroup(this, base, 9, h1 + 5, w1, 67, -1);
  creater = CreaterOf(group);
  label(creater, group, 10, 33, "Arpeggiator Run", 80, kLabel);
  label(creater, group, 135, 33, "A", 70, kLabel);
  param(creater.CreateCheckBox(115, 33, GetParamId(kArpRun, 0, 0), 0), group, kArpRun, 0);
  label(creater, group, 185, 33, "B", 70, kLabel);
  param(creater.CreateCheckBox(165, 33, GetParamId(kArpRun, 0, 1), 0), group, kArpRun, 1);

  for (int t = 0; t < kNumTracks; ++t) {
    // Sixteen columns share the header's width by integer division: with a width of 800 the step
    // is 51, so the groups start at 10, 61 and so on up to 775.
    group = AddGroup(this, base, 10 + t * (w1 / 16 + 1), h1 + 14, 13, 16, -1);
    creater = CreaterOf(group);
    CreateTrackNumbers(&creater, group, t, 0, 2);
    // A column clear of the 13-pixel track light, whose edge the list's
    // frame would otherwise touch.
    param(creater.CreateDropdownList(14, 0, 9, GetParamId(kArpAssign, 0, t)), group, kArpAssign, t);
  }

  // One row for each setting of an arpeggiator. The Pattern selector lies below its label, the
  // check boxes lie left of theirs, and the others stand to the right on the label's line.
  static constexpr SArpRow kSettings[] = {
      {"Pattern", 10, 22, 80, kPattern, 22, 40},     {"Resolution", 10, 58, 80, kResolution, 80, 58},
      {"Octave", 10, 76, 80, kOctave, 80, 76},       {"Gate", 10, 94, 80, kGate, 80, 94},
      {"Velocity", 10, 112, 80, kVelocity, 80, 112}, {"Swing", 10, 130, 80, kSwing, 80, 130},
      {"Sort", 26, 166, 70, kSort, 10, 166},         {"Key Sync", 106, 166, 70, kKeySync, 90, 166},
      {"Latch", 26, 184, 70, kLatch, 10, 184},       {"Keyboard", 106, 184, 70, kKeyboard, 90, 184},
  };
  static constexpr SArpRow kScanZone[] = {
      {"Top Key", 10, 22, 70, kTopKey, 125, 22},
      {"Bottom Key", 10, 40, 70, kBottomKey, 125, 40},
      {"Top Velocity", 10, 76, 70, kTopVelocity, 125, 76},
      {"Bottom Velocity", 10, 94, 70, kBottomVelocity, 125, 94},
  };
  for (int a = 0; a < 2; ++a) {
    // B is one pixel wider than A, so that for an even width it ends level with the full-width
    // header above. With 800, A covers 9 to 407 and B covers 410 to 809.
    group = AddGroup(this, header, 9 + a * (w1 / 2 + 1), h1 + 76, w1 / 2 - 2 + a, h1, -1);
    creater = CreaterOf(group);
    // Adding a to 'A' yields an int; the cast makes it a character again, so the titles end in A
    // and B.
    label(creater, group, 5, 5, std::string("Arpeggiator ") + static_cast<char>('A' + a), 150, kTitle);

    // Starts exactly where the title bar above ends, at h1 + 76 plus its height h1.
    group = AddGroup(this, base, 9 + a * (w1 / 2 + 1), 2 * h1 + 76, w2 / 4 + a, 208, -1);
    creater = CreaterOf(group);
    label(creater, nullptr, 10, 4, "Setup", 80, kHeading);
    for (const SArpRow& row : kSettings) {
      label(creater, group, row.labelX, row.labelY, row.label, row.labelWidth, kLabel);
      const int id = GetParamId(row.type, 0, a);
      CHfcControl* control = nullptr;
      // The default branch serves the four switches: Sort, Key Sync, Latch and Keyboard. A new
      // type in kSettings becomes a check box unless it gets a case of its own.
      switch (row.type) {
        case kPattern: control = creater.CreateSoundSelector(row.x, row.y, 9, 8, id, 0); break;
        case kResolution: control = creater.CreateSoundSelector(row.x, row.y, 9, 13, id, 0); break;
        case kOctave: control = creater.CreateDropdownList(row.x, row.y, 6, id); break;
        case kGate:
        case kVelocity: control = creater.CreateTextEdit(row.x, row.y, 40, 13, id, false); break;
        case kSwing: control = creater.CreateHorizontalValueBar(row.x, row.y, 0, 100, 0, id, false); break;
        default: control = creater.CreateCheckBox(row.x, row.y, id, 0); break;
      }
      param(control, group, row.type, a);
    }

    // The step of w1 / 2 + 2 is one pixel more than the Setup box's step, because B's Setup box is
    // one pixel wider. That keeps a one-pixel gap between the two boxes for both arpeggiators.
    group = AddGroup(this, base, w2 / 4 + 10 + a * (w1 / 2 + 2), 2 * h1 + 76, w2 / 4 - 2, 208, -1);
    creater = CreaterOf(group);
    label(creater, nullptr, 10, 4, "Scan Zone", 100, kHeading);
    for (const SArpRow& row : kScanZone) {
      label(creater, group, row.labelX, row.labelY, row.label, row.labelWidth, kLabel);
      param(creater.CreateTextEdit(row.x, row.y, 40, 13, GetParamId(row.type, 0, a), false), group, row.type, a);
    }
  }

  // The boxes above end at 2 * h1 + 76 + 208, that is 2 * h1 + 284, which leaves three pixels
  // before this header.
  group = AddGroup(this, header, 9, 2 * h1 + 287, w1, h1, -1);
  creater = CreaterOf(group);
  label(creater, group, 5, 5, "Realtime Control Knob Assign", 200, kTitle);
  group = AddGroup(this, base, 9, 3 * h1 + 287, w1, 46, -1);
  creater = CreaterOf(group);
  for (int k = 0; k < 4; ++k) {
    const int x = 60 + k * (w1 / 4);
    label(creater, group, x - 50, 10, "Knob " + std::to_string(k + 1) + "-B", 80, kLabel);
    // The knob number goes in twice, as part of the type and as the index, because the modes read
    // it differently: the Combination uses the type alone, the SEQ uses the index for knob 1 and
    // the type for the others.
    param(creater.CreateSoundSelector(x, 10, 9, 5, GetParamId(kKnobB + k, 0, k), 0), group, kKnobB + k, k);
  }
}

// Records of the two arpeggiators lie 256 ids apart. Octave (type 4) of arpeggiator B with base
// 0x300 gives 0x300 + 2 + 0x100 = 0x402. The table is needed because the types do not follow the
// record's order: Run comes first as a type but has offset 0xA, and Key Sync and Latch are
// swapped.
int CombiMultiCommonLayer::ArpParamId(int arpBase, int type, int index) {
  // Offsets within an arpeggiator's record by type 1-15.
  static constexpr int kOffsets[] = {-1, 0xA, 0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x8, 0x7, 0x9, 0xB, 0xC, 0xD, 0xE};
  // Keeps the table index within 1-15. Entry 0 is only a filler, since the callers answer
  // kArpAssign before they get here.
  if (type < kArpRun || type > kBottomVelocity) return -1;
  return arpBase + kOffsets[type] + 256 * index;
}

// ---- Combination

int CombiCommonLayer::GetParamId(int type, int, int index) {
  if (type == kArpAssign) return GetBaseId(index) + 9;
  // Knobs 1-4 get ids 0x106-0x109; the index plays no part.
  if (type >= kKnobB && type <= kKnobB + 3) return 0x106 + type - kKnobB;
  return ArpParamId(0x300, type, index);
}

void CombiCommonLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  using M = MenuItemInfo;
  // Appends, so entries already in the list stay in front.
  items.insert(items.end(),
               {M::kMenuItemInfo_WriteCombination, M::kMenuItemInfo_InitCombination, M::kMenuItemInfo_CopyArpeggiator,
                M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator,
                M::kMenuItemInfo_Import, M::kMenuItemInfo_Export, M::kMenuItemInfo_Separator,
                M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveCombi,
                M::kMenuItemInfo_TransmitCombi, M::kMenuItemInfo_ReceiveBankCombi, M::kMenuItemInfo_TransmitBankCombi,
                M::kMenuItemInfo_Receive1Combi, M::kMenuItemInfo_Transmit1Combi});
}

// ---- SEQ

int MultiCommonLayer::GetParamId(int type, int, int index) {
  if (type == kArpAssign) return GetBaseId(index) + 9;
  // Knob 1's is asked for with index 0.
  if (type == kKnobB) return index + 3;
  // Together with the line for knob 1 this gives knobs 1-4 the ids 3-6.
  if (type > kKnobB && type <= kKnobB + 3) return type - kKnobB + 3;
  return ArpParamId(0x200, type, index);
}

void MultiCommonLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  using M = MenuItemInfo;
  items.insert(items.end(),
               {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_Separator, M::kMenuItemInfo_CopyFromSong,
                M::kMenuItemInfo_GMInitialize, M::kMenuItemInfo_CopyFromCombi, M::kMenuItemInfo_CopyArpeggiator,
                M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator,
                M::kMenuItemInfo_Import, M::kMenuItemInfo_Export, M::kMenuItemInfo_Separator,
                M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveMulti,
                M::kMenuItemInfo_TransmitMulti, M::kMenuItemInfo_Receive1Multi, M::kMenuItemInfo_Transmit1Multi});
}

// Goes straight to CTabPageLayer::OnCreate, past the two common bases, so whatever they do on
// creation does not happen for this page.
bool MultiCommonLayer::OnCreate() {
  CreateSetupControls();
  if (GetTargetMode() == eModeMulti) AdviseMultiSection();
  return CTabPageLayer::OnCreate();
}

bool MultiCommonLayer::OnDestroy() {
  // Runs in any mode, unlike the registration in OnCreate, and before the page itself is taken
  // down.
  UnadviseMultiSection();
  return CTabPageLayer::OnDestroy();
}

// Calls the event handler's version by name and so skips the classes in between.
// UpdateControlStatus has an empty body in this class, as the page does not mark the current
// track.
void MultiCommonLayer::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XERemoteSynthEventHandler::OnSectionParamChanged(section, id);
  UpdateControlStatus();
}

void MultiCommonLayer::OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  UpdateControlStatus();
}

void MultiCommonLayer::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth, const Z52407::SSoundIndex& sound) {
  UpdateControlStatus();
  XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(synth, sound);
}

void MultiCommonLayer::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                    const Z52407::SSoundIndex& sound) {
  UpdateControlStatus();
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
}

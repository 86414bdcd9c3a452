/*
 * Builds a page of program parameters on which either end of a key zone can be set as a number, as
 * text or on a bar. These edits meet in ApplyKeyValueChange, which compares the new key with the
 * zone's stored other end before writing it to the program edit buffer. In the other direction,
 * OnPostSynchronizeControlWithParam reads a stored key and moves the matching bar in mZoneBars.
 * The bars are therefore made before the key fields, and the OSC2 zone is switched on or off once
 * its controls exist.
 */
#include "editor/pages/program/ProgBasicLayer.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/TypedNumber.h"
#include "gui/HfcBmp.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/StringConverter.h"
#include "model/SParamDesc.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kTextEditWidth = 40;
constexpr int kTopKeyOffset = 90;  // a zone's top key field lies right of its bottom one
// Page coordinates, unlike the control positions, which count from their group's corner. The Key
// Zone group lies at (278, 25), so its bars start at x 280 and at y 78, 84 and 90. The picture
// begins just below the last one and has to move with the group.
constexpr int kKeyboardX = 279, kKeyboardY = 97;
// The Key Zone box runs from x 278 to the page's right edge at 806.
constexpr int kKeyZoneWidth = 528;

// The zone whose bottom (or top) key the id is; -1 when none.
int ZoneOf(const int (&ids)[ProgBasicLayer::kZoneCount], int id) {
  const auto* at = std::find(std::begin(ids), std::end(ids), id);
  return at == std::end(ids) ? -1 : static_cast<int>(at - std::begin(ids));
}

// True for the six ids in the two tables, which are the parameters that must be written through
// ApplyKeyValueChange.
bool IsKeyId(int id) {
  return ZoneOf(ProgBasicLayer::kBottomKeyIds, id) != -1 || ZoneOf(ProgBasicLayer::kTopKeyIds, id) != -1;
}

}  // namespace

ProgBasicLayer::ProgBasicLayer(Z52407::IRemoteSynth* synth) : ProgEditLayer(synth) {}

bool ProgBasicLayer::OnCreate() {
  CreateControls();
  // Has to run before CreateKeyZoneControls, which stores the bars here. Run after it, this would
  // drop them and GetZoneBar would return null for each zone.
  std::fill(std::begin(mZoneBars), std::end(mZoneBars), nullptr);
  CreateKeyZoneControls();
  CreateSublevelTab();
  // Comes after the controls are made, because EnableIfPresent passes over an id that has no
  // control yet.
  UpdateControlStatus();
  return ProgEditLayer::OnCreate();
}

void ProgBasicLayer::CreateControls() {
  const int h = HeaderHeight();
  static constexpr struct {
    const char* caption;
    int x, y, width;
  } kHeaders[] = {
      {"OSC Mode", 6, 5, 94},
      {"Scale", 103, 5, 169},
      {"Half-Damper Control", 103, 81, 169},
      {"Key Zone", 275, 5, kKeyZoneWidth},
  };
  // The shift of 3 puts a strip at the left edge of the group under it: 6 + 3 = 9, 103 + 3 = 106
  // and 275 + 3 = 278. The title starts 5 inside the strip, so a label 5 narrower ends at the
  // strip's right edge.
  for (const auto& header : kHeaders) AddHeader(header.x + 3, header.y, header.width, header.caption, header.width - 5);

  XEControlCreater creater;
  XEControlContainer* group = AddGroup(9, h + 5, 94, 101, kBodyImage, &creater);
  AddPageControl(creater.CreateSlideSwitch(11, 6, "Switch_OscillatorMode", 3, kOSCModeId), group, kOSCModeId);

  // The height makes up for the header picture's: the body starts at h + 5 and is 73 - h high, so
  // it ends at y 78 for any h, 3 above the next header at 81.
  group = AddGroup(106, h + 5, 169, 73 - h, kBodyImage, &creater);
  static constexpr struct {
    const char* label;
    int y, style, id;
  } kScaleRows[] = {{"Type", 4, 2, 0xF}, {"Key", 20, 6, 0x10}, {"Random", 36, 6, 0x11}};
  for (const auto& row : kScaleRows) {
    CHfcControl* list = AddPageControl(creater.CreateDropdownList(49, row.y, row.style, row.id), group, row.id);
    // The label takes the height of its list, so that its centred text lines up with it; 13 stands
    // in when no list was made.
    const int height = list ? list->mRect.bottom - list->mRect.top : 13;
    AddPageControl(creater.CreateLabel(7, row.y, row.label, 40, height, 0, 0, 1, -1), group, -1);
  }

  group = AddGroup(106, h + 81, 169, 25, kBodyImage, &creater);
  AddPageControl(creater.CreateCheckBox(7, 6, 0xC, 0), group, 0xC, true);
  AddPageControl(creater.CreateLabel(25, 6, "Enable Half-Damper", 120, 13, 0, 0, 1, -1), group, -1);
}

void ProgBasicLayer::CreateKeyZoneControls() {
  XEControlCreater creater;
  XEControlContainer* group = AddGroup(278, 25, kKeyZoneWidth, 101, kBodyImage, &creater);
  // The bars are bound to no parameter (-1) and follow the key fields through
  // OnPostSynchronizeControlWithParam instead. Their ids carry the zone index in the low four
  // bits, which is how a report from a bar finds its zone.
  for (int i = 0; i < kZoneCount; ++i) {
    mZoneBars[i] = static_cast<Z63ZoneSlopeBar*>(
        AddPageControl(creater.CreateZoneSlopeBar(2, 53 + 6 * i, kZoneBarId + i, 525), group, -1));
  }
  static constexpr struct {
    const char* text;
    int x;
  } kHeadings[] = {{"Bottom Key", 57}, {"Top Key", 147}, {"Bottom Key", 307}, {"Top Key", 397}};
  for (const auto& heading : kHeadings) {
    AddPageControl(creater.CreateLabel(heading.x, 6, heading.text, 60, 13, 0, 0, 0, -1), group, -1);
  }
  AddPageControl(creater.CreateCheckBox(257, 20, 0x1, 0), group, 0x1, true);
  static constexpr struct {
    const char* label;
    int labelX, labelY;
    int fieldX, fieldY;
  } kRows[kZoneCount] = {{"OSC1", 9, 22, 57, 20}, {"OSC2", 9, 37, 57, 35}, {"Hold", 274, 22, 307, 20}};
  // The fields stand under the headings above: bottom keys at x 57 and 307, top keys 90 further
  // right at 147 and 397. A change of kTopKeyOffset has to move the "Top Key" headings too.
  for (int i = 0; i < kZoneCount; ++i) {
    const auto& row = kRows[i];
    AddPageControl(creater.CreateLabel(row.labelX, row.labelY, row.label, 50, 13, 0, 0, 0, -1), group, -1);
    AddPageControl(creater.CreateTextEdit(row.fieldX, row.fieldY, kTextEditWidth, 13, kBottomKeyIds[i], false), group,
                   kBottomKeyIds[i]);
    AddPageControl(creater.CreateTextEdit(row.fieldX + kTopKeyOffset, row.fieldY, kTextEditWidth, 13,
                                          kTopKeyIds[i], false),
                   group, kTopKeyIds[i]);
  }
  // The bars show the stored zones once every key field is bound.
  SynchronizeAllControlWithParam(GetParamSection(GetTargetMode(), 0x13), true);
}

void ProgBasicLayer::CreateSublevelTab() {
  // The order matters: the third entry is at index 2, the value of kArpeggiatorTab that
  // GetMenuItemInfoList compares with the active tab.
  static constexpr SFormPage kPages[] = {{1024, eModeProgEdit}, {1041, eModeProgPlay}, {1042, eModeProgPlay}};
  CreateFormSublevelTab("Tab_Low_Prog_Basic", kPages);
}

void ProgBasicLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* keyboard = resources ? resources->LoadImage("Image_Keyboard") : nullptr;
  if (!keyboard || !context) return;
  context->CopyBmp(kKeyboardX, kKeyboardY, keyboard->GetWidth(), keyboard->GetHeight(), keyboard, 0, 0);
}

void ProgBasicLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  // Keys leave here before the base handler, so that the value written is the one held at the
  // zone's other end.
  if (IsKeyId(control->mId)) {
    ApplyKeyValueChange(control->mId, value);
    return;
  }
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
  // The mode changes what the whole page shows.
  if (control->mId == kOSCModeId) mNeedRefresh = true;
}

void ProgBasicLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || !data) return;
  // The mask drops the low four bits: 0x40001 gives kZoneBarId and zone 1. Indices 3 to 15 pass
  // the mask but have no zone, so they are refused before the tables are read.
  if ((control->mId & 0xFFFF0) == kZoneBarId) {
    const int zone = control->mId & 0xF;
    if (zone >= kZoneCount) return;
    const auto* report = static_cast<const tagZoneSlopeValue*>(data);
    if (report->kind == Z63ZoneSlopeBar::kZoneMax) ApplyKeyValueChange(kTopKeyIds[zone], report->value);
    if (report->kind == Z63ZoneSlopeBar::kZoneMin) ApplyKeyValueChange(kBottomKeyIds[zone], report->value);
    return;
  }
  if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    if (!IsKeyId(field->mId)) return;
    const char* text = static_cast<const char*>(data);
    int value = 0;
    SParamDesc desc{};
    // Three readings are tried in turn: a number accepted for the range 1 to 127, then the
    // parameter's own converter, then, without a converter, the plain number or zero.
    if (const auto typed = TypedNumberInRange(text, 1, 127, false)) {
      value = *typed;
    } else if (GetParamDesc(&desc, GetTargetMode(), field->mId) && desc.converter) {
      value = desc.converter->Parse(text);
    } else {
      value = TypedNumberOrZero(text);
    }
    ApplyKeyValueChange(field->mId, value);
    // A key held at the zone's other end stores the value the field had.
    SynchronizeControlWithParam(field, false);
    return;
  }
  XESynthLayer::OnHfcCtrlPtrValueChanged(control, data);
}

// With a zone stored as 48 to 60, a bottom key of 70 is written as 60 and a top key of 40 as 48.
// Equal ends are allowed and leave a zone of one key. The limit is the stored value, not what the
// other field shows.
void ProgBasicLayer::ApplyKeyValueChange(int id, int value) {
  int result = 0;
  if (const int zone = ZoneOf(kBottomKeyIds, id); zone != -1) {
    result = std::min(value, GetParamValue(eModeProgEdit, kTopKeyIds[zone]));
  } else if (const int top = ZoneOf(kTopKeyIds, id); top != -1) {
    result = std::max(value, GetParamValue(eModeProgEdit, kBottomKeyIds[top]));
  } else {
    return;
  }
  PutParamValue(eModeProgEdit, id, result);
}

void ProgBasicLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z52407::ISection*, int id) {
  const int bottom = ZoneOf(kBottomKeyIds, id);
  const int top = ZoneOf(kTopKeyIds, id);
  // The id tables share no id, so at most one index is set. For an id that is no key both are -1,
  // and GetZoneBar(-1) returns null, which ends the call.
  Z63ZoneSlopeBar* bar = GetZoneBar(bottom != -1 ? bottom : top);
  if (!bar) return;
  const int value = GetParamValue(eModeProgEdit, id);
  // A negative value means that no key could be read, so the bar stays where it is.
  if (value < 0) return;
  if (bottom != -1) {
    bar->SetParamSlopeMin(value, true);
    bar->SetParamZoneMin(value, true);
  } else {
    bar->SetParamSlopeMax(value, true);
    bar->SetParamZoneMax(value, true);
  }
}

Z63ZoneSlopeBar* ProgBasicLayer::GetZoneBar(int index) const {
  return index >= 0 && index < kZoneCount ? mZoneBars[index] : nullptr;
}

void ProgBasicLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  items.insert(items.end(), {MenuItemInfo::kMenuItemInfo_WriteProgram, MenuItemInfo::kMenuItemInfo_CopyOscillator,
                             MenuItemInfo::kMenuItemInfo_SwapOscillator});
  // The tab strip is null when it could not be made, and the menu then goes without the
  // arpeggiator item.
  if (mSublevelTab && mSublevelTab->GetActiveIndex() == kArpeggiatorTab) {
    items.push_back(MenuItemInfo::kMenuItemInfo_CopyArpeggiator);
  }
  AppendMenuTail(items);
}

void ProgBasicLayer::UpdateControlStatus() { UpdateOSCModeSelector(); }

void ProgBasicLayer::UpdateOSCModeSelector() {
  // Single, Drums and an unreadable mode (-1) all disable the three OSC2 controls. The other two
  // zones are left alone.
  const bool doubleMode = GetOSCMode() == kDouble;
  for (int id : {kTopKeyIds[1], kBottomKeyIds[1], kZoneBarId + 1}) EnableIfPresent(id, doubleMode);
}

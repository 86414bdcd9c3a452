/*
 * Shows and edits each timbre's key and velocity zone, as fields and as bars with slopes. Edits of
 * the fields, lists and bars meet in ApplyValueChange, which reads the zone's four parameters,
 * lets zonerules work out a permitted value and writes that one parameter. The bars are set from
 * the parameters in OnPostSynchronizeControlWithParam, not directly from an edit. An incoming note
 * fills the field being edited. In a parameter id the second byte selects the timbre and the low
 * byte the value, an arrangement the handlers rely on.
 */
#include "editor/pages/modes/CombiMultiKeyVelZoneLayer.h"

#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/Z63ZoneSlopeBar.h"
#include "editor/pages/modes/ModesPageGroups.h"
#include "editor/pages/modes/ModesPageMenus.h"
#include "editor/pages/program/FXPagePanels.h"
#include "editor/pages/modes/ZoneRules.h"
#include "editor/shell/TypedNumber.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/ISection.h"
#include "model/StringConverter.h"

#include <string>

namespace {

constexpr int kTimbreColumns = 45;
// Where a zone row's first field lies in its row.
constexpr int kFirstFieldX = 81;
// Four rows take 72 pixels, which is why the bar groups start at 98 and 289, below rows that start
// at 26 and 217.
constexpr int kRowHeight = 18;
// Sixteen bars take 80 pixels. From 102 and 293 they reach 182 and 373, where the keyboard and
// velocity pictures are drawn, so a new step means moving those too.
constexpr int kBarStep = 5;
// Shared by the bars and the pictures under them, so that a bar's ends line up with the scale.
constexpr int kBarX = 55;
// Clears the two lowest bits of the low byte, so the four neighbouring offsets of one zone all
// compare equal to the first. This works only while kTopKey and kTopVelocity are multiples of
// four.
constexpr int kZoneOffsetMask = 0xFC;
// Velocity 0 in a note-on means a release, so velocity zones begin at 1 while key zones begin at
// 0.
constexpr int kVelocityMinimum = 1;

// The low four bits are the MIDI channel, so a note-on of any channel matches, 0x90 to 0x9F.
bool IsNoteOn(unsigned char status) { return (status & 0xF0) == 0x90; }

// Adds a control of the page to a group's list when a group is given.
template <class TControl>
TControl* Place(CombiMultiKeyVelZoneLayer* page, TControl* control, XEControlContainer* group, bool listened) {
  // Null passes through, so callers can create and place in one expression and test the result
  // once.
  if (!control) return nullptr;
  page->AddControl(control, false);
  // Only controls whose edits the page must hear get it as listener; labels do not.
  if (listened) control->mListener = page;
  control->Show(false);
  if (group) group->AddControl(control);
  return control;
}

}  // namespace

CombiMultiKeyVelZoneLayer::CombiMultiKeyVelZoneLayer(Z52407::IRemoteSynth* synth, eMode mode,
                                                     bool useTrackShiftLists)
    : CombiMultiLayerBase(synth, mode, useTrackShiftLists) {}

bool CombiMultiKeyVelZoneLayer::Create(CHfcWindow* window) { return CreateOnMainTabBackground(this, window); }

// ---- building

bool CombiMultiKeyVelZoneLayer::OnCreate() {
  // Must come before the fields are made: CreateZoneRows synchronizes each field while no bar
  // exists yet, and the handler that moves the bars relies on null to skip them.
  mKeyZoneBars.fill(nullptr);
  mVelZoneBars.fill(nullptr);
  CreateKeyZoneControls();
  CreateVelocityZoneControls();
  // The bars exist only now: they take their limits from the fields' parameters.
  SynchronizeAllControlWithParam(nullptr, true);
  // Registered only after the controls exist, and undone in OnDestroy.
  if (mSynth) mSynth->AdviseMIDISink(this);
  return CombiMultiLayerBase::OnCreate();
}

bool CombiMultiKeyVelZoneLayer::OnDestroy() {
  // Done before the base takes the page down, so that no MIDI event arrives at a page being
  // dismantled.
  if (mSynth) mSynth->UnadviseMIDISink(this);
  return CombiMultiLayerBase::OnDestroy();
}

void CombiMultiKeyVelZoneLayer::CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* group, int t) {
  // The inset is subtracted before halving to centre the light: in a header 44 wide, an inset of
  // 13 puts it at 15.
  const int inset = GetTargetMode() == eModeMulti ? 16 : 13;
  CPVQCtrlFlash* light = creater->CreateMIDIIndicator((group->mWidth - inset) / 2, 4, t, -1, false);
  if (!Place(this, light, group, true)) return;
  mTrackIndicators.push_back(light);
}

// Expects four labels and four offsets in matching order, the two limits before the two slopes,
// because the row number decides the kind of control: rows 0 and 1 get text fields, rows 2 and 3
// get lists.
void CombiMultiKeyVelZoneLayer::CreateZoneRows(int top, const char* const* labels, const int* offsets, bool frame) {
  for (int r = 0; r < 4; ++r) {
    XEControlContainer* row =
        modespages::AddGroup(this, "Container_HorizontalBar", 9, top + kRowHeight * r, 0, 0, frame);
    XEControlCreater creater = modespages::GroupCreater(*row);
    // The label ends where the row's first field starts, not under it.
    Place(this, creater.CreateLabel(8, 2, labels[r], kFirstFieldX - 8, 13, 0, 0, 1, -1), row, false);
    for (int t = 0; t < GetNumTracks(); ++t) {
      // The row starts at 9, so the first field is at 90 on the page, two pixels inside its timbre
      // header at 88; both advance by the same column width.
      const int x = kFirstFieldX + kTimbreColumns * t;
      const int id = GetParamIdBase(t) + offsets[r];
      CHfcControl* control = r < 2 ? static_cast<CHfcControl*>(creater.CreateTextEdit(x, 2, 40, 13, id, false))
                                   : creater.CreateDropdownList(x, 2, 7, id);
      // No group is given, so the field is added to the page but not to the row's list. A field
      // that could not be made is skipped and the other timbres go on.
      if (!Place(this, control, nullptr, true)) continue;
      // The link comes first, since synchronizing fetches the value of the linked parameter.
      LinkControlWithParam(control, GetTargetMode(), id);
      XESynthLayer::SynchronizeControlWithParam(control, true);
    }
  }
}

void CombiMultiKeyVelZoneLayer::CreateZoneBars(int groupTop, int groupHeight, const char* name, int nameY,
                                               int barTop, int barId, int minimum,
                                               std::array<Z63ZoneSlopeBar*, 16>& bars) {
  XEControlContainer* graph = modespages::AddGroup(this, "Container_Base", 9, groupTop, 0, groupHeight, false);
  XEControlCreater creater = modespages::GroupCreater(*graph);
  Place(this, creater.CreateLabel(0, nameY, name, 46, 13, 2, 1, 1, -1), graph, false);
  Place(this, creater.CreateLabel(0, nameY + 16, "Zone", 46, 13, 2, 1, 1, -1), graph, false);
  // The bars are placed in page coordinates over the page's own background, unlike the two labels,
  // which are made relative to the group.
  XEControlCreater pageCreater;
  pageCreater.mBackBmp = mBackBmp;
  for (int t = 0; t < GetNumTracks(); ++t) {
    // The timbre number goes into the low byte of the bar's id, above which barId marks the kind.
    // OnHfcCtrlPtrValueChanged takes the two apart again.
    Z63ZoneSlopeBar* bar = Place(this, pageCreater.CreateZoneSlopeBar(kBarX, barTop + kBarStep * t, barId + t, 0),
                                 nullptr, true);
    // The timbre's entry in bars stays null, which the synchronizing handler checks for.
    if (!bar) continue;
    bar->SetMinIntValue(minimum, false);
    bar->SetMaxIntValue(127, false);
    bars[t] = bar;
  }
}

void CombiMultiKeyVelZoneLayer::CreateKeyZoneControls() {
  const bool frame = GetTargetMode() == eModeMulti;
  // The timbre headers are the page's first groups: group t is timbre t.
  for (int t = 0; t < GetNumTracks(); ++t) {
    XEControlContainer* header =
        modespages::AddGroup(this, "Container_KeyZone_Timbre", 88 + kTimbreColumns * t, 5, 0, 0, frame);
    AddTrackShiftList(t / kTracksPerHalf, header);
    XEControlCreater creater = modespages::GroupCreater(*header);
    CreateTimbreNumbers(&creater, header, t);
  }
  // Made after the timbre headers, although it lies to their left, because the headers have to be
  // the first groups.
  XEControlContainer* heading = modespages::AddGroup(this, "Container_Horizontal_1", 9, 5, 78, 0, false);
  XEControlCreater headingCreater = modespages::GroupCreater(*heading);
  Place(this, headingCreater.CreateLabel(5, 5, "K/V Zone", 60, 13, 1, 0, 1, -1), heading, false);

  static const char* const kLabels[] = {"Top Key", "Bottom Key", "Top Slope", "Bottom Slope"};
  // In the order of the rows on screen. The parameters themselves lie as top, top slope, bottom
  // slope, bottom, so this list must not be replaced by counting up.
  static const int kOffsets[] = {kTopKey, kBottomKey, kTopKeySlope, kBottomKeySlope};
  CreateZoneRows(26, kLabels, kOffsets, frame);
  CreateZoneBars(98, 115, "Key", 43, 102, kKeyBarId, 0, mKeyZoneBars);
}

void CombiMultiKeyVelZoneLayer::CreateVelocityZoneControls() {
  static const char* const kLabels[] = {"Top Velocity", "Bottom Velocity", "Top Slope", "Bottom Slope"};
  static const int kOffsets[] = {kTopVelocity, kBottomVelocity, kTopVelocitySlope, kBottomVelocitySlope};
  CreateZoneRows(217, kLabels, kOffsets, false);
  CreateZoneBars(289, 104, "Velocity", 37, 293, kVelocityBarId, kVelocityMinimum, mVelZoneBars);
}

void CombiMultiKeyVelZoneLayer::OnPostDrawBackground(CHfcOffscreenContext* buffer) {
  if (!buffer) return;
  const struct {
    const char* image;
    int y;
  } pictures[] = {{"Image_Keyboard_Big", 183}, {"Image_VelocityScale", 373}};
  for (const auto& p : pictures) {
    // A picture that cannot be loaded is left out and the other is still drawn.
    if (CHfcBmp* bmp = ResourceManager::LoadImageIfRunning(p.image)) {
      buffer->CopyBmp(kBarX, p.y, bmp->GetWidth(), bmp->GetHeight(), bmp, 0, 0);
    }
  }
}

// ---- keeping a zone whole

void CombiMultiKeyVelZoneLayer::ApplyValueChange(bool velocity, int id, int value, bool valueIsIndex) {
  // The control's id alone tells which of the four values is meant: its low byte less the zone's
  // first offset gives 0 top, 1 top slope, 2 bottom slope, 3 bottom. Other offsets are ignored.
  const int first = velocity ? kTopVelocity : kTopKey;
  const int row = (id & 0xFF) - first;
  if (row < 0 || row > 3) return;
  const int page = id & 0xFF00;
  const eMode mode = GetTargetMode();
  // Read before the write, so the new value is judged against the zone as it stands. The offsets
  // run +0, +3, +1, +2 because the structure takes both limits before both slopes.
  const zonerules::SZone zone{GetParamValue(mode, page + first), GetParamValue(mode, page + first + 3),
                              GetParamValue(mode, page + first + 1), GetParamValue(mode, page + first + 2)};
  // Keys and velocities have separate slope tables, so the same list index can mean different
  // widths.
  const zonerules::SlopeTable& table = velocity ? zonerules::kVelSlopeValue : zonerules::kParam2SlopeValue;
  // valueIsIndex is true for the lists and text fields and false for the bars, which report a
  // slope as a position on the scale instead of an entry in the table.
  PutParamValue(mode, id,
                zonerules::ZoneValueFor(table, zone, static_cast<zonerules::EZoneValue>(row), value, valueIsIndex));
}

void CombiMultiKeyVelZoneLayer::ApplyKeyValueChange(int id, int value, bool valueIsIndex) {
  ApplyValueChange(false, id, value, valueIsIndex);
}

void CombiMultiKeyVelZoneLayer::ApplyVelValueChange(int id, int value, bool valueIsIndex) {
  ApplyValueChange(true, id, value, valueIsIndex);
}

// ---- view to model

void CombiMultiKeyVelZoneLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  const int id = control->mId;
  // Catches all four values of a zone with one comparison; ids of other parameters fall through
  // without effect.
  if ((id & kZoneOffsetMask) == kTopVelocity) {
    ApplyVelValueChange(id, value, true);
  } else if ((id & kZoneOffsetMask) == kTopKey) {
    ApplyKeyValueChange(id, value, true);
  }
}

void CombiMultiKeyVelZoneLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control || !data) return;
  const int id = control->mId;
  const int barKind = id & 0xF0000;
  if (barKind == kKeyBarId || barKind == kVelocityBarId) {
    const bool velocity = barKind == kVelocityBarId;
    // What data points to depends on the sender: a bar sends this structure, a text field sends
    // characters. The id must therefore be checked before the cast.
    const auto* report = static_cast<const tagZoneSlopeValue*>(data);
    // Zone lower, zone upper, slope lower end, slope upper start.
    static const int kKeyOffsets[] = {kBottomKey, kTopKey, kBottomKeySlope, kTopKeySlope};
    static const int kVelOffsets[] = {kBottomVelocity, kTopVelocity, kBottomVelocitySlope, kTopVelocitySlope};
    // The kind indexes the four-entry tables below, so a value outside 0-3 has to stop here.
    if (report->kind < 0 || report->kind > 3) return;
    const int offset = (velocity ? kVelOffsets : kKeyOffsets)[report->kind];
    // Turns the bar's timbre number back into a parameter id of that timbre, so that the change
    // takes the same path as one typed into a field.
    ApplyValueChange(velocity, GetParamIdBase(id & 0xFF) + offset, report->value, false);
    return;
  }
  if (dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    const int offsets = id & kZoneOffsetMask;
    if (offsets != kTopKey && offsets != kTopVelocity) return;
    const char* text = static_cast<const char*>(data);
    // A plain number of a key or velocity stands for itself; anything else,
    // a note name above all, is read by the parameter's converter.
    int value = TypedNumberOrZero(text);
    // Text such as "64" is taken as it is. A note name, and also "0", which is below the range,
    // goes to the converter; if the parameter has none, the number read above stays.
    if (!TypedNumberInRange(text, 1, 127, false)) {
      SParamDesc desc{};
      if (GetParamDesc(&desc, GetTargetMode(), id) && desc.converter) value = desc.converter->Parse(text);
    }
    ApplyValueChange(offsets == kTopVelocity, id, value, true);
    return;
  }
  XESynthLayer::OnHfcCtrlPtrValueChanged(control, data);
}

// ---- model to bars

void CombiMultiKeyVelZoneLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z52407::ISection*, int id) {
  // Takes the timbre from the id's second byte: with a base of 0x300, id 0x512 belongs to timbre
  // 2. Ids outside the sixteen timbres are dropped on the next line.
  const int t = ((id & 0xFF00) - GetParamIdBase(0)) / 256;
  if (t < 0 || t >= static_cast<int>(mKeyZoneBars.size())) return;
  const int offset = id & 0xFF;
  const bool velocity = offset >= kTopVelocity && offset <= kBottomVelocity;
  // Other parameters of a timbre have no bar to move.
  if (!velocity && (offset < kTopKey || offset > kBottomKey)) return;
  Z63ZoneSlopeBar* bar = velocity ? mVelZoneBars[t] : mKeyZoneBars[t];
  if (!bar) return;
  const int page = id & 0xFF00;
  const int first = velocity ? kTopVelocity : kTopKey;
  const zonerules::SlopeTable& table = velocity ? zonerules::kVelSlopeValue : zonerules::kParam2SlopeValue;
  const eMode mode = GetTargetMode();
  const int v = GetParamValue(mode, id);
  // A moved limit takes its slope along, while a changed slope leaves the limit where it is. Hence
  // two calls for top and bottom and one for each slope.
  switch (offset - first) {
    case zonerules::kTop:
      bar->SetParamZoneMax(v, true);
      // The upper slope is measured down from the top: a top of 100 and a width of 12 let it start
      // at 88.
      bar->SetParamSlopeMax(v - zonerules::SlopeWidth(table, GetParamValue(mode, page + first + 1)), true);
      break;
    case zonerules::kTopSlope:
      bar->SetParamSlopeMax(GetParamValue(mode, page + first) - zonerules::SlopeWidth(table, v), true);
      break;
    case zonerules::kBottomSlope:
      bar->SetParamSlopeMin(GetParamValue(mode, page + first + 3) + zonerules::SlopeWidth(table, v), true);
      break;
    case zonerules::kBottom:
      bar->SetParamZoneMin(v, true);
      // The lower slope is measured up from the bottom: a bottom of 20 and a width of 12 let it
      // end at 32.
      bar->SetParamSlopeMin(v + zonerules::SlopeWidth(table, GetParamValue(mode, page + first + 2)), true);
      break;
  }
}

// ---- notes

void CombiMultiKeyVelZoneLayer::OnNoteInput(unsigned char status, unsigned char data1, unsigned char data2) {
  // A note-on of velocity 0 is the release many instruments send: it plays nothing.
  if (!IsNoteOn(status) || data2 == 0) return;
  CHfcCtrlCharEditText* field = nullptr;
  // Takes the first text field in editing; without one the note changes nothing on the page.
  for (CHfcControl* control : GetControls()) {
    auto* text = dynamic_cast<CHfcCtrlCharEditText*>(control);
    if (text && text->IsEditing()) {
      field = text;
      break;
    }
  }
  if (!field) return;
  const SParamIdInfo bound = GetParameterIdByControl(field);
  const int offset = bound.paramId & 0xFF;
  int value = 0;
  // One note can serve either kind of field: its number goes into a key field, its velocity into a
  // velocity field. A field of any other parameter is left alone.
  if (offset == kTopKey || offset == kBottomKey) {
    value = data1;
  } else if (offset == kTopVelocity || offset == kBottomVelocity) {
    value = data2;
  } else {
    return;
  }
  SParamDesc desc{};
  if (!bound.section || !bound.section->GetParamDesc(bound.paramId, &desc)) return;
  // Writes the number the way this parameter is displayed, so a key can appear as a note name.
  std::string text = ValueText(desc, value);
  field->SetPtrValue(text.data(), false);
}

void CombiMultiKeyVelZoneLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) {
  OnNoteInput(status, data1, data2);
  CombiMultiLayerBase::OnMidiIn(status, data1, data2);
}

void CombiMultiKeyVelZoneLayer::OnRemoteSynthMIDIIn(Z52407::IRemoteSynth*, const void* bytes, uint32_t length) {
  // Notes from the synth reach a registered page even while it is hidden, so a hidden page must
  // ignore them. The length check also protects the read of the first byte.
  if (!IsVisible() || !bytes || length == 0) return;
  const auto* m = static_cast<const unsigned char*>(bytes);
  if (!IsNoteOn(m[0])) return;
  // Missing bytes count as 0. A message cut short therefore has velocity 0 and is discarded by
  // OnNoteInput as a release.
  OnNoteInput(m[0], length >= 2 ? m[1] : 0, length >= 3 ? m[2] : 0);
}

// ---- the two pages

CombiKeyVelZoneLayer::CombiKeyVelZoneLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiKeyVelZoneLayer(synth, eModeCombiPlay, false) {}

void CombiKeyVelZoneLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  modespages::AppendCombiMenuItems(items);
}

// The SEQ page asks for track shift lists; the timbre headers are handed to them in
// CreateKeyZoneControls.
MultiKeyVelZoneLayer::MultiKeyVelZoneLayer(Z52407::IRemoteSynth* synth)
    : CombiMultiKeyVelZoneLayer(synth, eModeMulti, true) {}

void MultiKeyVelZoneLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& items) {
  modespages::AppendMultiMenuItems(items);
}

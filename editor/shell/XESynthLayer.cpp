/*
 * Moves values both ways between the controls of an editor page and the parameters of the
 * instrument's sections. A binding map gives the section and parameter id for a control's ids, and
 * a use count per section decides when the layer joins or leaves that section's sinks. An edit is
 * looked up in the map and put into the section; the control is not updated there, but when a
 * queued notice is handled in the idle tick. Each route back ends in the four-argument
 * SynchronizeControlWithParam, which picks the display by the control's exact class and then
 * offers the control to the graph managers. Link a control before synchronising it, since an
 * unbound control is passed over.
 */
#include "editor/shell/XESynthLayer.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/TypedNumber.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtilsSynth.h"
#include "gui/HfcBmp.h"
#include "gui/HfcWindow.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "model/ISoundSection.h"
#include "model/StringConverter.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

using Z52407::ISection;

namespace {

template <typename T>
bool Is(const CHfcControl* control) {
  // Compares the exact dynamic class, so an object of a derived class does not match. The pointer
  // must not be null, as typeid on a dereferenced null pointer throws.
  return typeid(*control) == typeid(T);
}

bool IsSlideSwitch(const CHfcControl* control) {
  // Both classes are named because the test is exact. Their positions run opposite to the stored
  // value, so both directions mirror it with maximum minus value.
  return Is<CHfcCtrlSlideSwitch>(control) || Is<CHfcCtrlHorizontalSlideSwitch>(control);
}

// Switches report a press as their value with bit 31 set and, at the release,
// their value plain again.
bool IsPressSwitch(const CHfcControl* control) {
  return Is<CHfcCtrlSwitch>(control) || Is<CHfcCtrlTextSwitch>(control);
}

// The long text of a two-part display text.
std::string LongText(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

XESynthLayer::XESynthLayer(Z52407::IRemoteSynth* synth) : mSynth(synth) {}

XESynthLayer::~XESynthLayer() {
  // Sinks are left before anything is deleted, so no section keeps a pointer to a dying layer.
  // After OnDestroy this whole body finds empty containers and a cleared flag, and does nothing
  // more.
  LeaveEverything();
  for (XEControlContainer* container : mContainers) delete container;
  DeleteGraphManagers();
}

bool XESynthLayer::OnCreate() {
  // The flag stops a second OnCreate from advising twice, and keeps the result, so that
  // LeaveEverything takes back just an advise that was accepted.
  if (mSynth && !mAdvisedOnSynth) mAdvisedOnSynth = mSynth->AdviseSink(this);
  return true;
}

bool XESynthLayer::OnDestroy() {
  LeaveEverything();
  for (XEControlContainer* container : mContainers) delete container;
  mContainers.clear();
  DeleteGraphManagers();
  return true;
}

void XESynthLayer::LeaveEverything() {
  if (mSynth && mAdvisedOnSynth) mSynth->UnadviseSink(this);
  mAdvisedOnSynth = false;
  // Each binding gives back its own use first. What is left in mSectionUses then comes from
  // LinkWithParameter, and one UnadviseSink per section is enough whatever the count, because the
  // sink was advised once.
  UnlinkAllControlsWithParam();
  // Sections used without a control as well.
  for (const auto& [section, uses] : mSectionUses) section->UnadviseSink(this);
  mSectionUses.clear();
}

bool XESynthLayer::Show(bool redraw) {
  if (!mHiddenReinitSections.empty()) mNeedRefresh = true;
  // The controls take their current values and properties before the base class shows the layer,
  // so the page does not come up with old ones.
  SynchronizeAllControlWithParam(nullptr, true);
  return CHfcWindowLayer::Show(redraw);
}

void XESynthLayer::OnIdle(unsigned long) { ProcessEventQueue(); }

void XESynthLayer::OnEventPosted() {
  // Without a window there is no idle tick to wake.
  if (CHfcWindow* window = GetWindow()) window->WakeIdle();
}

void XESynthLayer::OnRefresh() { XELayerBase::OnRefresh(); }

// ---- sections

ISection* XESynthLayer::GetParamSection(eMode mode, int paramId) const {
  if (!mSynth) return nullptr;
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit:
    case eModeProgPlay:
    case eModeProgEdit:
    case eModeMulti: {
      Z52407::ISoundSection* sound = mSynth->GetEditBuffer(mode);
      ISection* found = nullptr;
      // In the sound modes the edit buffer is made of several sections, so the owner has to be
      // searched for by parameter id.
      if (!sound || !sound->FindSectionByPID(paramId, &found)) return nullptr;
      return found;
    }
    case eModeGlobal:
    case eModeDrumKit:
    case eModeArpPattern:
    case eModeExtControl:
    case eModeSetup: {
      ISection* section = nullptr;
      // The outer cases let exactly one of these five tests match.
      if (mode == eModeGlobal) section = mSynth->GetGlobal();
      if (mode == eModeDrumKit) section = mSynth->GetDrumKits();
      if (mode == eModeArpPattern) section = mSynth->GetArpPatterns();
      if (mode == eModeExtControl) section = mSynth->GetExtControls();
      if (mode == eModeSetup) section = mSynth->GetSetup();
      // These modes have one section each. An index of -1 means that the id does not belong to it,
      // and the caller gets null rather than a section that cannot answer.
      if (!section || section->GetIndexByParamID(paramId) == -1) return nullptr;
      return section;
    }
    default:
      return nullptr;
  }
}

bool XESynthLayer::GetParamDesc(SParamDesc* desc, eMode mode, int paramId) const {
  ISection* section = GetParamSection(mode, paramId);
  return section && section->GetParamDesc(paramId, desc);
}

int XESynthLayer::GetParamValue(eMode mode, int paramId) const {
  ISection* section = GetParamSection(mode, paramId);
  return section ? section->GetParamI(paramId) : -1;
}

std::string XESynthLayer::GetParamString(eMode mode, int paramId) const {
  ISection* section = GetParamSection(mode, paramId);
  return section ? section->GetParamS(paramId) : std::string();
}

void XESynthLayer::PutParamValue(eMode mode, int paramId, int value) const {
  // A write to an id that no section owns is dropped without a report.
  if (ISection* section = GetParamSection(mode, paramId)) section->PutParamI(paramId, value);
}

void XESynthLayer::PutParamString(eMode mode, int paramId, const std::string& text) const {
  if (ISection* section = GetParamSection(mode, paramId)) section->PutParamS(paramId, text.c_str());
}

// ---- binding

bool XESynthLayer::UseSection(ISection* section) {
  // The map creates a missing entry with the value 0, so a new section starts unadvised and its
  // first use advises it.
  int& uses = mSectionUses[section];
  if (uses++ == 0) {
    // A layer already in the section's list (advised by hand) counts as advised.
    section->AdviseSink(this);
  }
  return true;
}

void XESynthLayer::ReleaseSection(ISection* section) {
  const auto it = mSectionUses.find(section);
  if (it == mSectionUses.end()) return;
  // With two controls on one section the count goes 2, 1, 0, and the sink stays until the second
  // is unbound. Calls for a section without an entry are ignored.
  if (--it->second > 0) return;
  mSectionUses.erase(it);
  section->UnadviseSink(this);
}

void XESynthLayer::EraseBinding(int64_t key) {
  const auto it = mParamIdMap.find(key);
  if (it == mParamIdMap.end()) return;
  // The section is copied out first, because erasing the entry makes the iterator invalid.
  ISection* section = it->second.info.section;
  mParamIdMap.erase(it);
  if (section) ReleaseSection(section);
}

bool XESynthLayer::LinkControlWithParam(CHfcControl* control, eMode mode, int paramId) {
  return LinkControlWithParam(control, GetParamSection(mode, paramId), paramId);
}

bool XESynthLayer::LinkControlWithParam(CHfcControl* control, ISection* section, int paramId) {
  if (!control || !section) return false;
  // The binding is made before the list is filled. The control does not show the parameter's value
  // yet; that takes a synchronisation.
  Bind(control, section, paramId);
  SParamDesc desc{};
  if (Is<XEDropdownList>(control) && section->GetParamDesc(paramId, &desc)) {
    InitDropdownList(static_cast<XEDropdownList*>(control), &desc);
    // Remembers what the list was filled from, so that the next synchronisation can tell that the
    // same fill is not needed again.
    mJustFilled = {control, desc.converter, desc.min, desc.max};
  }
  return true;
}

void XESynthLayer::UnlinkControlWithParam(CHfcControl* control) {
  if (control) EraseBinding(XEControlKey(control));
}

void XESynthLayer::RelinkControlWithParam(CHfcControl* control, eMode mode, int paramId) {
  if (!control) return;
  ISection* section = GetParamSection(mode, paramId);
  // When no section owns the id, the old binding stays as it was. Unlike a link, this does not
  // fill a dropdown list; a later synchronisation with updateProps does.
  if (!section) return;
  Bind(control, section, paramId);
}

void XESynthLayer::Bind(const CHfcControl* control, ISection* section, int paramId) {
  // Take the new use before the old one goes, so that rebinding within one
  // section never leaves it even for a moment.
  UseSection(section);
  // The key is built from the control's ids and not from its address, so a second control with the
  // same ids replaces the binding of the first.
  const int64_t key = XEControlKey(control);
  EraseBinding(key);
  mParamIdMap[key] = {{section, paramId}, {control->mId, control->mSubId}};
}

// Takes the first entry until none is left, since EraseBinding removes the entry it is given and
// would break an iterator held over the map.
void XESynthLayer::UnlinkAllControlsWithParam() {
  while (!mParamIdMap.empty()) EraseBinding(mParamIdMap.begin()->first);
}

bool XESynthLayer::LinkWithParameter(eMode mode, int paramId) {
  return LinkWithParameter(GetParamSection(mode, paramId), paramId);
}

// The parameter id has no part here: a sink is advised on a whole section, so the layer gets
// notices for its other parameters too.
bool XESynthLayer::LinkWithParameter(ISection* section, int) {
  if (!section) return false;
  return UseSection(section);
}

// Call it once for each successful LinkWithParameter. The count is shared with the bound controls,
// so one call too many takes away a use that belongs to a control.
bool XESynthLayer::UnlinkWithParameter(ISection* section) {
  if (!section || !mSectionUses.count(section)) return false;
  ReleaseSection(section);
  return true;
}

SParamIdInfo XESynthLayer::GetParameterIdByControlId(int id, int subId) const {
  const auto it = mParamIdMap.find(XEControlKey(id, subId));
  return it == mParamIdMap.end() ? SParamIdInfo{} : it->second.info;
}

SParamIdInfo XESynthLayer::GetParameterIdByControl(const CHfcControl* control) const {
  return control ? GetParameterIdByControlId(control->mId, control->mSubId) : SParamIdInfo{};
}

void XESynthLayer::GetCtrlIdListByParamId(std::list<ControlId>& out, const SParamIdInfo& info) const {
  out.clear();
  for (const auto& [key, bound] : mParamIdMap) {
    // Section and id must both match, as different sections may use the same id. One parameter can
    // be on several controls, hence the list.
    if (bound.info == info) out.push_back(bound.control);
  }
}

// ---- groups

void XESynthLayer::AddContainer(XEControlContainer* container) {
  if (container) mContainers.push_back(container);
}

XEControlContainer* XESynthLayer::GetContainerByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(mContainers.size())) return nullptr;
  return mContainers[static_cast<size_t>(index)];
}

void XESynthLayer::SetActiveContainerIndex(int index) {
  // An index outside the list, such as -1, makes every group inactive, and GetActiveContainerIndex
  // then gives -1.
  for (size_t i = 0; i < mContainers.size(); ++i) mContainers[i]->mActive = static_cast<int>(i) == index;
  mNeedRefresh = true;
}

int XESynthLayer::GetActiveContainerIndex() const {
  for (size_t i = 0; i < mContainers.size(); ++i) {
    if (mContainers[i]->mActive) return static_cast<int>(i);
  }
  return -1;
}

// ---- view to model

void XESynthLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  if (IsPressSwitch(control)) {
    // The release repeats the value shown before the press; putting it would
    // undo the press's edit within the same tick.
    if (value >= 0) return;
    // Turns the press into a toggle: 0x80000000 carries the shown value 0 and stores 1, 0x80000001
    // carries 1 and stores 0.
    value = (value & 0x7FFFFFFF) == 0 ? 1 : 0;
  } else if (IsSlideSwitch(control)) {
    // With a maximum of 3, position 0 stores 3 and position 3 stores 0. The synchronisation uses
    // the same formula, so a stored value comes back to the same position.
    value = control->GetMaxIntValue() - value;
  }
  const SParamIdInfo bound = GetParameterIdByControl(control);
  if (bound.section && bound.paramId != -1) bound.section->PutParamI(bound.paramId, value);
}

void XESynthLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* data) {
  if (!control) return;
  const SParamIdInfo bound = GetParameterIdByControl(control);
  SParamDesc desc{};
  if (bound.section && bound.paramId != -1 && data && bound.section->GetParamDesc(bound.paramId, &desc)) {
    // The data of a bound control is read as text. A graph reports a record instead, so a graph
    // must stay unbound; its report then passes this block and goes to the managers below.
    const char* text = static_cast<const char*>(data);
    if (desc.ptype == 4) {
      bound.section->PutParamS(bound.paramId, text);
    } else {
      const IStringConverter* converter = desc.converter;
      // Wrapped in a lambda so that the text is parsed just when the range attempt below is not
      // made or gives nothing. Without a converter it is read as a plain number.
      auto parse = [&] { return converter ? converter->Parse(text) : TypedNumberOrZero(text); };
      int32_t value = 0;
      if (desc.flags & 0x100) {
        // For these parameters a typed number within the range wins over the converter, which gets
        // the text when no such number is found.
        const auto typed = TypedNumberInRange(text, desc.min, desc.max, (desc.flags & 0x200) != 0);
        value = typed ? *typed : parse();
      } else {
        value = parse();
      }
      bound.section->PutParamI(bound.paramId, value);
    }
  }
  // Runs for bound and unbound controls alike. The graph class decides which managers are asked,
  // and other controls fall through.
  OfferGraphReport(control, data);
}

void XESynthLayer::OnHfcCtrlKeyLostFocus(CHfcControl* control) {
  // A field that keeps its typing when the focus goes reports it right after
  // this: the parameter shown now would take the typed text's place.
  if (auto* field = dynamic_cast<CHfcCtrlCharEditText*>(control);
      field && field->IsEditing() && !field->mLeaveOnFocusLoss)
    return;
  // Brings the stored value back into the control. A null control may come this far, as the lookup
  // treats it as unbound.
  SynchronizeControlWithParam(control, true);
}

// ---- model to view

void XESynthLayer::SynchronizeControlWithParam(CHfcControl* control, bool updateProps) {
  const SParamIdInfo bound = GetParameterIdByControl(control);
  if (control && bound.section && bound.paramId != -1) {
    SynchronizeControlWithParam(control, bound.section, bound.paramId, updateProps);
  }
}

void XESynthLayer::SynchronizeAllControlWithParam(ISection*, bool updateProps) {
  // A synchronisation may hand on to pages that bind again; walk a copy.
  const auto bindings = mParamIdMap;
  for (const auto& [key, bound] : bindings) {
    // The bindings hold ids and no pointers, so each control is looked up anew, and one that is
    // not in the layer now is skipped.
    CHfcControl* control = GetControlById(bound.control.id, bound.control.subId);
    if (control && bound.info.section) {
      SynchronizeControlWithParam(control, bound.info.section, bound.info.paramId, updateProps);
    }
  }
}

std::string XESynthLayer::ValueText(const SParamDesc& desc, int value) {
  if (!desc.converter) return std::to_string(value);
  // A converter may return a long and a short text with a NUL between them; here the part before
  // the NUL is used.
  return LongText(desc.converter->Format(value));
}

std::string XESynthLayer::SelectorText(unsigned kind, const SParamDesc& desc, int value) const {
  std::string text = ValueText(desc, value);
  const size_t colon = text.find(':');
  // Widens the first colon alone, so "A:001" becomes "A : 001". The cases for kinds 4 to 8 return
  // a name and do not use this text.
  if (colon != std::string::npos) text.replace(colon, 1, " : ");
  switch (kind) {
    case 4:
    case 5: {
      Z52407::eBankID bank = Z52407::eBankNone;
      int32_t index = 0;
      XEUtils::Int2BankProg(value, &bank, &index, eModeProgPlay);
      // Kind 5 puts the bank and number before the program name, kind 4 gives the name alone. The
      // last argument leaves a leading star in place.
      return XEUtils::GetProgramName(mSynth, eModeProgPlay, bank, index, kind == 5, false);
    }
    case 6:
      return XEUtils::GetArpeggioPatternName(mSynth, value);
    case 7:
      return XEUtils::GetAuditionRiffName(mSynth, value);
    case 8:
      return XEUtils::GetExternalControlName(mSynth, value);
    default:
      return text;
  }
}

void XESynthLayer::ApplyKnobDisplay(CHfcControl* control, const SParamDesc& desc) {
  auto* knob = static_cast<XEKnob*>(control);
  int n = 0;
  if (desc.min < desc.max) {
    // The width is judged from two texts, those of min and of max - 1. A knob from 0 to 127
    // without a converter measures "0" and "126", so n is 3.
    n = static_cast<int>(std::max(ValueText(desc, desc.min).size(), ValueText(desc, desc.max - 1).size()));
  }
  const bool narrow = n >= 5;
  const char* fontName = narrow ? FontManager::FontName_W4H9 : FontManager::FontName_Geneva9_for_Controls;
  const int y = narrow ? 16 : 15;
  // Each character moves the text 3 to the left: n = 3 gives x = 10 and y = 15, while n = 5 takes
  // the narrow font with x = 4 and y = 16. An empty range keeps n = 0 and x = 19.
  const int x = desc.min < desc.max ? 19 - 3 * n : 19;
  knob->SetDispInfo(x, y, n);
  knob->mOriginValue = desc.def;
  knob->mNeedsRedraw = true;
  // The font manager may not exist; the knob then gets null for both the font and its bitmap.
  tagHfcBmpFontInfo* font = FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(fontName) : nullptr;
  knob->SetFontInfo(true, font, font ? font->bmp : nullptr);
}

void XESynthLayer::SynchronizeControlWithParam(CHfcControl* control, ISection* section, int paramId,
                                               bool updateProps) {
  SParamDesc desc{};
  // An id the section cannot describe leaves the control untouched, and the remembered list fill
  // stays for a later call.
  if (!control || !section || paramId == -1 || !section->GetParamDesc(paramId, &desc)) return;
  // Only the update right after the link may find its list filled already.
  const SFilledList filled = std::exchange(mJustFilled, {});
  // Tells whether the costly display set-up is due: on every update with properties, and otherwise
  // when the range turns out to differ.
  bool changed = updateProps;
  if (updateProps) {
    if (desc.flags & (kParamDisabled | kParamReadOnly)) {
      control->Disable(true);
    } else {
      control->Enable(true);
    }
    // The caption is found by its id alone: parameter 256 has its label at 68608. A parameter may
    // have none, so the pointer is tested before use.
    CHfcControl* label = GetControlById(paramId + kParamLabelIdOffset, 0);
    if (desc.flags & kParamHidden) {
      control->Hide(true);
      if (label) label->Hide(true);
      mNeedRefresh = true;
    } else {
      control->Show(true);
      if (label) label->Show(true);
    }
  }
  if (desc.ptype == 4) {
    std::string text = LongText(section->GetParamS(paramId));
    control->SetPtrValue(text.data(), true);
  } else {
    // Must come before the new range is set below, or a changed range could not be noticed.
    if (control->GetMinIntValue() != desc.min || control->GetMaxIntValue() != desc.max) changed = true;
    int value = section->GetParamI(paramId);
    control->SetMinIntValue(desc.min, true);
    control->SetMaxIntValue(desc.max, true);
    std::string text;
    bool withText = false;
    if (Is<CHfcCtrlCharEditText>(control) || Is<CHfcCtrlTextSwitch>(control)) {
      text = ValueText(desc, value);
      withText = true;
    } else if (IsSlideSwitch(control)) {
      // Mirrors against the maximum set just above, so a changed range counts at once.
      value = control->GetMaxIntValue() - value;
    } else if (Is<CXBCtrlHorizontalValueBar>(control)) {
      if (changed) ApplyValueBarDisplay(control, desc);
      text = ValueText(desc, value);
      withText = true;
    } else if (Is<XESoundSelector>(control)) {
      text = SelectorText(static_cast<XESoundSelector*>(control)->GetKind(), desc, value);
      withText = true;
    } else if (Is<XEDropdownList>(control)) {
      // The fill made by the link counts just for the same list, converter and range. Any
      // difference means that the items may be out of date.
      const bool filledAlready = filled.list == control && filled.converter == desc.converter &&
                                 filled.min == desc.min && filled.max == desc.max;
      if (changed && !filledAlready) InitDropdownList(static_cast<XEDropdownList*>(control), &desc);
    } else if (Is<XEKnob>(control)) {
      if (changed) ApplyKnobDisplay(control, desc);
      text = ValueText(desc, value);
      withText = true;
    }
    // Controls of classes not named above get the number alone.
    if (withText) control->SetPtrValue(text.data(), true);
    control->SetIntValue(value, true);
  }
  // Comes last, for text parameters as well, so that the managers and the hook meet a control that
  // already holds the new value.
  OfferToGraphManagers(control, paramId);
  OnPostSynchronizeControlWithParam(control, section, paramId);
}

void XESynthLayer::InitDropdownList(XEDropdownList* list, SParamDesc* desc) {
  list->DeleteAllItems();
  if (desc->converter) {
    // The counter is 64 bits wide so that a maximum of 2147483647 ends the loop instead of
    // overflowing.
    for (int64_t v = desc->min; v <= desc->max; ++v) {
      const std::string text = desc->converter->Format(static_cast<int32_t>(v));
      const size_t nul = text.find('\0');
      const std::string longText = text.substr(0, nul);
      // A text "Piano", NUL, "Pno" gives an item with the long text Piano and the short text Pno.
      // Without a NUL both are the same. Each value adds one item, so an item's position is its
      // value minus min.
      const std::string shortText = nul == std::string::npos ? longText : LongText(text.substr(nul + 1));
      list->AddItem(longText.c_str(), shortText.c_str(), false);
    }
  }
  // The range is set even without a converter, when the list itself stays empty.
  list->SetMinIntValue(desc->min, true);
  list->SetMaxIntValue(desc->max, true);
}

// ---- queued notices

void XESynthLayer::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) {
  // Updating with properties also fills the dropdown lists again, so texts taken from the banks
  // are renewed and not just the values.
  SynchronizeAllControlWithParam(nullptr, true);
}

void XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool) {
  SynchronizeAllControlWithParam(nullptr, true);
}

void XESynthLayer::OnIdleSectionReinitialized(ISection* section) {
  if (IsVisible()) {
    SynchronizeAllControlWithParam(nullptr, true);
    mNeedRefresh = true;
    return;
  }
  // While hidden the layer just notes the section, once however often it is reinitialised; the
  // next Show asks for the refresh and synchronises.
  if (std::find(mHiddenReinitSections.begin(), mHiddenReinitSections.end(), section) ==
      mHiddenReinitSections.end()) {
    mHiddenReinitSections.push_back(section);
  }
}

void XESynthLayer::OnIdleSectionParamPropsChanged(ISection* section, int32_t id) {
  std::list<ControlId> controls;
  GetCtrlIdListByParamId(controls, {section, id});
  for (const ControlId& c : controls) {
    // The properties are applied too, so a parameter that became disabled, hidden or visible
    // changes its control and label.
    if (CHfcControl* control = GetControlById(c.id, c.subId)) SynchronizeControlWithParam(control, section, id, true);
  }
}

void XESynthLayer::OnIdleSectionParamChanged(ISection* section, int32_t id) {
  std::list<ControlId> controls;
  GetCtrlIdListByParamId(controls, {section, id});
  for (const ControlId& c : controls) {
    // The enabled and visible state is left alone here, but a range that differs still renews the
    // display.
    if (CHfcControl* control = GetControlById(c.id, c.subId)) SynchronizeControlWithParam(control, section, id, false);
  }
}

void XESynthLayer::OnIdleEventQueueOverflow() {
  // Once the queue has overflowed, nothing tells which notices were lost, so every bound control
  // is read again.
  SynchronizeAllControlWithParam(nullptr, true);
  mNeedRefresh = true;
}

/*
 * Keeps the titles and gate headings of the AMS mixers in step with their type parameters.
 * Creation and a section's reinitialization refresh all of them, while a change of one type
 * parameter refreshes only its own mixer. Both ways derive the mixer number from the parameter id,
 * and UpdateAMSMixerType derives the control ids from that number.
 */
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"

#include "gui/HfcControl.h"

#include <iterator>

namespace {

constexpr const char* kTitles[CProgAMSMixerTabPageLayer::kTypeCount] = {
    "A + B", "Amt A x B", "Offset", "Smoothing", "Shape", "Quantize", "Gate Output",
};

constexpr int kMixerOfTypeIdShift = 47;
constexpr int kTitleIdBase = 0xDC00;

// For 0x1000 this is 0x10 + 47 = 63 (0x3F), and the title's id becomes 0x3F00 + 0xDC00 = 0x11B00.
int MixerOfTypeId(int id) { return (id >> 8) + kMixerOfTypeIdShift; }

}  // namespace

CProgAMSMixerTabPageLayer::CProgAMSMixerTabPageLayer(Z52407::IRemoteSynth* synth, std::string name)
    : CTabPageLayer(synth, std::move(name)) {}

bool CProgAMSMixerTabPageLayer::Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backName) {
  if (!CTabPageLayer::Create(form, window, backName)) return false;
  // Has to follow the base Create, which makes the controls that are looked up here by id.
  UpdateAMSMixerTypeAll();
  return true;
}

const char* CProgAMSMixerTabPageLayer::TypeTitle(int type) {
  // The range test also covers negative values, so the table is never read outside its bounds.
  return type >= 0 && type < static_cast<int>(std::size(kTitles)) ? kTitles[type] : nullptr;
}

void CProgAMSMixerTabPageLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  for (const int typeId : kTypeIds) {
    // The notice carries only an id, so the new type is read back in the page's target mode.
    if (id == typeId) UpdateAMSMixerType(MixerOfTypeId(id), GetParamValue(GetTargetMode(), id));
  }
}

void CProgAMSMixerTabPageLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateAMSMixerTypeAll();
}

void CProgAMSMixerTabPageLayer::UpdateAMSMixerType(int mixer, int type) {
  const int titleId = (mixer << 8) + kTitleIdBase;
  const char* title = TypeTitle(type);
  if (CHfcControl* label = GetControlById(titleId, 0)) {
    // A value that is no type (no section, a damaged program) names nothing.
    label->SetPtrValue(const_cast<char*>(title ? title : ""), true);
  }
  // Title and heading are looked up separately, so a form that lacks one still has the other
  // updated.
  if (CHfcControl* heading = GetControlById(titleId + kGateHeadingOffset, 0)) {
    if (type == kGate) {
      heading->Show(true);
    } else {
      heading->Hide(true);
    }
  }
}

void CProgAMSMixerTabPageLayer::UpdateAMSMixerTypeAll() {
  for (const int typeId : {kTypeIds[0], kTypeIds[2], kTypeIds[1], kTypeIds[3]}) {
    UpdateAMSMixerType(MixerOfTypeId(typeId), GetParamValue(GetTargetMode(), typeId));
  }
}

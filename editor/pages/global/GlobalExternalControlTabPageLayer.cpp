/*
 * Keeps the external-control section's selection, the set selector and the knob controls on one
 * set. SelectSet moves the section's selection and then refreshes the page through
 * OnChangeExtControlSet, which reads the set back from the section. A changed set number is only
 * noted in mPendingSet, and OnIdle applies it.
 */
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "model/IGlobalArraySection.h"
#include "sections/IRemoteSynth.h"

#include <algorithm>

namespace {

constexpr unsigned kExtControlSetKind = 8;
constexpr int kLCDSkin = 6;

}  // namespace

GlobalExternalControlTabPageLayer::GlobalExternalControlTabPageLayer(Z52407::IRemoteSynth* synth,
                                                                     GlobalPageLayerBase* owner,
                                                                     const std::string&)
    : CTabPageLayer(synth, ""), mOwnerPage(owner) {
  // Makes GetTargetMode answer eModeExtControl, the mode in which the selector is linked to its
  // parameter.
  SetTargetMode(eModeExtControl);
}

bool GlobalExternalControlTabPageLayer::OnCreate() {
  CTabPageLayer::OnCreate();
  CreateControls();
  return true;
}

void GlobalExternalControlTabPageLayer::CreateControls() {
  // Set before the SelectSet below, whose refresh returns early while this is false.
  mCreated = true;
  XEControlCreater creater;
  creater.mBackBmp = mBackBmp;
  if (XESoundSelector* selector = creater.CreateSoundSelector(70, 27, kExtControlSetKind, kLCDSkin, kSetId, 0)) {
    AddControl(selector, false);
    selector->mListener = this;
    selector->Show(false);
    LinkControlWithParam(selector, GetTargetMode(), kSetId);
    SynchronizeControlWithParam(selector, true);
  }
  Z52407::IGlobalArraySection* sets = mSynth ? mSynth->GetExtControls() : nullptr;
  if (sets) SelectSet(sets->GetParamI(kSetId));
}

void GlobalExternalControlTabPageLayer::SelectSet(int set) {
  Z52407::IGlobalArraySection* sets = mSynth ? mSynth->GetExtControls() : nullptr;
  if (!sets) return;
  // Numbers out of range go to the nearest end: 128 selects set 127, -1 selects set 0.
  sets->Select(static_cast<uint32_t>(std::clamp(set, 0, kSetCount - 1)), 0);
  OnChangeExtControlSet();
}

void GlobalExternalControlTabPageLayer::OnChangeExtControlSet() {
  Z52407::IGlobalArraySection* sets = mSynth ? mSynth->GetExtControls() : nullptr;
  if (!mCreated || !sets) return;
  // The null test lets the other controls be synchronised even when no selector could be made.
  if (auto* selector = dynamic_cast<XESoundSelector*>(GetControlById(kSetId, 0))) {
    selector->SetIntValue(static_cast<int>(sets->GetSelection().index), true);
  }
  SynchronizeAllControlWithParam(sets, true);
}

void GlobalExternalControlTabPageLayer::OnIdle(unsigned long ms) {
  if (mSelectPending) {
    // Cleared before the call, so a request raised during SelectSet survives to the next tick.
    mSelectPending = false;
    SelectSet(mPendingSet);
  }
  CTabPageLayer::OnIdle(ms);
}

void GlobalExternalControlTabPageLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  OnChangeExtControlSet();
  CTabPageLayer::OnIdleSectionReinitialized(section);
}

void GlobalExternalControlTabPageLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  CTabPageLayer::OnIdleSectionParamChanged(section, id);
  Z52407::IGlobalArraySection* sets = mSynth ? mSynth->GetExtControls() : nullptr;
  if (id != kSetId || !sets || section != sets) return;
  // Overwritten by each notice, so several changes between two ticks lead to one selection, of the
  // last number.
  mPendingSet = sets->GetParamI(kSetId);
  mSelectPending = true;
}

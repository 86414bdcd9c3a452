/*
 * Keeps one flag per timbre that says whether its DKit bus can be chosen, and lends the flags to
 * the Bus Select lists. OnRefresh attaches them through InitBusSelectDropdownList, and the idle
 * notifications here recompute them all in UpdateBusSelectDropdownList from the edit buffer of the
 * page's mode. FirstParamId gives the id from which both a timbre's section and its list are
 * found.
 */
#include "editor/pages/modes/CCombiTrackRoutingPageLayer.h"

#include "editor/controls/XEDropdownList.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "model/XEUtils.h"
#include "sections/IRemoteSynth.h"

namespace {
constexpr int kDrumsOSCMode = 2;
}

CCombiTrackRoutingPageLayer::CCombiTrackRoutingPageLayer(Z52407::IRemoteSynth* synth, std::string caption)
    : CTabPageLayer(synth, std::move(caption)) {
  // Since the flags start as true, the first update sees a change for each timbre without a drum
  // program and synchronises its list.
  mDKitBusEnable.fill(true);
}

int CCombiTrackRoutingPageLayer::FirstParamId(int t) const {
  switch (GetTargetMode()) {
    case eModeCombiPlay:
    case eModeCombiEdit:
      // Each timbre takes 0x100 ids: timbre 3 starts at 0x800 in a Combination and at 0x700 in the
      // SEQ.
      return 0x500 + 0x100 * t;
    case eModeMulti:
      return 0x400 + 0x100 * t;
    default:
      return -1;
  }
}

void CCombiTrackRoutingPageLayer::OnRefresh() {
  XESynthLayer::OnRefresh();
  InitBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*,
                                                                   const Z52407::SSoundIndex&) {
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                                   const Z52407::SSoundIndex& sound) {
  XESynthLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth* synth, bool on) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, on);
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  // The id is not filtered, because a timbre's program is itself a parameter, the first of its
  // section, and changing it can change the flag.
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth*, int32_t) {
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::InitBusSelectDropdownList() {
  for (int t = 0; t < kTimbres; ++t) {
    const int first = FirstParamId(t);
    if (first < 0) continue;
    // The low byte of the first id is zero, so the OR adds the offset: timbre 2 of a Combination
    // gives 0x700 | 0x34 = 0x734.
    auto* list = dynamic_cast<XEDropdownList*>(GetControlById(first | kBusSelectOffset, 0));
    if (list && !list->GetEnableParameterList()) list->SetEnableParameterList(&mDKitBusEnable[t], 0);
  }
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::UpdateBusSelectDropdownList() {
  // The old flags are copied first because the array is reset and refilled in place, and the
  // comparison below needs them.
  const auto before = mDKitBusEnable;
  mDKitBusEnable.fill(true);
  Z52407::ISoundSection* buffer = mSynth ? mSynth->GetEditBuffer(GetTargetMode()) : nullptr;
  // Without an edit buffer all flags stay true, so DKit remains on offer.
  if (!buffer) return;
  for (int t = 0; t < kTimbres; ++t) {
    const int first = FirstParamId(t);
    Z52407::ISection* timbre = nullptr;
    if (first < 0 || !buffer->FindSectionByPID(first, &timbre) || !timbre) continue;
    Z52407::eBankID bank{};
    int32_t program = 0;
    // A program number that names no program is no drum program either.
    const bool known = XEUtils::Int2BankProg(timbre->GetParamI(first), &bank, &program, eModeProgPlay);
    // The check of known comes first, so bank and program are used only when the conversion
    // succeeded.
    if (!known || mSynth->GetProgramMode(bank, program) != kDrumsOSCMode) mDKitBusEnable[t] = false;
    // DKit reads as L/R for a program that is no drum program: when the
    // timbre's program changes that, the Bus Select shows the value anew,
    // though the value itself did not change.
    if (mDKitBusEnable[t] != before[t]) {
      if (CHfcControl* list = GetControlById(first | kBusSelectOffset, 0)) SynchronizeControlWithParam(list, false);
    }
  }
}

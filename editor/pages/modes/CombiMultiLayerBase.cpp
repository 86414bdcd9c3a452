/*
 * Common behaviour of pages that show sixteen timbres or tracks: number lights, the mark on the
 * current track, and the switch between two halves of eight. A page fills the light and half lists
 * while it builds its controls; clicks, TrackShift and OnMidiIn read those lists later. Notices
 * from the model move the mark, run the UpdateControlStatus hook, or both. In SEQ mode OnCreate
 * also joins the SEQ edit buffer as a sink, and that link has to be undone before the page is
 * gone.
 */
#include "editor/pages/modes/CombiMultiLayerBase.h"

#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "model/ISection.h"
#include "model/ISoundSection.h"

#include <algorithm>
#include <typeinfo>

namespace {

bool IsCombination(int mode) { return mode == eModeCombiPlay || mode == eModeCombiEdit; }

}  // namespace

CombiMultiLayerBase::CombiMultiLayerBase(Z52407::IRemoteSynth* synth, eMode mode, bool useTrackShiftLists)
    : EditTabPageLayerBase(synth, mode), mUseTrackShiftLists(useTrackShiftLists) {}

// Covers a page deleted without OnDestroy; after OnDestroy the pointer is already null and this
// does nothing.
CombiMultiLayerBase::~CombiMultiLayerBase() { UnadviseMultiSection(); }

// Each track owns a block of 256 ids, so t = 3 starts at 0x800 in Combination and at 0x700 in SEQ.
int CombiMultiLayerBase::GetBaseId(int t) {
  const int mode = GetTargetMode();
  if (IsCombination(mode)) return 0x500 + 256 * t;
  if (mode == eModeMulti) return 0x400 + 256 * t;
  return 0;
}

int CombiMultiLayerBase::GetNumTracks() const {
  const int mode = GetTargetMode();
  return IsCombination(mode) || mode == eModeMulti ? kNumTracks : 0;
}

void CombiMultiLayerBase::AddTrackShiftList(int half, XEControlContainer* container) {
  if (half == 0 || half == 1) mTrackShiftContainers[half].push_back(container);
}

void CombiMultiLayerBase::AddTrackShiftList(int half, CHfcControl* control) {
  if (half == 0 || half == 1) mTrackShiftControls[half].push_back(control);
}

// Any half other than 0 or 1 matches neither list and so hides both.
void CombiMultiLayerBase::TrackShift(int half) {
  for (int i = 0; i < 2; ++i) {
    for (XEControlContainer* group : mTrackShiftContainers[i]) {
      if (i == half) {
        group->Show(true);
      } else {
        group->Hide(true);
      }
    }
    for (CHfcControl* control : mTrackShiftControls[i]) {
      if (i == half) {
        control->Show(true);
      } else {
        control->Hide(true);
      }
    }
  }
  mNeedRefresh = true;
}

void CombiMultiLayerBase::UpdateControlTrack() {
  if (GetTargetMode() != eModeMulti) return;
  SetActiveContainerIndex(GetParamValue(eModeMulti, kCurrentTrackId));
}

// Call this for t = 0, 1, 2 and so on in order: OnMidiIn takes a light's place in mTrackIndicators
// as its track number and never sees t.
bool CombiMultiLayerBase::CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* group, int t, int x,
                                             int y) {
  CPVQCtrlFlash* light = creater->CreateMIDIIndicator(x, y, t, -1, true);
  if (!light) return false;
  AddControl(light, false);
  light->mListener = this;
  light->Show(false);
  group->AddControl(light);
  mTrackIndicators.push_back(light);
  return true;
}

// ---- life

bool CombiMultiLayerBase::Create(CHfcWindow* window) {
  ResourceManager* resources = ResourceManager::GetInstance();
  CHfcBmp* background = resources ? resources->LoadImage(kBackgroundName) : nullptr;
  if (!background) return false;
  return CTabPageLayer::Create(CTabPageLayerCreateParam{0, 0, background}, window);
}

bool CombiMultiLayerBase::AdviseMultiSection() {
  // A second call does not advise twice; it only reports whether the page is joined. The pointer
  // is set only after AdviseSink succeeds, so UnadviseMultiSection undoes nothing that was not
  // done.
  if (mMultiSection || !mSynth) return mMultiSection != nullptr;
  Z52407::ISection* multi = mSynth->GetEditBuffer(eModeMulti);
  if (multi && multi->AdviseSink(this)) mMultiSection = multi;
  return mMultiSection != nullptr;
}

void CombiMultiLayerBase::UnadviseMultiSection() {
  // The section the page joined, whatever the instrument's buffers are now.
  if (mMultiSection) mMultiSection->UnadviseSink(this);
  mMultiSection = nullptr;
}

bool CombiMultiLayerBase::OnCreate() {
  if (GetTargetMode() == eModeMulti) {
    AdviseMultiSection();
    // Marks a group by its index, which is why the page's groups have to exist before this base
    // method is called.
    UpdateControlTrack();
  }
  return CTabPageLayer::OnCreate();
}

bool CombiMultiLayerBase::OnDestroy() {
  CTabPageLayer::OnDestroy();
  UnadviseMultiSection();
  return true;
}

bool CombiMultiLayerBase::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  // Comes after the layer has been shown, so that the hook has the last word on which controls are
  // visible or enabled.
  UpdateControlStatus();
  return shown;
}

// ---- the model's notices

void CombiMultiLayerBase::OnSectionParamChanged(Z52407::ISection* section, int32_t id) {
  XERemoteSynthEventHandler::OnSectionParamChanged(section, id);
  // A change of current track moves only the mark; the status hook runs for the other ids.
  if (id == kCurrentTrackId) {
    UpdateControlTrack();
  } else {
    UpdateControlStatus();
  }
}

void CombiMultiLayerBase::OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  UpdateControlTrack();
  UpdateControlStatus();
}

void CombiMultiLayerBase::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth* synth,
                                                       const Z52407::SSoundIndex& sound) {
  UpdateControlTrack();
  UpdateControlStatus();
  XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(synth, sound);
}

void CombiMultiLayerBase::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth* synth, eMode mode,
                                                       const Z52407::SSoundIndex& sound) {
  UpdateControlTrack();
  UpdateControlStatus();
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
}

void CombiMultiLayerBase::OnIdleSectionReinitialized(Z52407::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

// ---- the user

bool CombiMultiLayerBase::ActivateIndicatorGroup(CHfcControl* indicator) {
  // Compares pointers, so the light must be listed in its group, as CreateTrackNumbers does.
  const auto holds = [indicator](const XEControlContainer* group) {
    return std::find(group->mControls.begin(), group->mControls.end(), indicator) != group->mControls.end();
  };
  bool found = false;
  if (mUseTrackShiftLists) {
    for (int half = 0; half < 2; ++half) {
      int k = 0;
      for (const XEControlContainer* group : mTrackShiftContainers[half]) {
        if (holds(group)) {
          // The index counts through both halves: the third group of the second half is 8 * 1 + 2
          // = 10. This holds only while each half lists one group per track, in track order.
          SetActiveContainerIndex(kTracksPerHalf * half + k);
          found = true;
        }
        ++k;
      }
    }
    return found;
  }
  for (size_t j = 0; j < mContainers.size(); ++j) {
    if (holds(mContainers[j])) {
      SetActiveContainerIndex(static_cast<int>(j));
      return true;
    }
  }
  return false;
}

bool CombiMultiLayerBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int mods) {
  // The exact type is compared, so a class derived from CPVQCtrlFlash would not count as a track
  // number. The mode is tested last on purpose: the clicked group is marked in Combination too,
  // and only the write of the current track is kept to SEQ.
  if (control && typeid(*control) == typeid(CPVQCtrlFlash) && ActivateIndicatorGroup(control) &&
      GetTargetMode() == eModeMulti) {
    // The SEQ common page, index 1 of its tab, has two groups before its tracks.
    const int skipped = mHostTabControl && mHostTabControl->GetActiveIndex() == 1 ? 2 : 0;
    // The active index counts those two groups as well, so with skipped = 2 an index of 5 is
    // stored as track 3.
    PutParamValue(eModeMulti, kCurrentTrackId, GetActiveContainerIndex() - skipped);
  }
  return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, mods);
}

// ---- MIDI

void CombiMultiLayerBase::OnMidiIn(unsigned char status, unsigned char, unsigned char) {
  if (!IsVisible() || !mSynth) return;
  const int soundMode = mSynth->GetSoundMode();
  if (soundMode == eModeProgPlay) return;
  int mode = mSynth->GetMode();
  // Both Combination modes use the buffer asked for under eModeCombiPlay.
  if (mode == eModeCombiEdit) mode = eModeCombiPlay;
  if (mode != eModeCombiPlay && mode != eModeMulti) return;
  Z52407::ISoundSection* buffer = mSynth->GetEditBuffer(mode);
  if (!buffer) return;
  const int channel = status & 0x0F;
  // There is no early exit, as several tracks may share a channel and all of them light.
  for (size_t i = 0; i < mTrackIndicators.size(); ++i) {
    Z52407::ISection* owner = nullptr;
    // For the third timbre of a Combination this is 0x700 + 4 = 0x704. A track whose id is not
    // found in the buffer is passed over and the rest are still tried.
    const int id = GetBaseId(static_cast<int>(i)) + kChannelOffset;
    if (!buffer->FindSectionByPID(id, &owner) || !owner) continue;
    const int ch = owner->GetParamI(id);
    // A timbre set to 16 lights on every channel in Combination. In SEQ the value 16 matches
    // nothing, since channel is at most 15.
    const bool lit = (soundMode == eModeCombiPlay && (ch == channel || ch == kGlobalChannel)) ||
                     (soundMode == eModeMulti && ch == channel);
    if (lit) mTrackIndicators[i]->SetIntValue(mTrackIndicators[i]->GetMaxIntValue(), true);
  }
}

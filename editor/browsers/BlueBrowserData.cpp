/*
 * Keeps the filters and the auditioned sound that all open browser pages share, and passes changes
 * on to them. The first sound picked begins an audition and later ones only replace the sound,
 * until OKAudition or CancelAudition ends it. Notices from the instrument arrive through the queue
 * drained in OnIdle and put selection and filters back to none.
 */
#include "editor/browsers/BlueBrowserData.h"

#include "editor/browsers/BlueBrowserBase.h"
#include "model/ISound.h"
#include "sections/IRemoteSynth.h"

#include <cstdint>

namespace {
// Where a stored record keeps its category (low 5 bits) and sub-category (high 3).
constexpr uint32_t kCombiCategoryByte = 652;
constexpr uint32_t kProgramCategoryByte = 650;
constexpr int kLastCategory = 7;
}  // namespace

int GetCategory(int soundMode, Z52407::ISound* sound, int* subCategory) {
  if (soundMode != eModeCombiPlay && soundMode != eModeProgPlay) return -1;
  uint8_t byte = 0;
  // Without a sound the byte stays 0, which reads as category 0, sub-category 0.
  if (sound) sound->RawGet(&byte, soundMode == eModeCombiPlay ? kCombiCategoryByte : kProgramCategoryByte, 1);
  // A byte of 0x6A gives sub-category 3 and category 10, which is then held at 7.
  if (subCategory) *subCategory = byte >> 5;
  const int category = byte & 0x1F;
  return category > kLastCategory ? kLastCategory : category;
}

BlueBrowserData::BlueBrowserData(Z52407::IRemoteSynth* synth) : mSynth(synth) {}

void BlueBrowserData::UpdateAllBrowsers(BlueBrowserBase*, bool reset) {
  for (BlueBrowserBase* page : mBrowsers) {
    // The filters are applied before the selection is shown.
    page->UpdateBrowser(reset);
    page->OnUpdateSelection();
  }
}

void BlueBrowserData::UpdateSelection() {
  for (BlueBrowserBase* page : mBrowsers) page->OnUpdateSelection();
}

void BlueBrowserData::SetCurrentSound(const Z52407::SSoundIndex& sound) {
  if (sound.bank == Z52407::kSoundIndexNone && sound.program == Z52407::kSoundIndexNone) {
    mSelected = kNoSound;
    return;
  }
  if (SameSound(sound, mSelected)) return;
  // The audition must be running before the sound changes, so that the earlier sound can come
  // back.
  if (!mSynth->GetAuditionState()) mSynth->BeginAudition(Z52407::eAudPreview);
  mSynth->PutCurSound(sound);
  mSelected = sound;
}

void BlueBrowserData::CancelAudition() {
  if (!mSynth->GetAuditionState()) return;
  SetCurrentSound(kNoSound);
  mSynth->EndAudition(false);
  UpdateSelection();
}

void BlueBrowserData::OKAudition() {
  // Read before the audition ends and put again afterwards, so that the chosen sound stays
  // current.
  const Z52407::SSoundIndex current = mSynth->GetCurSound(true);
  SetCurrentSound(kNoSound);
  mSynth->EndAudition(true);
  mSynth->PutCurSound(current);
  // A page may close while the others are told; walk a copy.
  for (BlueBrowserBase* page : std::vector<BlueBrowserBase*>(mBrowsers)) page->RequestSetCurrentSound(kNoSound);
}

void BlueBrowserData::OnIdle(int) { ProcessEventQueue(); }

void BlueBrowserData::ResetAfterChange() {
  CancelAudition();
  // A bank filter is a position, which may mean another bank in the new list.
  mBank = -1;
  mCategory = -1;
  mSubCategory = -1;
  UpdateAllBrowsers(nullptr, true);
}

void BlueBrowserData::OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  ResetAfterChange();
}

void BlueBrowserData::OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) { ResetAfterChange(); }

void BlueBrowserData::OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) {
  ResetAfterChange();
}

void BlueBrowserData::OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool on) {
  if (on) return;
  mSelected = kNoSound;
  UpdateSelection();
}

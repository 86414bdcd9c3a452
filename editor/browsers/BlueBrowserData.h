#pragma once
// What every open sound browser shares: the category, sub-category and bank
// filters, the sound being auditioned, and the open browser pages. The main
// window keeps one instance for its whole life, registered for the
// instrument's notices, drains its queue on every idle tick, and lists each
// sound browser page it opens here until it closes it.

#include "editor/shell/XERemoteSynthEventHandler.h"
#include "model/SoundIndex.h"

#include <vector>

class BlueBrowserBase;

namespace Z52407 {
class IRemoteSynth;
class ISound;
}  // namespace Z52407

// The category (0-7, a stored value above 7 counting as 7) of a stored
// program (sound mode 2) or combination (0), with its sub-category (0-7)
// written when asked; -1 for any other sound mode, the sub-category untouched.
int GetCategory(int soundMode, Z52407::ISound* sound, int* subCategory);

class BlueBrowserData : public XERemoteSynthEventHandler {
public:
  static constexpr Z52407::SSoundIndex kNoSound = {Z52407::kSoundIndexNone, Z52407::kSoundIndexNone};

  explicit BlueBrowserData(Z52407::IRemoteSynth* synth);

  // Every page rebuilds and shows the selection; the caller is not used.
  void UpdateAllBrowsers(BlueBrowserBase* caller, bool reset);
  void UpdateSelection();
  // Auditions the sound: the first one begins the audition, later ones only
  // change the sound. None is stored without asking the instrument.
  void SetCurrentSound(const Z52407::SSoundIndex& sound);
  // Ends a running audition, the sound from before browsing coming back.
  void CancelAudition();
  // Ends the audition keeping the auditioned sound, and clears every page.
  void OKAudition();
  void OnIdle(int elapsedMs);

  // A change of connection, mode or bank list ends the audition and resets
  // the filters; the end of an audition clears the selection.
  void OnIdleRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) override;
  void OnIdleRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t) override;
  void OnIdleRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode, const Z52407::SSoundIndex&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z52407::IRemoteSynth*, bool on) override;

  Z52407::IRemoteSynth* GetSynth() const { return mSynth; }
  static bool SameSound(const Z52407::SSoundIndex& a, const Z52407::SSoundIndex& b) {
    return a.bank == b.bank && a.program == b.program;
  }

  std::vector<BlueBrowserBase*> mBrowsers;  // not owned
  int mCategory = -1;
  int mSubCategory = -1;
  int mBank = -1;  // a position in the sound mode's bank list
  int mRequestedCategory = -1;
  Z52407::SSoundIndex mSelected = kNoSound;

private:
  void ResetAfterChange();

  Z52407::IRemoteSynth* mSynth;
};

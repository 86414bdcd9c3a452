/*
 * Moves the drum kit section's selection to the key within the current kit first, then rebinds the
 * controls to that key.
 */
#include "editor/pages/global/GlobalDrumkitTabPageLayer.h"

#include "editor/pages/global/KeyBinding.h"
#include "model/IGlobalArraySection.h"
#include "sections/IRemoteSynth.h"

void CGlobalDrumkitTabPageLayer::ChangeCurrentNote(int key) {
  if (Z52407::IGlobalArraySection* kits = mSynth ? mSynth->GetDrumKits() : nullptr) {
    kits->Select(kits->GetSelection().index, static_cast<uint32_t>(key));
  }
  RebindControlsToKey(*this, key);
}

/*
 * Gives the three bank vectors their fixed slot counts, all flags false, so a bank number indexes
 * them directly, and answers whether any flag is set.
 */
#include "persist/CDirtyFlagSet.h"

#include <algorithm>

CDirtyFlagSet::CDirtyFlagSet()
    : mProgBanks(kProgBankSlots, false), mCombiBanks(kCombiBankSlots, false), mSongBanks(kSongBankSlots, false) {}

CDirtyFlagSet& CDirtyFlagSet::assign(const CDirtyFlagSet& other) {
  *this = other;
  return *this;
}

bool CDirtyFlagSet::isDirty() const {
  const auto any = [](const std::vector<bool>& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
  // mStored does not count: a load that stored only identical bytes lists its blocks there and is
  // still not dirty.
  return any(mProgBanks) || any(mCombiBanks) || any(mSongBanks) || mDrumKits || mGlobal || mArpPatterns || mCurrent;
}

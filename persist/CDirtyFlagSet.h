#pragma once
// Which parts of a memory image one load actually changed. Loaders mark a part
// only when the bytes they store differ from those that were there; the owner
// of the image then transmits just those parts. One set serves one load:
// nothing clears a flag once it is set.

#include <cstdint>
#include <vector>

class CDirtyFlagSet {
public:
  static constexpr int kProgBankSlots = 15;  // bank numbers 0-14; only the user banks 0-3 are marked
  static constexpr int kCombiBankSlots = 3;
  static constexpr int kSongBankSlots = 1;

  CDirtyFlagSet();
  CDirtyFlagSet(const CDirtyFlagSet&) = default;
  CDirtyFlagSet& operator=(const CDirtyFlagSet&) = default;

  CDirtyFlagSet& assign(const CDirtyFlagSet& other);
  bool isDirty() const;

  std::vector<bool> mProgBanks;
  std::vector<bool> mCombiBanks;
  std::vector<bool> mSongBanks;
  bool mDrumKits = false;
  bool mGlobal = false;
  bool mArpPatterns = false;
  // The current program, combination or song, a selection, the mode byte or
  // the realtime-control state.
  bool mCurrent = false;

  // Every block of the image the load stored, changed or not: what its owner
  // holds to the parameters' ranges when the data came from a file.
  struct SSpan {
    uint32_t offset;
    uint32_t length;
  };
  std::vector<SSpan> mStored;
};

/*
 * Collects checked blocks through three add() overloads that all end in the first, then copies
 * them into the image in commit(). Offsets and bank numbers are verified on the way in, because
 * commit() uses them without a check.
 */
#include "persist/CImageStaging.h"

#include "model/RemoteSynthLayout.h"

#include <cstring>
#include <stdexcept>

void CImageStaging::add(uint32_t imageOffset, std::span<const uint8_t> bytes, std::shared_ptr<const void> storage,
                        Part part, uint32_t bank) {
  // Added in 64 bits: in 32, an offset of 0xFFFFFFF0 plus 32 bytes would wrap to 16 and pass the
  // test.
  const uint64_t end = uint64_t{imageOffset} + bytes.size();
  // Program banks are held to the user banks, though the flag set has 15 slots for them.
  const bool bankFits = (part != Part::ProgBank || bank < Z52407::layout::kUserProgramBankCount) &&
                        (part != Part::CombiBank || bank < Z52407::layout::kUserCombiBankCount) &&
                        (part != Part::SongBank || bank < CDirtyFlagSet::kSongBankSlots);
  if (end > Z52407::layout::kImageSize || !bankFits) throw std::out_of_range("block outside the image");
  mBlocks.push_back({imageOffset, bytes, std::move(storage), part, bank});
}

void CImageStaging::add(uint32_t imageOffset, std::vector<uint8_t> bytes, Part part, uint32_t bank) {
  auto storage = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  // The span points into the vector that storage owns; keeping both in the block keeps those bytes
  // alive until commit().
  add(imageOffset, *storage, storage, part, bank);
}

void CImageStaging::add(uint32_t imageOffset, const uint8_t* data, uint32_t length, Part part, uint32_t bank) {
  add(imageOffset, std::vector<uint8_t>(data, data + length), part, bank);
}

void CImageStaging::commit(uint8_t* image, CDirtyFlagSet& dirty) const {
  // Reserved up front so that no push_back below can throw with the image half stored.
  dirty.mStored.reserve(dirty.mStored.size() + mBlocks.size());
  for (const Block& block : mBlocks) {
    const std::span<const uint8_t> bytes = block.bytes;
    if (bytes.empty()) continue;
    dirty.mStored.push_back({block.offset, static_cast<uint32_t>(bytes.size())});
    uint8_t* target = image + block.offset;
    // Unchanged bytes are listed in mStored but raise no flag. Where blocks overlap, the later one
    // is compared with what the earlier one has just stored.
    if (std::memcmp(target, bytes.data(), bytes.size()) == 0) continue;
    std::memcpy(target, bytes.data(), bytes.size());
    switch (block.part) {
      case Part::ProgBank: dirty.mProgBanks[block.bank] = true; break;
      case Part::CombiBank: dirty.mCombiBanks[block.bank] = true; break;
      case Part::SongBank: dirty.mSongBanks[block.bank] = true; break;
      case Part::DrumKits: dirty.mDrumKits = true; break;
      case Part::Global: dirty.mGlobal = true; break;
      case Part::ArpPatterns: dirty.mArpPatterns = true; break;
      case Part::Current: dirty.mCurrent = true; break;
    }
  }
}

#pragma once
// Blocks a load has read and checked, held until the whole input has been
// read. Only then are they stored into the image, all at once, each marking
// its dirty flag when its bytes differ from those it replaces. A load that
// fails anywhere therefore leaves the image and the flags as they were.

#include "persist/CDirtyFlagSet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CImageStaging {
public:
  enum class Part : uint8_t { ProgBank, CombiBank, SongBank, DrumKits, Global, ArpPatterns, Current };

  // Throws std::out_of_range when the block does not lie inside the image.
  // The bytes may lie in storage that others share (the region a load laid
  // its blocks out in): the staging holds it until it is gone.
  void add(uint32_t imageOffset, std::span<const uint8_t> bytes, std::shared_ptr<const void> storage, Part part,
           uint32_t bank = 0);
  void add(uint32_t imageOffset, std::vector<uint8_t> bytes, Part part, uint32_t bank = 0);
  void add(uint32_t imageOffset, const uint8_t* data, uint32_t length, Part part, uint32_t bank = 0);

  // Stores every block in the order added and lists it in dirty.mStored. It
  // allocates before it stores anything, and cannot fail once it stores.
  void commit(uint8_t* image, CDirtyFlagSet& dirty) const;

  bool empty() const { return mBlocks.empty(); }

private:
  struct Block {
    uint32_t offset;
    std::span<const uint8_t> bytes;
    std::shared_ptr<const void> storage;
    Part part;
    uint32_t bank;
  };
  std::vector<Block> mBlocks;
};

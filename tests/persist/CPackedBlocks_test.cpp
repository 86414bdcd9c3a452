// Saves that take their packed blocks from what earlier saves packed, or from
// what a load brought: the stream is, byte for byte, the one a save that packs
// everything anew writes, whatever changed in the image between the saves,
// or the stream that was loaded.

#include "persist/CPackedBlocks.h"

#include <gtest/gtest.h>

#include <functional>

#include "archive/CTavoArchiver.h"
#include "persist/PersistStream.h"
#include "tests/persist/PersistTestImage.h"

using namespace Z52407;
using namespace persisttest;

namespace {

namespace L = layout;

// The stream of a save that packs every block anew.
Bytes Fresh(Bytes& image, FTYPE type) { return Save(Params(image, type)); }

Bytes Kept(Bytes& image, FTYPE type, CPackedBlocks& packed) {
  PERSISTPARAMS params = Params(image, type);
  params.packedBlocks = &packed;
  return Save(params);
}

struct Change {
  const char* name;
  std::function<void(Bytes&)> change;
};

const Change kChanges[] = {
    {"nothing", [](Bytes&) {}},
    {"the last byte of the first program bank",
     [](Bytes& image) { ++image[L::kProgramBankOffset + L::kProgramBankSize - 1]; }},
    {"the first byte of the second program bank",
     [](Bytes& image) { ++image[L::kProgramBankOffset + L::kProgramBankSize]; }},
    {"a drum kit", [](Bytes& image) { image[L::kDrumKitOffset + 100] ^= 0x55; }},
    {"a song", [](Bytes& image) { image[L::kSongBankOffset + 7] ^= 0x01; }},
    {"the current program, which is not packed", [](Bytes& image) { ++image[L::kCurrentProgramOffset]; }},
    {"the whole image", [](Bytes& image) { image = Image(99); }},
};

TEST(CPackedBlocks, ASaveAfterAChangeIsTheSaveThatPacksAnew) {
  const Bytes original = Image(7);
  Bytes image = original;
  const Bytes before = Fresh(image, FTYPE_HOSTBANK);
  CPackedBlocks packed;
  ASSERT_EQ(Kept(image, FTYPE_HOSTBANK, packed), before);
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    c.change(image);
    EXPECT_TRUE(Kept(image, FTYPE_HOSTBANK, packed) == Fresh(image, FTYPE_HOSTBANK));
    // And back: the form kept for the changed bytes gives way again.
    image = original;
    EXPECT_TRUE(Kept(image, FTYPE_HOSTBANK, packed) == before);
  }
  // A filtered set without the host's header packs the same blocks.
  EXPECT_TRUE(Kept(image, FTYPE_FILTERED, packed) == Fresh(image, FTYPE_FILTERED));
}

// A filtered set whose first block is stored whole rather than coded, as the
// archive may hold it: a host's chunk made elsewhere.
Bytes WithTheFirstBlockStored(const Bytes& stream) {
  constexpr size_t kFirstBlock = 32 + sizeof(FXBFILTERINFO);  // after the header and the list
  const uint32_t length = Get32(stream, kFirstBlock);
  const uint8_t* archive = stream.data() + kFirstBlock + 4;
  uint32_t packed = 0, unpacked = 0;
  uint16_t crc = 0;
  EXPECT_TRUE(CTavoArchiver::getHeaderInfo(archive, packed, unpacked, crc));
  Bytes bytes(unpacked);
  EXPECT_EQ(CTavoArchiver::extractData(archive, length, bytes.data(), unpacked), unpacked);
  Bytes stored(CTavoArchiver::getHeaderSize());
  CTavoArchiver::setHeaderInfo(stored.data(), unpacked, unpacked, CTavoArchiver::calcCrc(0, bytes.data(), unpacked));
  stored.insert(stored.end(), bytes.begin(), bytes.end());
  Bytes out(stream.begin(), stream.begin() + kFirstBlock + 4);
  Put32(out, kFirstBlock, static_cast<uint32_t>(stored.size()));
  out.insert(out.end(), stored.begin(), stored.end());
  out.insert(out.end(), stream.begin() + kFirstBlock + 4 + length, stream.end());
  Put32(out, 4, static_cast<uint32_t>(out.size() - 8));
  return out;
}

// The blocks of a stream loaded are saved as they came, as long as they hold
// the same bytes; a block that changed is packed anew.
TEST(CPackedBlocks, ABankLoadedIsSavedWithTheBlocksItCameIn) {
  Bytes source = Image(11);
  // A bank that packs well: the packer codes it rather than storing it.
  for (uint32_t i = 0; i < L::kProgramBankSize; ++i) source[L::kCombiBankOffset + i] = static_cast<uint8_t>(i % 7);
  const Bytes given = WithTheFirstBlockStored(Fresh(source, FTYPE_FILTERED));
  ASSERT_NE(given, Fresh(source, FTYPE_FILTERED));
  Bytes image = Image(12);
  CPackedBlocks packed;
  PERSISTPARAMS load = Params(image, FTYPE_NONE);
  load.packedBlocks = &packed;
  const Loaded loaded = Load(given, load);
  ASSERT_TRUE(loaded.ok);
  PERSISTPARAMS save = loaded.params;
  save.type = FTYPE_FILTERED;
  EXPECT_TRUE(Save(save) == given);
  save.packedBlocks = nullptr;
  EXPECT_TRUE(Save(save) == Fresh(source, FTYPE_FILTERED)) << "a save without them packs anew";
  // The stored block was the first combination bank.
  ++image[L::kCombiBankOffset];
  save.packedBlocks = &packed;
  const Bytes changed = Save(save);
  save.packedBlocks = nullptr;
  EXPECT_TRUE(changed == Save(save));
}

}  // namespace

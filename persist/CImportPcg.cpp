/*
 * Loads a PCG file in two stages. import() reads the whole stream into memory, and parse() walks
 * its chunks with bounded cursors, verifies checksums and puts the usable blocks into a local
 * CImageStaging; commit() runs only after parse() has returned, so an exception on the way leaves
 * image and flags alone. Damage such as a bad size or checksum throws, while banks of an unknown
 * id, version or record size are passed over and the rest is still loaded.
 */
#include "persist/CImportPcg.h"

#include "persist/BigEndian.h"
#include "persist/PcgFormat.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace L = Z52407::layout;

namespace {

constexpr uint32_t kHeadSize = pcg::kFileHeaderSize + pcg::kChunkHeaderSize;  // 28

const char* const kIllegalSize = "[Import PCG] illegal size";
const char* const kPcgUnknownFormat = "[Import PCG] unknown format";
const char* const kUnknownProduct = "[Import PCG] unknown product ID";
const char* const kUnknownVersion = "[Import PCG] unknown version number";
const char* const kUnknownPcgVersion = "[Import PCG] unknown PCG version number";
const char* const kIllegalParameterSize = "[Import PCG] illegal parameter size";
const char* const kChecksumError = "[Import PCG] checksum error";

// What is wrong with the file header and the "PCG1" chunk's id, or null.
const char* HeadFault(const uint8_t* head) {
  // The order decides which message the user sees: a file with both a foreign product ID and a
  // foreign version reports the product. The caller must supply all kHeadSize bytes.
  if (std::memcmp(head, "TAVO", 4) != 0) return kPcgUnknownFormat;
  if (head[4] != pcg::kProductId) return kUnknownProduct;
  if (head[5] != 0) return kPcgUnknownFormat;
  if (head[6] != pcg::kMajorVersion || head[7] != pcg::kMinorVersion) return kUnknownVersion;
  if (std::memcmp(head + pcg::kFileHeaderSize, "PCG1", 4) != 0) return kPcgUnknownFormat;
  return nullptr;
}

// The version of the "PCG1" chunk; only 0 is known.
bool KnownPcgVersion(const uint8_t* head) { return bigendian::Get16(head + pcg::kFileHeaderSize + 8) == 0; }

// Where the first record of a bank goes, or -1 when the bank id names no bank
// of the image.
int64_t FirstRecord(pcg::Group group, uint32_t bankId) {
  switch (group) {
    // Banks hold 128 records, so program bank 2 starts at record 256.
    case pcg::Group::Programs: return bankId < L::kUserProgramBankCount ? int64_t{bankId} * 128 : -1;
    case pcg::Group::Combinations: return bankId < L::kUserCombiBankCount ? int64_t{bankId} * 128 : -1;
    case pcg::Group::DrumKits:
      if (bankId == 0) return 0;
      // Bank 0 takes kits 0 to 31 and the later banks 16 each: kSecondBankId + 2 starts at 32 + 16
      // * 2 = 64, and the last, + 6, at 128.
      return bankId >= pcg::kSecondBankId && bankId <= pcg::kSecondBankId + 6 ? 32 + 16 * int64_t{bankId - pcg::kSecondBankId}
                                                                            : -1;
    case pcg::Group::ArpPatterns:
      // The second pattern bank follows the 512 patterns of bank 0.
      return bankId == 0 ? 0 : bankId == pcg::kSecondBankId ? 512 : -1;
  }
  return -1;
}

// Where a group's records lie in the image, and how they divide among the dirty flags.
struct GroupTarget {
  uint32_t recordSize;
  uint32_t imageOffset;  // of record 0 of the whole group
  uint32_t records;      // in the image
  uint32_t perBank;      // records per dirty-flag bank; 0: one flag for the group
  CImageStaging::Part part;
};

GroupTarget TargetOf(pcg::Group group) {
  switch (group) {
    case pcg::Group::Programs:
      return {L::kProgramSize, L::kProgramBankOffset, L::kUserProgramBankCount * 128, 128, CImageStaging::Part::ProgBank};
    case pcg::Group::Combinations:
      return {L::kCombiSize, L::kCombiBankOffset, L::kUserCombiBankCount * 128, 128, CImageStaging::Part::CombiBank};
    case pcg::Group::DrumKits:
      return {L::kDrumKitSize, L::kDrumKitOffset, L::kUserDrumKitCount, 0, CImageStaging::Part::DrumKits};
    case pcg::Group::ArpPatterns:
      return {L::kArpPatternSize, L::kArpPatternOffset, L::kUserArpPatternCount, 0, CImageStaging::Part::ArpPatterns};
  }
  return {};
}

}  // namespace

// A bounded view of the file's bytes: every take is checked against what is
// left, so no size read from the file can reach past its chunk.
class CImportPcg::CCursor {
public:
  // Holds a bare pointer, so the file's bytes must outlive the cursor and the pointers it hands
  // out.
  CCursor(const uint8_t* data, uint64_t size) : mData(data), mLeft(size) {}
  uint64_t left() const { return mLeft; }
  const uint8_t* take(uint64_t n) {
    // Tested before the pointer moves; a request too large throws and leaves the cursor where it
    // was.
    if (n > mLeft) throw ImportPcgError(kIllegalParameterSize);
    const uint8_t* p = mData;
    mData += n;
    mLeft -= n;
    return p;
  }
  // Moves this cursor past the n bytes and returns a new one confined to them, so a nested chunk
  // cannot read beyond its parent, and the parent goes on at the next chunk however much of the
  // child was used.
  CCursor sub(uint64_t n) { return CCursor(take(n), n); }

private:
  const uint8_t* mData;
  uint64_t mLeft;
};

CImportPcg::CImportPcg(Z52407::CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty)
    : mImage(reinterpret_cast<uint8_t*>(image)), mDirty(dirty) {}

// Gives 0 and 0 for a product ID other than the instrument's.
void CImportPcg::getPcgFileVersion(uint8_t productId, int& major, int& minor) {
  const bool ours = productId == pcg::kProductId;
  major = ours ? pcg::kMajorVersion : 0;
  minor = ours ? pcg::kMinorVersion : 0;
}

bool CImportPcg::getPcgStreamInfoEx(std::istream& stream, int* kind) {
  try {
    uint8_t head[kHeadSize];
    stream.read(reinterpret_cast<char*>(head), sizeof head);
    // The byte count is tested first, so HeadFault() does not look at bytes a short stream left
    // unset.
    if (stream.gcount() != static_cast<std::streamsize>(sizeof head) || HeadFault(head) || !KnownPcgVersion(head))
      return false;
    if (kind) *kind = 2;
    return true;
  } catch (...) {
    return false;
  }
}

bool CImportPcg::import(std::istream& stream) {
  mError.clear();
  if (!mImage) {
    mError = "[Import PCG] no image";
    return false;
  }
  try {
    // Measure what the stream holds from here before reading any of it.
    const std::streampos start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    stream.seekg(start);
    // tellg() returns -1 on a stream that has failed or cannot seek, and the signs and order are
    // tested before the difference becomes unsigned.
    if (start < 0 || end < start || stream.fail()) throw ImportPcgError(kIllegalSize);
    const uint64_t length = static_cast<uint64_t>(end - start);
    // The lower bound is also what lets parse() read the 28 header bytes without a check of its
    // own.
    if (length < kHeadSize || length > kMaxFileSize) throw ImportPcgError(kIllegalSize);

    std::vector<uint8_t> file(length);
    stream.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(length));
    if (static_cast<uint64_t>(stream.gcount()) != length) throw ImportPcgError(kIllegalSize);

    CImageStaging staging;
    parse(file, staging);
    // Nothing before this line touches the image or the dirty flags.
    staging.commit(mImage, mDirty);
    return true;
  } catch (const std::exception& e) {
    // Running out of memory also lands here, with the library's own text as the reason.
    mError = e.what();
    return false;
  }
}

void CImportPcg::parse(const std::vector<uint8_t>& file, CImageStaging& staging) {
  // Relies on import() having refused anything shorter than kHeadSize.
  if (const char* fault = HeadFault(file.data())) throw ImportPcgError(fault);
  mProductId = file[4];
  // The "PCG1" chunk must hold the rest of the file exactly: a size that
  // leaves chunks outside it means a damaged file.
  if (bigendian::Get32(file.data() + pcg::kFileHeaderSize + 4) != file.size() - kHeadSize)
    throw ImportPcgError(kIllegalParameterSize);
  if (!KnownPcgVersion(file.data())) throw ImportPcgError(kUnknownPcgVersion);

  // Filled separately and compared after the loop, so the directory may come before or after the
  // banks it describes.
  BankSums listed;
  BankSums imported;
  CCursor content(file.data() + kHeadSize, file.size() - kHeadSize);
  while (content.left() > 0) {
    const uint8_t* header = content.take(pcg::kChunkHeaderSize);
    const uint32_t size = bigendian::Get32(header + 4);
    const uint16_t version = bigendian::Get16(header + 8);
    // Taken for unknown chunks too: a size that runs past the file refuses it even when the
    // content is of no interest.
    CCursor chunk = content.sub(size);
    if (std::memcmp(header, pcg::kGlobalId, 4) == 0) {
      importGlobal(chunk, version, header[11], staging);
      continue;
    }
    if (std::memcmp(header, pcg::kDirectoryId, 4) == 0) {
      readDirectory(chunk, listed);
      continue;
    }
    for (size_t g = 0; g < pcg::kGroups.size(); ++g) {
      if (std::memcmp(header, pcg::kGroups[g].id, 4) == 0) importBank(chunk, g, version, staging, imported);
    }
    // Any other chunk ("DIV1", others) is passed over by its size.
  }
  // The directory repeats each bank's checksum: a bank that was taken must
  // agree with its entry there.
  for (const auto& [bank, sum] : imported) {
    const auto entry = listed.find(bank);
    // A bank the directory does not list is accepted on its own checksum, and entries for banks
    // that were not imported are ignored.
    if (entry != listed.end() && entry->second != sum) throw ImportPcgError(kChecksumError);
  }
}

void CImportPcg::readDirectory(CCursor chunk, BankSums& listed) {
  // A directory too short for its count lists nothing and is not an error.
  if (chunk.left() < 4) return;
  const uint32_t count = bigendian::Get32(chunk.take(4));
  // The count comes from the file, so the bytes left limit it too: a count of 1000 over 16 whole
  // items ends after 16.
  for (uint32_t i = 0; i < count && chunk.left() >= pcg::kDirectoryItemSize; ++i) {
    const uint8_t* item = chunk.take(pcg::kDirectoryItemSize);
    for (size_t g = 0; g < pcg::kGroups.size(); ++g) {
      if (std::memcmp(item, pcg::kGroups[g].bankId, 4) == 0) {
        // Keyed by group index and bank id, as importBank() keys its sums; of two items for one
        // bank the later counts.
        listed[{g, bigendian::Get32(item + 4)}] = item[pcg::kDirectoryChecksumByte];
      }
    }
  }
}

// Goes through the bank chunks of one group. Sizes are enforced on every chunk before the tests
// that may pass it over, so a damaged bank refuses the file even if it would not have been stored.
void CImportPcg::importBank(CCursor group, size_t groupIndex, uint16_t groupVersion, CImageStaging& staging,
                            BankSums& imported) {
  const auto groupId = static_cast<pcg::Group>(groupIndex);
  const GroupTarget target = TargetOf(groupId);
  while (group.left() > 0) {
    const uint8_t* header = group.take(pcg::kChunkHeaderSize);
    const uint32_t size = bigendian::Get32(header + 4);
    const uint16_t version = bigendian::Get16(header + 8);
    CCursor bank = group.sub(size);
    const uint8_t* subHeader = bank.take(pcg::kSubHeaderSize);
    const uint32_t count = bigendian::Get32(subHeader);
    const uint32_t recordSize = bigendian::Get32(subHeader + 4);
    const uint32_t bankId = bigendian::Get32(subHeader + 8);
    // In 64 bits: a count times a record size must never wrap past the check.
    const uint64_t recordBytes = uint64_t{count} * recordSize;
    // Throws unless the declared records fit in the chunk; bytes after them are ignored.
    const uint8_t* records = bank.take(recordBytes);

    if (std::memcmp(header, pcg::kGroups[groupIndex].bankId, 4) != 0) continue;
    // Other versions are skipped without an error, and their checksums are not examined.
    if (mProductId != pcg::kProductId || groupVersion != 0 || version != pcg::kDataVersion) continue;
    const int64_t first = FirstRecord(groupId, bankId);
    if (first < 0 || recordSize != target.recordSize || first >= int64_t{target.records}) continue;

    // Taken as CExportPcg::writeFile() takes it, over a sub header rebuilt from the three fields
    // and all the records in the file, including those that will not be stored.
    const uint8_t sum = pcg::BankChecksum(pcg::MakeSubHeader(count, recordSize, bankId), records, recordBytes);
    if (sum != header[11]) throw ImportPcgError(kChecksumError);
    imported[{groupIndex, bankId}] = sum;
    // With perBank 0 the whole group counts as a single bank, which makes the bank number passed
    // to add() 0.
    const uint64_t perBank = target.perBank ? target.perBank : target.records;
    // Keeps a bank from running into the next flag's records: for program bank 2, first is 256 and
    // bankEnd (256 / 128 + 1) * 128 = 384, so a count of 200 stores 128.
    const uint64_t bankEnd = (static_cast<uint64_t>(first) / perBank + 1) * perBank;
    const uint64_t stored = std::min<uint64_t>(count, bankEnd - static_cast<uint64_t>(first));
    if (stored == 0) continue;
    // This overload copies the records, so the staged block does not depend on the file buffer.
    staging.add(target.imageOffset + static_cast<uint32_t>(first) * target.recordSize, records,
                static_cast<uint32_t>(stored * target.recordSize), target.part,
                static_cast<uint32_t>(static_cast<uint64_t>(first) / perBank));
  }
}

void CImportPcg::importGlobal(CCursor chunk, uint16_t version, uint8_t checksum, CImageStaging& staging) {
  // A global block of another version or size is left out quietly and the banks still load; only a
  // wrong checksum refuses the file.
  if (mProductId != pcg::kProductId || version != pcg::kDataVersion || chunk.left() != L::kGlobalSize) return;
  const uint8_t* global = chunk.take(L::kGlobalSize);
  // Only the low byte is compared, since that is all the chunk header holds.
  if (static_cast<uint8_t>(pcg::ByteSum(global, L::kGlobalSize)) != checksum) throw ImportPcgError(kChecksumError);
  staging.add(L::kGlobalOffset, global, L::kGlobalSize, CImageStaging::Part::Global);
}

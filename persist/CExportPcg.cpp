/*
 * Writes the image as one PCG file, front to back, without seeking. saveAs() checks the request
 * and hands over to writeFile(), which takes the checksums, then writes the headers, the directory
 * and the banks group by group, with the global block last. The sizes and positions in the
 * directory are computed from the bank list, not measured from the output, so writeDirectory() and
 * writeFile() must walk groups and banks in the same order. The image is read and never changed.
 */
#include "persist/CExportPcg.h"

#include "persist/BigEndian.h"
#include "persist/PcgFormat.h"

#include <cstring>
#include <ostream>

namespace L = Z52407::layout;

namespace {

// The fixed "DIV1" chunk, header included.
constexpr uint8_t kDiv1Chunk[56] = {
    0x44, 0x49, 0x56, 0x31, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,  // header
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00,
    0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x00,
};

using pcg::kDirectoryItems;
using pcg::kDirectoryItemSize;
// Counted from the start of the file: 28 bytes of file and "PCG1" headers plus the 56 of "DIV1"
// give 84; the directory's 12-byte header and 1028 bytes then put the first group at 1124.
constexpr uint32_t kDirectoryOffset = pcg::kFileHeaderSize + pcg::kChunkHeaderSize + sizeof kDiv1Chunk;  // 84
constexpr uint32_t kDirectorySize = 4 + kDirectoryItems * kDirectoryItemSize;                           // 1028
constexpr uint32_t kFirstGroupOffset = kDirectoryOffset + pcg::kChunkHeaderSize + kDirectorySize;       // 1124

// The size a bank's chunk header declares: sub header and records, without the chunk header
// itself.
constexpr uint32_t BankChunkSize(const pcg::BankDesc& bank) {
  return pcg::kSubHeaderSize + bank.count * bank.recordSize;
}

// The banks are nested in their group, so their chunk headers count towards its size; the group's
// own header does not.
constexpr uint32_t GroupSize(pcg::Group group) {
  uint32_t size = 0;
  for (const pcg::BankDesc& bank : pcg::kBanks)
    if (bank.group == group) size += pcg::kChunkHeaderSize + BankChunkSize(bank);
  return size;
}

constexpr uint32_t FileSize() {
  uint32_t size = kFirstGroupOffset;
  for (size_t g = 0; g < pcg::kGroups.size(); ++g) size += pcg::kChunkHeaderSize + GroupSize(static_cast<pcg::Group>(g));
  return size + pcg::kChunkHeaderSize + L::kGlobalSize;
}

// The "PCG1" size is written from kFileSize, so a change to the bank list or a record size that is
// not carried into that constant stops the build here.
static_assert(FileSize() == CExportPcg::kFileSize);

// One directory item: what a reader needs to find a chunk without walking the file.
void PutItem(uint8_t* item, const char* id, uint32_t bankId, uint32_t size, uint32_t position, uint8_t sum,
             const pcg::BankDesc* bank, const char* name) {
  // Fields not set below must read as zero: group and global items pass no bank and leave bytes 32
  // to 43 empty.
  std::memset(item, 0, kDirectoryItemSize);
  std::memcpy(item, id, 4);
  bigendian::Put32(item + 4, bankId);
  bigendian::Put32(item + 8, 20);
  bigendian::Put32(item + 12, size);
  bigendian::Put32(item + 16, position);
  bigendian::Put16(item + 20, pcg::kDataVersion);
  item[pcg::kDirectoryChecksumByte] = sum;
  if (bank) {
    bigendian::Put32(item + 32, bank->count);
    bigendian::Put32(item + 36, bank->recordSize);
    bigendian::Put32(item + 40, bank->bankId);
  }
  // strncpy fills the rest of the 20 bytes with zeros; a name of 20 characters or more is cut
  // there and has no terminator.
  std::strncpy(reinterpret_cast<char*>(item + 44), name, 20);
}

}  // namespace

CExportPcg::CExportPcg(const Z52407::CHUNK_REMOTESYNTH* image, std::ostream& stream)
    : mImage(reinterpret_cast<const uint8_t*>(image)), mStream(stream) {}

bool CExportPcg::saveAs(Z52407::FTYPE type) {
  if (type != Z52407::FTYPE_PCG || !mImage) return false;
  try {
    writeFile();
    // A failed stream stays failed and ignores further writes, so one test after the last write
    // covers them all.
    return !mStream.fail();
  } catch (...) {
    // Reached, for example, when the caller has switched on the stream's exceptions; they become a
    // plain false.
    return false;
  }
}

void CExportPcg::write(const void* data, size_t length) {
  mStream.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
}

void CExportPcg::writeChunkHeader(const char* id, uint32_t size, uint16_t version, uint8_t byte10, uint8_t byte11) {
  uint8_t header[pcg::kChunkHeaderSize];
  std::memcpy(header, id, 4);
  bigendian::Put32(header + 4, size);
  bigendian::Put16(header + 8, version);
  header[10] = byte10;
  header[11] = byte11;
  write(header, sizeof header);
}

// The checksums are taken first, so the directory goes out once, complete,
// and the file is written front to back.
void CExportPcg::writeFile() {
  for (size_t b = 0; b < pcg::kBanks.size(); ++b) {
    const pcg::BankDesc& bank = pcg::kBanks[b];
    // Stored under the bank's index in kBanks, not its place within a group; both writing loops
    // look the sum up by that same index.
    mBankSums[b] = pcg::BankChecksum(pcg::MakeSubHeader(bank.count, bank.recordSize, bank.bankId),
                                     mImage + bank.imageOffset, size_t{bank.count} * bank.recordSize);
  }
  // Keeps the low byte of the sum: 0x1234 becomes 0x34.
  mGlobalSum = static_cast<uint8_t>(pcg::ByteSum(mImage + L::kGlobalOffset, L::kGlobalSize));

  const uint8_t fileHeader[pcg::kFileHeaderSize] = {'T', 'A', 'V', 'O', pcg::kProductId, 0,
                                                    pcg::kMajorVersion, pcg::kMinorVersion};
  write(fileHeader, sizeof fileHeader);
  // Counts what follows this header: 1991408 - 16 - 12 = 1991380. The importer refuses a file
  // whose size here differs from the bytes that follow.
  writeChunkHeader("PCG1", kFileSize - pcg::kFileHeaderSize - pcg::kChunkHeaderSize, 0, 4, 0);
  write(kDiv1Chunk, sizeof kDiv1Chunk);
  writeDirectory();

  for (size_t g = 0; g < pcg::kGroups.size(); ++g) {
    const auto group = static_cast<pcg::Group>(g);
    writeChunkHeader(pcg::kGroups[g].id, GroupSize(group), 0, 4, 0);
    for (size_t b = 0; b < pcg::kBanks.size(); ++b) {
      const pcg::BankDesc& bank = pcg::kBanks[b];
      if (bank.group != group) continue;
      // The checksum goes into byte 11, where importBank() looks for it; the directory repeats the
      // same value.
      writeChunkHeader(pcg::kGroups[g].bankId, BankChunkSize(bank), pcg::kDataVersion, 1, mBankSums[b]);
      const pcg::SubHeader subHeader = pcg::MakeSubHeader(bank.count, bank.recordSize, bank.bankId);
      write(subHeader.data(), subHeader.size());
      write(mImage + bank.imageOffset, size_t{bank.count} * bank.recordSize);
    }
  }
  writeChunkHeader(pcg::kGlobalId, L::kGlobalSize, pcg::kDataVersion, 0, mGlobalSum);
  write(mImage + L::kGlobalOffset, L::kGlobalSize);
}

// Follows the layout with a running position instead of asking the stream, so it holds for a file
// that starts in the middle of one. Each position points past the headers to the data: the first
// group's chunk starts at 1124, so its item gives 1136.
void CExportPcg::writeDirectory() {
  writeChunkHeader(pcg::kDirectoryId, kDirectorySize, 1, 0, 0);
  uint8_t directory[kDirectorySize] = {};
  bigendian::Put32(directory, kDirectoryItems);
  uint8_t* item = directory + 4;
  uint32_t position = kFirstGroupOffset;
  for (size_t g = 0; g < pcg::kGroups.size(); ++g) {
    const auto group = static_cast<pcg::Group>(g);
    position += pcg::kChunkHeaderSize;
    PutItem(item, pcg::kGroups[g].id, 0, GroupSize(group), position, 0, nullptr, pcg::kGroups[g].name);
    item += kDirectoryItemSize;
    for (size_t b = 0; b < pcg::kBanks.size(); ++b) {
      const pcg::BankDesc& bank = pcg::kBanks[b];
      if (bank.group != group) continue;
      // A bank's position is that of its first record, past the sub header, although the size in
      // the same item includes the sub header.
      position += pcg::kChunkHeaderSize + pcg::kSubHeaderSize;
      PutItem(item, pcg::kGroups[g].bankId, bank.bankId, BankChunkSize(bank), position, mBankSums[b], &bank,
              bank.name);
      item += kDirectoryItemSize;
      position += bank.count * bank.recordSize;
    }
  }
  position += pcg::kChunkHeaderSize;
  // The global item carries 0 as its sum; the real one stands in the global chunk's own header.
  PutItem(item, pcg::kGlobalId, 0, L::kGlobalSize, position, 0, nullptr, pcg::kGlobalName);
  write(directory, sizeof directory);
}

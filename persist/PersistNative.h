#pragma once
// The steps of the native stream: its 32-byte header (tag, big-endian size of
// everything after offset 8, version 1, "TQF8"), the host-chunk header that
// may wrap it, and the bodies of every kind, saved from and loaded into a raw
// memory image.

#include "persist/CBoundedReader.h"
#include "persist/CByteArena.h"
#include "persist/CImageStaging.h"
#include "persist/PersistParams.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

namespace Z52407 {

inline constexpr uint32_t kNativeHeaderSize = 32;
inline constexpr uint32_t kHostBankHeaderSize = 160;    // "Ccnk" ... "FBCh"
inline constexpr uint32_t kHostProgramHeaderSize = 60;  // "Ccnk" ... "FPCh"
inline constexpr uint32_t kNativeVersion = 1;

// What the failures of the native steps and their callers say.
inline constexpr char kInvalidArgument[] = "invalid argument";
inline constexpr char kLoadNativeFailed[] = "load native failed";

struct NativeHeader {
  FTYPE type = FTYPE_NONE;
  int32_t version = 0;
  uint32_t size = 0;  // bytes after offset 8
};

// The tag of a kind that has one (1-14), else null.
const char* NativeTag(FTYPE type);
// The kind a host chunk wraps: 15 → 2, 16 → 8, 17 → 9, 18 → 10; others unchanged.
FTYPE InnerType(FTYPE type);

// Checks the arguments of a save of kind 1-14 before anything is written:
// the index or the selected bank names an item, a filter is within its
// bounds. Throws fileioerror("invalid argument") otherwise.
void CheckNativeSave(const PERSISTPARAMS& params);

bool SaveStreamNativeHeader(std::ostream& out, uint8_t modelId, const PERSISTPARAMS* params);
bool SaveStreamNativeBody(std::ostream& out, uint8_t modelId, const PERSISTPARAMS* params);
bool SaveStreamVSTHeader(std::ostream& out, uint8_t modelId, const PERSISTPARAMS* params);

// Reads 32 bytes; true for a header of a known kind whose size field is at
// least the kind's minimum.
bool ParseStreamNativeHeader(std::istream& in, NativeHeader& header);
// Reads a host-chunk header and moves to the native stream it wraps; gives the
// header's length and its size field.
bool ParseStreamVSTHeader(std::istream& in, uint32_t& headerSize, uint32_t& size);

// Reads the body the header announces. What it loads goes into the staging
// (image blocks) and into loaded (type, filter, realtime-control state); the
// body must fill the header's size exactly. Throws fileioerror on any fault.
void LoadStreamNativeBody(CBoundedReader& body, const NativeHeader& header, PERSISTPARAMS& loaded,
                          CImageStaging& staging);

// One compressed block: big-endian length, then a block archive; packed by
// packedBlocks when given.
void SaveVSTParameterBlock(std::ostream& out, const uint8_t* data, uint32_t size, uint32_t offset,
                           CPackedBlocks* packedBlocks);
// The regions the blocks of one load are laid out in: the bytes they expand
// to and the packed blocks as they came. What holds a block of either holds
// both.
struct SBlockRegions {
  SBlockRegions(size_t bytes, size_t packed) : bytes(bytes), packed(packed) {}
  CByteArena bytes;
  CByteArena packed;
};

// Reads one compressed block that must expand to exactly size bytes, laid
// out in regions; what names what it holds ("program bank B") for the words
// of a failure. With packedBlocks the block is kept there as the form of the
// image's block at offset. Answers the bytes it expanded to.
std::span<const uint8_t> LoadVSTParameterBlock(CBoundedReader& in, uint32_t size, const std::string& what,
                                               uint32_t offset, CPackedBlocks* packedBlocks,
                                               const std::shared_ptr<SBlockRegions>& regions);

// Why the data at the stream's position, `available` bytes up to its end, is
// none the loaders recognise, in the user's words: empty, too short for a
// header, a header whose size is too small for its kind, or its first bytes.
// The stream is left where it was read to.
std::string UnrecognisedDataReason(std::istream& in, uint64_t available);

}  // namespace Z52407

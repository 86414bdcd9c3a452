#pragma once
// Saving and loading instrument data: the native stream of every kind (raw
// blocks of the image, or a filtered set of compressed banks), the same
// wrapped in a host-chunk header, and the instrument's PCG files. Every
// function answers false on any failure and lets no exception out. A load
// that fails leaves the image and the arguments exactly as they were.

#include "persist/PersistParams.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class CDirtyFlagSet;

namespace Z52407 {

// Writes the kind params->type names at the stream's position (which must be
// seekable: sizes are patched when a chunk is complete). Invalid arguments
// write nothing; a stream that fails keeps what was written.
bool PersistSaveStream(std::ostream& out, uint8_t modelId, const PERSISTPARAMS* params);
// The same into a file, through a temporary file beside it: a failed save
// leaves the old file whole.
bool PersistSaveStream(const char* path, uint8_t modelId, const PERSISTPARAMS* params);

// Recognises the data at the stream's position (native, host chunk or PCG
// file), loads it into params->image, sets params->type to the kind found
// (the inner kind for a host chunk, 20 for a PCG file) and marks in dirty what
// changed. The stream is returned to its position. On failure, reason (when
// given) says why: the PCG reader's own text ("[Import PCG] checksum error",
// "[Import PCG] illegal parameter size", ...) or the native reader's ("load
// native failed", "unknown format", ...); it is cleared on success.
bool PersistLoadStream(std::istream& in, uint8_t modelId, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       std::string* reason = nullptr);
// The reason given for a file that does not open.
inline constexpr char kLoadErrorCannotOpen[] = "the file cannot be opened";
bool PersistLoadStream(const char* path, uint8_t modelId, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       std::string* reason = nullptr);

// Recognises the data without loading it: its kind and model byte (0x85
// native, 0x8D PCG); either output may be null.
bool PersistFindStreamType(std::istream& in, FTYPE* type, uint8_t* model);
bool PersistFindStreamType(const char* path, FTYPE* type, uint8_t* model);
// The length the native stream or host chunk at the stream's position gives
// itself, its header included: what lies beyond it is not part of the data.
// 0 for data that gives none (a PCG file, anything unrecognised). The stream
// is returned to its position.
uint64_t PersistStreamLength(std::istream& in);

}  // namespace Z52407

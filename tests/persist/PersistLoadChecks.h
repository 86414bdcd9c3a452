#pragma once
// What is asked of every load of untrusted bytes, shared by the fuzz targets
// and the corpus test: a load that is refused leaves the image, the arguments
// and the dirty flags exactly as they were; one that is taken is a kind that
// detection agrees with, and loading the same bytes again into what it
// produced changes nothing.

#include "model/RemoteSynthLayout.h"
#include "persist/CDirtyFlagSet.h"
#include "persist/CImportPcg.h"
#include "persist/PersistStream.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace persistchecks {

using Bytes = std::vector<uint8_t>;

// The image every input loads into, the same each time.
inline const Bytes& ReferenceImage() {
  static const Bytes image = [] {
    Bytes bytes(Z52407::layout::kImageSize);
    uint32_t x = 7;
    for (uint8_t& b : bytes) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
  }();
  return image;
}

// The image a load goes into, equal to the reference image when the load
// starts. Most inputs are refused, and a refused load is checked to leave the
// image untouched: the copy is made again only after a load that may have
// changed it.
class CScratchImage {
public:
  static Z52407::CHUNK_REMOTESYNTH* Fresh() {
    CScratchImage& s = Instance();
    if (!s.mEqual) std::memcpy(s.mImage.data(), ReferenceImage().data(), s.mImage.size());
    s.mEqual = false;  // until a check finds it untouched
    return reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(s.mImage.data());
  }
  static bool Untouched(const Z52407::CHUNK_REMOTESYNTH* image) {
    const bool same = std::memcmp(image, ReferenceImage().data(), Z52407::layout::kImageSize) == 0;
    CScratchImage& s = Instance();
    if (same && reinterpret_cast<const uint8_t*>(image) == s.mImage.data()) s.mEqual = true;
    return same;
  }

private:
  static CScratchImage& Instance() {
    static CScratchImage scratch;
    return scratch;
  }
  Bytes mImage = Bytes(Z52407::layout::kImageSize);
  bool mEqual = false;
};

inline Z52407::CHUNK_REMOTESYNTH* FreshImage() { return CScratchImage::Fresh(); }
inline bool Untouched(const Z52407::CHUNK_REMOTESYNTH* image) { return CScratchImage::Untouched(image); }

inline bool SameParams(const Z52407::PERSISTPARAMS& a, const Z52407::PERSISTPARAMS& b) {
  return a.type == b.type && a.index == b.index && a.image == b.image &&
         std::memcmp(&a.filter, &b.filter, sizeof a.filter) == 0 &&
         std::memcmp(&a.rtcState, &b.rtcState, sizeof a.rtcState) == 0;
}

struct Outcome {
  bool kept;           // every promise held
  Z52407::FTYPE type;  // the kind loaded; none when refused
};

// Loads the bytes into a fresh image with the given arguments (their image is
// set here).
inline Outcome LoadAndCheck(const uint8_t* data, size_t size, Z52407::PERSISTPARAMS params) {
  params.image = FreshImage();
  const Z52407::PERSISTPARAMS before = params;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  CDirtyFlagSet dirty;
  if (!Z52407::PersistLoadStream(in, 0, &params, dirty)) {
    return {SameParams(params, before) && !dirty.isDirty() && Untouched(params.image), Z52407::FTYPE_NONE};
  }
  std::istringstream probe(bytes);
  Z52407::FTYPE found = Z52407::FTYPE_NONE;
  const bool detected = Z52407::PersistFindStreamType(probe, &found, nullptr) && found == params.type;

  Z52407::PERSISTPARAMS again = before;
  again.rtcState = params.rtcState;
  std::istringstream reload(bytes);
  CDirtyFlagSet unchanged;
  const bool stable = Z52407::PersistLoadStream(reload, 0, &again, unchanged) && !unchanged.isDirty();
  return {detected && stable, params.type};
}

// A chunk a host hands back may carry the host header ("Ccnk", then "FPCh"
// with the stream at byte 60 or "FBCh" with it at byte 160): one that is
// taken reports the kind of the native stream it wraps (1 to 14), never a
// host kind or a PCG file. Anything else keeps this promise trivially.
inline bool HostChunkKindKept(const uint8_t* data, size_t size, Z52407::FTYPE loaded) {
  if (loaded == Z52407::FTYPE_NONE || size < 12 || std::memcmp(data, "Ccnk", 4) != 0) return true;
  const size_t inner = std::memcmp(data + 8, "FPCh", 4) == 0 ? 60 : 160;
  if (size <= inner || loaded < Z52407::FTYPE_ALLDATA || loaded > Z52407::FTYPE_ARPPAT) return false;
  std::istringstream wrapped(std::string(reinterpret_cast<const char*>(data + inner), size - inner));
  Z52407::FTYPE found = Z52407::FTYPE_NONE;
  return Z52407::PersistFindStreamType(wrapped, &found, nullptr) && found == loaded;
}

// Imports the bytes as a PCG file into a fresh image; answers whether every
// promise held, and in imported whether the file was taken.
inline bool ImportAndCheck(const uint8_t* data, size_t size, bool* imported = nullptr) {
  Z52407::CHUNK_REMOTESYNTH* image = FreshImage();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream probe(bytes);
  int kind = 0;
  CImportPcg::getPcgStreamInfoEx(probe, &kind);

  std::istringstream in(bytes);
  CDirtyFlagSet dirty;
  CImportPcg importer(image, dirty);
  const bool taken = importer.import(in);
  if (imported) *imported = taken;
  if (!taken) return !dirty.isDirty() && !importer.lastError().empty() && Untouched(image);
  std::istringstream again(bytes);
  CDirtyFlagSet unchanged;
  return CImportPcg(image, unchanged).import(again) && !unchanged.isDirty();
}

}  // namespace persistchecks

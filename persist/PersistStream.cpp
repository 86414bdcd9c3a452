#include "persist/PersistStream.h"

#include "persist/CDirtyFlagSet.h"
#include "persist/CExportPcg.h"
#include "persist/CImportPcg.h"
#include "persist/ChunkWrite.h"
#include "persist/PersistNative.h"
#include "platform/AtomicFile.h"
#include "platform/GroupedDigits.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Z52407 {

namespace {

const char* const kLoadVSTFailed = "load VST failed";
const char* const kUnknownFormat = "unknown format";
const char* const kLoadFailed = "load failed";

// Every read and write here checks its own result. A caller's exception mask
// would turn a probe that does not match into a failure, so it is off while
// the stream is ours and restored after, with a cleared state.
class CStreamState {
public:
  explicit CStreamState(std::ios& stream) : mStream(stream), mMask(stream.exceptions()) {
    mStream.exceptions(std::ios::goodbit);
    mStream.clear();
  }
  ~CStreamState() {
    mStream.clear();
    mStream.exceptions(mMask);
  }
  CStreamState(const CStreamState&) = delete;
  CStreamState& operator=(const CStreamState&) = delete;

private:
  std::ios& mStream;
  std::ios::iostate mMask;
};

void Rewind(std::istream& in, std::streampos start) {
  in.clear();
  in.seekg(start);
}

// The bytes the stream holds from start on, measured before any size read
// from it is believed.
uint64_t Available(std::istream& in, std::streampos start) {
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  Rewind(in, start);
  if (end < start) throw fileioerror(kUnknownFormat);
  return static_cast<uint64_t>(end - start);
}

// The body after a parsed header, which started `available` bytes before the
// stream's end and `origin` bytes after the data's start (the host-chunk
// header before it).
void LoadNativeBody(std::istream& in, const NativeHeader& header, uint64_t origin, uint64_t available,
                    const char* failure, PERSISTPARAMS& loaded, CImageStaging& staging) {
  const uint32_t afterSize = kNativeHeaderSize - 8;
  if (header.size < afterSize || uint64_t{header.size} + 8 > available) {
    throw fileioerror(failure, "the file holds " + platform::GroupedDigits(origin + available) +
                                   " bytes where its header gives " +
                                   platform::GroupedDigits(origin + header.size + 8) + ": it is cut short");
  }
  CBoundedReader body(in, header.size - afterSize, failure, origin + kNativeHeaderSize);
  LoadStreamNativeBody(body, header, loaded, staging);
}

// A native stream, bare or in a host chunk, at the stream's position: false
// when there is none; throws when one is there and does not load.
bool LoadNative(std::istream& in, std::streampos start, uint64_t available, PERSISTPARAMS& loaded,
                CImageStaging& staging) {
  NativeHeader header;
  if (ParseStreamNativeHeader(in, header)) {
    LoadNativeBody(in, header, 0, available, kLoadNativeFailed, loaded, staging);
    return true;
  }
  Rewind(in, start);
  uint32_t wrapperSize = 0;
  uint32_t outerSize = 0;
  if (!ParseStreamVSTHeader(in, wrapperSize, outerSize)) return false;
  // The wrapper's size covers its own rest and the whole native stream.
  if (available < wrapperSize) {
    throw fileioerror(kLoadVSTFailed, "the file holds " + platform::GroupedDigits(available) +
                                          " bytes, fewer than its " + platform::GroupedDigits(wrapperSize) +
                                          "-byte host header");
  }
  if (!ParseStreamNativeHeader(in, header)) {
    Rewind(in, start + std::streamoff{wrapperSize});
    throw fileioerror(kLoadVSTFailed, "after its host header, " + UnrecognisedDataReason(in, available - wrapperSize));
  }
  if (uint64_t{outerSize} != uint64_t{wrapperSize} + header.size) {
    throw fileioerror(kLoadVSTFailed, "its host header gives " + platform::GroupedDigits(uint64_t{outerSize} + 8) +
                                          " bytes where the data inside it gives " +
                                          platform::GroupedDigits(uint64_t{wrapperSize} + header.size + 8));
  }
  LoadNativeBody(in, header, wrapperSize, available - wrapperSize, kLoadVSTFailed, loaded, staging);
  return true;
}

// The kind of the data at start: a native stream, bare or in a host chunk (by
// its inner kind), or a PCG file.
FTYPE DetectStreamType(std::istream& in, std::streampos start) {
  NativeHeader header;
  if (ParseStreamNativeHeader(in, header)) return header.type;
  Rewind(in, start);
  uint32_t wrapperSize = 0;
  uint32_t outerSize = 0;
  if (ParseStreamVSTHeader(in, wrapperSize, outerSize)) return ParseStreamNativeHeader(in, header) ? header.type : FTYPE_NONE;
  Rewind(in, start);
  int kind = 0;
  return CImportPcg::getPcgStreamInfoEx(in, &kind) && kind == 2 ? FTYPE_PCG : FTYPE_NONE;
}

// The load behind both entry points; why receives the reason of a failure.
bool LoadFromStream(std::istream& in, PERSISTPARAMS* params, CDirtyFlagSet& dirty, std::string& why) {
  if (!params || !params->image) {
    why = kInvalidArgument;
    return false;
  }
  const CStreamState state(in);
  const std::streampos start = in.tellg();
  if (start < 0) {
    why = kUnknownFormat;
    return false;
  }
  bool loaded = false;
  try {
    const uint64_t available = Available(in, start);
    PERSISTPARAMS result = *params;
    CImageStaging staging;
    if (LoadNative(in, start, available, result, staging)) {
      // Everything was read and checked: now the image and the arguments change.
      if (std::memcmp(&result.rtcState, &params->rtcState, sizeof result.rtcState) != 0) dirty.mCurrent = true;
      staging.commit(reinterpret_cast<uint8_t*>(params->image), dirty);
      *params = result;
      loaded = true;
    } else {
      Rewind(in, start);
      int kind = 0;
      if (!CImportPcg::getPcgStreamInfoEx(in, &kind) || kind != 2) {
        Rewind(in, start);
        throw fileioerror(kUnknownFormat, UnrecognisedDataReason(in, available));
      }
      Rewind(in, start);
      // The import checks the whole file before it stores anything.
      CImportPcg importer(params->image, dirty);
      if (!importer.import(in)) {
        why = importer.lastError();
        throw fileioerror("load PCG failed");
      }
      params->type = FTYPE_PCG;
      loaded = true;
    }
  } catch (const fileioerror& e) {
    // The words of the code first, then what is wrong with the data.
    if (why.empty()) why = e.detail().empty() ? std::string(e.what()) : std::string(e.what()) + ": " + e.detail();
    loaded = false;
  } catch (const std::exception& e) {
    if (why.empty()) why = e.what();
    loaded = false;
  } catch (...) {
    why = kLoadFailed;
    loaded = false;
  }
  Rewind(in, start);
  return loaded;
}

}  // namespace

bool PersistSaveStream(std::ostream& out, uint8_t modelId, const PERSISTPARAMS* params) {
  if (!params || !params->image) return false;
  const CStreamState state(out);
  try {
    const FTYPE type = params->type;
    if (type == FTYPE_PCG) return CExportPcg(params->image, out).saveAs(type) && !out.fail();
    PERSISTPARAMS inner = *params;
    inner.type = InnerType(type);
    if (!NativeTag(inner.type)) throw fileioerror(kInvalidArgument);
    CheckNativeSave(inner);
    if (inner.type == type) {
      const ChunkWrite chunk(out);
      if (!SaveStreamNativeHeader(out, modelId, params) || !SaveStreamNativeBody(out, modelId, params))
        throw std::runtime_error("save native failed");
    } else {
      const ChunkWrite outer(out);
      if (!SaveStreamVSTHeader(out, modelId, params)) throw std::runtime_error("save VST failed");
      const ChunkWrite chunk(out);
      if (!SaveStreamNativeHeader(out, modelId, &inner) || !SaveStreamNativeBody(out, modelId, &inner))
        throw std::runtime_error("save VST failed");
    }
    return !out.fail();  // the size patches included
  } catch (...) {
    return false;
  }
}

bool PersistSaveStream(const char* path, uint8_t modelId, const PERSISTPARAMS* params) {
  if (!path || !params || !params->image) return false;
  return platform::WriteFileAtomically(
      path, [&](std::ostream& out) { return PersistSaveStream(out, modelId, params); }, platform::NewFileAccess::kUmask);
}

bool PersistLoadStream(std::istream& in, uint8_t, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       std::string* reason) {
  std::string why;
  const bool loaded = LoadFromStream(in, params, dirty, why);
  if (reason) *reason = loaded ? std::string() : why;
  return loaded;
}

bool PersistLoadStream(const char* path, uint8_t modelId, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       std::string* reason) {
  std::ifstream in;
  if (path) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    if (reason) *reason = kLoadErrorCannotOpen;
    return false;
  }
  return PersistLoadStream(in, modelId, params, dirty, reason);
}

bool PersistFindStreamType(std::istream& in, FTYPE* type, uint8_t* model) {
  if (type) *type = FTYPE_NONE;
  if (model) *model = 0;
  const CStreamState state(in);
  const std::streampos start = in.tellg();
  const FTYPE found = DetectStreamType(in, start);
  Rewind(in, start);
  if (found == FTYPE_NONE) return false;
  if (type) *type = found;
  if (model) *model = found == FTYPE_PCG ? kPcgModelByte : kNativeModelByte;
  return true;
}

uint64_t PersistStreamLength(std::istream& in) {
  const CStreamState state(in);
  const std::streampos start = in.tellg();
  if (start < 0) return 0;
  // Both forms count their size from the end of their first 8 bytes.
  constexpr uint64_t kSizeCountsFrom = 8;
  uint64_t length = 0;
  NativeHeader header;
  if (ParseStreamNativeHeader(in, header)) {
    length = header.size + kSizeCountsFrom;
  } else {
    Rewind(in, start);
    uint32_t wrapperSize = 0;
    uint32_t outerSize = 0;
    if (ParseStreamVSTHeader(in, wrapperSize, outerSize)) length = outerSize + kSizeCountsFrom;
  }
  Rewind(in, start);
  return length;
}

bool PersistFindStreamType(const char* path, FTYPE* type, uint8_t* model) {
  if (type) *type = FTYPE_NONE;
  if (model) *model = 0;
  if (!path) return false;
  std::ifstream in(path, std::ios::binary);
  return in.is_open() && PersistFindStreamType(in, type, model);
}

}  // namespace Z52407

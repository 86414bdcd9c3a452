/*
 * Builds the inputs the persistence tests share and wraps a save or a load in one call each.
 * Params ties an image buffer to a selection and a realtime-control state, Save turns that into a
 * byte vector, and Load feeds such a vector back and returns the result, the params and the dirty
 * flags together. The params point into the caller's buffer, which has to outlive them and must
 * not be resized meanwhile.
 */
#pragma once
// Memory images and streams for the persistence tests: an image is a plain
// byte buffer of the image's size, filled with reproducible bytes.

#include "model/RemoteSynthLayout.h"
#include "persist/CDirtyFlagSet.h"
#include "persist/CExportPcg.h"
#include "persist/PersistStream.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace persisttest {

using Bytes = std::vector<uint8_t>;

inline Bytes Image(uint32_t seed) { return testsupport::PatternBytes(Z52407::layout::kImageSize, seed); }

inline Z52407::CHUNK_REMOTESYNTH* AsImage(Bytes& image) {
  return reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image.data());
}

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string TextOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline uint32_t Get32(const Bytes& b, size_t at) {
  // Each byte is widened before its shift, since 0x80 or more shifted by 24 would overflow a
  // signed int. The bytes 00 21 1C 8A give 2169994.
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The image written as a PCG file.
inline Bytes ExportPcg(Bytes& image) {
  std::ostringstream out;
  EXPECT_TRUE(CExportPcg(AsImage(image), out).saveAs(Z52407::FTYPE_PCG));
  return BytesOf(out.str());
}

// The selection the setup builds with every filter switch on.
inline Z52407::FXBFILTERINFO AllFilter() { return {0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}}; }

inline Z52407::RTCSTAT RtcState(uint32_t seed) {
  Z52407::RTCSTAT state;
  const Bytes bytes = testsupport::PatternBytes(sizeof state, seed);
  // Fills every byte of the state, so that two states can be compared with memcmp.
  std::copy(bytes.begin(), bytes.end(), &state.rows[0][0]);
  return state;
}

inline Z52407::PERSISTPARAMS Params(Bytes& image, Z52407::FTYPE type, uint32_t index = 0,
                                    const Z52407::FXBFILTERINFO& filter = AllFilter(),
                                    const Z52407::RTCSTAT& rtc = RtcState(1)) {
  // Starts with hasSaveMode off and no saveCurrentProgram, so a plain save takes both from the
  // image.
  Z52407::PERSISTPARAMS p{};
  p.type = type;
  p.index = index;
  p.image = AsImage(image);
  p.filter = filter;
  p.rtcState = rtc;
  return p;
}

// The stream a save writes; empty when the save failed.
inline Bytes Save(const Z52407::PERSISTPARAMS& params) {
  std::ostringstream out;
  if (!Z52407::PersistSaveStream(out, 0, &params)) return {};
  return BytesOf(out.str());
}

struct Loaded {
  bool ok = false;
  Z52407::PERSISTPARAMS params{};
  CDirtyFlagSet dirty;
};

// params is a copy that the load updates, but its image pointer is the caller's, so the target
// buffer itself changes.
inline Loaded Load(const Bytes& stream, Z52407::PERSISTPARAMS params) {
  std::istringstream in(TextOf(stream));
  Loaded r;
  r.ok = Z52407::PersistLoadStream(in, 0, &params, r.dirty);
  r.params = params;
  return r;
}

inline bool SameParams(const Z52407::PERSISTPARAMS& a, const Z52407::PERSISTPARAMS& b) {
  // Images are compared by address, not by content.
  return a.type == b.type && a.index == b.index && a.image == b.image &&
         std::memcmp(&a.filter, &b.filter, sizeof a.filter) == 0 &&
         std::memcmp(&a.rtcState, &b.rtcState, sizeof a.rtcState) == 0;
}

// A stream buffer that takes at most `capacity` bytes, then refuses, as a full
// disk would.
class CLimitedStreamBuf : public std::streambuf {
public:
  explicit CLimitedStreamBuf(size_t capacity) : mCapacity(capacity) {}
  const std::string& written() const { return mWritten; }

protected:
  // No put area is set, so single characters arrive here one by one; returning eof makes the
  // writing stream go bad.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (mWritten.size() >= mCapacity) return traits_type::eof();
    mWritten.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // Cannot wrap, as mWritten never grows past mCapacity. With 8 of 10 bytes used, a write of 5
    // takes 2 and returns 2, and the short count makes ostream::write set badbit.
    const size_t room = mCapacity - mWritten.size();
    const size_t taken = std::min(room, static_cast<size_t>(n));
    mWritten.append(s, taken);
    return static_cast<std::streamsize>(taken);
  }

private:
  size_t mCapacity;
  std::string mWritten;
};

}  // namespace persisttest

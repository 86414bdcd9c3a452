#pragma once
// Small real files of every loader, made by the savers themselves: native
// streams of the kinds that stay small, host chunks around them, and PCG
// files with a few records in every bank kind. They seed the fuzz targets
// and the corpus test that cuts and damages them.

#include "model/RemoteSynthLayout.h"
#include "persist/PersistStream.h"
#include "tests/persist/PcgBuilder.h"
#include "tests/support/TestBytes.h"

#include <sstream>
#include <string>
#include <vector>

namespace persistsamples {

using Bytes = std::vector<uint8_t>;

struct Sample {
  std::string name;
  Bytes bytes;
  uint32_t index = 0;  // the index a load of this sample needs
};

// A filtered set small enough to cut at every byte: two combinations of
// bank A, one song, two programs of bank A.
inline Z52407::FXBFILTERINFO SmallFilter() { return {0x01, 0, 2, 0x80, 1, 0x01, 0, 2, 0, 0, {0, 0}}; }

// An image whose first records compress well, so the filtered set stays small.
inline Bytes SampleImage() {
  namespace L = Z52407::layout;
  Bytes image = testsupport::PatternBytes(L::kImageSize, 500);
  for (uint32_t offset : {L::kCombiBankOffset, L::kSongBankOffset, L::kProgramBankOffset}) {
    for (uint32_t i = 0; i < 3000; ++i) image[offset + i] = static_cast<uint8_t>(i % 7);
  }
  return image;
}

inline Bytes SaveSample(Bytes& image, Z52407::FTYPE type, uint32_t index) {
  Z52407::PERSISTPARAMS params{};
  params.type = type;
  params.index = index;
  params.image = reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image.data());
  params.filter = SmallFilter();
  const Bytes state = testsupport::PatternBytes(sizeof params.rtcState, 501);
  std::copy(state.begin(), state.end(), &params.rtcState.rows[0][0]);
  std::ostringstream out;
  if (!Z52407::PersistSaveStream(out, 0, &params)) return {};
  const std::string s = out.str();
  return Bytes(s.begin(), s.end());
}

inline std::vector<Sample> NativeStreams() {
  Bytes image = SampleImage();
  return {{"program", SaveSample(image, Z52407::FTYPE_CURPROG, 0)},
          {"combination", SaveSample(image, Z52407::FTYPE_CURCOMBI, 0)},
          {"song", SaveSample(image, Z52407::FTYPE_CURSONG, 0)},
          {"drum-kit", SaveSample(image, Z52407::FTYPE_DRUMKIT, 3), 3},
          {"pattern", SaveSample(image, Z52407::FTYPE_ARPPAT, 5), 5},
          {"filtered-set", SaveSample(image, Z52407::FTYPE_FILTERED, 0)}};
}

inline std::vector<Sample> HostChunks() {
  Bytes image = SampleImage();
  return {{"bank-chunk", SaveSample(image, Z52407::FTYPE_HOSTBANK, 0)},
          {"program-chunk", SaveSample(image, Z52407::FTYPE_HOSTPROG, 0)},
          {"combination-chunk", SaveSample(image, Z52407::FTYPE_HOSTCOMBI, 0)},
          {"song-chunk", SaveSample(image, Z52407::FTYPE_HOSTSONG, 0)}};
}

inline std::vector<Sample> PcgFiles() {
  auto records = [](uint32_t count, uint32_t size, uint32_t seed) {
    return testsupport::PatternBytes(count * size, seed);
  };
  return {
      {"every-bank-kind",
       PcgBuilder()
           .Append(PcgBuilder::Group("PRG1", PcgBuilder::Bank("PBK1", 0x24, 2, 1496, 1, records(2, 1496, 510))))
           .Append(PcgBuilder::Group("CMB1", PcgBuilder::Bank("CBK1", 0x24, 1, 1368, 2, records(1, 1368, 511))))
           .Append(PcgBuilder::Group("DKT1", PcgBuilder::Bank("DBK1", 0x24, 1, 8728, 0x20000, records(1, 8728, 512))))
           .Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x24, 2, 424, 0x20000, records(2, 424, 513))))
           .Append(PcgBuilder::Global(records(1, 8392, 514)))
           .Take()},
      {"two-program-banks-and-others",
       PcgBuilder()
           .Append(PcgBuilder::Header("DIV1", 4, 0, 0, 0))
           .Append(Bytes(4, 0))
           .Append(PcgBuilder::Group("PRG1", [&] {
             Bytes banks = PcgBuilder::Bank("PBK1", 0x24, 1, 1496, 0, records(1, 1496, 515));
             const Bytes second = PcgBuilder::Bank("PBK1", 0x24, 1, 1496, 3, records(1, 1496, 516));
             banks.insert(banks.end(), second.begin(), second.end());
             return banks;
           }()))
           .Append(PcgBuilder::Group("CMB1", PcgBuilder::Bank("CBK1", 0x24, 1, 1368, 0, records(1, 1368, 517))))
           .Take()},
  };
}

}  // namespace persistsamples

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

// A stream of every kind that the small ones leave out, each at its full
// size (the whole image, every bank, kit and pattern, a whole PCG file): too
// large to cut at every byte, they seed the fuzz targets so that these load
// every kind past its header.
inline std::vector<Sample> FullSizeStreams() {
  namespace L = Z52407::layout;
  Bytes image = SampleImage();
  // A bank is saved from the current selection's bank.
  image[L::kProgramSelectionOffset] = 3;
  image[L::kCombiSelectionOffset] = 2;
  return {{"all-data", SaveSample(image, Z52407::FTYPE_ALLDATA, 0)},
          {"all-programs", SaveSample(image, Z52407::FTYPE_ALLPROG, 0)},
          {"all-combinations", SaveSample(image, Z52407::FTYPE_ALLCOMBI, 0)},
          {"all-songs", SaveSample(image, Z52407::FTYPE_ALLSONG, 0)},
          {"program-bank-d", SaveSample(image, Z52407::FTYPE_BANKPROG, 3), 3},
          {"combination-bank-c", SaveSample(image, Z52407::FTYPE_BANKCOMBI, 2), 2},
          {"all-drum-kits", SaveSample(image, Z52407::FTYPE_ALLDRUMKIT, 0)},
          {"all-patterns", SaveSample(image, Z52407::FTYPE_ALLARPPAT, 0)},
          {"last-drum-kit", SaveSample(image, Z52407::FTYPE_DRUMKIT, 47), 47},
          {"last-pattern", SaveSample(image, Z52407::FTYPE_ARPPAT, 644), 644},
          {"pcg-file", SaveSample(image, Z52407::FTYPE_PCG, 0)}};
}

// Host chunks around a kind the plug-in never saves in one: a bank chunk
// around a drum kit, a program chunk around all patterns.
inline std::vector<Sample> UnusualHostChunks() {
  Bytes image = SampleImage();
  auto wrap = [&](Z52407::FTYPE host, Z52407::FTYPE inner, uint32_t index) {
    Bytes chunk = SaveSample(image, host, 0);
    const Bytes stream = SaveSample(image, inner, index);
    chunk.resize(host == Z52407::FTYPE_HOSTBANK ? 160 : 60);  // the host header alone
    chunk.insert(chunk.end(), stream.begin(), stream.end());
    // The header's size counts what follows its first 8 bytes.
    const uint32_t size = static_cast<uint32_t>(chunk.size() - 8);
    for (int i = 0; i < 4; ++i) chunk[4 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    return chunk;
  };
  return {{"bank-chunk-of-a-drum-kit", wrap(Z52407::FTYPE_HOSTBANK, Z52407::FTYPE_DRUMKIT, 0)},
          {"program-chunk-of-all-patterns", wrap(Z52407::FTYPE_HOSTPROG, Z52407::FTYPE_ALLARPPAT, 0)}};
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

// Time to save and to load a whole memory image in each of the forms that
// hold all of it: the host's bank chunk (every bank compressed, saved on the
// host's thread when it stores its song), the all-data file (raw) and the PCG
// file. The image holds realistic program banks and mixed data elsewhere.
// bytes_per_second counts image bytes.

#include "persist/CDirtyFlagSet.h"
#include "persist/PersistStream.h"

#include "tests/support/ArchiveSamples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

namespace L = Z52407::layout;
using Bytes = std::vector<uint8_t>;

Bytes& SampleImage() {
  static Bytes image = [] {
    Bytes bytes = ArchiveSamples::Mixed(L::kImageSize);
    const Bytes bank = ArchiveSamples::ProgramBank();
    for (uint32_t b = 0; b < L::kUserProgramBankCount; ++b)
      std::copy(bank.begin(), bank.end(), bytes.begin() + L::kProgramBankOffset + b * L::kProgramBankSize);
    return bytes;
  }();
  return image;
}

Z52407::PERSISTPARAMS Params(Bytes& image, Z52407::FTYPE type) {
  Z52407::PERSISTPARAMS p{};
  p.type = type;
  p.image = reinterpret_cast<Z52407::CHUNK_REMOTESYNTH*>(image.data());
  p.filter = {0x87, 0x80, 128, 0xFF, 128, 0x8F, 0x80, 128, 48, 0xFF, {0, 0}};
  return p;
}

std::string SaveToString(Bytes& image, Z52407::FTYPE type) {
  std::ostringstream out;
  const Z52407::PERSISTPARAMS params = Params(image, type);
  if (!Z52407::PersistSaveStream(out, 0, &params)) throw std::runtime_error("save failed");
  return out.str();
}

const Z52407::FTYPE kKinds[] = {Z52407::FTYPE_HOSTBANK, Z52407::FTYPE_ALLDATA, Z52407::FTYPE_PCG};
const char* const kNames[] = {"host bank chunk", "all data", "PCG file"};

void BM_Save(benchmark::State& state) {
  Bytes& image = SampleImage();
  const Z52407::FTYPE type = kKinds[state.range(0)];
  size_t size = 0;
  for (auto _ : state) {
    const std::string stream = SaveToString(image, type);
    size = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetLabel(kNames[state.range(0)]);
  state.counters["stream_bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * L::kImageSize);
}
BENCHMARK(BM_Save)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  Bytes& image = SampleImage();
  const Z52407::FTYPE type = kKinds[state.range(0)];
  const std::string stream = SaveToString(image, type);
  Bytes target(L::kImageSize, 0);
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(target.begin(), target.end(), 0);  // every block changes
    std::istringstream in(stream);
    state.ResumeTiming();
    Z52407::PERSISTPARAMS params = Params(target, Z52407::FTYPE_NONE);
    CDirtyFlagSet dirty;
    if (!Z52407::PersistLoadStream(in, 0, &params, dirty)) throw std::runtime_error("load failed");
  }
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * L::kImageSize);
}
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

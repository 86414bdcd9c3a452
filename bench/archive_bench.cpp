// Compression ratio and speed of the block archive codec and of zlib level 6
// on the same data: a program bank (191,488 bytes), text and mixed data.
// "ratio" is compressed size / source size; bytes_per_second counts source bytes.

#include "archive/CTavoArchiver.h"

#include "tests/support/ArchiveSamples.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Times two codecs over the same three inputs, compressing and expanding each. The inputs are
// built together on the first call and kept in static storage, so the returned references stay
// valid across benchmarks; the bank comes first because its size sets the length of the other two.
// Each benchmark fetches its input, and for expansion packs it, before its timed loop, then hands
// the packed size to the shared report after it.
const Bytes& Sample(int64_t which) {
  static const Bytes bank = ArchiveSamples::ProgramBank();
  static const Bytes text = ArchiveSamples::Text(bank.size());
  static const Bytes mixed = ArchiveSamples::Mixed(bank.size());
  return which == 0 ? bank : which == 1 ? text : mixed;
}

// Must map indexes as Sample does, or a label would name the wrong data.
const char* SampleName(int64_t which) { return which == 0 ? "bank" : which == 1 ? "text" : "mixed"; }

// Used only to prepare the expansion benchmark, so this extra copy into a vector is never timed.
Bytes TavoCompress(const Bytes& source) {
  uint32_t length = 0;
  const auto block = CTavoArchiver::compressData(source.data(), static_cast<uint32_t>(source.size()), length);
  return Bytes(block.get(), block.get() + length);
}

Bytes ZlibCompress(const Bytes& source) {
  // In and out: compress2 takes the buffer's capacity here and leaves the coded size, to which the
  // vector is then cut.
  uLongf length = compressBound(source.size());
  Bytes out(length);
  if (compress2(out.data(), &length, source.data(), source.size(), 6) != Z_OK) throw std::runtime_error("zlib");
  out.resize(length);
  return out;
}

void Report(benchmark::State& state, const Bytes& source, size_t compressed) {
  state.SetLabel(SampleName(state.range(0)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  // Below 1 means the data shrank: 191,488 bytes packed to 95,744 give 0.5.
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(source.size());
}

void BM_TavoCompress(benchmark::State& state) {
  const Bytes& source = Sample(state.range(0));
  size_t compressed = 0;
  for (auto _ : state) {
    uint32_t length = 0;
    auto block = CTavoArchiver::compressData(source.data(), static_cast<uint32_t>(source.size()), length);
    benchmark::DoNotOptimize(block.get());
    compressed = length;
  }
  Report(state, source, compressed);
}

void BM_TavoExpand(benchmark::State& state) {
  const Bytes& source = Sample(state.range(0));
  const Bytes block = TavoCompress(source);
  // Allocated once and overwritten by each pass, which keeps allocation out of the expansion time.
  Bytes out(source.size());
  for (auto _ : state) {
    const uint32_t n = CTavoArchiver::extractData(block.data(), block.size(), out.data(),
                                                  static_cast<uint32_t>(out.size()));
    if (n != source.size()) state.SkipWithError("expansion failed");
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, source, block.size());
}

void BM_ZlibCompress(benchmark::State& state) {
  const Bytes& source = Sample(state.range(0));
  size_t compressed = 0;
  for (auto _ : state) {
    // The measured time includes allocating and zero-filling the worst-case buffer inside
    // ZlibCompress.
    const Bytes out = ZlibCompress(source);
    benchmark::DoNotOptimize(out.data());
    compressed = out.size();
  }
  Report(state, source, compressed);
}

void BM_ZlibExpand(benchmark::State& state) {
  const Bytes& source = Sample(state.range(0));
  const Bytes packed = ZlibCompress(source);
  Bytes out(source.size());
  for (auto _ : state) {
    // Set again on each pass, because uncompress replaces the capacity with the number of bytes it
    // produced.
    uLongf length = out.size();
    if (uncompress(out.data(), &length, packed.data(), packed.size()) != Z_OK || length != source.size()) {
      state.SkipWithError("zlib expansion failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, source, packed.size());
}

}  // namespace

// Arguments 0, 1 and 2 select bank, text and mixed, giving three runs per benchmark.
BENCHMARK(BM_TavoCompress)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TavoExpand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibExpand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Throughput of the 7-bit packing of bulk data, read and fed in the
// 1024-byte pieces in which dumps travel, on a program bank.

#include <benchmark/benchmark.h>

#include <vector>

#include "midilink/SysExPacking.h"

namespace {

constexpr uint32_t kBank = 191488;  // 128 programs of 1,496 bytes
constexpr uint32_t kPiece = 1024;

std::vector<uint8_t> BankData() {
  std::vector<uint8_t> data(kBank);
  uint32_t x = 1;
  for (auto& b : data) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives both benchmarks the same
    // bytes on every run: the first x is 1015568748, whose top byte is 60.
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return data;
}

void BM_PackBank(benchmark::State& state) {
  const std::vector<uint8_t> data = BankData();
  uint8_t piece[kPiece];
  for (auto _ : state) {
    // Reading to the end uses the encoder up, so each iteration builds a new one inside the timed
    // loop.
    ChunkEncode encoder(data.data(), kBank);
    while (encoder.Read(piece, kPiece) != 0) benchmark::DoNotOptimize(piece);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBank);
}
BENCHMARK(BM_PackBank);

void BM_UnpackBank(benchmark::State& state) {
  const std::vector<uint8_t> data = BankData();
  const std::vector<uint8_t> packed = PackSysExData(data.data(), kBank);
  ChunkDecode decoder;
  decoder.Reserve(kBank);
  for (auto _ : state) {
    decoder.Clear();
    for (uint32_t pos = 0; pos < packed.size(); pos += kPiece) {
      // The last piece is cut to what remains; only there does pos + n equal the packed size,
      // making Write's last argument true.
      const uint32_t n = std::min<uint32_t>(kPiece, static_cast<uint32_t>(packed.size()) - pos);
      decoder.Write(packed.data() + pos, n, pos + n == packed.size());
    }
    benchmark::DoNotOptimize(decoder.Data().data());
  }
  // Counts unpacked bytes, not packed ones, so the rate compares directly with BM_PackBank.
  state.SetBytesProcessed(int64_t(state.iterations()) * kBank);
}
BENCHMARK(BM_UnpackBank);

}  // namespace

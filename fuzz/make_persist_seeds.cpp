// Writes the seed files of the persistence fuzz targets into a folder:
// <folder>/persist_load (the loading-arguments byte, then the stream),
// <folder>/host_chunk and <folder>/pcg_import, one small file each.
//   make_persist_seeds fuzz/corpus

#include "tests/persist/PersistSamples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool Write(const std::filesystem::path& folder, const persistsamples::Sample& sample, bool withArguments) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / sample.name, std::ios::binary | std::ios::trunc);
  if (withArguments) out.put(static_cast<char>(sample.index));
  out.write(reinterpret_cast<const char*>(sample.bytes.data()), static_cast<std::streamsize>(sample.bytes.size()));
  return !sample.bytes.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  bool ok = true;
  for (const auto& s : persistsamples::NativeStreams()) ok &= Write(root / "persist_load", s, true);
  for (const auto& s : persistsamples::HostChunks()) ok &= Write(root / "host_chunk", s, false);
  for (const auto& s : persistsamples::PcgFiles()) ok &= Write(root / "pcg_import", s, false);
  return ok ? 0 : 1;
}

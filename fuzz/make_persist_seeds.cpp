// Writes the seed files of the persistence fuzz targets: the small ones into
// a folder (<folder>/persist_load with the two loading-argument bytes before
// each stream, <folder>/host_chunk and <folder>/pcg_import), and, when a
// second folder is given, the full-size streams of every other kind, a whole
// PCG file and the host chunks around unusual kinds into its persist_load,
// pcg_import and host_chunk.
//   make_persist_seeds fuzz/corpus build/fuzz/seeds

#include "tests/persist/PersistSamples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool Write(const std::filesystem::path& folder, const persistsamples::Sample& sample, bool withArguments) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / sample.name, std::ios::binary | std::ios::trunc);
  if (withArguments) {
    // The index as a little-endian word; the setup bit (15) clear.
    out.put(static_cast<char>(sample.index & 0xFF));
    out.put(static_cast<char>((sample.index >> 8) & 0x7F));
  }
  out.write(reinterpret_cast<const char*>(sample.bytes.data()), static_cast<std::streamsize>(sample.bytes.size()));
  return !sample.bytes.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> [<full-size seed folder>]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  bool ok = true;
  for (const auto& s : persistsamples::NativeStreams()) ok &= Write(root / "persist_load", s, true);
  for (const auto& s : persistsamples::HostChunks()) ok &= Write(root / "host_chunk", s, false);
  for (const auto& s : persistsamples::PcgFiles()) ok &= Write(root / "pcg_import", s, false);
  if (argc == 3) {
    const std::filesystem::path full = argv[2];
    for (const auto& s : persistsamples::FullSizeStreams()) {
      ok &= Write(full / "persist_load", s, true);
      if (s.name == "pcg-file") ok &= Write(full / "pcg_import", s, false);
    }
    for (const auto& s : persistsamples::UnusualHostChunks()) ok &= Write(full / "host_chunk", s, false);
  }
  return ok ? 0 : 1;
}

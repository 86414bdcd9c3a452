#pragma once
// Writes a memory image as the instrument's PCG file: every program,
// combination, drum-kit and arpeggio-pattern bank and the global block, in a
// fixed layout whose directory ("INI2") carries a checksum per bank.

#include "persist/PersistTypes.h"

#include <array>
#include <cstdint>
#include <iosfwd>

namespace Z52407 {
struct CHUNK_REMOTESYNTH;
}

class CExportPcg {
public:
  static constexpr uint32_t kFileSize = 1991408;

  CExportPcg(const Z52407::CHUNK_REMOTESYNTH* image, std::ostream& stream);

  // Writes the file at the stream's position. False without an image, for
  // any kind but FTYPE_PCG (nothing written then) and when the stream fails;
  // what was written stays in the stream.
  bool saveAs(Z52407::FTYPE type);

private:
  void writeFile();
  void writeDirectory();
  void writeChunkHeader(const char* id, uint32_t size, uint16_t version, uint8_t byte10, uint8_t byte11);
  void write(const void* data, size_t length);

  const uint8_t* mImage;
  std::ostream& mStream;
  std::array<uint8_t, 11> mBankSums{};  // in the order of the bank list
  uint8_t mGlobalSum = 0;
};

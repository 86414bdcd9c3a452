#pragma once
// Reads the instrument's PCG file into a memory image: the program,
// combination, drum-kit and arpeggio-pattern banks and the global block it
// holds, marking in a dirty-flag set what changed. The whole file is checked
// (structure, sizes, checksums) before anything is stored: a refused file
// leaves the image and the flags exactly as they were.

#include "persist/CImageStaging.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Z52407 {
struct CHUNK_REMOTESYNTH;
}
class CDirtyFlagSet;

class ImportPcgError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class CImportPcg {
public:
  // Far above any file of the instrument (about 2 MB); a larger stream is
  // refused before anything is read.
  static constexpr uint64_t kMaxFileSize = 64u << 20;

  CImportPcg(Z52407::CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty);

  // Reads the file from the stream's position to its end. True when the
  // whole file was read and stored; false, with the reason in lastError(),
  // when it was refused.
  bool import(std::istream& stream);
  const std::string& lastError() const { return mError; }

  // Whether a PCG file of the instrument starts at the stream's position
  // (kind 2 then). Leaves the stream after what it read.
  static bool getPcgStreamInfoEx(std::istream& stream, int* kind);
  static void getPcgFileVersion(uint8_t productId, int& major, int& minor);

private:
  class CCursor;
  // Checksums by group and bank id.
  using BankSums = std::map<std::pair<size_t, uint32_t>, uint8_t>;

  void parse(const std::vector<uint8_t>& file, CImageStaging& staging);
  static void readDirectory(CCursor chunk, BankSums& listed);
  void importBank(CCursor group, size_t groupIndex, uint16_t groupVersion, CImageStaging& staging,
                  BankSums& imported);
  void importGlobal(CCursor chunk, uint16_t version, uint8_t checksum, CImageStaging& staging);

  uint8_t* mImage;
  CDirtyFlagSet& mDirty;
  uint8_t mProductId = 0;
  std::string mError;
};

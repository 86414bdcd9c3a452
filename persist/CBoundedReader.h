#pragma once
// Reads a stored body that may be damaged or hostile: every read is checked
// against the bytes its header declared (which the caller has checked against
// the bytes the stream really holds) before anything is allocated or copied,
// and a read the stream cannot satisfy is a failure, never a short result.

#include <cstdint>
#include <iosfwd>
#include <vector>

class CBoundedReader {
public:
  // failure: the literal message of the fileioerror a failed read throws.
  CBoundedReader(std::istream& in, uint64_t limit, const char* failure);

  uint64_t left() const { return mLeft; }
  std::vector<uint8_t> read(uint64_t length);
  void read(void* destination, uint64_t length);
  uint32_t read32();  // big-endian
  void skip(uint64_t length);
  [[noreturn]] void fail() const;

private:
  void claim(uint64_t length);

  std::istream& mIn;
  uint64_t mLeft;
  const char* mFailure;
};

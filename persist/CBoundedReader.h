#pragma once
// Reads a stored body that may be damaged or hostile: every read is checked
// against the bytes its header declared (which the caller has checked against
// the bytes the stream really holds) before anything is allocated or copied,
// and a read the stream cannot satisfy is a failure, never a short result.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CBoundedReader {
public:
  // failure: the literal message of the fileioerror a failed read throws;
  // origin: the byte of the data the body begins at, for the words that
  // tell the user where a failure lies.
  CBoundedReader(std::istream& in, uint64_t limit, const char* failure, uint64_t origin = 0);

  uint64_t left() const { return mLeft; }
  // The byte of the data the next read takes.
  uint64_t position() const { return mOrigin + mLimit - mLeft; }
  std::vector<uint8_t> read(uint64_t length);
  void read(void* destination, uint64_t length);
  uint32_t read32();  // big-endian
  void skip(uint64_t length);
  // The records ran past the end the header gives.
  [[noreturn]] void fail() const;
  // detail: what is wrong, in the user's words.
  [[noreturn]] void fail(std::string detail) const;

private:
  void claim(uint64_t length);

  std::istream& mIn;
  uint64_t mLimit;
  uint64_t mLeft;
  const char* mFailure;
  uint64_t mOrigin;
};

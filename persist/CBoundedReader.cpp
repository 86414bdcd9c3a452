/*
 * Takes each request off a shared count of remaining bytes in claim() before the stream moves, so
 * a length beyond that count throws without consuming input. Failures end in a fileioerror that
 * carries the message given at construction.
 */
#include "persist/CBoundedReader.h"

#include "persist/BigEndian.h"
#include "persist/PersistTypes.h"
#include "platform/GroupedDigits.h"

#include <istream>
#include <utility>

CBoundedReader::CBoundedReader(std::istream& in, uint64_t limit, const char* failure, uint64_t origin)
    : mIn(in), mLimit(limit), mLeft(limit), mFailure(failure), mOrigin(origin) {}

void CBoundedReader::fail() const {
  fail("its records run past the " + platform::GroupedDigits(mOrigin + mLimit) + " bytes its header gives");
}

void CBoundedReader::fail(std::string detail) const { throw Z52407::fileioerror(mFailure, std::move(detail)); }

void CBoundedReader::claim(uint64_t length) {
  // Comparing with what is left, rather than adding to a running total, cannot overflow on a huge
  // length: with 10 left, 11 throws and mLeft stays 10.
  if (length > mLeft) fail();
  mLeft -= length;
}

void CBoundedReader::read(void* destination, uint64_t length) {
  claim(length);
  if (length == 0) return;
  mIn.read(static_cast<char*>(destination), static_cast<std::streamsize>(length));
  if (static_cast<uint64_t>(mIn.gcount()) != length) fail();
}

std::vector<uint8_t> CBoundedReader::read(uint64_t length) {
  // Checked before the vector exists, so a huge length throws without allocating; the read below
  // then claims the bytes, once.
  if (length > mLeft) fail();
  std::vector<uint8_t> bytes(length);
  read(bytes.data(), length);
  return bytes;
}

uint32_t CBoundedReader::read32() {
  uint8_t bytes[4];
  read(bytes, sizeof bytes);
  return bigendian::Get32(bytes);
}

void CBoundedReader::skip(uint64_t length) {
  claim(length);
  mIn.seekg(static_cast<std::streamoff>(length), std::ios::cur);
  if (mIn.fail()) fail();
}

/*
 * Lets standard streams read from bytes in memory and write into a byte vector. Reading uses a get
 * area laid straight over the given bytes, so nothing is copied and they must outlive the reading.
 * Writing keeps its own position in the vector. Seeks on both sides share one range check, and a
 * refused seek leaves the position as it was.
 */
#include "foundation/CByteStreams.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a seek lands, or -1 when it leaves 0..end.
std::streamoff Target(std::streamoff offset, std::ios::seekdir from, std::streamoff current, std::streamoff end) {
  const std::streamoff base = from == std::ios::beg ? 0 : from == std::ios::cur ? current : end;
  // Compares the offset with the room on either side before adding, so a huge offset cannot
  // overflow the sum. At 10 of 16, offsets -10 to 6 pass and 7 gives -1.
  if (offset < -base || offset > end - base) return -1;
  return base + offset;
}

const std::streambuf::pos_type kFailed = std::streambuf::pos_type(std::streambuf::off_type(-1));

}  // namespace

CByteInStream::CBuffer::CBuffer(const uint8_t* data, size_t size) {
  // The get area is read only: the const is the stream's promise.
  char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
  setg(begin, begin, begin + size);
}

std::streambuf::pos_type CByteInStream::CBuffer::seekoff(off_type offset, std::ios::seekdir from,
                                                         std::ios::openmode which) {
  // Naming both directions fails too, and that is pubseekoff's default; seekg and tellg ask for in
  // alone.
  if ((which & std::ios::in) == 0 || (which & std::ios::out) != 0) return kFailed;
  const std::streamoff at = Target(offset, from, gptr() - eback(), egptr() - eback());
  if (at < 0) return kFailed;
  setg(eback(), eback() + at, egptr());
  return pos_type(at);
}

std::streambuf::pos_type CByteInStream::CBuffer::seekpos(pos_type position, std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

// The base is built before mBuffer, so it starts without a buffer, which sets badbit; rdbuf
// attaches the buffer and clears that state.
CByteInStream::CByteInStream(const uint8_t* data, size_t size) : std::istream(nullptr), mBuffer(data, size) {
  rdbuf(&mBuffer);
}

CByteOutStream::CBuffer::CBuffer(std::vector<uint8_t>& bytes, size_t expected) : mBytes(bytes) {
  mBytes.clear();
  mBytes.reserve(expected);
}

std::streambuf::int_type CByteOutStream::CBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize CByteOutStream::CBuffer::xsputn(const char* data, std::streamsize count) {
  if (count <= 0) return 0;
  const size_t n = static_cast<size_t>(count);
  const size_t end = mPosition + n;
  // Bytes before the end are overwritten: with 10 bytes and position 8, writing 4 replaces 2 and
  // leaves 12.
  if (end > mBytes.size()) mBytes.resize(end);
  std::memcpy(mBytes.data() + mPosition, data, n);
  mPosition = end;
  return count;
}

std::streambuf::pos_type CByteOutStream::CBuffer::seekoff(off_type offset, std::ios::seekdir from,
                                                          std::ios::openmode which) {
  if ((which & std::ios::out) == 0 || (which & std::ios::in) != 0) return kFailed;
  const std::streamoff at = Target(offset, from, static_cast<std::streamoff>(mPosition),
                                   static_cast<std::streamoff>(mBytes.size()));
  if (at < 0) return kFailed;
  // At most the current size, so the next write leaves no gap.
  mPosition = static_cast<size_t>(at);
  return pos_type(at);
}

std::streambuf::pos_type CByteOutStream::CBuffer::seekpos(pos_type position, std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

CByteOutStream::CByteOutStream(std::vector<uint8_t>& bytes, size_t expected)
    : std::ostream(nullptr), mBuffer(bytes, expected) {
  rdbuf(&mBuffer);
}

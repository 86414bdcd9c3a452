#pragma once
// Streams over bytes in memory. A host's chunk runs to megabytes: it is read
// where it lies and saved straight into the buffer that keeps it, rather than
// copied into a string stream and out again. Each fresh copy of that size
// costs a page fault per page the first time it is written, which on some
// systems is most of a chunk call's time.

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>
#include <vector>

// Reads size bytes at data, which stay in place while the stream reads them.
// Seeks within them as a string stream's reading does.
class CByteInStream : public std::istream {
public:
  CByteInStream(const uint8_t* data, size_t size);

private:
  class CBuffer : public std::streambuf {
  public:
    CBuffer(const uint8_t* data, size_t size);

  protected:
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;
  };
  CBuffer mBuffer;
};

// Writes into bytes from its start: what it held is cleared and its storage
// kept, to be used again, with room for `expected` bytes at least (a buffer
// that grows copies what it holds each time). Seeking back overwrites what
// was written, as a string stream's writing does, and seeking may not pass
// the end written.
class CByteOutStream : public std::ostream {
public:
  explicit CByteOutStream(std::vector<uint8_t>& bytes, size_t expected = 0);

private:
  class CBuffer : public std::streambuf {
  public:
    CBuffer(std::vector<uint8_t>& bytes, size_t expected);

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;

  private:
    std::vector<uint8_t>& mBytes;
    size_t mPosition = 0;
  };
  CBuffer mBuffer;
};

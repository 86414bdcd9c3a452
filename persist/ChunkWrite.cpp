/*
 * Measures a chunk between two tellp calls and seeks back to store its length.
 */
#include "persist/ChunkWrite.h"

#include "persist/BigEndian.h"

#include <cstdint>

namespace Z52407 {

ChunkWrite::ChunkWrite(std::ostream& out) : mOut(out), mStart(out.tellp()) {}

ChunkWrite::~ChunkWrite() {
  try {
    const std::streampos end = mOut.tellp();
    // A failed tellp gives -1, and fewer than 8 bytes leave no complete size field to patch.
    if (mStart < 0 || end < mStart + std::streamoff{8}) {
      mOut.setstate(std::ios::failbit);
      return;
    }
    uint8_t size[4];
    bigendian::Put32(size, static_cast<uint32_t>(end - mStart - 8));
    mOut.seekp(mStart + std::streamoff{4});
    mOut.write(reinterpret_cast<const char*>(size), sizeof size);
    mOut.seekp(end);
  } catch (...) {
    // The stream's state tells the save that this failed.
  }
}

}  // namespace Z52407

#pragma once
// Patches a stored size when a chunk is complete: created where a header
// starts, it writes, when it goes out of scope (also when an exception leaves
// the save), the big-endian number of bytes from the header's offset 8 to the
// current end at the header's offset 4, and returns to the end. A failure
// shows in the stream's state; the destructor never throws.

#include <iosfwd>
#include <ostream>

namespace Z52407 {

class ChunkWrite {
public:
  explicit ChunkWrite(std::ostream& out);
  ~ChunkWrite();
  ChunkWrite(const ChunkWrite&) = delete;
  ChunkWrite& operator=(const ChunkWrite&) = delete;

private:
  std::ostream& mOut;
  std::streampos mStart;
};

}  // namespace Z52407

// The byte streams stand in for string streams where a host's chunk is read
// and saved: every read, write and seek answers as a string stream's does.

#include "foundation/CByteStreams.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// 37 is odd, so the values modulo 256 repeat only after 256 bytes (11, 48, 85, and so on), and
// within the sizes read below a byte taken from a wrong position differs from the right one.
Bytes Sample(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
  return b;
}

// What a stream answered to a run of reads and seeks: each step's value and
// the stream's state after it.
std::vector<std::string> Trace(std::istream& in, const std::vector<std::function<std::string(std::istream&)>>& steps) {
  std::vector<std::string> trace;
  for (const auto& step : steps) {
    const std::string value = step(in);
    // The state is recorded before it is cleared, so the trace shows what this step caused.
    trace.push_back(value + " good " + std::to_string(in.good()) + " eof " + std::to_string(in.eof()) + " fail " +
                    std::to_string(in.fail()));
    // A stream with its fail bit set refuses further reads and seeks. Without clearing, the first
    // failure would turn the remaining steps into no-ops and hide differences in them.
    in.clear();
  }
  return trace;
}

TEST(CByteStreams, ReadsAndSeeksAnswerAsAStringStreamDoes) {
  using Step = std::function<std::string(std::istream&)>;
  auto read = [](std::streamsize n) {
    return Step([n](std::istream& in) {
      std::string got(static_cast<size_t>(n), '\0');
      in.read(got.data(), n);
      // A short read leaves the tail of the string untouched, so it is cut to gcount() and the
      // trace holds just the bytes delivered.
      got.resize(static_cast<size_t>(in.gcount()));
      return "read " + got;
    });
  };
  auto seek = [](std::streamoff off, std::ios::seekdir dir) {
    return Step([off, dir](std::istream& in) {
      in.seekg(off, dir);
      return std::string("seek");
    });
  };
  const Step tell = [](std::istream& in) { return "tell " + std::to_string(static_cast<long long>(in.tellg())); };
  const Step get = [](std::istream& in) { return "get " + std::to_string(in.get()); };
  const Step peek = [](std::istream& in) { return "peek " + std::to_string(in.peek()); };
  const std::vector<Step> steps = {
      tell, read(4), tell, get, peek, seek(0, std::ios::end), tell, read(1),
      seek(-3, std::ios::end), read(10), tell, seek(2, std::ios::beg), read(2), seek(5, std::ios::cur), tell,
      seek(-1, std::ios::beg), tell, seek(1, std::ios::end), tell, seek(-8, std::ios::cur), tell, read(3),
      seek(-100, std::ios::cur), tell, seek(0, std::ios::beg), read(16), read(1), tell};
  // With 7 bytes, seeking to -3 from the end gives position 4; read(10) then delivers 3 bytes and
  // sets both eof and fail, and tell after the clear answers 7. Size 0 makes even the first read
  // fail.
  for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{16}, size_t{40}}) {
    SCOPED_TRACE(size);
    const Bytes bytes = Sample(size);
    std::istringstream expected(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    CByteInStream stream(bytes.data(), bytes.size());
    // Each stream is fresh and runs the same steps from position 0, so the traces can be compared
    // whole.
    EXPECT_EQ(Trace(stream, steps), Trace(expected, steps));
  }
}

TEST(CByteStreams, WritesAndSeeksAnswerAsAStringStreamDoes) {
  Bytes written;
  CByteOutStream out(written);
  std::ostringstream expected(std::ios::binary);
  std::vector<std::string> got, want;
  // Position and state are taken after each step and before the clear: tellp() answers -1 on a
  // failed stream, so a refused seek is recorded as "-1 0". Clearing both lets the next step run
  // on both.
  auto both = [&](const std::function<void(std::ostream&)>& step) {
    step(out);
    step(expected);
    got.push_back(std::to_string(static_cast<long long>(out.tellp())) + " " + std::to_string(out.good()));
    want.push_back(std::to_string(static_cast<long long>(expected.tellp())) + " " + std::to_string(expected.good()));
    out.clear();
    expected.clear();
  };
  both([](std::ostream& s) { s.write("abcdefgh", 8); });
  both([](std::ostream& s) { s.put('i'); });
  both([](std::ostream& s) { s.seekp(2); });
  both([](std::ostream& s) { s.write("XY", 2); });           // overwrites inside
  both([](std::ostream& s) { s.seekp(0, std::ios::end); });
  both([](std::ostream& s) { s << 123; });
  // There are 12 bytes here, so the position becomes 10. The 7 bytes written next replace the last
  // two and extend the buffer to 17: "abXYefghi10123456".
  both([](std::ostream& s) { s.seekp(-2, std::ios::cur); });
  both([](std::ostream& s) { s.write("0123456", 7); });      // overwrites past the end
  both([](std::ostream& s) { s.seekp(-1); });                // refused: before the start
  both([](std::ostream& s) { s.seekp(100); });               // refused: past the end
  both([](std::ostream& s) { s.seekp(0, std::ios::end); });
  EXPECT_EQ(got, want);
  const std::string text = expected.str();
  // The vector is compared while the stream is still alive, so written bytes must be in it without
  // closing or flushing the stream.
  EXPECT_EQ(std::string(written.begin(), written.end()), text);
}

// A save writes into the buffer it is given, cleared, and keeps its storage
// for the next save.
TEST(CByteStreams, AnOutStreamClearsItsBufferAndKeepsItsStorage) {
  Bytes buffer = Sample(1000);
  {
    CByteOutStream out(buffer, 5000);
    EXPECT_TRUE(buffer.empty());
    EXPECT_GE(buffer.capacity(), 5000u);
    out.write("xyz", 3);
  }
  EXPECT_EQ(buffer, (Bytes{'x', 'y', 'z'}));
  // Taken after the first stream, whose reservation of 5000 may have moved the storage. The 4000
  // bytes written next fit in that capacity, so the pointer must stay the same.
  const uint8_t* storage = buffer.data();
  const Bytes big = Sample(4000);
  {
    CByteOutStream out(buffer);
    out.write(reinterpret_cast<const char*>(big.data()), static_cast<std::streamsize>(big.size()));
  }
  EXPECT_EQ(buffer, big);
  EXPECT_EQ(buffer.data(), storage);
}

}  // namespace

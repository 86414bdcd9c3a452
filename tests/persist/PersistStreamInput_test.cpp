// Damaged and hostile streams: each is refused, and the image, the arguments
// and the dirty flags stay exactly as they were.

#include "persist/PersistStream.h"

#include "tests/persist/PersistTestImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace persisttest;
using namespace Z52407;

// A filtered set small enough to cut at every byte: two combinations of bank
// A, one song, two programs of bank A.
const FXBFILTERINFO kSmallFilter = {0x01, 0, 2, 0x80, 1, 0x01, 0, 2, 0, 0, {0, 0}};

// Its records compress, so a block's length can grow by a few bytes and
// still be one that a block of that size can have.
Bytes SmallSource() {
  Bytes image = Image(300);
  for (uint32_t offset : {1464648u, 1989960u, 698696u}) {
    for (uint32_t i = 0; i < 3000; ++i) image[offset + i] = static_cast<uint8_t>(i % 7);
  }
  return image;
}

// Where the big-endian lengths of the compressed blocks of a filtered set stand.
std::vector<size_t> BlockLengthsAt(const Bytes& stream, size_t blocks, size_t start = 32) {
  std::vector<size_t> at;
  size_t pos = start + 12;
  for (size_t i = 0; i < blocks; ++i) {
    at.push_back(pos);
    pos += 4 + Get32(stream, pos);
  }
  return at;
}

// Loads stream after stream into one image that none of them may change; the
// image is compared once at the end, so that thousands of cuts stay quick.
class CRefusals {
public:
  CRefusals() : mTarget(Image(301)), mBefore(mTarget), mParams(Params(mTarget, FTYPE_NONE, 0, AllFilter(), RtcState(302))) {}
  ~CRefusals() { EXPECT_TRUE(mTarget == mBefore); }

  void Check(const Bytes& stream, const std::string& name) {
    const Loaded r = Load(stream, mParams);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_TRUE(SameParams(r.params, mParams)) << name;
    EXPECT_FALSE(r.dirty.isDirty()) << name;
  }

private:
  Bytes mTarget;
  const Bytes mBefore;
  const PERSISTPARAMS mParams;
};

void ExpectRefused(const Bytes& stream, const std::string& name) {
  SCOPED_TRACE(name);
  CRefusals().Check(stream, name);
}

TEST(PersistStreamInput, ShortStreamsAreNotData) {
  for (size_t length = 0; length <= 5; ++length) ExpectRefused(Bytes(length, 't'), std::to_string(length));
  ExpectRefused(BytesOf("tra "), "a tag alone");
}

// Every cut of whole streams, with the size field as written (bytes missing)
// and with the size field made to agree with the cut (the body ends early).
TEST(PersistStreamInput, EveryTruncationIsRefused) {
  Bytes source = SmallSource();
  const std::vector<Bytes> streams = {Save(Params(source, FTYPE_FILTERED, 0, kSmallFilter)),
                                      Save(Params(source, FTYPE_HOSTPROG)), Save(Params(source, FTYPE_ARPPAT, 5))};
  CRefusals refusals;
  for (const Bytes& whole : streams) {
    ASSERT_FALSE(whole.empty());
    ASSERT_TRUE(Load(whole, Params(source, FTYPE_NONE, 5)).ok);
    const size_t sizeAt = 4;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      const Bytes part(whole.begin(), whole.begin() + cut);
      refusals.Check(part, "cut at " + std::to_string(cut));
      if (cut < sizeAt + 4) continue;
      Bytes agreeing = part;
      Put32(agreeing, sizeAt, static_cast<uint32_t>(cut - 8));
      if (whole[0] == 'C' && cut >= 60 + 8) Put32(agreeing, 64, static_cast<uint32_t>(cut - 68));
      refusals.Check(agreeing, "cut with agreeing size at " + std::to_string(cut));
    }
  }
}

TEST(PersistStreamInput, SizeFieldMustMatchTheBody) {
  Bytes source = SmallSource();
  struct Case {
    std::string name;
    Bytes stream;
    size_t sizeAt;
  };
  const std::vector<Case> cases = {{"program", Save(Params(source, FTYPE_CURPROG)), 4},
                                   {"filtered set", Save(Params(source, FTYPE_FILTERED, 0, kSmallFilter)), 4},
                                   {"host bank chunk outer", Save(Params(source, FTYPE_HOSTBANK, 0, kSmallFilter)), 4},
                                   {"host bank chunk inner", Save(Params(source, FTYPE_HOSTBANK, 0, kSmallFilter)), 164}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(c.stream, Params(source, FTYPE_NONE)).ok) << c.name;
    for (int delta : {-1, +1, -4, +4}) {
      Bytes changed = c.stream;
      Put32(changed, c.sizeAt, Get32(changed, c.sizeAt) + static_cast<uint32_t>(delta));
      ExpectRefused(changed, c.name + " size " + std::to_string(delta));
      // The same with bytes added to match a larger size.
      if (delta > 0) {
        changed.insert(changed.end(), static_cast<size_t>(delta), 0);
        ExpectRefused(changed, c.name + " size and bytes " + std::to_string(delta));
      }
    }
  }
}

// Bytes after a whole stream are not part of it.
TEST(PersistStreamInput, BytesAfterTheStreamAreLeftAlone) {
  Bytes source = SmallSource();
  Bytes stream = Save(Params(source, FTYPE_CURCOMBI));
  stream.insert(stream.end(), 100, 0xAB);
  Bytes target = Image(303);
  EXPECT_TRUE(Load(stream, Params(target, FTYPE_NONE)).ok);
}

// The lengths of compressed blocks: one that claims 1-4 bytes more than its
// archive holds (which would read the tail shifted), more than a block can
// be, less than a header, or an archive that is damaged.
TEST(PersistStreamInput, CompressedBlockLengthsAreExact) {
  Bytes source = SmallSource();
  const Bytes whole = Save(Params(source, FTYPE_FILTERED, 0, kSmallFilter));
  const std::vector<size_t> lengths = BlockLengthsAt(whole, 3);
  const size_t last = lengths.back();
  struct Case {
    std::string name;
    std::function<void(Bytes&)> change;
  };
  std::vector<Case> cases;
  for (uint32_t n = 1; n <= 4; ++n) {
    cases.push_back({"last block " + std::to_string(n) + " too long",
                     [=](Bytes& s) { Put32(s, last, Get32(s, last) + n); }});
    cases.push_back({"last block " + std::to_string(n) + " too long, size too",
                     [=](Bytes& s) {
                       Put32(s, last, Get32(s, last) + n);
                       Put32(s, 4, Get32(s, 4) + n);
                       s.insert(s.end(), n, 0);
                     }});
    cases.push_back({"last block " + std::to_string(n) + " too short",
                     [=](Bytes& s) { Put32(s, last, Get32(s, last) - n); }});
  }
  for (size_t at : lengths) {
    cases.push_back({"length 0xFFFFFFFF at " + std::to_string(at), [=](Bytes& s) { Put32(s, at, 0xFFFFFFFFu); }});
    cases.push_back({"length 15 at " + std::to_string(at), [=](Bytes& s) { Put32(s, at, 15); }});
    cases.push_back({"damaged archive at " + std::to_string(at),
                     [=](Bytes& s) { s[at + 4 + 16 + (Get32(s, at) - 16) / 2] ^= 0x5A; }});
    cases.push_back({"archive tag at " + std::to_string(at), [=](Bytes& s) { s[at + 4] = 'X'; }});
  }
  for (const Case& c : cases) {
    Bytes stream = whole;
    c.change(stream);
    ExpectRefused(stream, c.name);
  }
}

// A block the loading selection passes over must still have a length such a
// block can have.
TEST(PersistStreamInput, PassedOverBlocksAreBounded) {
  Bytes source = SmallSource();
  Bytes stream = Save(Params(source, FTYPE_FILTERED, 0, kSmallFilter));
  Put32(stream, BlockLengthsAt(stream, 1)[0], 0x7FFFFFFF);
  FXBFILTERINFO noCombis = AllFilter();
  noCombis.combiBanks = 0;
  Bytes target = Image(304);
  const Bytes before = target;
  EXPECT_FALSE(Load(stream, Params(target, FTYPE_NONE, 0, noCombis)).ok);
  EXPECT_TRUE(target == before);
}

// Bytes of a filtered set changed one at a time (every byte of the headers,
// the selection and the compressed blocks, every 61st of the raw tail): a
// load either takes the stream (a changed data byte is still data) or refuses
// it and leaves everything as it was.
TEST(PersistStreamInput, ChangedBytesLoadOrAreRefusedWhole) {
  Bytes source = SmallSource();
  const Bytes whole = Save(Params(source, FTYPE_HOSTBANK, 0, kSmallFilter));
  const std::vector<size_t> lengths = BlockLengthsAt(whole, 3, 160 + 32);
  const size_t tail = lengths.back() + 4 + Get32(whole, lengths.back());
  const Bytes flips = testsupport::PatternBytes(static_cast<uint32_t>(whole.size()), 310);
  Bytes target = Image(311);
  const Bytes before = target;
  const PERSISTPARAMS params = Params(target, FTYPE_NONE, 0, AllFilter(), RtcState(312));
  int taken = 0;
  for (size_t at = 0; at < whole.size(); at += at < tail ? 1 : 61) {
    Bytes stream = whole;
    stream[at] ^= flips[at] != 0 ? flips[at] : 0x01;
    const Loaded r = Load(stream, params);
    if (r.ok) {
      ++taken;
      target = before;
      continue;
    }
    ASSERT_TRUE(target == before) << at;
    EXPECT_TRUE(SameParams(r.params, params)) << at;
    EXPECT_FALSE(r.dirty.isDirty()) << at;
  }
  EXPECT_GT(taken, 0);
}

TEST(PersistStreamInput, DamagedHostChunks) {
  Bytes source = SmallSource();
  const Bytes whole = Save(Params(source, FTYPE_HOSTPROG));
  struct Case {
    std::string name;
    std::function<void(Bytes&)> change;
  };
  const std::vector<Case> cases = {
      {"unknown chunk kind", [](Bytes& s) { std::memcpy(s.data() + 8, "FXCh", 4); }},
      {"plug-in id", [](Bytes& s) { s[19] = '9'; }},
      {"inner plug-in id", [](Bytes& s) { s[60 + 19] = '9'; }},
      {"inner tag", [](Bytes& s) { s[60] = 'X'; }},
      {"wrapper cut", [](Bytes& s) { s.resize(40); }},
      {"bank header on a program chunk", [](Bytes& s) { std::memcpy(s.data() + 8, "FBCh", 4); }},
  };
  for (const Case& c : cases) {
    Bytes stream = whole;
    c.change(stream);
    ExpectRefused(stream, c.name);
  }
}

TEST(PersistStreamInput, DamagedPcgFileIsRefused) {
  Bytes source = Image(305);
  Bytes file = ExportPcg(source);
  file[1983016 + 10] ^= 1;  // the global block no longer matches its checksum
  ExpectRefused(file, "PCG checksum");
  Bytes target = Image(306);
  const Loaded r = Load(ExportPcg(source), Params(target, FTYPE_NONE));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.params.type, FTYPE_PCG);
  EXPECT_TRUE(std::equal(source.begin(), source.begin() + 8392, target.begin()));
}

// Streams that throw on failure: nothing escapes, their mask is kept, and
// the stream is back where it was.
TEST(PersistStreamInput, ThrowingStreamsAndPositions) {
  Bytes source = SmallSource();
  const std::string prefix = "leading bytes";
  std::istringstream in(prefix + TextOf(Save(Params(source, FTYPE_CURPROG))));
  in.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
  in.seekg(static_cast<std::streamoff>(prefix.size()));
  Bytes target = Image(307);
  PERSISTPARAMS params = Params(target, FTYPE_NONE);
  CDirtyFlagSet dirty;
  EXPECT_TRUE(PersistLoadStream(in, 0, &params, dirty));
  EXPECT_EQ(in.tellg(), static_cast<std::streampos>(prefix.size()));
  EXPECT_EQ(in.exceptions(), std::ios::badbit | std::ios::failbit | std::ios::eofbit);

  std::istringstream junk("junk that is no instrument data");
  junk.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
  EXPECT_FALSE(PersistLoadStream(junk, 0, &params, dirty));
  EXPECT_EQ(junk.tellg(), 0);

  CLimitedStreamBuf full(1000);
  std::ostream out(&full);
  out.exceptions(std::ios::badbit | std::ios::failbit);
  const PERSISTPARAMS save = Params(source, FTYPE_CURPROG);
  EXPECT_FALSE(PersistSaveStream(out, 0, &save));
}

}  // namespace

// The fuzz targets' seed files, made afresh by the savers, cut at every
// length and damaged byte by byte: every loader takes each one or refuses it
// and changes nothing, and what it takes loads again without a change.

#include "tests/persist/PersistLoadChecks.h"
#include "tests/persist/PersistSamples.h"
#include "tests/persist/PersistTestImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using persistchecks::LoadAndCheck;
using persistsamples::Bytes;
using persistsamples::Sample;

// Every byte of the first 256 (the headers and selections), then every
// stride-th, each changed by a reproducible non-zero value.
template <class Check>
void ForEachDamage(const Bytes& whole, size_t stride, uint32_t seed, Check check) {
  const Bytes flips = testsupport::PatternBytes(static_cast<uint32_t>(whole.size()), seed);
  for (size_t at = 0; at < whole.size(); at += at < 256 ? 1 : stride) {
    Bytes damaged = whole;
    damaged[at] ^= flips[at] != 0 ? flips[at] : 0x01;
    check(damaged, at);
  }
}

Z52407::PERSISTPARAMS ParamsFor(const Sample& s) {
  Z52407::PERSISTPARAMS params{};
  params.index = s.index;
  params.filter = persisttest::AllFilter();
  return params;
}

void CheckStreams(const std::vector<Sample>& samples, size_t stride) {
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(s.bytes.empty());
    const auto whole = LoadAndCheck(s.bytes.data(), s.bytes.size(), ParamsFor(s));
    ASSERT_TRUE(whole.kept);
    ASSERT_NE(Z52407::FTYPE_NONE, whole.type);
    for (size_t cut = 0; cut < s.bytes.size(); ++cut) {
      const auto r = LoadAndCheck(s.bytes.data(), cut, ParamsFor(s));
      ASSERT_TRUE(r.kept) << "cut at " << cut;
      ASSERT_EQ(Z52407::FTYPE_NONE, r.type) << "cut at " << cut;
    }
    ForEachDamage(s.bytes, stride, 600, [&](const Bytes& damaged, size_t at) {
      ASSERT_TRUE(LoadAndCheck(damaged.data(), damaged.size(), ParamsFor(s)).kept) << "damage at " << at;
    });
  }
}

TEST(PersistCorpus, NativeStreams) { CheckStreams(persistsamples::NativeStreams(), 3); }

TEST(PersistCorpus, HostChunks) { CheckStreams(persistsamples::HostChunks(), 3); }

// A host chunk may wrap any native kind: what it loads as is the kind of the
// stream inside, which the host-chunk promise accepts; a host kind is never
// reported.
TEST(PersistCorpus, HostChunksReportTheKindTheyWrap) {
  using persistchecks::HostChunkKindKept;
  const Z52407::FTYPE wrapped[] = {Z52407::FTYPE_DRUMKIT, Z52407::FTYPE_ALLARPPAT};
  const std::vector<Sample> chunks = persistsamples::UnusualHostChunks();
  ASSERT_EQ(chunks.size(), 2u);
  for (size_t i = 0; i < chunks.size(); ++i) {
    SCOPED_TRACE(chunks[i].name);
    const auto r = LoadAndCheck(chunks[i].bytes.data(), chunks[i].bytes.size(), ParamsFor(chunks[i]));
    EXPECT_TRUE(r.kept);
    EXPECT_EQ(r.type, wrapped[i]);
    EXPECT_TRUE(HostChunkKindKept(chunks[i].bytes.data(), chunks[i].bytes.size(), r.type));
    EXPECT_FALSE(HostChunkKindKept(chunks[i].bytes.data(), chunks[i].bytes.size(), Z52407::FTYPE_HOSTBANK));
    EXPECT_FALSE(HostChunkKindKept(chunks[i].bytes.data(), chunks[i].bytes.size(), Z52407::FTYPE_PCG));
  }
  for (const Sample& s : persistsamples::HostChunks()) {
    const auto r = LoadAndCheck(s.bytes.data(), s.bytes.size(), ParamsFor(s));
    EXPECT_TRUE(HostChunkKindKept(s.bytes.data(), s.bytes.size(), r.type)) << s.name;
  }
}

// The full-size seeds of every kind load whole with their index.
TEST(PersistCorpus, FullSizeStreamsLoad) {
  for (const Sample& s : persistsamples::FullSizeStreams()) {
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(s.bytes.empty());
    const auto r = LoadAndCheck(s.bytes.data(), s.bytes.size(), ParamsFor(s));
    EXPECT_TRUE(r.kept);
    EXPECT_NE(r.type, Z52407::FTYPE_NONE);
  }
}

TEST(PersistCorpus, PcgFiles) {
  for (const Sample& s : persistsamples::PcgFiles()) {
    SCOPED_TRACE(s.name);
    bool imported = false;
    ASSERT_TRUE(persistchecks::ImportAndCheck(s.bytes.data(), s.bytes.size(), &imported));
    ASSERT_TRUE(imported);
    EXPECT_EQ(Z52407::FTYPE_PCG, LoadAndCheck(s.bytes.data(), s.bytes.size(), ParamsFor(s)).type);
    // Every cut through the headers, then every third; every 17th also
    // through the stream loader, which hands PCG files to the import.
    for (size_t cut = 0; cut < s.bytes.size(); cut += cut < 256 ? 1 : 3) {
      ASSERT_TRUE(persistchecks::ImportAndCheck(s.bytes.data(), cut, &imported)) << "cut at " << cut;
      ASSERT_FALSE(imported) << "cut at " << cut;
      if (cut % 17 == 0) {
        ASSERT_TRUE(LoadAndCheck(s.bytes.data(), cut, ParamsFor(s)).kept) << "cut at " << cut;
      }
    }
    ForEachDamage(s.bytes, 7, 601, [&](const Bytes& damaged, size_t at) {
      ASSERT_TRUE(persistchecks::ImportAndCheck(damaged.data(), damaged.size())) << "damage at " << at;
    });
  }
}

}  // namespace

/*
 * Tests the import of PCG files into a memory image by comparing that image byte for byte with an
 * expected one. Files come either from the exporter, for the round trip and for targeted damage to
 * a full file, or chunk by chunk from PcgBuilder, for small files with unusual contents. The
 * Import helper gives each call a fresh set of dirty flags, so the flags a test reads describe
 * that one import. Two outcomes are kept apart throughout: a malformed file is refused with a
 * message and changes nothing, while a well-formed file with unusable chunks succeeds and those
 * chunks are passed over.
 */
#include "persist/CImportPcg.h"

#include "persist/CDirtyFlagSet.h"
#include "persist/CExportPcg.h"
#include "tests/persist/PcgBuilder.h"
#include "tests/persist/PersistTestImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using namespace persisttest;
namespace L = Z52407::layout;

struct Result {
  bool ok;
  std::string error;
  CDirtyFlagSet dirty;
};

// Changes the image in place, so a caller that needs the old contents must copy them first. The
// importer works on r.dirty directly, which is why the result is set up before it, and the message
// is fetched while the importer still exists.
Result Import(const Bytes& file, Bytes& image) {
  std::istringstream in(TextOf(file));
  Result r{false, {}, {}};
  CImportPcg importer(AsImage(image), r.dirty);
  r.ok = importer.import(in);
  r.error = importer.lastError();
  return r;
}

// The same seed gives the same bytes, so different seeds keep the record sets of one test
// distinguishable.
Bytes Records(uint32_t count, uint32_t size, uint32_t seed) { return testsupport::PatternBytes(count * size, seed); }

// Compares the half-open range from at to at + length, at the same offset in both images. Nothing
// checks the bounds: both must hold at least at + length bytes.
bool SameRange(const Bytes& a, const Bytes& b, size_t at, size_t length) {
  return std::equal(a.begin() + at, a.begin() + at + length, b.begin() + at);
}

// Source and target start from different seeds, so a block that the import failed to write would
// still hold target bytes and show up as a difference.
TEST(CImportPcg, ExportedFileReadsBackByteForByte) {
  Bytes source = Image(10);
  const Bytes file = ExportPcg(source);

  Bytes target = Image(11);
  const Bytes before = target;
  const Result r = Import(file, target);
  ASSERT_TRUE(r.ok) << r.error;
  struct Block {
    uint32_t at, length;
  };
  for (const Block& b : {Block{L::kGlobalOffset, L::kGlobalSize}, Block{L::kDrumKitOffset, L::kDrumKitBytes},
                         Block{L::kArpPatternOffset, L::kArpPatternBytes},
                         Block{L::kProgramBankOffset, L::kProgramBankBytes},
                         Block{L::kCombiBankOffset, L::kCombiBankBytes}}) {
    EXPECT_TRUE(SameRange(target, source, b.at, b.length)) << b.at;
  }
  // Songs, current buffers, selections and mode are not in the file.
  EXPECT_TRUE(SameRange(target, before, L::kSongBankOffset, L::kImageSize - L::kSongBankOffset));
  // The flag set has room for 16 program banks, but a PCG file fills just the first four; the
  // other twelve must stay clear.
  EXPECT_EQ(r.dirty.mProgBanks, std::vector<bool>({true, true, true, true, false, false, false, false, false, false,
                                                   false, false, false, false, false}));
  EXPECT_EQ(r.dirty.mCombiBanks, std::vector<bool>(3, true));
  EXPECT_EQ(r.dirty.mSongBanks, std::vector<bool>{false});
  EXPECT_TRUE(r.dirty.mDrumKits && r.dirty.mArpPatterns && r.dirty.mGlobal);
  EXPECT_FALSE(r.dirty.mCurrent);

  // Read again into the equal image: nothing changes, nothing is marked.
  const Result again = Import(file, target);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_FALSE(again.dirty.isDirty());
}

// One changed program marks its bank alone.
TEST(CImportPcg, MarksOnlyWhatDiffers) {
  // The target starts as a copy of the source, so the single bit flipped below is the whole
  // difference between the file and the image.
  Bytes source = Image(12);
  Bytes target = source;
  // Byte 7 of program 5 in bank 2, all counted from zero. XOR with a non-zero value is certain to
  // change the byte.
  source[L::kProgramBankOffset + 2 * L::kProgramBankSize + 5 * L::kProgramSize + 7] ^= 0x40;
  const Result r = Import(ExportPcg(source), target);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(target, source);
  // A new flag set has nothing marked; with bank 2 set, comparing the whole vector also shows that
  // the neighbouring banks stay clear.
  CDirtyFlagSet expected;
  expected.mProgBanks[2] = true;
  EXPECT_EQ(r.dirty.mProgBanks, expected.mProgBanks);
  EXPECT_FALSE(r.dirty.mDrumKits || r.dirty.mGlobal || r.dirty.mArpPatterns || r.dirty.mCombiBanks[0]);
}

// Each refused file gives its message and leaves the image and the flags as
// they were, even when valid chunks came before the fault.
TEST(CImportPcg, RefusedFilesLeaveTheImageAlone) {
  Bytes source = Image(13);
  const Bytes good = ExportPcg(source);
  // These offsets are fixed positions in the exported file and must follow if its layout changes.
  // A chunk header takes 12 bytes, so the first bank starts at dkt1 + 12, its sub-header at dbk1 +
  // 12 and its records at dbk1 + 24.
  const size_t dkt1 = 1292580;  // the drum-kit group
  const size_t dbk1 = dkt1 + 12;
  const size_t glb1 = 1983004;

  struct Case {
    std::string name;
    // Builds the file only when its case runs, so the table doesn't hold a copy of nearly 2 MB for
    // each entry.
    std::function<Bytes()> make;
    const char* error;
  };
  // Turns a change to the good file into a maker of damaged files. The change is captured by value
  // because the parameter is gone by the time the maker runs; good is captured by reference and
  // must outlive the cases.
  const auto edit = [&good](std::function<void(Bytes&)> change) {
    return [&good, change] {
      Bytes f = good;
      change(f);
      return f;
    };
  };
  // The cases keep a bare pointer into this string, so it must outlive them and stay unmodified.
  const std::string illegalParameterSize = "[Import PCG] illegal parameter size";
  // Header bytes edited here: 4 is the product, 6 and 7 the version, 16 the start of the "PCG1"
  // tag, 20 to 23 its size and 24 to 25 its version. The size must equal the file length less 28.
  // Leaving out the global chunk takes off 8404, its 12 header bytes plus 8392 of data. A
  // directory item has 64 bytes with the checksum at 22, so item 10 has it at 100 + 640 + 22 =
  // 762.
  const std::vector<Case> cases = {
      {"empty", [] { return Bytes(); }, "[Import PCG] illegal size"},
      {"27 bytes", [&] { return Bytes(good.begin(), good.begin() + 27); }, "[Import PCG] illegal size"},
      {"tag", edit([](Bytes& f) { f[0] = 'X'; }), "[Import PCG] unknown format"},
      {"byte 5", edit([](Bytes& f) { f[5] = 1; }), "[Import PCG] unknown format"},
      {"first chunk", edit([](Bytes& f) { f[16] = 'X'; }), "[Import PCG] unknown format"},
      {"product", edit([](Bytes& f) { f[4] = 0x85; }), "[Import PCG] unknown product ID"},
      {"version 2.0", edit([](Bytes& f) { f[7] = 0; }), "[Import PCG] unknown version number"},
      {"version 3.1", edit([](Bytes& f) { f[6] = 3; }), "[Import PCG] unknown version number"},
      {"PCG1 version", edit([](Bytes& f) { f[25] = 1; }), "[Import PCG] unknown PCG version number"},
      // The size is checked before the version.
      {"PCG1 version and size",
       edit([](Bytes& f) {
         f[25] = 1;
         Put32(f, 20, Get32(f, 20) + 1);
       }),
       illegalParameterSize.c_str()},
      {"PCG1 one byte too long", edit([](Bytes& f) { Put32(f, 20, Get32(f, 20) + 1); }), illegalParameterSize.c_str()},
      {"PCG1 leaves a byte out", edit([](Bytes& f) { Put32(f, 20, Get32(f, 20) - 1); }), illegalParameterSize.c_str()},
      {"PCG1 leaves the global chunk out", edit([](Bytes& f) { Put32(f, 20, Get32(f, 20) - 8404); }),
       illegalParameterSize.c_str()},
      {"cut short by one byte", [&] { return Bytes(good.begin(), good.end() - 1); }, illegalParameterSize.c_str()},
      {"cut short, sizes made to agree",
       [&] {
         // With the outer size corrected, the fault is left to the last chunk: the global header
         // still claims 8392 bytes where 8292 remain.
         Bytes f(good.begin(), good.end() - 100);
         Put32(f, 20, static_cast<uint32_t>(f.size() - 28));
         return f;
       },
       illegalParameterSize.c_str()},
      {"8 bytes over at the end",
       [&] {
         Bytes f = good;
         // Eight bytes are too few for another 12-byte chunk header, so they can't be read as a
         // chunk even though the outer size covers them.
         f.insert(f.end(), 8, 0);
         Put32(f, 20, static_cast<uint32_t>(f.size() - 28));
         return f;
       },
       illegalParameterSize.c_str()},
      {"chunk size with the top bit", edit([&](Bytes& f) { Put32(f, glb1 + 4, 0x80000000u | 8392); }),
       illegalParameterSize.c_str()},
      {"bank larger than its group", edit([&](Bytes& f) { Put32(f, dbk1 + 4, Get32(f, dkt1 + 4)); }),
       illegalParameterSize.c_str()},
      {"bank without room for its sub-header",
       [&] {
         return PcgBuilder().Append(PcgBuilder::Group("DKT1", PcgBuilder::Header("DBK1", 11, 0x24, 1, 0)))
             .Append(Bytes(11, 0)).Take();
       },
       illegalParameterSize.c_str()},
      // 3,139,596 x 8,728 wraps to a small number in 32 bits.
      {"record count that wraps", edit([&](Bytes& f) { Put32(f, dbk1 + 12, 3139596); }), illegalParameterSize.c_str()},
      {"records one byte beyond the bank", edit([&](Bytes& f) { Put32(f, dbk1 + 4, Get32(f, dbk1 + 4) - 1); }),
       illegalParameterSize.c_str()},
      {"bank checksum", edit([&](Bytes& f) { f[dbk1 + 24 + 100] ^= 1; }), "[Import PCG] checksum error"},
      {"global checksum", edit([&](Bytes& f) { f[glb1 + 12 + 8391] ^= 1; }), "[Import PCG] checksum error"},
      // The directory's items start at byte 100; item 10 is the first kit bank.
      {"directory checksum of a bank", edit([](Bytes& f) { f[100 + 10 * 64 + 22] ^= 1; }),
       "[Import PCG] checksum error"},
      {"directory checksum of the last pattern bank", edit([](Bytes& f) { f[100 + 14 * 64 + 22] ^= 0x80; }),
       "[Import PCG] checksum error"},
  };
  for (const Case& c : cases) {
    // A new image for every case, so that one failure can't spoil the comparison in the next.
    Bytes target = Image(14);
    const Bytes before = target;
    const Result r = Import(c.make(), target);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_TRUE(target == before) << c.name;
    EXPECT_FALSE(r.dirty.isDirty()) << c.name;
  }
}

// The smallest files: 28 bytes of headers with an empty "PCG1" are a whole
// (empty) file; 27 are not.
TEST(CImportPcg, HeadersAloneAreAnEmptyFile) {
  Bytes target = Image(15);
  const Bytes before = target;
  const Bytes empty = PcgBuilder().Take();
  // 16 bytes of file header plus the 12-byte "PCG1" header.
  ASSERT_EQ(empty.size(), 28u);
  const Result r = Import(empty, target);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(target == before);
  EXPECT_FALSE(Import(Bytes(empty.begin(), empty.end() - 1), target).ok);
}

// Every file here must import without error; what varies is which records reach the image. Kit
// bank 0x20000 starts at kit 32 and 0x20001 at kit 48, while the image holds 48 kits. Of 32 kits
// sent to 0x20000, the first 16 therefore land, from 8392 + 32 x 8728 = 287688 up to the patterns
// at 427336. Pattern bank 0x20000 likewise starts at pattern 512.
TEST(CImportPcg, WhichBanksAndChunksAreTaken) {
  const Bytes kits16 = Records(16, 8728, 20);
  const Bytes kits32 = Records(32, 8728, 21);
  const Bytes global = Records(1, 8392, 22);
  const Bytes pattern = Records(1, 424, 23);

  struct Case {
    std::string name;
    Bytes file;
    std::function<void(Bytes&)> expect;  // applies what the file stores to a copy of the image
  };
  // The expectations refer to the record sets above by reference, so those must stay in scope
  // until the loop has run.
  const std::vector<Case> cases = {
      {"kits 48-63 land nowhere",
       PcgBuilder().Append(PcgBuilder::Group("DKT1", PcgBuilder::Bank("DBK1", 0x24, 16, 8728, 0x20001, kits16))).Take(),
       [](Bytes&) {}},
      {"32 kits from kit 32 store 32-47 only",
       PcgBuilder().Append(PcgBuilder::Group("DKT1", PcgBuilder::Bank("DBK1", 0x24, 32, 8728, 0x20000, kits32))).Take(),
       [&](Bytes& im) { std::copy(kits32.begin(), kits32.begin() + 16 * 8728, im.begin() + 8392 + 32 * 8728); }},
      {"pattern size 425 ignored",
       PcgBuilder().Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x24, 1, 425, 0, Records(1, 425, 24)))).Take(),
       [](Bytes&) {}},
      {"program size 1495 skipped",
       PcgBuilder().Append(PcgBuilder::Group("PRG1", PcgBuilder::Bank("PBK1", 0x24, 2, 1495, 0, Records(2, 1495, 25)))).Take(),
       [](Bytes&) {}},
      {"bank version 35 ignored",
       PcgBuilder().Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x23, 1, 424, 0, pattern))).Take(),
       [](Bytes&) {}},
      {"group version 1 ignored",
       PcgBuilder().Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x24, 1, 424, 0, pattern), 1)).Take(),
       [](Bytes&) {}},
      {"bank of another group ignored",
       PcgBuilder().Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("PBK1", 0x24, 1, 424, 0, pattern))).Take(),
       [](Bytes&) {}},
      {"program bank 4 ignored",
       PcgBuilder().Append(PcgBuilder::Group("PRG1", PcgBuilder::Bank("PBK1", 0x24, 1, 1496, 4, Records(1, 1496, 26)))).Take(),
       [](Bytes&) {}},
      {"short global skipped, the next chunk read",
       PcgBuilder().Append(PcgBuilder::Global(Records(1, 8000, 27)))
           .Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x24, 1, 424, 0x20000, pattern))).Take(),
       [&](Bytes& im) { std::copy(pattern.begin(), pattern.end(), im.begin() + 427336 + 512 * 424); }},
      {"unknown chunks between groups passed over",
       PcgBuilder().Append(PcgBuilder::Group("XYZ1", Records(1, 33, 28)))
           .Append(PcgBuilder::Global(global))
           .Append(PcgBuilder::Group("SEQ1", Bytes()))
           .Take(),
       [&](Bytes& im) { std::copy(global.begin(), global.end(), im.begin()); }},
      {"global of version 35 skipped", PcgBuilder().Append(PcgBuilder::Global(global, 0x23)).Take(), [](Bytes&) {}},
  };
  for (const Case& c : cases) {
    Bytes target = Image(29);
    Bytes expected = target;
    c.expect(expected);
    const Result r = Import(c.file, target);
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_TRUE(target == expected) << c.name;
    // The flags must be set exactly when the stored bytes change the image. Image(29) is rebuilt
    // as the starting point, which relies on a seed giving the same image each time.
    EXPECT_EQ(r.dirty.isDirty(), expected != Image(29)) << c.name;
  }
}

// A file with a bank of every kind and the global block, its bytes changed
// one at a time (each header byte, every 31st after): the import takes the
// file or refuses it and leaves the image and the flags alone. Changed record
// bytes always fail their bank's checksum.
TEST(CImportPcg, ChangedBytesAreTakenOrRefusedWhole) {
  const Bytes file =
      PcgBuilder()
          .Append(PcgBuilder::Group("PRG1", PcgBuilder::Bank("PBK1", 0x24, 2, 1496, 1, Records(2, 1496, 40))))
          .Append(PcgBuilder::Group("CMB1", PcgBuilder::Bank("CBK1", 0x24, 1, 1368, 2, Records(1, 1368, 41))))
          .Append(PcgBuilder::Group("DKT1", PcgBuilder::Bank("DBK1", 0x24, 1, 8728, 0x20000, Records(1, 8728, 42))))
          .Append(PcgBuilder::Group("ARP1", PcgBuilder::Bank("ABK1", 0x24, 2, 424, 0, Records(2, 424, 43))))
          .Append(PcgBuilder::Global(Records(1, 8392, 44)))
          .Take();
  Bytes target = Image(45);
  const Bytes before = target;
  // Shows that the undamaged file is accepted, so a later refusal is due to the changed byte. The
  // import has written to the target, hence the reset that follows.
  ASSERT_TRUE(Import(file, target).ok);
  target = before;
  const Bytes flips = testsupport::PatternBytes(static_cast<uint32_t>(file.size()), 46);
  int refused = 0;
  // The first 64 bytes are the file header, the "PCG1" header, the first group and bank headers
  // and the bank's sub-header: 16 + 12 + 12 + 12 + 12. Records start right after, and from there
  // every 31st byte is tried.
  for (size_t at = 0; at < file.size(); at += at < 64 ? 1 : 31) {
    Bytes changed = file;
    // A zero flip would leave the file as it was, so 0x01 stands in for it. One changed record
    // byte shifts the 8-bit sum by a non-zero amount, which is why such damage can't slip past the
    // checksum.
    changed[at] ^= flips[at] != 0 ? flips[at] : 0x01;
    const Result r = Import(changed, target);
    // An accepted file may have changed the image, so the target is restored before the next
    // round.
    if (r.ok) {
      target = before;
      continue;
    }
    ++refused;
    // Stops the test at the first difference, because after a refusal the target is used again
    // without a reset.
    ASSERT_TRUE(target == before) << at;
    EXPECT_FALSE(r.dirty.isDirty()) << at;
    EXPECT_FALSE(r.error.empty()) << at;
  }
  // Guards against a loop that passes because nearly everything is accepted. The file has 22512
  // bytes, which gives 64 + 725 = 789 positions tried.
  EXPECT_GT(refused, 400);
}

// More records than a bank holds: a program bank takes 128, the rest of the
// file's bank stays out of the next bank.
TEST(CImportPcg, ProgramBankTakesAtMost128) {
  const Bytes programs = Records(129, 1496, 30);
  Bytes target = Image(31);
  Bytes expected = target;
  // Only 128 x 1496 = 191488 bytes are expected. The 129th record would otherwise land on the
  // first program of bank 1, which the image comparison and the clear flag of that bank both rule
  // out.
  std::copy(programs.begin(), programs.begin() + 128 * 1496, expected.begin() + L::kProgramBankOffset);
  const Result r = Import(
      PcgBuilder().Append(PcgBuilder::Group("PRG1", PcgBuilder::Bank("PBK1", 0x24, 129, 1496, 0, programs))).Take(),
      target);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(target == expected);
  EXPECT_TRUE(r.dirty.mProgBanks[0]);
  EXPECT_FALSE(r.dirty.mProgBanks[1]);
}

TEST(CImportPcg, ReadsFromTheStreamPosition) {
  Bytes source = Image(32);
  const std::string file = TextOf(ExportPcg(source));
  std::istringstream in("leading bytes" + file);
  // "leading bytes" is 13 characters long, so the stream stands on the first byte of the file.
  // Offsets in the file must count from there, not from the start of the stream.
  in.seekg(13);
  Bytes target = Image(33);
  CDirtyFlagSet dirty;
  ASSERT_TRUE(CImportPcg(AsImage(target), dirty).import(in));
  EXPECT_TRUE(SameRange(target, source, 0, L::kSongBankOffset));
}

TEST(CImportPcg, ProbeAndVersion) {
  Bytes source = Image(34);
  const Bytes file = ExportPcg(source);
  struct Case {
    size_t length;
    bool recognised;
  };
  // The probe needs just the 28 header bytes: a file cut there is recognised although its "PCG1"
  // size promises far more, whereas the import refuses a cut file. The kind becomes 2 on
  // recognition and otherwise keeps the 0 it was given.
  for (const Case& c : {Case{20, false}, Case{27, false}, Case{28, true}, Case{file.size(), true}}) {
    std::istringstream in(TextOf(Bytes(file.begin(), file.begin() + c.length)));
    int kind = 0;
    EXPECT_EQ(CImportPcg::getPcgStreamInfoEx(in, &kind), c.recognised) << c.length;
    EXPECT_EQ(kind, c.recognised ? 2 : 0) << c.length;
  }
  // One position for each header field the probe must check: tag, product, byte 5, both version
  // bytes, the chunk tag and both bytes of the "PCG1" version.
  for (size_t at : {0, 4, 5, 6, 7, 16, 24, 25}) {
    Bytes damaged = file;
    damaged[at] ^= 0x01;
    std::istringstream in(TextOf(damaged));
    int kind = 0;
    EXPECT_FALSE(CImportPcg::getPcgStreamInfoEx(in, &kind)) << at;
  }
  // Starting from -1 shows that both values are written even for an unknown product: left alone
  // they would give -11, not 0.
  int major = -1, minor = -1;
  CImportPcg::getPcgFileVersion(0x8D, major, minor);
  EXPECT_EQ(major * 10 + minor, 21);
  CImportPcg::getPcgFileVersion(0x85, major, minor);
  EXPECT_EQ(major * 10 + minor, 0);
}

}  // namespace

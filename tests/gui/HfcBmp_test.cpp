/*
 * Bitmaps are created, resized, locked, tinted and loaded from PNG data here, and the results are
 * compared pixel by pixel as 0xAARRGGBB values. Most PNG input is built in memory by EncodePng
 * from raw row bytes, then decoded through Decode and read back through Pixels. The bundle tests
 * write such streams into a temporary folder and look them up by name. They depend on the bundle
 * set with HfcMacSetBundle, which is shared state and is cleared after each of them.
 */
#include "gui/HfcBmp.h"

#include "foundation/HfcBundle.h"
#include "tests/gui/BmpFixtures.h"
#include "tests/gui/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using guitest::EncodePng;
using guitest::SPngImage;

// Decodes from a heap block of exactly the stream's size, so that a read past
// its end is caught.
bool Decode(CHfcBmp& bmp, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  return bmp.LoadPNGFromMemory(exact.get(), bytes.size());
}

// Lists the pixels row by row starting with row 0, the order in which the expected lists are
// written. An empty bitmap gives an empty list.
std::vector<uint32_t> Pixels(CHfcBmp& bmp) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bmp.GetHeight(); ++y) {
    for (int x = 0; x < bmp.GetWidth(); ++x) out.push_back(bmp.GetPixel(x, y));
  }
  return out;
}

// Four pixels with four different alphas: 0xFF, 0x80, 0x00 and 0x01. The row bytes run red, green,
// blue, alpha, so 12 34 56 80 is read back as 0x80123456.
SPngImage Rgba2x2() {
  SPngImage s;
  s.width = 2;
  s.height = 2;
  s.rows = {{0xFF, 0x00, 0x00, 0xFF, 0x12, 0x34, 0x56, 0x80}, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x01}};
  return s;
}

TEST(HfcBmp, CreateResizeAndPixelAccess) {
  CHfcBmp bmp;
  EXPECT_EQ(bmp.GetWidth(), 0);
  EXPECT_EQ(bmp.LockPixels(), nullptr);
  EXPECT_EQ(bmp.GetLockCount(), 0) << "no lock counted without pixels";
  ASSERT_TRUE(bmp.Create(10, 10));
  EXPECT_EQ(Pixels(bmp), std::vector<uint32_t>(100, 0));
  guitest::Fill(&bmp, 0xFFFFFFFF);
  // 20 x 5 has the same 100 pixels as 10 x 10, so the zeros checked below show that Resize clears
  // the surface even when the pixel count stays the same.
  ASSERT_TRUE(bmp.Resize(20, 5));
  EXPECT_EQ(bmp.GetWidth(), 20);
  EXPECT_EQ(bmp.GetHeight(), 5);
  EXPECT_EQ(Pixels(bmp), std::vector<uint32_t>(100, 0));
  guitest::Fill(&bmp, 0xFF123456);
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF123456u);
  EXPECT_EQ(bmp.GetPixel(19, 4), 0xFF123456u);
  // These are the first coordinates beyond each of the four edges of the 20 x 5 surface; they read
  // as 0.
  for (const auto& [x, y] : {std::pair{-1, 0}, {20, 0}, {0, -1}, {0, 5}}) EXPECT_EQ(bmp.GetPixel(x, y), 0u);

  // Locks nest.
  bmp.LockPixels();
  bmp.LockPixels();
  bmp.UnlockPixels();
  EXPECT_EQ(bmp.GetLockCount(), 1);
  bmp.UnlockPixels();
  EXPECT_EQ(bmp.GetLockCount(), 0);
  // One unlock too many leaves the count at 0 and does not take it below.
  bmp.UnlockPixels();
  EXPECT_EQ(bmp.GetLockCount(), 0);

  // Sides from 1 to 32767.
  const struct {
    int w, h;
    bool ok;
  } sides[] = {{1, 1, true}, {0, 5, false}, {5, 0, false}, {-1, 5, false}, {32767, 1, true}, {32768, 1, false},
               {1, 32768, false}};
  for (const auto& s : sides) {
    // A fresh bitmap for each case, so a width of 0 after a refusal cannot come from an earlier
    // case.
    CHfcBmp b;
    EXPECT_EQ(b.Create(s.w, s.h), s.ok) << s.w << " x " << s.h;
    EXPECT_EQ(b.GetWidth(), s.ok ? s.w : 0);
  }
}

TEST(HfcBmp, PremultiplyAndFilterColour) {
  const struct {
    // Each colour channel is scaled by alpha / 255. For 0x80FF4020 alpha is 128, so 0xFF becomes
    // 0x80, 0x40 becomes 0x20 and 0x20 becomes 0x10, while alpha itself stays.
    uint32_t in, out;
  } cases[] = {{0x80FF4020, 0x80802010}, {0x00FFFFFF, 0x00000000}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x01FFFFFF, 0x01010101}};
  for (const auto& c : cases) {
    auto bmp = guitest::Filled(1, 1, c.in);
    bmp->MakeAlphaPreMultiplied();
    EXPECT_EQ(bmp->GetPixel(0, 0), c.out) << std::hex << c.in;
    EXPECT_TRUE(bmp->IsPreMultiplied());
    // Scaling again would take the first case's red from 0x80 to 0x40.
    bmp->MakeAlphaPreMultiplied();
    EXPECT_EQ(bmp->GetPixel(0, 0), c.out) << "a second call changes nothing";
    ASSERT_TRUE(bmp->Create(1, 1));
    EXPECT_TRUE(bmp->IsPreMultiplied()) << "the flag survives a new surface";
  }

  // Only the pixel at (1, 2) is white, so the first FilterColor below gives the expected result
  // only if it takes its source offset as x, then y.
  auto glyph = guitest::MakeBmp(2, 4, [](int x, int y) { return y == 2 && x == 1 ? 0xFFFFFFFFu : 0x80808080u; });
  CHfcBmp out;
  ASSERT_TRUE(out.Create(1, 1));
  out.FilterColor(0x80FF4020, glyph.get(), 1, 2);
  // The expected channels are colour times source divided by 256, rounded down. White therefore
  // costs a little: 0x80 x 0xFF / 256 is 0x7F, and 0xFF becomes 0xFE.
  EXPECT_EQ(out.GetPixel(0, 0), 0x7FFE3F1Fu);
  out.FilterColor(0x80FF4020, glyph.get(), 0, 0);
  // With the 0x80 source pixel the same sum halves the channels: 0x80 gives 0x40 and 0xFF gives
  // 0x7F. The old target pixel is replaced, not blended.
  EXPECT_EQ(out.GetPixel(0, 0), 0x407F2010u);
  out.FilterColor(0xFFFFFFFF, glyph.get(), 2, 0);  // the source does not cover the area
  EXPECT_EQ(out.GetPixel(0, 0), 0x407F2010u);
}

TEST(HfcBmp, OpaqueOnlyWhenEveryPixelHasFullAlpha) {
  CHfcBmp empty;
  // A bitmap without pixels counts as not opaque.
  EXPECT_FALSE(empty.IsOpaque());
  const struct {
    uint32_t last;
    bool opaque;
  } cases[] = {{0xFF000000u, true}, {0xFFFFFFFFu, true}, {0xFEFFFFFFu, false}, {0x00FFFFFFu, false}};
  for (const auto& c : cases) {
    // Only the last pixel of the last row varies, so the scan has to reach the very end to tell
    // the cases apart.
    auto bmp = guitest::MakeBmp(3, 2, [&c](int x, int y) { return x == 2 && y == 1 ? c.last : 0xFF123456u; });
    EXPECT_EQ(bmp->IsOpaque(), c.opaque) << std::hex << c.last;
    EXPECT_EQ(bmp->GetLockCount(), 0);
  }
}

TEST(HfcBmp, FilterColorFillsOnlyTheColumnsAskedFor) {
  auto source = guitest::MakeBmp(4, 1, [](int, int) { return 0xFFFFFFFFu; });
  // Columns below 0 mean all; 0 leaves every column; more than the width fills the width.
  const struct {
    int columns;
    int filled;
  } cases[] = {{-1, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto& c : cases) {
    CHfcBmp out;
    ASSERT_TRUE(out.Create(3, 1));
    // Starting at source column 1 leaves 3 of the 4 columns, just enough for the target, so the
    // column count alone decides how much is filled. The pixels beyond it keep the 0 that Create
    // gave them.
    out.FilterColor(0xFF804020, source.get(), 1, 0, c.columns);
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(out.GetPixel(x, 0), x < c.filled ? 0xFE7F3F1Fu : 0u) << c.columns << " columns, x " << x;
    }
  }
}

TEST(HfcBmp, TextWidthSumsTheAdvances) {
  tagHfcBmpFontInfo font{};
  for (int c = 0; c < 128; ++c) {
    // The widths are large and unlike the advances, so a sum that used the wrong table would stand
    // out. With c % 7, 'A' (65) advances 2 and 'B' (66) advances 3, 5 together.
    font.width[c] = 100;
    font.advance[c] = c % 7;
  }
  EXPECT_EQ(HfcGetBmpTextWidth(&font, ""), 0);
  EXPECT_EQ(HfcGetBmpTextWidth(&font, "AB"), 65 % 7 + 66 % 7);
  // 0xC1 with its top bit dropped is 0x41, the letter 'A', which keeps the index inside the 128
  // entries.
  EXPECT_EQ(HfcGetBmpTextWidth(&font, "\xC1"), 65 % 7) << "low 7 bits";
  EXPECT_EQ(HfcGetBmpTextWidth(nullptr, "AB"), 0);
}

TEST(HfcBmp, DecodesEveryColourTypeToExactPixels) {
  struct SCase {
    const char* name;
    // The image to encode; the expected pixels below are in the order that Pixels returns.
    SPngImage image;
    std::vector<uint32_t> expected;
  };
  std::vector<SCase> cases;
  // Decoding does not premultiply: the last pixel keeps full white although its alpha is 1.
  cases.push_back({"rgba", Rgba2x2(), {0xFFFF0000, 0x80123456, 0x00000000, 0x01FFFFFF}});
  {
    SPngImage s;
    s.width = 2;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_RGB;
    s.rows = {{0x10, 0x20, 0x30, 0xFE, 0xDC, 0xBA}};
    cases.push_back({"rgb", s, {0xFF102030, 0xFFFEDCBA}});
    // The earlier case holds its own copy of the image, so adding the key affects only the next
    // one. The key equals the second pixel, which becomes fully transparent but keeps its colour.
    s.transparency = {0xFE, 0xDC, 0xBA};  // a colour key
    cases.push_back({"rgb with key", s, {0xFF102030, 0x00FEDCBA}});
  }
  {
    SPngImage s;
    s.width = 3;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
    s.rows = {{2, 0, 1}};
    cases.push_back({"palette", s, {0xFF0000FF, 0xFFFF0000, 0xFF00FF00}});
    // Entry 0 gets alpha 0x00, entry 1 gets 0x80, and entry 2 has none and stays 0xFF. The row
    // uses entries 2, 0, 1, hence the alphas FF, 00, 80.
    s.transparency = {0x00, 0x80};  // entries beyond the chunk stay opaque
    cases.push_back({"palette with alpha", s, {0xFF0000FF, 0x00FF0000, 0x8000FF00}});
  }
  {
    SPngImage s;
    s.width = 2;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_RGB;
    s.bitDepth = 16;
    // Samples are two bytes with the high byte first, and the high byte alone is kept: 0x12FF
    // becomes 0x12, where rounding would give 0x13.
    s.rows = {{0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0xAB, 0x01, 0xCD, 0x02, 0xEF, 0x03}};
    cases.push_back({"rgb 16", s, {0xFF123456, 0xFFABCDEF}});
  }
  {
    SPngImage s;
    s.width = 4;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.bitDepth = 2;
    // One byte holds four pixels, leftmost in the highest bits: 0, 1, 2, 3. Each is multiplied by
    // 0x55 to span 0 to 0xFF.
    s.rows = {{0b00011011}};
    cases.push_back({"grey 2", s, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}});
  }
  {
    SPngImage s;
    s.width = 2;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Pairs of grey and alpha; the grey value is copied into all three colour channels.
    s.rows = {{0x40, 0x80, 0xFF, 0x00}};
    cases.push_back({"grey alpha", s, {0x80404040, 0x00FFFFFF}});
  }
  {
    SPngImage s;
    // PNG interlacing repeats an 8 x 8 pattern, so 9 x 9 also covers the partial blocks at the
    // right and bottom edges.
    s.width = 9;
    s.height = 9;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.interlaced = true;
    std::vector<uint32_t> expected;
    for (int y = 0; y < 9; ++y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < 9; ++x) {
        // Values run from 0 to 80, one for each pixel, so a pixel put in the wrong place by an
        // interlace pass is noticed.
        const uint8_t v = static_cast<uint8_t>(y * 9 + x);
        row.push_back(v);
        expected.push_back(0xFF000000u | v * 0x010101u);
      }
      s.rows.push_back(row);
    }
    cases.push_back({"interlaced grey", s, expected});
  }
  for (const SCase& c : cases) {
    const std::vector<uint8_t> bytes = EncodePng(c.image);
    // An empty stream means the encoder failed, which would make the decoding checks meaningless.
    ASSERT_FALSE(bytes.empty()) << c.name;
    CHfcBmp bmp;
    ASSERT_TRUE(Decode(bmp, bytes)) << c.name;
    EXPECT_EQ(bmp.GetWidth(), c.image.width) << c.name;
    EXPECT_EQ(bmp.GetHeight(), c.image.height) << c.name;
    EXPECT_EQ(Pixels(bmp), c.expected) << c.name;
    EXPECT_EQ(bmp.GetLockCount(), 0) << c.name;
  }
}

TEST(HfcBmp, DamagedStreamsFailAndLeaveAnEmptyBitmap) {
  const std::vector<uint8_t> good = EncodePng(Rgba2x2());
  // Every truncation, from nothing to one byte short.
  for (size_t n = 0; n < good.size(); ++n) {
    CHfcBmp bmp;
    // The bitmap holds 3 x 3 pixels beforehand, so a width of 0 afterwards shows that a failed
    // load also drops the old image.
    ASSERT_TRUE(bmp.Create(3, 3));
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    // A valid pointer with size 0 is a case of its own, apart from the null pointer tried further
    // down.
    if (n == 0) {
      EXPECT_FALSE(bmp.LoadPNGFromMemory(good.data(), 0));
    } else {
      EXPECT_FALSE(Decode(bmp, cut)) << n;
    }
    EXPECT_EQ(bmp.GetWidth(), 0) << n;
    EXPECT_EQ(bmp.LockPixels(), nullptr) << n;
  }
  CHfcBmp whole;
  // The uncut stream does decode, so the failures above are due to the missing bytes.
  EXPECT_TRUE(Decode(whole, good));

  // Every single flipped byte either fails or decodes to a 2 x 2 image.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0x5A;
    CHfcBmp bmp;
    // Either outcome is accepted, as long as the bitmap's size agrees with the returned result.
    if (Decode(bmp, bad)) {
      EXPECT_EQ(bmp.GetWidth() * bmp.GetHeight(), 4) << i;
    } else {
      EXPECT_EQ(bmp.GetWidth(), 0) << i;
    }
  }
  CHfcBmp none;
  EXPECT_FALSE(none.LoadPNGFromMemory(nullptr, 10));

  // Sides above 32767 and images above the pixel cap are refused from the header.
  const struct {
    int w, h;
  } huge[] = {{32768, 1}, {5000, 5000}};
  // 32768 x 1 breaks the side limit alone. 5000 x 5000 has sides well within it, so only its 25
  // million pixels can get it refused.
  for (const auto& h : huge) {
    SPngImage s;
    s.width = h.w;
    s.height = h.h;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.bitDepth = 1;
    // At one bit per pixel a row takes (w + 7) / 8 bytes, 625 for a width of 5000, which keeps the
    // test data near 3 MB.
    s.rows.assign(static_cast<size_t>(h.h), std::vector<uint8_t>(static_cast<size_t>(h.w + 7) / 8, 0));
    const std::vector<uint8_t> bytes = EncodePng(s);
    ASSERT_FALSE(bytes.empty());
    CHfcBmp bmp;
    EXPECT_FALSE(Decode(bmp, bytes)) << h.w << " x " << h.h;
  }
}

// Builds two bundles in a temporary folder. Only a.vst holds knob.png; b.vst has an empty
// Resources folder, so a lookup there has nothing to find.
class CBundleImages : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-bmp-XXXXXX";
    // mkdtemp writes the generated name over the X characters, so the pattern must be a writable
    // array, and the root is copied only afterwards.
    ASSERT_TRUE(mkdtemp(pattern));
    mRoot = pattern;
    std::filesystem::create_directories(mRoot + "/a.vst/Contents/Resources");
    std::filesystem::create_directories(mRoot + "/b.vst/Contents/Resources");
    Write(mRoot + "/a.vst/Contents/Resources/knob.png", EncodePng(Rgba2x2()));
  }
  void TearDown() override {
    // The bundle setting outlives the test object, so it is cleared before the folder it points to
    // is deleted.
    HfcMacSetBundle(nullptr);
    std::filesystem::remove_all(mRoot);
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::string mRoot;
};

TEST_F(CBundleImages, NamesAreLookedUpInTheGivenBundle) {
  HfcMacSetBundle(std::make_shared<CHfcBundle>(mRoot + "/a.vst"));
  CHfcBmp bmp;
  EXPECT_TRUE(bmp.LoadPNG("knob", nullptr, 0));
  EXPECT_EQ(bmp.GetPixel(1, 0), 0x80123456u);
  EXPECT_TRUE(bmp.Load("knob"));
  EXPECT_FALSE(bmp.Load("slider"));
  // The failed lookup also dropped the knob that was loaded just before.
  EXPECT_EQ(bmp.GetWidth(), 0);
  EXPECT_FALSE(bmp.Load("../a.vst/Contents/Resources/knob")) << "a name is not a path";
  EXPECT_FALSE(bmp.Load(std::string(300, 'k').c_str()));
  EXPECT_FALSE(bmp.Load(7)) << "no picture resources";
  HfcMacSetBundle(std::make_shared<CHfcBundle>(mRoot + "/b.vst"));
  // The knob was loaded from the other bundle earlier, so this also shows that no former result is
  // reused.
  EXPECT_FALSE(bmp.Load("knob")) << "only the given bundle counts";
}

TEST_F(CBundleImages, FilesAreReadWholeIntoTheCallersBufferWhenItFits) {
  const std::string path = mRoot + "/a.vst/Contents/Resources/knob.png";
  const size_t size = std::filesystem::file_size(path);
  CHfcBmp bmp;
  // Both buffers start zeroed and one is a byte too small. Byte 1 then tells whether a buffer was
  // written to, since the second byte of every PNG stream is 'P'.
  std::vector<unsigned char> exact(size), small(size - 1);
  EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), exact.data(), exact.size()));
  EXPECT_EQ(exact[1], 'P') << "read into the caller's buffer";
  EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), small.data(), small.size()));
  EXPECT_EQ(small[1], 0) << "too small: a buffer of its own";
  EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), nullptr, 0));
  EXPECT_FALSE(bmp.LoadPNGFromFile((mRoot + "/missing.png").c_str(), nullptr, 0));
  EXPECT_FALSE(bmp.LoadPNGFromFile(mRoot.c_str(), nullptr, 0)) << "a folder";
  Write(mRoot + "/empty.png", {});
  EXPECT_FALSE(bmp.LoadPNGFromFile((mRoot + "/empty.png").c_str(), nullptr, 0));
  EXPECT_EQ(bmp.GetWidth(), 0);
}

// A host asks for the editor's size before it opens the editor: the size
// comes from the header alone, checked as the decoder checks the sides.
TEST_F(CBundleImages, TheSizeComesFromTheHeaderWithinTheSameBoundsAsDecoding) {
  HfcMacSetBundle(std::make_shared<CHfcBundle>(mRoot + "/a.vst"));
  int w = -1, h = -1;
  EXPECT_TRUE(CHfcBmp::PNGSize("knob", &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  const auto header = [](uint32_t width, uint32_t height) {
    // Eight signature bytes, the chunk length 13 and the chunk type, then width and height: 24
    // bytes in all. The stream ends there, so the accepted cases show that nothing later in the
    // file is needed.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t side : {width, height}) {
      // PNG stores integers with the highest byte first: 32767 becomes 00 00 7F FF.
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(side >> shift));
    }
    return bytes;
  };
  const auto cut = [](std::vector<uint8_t> bytes) {
    // Leaves 23 bytes, so the height lacks its last byte.
    bytes.pop_back();
    return bytes;
  };
  const auto notPng = [](std::vector<uint8_t> bytes) {
    bytes[1] = 'Q';
    return bytes;
  };
  const struct {
    std::vector<uint8_t> bytes;
    int w, h;  // 0 x 0: refused
  } cases[] = {
      {header(1, 1), 1, 1},
      {header(32767, 2), 32767, 2},
      {header(32768, 2), 0, 0},
      {header(3, 32768), 0, 0},
      {header(0, 5), 0, 0},
      {header(5, 0), 0, 0},
      {cut(header(4, 4)), 0, 0},
      {notPng(header(4, 4)), 0, 0},
  };
  for (const auto& c : cases) {
    Write(mRoot + "/a.vst/Contents/Resources/case.png", c.bytes);
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(CHfcBmp::PNGSize("case", &w, &h), c.w != 0);
    // w and h carry over from case to case, so the 0 x 0 expected after 32767 x 2 must have been
    // written by the refusing call.
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  EXPECT_FALSE(CHfcBmp::PNGSize("missing", &w, &h));
  EXPECT_FALSE(CHfcBmp::PNGSize("../a.vst/Contents/Resources/knob", &w, &h)) << "a name is not a path";
  EXPECT_EQ(w, 0);
}

}  // namespace

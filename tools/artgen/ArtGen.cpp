// The art generator: run at build time, it draws every image of the table and
// the glyph strips of the bitmap fonts into the bundle's resources folder as
// PNGs, and writes the fonts' compiled-in metrics from the same glyph files,
// so that what is drawn and what is measured cannot disagree.
//
//   pv_artgen <glyph folder> <resources folder> <metrics source file>

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/ArtPainters.h"
#include "tools/artgen/GlyphFile.h"

#include <cairo.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Straight-alpha RGBA rows, as the framework's decoder expects.
using SRgbaImage = std::vector<std::vector<uint8_t>>;

// The height is the number of rows, and each row must hold width * 4 bytes, since libpng reads
// that many through the bare pointers. False means that the file could not be opened, written or
// closed.
bool WritePng(const std::string& path, int width, const SRgbaImage& rows) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  // Filled before setjmp, so that a jump back finds the vector unchanged and it is destroyed
  // properly on return. The cast is needed because libpng takes pointers to non-const rows, though
  // it only reads them here.
  for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  // With no error handler given, libpng prints its message and jumps back here, so a failure in
  // any call below ends in this cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show in this result.
  return std::fclose(file) == 0;
}

// cairo keeps premultiplied native words; undo the premultiplication.
SRgbaImage FromSurface(cairo_surface_t* s) {
  // Drawing still pending in cairo must land in memory before the pixels are read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  SRgbaImage rows(h, std::vector<uint8_t>(static_cast<size_t>(w) * 4));
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes and may be larger than w * 4, so each row is found from it and not
    // from the width.
    const auto* words = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = words[x];
      const unsigned a = p >> 24;
      // Divides by the alpha, rounded to the nearest: 64 at alpha 128 becomes (64 * 255 + 64) /
      // 128 = 128. At alpha 0 there is no colour to recover, and the test also avoids dividing by
      // zero.
      auto channel = [a](unsigned v) { return a ? static_cast<uint8_t>((v * 255 + a / 2) / a) : uint8_t{0}; };
      uint8_t* out = &rows[y][x * 4];
      out[0] = channel((p >> 16) & 0xFF);
      out[1] = channel((p >> 8) & 0xFF);
      out[2] = channel(p & 0xFF);
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return rows;
}

// 128 cells stacked, each glyph at the left of its cell in white ink.
SRgbaImage GlyphStrip(const art::SGlyphFont& font) {
  const int w = font.StripWidth();
  SRgbaImage rows(static_cast<size_t>(128 * font.cellHeight), std::vector<uint8_t>(static_cast<size_t>(w) * 4));
  for (int c = 0; c < 128; ++c) {
    const art::SGlyph& g = font.glyphs[c];
    for (int row = 0; row < font.cellHeight; ++row) {
      for (int col = 0; col < g.width; ++col) {
        // Cells follow in character order: with a cell height of 9, character 65 takes rows 585 to
        // 593. What no glyph covers stays at zero, which is transparent.
        uint8_t* out = &rows[c * font.cellHeight + row][col * 4];
        const char p = g.rows[row][col];
        // '#' is opaque white. 'o' sets the alpha alone and so gives black at 176 of 255; other
        // characters leave the pixel transparent.
        if (p == '#') out[0] = out[1] = out[2] = out[3] = 255;
        if (p == 'o') out[3] = 0xB0;
      }
    }
  }
  return rows;
}

// Writes 128 numbers, 16 to a line: after the 16th comes a line break, after the last not even a
// comma.
void WriteTable(std::ostringstream& out, const char* field, const art::SGlyphFont& font, bool widths) {
  out << "    {";
  for (int c = 0; c < 128; ++c) {
    out << (widths ? font.glyphs[c].width : font.glyphs[c].advance) << (c < 127 ? (c % 16 == 15 ? ",\n     " : ", ") : "");
  }
  out << "},  // " << field << "\n";
}

// Rewrites the file only when its text changes, so that an unchanged font
// does not rebuild what includes it.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream old(path);
  std::stringstream was;
  was << old.rdbuf();
  // A file that does not exist fails to open and so counts as changed.
  if (old && was.str() == text) return true;
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

// Fonts come first, then images, and the metrics file last, so a failure on the way leaves the old
// metrics untouched. Exit status 2 means wrong arguments, 1 a file that could not be read, painted
// or written.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <glyph folder> <resources folder> <metrics source>\n", argv[0]);
    return 2;
  }
  const std::string glyphs = argv[1], resources = argv[2];
  std::ostringstream table;
  table << "// Written by the art generator from the glyph files; edit those, not this.\n\n"
           "#include \"editor/controls/FontInfoRecords.h\"\n\n";
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& f = art::Fonts()[i];
    art::SGlyphFont font;
    if (std::string error; !art::ReadFontGlyphs(glyphs, f, &font, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    if (!WritePng(resources + "/" + f.name + ".png", font.StripWidth(), GlyphStrip(font))) {
      std::fprintf(stderr, "cannot write the strip of %s\n", f.name);
      return 1;
    }
    table << "// " << f.name << "\ntagHfcBmpFontInfo " << f.record << " = {\n    nullptr,\n";
    WriteTable(table, "drawn widths", font, true);
    WriteTable(table, "advances", font, false);
    // A positive height in the font table overrides that of the glyph file; the table's -1 keeps
    // the file's own.
    table << "    " << font.cellHeight << ",\n    " << (f.textHeight > 0 ? f.textHeight : font.textHeight)
          << ",\n};\n\n";
  }
  art::SPainterGlyphs painterGlyphs;
  if (std::string error; !painterGlyphs.Read(glyphs, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const art::SPainterFonts painterFonts = painterGlyphs.Fonts();
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    const bool painted = art::PaintImage(s, image, painterFonts);
    const bool written = painted && WritePng(resources + "/" + image.name + ".png", image.width, FromSurface(s));
    // Destroyed before either result is looked at, so the error returns below need no cleanup of
    // their own.
    cairo_surface_destroy(s);
    if (!painted) {
      std::fprintf(stderr, "cannot paint %s at %d x %d\n", image.name, image.width, image.height);
      return 1;
    }
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", image.name);
      return 1;
    }
  }
  // Frees cairo's caches so that a leak checker does not report them. This is allowed only once no
  // cairo object is left, hence after the loop.
  cairo_debug_reset_static_data();
  if (!WriteIfChanged(argv[3], table.str())) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

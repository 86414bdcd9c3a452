/*
 * Turns a description of an image into PNG bytes in memory with libpng, and writes rendered pixels
 * to a file through the same encoder. EncodePng passes the samples on as they are, so a caller can
 * build fixtures of different colour types and depths; WriteRgbaPng reorders pixel words into RGBA
 * rows first and then saves the result.
 */
#pragma once
// PNG streams written with libpng for the framework tests: small fixtures of
// every colour type, and snapshots of rendered windows.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace guitest {

struct SPngImage {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGBA;
  int bitDepth = 8;
  bool interlaced = false;
  // One entry for each of the height rows, each long enough for width pixels at the chosen depth;
  // libpng reads them without knowing their size.
  std::vector<std::vector<uint8_t>> rows;   // packed samples, as the file holds them
  std::vector<png_color> palette;
  std::vector<uint8_t> transparency;        // palette alphas, or one grey/RGB key
};

// libpng hands the stream over in pieces, and the pointer registered with png_set_write_fn leads
// back to the output vector.
inline void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Given no flush function, libpng would fall back on its own, which treats the output pointer as a
// FILE.
inline void NoFlush(png_structp) {}

// Empty when libpng refuses the description.
inline std::vector<uint8_t> EncodePng(const SPngImage& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  for (const auto& r : image.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  // libpng reports an error by jumping back here, so the structures are freed in this branch too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  }
  png_color_16 key{};
  if (!image.transparency.empty()) {
    if (image.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()), nullptr);
    } else {
      // One sample is a grey key and three are an RGB key; the first fills both fields, and libpng
      // uses the one that fits the colour type.
      key.gray = key.red = image.transparency[0];
      if (image.transparency.size() >= 3) key.green = image.transparency[1], key.blue = image.transparency[2];
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Straight-alpha 0xAARRGGBB words as an 8-bit RGBA file.
inline bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint32_t>& words) {
  SPngImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = words[static_cast<size_t>(y) * width + x];
      // 0x80112233 becomes the bytes 11 22 33 80.
      row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)});
    }
    image.rows.push_back(row);
  }
  const std::vector<uint8_t> bytes = EncodePng(image);
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = !bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed first, so that happens even after a short write.
  return fclose(f) == 0 && ok;
}

}  // namespace guitest

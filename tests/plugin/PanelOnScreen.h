#pragma once
// Whether a picture taken from a display shows the editor's front panel: the
// panel lies on the "Background_Base" picture of the bundle, whose outer
// frame no control covers, so the frame of the editor's place on the screen
// must be that picture's frame.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SRgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top down
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An image file read as 0xRRGGBB pixels; empty when it cannot be read.
inline SRgbImage ReadPngRgb(const std::string& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  SRgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    out.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return out;
}

// Writes 0xRRGGBB pixels as an image file; false when it cannot.
inline bool WritePngRgb(const std::string& path, const SRgbImage& picture) {
  std::vector<uint8_t> bytes;
  for (uint32_t p : picture.pixels) {
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// The share of the frame's pixels, `depth` deep along the four edges of the
// reference, that the screen shows unchanged at (left, top); 0 when the
// place lies outside the screen.
inline double FrameMatch(const SRgbImage& screen, int left, int top, const SRgbImage& reference, int depth = 2) {
  if (reference.width == 0 || left < 0 || top < 0 || left + reference.width > screen.width ||
      top + reference.height > screen.height) {
    return 0.0;
  }
  int inFrame = 0, same = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const bool frame = x < depth || y < depth || x >= reference.width - depth || y >= reference.height - depth;
      if (!frame) continue;
      ++inFrame;
      same += screen.At(left + x, top + y) == reference.At(x, y);
    }
  }
  return static_cast<double>(same) / inFrame;
}

// Where the screen shows the reference's frame (at least `least` of it);
// false when nowhere. A place is tried where its top-left corner matches.
inline bool FindFrame(const SRgbImage& screen, const SRgbImage& reference, double least, int* left, int* top,
                      double* match) {
  if (reference.width < 2 || reference.height < 2) return false;
  for (int y = 0; y + reference.height <= screen.height; ++y) {
    for (int x = 0; x + reference.width <= screen.width; ++x) {
      if (screen.At(x, y) != reference.At(0, 0) || screen.At(x + 1, y) != reference.At(1, 0) ||
          screen.At(x, y + 1) != reference.At(0, 1)) {
        continue;
      }
      const double m = FrameMatch(screen, x, y, reference);
      if (m >= least) {
        *left = x;
        *top = y;
        *match = m;
        return true;
      }
    }
  }
  return false;
}

}  // namespace testsupport

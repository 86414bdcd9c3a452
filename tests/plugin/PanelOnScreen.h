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

}  // namespace testsupport

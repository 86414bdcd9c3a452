#pragma once
// Whether a picture taken from a display shows the editor's front panel: the
// panel lies on the "Background_Base" picture of the bundle, whose outer
// frame no control covers, so the frame of the editor's place on the screen
// must be that picture's frame, or that frame under the half-transparent
// black veil the editor lays over the panel while a notice stands over it.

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

// A pixel of the panel as the veil shows it: each channel at half, as the
// drawing rounds it (one step either way).
inline bool ShownVeiled(uint32_t shown, uint32_t panel) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int veiled = static_cast<int>((panel >> shift & 0xFF) * 127 + 127) / 255;
    const int seen = static_cast<int>(shown >> shift & 0xFF);
    if (seen < veiled - 1 || seen > veiled + 1) return false;
  }
  return true;
}

inline bool ShownAs(uint32_t shown, uint32_t panel, bool veiled) {
  return veiled ? ShownVeiled(shown, panel) : shown == panel;
}

// The share of the frame's pixels, `depth` deep along the four edges of the
// reference, that the screen shows unchanged (or veiled) at (left, top); 0
// when the place lies outside the screen.
inline double FrameMatch(const SRgbImage& screen, int left, int top, const SRgbImage& reference, int depth = 2,
                         bool veiled = false) {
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
      same += ShownAs(screen.At(left + x, top + y), reference.At(x, y), veiled);
    }
  }
  return static_cast<double>(same) / inFrame;
}

// Where the screen shows the reference's frame, unchanged or veiled (at
// least `least` of it); false when nowhere. A place is tried where its
// top-left corner matches.
inline bool FindFrame(const SRgbImage& screen, const SRgbImage& reference, double least, int* left, int* top,
                      double* match, bool veiled = false) {
  if (reference.width < 2 || reference.height < 2) return false;
  for (int y = 0; y + reference.height <= screen.height; ++y) {
    for (int x = 0; x + reference.width <= screen.width; ++x) {
      if (!ShownAs(screen.At(x, y), reference.At(0, 0), veiled) ||
          !ShownAs(screen.At(x + 1, y), reference.At(1, 0), veiled) ||
          !ShownAs(screen.At(x, y + 1), reference.At(0, 1), veiled)) {
        continue;
      }
      const double m = FrameMatch(screen, x, y, reference, 2, veiled);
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

// Whether the panel of the given size at (left, top) shows over its middle
// the box of the editor's notices (their dark blue) with light text in it,
// as the notice of an instance that stands back for another does.
inline bool NoticeShownOverPanel(const SRgbImage& screen, int left, int top, int width, int height) {
  if (left < 0 || top < 0 || left + width > screen.width || top + height > screen.height) return false;
  int box = 0, text = 0;
  for (int y = top + height / 2 - 40; y < top + height / 2 + 40; ++y) {
    for (int x = left + width / 2 - 200; x < left + width / 2 + 200; ++x) {
      const uint32_t p = screen.At(x, y);
      box += p == 0x202430;
      text += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }
  }
  return box > 10000 && text > 1000;
}

}  // namespace testsupport

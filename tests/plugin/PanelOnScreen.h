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
// reference, for which same(shown, reference's) holds of what the screen
// shows at (left, top); 0 when the place lies outside the screen.
template <typename Same>
double FrameShare(const SRgbImage& screen, int left, int top, const SRgbImage& reference, int depth, Same same) {
  if (reference.width == 0 || left < 0 || top < 0 || left + reference.width > screen.width ||
      top + reference.height > screen.height) {
    return 0.0;
  }
  int inFrame = 0, alike = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const bool frame = x < depth || y < depth || x >= reference.width - depth || y >= reference.height - depth;
      if (!frame) continue;
      ++inFrame;
      alike += same(screen.At(left + x, top + y), reference.At(x, y));
    }
  }
  return static_cast<double>(alike) / inFrame;
}

// The share of the frame's pixels that the screen shows unchanged.
inline double FrameMatch(const SRgbImage& screen, int left, int top, const SRgbImage& reference, int depth = 2) {
  return FrameShare(screen, left, top, reference, depth, [](uint32_t shown, uint32_t drawn) { return shown == drawn; });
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

// The share of the frame's pixels that the screen shows under a notice's
// veil, half-transparent black: each channel half as bright, give or take
// the rounding of the blend.
inline double VeiledFrameMatch(const SRgbImage& screen, int left, int top, const SRgbImage& reference,
                               int depth = 2) {
  return FrameShare(screen, left, top, reference, depth, [](uint32_t shown, uint32_t drawn) {
    for (int shift = 0; shift <= 16; shift += 8) {
      const int veiled = static_cast<int>(drawn >> shift & 0xFF) * 127 / 255;
      const int seen = static_cast<int>(shown >> shift & 0xFF);
      if (seen < veiled - 2 || seen > veiled + 2) return false;
    }
    return true;
  });
}

// Where the screen shows the panel of an instance that stands back for
// another (false when nowhere): a box of the colour `box`, framed in
// `frame`, with text lighter than `light` in every channel, whose middle is
// the middle of a place that shows the reference's frame veiled (at least
// `least` of it). *left and *top are the place's, *match the frame's share;
// *covered tells whether another box's frame lies over the notice's text.
inline bool FindVeiledPanelWithNotice(const SRgbImage& screen, const SRgbImage& reference, uint32_t box,
                                      uint32_t frame, uint32_t light, double least, int* left, int* top,
                                      double* match, bool* covered) {
  const auto lighter = [light](uint32_t p) {
    return (p >> 16 & 0xFF) > (light >> 16 & 0xFF) && (p >> 8 & 0xFF) > (light >> 8 & 0xFF) &&
           (p & 0xFF) > (light & 0xFF);
  };
  for (int y = 0; y + 1 < screen.height; ++y) {
    for (int x = 0; x + 1 < screen.width; ++x) {
      if (screen.At(x, y) != frame || screen.At(x + 1, y) != frame || screen.At(x, y + 1) != frame ||
          screen.At(x + 1, y + 1) != box) {
        continue;
      }
      int w = 0, h = 0;
      while (x + w < screen.width && screen.At(x + w, y) == frame) ++w;
      while (y + h < screen.height && screen.At(x, y + h) == frame) ++h;
      int text = 0, framed = 0;
      for (int j = y + 1; j < y + h - 1; ++j) {
        for (int i = x + 1; i < x + w - 1; ++i) {
          text += lighter(screen.At(i, j));
          framed += screen.At(i, j) == frame;
        }
      }
      // A few lines of text at the least.
      if (text < 500) continue;
      const int l = x - (reference.width - w) / 2, t = y - (reference.height - h) / 2;
      const double m = VeiledFrameMatch(screen, l, t, reference);
      if (m >= least) {
        *left = l;
        *top = t;
        *match = m;
        *covered = framed > 0;
        return true;
      }
    }
  }
  return false;
}

}  // namespace testsupport

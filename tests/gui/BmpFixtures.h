#pragma once
// Small bitmaps for the framework tests.

#include "gui/HfcBmp.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace guitest {

// A w x h bitmap whose pixel (x, y) is f(x, y).
inline std::unique_ptr<CHfcBmp> MakeBmp(int w, int h, const std::function<uint32_t(int, int)>& f) {
  auto bmp = std::make_unique<CHfcBmp>();
  if (!bmp->Create(w, h)) return nullptr;
  uint32_t* p = bmp->LockPixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p[static_cast<size_t>(y) * (bmp->GetRowBytes() / 4) + x] = f(x, y);
    }
  }
  bmp->UnlockPixels();
  return bmp;
}

inline std::unique_ptr<CHfcBmp> Filled(int w, int h, uint32_t v) {
  return MakeBmp(w, h, [v](int, int) { return v; });
}

// A distinct opaque value per pixel: 0xFF000000 | y << 8 | x.
inline uint32_t Coded(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x); }

inline void Fill(CHfcBmp* bmp, uint32_t v) {
  uint32_t* p = bmp->LockPixels();
  for (int y = 0; y < bmp->GetHeight(); ++y) {
    for (int x = 0; x < bmp->GetWidth(); ++x) p[static_cast<size_t>(y) * (bmp->GetRowBytes() / 4) + x] = v;
  }
  bmp->UnlockPixels();
}

}  // namespace guitest

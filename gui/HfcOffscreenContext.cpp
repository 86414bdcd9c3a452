/*
 * Draws bitmaps and text cells in software into a 32-bit bitmap that the context either owns or
 * borrows. The copy operations share one path: the area is clipped against both bitmaps, both are
 * locked, and a small per-row or per-pixel function combines source and destination. Alpha sits in
 * the top byte of a pixel and the three colour channels below it. The port handed to the base
 * class describes the bitmap's memory, so it has to be renewed after a resize and removed before
 * the bitmap goes.
 */
#include "gui/HfcOffscreenContext.h"

#include "gui/HfcBmp.h"

#include <algorithm>
#include <cstring>

namespace {

// The area of a software copy: destination and source clipped against each other.
struct SArea {
  // x and y are the destination corner, sx and sy the source corner, and both share the size w by
  // h.
  int x, y, w, h, sx, sy;
};

// Cutting one side moves the other by the same amount, so the pixels keep their pairing. With x =
// -10, w = 50 and sx = 0, the result is x = 0, w = 40 and sx = 10. The source step that follows
// can only increase x and y, so the first clip still holds. The sums run in 64 bits because
// extreme arguments would overflow an int. An empty result gives false and leaves the area
// unchanged.
bool ClipArea(SArea& a, const CHfcBmp& dst, const CHfcBmp& src) {
  int64_t x = a.x, y = a.y, w = a.w, h = a.h, sx = a.sx, sy = a.sy;
  if (x < 0) sx -= x, w += x, x = 0;
  if (y < 0) sy -= y, h += y, y = 0;
  if (sx < 0) x -= sx, w += sx, sx = 0;
  if (sy < 0) y -= sy, h += sy, sy = 0;
  h = std::min({h, dst.GetHeight() - y, src.GetHeight() - sy});
  w = std::min({w, dst.GetWidth() - x, src.GetWidth() - sx});
  if (h <= 0 || w <= 0) return false;
  a = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
       static_cast<int>(h), static_cast<int>(sx), static_cast<int>(sy)};
  return true;
}

// Widens 0..255 to 255..65535, so a full byte becomes the full 16-bit weight: 128 gives 33023.
inline uint32_t Wide(uint32_t byte) { return byte * 256 + 255; }

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Runs op(sourceRow, destinationRow, width) over the rows of the clipped
// area, both bitmaps locked.
template <typename Op>
void ForEachRow(CHfcBmp* dst, CHfcBmp* src, SArea a, Op op) {
  if (!dst || !src || !ClipArea(a, *dst, *src)) return;
  uint32_t* s = src->LockPixels();
  if (!s) return;
  // A failed second lock must undo the first, or the source would stay locked. If both are the
  // same bitmap it is locked twice and unlocked twice.
  uint32_t* d = dst->LockPixels();
  if (!d) {
    src->UnlockPixels();
    return;
  }
  const int srcRowBytes = src->GetRowBytes();
  const int dstRowBytes = dst->GetRowBytes();
  for (int row = 0; row < a.h; ++row) {
    const uint32_t* in = CHfcBmp::PixelRow(s, srcRowBytes, a.sy + row) + a.sx;
    uint32_t* out = CHfcBmp::PixelRow(d, dstRowBytes, a.y + row) + a.x;
    op(in, out, a.w);
  }
  dst->UnlockPixels();
  src->UnlockPixels();
}

// Runs op(sourcePixel, destinationPixel&) over the clipped area.
template <typename Op>
void ForEachPixel(CHfcBmp* dst, CHfcBmp* src, SArea a, Op op) {
  ForEachRow(dst, src, a, [&op](const uint32_t* in, uint32_t* out, int width) {
    for (int col = 0; col < width; ++col) op(in[col], out[col]);
  });
}

// The end of the run of opaque pixels that starts at col, four pixels to a step
// while the run lasts.
inline int OpaqueRunEnd(const uint32_t* row, int col, int width) {
  // A pixel is opaque when its value is at least this constant, since the alpha byte is on top.
  // The AND of four pixels reaches it only if all four alpha bytes are 255, so one comparison
  // tests four pixels.
  constexpr uint32_t kOpaque = 0xFF000000u;
  while (col + 4 <= width && (row[col] & row[col + 1] & row[col + 2] & row[col + 3]) >= kOpaque) col += 4;
  while (col < width && row[col] >= kOpaque) ++col;
  return col;
}

// Mixes the three colour channels and leaves the alpha byte 0 for the caller to fill. With weights
// that add up to 65535 a sum is at most 65535 * 65535, which still fits 32 bits. Source 255 over
// destination 0 with weight 33023 gives (65535 * 33023 + 255 * 32512) >> 24 = 129.
inline uint32_t BlendColours(uint32_t s, uint32_t d, uint32_t sourceWeight, uint32_t inv) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= ((Wide(Channel(s, shift)) * sourceWeight + Wide(Channel(d, shift)) * inv) >> 24) << shift;
  }
  return out;
}

// Adds the two alphas plus one and stops at 255: 100 and 100 give 201, 200 and 100 give 255. An
// opaque destination therefore stays opaque.
inline uint32_t SumAlpha(uint32_t a, uint32_t d) { return std::min<uint32_t>(255, a + (d >> 24) + 1) << 24; }

// The source pixel over the destination pixel, weighted by its alpha.
inline uint32_t BlendOver(uint32_t s, uint32_t d) {
  const uint32_t a = Wide(s >> 24);
  return SumAlpha(s >> 24, d) | BlendColours(s, d, a, 65535 - a);
}

// The end of the run of pixels short of opaque that starts at col.
inline int TranslucentRunEnd(const uint32_t* row, int col, int width) {
  while (col < width && row[col] < 0xFF000000u) ++col;
  return col;
}

}  // namespace

CHfcOffscreenContext::CHfcOffscreenContext(int w, int h) : CHfcDrawContext(static_cast<const platform::SPixelBuffer*>(nullptr)) {
  mBmp = new CHfcBmp();
  mOwnsBmp = true;
  // If the bitmap cannot be made, the context stays without a port but still owns the object,
  // which the destructor deletes.
  if (!mBmp->Create(w, h)) return;
  const platform::SPixelBuffer port = mBmp->GetPort();
  SetPort(&port);
}

// The bitmap is borrowed: ownership is not claimed here, so the caller has to keep it alive as
// long as the context draws into it.
CHfcOffscreenContext::CHfcOffscreenContext(CHfcBmp* bmp) : CHfcDrawContext(static_cast<const platform::SPixelBuffer*>(nullptr)), mBmp(bmp) {
  if (!mBmp) return;
  const platform::SPixelBuffer port = mBmp->GetPort();
  SetPort(&port);
}

CHfcOffscreenContext::~CHfcOffscreenContext() {
  // The port goes first, so the base class no longer refers to the pixels when the bitmap is
  // freed.
  SetPort(nullptr);
  if (mOwnsBmp) {
    mBmp->Destroy();
    delete mBmp;
  }
}

bool CHfcOffscreenContext::Resize(int w, int h) {
  if (!mBmp || !mBmp->Resize(w, h)) {
    SetPort(nullptr);
    return false;
  }
  // Resizing may replace the pixel memory, so the old port cannot be kept. After a failure the
  // context has no port.
  const platform::SPixelBuffer port = mBmp->GetPort();
  return SetPort(&port);
}

void CHfcOffscreenContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) {
  // A bitmap drawn onto itself keeps the pixel-by-pixel order of reads and writes.
  const bool self = bmp == mBmp;
  ForEachRow(mBmp, bmp, {x, y, w, h, sx, sy}, [self](const uint32_t* in, uint32_t* out, int width) {
    // On the same bitmap the areas may overlap, where memcpy is not permitted, and a write could
    // change pixels that a run had already been measured over.
    if (self) {
      for (int col = 0; col < width; ++col) out[col] = BlendOver(in[col], out[col]);
      return;
    }
    int col = 0;
    while (col < width) {
      // The blend gives an opaque source pixel exactly, so a run of them is
      // copied whole; most of the skin's pictures are opaque.
      const int run = OpaqueRunEnd(in, col, width);
      // When the run is empty the pixel at col is not opaque, so the translucent run below covers
      // at least that one and the loop moves on.
      if (run > col) {
        std::memcpy(out + col, in + col, static_cast<size_t>(run - col) * sizeof(uint32_t));
        col = run;
        continue;
      }
      // A run of the others is blended in one loop without branches, which
      // the compiler can do several pixels at a time.
      const int end = TranslucentRunEnd(in, col, width);
      for (; col < end; ++col) out[col] = BlendOver(in[col], out[col]);
    }
  });
}

void CHfcOffscreenContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy) {
  // A premultiplied destination is refused and nothing is drawn. The weights below expect alpha
  // between 0 and 1.
  if (!mBmp || !bmp || mBmp->IsPreMultiplied()) return;
  if (bmp->IsPreMultiplied()) {
    const uint32_t u = static_cast<uint32_t>(65535.0f * alpha);
    ForEachPixel(mBmp, bmp, {x, y, w, h, sx, sy}, [alpha, u](uint32_t s, uint32_t& d) {
      const uint32_t a = static_cast<uint32_t>(static_cast<float>(s >> 24) * alpha);
      // The source colours already contain their own alpha, so they are weighted by the extra
      // alpha alone, while the destination gives way by the combined one. With alpha 0.5 and a
      // pixel alpha of 200, u is 32767 and a is 100.
      d = SumAlpha(a, d) | BlendColours(s, d, u, 65535 - Wide(a));
    });
    return;
  }
  ForEachPixel(mBmp, bmp, {x, y, w, h, sx, sy}, [alpha](uint32_t s, uint32_t& d) {
    const uint32_t a = static_cast<uint32_t>(static_cast<float>(s >> 24) * alpha);
    // Straight colours take the combined alpha as their weight: an opaque pixel at 0.5 gives a =
    // 127, thus 32767 for the source and 32768 for the destination.
    d = SumAlpha(a, d) | BlendColours(s, d, Wide(a), 65535 - Wide(a));
  });
}

void CHfcOffscreenContext::CopyBmpMax(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) {
  ForEachPixel(mBmp, bmp, {x, y, w, h, sx, sy}, [](uint32_t s, uint32_t& d) {
    // A fully transparent source pixel leaves the destination alone even if its colour bytes are
    // larger. Otherwise the larger value wins in each of the four channels, alpha included.
    if ((s >> 24) == 0) return;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= std::max(Channel(s, shift), Channel(d, shift)) << shift;
    d = out;
  });
}

void CHfcOffscreenContext::CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) {
  ForEachPixel(mBmp, bmp, {x, y, w, h, sx, sy}, [](uint32_t s, uint32_t& d) {
    // Only the source's alpha counts; its colours are not read. It is subtracted from all four
    // destination channels and stops at 0: with k = 64, 200 becomes 136 and 50 becomes 0.
    const uint32_t k = s >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t c = Channel(d, shift);
      out |= (c > k ? c - k : 0) << shift;
    }
    d = out;
  });
}

void CHfcOffscreenContext::MoveRect(const tagHfcRect* rect, int dx, int dy) {
  if (!rect || !mBmp) return;
  const int width = mBmp->GetWidth();
  const int height = mBmp->GetHeight();
  // The rectangle is clipped to the bitmap before the move, and targets outside are skipped one by
  // one. Pixels that the move uncovers keep their old content, so the caller has to repaint them.
  const int left = std::max(rect->left, 0);
  const int top = std::max(rect->top, 0);
  const int right = std::min(rect->right, width);
  const int bottom = std::min(rect->bottom, height);
  if (right <= left || bottom <= top) return;
  uint32_t* p = mBmp->LockPixels();
  if (!p) return;
  const int rowBytes = mBmp->GetRowBytes();
  // Walking away from the direction of the move reads every pixel before a
  // target overwrites it.
  for (int i = 0; i < bottom - top; ++i) {
    const int y = dy >= 0 ? bottom - 1 - i : top + i;
    const int64_t ty = static_cast<int64_t>(y) + dy;
    if (ty < 0 || ty >= height) continue;
    const uint32_t* in = CHfcBmp::PixelRow(p, rowBytes, y);
    uint32_t* out = CHfcBmp::PixelRow(p, rowBytes, static_cast<int>(ty));
    for (int j = 0; j < right - left; ++j) {
      // The column order matters when dy is 0, since source and target are then the same row. For
      // dx = 3 the walk goes from right to left.
      const int x = dx >= 0 ? right - 1 - j : left + j;
      const int64_t tx = static_cast<int64_t>(x) + dx;
      if (tx >= 0 && tx < width) out[tx] = in[x];
    }
  }
  mBmp->UnlockPixels();
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dst) {
  if (mBmp) CopyToContext(dst, 0, 0, mBmp->GetWidth(), mBmp->GetHeight(), 0, 0);
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dst, int x, int y, int w, int h, int sx, int sy) {
  // The destination does the drawing through its own CopyBmp, so its clipping and blending rules
  // apply.
  if (dst) dst->CopyBmp(x, y, w, h, mBmp, sx, sy);
}

void CHfcOffscreenContext::CharTextOut(const tagHfcCharTextParam* param, int x, int y, const char* text,
                                       int length) {
  if (!param || !text) return;
  // A length of 0 means up to the terminator, while a negative length draws nothing.
  if (length == 0) length = static_cast<int>(strlen(text));
  bool ended = false;
  for (int i = 0; i < length; ++i) {
    // Once a terminator is met, the rest of the text is not read and the remaining cells are drawn
    // with glyph 0, which fills a field of fixed width.
    ended = ended || text[i] == '\0';
    const int code = ended ? 0 : HfcGlyphIndex(text[i]);
    // The glyphs are stacked in one column of the bitmap, so glyph 3 with cells 16 high starts at
    // source row 48.
    CopyBmp(x, y, param->cellWidth, param->cellHeight, param->bmp, 0, param->cellHeight * code);
    x += param->cellWidth;
  }
}

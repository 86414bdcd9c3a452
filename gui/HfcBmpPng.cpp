// PNG decoding into a bitmap, with libpng. The stream is untrusted: reads are
// bounded by its length, sizes are limited, and every libpng error (a
// damaged or truncated stream) turns into a false result.

#include "gui/HfcBmp.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace {

struct SPngCursor {
  const unsigned char* data;
  size_t left;
};

void PNGReadProc(png_structp png, png_bytep out, png_size_t length) {
  auto* cursor = static_cast<SPngCursor*>(png_get_io_ptr(png));
  if (length > cursor->left) png_error(png, "PNG stream ends early");
  memcpy(out, cursor->data, length);
  cursor->data += length;
  cursor->left -= length;
}

void PNGSilentWarning(png_structp, png_const_charp) {}

// libpng leaves through longjmp on errors: nothing between the setjmp and the
// last libpng call may need a destructor, and what the error path frees is
// kept in volatile locals.
bool DecodePng(CHfcBmp* bmp, const unsigned char* data, size_t size) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PNGSilentWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  SPngCursor cursor = {data, size};
  png_bytep* volatile rows = nullptr;
  volatile bool locked = false;
  if (setjmp(png_jmpbuf(png))) {
    free(rows);
    if (locked) bmp->UnlockPixels();
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &cursor, PNGReadProc);
  png_set_user_limits(png, CHfcBmp::kMaxSide, CHfcBmp::kMaxSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  if (static_cast<int64_t>(width) * height > CHfcBmp::kMaxPngPixels) png_error(png, "image too large");

  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth <= 7) png_set_expand(png);
  if (bitDepth > 8) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 255, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Whatever the transformations made, a row must be exactly one word per pixel.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected layout");

  if (!bmp->Create(static_cast<int>(width), static_cast<int>(height))) png_error(png, "no memory");
  uint32_t* pixels = bmp->LockPixels();
  locked = true;
  rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
  if (!rows) png_error(png, "no memory");
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(pixels) + static_cast<size_t>(y) * bmp->GetRowBytes();
  }
  png_read_image(png, rows);
  // The stream must go on to its end: a truncated one is damaged even when
  // every row arrived.
  png_read_end(png, nullptr);
  free(rows);
  bmp->UnlockPixels();
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool CHfcBmp::LoadPNGFromMemory(const unsigned char* data, size_t size) {
  mWidth = 0;
  mHeight = 0;
  mLockCount = 0;
  if (data && size > 0 && DecodePng(this, data, size)) return true;
  Dispose();
  return false;
}

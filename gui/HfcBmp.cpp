/*
 * Owns a bitmap's pixel block and fills it: blank, from a PNG file, or from a PNG named among the
 * bundle's resources. A named load turns the name into a path, reads that file whole and hands the
 * bytes to LoadPNGFromMemory, which calls back into Create for the pixels. Loading empties the
 * bitmap first, so a failed load does not keep the old picture. The pixel operations run between
 * LockPixels and UnlockPixels.
 */
#include "gui/HfcBmp.h"

#include "foundation/HfcBundle.h"
#include "platform/Bundle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The resource folder of the bundle the images come from: the one given to
// HfcMacSetBundle, else the bundle of the running program.
std::string ImageResourceFolder() {
  if (const HfcBundleRef bundle = HfcMacGetBundle()) return bundle->ResourceFolder();
  char exe[4096];
  // readlink adds no terminator, so one byte of the buffer is held back for the one written below.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return std::string();
  exe[n] = '\0';
  const std::string folder = platform::BundleFolderFromImagePath(exe);
  return folder.empty() ? std::string() : CHfcBundle(folder).ResourceFolder();
}

// The file of the bundle image name + ".png"; empty for a name that is no
// plain file name or without a resource folder.
std::string ImagePath(const char* name) {
  if (!name) return std::string();
  char file[256];
  const int n = snprintf(file, sizeof file, "%s.png", name);
  // snprintf returns the length it needed, so 256 or more means a cut name: with .png added, names
  // up to 251 characters fit. A slash is refused because it could lead out of the folder.
  if (n < 0 || static_cast<size_t>(n) >= sizeof file || strchr(name, '/')) return std::string();
  const std::string folder = ImageResourceFolder();
  if (folder.empty()) return std::string();
  std::string path = folder + "/" + file;
  return path.size() < 1024 ? path : std::string();
}

}  // namespace

CHfcBmp::~CHfcBmp() { Dispose(); }

void CHfcBmp::Dispose() {
  // The block comes from calloc, and free does nothing on null, so this may run on an empty
  // bitmap. Addresses handed out by LockPixels are dead from here on.
  free(mPixels);
  mPixels = nullptr;
  mWidth = 0;
  mHeight = 0;
  mLockCount = 0;
}

bool CHfcBmp::Create(int w, int h) {
  Dispose();
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  mPixels = static_cast<uint32_t*>(calloc(static_cast<size_t>(w) * h, sizeof(uint32_t)));
  if (!mPixels) return false;
  // The sides are stored only once the memory is there, so a failed call leaves 0 x 0.
  mWidth = w;
  mHeight = h;
  return true;
}

void CHfcBmp::Destroy() { Dispose(); }

bool CHfcBmp::Load(int) {
  Dispose();
  return false;
}

bool CHfcBmp::LoadPNG(int id) { return Load(id); }

bool CHfcBmp::Load(const char* name) {
  Dispose();
  return LoadPNG(name, nullptr, 0);
}

bool CHfcBmp::LoadPNG(const char* name, unsigned char*, unsigned long) {
  Dispose();
  const std::string path = ImagePath(name);
  return !path.empty() && LoadPNGFromFile(path.c_str(), nullptr, 0);
}

bool CHfcBmp::PNGSize(const char* name, int* w, int* h) {
  *w = *h = 0;
  const std::string path = ImagePath(name);
  FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
  if (!f) return false;
  // The signature, then the header chunk: its length (13), its type, and
  // the width and height as big-endian words.
  static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  unsigned char head[24];
  const bool read = fread(head, 1, sizeof head, f) == sizeof head;
  fclose(f);
  if (!read || memcmp(head, kStart, sizeof kStart) != 0) return false;
  const auto word = [&](int at) {
    // Widening the shifted bytes to 32 bits first keeps the shift by 24 out of signed int: bytes
    // 0, 0, 1, 44 give 256 + 44 = 300.
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
  };
  const uint32_t width = word(16), height = word(20);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  *w = static_cast<int>(width);
  *h = static_cast<int>(height);
  return true;
}

bool CHfcBmp::LoadPNGFromFile(const char* path, unsigned char* buffer, unsigned long size) {
  Dispose();
  if (!path) return false;
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  struct stat st {};
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<uint64_t>(st.st_size) <= kMaxPngFileBytes;
  const size_t length = ok ? static_cast<size_t>(st.st_size) : 0;
  std::unique_ptr<unsigned char[]> own;
  unsigned char* data = buffer;
  // The caller's buffer serves only when it holds the whole file; otherwise own keeps the bytes
  // until decoding is over.
  if (ok && (!buffer || size < length)) {
    own.reset(new (std::nothrow) unsigned char[length]);
    data = own.get();
    ok = data != nullptr;
  }
  ok = ok && fread(data, 1, length, f) == length;
  fclose(f);
  return ok && LoadPNGFromMemory(data, length);
}

uint32_t* CHfcBmp::LockPixels() {
  if (!mPixels) return nullptr;
  ++mLockCount;
  return mPixels;
}

void CHfcBmp::UnlockPixels() {
  if (mLockCount > 0) --mLockCount;
}

int CHfcBmp::GetRowBytes() const { return mWidth * 4; }

bool CHfcBmp::Resize(int w, int h) {
  Destroy();
  return Create(w, h);
}

uint32_t CHfcBmp::GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  uint32_t* p = LockPixels();
  if (!p) return 0;
  const uint32_t v = PixelRow(p, GetRowBytes(), y)[x];
  UnlockPixels();
  return v;
}

void CHfcBmp::MakeAlphaPreMultiplied() {
  if (mPreMultiplied) return;
  uint32_t* p = LockPixels();
  if (!p) return;
  for (int y = 0; y < mHeight; ++y) {
    uint32_t* row = PixelRow(p, GetRowBytes(), y);
    for (int x = 0; x < mWidth; ++x) {
      const uint32_t a = row[x] >> 24;
      // Adding 1 lets a shift by 8 stand in for a division by 255: at alpha 255 a channel is
      // unchanged, at alpha 128 a channel of 200 becomes 200 x 129 >> 8 = 100.
      const uint32_t d = a > 0 ? a + 1 : 0;
      const auto mul = [d](uint32_t c) { return (c * d) >> 8; };
      row[x] = (a << 24) | (mul((row[x] >> 16) & 0xFF) << 16) | (mul((row[x] >> 8) & 0xFF) << 8) |
               mul(row[x] & 0xFF);
    }
  }
  UnlockPixels();
  mPreMultiplied = true;
}

bool CHfcBmp::IsOpaque() {
  uint32_t* p = LockPixels();
  if (!p) return false;
  // ANDing the pixels keeps an alpha bit only if all of them have it: one pixel with alpha 0xFE
  // brings the result below the 0xFF000000 tested at the end.
  uint32_t all = 0xFFFFFFFFu;
  for (int y = 0; y < mHeight; ++y) {
    const uint32_t* row = PixelRow(p, GetRowBytes(), y);
    for (int x = 0; x < mWidth; ++x) all &= row[x];
  }
  UnlockPixels();
  return all >= 0xFF000000u;
}

void CHfcBmp::FilterColor(uint32_t colour, CHfcBmp* src, int sx, int sy, int columns) {
  if (!src) return;
  // The source must cover the area; what it does not cover is left alone.
  if (sx < 0 || sy < 0 || sx + mWidth > src->GetWidth() || sy + mHeight > src->GetHeight()) return;
  uint32_t* s = src->LockPixels();
  if (!s) return;
  uint32_t* d = LockPixels();
  if (!d) {
    // The source is already locked here, so it has to be released before leaving.
    src->UnlockPixels();
    return;
  }
  const int width = columns < 0 ? mWidth : std::min(columns, mWidth);
  for (int y = 0; y < mHeight; ++y) {
    const uint32_t* in = PixelRow(s, src->GetRowBytes(), sy + y) + sx;
    uint32_t* out = PixelRow(d, GetRowBytes(), y);
    for (int x = 0; x < width; ++x) {
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Alpha is scaled like the colours. 128 x 200 >> 8 gives 100, and 255 x 255 >> 8 gives
        // 254, so even a colour of all ones darkens slightly.
        v |= ((((colour >> shift) & 0xFF) * ((in[x] >> shift) & 0xFF)) >> 8) << shift;
      }
      out[x] = v;
    }
  }
  UnlockPixels();
  src->UnlockPixels();
}

// The surface borrows the pixels without counting a lock; it is dead after the next Create, load
// or Destroy.
platform::SPixelBuffer CHfcBmp::GetPort() {
  platform::SPixelBuffer b;
  b.pixels = mPixels;
  b.width = mWidth;
  b.height = mHeight;
  b.rowBytes = GetRowBytes();
  b.premultiplied = false;
  return b;
}

int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text) {
  if (!font || !text) return 0;
  int width = 0;
  // Codes above 127 share a cell with a lower one: 0xE9 counts as 0x69.
  for (; *text; ++text) width += font->advance[HfcGlyphIndex(*text)];
  return width;
}

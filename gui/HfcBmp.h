#pragma once
// The framework's bitmap: one native 32-bit word per pixel, 0xAARRGGBB (bytes
// in memory blue, green, red, alpha), straight alpha unless premultiplied
// explicitly, row 0 at the top. Rows are walked by GetRowBytes(), never by
// width x 4. Images of the user interface are PNGs in the bundle's resources.

#include "platform/Graphics2D.h"

#include <cstddef>
#include <cstdint>

class CHfcBmp {
public:
  // Sides above this are refused, as in 16-bit drawing coordinates.
  static constexpr int kMaxSide = 32767;
  // PNG data is untrusted: larger files and images are refused.
  static constexpr size_t kMaxPngFileBytes = 64u << 20;
  static constexpr int64_t kMaxPngPixels = 16 << 20;

  CHfcBmp() = default;
  CHfcBmp(const CHfcBmp&) = delete;
  CHfcBmp& operator=(const CHfcBmp&) = delete;
  virtual ~CHfcBmp();

  // w x h pixels, every one 0 (transparent black); false (empty) for a side
  // below 1 or above kMaxSide or when there is no memory.
  virtual bool Create(int w, int h);
  // Picture resources do not exist on this platform: false, empty.
  virtual bool Load(int id);
  // The bundle image name + ".png".
  virtual bool Load(const char* name);
  virtual bool LoadPNG(int id);
  // The bundle image name + ".png" from the resources of the bundle given to
  // HfcMacSetBundle, else of the program's own bundle; buffer and size unused.
  virtual bool LoadPNG(const char* name, unsigned char* buffer, unsigned long size);
  // The size of that image as its file's header gives it, without decoding
  // the pixels; false (0 x 0) for a file that is no PNG or whose sides lie
  // outside 1 to kMaxSide.
  static bool PNGSize(const char* name, int* w, int* h);
  // Decodes a PNG stream of size bytes; a damaged or truncated stream fails
  // and leaves the bitmap empty. Never reads outside the size bytes.
  virtual bool LoadPNGFromMemory(const unsigned char* data, size_t size);
  // Reads the whole file (into the caller's buffer when it is large enough)
  // and decodes it.
  virtual bool LoadPNGFromFile(const char* path, unsigned char* buffer, unsigned long size);
  virtual void Destroy();

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  bool IsPreMultiplied() const { return mPreMultiplied; }

  // Locks nest; the address of the first pixel, null for an empty bitmap.
  uint32_t* LockPixels();
  void UnlockPixels();
  int GetLockCount() const { return mLockCount; }
  int GetRowBytes() const;
  // Row y of the pixels that start at first, rows rowBytes apart.
  static uint32_t* PixelRow(uint32_t* first, int rowBytes, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(first) + static_cast<size_t>(y) * rowBytes);
  }
  // Destroy then Create; the content is lost and the new area cleared.
  bool Resize(int w, int h);
  // 0 outside the bitmap.
  uint32_t GetPixel(int x, int y);
  // Whether every pixel has full alpha (false for an empty bitmap): drawn
  // whole, such a bitmap replaces what lies beneath.
  bool IsOpaque();
  // Colour channels become (channel x (alpha + 1)) >> 8, 0 where alpha is 0;
  // once per bitmap.
  void MakeAlphaPreMultiplied();
  // Fills this bitmap from src at (sx, sy), each byte (colour byte x source
  // byte) >> 8; src must cover the area. With columns at 0 or above only
  // that many columns from the left are filled, the rest left alone.
  void FilterColor(uint32_t colour, CHfcBmp* src, int sx, int sy, int columns = -1);

  // The pixels as a drawing surface; no pixels for an empty bitmap.
  platform::SPixelBuffer GetPort();

private:
  void Dispose();

  int mWidth = 0;
  int mHeight = 0;
  int mLockCount = 0;
  bool mPreMultiplied = false;
  uint32_t* mPixels = nullptr;
};

// A proportional bitmap font: 128 glyph cells stacked vertically in the strip,
// the cell of code c at rows c x cellHeight onwards; the drawn width and the
// pen advance of each code.
struct tagHfcBmpFontInfo {
  CHfcBmp* bmp;
  int width[128];
  int advance[128];
  int cellHeight;
  int textHeight;  // used to centre or bottom-align text
};

// Glyph tables have 128 entries: character codes index them through their
// low 7 bits, whatever the text holds.
inline int HfcGlyphIndex(char c) { return static_cast<unsigned char>(c) & 0x7F; }

// The sum of the advances of the text's characters; 0 for a null font or text.
int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text);

#pragma once
// Vector drawing on a pixel buffer: paths, lines, rectangles, circles and arcs,
// pen width, a global alpha, bitmap images and text in a system font.
//
// Coordinates are those of a classic 2D context: origin at the bottom left,
// y growing upwards, one unit per pixel; angles in radians, 0 pointing right,
// and "clockwise" meaning clockwise on the screen.
//
// A buffer holds one native 32-bit word per pixel, 0xAARRGGBB. A buffer with
// straight alpha (the framework's bitmaps) is changed only where a drawing
// operation changes a pixel: every other pixel keeps its exact word. A
// premultiplied buffer (a screen) is drawn on directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct SPixelBuffer {
  uint32_t* pixels = nullptr;  // row 0 is the top row
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;        // at least width * 4
  bool premultiplied = false;
};

// An image to draw: a straight-alpha area of a buffer (pixels at its top-left).
struct SImage {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;
};

class CGraphics2D {
public:
  // Null when the buffer has no pixels or the drawing state cannot be made.
  // The buffer must outlive the context. onFlush, when given, runs on Flush.
  static std::unique_ptr<CGraphics2D> Create(const SPixelBuffer& buffer,
                                             std::function<void()> onFlush = {});
  virtual ~CGraphics2D() = default;

  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

  // Path construction; the path is used up by the next stroke, fill or clip.
  virtual void BeginPath() = 0;
  virtual void MoveToPoint(float x, float y) = 0;
  virtual void AddLineToPoint(float x, float y) = 0;
  virtual void AddArc(float cx, float cy, float r, float start, float end, bool clockwise) = 0;
  virtual void ClosePath() = 0;

  virtual void StrokePath() = 0;
  virtual void FillPath() = 0;
  // Rectangles may have a negative width or height.
  virtual void FillRect(float x, float y, float w, float h) = 0;
  virtual void StrokeRect(float x, float y, float w, float h) = 0;
  // Sets the rectangle to transparent, whatever the colours and alpha.
  virtual void ClearRect(float x, float y, float w, float h) = 0;
  // Limits later drawing to the current path until RestoreState.
  virtual void ClipToPath() = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;

  // Colour components 0..1, straight alpha.
  virtual void SetFillColor(float r, float g, float b, float a) = 0;
  virtual void SetStrokeColor(float r, float g, float b, float a) = 0;
  virtual void SetLineWidth(float width) = 0;
  // Weighs every later drawing, images included.
  virtual void SetAlpha(float alpha) = 0;

  // Draws the image scaled into the rectangle (upright: its top row at the
  // rectangle's top), blended over the buffer, its alpha multiplied by alpha.
  virtual void DrawImage(float x, float y, float w, float h, const SImage& image, float alpha) = 0;

  // Text: bytes in the Mac Roman encoding, drawn with the fill colour, the
  // baseline starting at (x, y). A font name that the system lacks falls back
  // to its default sans-serif face.
  virtual void SelectFont(const char* name, float size) = 0;
  virtual void SetFontSize(float size) = 0;
  virtual void SetCharacterSpacing(float spacing) = 0;
  virtual void ShowTextAtPoint(float x, float y, const char* text, int32_t length) = 0;

  virtual void Flush() = 0;
};

// A straight-alpha word premultiplied (rounded), and back (rounded; colour is
// lost where alpha is 0).
uint32_t PremultiplyPixel(uint32_t straight);
uint32_t UnpremultiplyPixel(uint32_t premultiplied);

// The Unicode code point of a Mac Roman byte.
uint32_t MacRomanToUnicode(uint8_t byte);
// Mac Roman text as UTF-8 (NUL bytes are dropped).
std::string MacRomanToUtf8(const char* text, size_t length);
// The Mac Roman byte of a Unicode code point; 0 when Mac Roman has none.
uint8_t UnicodeToMacRoman(uint32_t unicode);
// UTF-8 text as Mac Roman: characters Mac Roman lacks and bytes that are not
// UTF-8 become '?', NUL characters are dropped.
std::string Utf8ToMacRoman(const std::string& utf8);

}  // namespace platform

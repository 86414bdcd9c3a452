#pragma once
// The framework's drawing surface. Coordinates are integer pixels with the
// origin at the top left and y downwards; rectangles are (x, y, width, height)
// or a tagHfcRect with right and bottom exclusive; colours 0xAARRGGBB.
//
// A context draws on a port (a pixel buffer: a window's surface or a bitmap),
// where every primitive works, or on a 2D context that its owner hands in (a
// view's draw event), where only the bitmap copies draw. The 2D context has
// its origin at the bottom left: a point (x, y) becomes (x, H - y), H the
// port's height, and strokes run through pixel centres (+0.5).

#include "foundation/HfcGeometry.h"
#include "platform/Graphics2D.h"

#include <cstdint>
#include <functional>
#include <memory>

class CHfcBmp;
struct tagHfcBmpFontInfo;

class CHfcDrawContext {
public:
  // Port mode on a pixel buffer; a null port or one without pixels draws
  // nothing. onFlush runs on Flush (a window presents its surface).
  explicit CHfcDrawContext(const platform::SPixelBuffer* port, std::function<void()> onFlush = {});
  // Mode of a handed-in 2D context (not owned), already set up with its
  // origin at the bottom left of the view; the owner writes the view's size
  // into mViewWidth and mViewHeight.
  explicit CHfcDrawContext(platform::CGraphics2D* context);
  CHfcDrawContext(const CHfcDrawContext&) = delete;
  CHfcDrawContext& operator=(const CHfcDrawContext&) = delete;
  virtual ~CHfcDrawContext();

  // The integer forms convert and call the float forms through their virtual
  // slots; the rectangle forms pass (left, top, width, height).
  virtual void MoveTo(float x, float y);
  virtual void MoveTo(int x, int y);
  // Strokes a line from the current point with the pen and moves there, so
  // that LineTo calls draw a polyline.
  virtual void LineTo(float x, float y);
  virtual void LineTo(int x, int y);
  // To transparent.
  virtual void ClearRect(float x, float y, float w, float h);
  virtual void ClearRect(int x, int y, int w, int h);
  virtual void ClearRect(const tagHfcRect* r);
  virtual void FillRect(float x, float y, float w, float h);
  virtual void FillRect(int x, int y, int w, int h);
  virtual void FillRect(const tagHfcRect* r);
  // A 1-pixel pen covers exactly the outer rows and columns.
  virtual void FrameRect(float x, float y, float w, float h);
  virtual void FrameRect(int x, int y, int w, int h);
  virtual void FrameRect(const tagHfcRect* r);
  virtual void FillCircle(float cx, float cy, float r);
  virtual void FrameCircle(float cx, float cy, float r);
  // Angles in radians: 0 points right, pi/2 up on the screen; clockwise on the
  // screen when asked. The sweep forms run from start to start - sweep,
  // clockwise for a sweep of 0 or more. Fill and clear make pie slices, frame
  // the curve only.
  virtual void FillArc(float cx, float cy, float r, float start, float end, bool clockwise);
  virtual void FillArc(float cx, float cy, float r, float start, float sweep);
  virtual void FrameArc(float cx, float cy, float r, float start, float end, bool clockwise);
  virtual void FrameArc(float cx, float cy, float r, float start, float sweep);
  virtual void ClearArc(float cx, float cy, float r, float start, float end, bool clockwise);
  virtual void ClearArc(float cx, float cy, float r, float start, float sweep);
  // The w x h area of bmp at (sx, sy) with its top-left corner at (x, y),
  // blended through its alpha, clipped to the bitmap.
  virtual void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy);
  virtual void CopyBmp(const tagHfcRect* dst, CHfcBmp* bmp, int sx, int sy);
  // The same with the bitmap's alpha multiplied by alpha (0 to 1).
  virtual void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy);
  virtual void CopyBmpAlpha(const tagHfcRect* dst, CHfcBmp* bmp, float alpha, int sx, int sy);
  // Channel-wise maximum; only offscreen contexts draw it.
  virtual void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy);
  virtual void Scroll(const tagHfcRect* r, int dx, int dy);
  // Weighs every later drawing of the 2D context, bitmap copies included.
  virtual void SetAlpha(float alpha);
  // The copies on a handed-in context: top-left corner at (x, y) of the view.
  virtual void MacCopyBmpHIView(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy);
  virtual void MacCopyBmpAlphaHIView(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy);

  void Flush();
  void SetBrushColor(uint32_t colour);
  void SetPenColor(uint32_t colour);
  void SetPenWidth(float width);
  uint32_t GetBrushColor() const { return mBrushColor; }
  uint32_t GetPenColor() const { return mPenColor; }
  float GetPenWidth() const { return mPenWidth; }
  // Text in a system font: bytes in the Mac Roman encoding; y is the baseline;
  // drawn with the brush colour. Stops at a NUL within length.
  void SetFont(const char* name, float size);
  void SetFontSize(float size);
  void SetFontCharacterSpacing(float spacing);
  void DrawText(int x, int y, const char* text, int length);
  // Fixed-cell bitmap text: at most length characters, stopping at a NUL; the
  // cell of code c at (0, cellHeight x c) of the 128-cell strip (cellWidth 0:
  // the strip's width; cellHeight 0: its height / 128).
  void DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* bmp, int cellWidth, int cellHeight);
  // Proportional bitmap text of a NUL-terminated text recoloured to colour;
  // glyphs are cut to the width left and drawing stops once the advances use
  // it up; a carriage return moves to the next multiple of 40 with tabs.
  void DrawBmpTextProportional(int x, int y, const char* text, int width, const tagHfcBmpFontInfo* font,
                               uint32_t colour, bool tabs);
  void SetSmoothingMode(int mode);

  bool HasPort() const { return mPort.pixels != nullptr; }

  int mViewWidth = 0;
  int mViewHeight = 0;

protected:
  // Replaces the port and makes a new 2D context for it (offscreen resize).
  bool SetPort(const platform::SPixelBuffer* port);
  // The 2D context of port mode, null otherwise or when it could not be made.
  platform::CGraphics2D* PortGraphics() const { return HasPort() ? mGraphics : nullptr; }
  float PortHeight() const { return static_cast<float>(mPort.height); }

private:
  // A new path from the centre along the arc, in port mode.
  void AddPieSlice(float cx, float cy, float r, float start, float end, bool clockwise);
  // Draws the clipped image of the area at the given top in the 2D space.
  void DrawBitmap(float height, int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy);

  platform::SPixelBuffer mPort;
  std::function<void()> mOnFlush;
  std::unique_ptr<platform::CGraphics2D> mOwnGraphics;
  platform::CGraphics2D* mGraphics = nullptr;
  uint32_t mBrushColor = 0;
  uint32_t mPenColor = 0;
  float mPenWidth = 1.0f;
};

// Clips a copy of w x h pixels from (sx, sy) of a source of srcW x srcH to
// (x, y), moving the destination where the source point was negative; false
// when nothing is left to copy (a width or height of 0 counts as nothing).
bool HfcClipSourceArea(int& x, int& y, int& w, int& h, int& sx, int& sy, int srcW, int srcH);

#pragma once
// A drawing context whose surface is a bitmap. The 2D primitives draw into the
// bitmap; the bitmap copies are the framework's own software loops over the
// pixel words with its 16-bit fixed-point source-over blending. Every layer
// draws into one; the window copies them to the screen.

#include "gui/HfcDrawContext.h"

class CHfcBmp;

// A fixed-cell bitmap font: the strip of 128 cells stacked vertically.
struct tagHfcCharTextParam {
  CHfcBmp* bmp;
  int cellWidth;
  int cellHeight;
};

class CHfcOffscreenContext : public CHfcDrawContext {
public:
  // On a new w x h bitmap of transparent pixels, owned by the context.
  CHfcOffscreenContext(int w, int h);
  // On the caller's bitmap, which must have pixels and outlive the context.
  explicit CHfcOffscreenContext(CHfcBmp* bmp);
  ~CHfcOffscreenContext() override;

  using CHfcDrawContext::CopyBmp;
  using CHfcDrawContext::CopyBmpAlpha;
  // Source over: per colour channel, with X' = X x 256 + 255 and a' the
  // source alpha's, C = (S' x a' + D' x (65535 - a')) >> 24; alpha becomes
  // min(255, source + destination + 1). The global alpha does not apply.
  void CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) override;
  // The same with the source alpha scaled by alpha; nothing into a
  // premultiplied bitmap; a premultiplied source is weighed by alpha only.
  void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy) override;
  // Channel-wise maximum of the source pixels whose alpha is not 0.
  void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) override;
  // Moves the pixels of the rectangle (clipped to the bitmap) by (dx, dy), as
  // if all were read before any was written; targets outside are dropped and
  // uncovered pixels keep their values.
  virtual void MoveRect(const tagHfcRect* rect, int dx, int dy);
  // The whole bitmap, or an area of it, through the destination's CopyBmp.
  virtual void CopyToContext(CHfcDrawContext* dst);
  virtual void CopyToContext(CHfcDrawContext* dst, int x, int y, int w, int h, int sx, int sy);

  // A new surface of w x h transparent pixels.
  bool Resize(int w, int h);
  // Fixed-cell text: length cells (0: the text's length). A NUL does not stop
  // it, but nothing past the text's NUL is read: cells after it are cell 0.
  void CharTextOut(const tagHfcCharTextParam* param, int x, int y, const char* text, int length);
  // Each destination channel, alpha included, minus the source alpha, not below 0.
  void CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy);

  CHfcBmp* GetBmp() const { return mBmp; }

private:
  CHfcBmp* mBmp = nullptr;
  bool mOwnsBmp = false;
};

/*
 * Draws shapes, bitmaps and text with a top-left origin on a 2D context whose y axis runs upwards,
 * so each drawing call flips y against a height. The context is either created by SetPort for a
 * pixel buffer and owned here, or passed in by the caller and only borrowed. With a port the
 * height is the port's; without one, bitmaps and text use mViewHeight. Bitmap copies and bitmap
 * text all end in DrawBitmap, which clips against the source before it touches pixels. Brush
 * colour, pen colour and pen width are remembered here so that they survive a change of port.
 */
#include "gui/HfcDrawContext.h"

#include "gui/HfcBmp.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kByteScale = 1.0f / 255.0f;

// One direction of the source clip: cut at the source's far edge, then move a
// negative source point into the destination.
bool ClipAxis(int& dst, int& len, int& src, int srcLen) {
  // The sums are made in 64 bits so that extreme coordinates cannot overflow. For dst 10, len 50,
  // src -5 and srcLen 30, the far edge cuts len to 35, then the negative source moves dst to 15
  // and leaves len 30, src 0.
  int64_t l = len;
  int64_t d = dst;
  int64_t s = src;
  l -= std::max<int64_t>(0, l + s - srcLen);
  if (s < 0) {
    d -= s;
    l += s;
    s = 0;
  }
  // Nothing is written back for an empty result, so this axis keeps the caller's values.
  if (l <= 0) return false;
  dst = static_cast<int>(d);
  len = static_cast<int>(l);
  src = static_cast<int>(s);
  return true;
}

}  // namespace

// False means that nothing is left to draw. The x values may already be clipped by then, so they
// should not be used after a failure.
bool HfcClipSourceArea(int& x, int& y, int& w, int& h, int& sx, int& sy, int srcW, int srcH) {
  return ClipAxis(x, w, sx, srcW) && ClipAxis(y, h, sy, srcH);
}

CHfcDrawContext::CHfcDrawContext(const platform::SPixelBuffer* port, std::function<void()> onFlush)
    : mOnFlush(std::move(onFlush)) {
  // Called in the body because SetPort passes mOnFlush to the new 2D context, so the member must
  // be set first.
  SetPort(port);
}

CHfcDrawContext::CHfcDrawContext(platform::CGraphics2D* context) : mGraphics(context) {}

CHfcDrawContext::~CHfcDrawContext() = default;

// The buffer description is copied, but not the pixels, which must outlive the port. A null port
// drops the context, and colours and pen width set meanwhile are applied at the next successful
// call. Font, spacing and alpha are not remembered and must be set again.
bool CHfcDrawContext::SetPort(const platform::SPixelBuffer* port) {
  mPort = port ? *port : platform::SPixelBuffer{};
  mOwnGraphics.reset();
  mGraphics = nullptr;
  if (!HasPort()) return false;
  mOwnGraphics = platform::CGraphics2D::Create(mPort, mOnFlush);
  mGraphics = mOwnGraphics.get();
  if (!mGraphics) return false;
  // The new 2D context starts from the remembered state.
  SetBrushColor(mBrushColor);
  SetPenColor(mPenColor);
  SetPenWidth(mPenWidth);
  return true;
}

void CHfcDrawContext::MoveTo(float x, float y) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  g->BeginPath();
  // The half pixel puts the line through pixel centres, so a pen of width 1 covers one row instead
  // of straddling two. In a port 100 high, y 10 becomes 89.5.
  g->MoveToPoint(x + 0.5f, PortHeight() - (y + 0.5f));
}

void CHfcDrawContext::MoveTo(int x, int y) { MoveTo(static_cast<float>(x), static_cast<float>(y)); }

void CHfcDrawContext::LineTo(float x, float y) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  g->AddLineToPoint(x + 0.5f, PortHeight() - (y + 0.5f));
  g->ClosePath();
  g->StrokePath();
  // Starts a new path at the end point, so that consecutive LineTo calls form a connected line.
  MoveTo(x, y);
}

void CHfcDrawContext::LineTo(int x, int y) { LineTo(static_cast<float>(x), static_cast<float>(y)); }

void CHfcDrawContext::ClearRect(float x, float y, float w, float h) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  g->BeginPath();
  // The negative height makes the rectangle extend downwards on the screen: in a port 100 high, y
  // 10 and h 20 cover 90 down to 70.
  g->ClearRect(x, PortHeight() - y, w, -h);
}

void CHfcDrawContext::ClearRect(int x, int y, int w, int h) {
  ClearRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::ClearRect(const tagHfcRect* r) {
  // Right and bottom are exclusive: left 10 and right 30 give a width of 20.
  if (r) ClearRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FillRect(float x, float y, float w, float h) {
  if (platform::CGraphics2D* g = PortGraphics()) g->FillRect(x, PortHeight() - y, w, -h);
}

void CHfcDrawContext::FillRect(int x, int y, int w, int h) {
  FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::FillRect(const tagHfcRect* r) {
  if (r) FillRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FrameRect(float x, float y, float w, float h) {
  if (platform::CGraphics2D* g = PortGraphics()) {
    // One is taken off each side so that the outline stays inside the area. With x 10 and w 5 the
    // stroke runs from 10.5 to 14.5, and a pen of width 1 covers columns 10 to 14.
    g->StrokeRect(x + 0.5f, PortHeight() - (y + 0.5f), w - 1, -(h - 1));
  }
}

void CHfcDrawContext::FrameRect(int x, int y, int w, int h) {
  FrameRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::FrameRect(const tagHfcRect* r) {
  if (r) FrameRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FillCircle(float cx, float cy, float r) { FillArc(cx, cy, r, 0.0f, kTwoPi, false); }

void CHfcDrawContext::FrameCircle(float cx, float cy, float r) { FrameArc(cx, cy, r, 0.0f, kTwoPi, false); }

// Starts at the centre, so the arc is joined to it by a straight edge and the path encloses a
// slice, not just the segment under the arc. It uses mGraphics untested, so callers check
// PortGraphics first.
void CHfcDrawContext::AddPieSlice(float cx, float cy, float r, float start, float end, bool clockwise) {
  mGraphics->BeginPath();
  mGraphics->MoveToPoint(cx, PortHeight() - cy);
  mGraphics->AddArc(cx, PortHeight() - cy, r, start, end, clockwise);
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  AddPieSlice(cx, cy, r, start, end, clockwise);
  g->FillPath();
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float sweep) {
  // Turns a sweep into an end angle: start 0 and sweep 1.5 become end -1.5, clockwise. A negative
  // sweep goes the other way round. FrameArc and ClearArc convert it alike.
  FillArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  // No centre point is added here, so only the curve is stroked, without the two radii.
  g->BeginPath();
  g->AddArc(cx + 0.5f, PortHeight() - (cy + 0.5f), r, start, end, clockwise);
  g->StrokePath();
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float sweep) {
  FrameArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float end, bool clockwise) {
  platform::CGraphics2D* g = PortGraphics();
  if (!g) return;
  // The slice becomes the clip and the whole port is then cleared through it. Without the save and
  // restore, later drawing would stay confined to the slice.
  g->SaveState();
  AddPieSlice(cx, cy, r, start, end, clockwise);
  g->ClosePath();
  g->ClipToPath();
  g->ClearRect(0, 0, static_cast<float>(mPort.width), PortHeight());
  g->RestoreState();
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float sweep) {
  ClearArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::DrawBitmap(float height, int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx,
                                 int sy) {
  if (!mGraphics || !bmp) return;
  // Must come before the pixel address is computed: it guarantees that sx and sy are not negative
  // and that the area lies within the bitmap.
  if (!HfcClipSourceArea(x, y, w, h, sx, sy, bmp->GetWidth(), bmp->GetHeight())) return;
  uint32_t* pixels = bmp->LockPixels();
  if (!pixels) return;
  platform::SImage image;
  // Rows are skipped in bytes and columns in whole pixels, because a row may be longer than its
  // visible pixels. The image keeps the bitmap's full row length, so the next row is found even
  // when only a part is drawn.
  image.pixels = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                   static_cast<size_t>(sy) * bmp->GetRowBytes()) +
                 sx;
  image.width = w;
  image.height = h;
  image.rowBytes = bmp->GetRowBytes();
  mGraphics->DrawImage(static_cast<float>(x), height - static_cast<float>(y), static_cast<float>(w),
                       -static_cast<float>(h), image, alpha);
  // The image refers to the locked pixels, so they are released only after drawing.
  bmp->UnlockPixels();
}

void CHfcDrawContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) {
  // Without a port there is no port height to flip against, so the copy goes through the variant
  // that uses the view height.
  if (!HasPort()) {
    MacCopyBmpHIView(x, y, w, h, bmp, sx, sy);
    return;
  }
  DrawBitmap(PortHeight(), x, y, w, h, bmp, 1.0f, sx, sy);
}

void CHfcDrawContext::CopyBmp(const tagHfcRect* dst, CHfcBmp* bmp, int sx, int sy) {
  if (dst) CopyBmp(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, bmp, sx, sy);
}

void CHfcDrawContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx, int sy) {
  if (!HasPort()) {
    MacCopyBmpAlphaHIView(x, y, w, h, bmp, alpha, sx, sy);
    return;
  }
  DrawBitmap(PortHeight(), x, y, w, h, bmp, alpha, sx, sy);
}

void CHfcDrawContext::CopyBmpAlpha(const tagHfcRect* dst, CHfcBmp* bmp, float alpha, int sx, int sy) {
  if (dst) {
    CopyBmpAlpha(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, bmp, alpha, sx, sy);
  }
}

void CHfcDrawContext::CopyBmpMax(int, int, int, int, CHfcBmp*, int, int) {}

void CHfcDrawContext::Scroll(const tagHfcRect*, int, int) {}

void CHfcDrawContext::SetAlpha(float alpha) {
  if (mGraphics) mGraphics->SetAlpha(alpha);
}

void CHfcDrawContext::MacCopyBmpHIView(int x, int y, int w, int h, CHfcBmp* bmp, int sx, int sy) {
  // mViewHeight has to match the view being drawn, or the bitmap lands shifted vertically.
  DrawBitmap(static_cast<float>(mViewHeight), x, y, w, h, bmp, 1.0f, sx, sy);
}

void CHfcDrawContext::MacCopyBmpAlphaHIView(int x, int y, int w, int h, CHfcBmp* bmp, float alpha, int sx,
                                            int sy) {
  DrawBitmap(static_cast<float>(mViewHeight), x, y, w, h, bmp, alpha, sx, sy);
}

void CHfcDrawContext::Flush() {
  if (mGraphics) mGraphics->Flush();
}

void CHfcDrawContext::SetBrushColor(uint32_t c) {
  mBrushColor = c;
  if (mGraphics) {
    // The top byte is passed last, as alpha, after the bytes for red, green and blue: 0x80FF0000
    // gives 1, 0, 0 and about 0.5. SetPenColor splits its value the same way.
    mGraphics->SetFillColor(((c >> 16) & 0xFF) * kByteScale, ((c >> 8) & 0xFF) * kByteScale,
                            (c & 0xFF) * kByteScale, (c >> 24) * kByteScale);
  }
}

void CHfcDrawContext::SetPenColor(uint32_t c) {
  mPenColor = c;
  if (mGraphics) {
    mGraphics->SetStrokeColor(((c >> 16) & 0xFF) * kByteScale, ((c >> 8) & 0xFF) * kByteScale,
                              (c & 0xFF) * kByteScale, (c >> 24) * kByteScale);
  }
}

void CHfcDrawContext::SetPenWidth(float width) {
  mPenWidth = width;
  if (mGraphics) mGraphics->SetLineWidth(width);
}

void CHfcDrawContext::SetFont(const char* name, float size) {
  if (mGraphics) mGraphics->SelectFont(name, size);
}

void CHfcDrawContext::SetFontSize(float size) {
  if (mGraphics) mGraphics->SetFontSize(size);
}

void CHfcDrawContext::SetFontCharacterSpacing(float spacing) {
  if (mGraphics) mGraphics->SetCharacterSpacing(spacing);
}

void CHfcDrawContext::DrawText(int x, int y, const char* text, int length) {
  if (!mGraphics || !text || length <= 0) return;
  const float height = HasPort() ? PortHeight() : static_cast<float>(mViewHeight);
  // The length is an upper limit: text that ends sooner is cut at its terminator, and nothing
  // beyond length is read.
  const int n = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
  mGraphics->ShowTextAtPoint(static_cast<float>(x), height - static_cast<float>(y), text, n);
}

void CHfcDrawContext::DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* bmp, int cellWidth,
                                  int cellHeight) {
  if (!text || !bmp) return;
  if (cellWidth == 0) cellWidth = bmp->GetWidth();
  // The strip holds 128 glyphs stacked vertically, so a bitmap 1024 high gives cells of 8. A zero
  // width takes the full width of the strip.
  if (cellHeight == 0) cellHeight = bmp->GetHeight() / 128;
  for (int i = 0; i < length && text[i] != '\0'; ++i) {
    CopyBmp(x, y, cellWidth, cellHeight, bmp, 0, cellHeight * HfcGlyphIndex(text[i]));
    x += cellWidth;
  }
}

// Draws text until it ends or the width is used up, cutting the last glyph at the limit. Each
// glyph is tinted in a small work bitmap and then copied, so the font's own bitmap keeps its
// colours.
void CHfcDrawContext::DrawBmpTextProportional(int x, int y, const char* text, int width,
                                              const tagHfcBmpFontInfo* font, uint32_t colour, bool tabs) {
  if (!text || !font || !font->bmp || font->cellHeight <= 0) return;
  CHfcBmp glyph;
  if (!glyph.Create(font->bmp->GetWidth(), font->cellHeight)) return;
  for (; *text; ++text) {
    if (*text == '\r') {
      // Moves to the next multiple of 40, and by a full 40 if already on one: x 50 goes to 80, x
      // 80 to 120. The step uses up width too; without tabs the character takes no space.
      const int step = tabs ? 40 - x % 40 : 0;
      width -= step;
      x += step;
      continue;
    }
    const int c = HfcGlyphIndex(*text);
    // A strip too short for the code has no glyph for it: the pen still moves.
    if ((c + 1) * font->cellHeight <= font->bmp->GetHeight()) {
      // Only the columns drawn are tinted: the strip is as wide as its widest glyph.
      const int drawn = std::min(font->width[c], width);
      // After a tab the remaining width can be negative. It is raised to 0 here, and the copy
      // below is then rejected by the source clip.
      glyph.FilterColor(colour, font->bmp, 0, c * font->cellHeight, std::max(drawn, 0));
      CopyBmp(x, y, drawn, font->cellHeight, &glyph, 0, 0);
    }
    // Width is reduced by the advance, not by the columns drawn, so the spacing between glyphs
    // counts towards the limit.
    width -= font->advance[c];
    if (width <= 0) break;
    x += font->advance[c];
  }
}

void CHfcDrawContext::SetSmoothingMode(int) {}

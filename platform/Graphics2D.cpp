#include "platform/Graphics2D.h"

#include "platform/Utf8Char.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// One code point as UTF-8 (code points here stay below 0x10000).
int EncodeUtf8(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (cp >> 12));
  out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  return 3;
}

}  // namespace

uint32_t PremultiplyPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

uint32_t UnpremultiplyPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  const auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

namespace {

uint32_t* Row(uint32_t* first, int32_t rowBytes, int32_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(first) + static_cast<size_t>(y) * rowBytes);
}

struct SBox {
  int32_t x0, y0, x1, y1;  // device pixels, x1 and y1 exclusive
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Scratch words kept from one paint to the next: a fresh surface of a
// window's size at each paint costs fresh pages every time, under a sanitizer
// more than the paint itself. They belong to the library, not to the thread
// that draws: a thread's own object with a destructor is registered on that
// thread, a host's, and the registration keeps the library loaded after the
// host unloads it, until the thread ends.
struct SSpareWords {
  std::mutex lock;
  std::vector<uint32_t> words;
};

// The two kinds of scratch: an image's premultiplied copy, and the area a
// paint on a straight buffer draws on (while the image's is in use).
SSpareWords gImageWords, gAreaWords;

// The spare words of a kind, borrowed by one drawing operation for its time:
// the larger of the spare and its own are left as the spare when it ends, so
// that one thread's drawing reuses them from call to call, and threads that
// draw at once each have words of their own.
//
// Two threads never draw at once today. The plug-in draws only under its run
// loop's lock: its message thread holds it while it handles events and runs
// timers, and the host's calls to the editor take it; a second instance in
// the same process stays inert, without an editor. The standalone program
// draws its own windows on its main thread alone; the editor it shows is the
// plug-in's, drawn by the bundle's own copy of this code. Different threads
// do take turns (the host's and the message thread), which the loop's lock
// orders. The spare's own lock keeps the words safe without leaning on that:
// taken without contention, it costs next to nothing beside the paint.
class CScratchWords {
public:
  explicit CScratchWords(SSpareWords& spare) : mSpare(spare) {
    std::lock_guard<std::mutex> guard(spare.lock);
    mWords.swap(spare.words);
  }
  ~CScratchWords() {
    std::lock_guard<std::mutex> guard(mSpare.lock);
    if (mWords.size() >= mSpare.words.size()) mWords.swap(mSpare.words);
  }
  CScratchWords(const CScratchWords&) = delete;
  CScratchWords& operator=(const CScratchWords&) = delete;

  // A premultiplied surface of w x h pixels over the words, to be destroyed
  // before this object. Every pixel is written before the surface is read.
  // Null when cairo refuses the size.
  cairo_surface_t* Surface(int32_t w, int32_t h) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    if (stride <= 0 || h <= 0) return nullptr;
    const size_t needed = static_cast<size_t>(stride) / sizeof(uint32_t) * static_cast<size_t>(h);
    if (mWords.size() < needed) mWords.resize(needed);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mWords.data()),
                                                                   CAIRO_FORMAT_ARGB32, w, h, stride);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
  }

private:
  SSpareWords& mSpare;
  std::vector<uint32_t> mWords;
};

struct SRgba {
  double r = 0, g = 0, b = 0, a = 0;
};

// Paths, clips and extents live in a context of the buffer's size. A
// premultiplied buffer is that context's surface and is drawn on directly. A
// straight-alpha buffer has no pixels there (a recording surface): each
// operation draws on a premultiplied copy of just the area it can touch, with
// the same user space, clips and path, and writes back only the pixels it
// changed, so every other word keeps its exact value.
class CCairoGraphics final : public CGraphics2D {
public:
  CCairoGraphics(const SPixelBuffer& buffer, std::function<void()> onFlush)
      : mBuffer(buffer), mOnFlush(std::move(onFlush)) {}

  ~CCairoGraphics() override {
    while (!mSaved.empty()) RestoreState();
    for (cairo_path_t* clip : mClips) cairo_path_destroy(clip);
    if (mCr) cairo_destroy(mCr);
    if (mSurface) cairo_surface_destroy(mSurface);
  }

  bool Init() {
    if (mBuffer.premultiplied) {
      mSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mBuffer.pixels),
                                                     CAIRO_FORMAT_ARGB32, mBuffer.width, mBuffer.height,
                                                     mBuffer.rowBytes);
    } else {
      const cairo_rectangle_t bounds = {0, 0, static_cast<double>(mBuffer.width),
                                        static_cast<double>(mBuffer.height)};
      mSurface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &bounds);
    }
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) return false;
    mCr = cairo_create(mSurface);
    if (cairo_status(mCr) != CAIRO_STATUS_SUCCESS) return false;
    SetUserSpace(mCr, 0, 0);
    return true;
  }

  int32_t Width() const override { return mBuffer.width; }
  int32_t Height() const override { return mBuffer.height; }

  void BeginPath() override { cairo_new_path(mCr); }
  void MoveToPoint(float x, float y) override { cairo_move_to(mCr, x, y); }
  void AddLineToPoint(float x, float y) override { cairo_line_to(mCr, x, y); }
  void AddArc(float cx, float cy, float r, float start, float end, bool clockwise) override {
    // Angles grow anticlockwise on the screen in this y-up space.
    if (clockwise) {
      cairo_arc_negative(mCr, cx, cy, r, start, end);
    } else {
      cairo_arc(mCr, cx, cy, r, start, end);
    }
  }
  void ClosePath() override { cairo_close_path(mCr); }

  void StrokePath() override {
    cairo_set_line_width(mCr, mLineWidth);
    double x0, y0, x1, y1;
    cairo_stroke_extents(mCr, &x0, &y0, &x1, &y1);
    Paint(UserBox(x0, y0, x1, y1), [this](cairo_t* cr) {
      SetSource(cr, mStroke);
      cairo_set_line_width(cr, mLineWidth);
      cairo_stroke(cr);
    });
  }

  void FillPath() override {
    double x0, y0, x1, y1;
    cairo_fill_extents(mCr, &x0, &y0, &x1, &y1);
    Paint(UserBox(x0, y0, x1, y1), [this](cairo_t* cr) {
      SetSource(cr, mFill);
      cairo_fill(cr);
    });
  }

  void FillRect(float x, float y, float w, float h) override {
    cairo_new_path(mCr);
    cairo_rectangle(mCr, x, y, w, h);
    FillPath();
  }

  void StrokeRect(float x, float y, float w, float h) override {
    cairo_new_path(mCr);
    cairo_rectangle(mCr, x, y, w, h);
    StrokePath();
  }

  void ClearRect(float x, float y, float w, float h) override {
    if (ClearWholePixels(x, y, w, h)) return;
    cairo_new_path(mCr);
    cairo_rectangle(mCr, x, y, w, h);
    double x0, y0, x1, y1;
    cairo_fill_extents(mCr, &x0, &y0, &x1, &y1);
    Paint(UserBox(x0, y0, x1, y1), [](cairo_t* cr) {
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    });
  }

  void ClipToPath() override {
    mClips.push_back(cairo_copy_path(mCr));
    cairo_clip(mCr);
  }
  void SaveState() override {
    cairo_save(mCr);
    mSaved.push_back({mFill, mStroke, mLineWidth, mAlpha, mClips.size()});
  }
  void RestoreState() override {
    if (mSaved.empty()) return;
    cairo_restore(mCr);
    const SState s = mSaved.back();
    mSaved.pop_back();
    mFill = s.fill;
    mStroke = s.stroke;
    mLineWidth = s.lineWidth;
    mAlpha = s.alpha;
    while (mClips.size() > s.clips) {
      cairo_path_destroy(mClips.back());
      mClips.pop_back();
    }
  }

  void SetFillColor(float r, float g, float b, float a) override { mFill = {r, g, b, a}; }
  void SetStrokeColor(float r, float g, float b, float a) override { mStroke = {r, g, b, a}; }
  void SetLineWidth(float width) override { mLineWidth = width; }
  void SetAlpha(float alpha) override { mAlpha = std::clamp(alpha, 0.0f, 1.0f); }

  void DrawImage(float x, float y, float w, float h, const SImage& image, float alpha) override {
    cairo_new_path(mCr);
    if (!image.pixels || image.width <= 0 || image.height <= 0 || w == 0 || h == 0) return;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    CScratchWords scratch(gImageWords);
    cairo_surface_t* src = scratch.Surface(image.width, image.height);
    if (src == nullptr) return;
    uint32_t* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(src));
    const int32_t outStride = cairo_image_surface_get_stride(src);
    for (int32_t row = 0; row < image.height; ++row) {
      const uint32_t* in = Row(const_cast<uint32_t*>(image.pixels), image.rowBytes, row);
      uint32_t* o = Row(out, outStride, row);
      for (int32_t col = 0; col < image.width; ++col) o[col] = PremultiplyPixel(in[col]);
    }
    cairo_surface_mark_dirty(src);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    // User point (ux, uy) shows image pixel ((ux - x) * iw / w, (y + h - uy) * ih / h).
    cairo_matrix_t m;
    const double sx = image.width / static_cast<double>(w);
    const double sy = image.height / static_cast<double>(h);
    cairo_matrix_init(&m, sx, 0, 0, -sy, -x * sx, (y + h) * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_rectangle(mCr, x, y, w, h);
    const double weight = std::clamp(static_cast<double>(alpha), 0.0, 1.0) * mAlpha;
    Paint(UserBox(x, y, x + w, y + h), [&](cairo_t* cr) {
      cairo_save(cr);
      cairo_clip(cr);
      cairo_set_source(cr, pattern);
      cairo_paint_with_alpha(cr, weight);
      cairo_restore(cr);
    });
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(src);
  }

  void SelectFont(const char* name, float size) override {
    mFontName = name && name[0] ? name : "sans-serif";
    SetFontSize(size);
  }
  void SetFontSize(float size) override { mFontSize = size; }
  void SetCharacterSpacing(float spacing) override { mSpacing = spacing; }

  void ShowTextAtPoint(float x, float y, const char* text, int32_t length) override {
    cairo_new_path(mCr);
    if (!text || length <= 0) return;
    double x0, y0, x1, y1;
    cairo_clip_extents(mCr, &x0, &y0, &x1, &y1);
    Paint(UserBox(x0, y0, x1, y1), [&](cairo_t* cr) {
      SetSource(cr, mFill);
      cairo_select_font_face(cr, mFontName.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      // The y-up user space would turn glyphs upside down; the font matrix turns them back.
      cairo_matrix_t m;
      cairo_matrix_init(&m, mFontSize, 0, 0, -mFontSize, 0, 0);
      cairo_set_font_matrix(cr, &m);
      cairo_move_to(cr, x, y);
      for (int32_t i = 0; i < length; ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte == 0) continue;
        char utf8[4] = {};
        EncodeUtf8(MacRomanToUnicode(byte), utf8);
        cairo_show_text(cr, utf8);
        if (mSpacing != 0) cairo_rel_move_to(cr, mSpacing, 0);
      }
      cairo_new_path(cr);
    });
  }

  void Flush() override {
    cairo_surface_flush(mSurface);
    if (mOnFlush) mOnFlush();
  }

private:
  struct SState {
    SRgba fill, stroke;
    float lineWidth;
    float alpha;
    size_t clips;
  };

  void SetSource(cairo_t* cr, const SRgba& c) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * mAlpha); }

  // User space with the origin at the bottom left of the buffer and y
  // upwards, on a surface whose top-left pixel is the buffer's (dx, dy).
  void SetUserSpace(cairo_t* cr, int32_t dx, int32_t dy) const {
    cairo_identity_matrix(cr);
    cairo_translate(cr, -dx, mBuffer.height - dy);
    cairo_scale(cr, 1, -1);
  }

  // The device pixels a user-space box can touch, with a pixel of margin for
  // anti-aliasing, inside the buffer.
  SBox UserBox(double x0, double y0, double x1, double y1) const {
    const double h = mBuffer.height;
    SBox b;
    b.x0 = static_cast<int32_t>(std::max(0.0, std::floor(std::min(x0, x1)) - 1));
    b.x1 = static_cast<int32_t>(std::min<double>(mBuffer.width, std::ceil(std::max(x0, x1)) + 1));
    b.y0 = static_cast<int32_t>(std::max(0.0, std::floor(h - std::max(y0, y1)) - 1));
    b.y1 = static_cast<int32_t>(std::min(h, std::ceil(h - std::min(y0, y1)) + 1));
    return b;
  }

  // Runs one drawing operation on the current path and uses the path up.
  template <typename Draw>
  void Paint(SBox box, Draw&& draw) {
    if (mBuffer.premultiplied) {
      draw(mCr);
      cairo_new_path(mCr);
      return;
    }
    if (!box.Empty()) PaintStraight(box, draw);
    cairo_new_path(mCr);
  }

  // A layer clears its whole background at every refresh. On a straight
  // buffer without clips a rectangle on whole pixels needs no drawing: each
  // pixel it covers becomes transparent, as cairo's clear leaves it, and a
  // pixel that is transparent already keeps its bytes, as the round trip
  // through premultiplied pixels keeps them.
  bool ClearWholePixels(float x, float y, float w, float h) {
    if (mBuffer.premultiplied || !mClips.empty()) return false;
    const float left = std::min(x, x + w), right = std::max(x, x + w);
    const float bottom = std::min(y, y + h), top = std::max(y, y + h);
    for (float v : {left, right, bottom, top}) {
      if (!std::isfinite(v) || v != std::floor(v)) return false;
    }
    const double height = mBuffer.height;
    SBox box;
    box.x0 = static_cast<int32_t>(std::clamp<double>(left, 0, mBuffer.width));
    box.x1 = static_cast<int32_t>(std::clamp<double>(right, 0, mBuffer.width));
    box.y0 = static_cast<int32_t>(std::clamp<double>(height - top, 0, height));
    box.y1 = static_cast<int32_t>(std::clamp<double>(height - bottom, 0, height));
    cairo_new_path(mCr);
    for (int32_t row = box.y0; row < box.y1; ++row) {
      uint32_t* p = Row(mBuffer.pixels, mBuffer.rowBytes, row);
      for (int32_t col = box.x0; col < box.x1; ++col) {
        if (p[col] >> 24) p[col] = 0;
      }
    }
    return true;
  }

  template <typename Draw>
  void PaintStraight(SBox box, Draw& draw) {
    const int32_t w = box.x1 - box.x0;
    const int32_t h = box.y1 - box.y0;
    CScratchWords scratch(gAreaWords);
    cairo_surface_t* area = scratch.Surface(w, h);
    if (area == nullptr) return;
    cairo_t* cr = cairo_create(area);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      cairo_destroy(cr);
      cairo_surface_destroy(area);
      return;
    }
    uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(area));
    const int32_t stride = cairo_image_surface_get_stride(area);
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t* in = Row(mBuffer.pixels, mBuffer.rowBytes, box.y0 + y) + box.x0;
      uint32_t* out = Row(pixels, stride, y);
      for (int32_t x = 0; x < w; ++x) out[x] = PremultiplyPixel(in[x]);
    }
    cairo_surface_mark_dirty(area);

    SetUserSpace(cr, box.x0, box.y0);
    for (cairo_path_t* clip : mClips) {
      cairo_append_path(cr, clip);
      cairo_clip(cr);
    }
    cairo_path_t* path = cairo_copy_path(mCr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(area);

    for (int32_t y = 0; y < h; ++y) {
      uint32_t* out = Row(mBuffer.pixels, mBuffer.rowBytes, box.y0 + y) + box.x0;
      const uint32_t* drawn = Row(pixels, stride, y);
      for (int32_t x = 0; x < w; ++x) {
        if (drawn[x] != PremultiplyPixel(out[x])) out[x] = UnpremultiplyPixel(drawn[x]);
      }
    }
    cairo_surface_destroy(area);
  }

  SPixelBuffer mBuffer;
  std::function<void()> mOnFlush;
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCr = nullptr;
  SRgba mFill, mStroke;
  float mLineWidth = 1.0f;
  float mAlpha = 1.0f;
  std::string mFontName = "sans-serif";
  float mFontSize = 12.0f;
  float mSpacing = 0.0f;
  std::vector<SState> mSaved;
  std::vector<cairo_path_t*> mClips;  // every clip of the current state, in order
};

}  // namespace

uint32_t MacRomanToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]; }

std::string MacRomanToUtf8(const char* text, size_t length) {
  std::string out;
  for (size_t i = 0; text && i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (byte == 0) continue;
    char utf8[4] = {};
    out.append(utf8, static_cast<size_t>(EncodeUtf8(MacRomanToUnicode(byte), utf8)));
  }
  return out;
}

uint8_t UnicodeToMacRoman(uint32_t unicode) {
  if (unicode < 0x80) return static_cast<uint8_t>(unicode);
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    if (MacRomanToUnicode(static_cast<uint8_t>(byte)) == unicode) return static_cast<uint8_t>(byte);
  }
  return 0;
}

std::string Utf8ToMacRoman(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {  // ASCII, most text: a character of its own
      if (utf8[i] != 0) out.push_back(utf8[i]);
      ++i;
      continue;
    }
    const SUtf8Char c = ReadUtf8Char(utf8.data() + i, utf8.size() - i);
    i += c.length;
    if (c.ok && c.unicode == 0) continue;
    const uint8_t byte = c.ok ? UnicodeToMacRoman(c.unicode) : 0;
    out.push_back(byte ? static_cast<char>(byte) : '?');
  }
  return out;
}

std::unique_ptr<CGraphics2D> CGraphics2D::Create(const SPixelBuffer& buffer, std::function<void()> onFlush) {
  if (!buffer.pixels || buffer.width <= 0 || buffer.height <= 0 || buffer.rowBytes < buffer.width * 4 ||
      buffer.rowBytes % 4 != 0) {
    return nullptr;
  }
  auto g = std::make_unique<CCairoGraphics>(buffer, std::move(onFlush));
  if (!g->Init()) return nullptr;
  return g;
}

}  // namespace platform

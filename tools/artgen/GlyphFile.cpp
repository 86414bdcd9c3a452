#include "tools/artgen/GlyphFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace art {

int SGlyphFont::StripWidth() const {
  int w = 1;
  for (const SGlyph& g : glyphs) w = std::max(w, g.width);
  return w;
}

bool ReadGlyphFile(const std::string& path, SGlyphFont* font, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  bool seen[128] = {};
  SGlyph* current = nullptr;
  int lineNo = 0;
  std::string line;
  auto fail = [&](const std::string& what) {
    *error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Comments start with "# "; rows hold no spaces.
    if (line.empty() || line.rfind("# ", 0) == 0) continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "cell") {
      words >> font->cellHeight;
    } else if (key == "text") {
      words >> font->textHeight;
    } else if (key == "code") {
      std::string code, a, w;
      int advance = -1, width = -1;
      words >> code >> a >> advance >> w >> width;
      const long c = std::strtol(code.c_str(), nullptr, 16);
      if (c < 0 || c > 127 || a != "advance" || w != "width" || advance < 0 || width < 0) {
        return fail("bad glyph header");
      }
      if (seen[c]) return fail("code given twice");
      seen[c] = true;
      current = &font->glyphs[c];
      current->advance = advance;
      current->width = width;
    } else {
      if (!current) return fail("a row before any code");
      if (static_cast<int>(line.size()) != current->width) return fail("row length differs from the width");
      if (line.find_first_not_of(".#o") != std::string::npos) return fail("unknown pixel");
      if (static_cast<int>(current->rows.size()) >= font->cellHeight) return fail("more rows than the cell");
      current->rows.push_back(line);
    }
  }
  if (font->cellHeight <= 0 || font->textHeight <= 0) return fail("cell or text height missing");
  for (int c = 0; c < 128; ++c) {
    if (!seen[c]) return fail("code " + std::to_string(c) + " missing");
    if (static_cast<int>(font->glyphs[c].rows.size()) != font->cellHeight) {
      return fail("code " + std::to_string(c) + " has too few rows");
    }
  }
  return true;
}

}  // namespace art

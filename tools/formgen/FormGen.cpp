// The form generator: run at build time, it expands the compact form tables
// (one file per mode) onto the pages' grid and writes the page layout table
// as C++ records without addresses.
//
//   pv_formgen <output source file> <form table>...
//
// A table is read line by line; '#' starts a comment, texts are in double
// quotes. The grid: columns 196 pixels apart from x 10, their header picture
// at y 4 with the heading at (column + 5, 8), the container base at y 24,
// rows 18 pixels apart from y 28, labels 10 pixels inside their column.
// A form of more than four columns narrows them with "columns"; its headers
// are then cut to the column's width.
//
//   form <id> <name>                    a new form; its items follow
//   columns <step>                      this form's columns lie step pixels
//                                       apart (196 until given)
//   header <col> <image> [w [row]]      the column's header picture, at its
//                                       own size or cut to w (0: own size),
//                                       at y 4 or at the row given
//   heading <col> "<text>" [w [row [p]]]
//                                       the column's heading (w 120), at
//                                       y 8 or at the row given; with p
//                                       other than -1 it carries p + 0x10B00
//                                       and shows and hides with parameter p
//   title <col> <row> "<text>" [w [id [dx]]]
//                                       a box title in "FontHelvB11" (w 120)
//                                       dx 10 inside its column; row "head"
//                                       puts it on the header line; with id
//                                       other than -1 it carries that id as
//                                       it stands, for the page to address
//   base <col> [w h [row]]              "Container_SubTab_Base" (193 x 200),
//                                       its top at y 24 or at the row given
//   label <col> <row> "<text>" [w [p [dx]]]
//                                       a label (w 70) dx 10 inside its
//                                       column; with p other than -1 it
//                                       shows parameter p and carries
//                                       p + 0x10B00
//   picture <x> <y> <image>             a picture at its own size; x "t"
//                                       is the repeat's column
//   <class> <col> <row> <dx> <p> [w] [image]
//                                       a control at (column + dx, row) for
//                                       parameter p (-1 none); w defaults to
//                                       the class's width; "push" takes its
//                                       strip image, "keytrk" its style as w
//   repeat <first> <last> <x0> <xstep> [rowstep [stride]] ... end
//                                       the lines between, once for each
//                                       timbre or track t from first to last
//                                       in steps of stride (1): column "t" is
//                                       x0 + xstep * (t - first), their rows
//                                       move down by rowstep * (t - first)
//                                       and every parameter of them by 256 * t
//   number <col> <row>                  inside a repeat: the text "t + 1"
//
// A row written "@y" is the pixel row y instead of a grid row: for the
// header line and for controls taller than a grid row (a knob is 37 high).

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumnX = 10, kColumnStep = 196, kRowY = 28, kRowStep = 18, kHeadingY = 8, kLabelLink = 0x10B00;
constexpr int kRepeatStep = 256;

struct SItem {
  std::string className, caption, resource;
  int kind, param, x, y, w, h;
};

struct SForm {
  std::string id, name;
  std::vector<SItem> items;
};

struct SClass {
  int kind;
  int width;  // 0: the line must give it
};

const std::map<std::string, SClass>& Classes() {
  static const std::map<std::string, SClass> classes = {
      {"checkbox", {1028, 13}},   {"push", {1028, 13}},        {"edittext", {1030, 40}},
      {"knob", {1031, 40}},       {"popupmenu", {1027, 0}},    {"valuebar", {1029, 96}},
      {"valuebar2", {1029, 96}},  {"paramsel", {1027, 96}},    {"paramselSS", {1027, 40}},
      {"paramselS", {1027, 65}},  {"paramselL", {1027, 130}},  {"paramselLL", {1027, 115}},
      {"paramselAMS", {1027, 96}}, {"audriffsel", {1027, 115}}, {"keytrk", {1026, 0}},
      {"velozone", {1026, 0}},
  };
  return classes;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '#') break;
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unclosed text");
      tokens.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      size_t end = line.find_first_of(" \t#", i);
      if (end == std::string::npos) end = line.size();
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

int Number(const std::string& token) {
  size_t used = 0;
  int value = std::stoi(token, &used, 0);
  if (used != token.size()) throw std::runtime_error("not a number: " + token);
  return value;
}

std::string Text(const std::string& token) {
  if (token.size() < 2 || token.front() != '"') throw std::runtime_error("not a text: " + token);
  return token.substr(1, token.size() - 2);
}

// Lines of a repeat are kept and expanded once per timbre or track at "end".
struct SRepeat {
  int first = 0, last = 0, x0 = 0, xStep = 0, rowStep = 0, stride = 1;
  std::vector<std::vector<std::string>> lines;
};

class CReader {
public:
  std::vector<SForm> forms;

  void Line(const std::vector<std::string>& t) {
    if (t.empty()) return;
    if (mRepeat && t[0] != "end") {
      mRepeat->lines.push_back(t);
      return;
    }
    if (t[0] == "form") {
      Need(t, 3, 3);
      forms.push_back({t[1], t[2], {}});
      mColumnStep = kColumnStep;
    } else if (t[0] == "columns") {
      Need(t, 2, 2);
      Current();  // only inside a form
      mColumnStep = Number(t[1]);
      if (mColumnStep <= 0) throw std::runtime_error("columns must step forward");
    } else if (t[0] == "repeat") {
      Need(t, 5, 7);
      mRepeat = SRepeat{Number(t[1]), Number(t[2]), Number(t[3]), Number(t[4]), t.size() > 5 ? Number(t[5]) : 0,
                        t.size() > 6 ? Number(t[6]) : 1, {}};
      if (mRepeat->first < 0 || mRepeat->last < mRepeat->first) throw std::runtime_error("empty repeat");
      if (mRepeat->stride < 1) throw std::runtime_error("repeat stride below 1");
    } else if (t[0] == "end") {
      if (!mRepeat) throw std::runtime_error("end without repeat");
      SRepeat repeat = *mRepeat;
      mRepeat.reset();
      for (int i = repeat.first; i <= repeat.last; i += repeat.stride) {
        mRowOffset = repeat.rowStep * (i - repeat.first);
        for (const auto& line : repeat.lines) Item(line, repeat.x0 + repeat.xStep * (i - repeat.first), i);
      }
      mRowOffset = 0;
    } else {
      Item(t, 0, -1);
    }
  }

  void Finish() const {
    if (mRepeat) throw std::runtime_error("repeat without end");
  }

private:
  static void Need(const std::vector<std::string>& t, size_t least, size_t most) {
    if (t.size() < least || t.size() > most) throw std::runtime_error("wrong number of fields for " + t[0]);
  }

  SForm& Current() {
    if (forms.empty()) throw std::runtime_error("item before the first form");
    return forms.back();
  }

  // Column "t" is the repeat's column; numbered columns lie on the grid.
  int Column(const std::string& token, int repeatX, int repeatIndex) const {
    if (token == "t") {
      if (repeatIndex < 0) throw std::runtime_error("column t outside a repeat");
      return repeatX;
    }
    return kColumnX + mColumnStep * Number(token);
  }

  static int Param(const std::string& token, int repeatIndex) {
    int p = Number(token);
    return (p < 0 || repeatIndex < 0) ? p : p + kRepeatStep * repeatIndex;
  }

  int Row(const std::string& token) const {
    if (!token.empty() && token[0] == '@') return Number(token.substr(1)) + kRowStep * mRowOffset;
    return kRowY + kRowStep * (Number(token) + mRowOffset);
  }

  void Item(const std::vector<std::string>& t, int repeatX, int repeatIndex) {
    const std::string& what = t[0];
    std::vector<SItem>& items = Current().items;
    if (what == "header") {
      Need(t, 3, 5);
      int w = t.size() > 3 ? Number(t[3]) : 0;
      int y = t.size() > 4 ? Row(t[4]) : 4;
      items.push_back({"bmp", "", t[2], 1033, -1, Column(t[1], repeatX, repeatIndex), y, w, 0});
    } else if (what == "heading") {
      Need(t, 3, 6);
      int w = t.size() > 3 ? Number(t[3]) : 120;
      int y = t.size() > 4 ? Row(t[4]) : kHeadingY;
      int p = t.size() > 5 ? Param(t[5], repeatIndex) : -1;
      items.push_back({"text", Text(t[2]), "FontArialB12", 1025, p < 0 ? -1 : p + kLabelLink,
                       Column(t[1], repeatX, repeatIndex) + 5, y, w, 13});
    } else if (what == "title") {
      Need(t, 4, 7);
      int w = t.size() > 4 ? Number(t[4]) : 120;
      int id = t.size() > 5 ? Number(t[5]) : -1;
      int dx = t.size() > 6 ? Number(t[6]) : 10;
      int y = t[2] == "head" ? kHeadingY : Row(t[2]);
      items.push_back({"text", Text(t[3]), "FontHelvB11", 1025, id, Column(t[1], repeatX, repeatIndex) + dx, y, w, 13});
    } else if (what == "base") {
      if (t.size() != 2 && t.size() != 4 && t.size() != 5) {
        throw std::runtime_error("base takes a column, an optional size and an optional row");
      }
      int w = t.size() > 2 ? Number(t[2]) : 193, h = t.size() > 2 ? Number(t[3]) : 200;
      int y = t.size() > 4 ? Row(t[4]) : 24;
      items.push_back({"bmp", "", "Container_SubTab_Base", 1032, -1, Column(t[1], repeatX, repeatIndex), y, w, h});
    } else if (what == "label") {
      Need(t, 4, 7);
      int w = t.size() > 4 ? Number(t[4]) : 70;
      int p = t.size() > 5 ? Param(t[5], repeatIndex) : -1;
      int dx = t.size() > 6 ? Number(t[6]) : 10;
      items.push_back({"text", Text(t[3]), "FontGeneva10", 1026, p < 0 ? -1 : p + kLabelLink,
                       Column(t[1], repeatX, repeatIndex) + dx, Row(t[2]), w, 13});
    } else if (what == "number") {
      Need(t, 3, 3);
      if (repeatIndex < 0) throw std::runtime_error("number outside a repeat");
      items.push_back({"text", std::to_string(repeatIndex + 1), "FontGeneva10", 1025, -1,
                       Column(t[1], repeatX, repeatIndex), Row(t[2]), 20, 13});
    } else if (what == "picture") {
      Need(t, 4, 4);
      int x = t[1] == "t" ? Column(t[1], repeatX, repeatIndex) : Number(t[1]);
      items.push_back({"bmp", "", t[3], 1026, -1, x, Number(t[2]), 0, 0});
    } else {
      auto found = Classes().find(what);
      if (found == Classes().end()) throw std::runtime_error("unknown line or class: " + what);
      Need(t, 5, 7);
      int x = Column(t[1], repeatX, repeatIndex) + Number(t[3]), y = Row(t[2]);
      int w = t.size() > 5 ? Number(t[5]) : found->second.width;
      std::string resource = t.size() > 6 ? t[6] : "";
      if (what == "push" && resource.empty()) throw std::runtime_error("push needs its strip image");
      if (w == 0 && what != "velozone") throw std::runtime_error(what + " needs its width");
      int h = (what == "keytrk" || what == "velozone") ? 0 : 13;
      if (what == "velozone") w = 0;
      items.push_back({what, "", resource, found->second.kind, Param(t[4], repeatIndex), x, y, w, h});
    }
  }

  std::optional<SRepeat> mRepeat;
  int mRowOffset = 0;
  int mColumnStep = kColumnStep;
};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The records hold no addresses, so the table is constant data that the
// loader never touches: texts are offsets into one block of texts, each
// text once, and a form's items are a run of the one list of items.
class CTexts {
public:
  uint32_t At(const std::string& text) {
    const auto [found, fresh] = mOffsets.try_emplace(text, mSize);
    if (fresh) {
      mOrder.push_back(text);
      mSize += static_cast<uint32_t>(text.size()) + 1;
    }
    return found->second;
  }
  void Write(std::ostream& out) const {
    out << "const char kTexts[] =";
    for (const std::string& text : mOrder) {
      const std::string quoted = Quoted(text);
      out << "\n    " << quoted.substr(0, quoted.size() - 1) << "\\0\"";
    }
    out << ";\n";
  }

private:
  std::map<std::string, uint32_t> mOffsets;
  std::vector<std::string> mOrder;
  uint32_t mSize = 0;
};

void Write(std::ostream& out, const std::vector<SForm>& forms) {
  CTexts texts;
  std::ostringstream items, records;
  size_t first = 0;
  for (const SForm& form : forms) {
    records << "    {" << texts.At("Layer") << ", " << texts.At("") << ", " << texts.At("") << ", " << form.id
            << ", -1, 0, 0, 559, 230, " << form.items.size() << ", " << first << "},  // " << form.name << "\n";
    for (const SItem& i : form.items) {
      items << "    {" << texts.At(i.className) << ", " << texts.At(i.caption) << ", " << texts.At(i.resource) << ", "
            << i.kind << ", " << i.param << ", " << i.x << ", " << i.y << ", " << i.w << ", " << i.h << ", 0, 0},\n";
    }
    first += form.items.size();
  }
  out << "// Generated by pv_formgen from the form tables; edit the tables, not this.\n\n"
         "#include \"editor/controls/UIFormInfo.h\"\n\nnamespace {\n\n";
  texts.Write(out);
  out << "\nconst UI_FORMRECORD kItems[] = {\n" << items.str() << "    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // the end\n};\n";
  out << "\nconst UI_FORMRECORD kForms[] = {\n" << records.str() << "};\n";
  out << "\n}  // namespace\n\nconst UI_FORMTABLE g_uiFormTable = {kTexts, kForms, " << forms.size() << ", kItems, "
      << first << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pv_formgen <output source file> <form table>...\n");
    return 2;
  }
  CReader reader;
  for (int a = 2; a < argc; ++a) {
    std::ifstream in(argv[a]);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[a]);
      return 1;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      try {
        reader.Line(Tokens(line));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[a], number, e.what());
        return 1;
      }
    }
    try {
      reader.Finish();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", argv[a], e.what());
      return 1;
    }
  }
  std::ostringstream text;
  Write(text, reader.forms);
  std::ofstream out(argv[1]);
  out << text.str();
  return out ? 0 : 1;
}

#include "platform/PreferencesStore.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// File format, one value a line after the header:
//   <kind> TAB <key> TAB <value> LF
// kind is 'i' (64-bit integer), 'r' (real) or 's' (string). Keys and strings
// are written byte for byte except the backslash, control bytes and DEL, which
// are written as \xHH, so any text (line feeds, tabs, UTF-8) round-trips.
constexpr std::string_view kHeader = "pocketVERSAL preferences 1";

using Values = std::map<std::string, PreferenceValue>;

void Report(const std::string& text) { fprintf(stderr, "pocketVERSAL preferences: %s\n", text.c_str()); }

std::string ErrnoText(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + strerror(error);
}

void Escape(std::string_view text, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\') {
      out->append("\\x");
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 0xF]);
    } else {
      out->push_back(ch);
    }
  }
}

bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    unsigned value = 0;
    if (i + 4 > text.size() || text[i + 1] != 'x') return false;
    const char* first = text.data() + i + 2;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    if (error != std::errc() || end != first + 2) return false;
    out->push_back(static_cast<char>(value));
    i += 3;
  }
  return true;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseLine(std::string_view line, Values* values) {
  const size_t tab1 = line.find('\t');
  if (tab1 != 1) return false;
  const size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return false;
  std::string key;
  if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), &key)) return false;
  const std::string_view text = line.substr(tab2 + 1);
  switch (line[0]) {
    case 'i': {
      int64_t number;
      if (!ParseNumber(text, &number)) return false;
      (*values)[key] = number;
      return true;
    }
    case 'r': {
      double number;
      if (!ParseNumber(text, &number)) return false;
      (*values)[key] = number;
      return true;
    }
    case 's': {
      std::string value;
      if (!Unescape(text, &value)) return false;
      (*values)[key] = std::move(value);
      return true;
    }
    default:
      return false;
  }
}

// Parses a whole file; false (with the number of the bad line) when corrupt.
bool Parse(std::string_view content, Values* values, size_t* badLine) {
  values->clear();
  size_t lineNumber = 0;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    if (end == std::string_view::npos) {  // every line, the last included, ends with LF
      *badLine = lineNumber + 1;
      return false;
    }
    const std::string_view line = content.substr(0, end);
    content = content.substr(end + 1);
    ++lineNumber;
    const bool ok = (lineNumber == 1) ? line == kHeader : ParseLine(line, values);
    if (!ok) {
      *badLine = lineNumber;
      return false;
    }
  }
  if (lineNumber == 0) {
    *badLine = 1;
    return false;
  }
  return true;
}

std::string Serialise(const Values& values) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : values) {
    const int64_t* integer = std::get_if<int64_t>(&value);
    const double* real = std::get_if<double>(&value);
    out.push_back(integer ? 'i' : real ? 'r' : 's');
    out.push_back('\t');
    Escape(key, &out);
    out.push_back('\t');
    char number[64];
    if (integer) {
      out.append(number, std::to_chars(number, number + sizeof number, *integer).ptr);
    } else if (real) {
      out.append(number, std::to_chars(number, number + sizeof number, *real).ptr);
    } else {
      Escape(std::get<std::string>(value), &out);
    }
    out.push_back('\n');
  }
  return out;
}

// Reads the file into values; a missing file is an empty store. Without a path
// there is nothing to read, and a file that cannot be read or is corrupt leaves
// the values as they were, with a message that ends in `fallback`, what the
// caller goes on with.
void Load(const std::string& path, Values* values, const std::string& fallback) {
  if (path.empty()) return;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) {
    if (errno == ENOENT) values->clear();
    else Report(ErrnoText("cannot read", path, errno) + "; " + fallback);
    return;
  }
  std::string content;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  const bool readError = ferror(file) != 0;
  const int error = errno;
  fclose(file);
  if (readError) {
    Report(ErrnoText("cannot read", path, error) + "; " + fallback);
    return;
  }
  Values read;
  size_t badLine = 0;
  if (!Parse(content, &read, &badLine)) {
    Report("file " + path + " is corrupt at line " + std::to_string(badLine) + "; " + fallback);
    return;
  }
  *values = std::move(read);
}

bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      Report(ErrnoText("cannot create folder", part, errno));
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

// Each write makes a temporary file of its own, so stores or processes writing
// the same domain at once never write into one another's file.
bool WriteAtomically(const std::string& path, const std::string& data) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  const bool ok = WriteFileAtomically(
      path, [&data](std::ostream& out) { return bool(out.write(data.data(), static_cast<std::streamsize>(data.size()))); },
      NewFileAccess::kUserOnly);
  if (!ok) Report(ErrnoText("cannot write", path, errno));
  return ok;
}

std::string FileNameForDomain(const std::string& domain) {
  std::string name = domain;
  for (char& c : name) {
    if (c == '/') c = '_';  // a domain never names another folder
  }
  return name + ".prefs";
}

}  // namespace

std::string PreferencesFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return std::string();
  return std::string(home) + "/.config";
}

CPreferencesStore::CPreferencesStore(const std::string& domain) {
  const std::string folder = PreferencesFolder();
  if (folder.empty()) {
    Report("no configuration folder (HOME is not set); preferences are not kept");
  } else {
    mPath = folder + "/" + FileNameForDomain(domain);
  }
  Load(mPath, &mValues, "using empty preferences");
}

const PreferenceValue* CPreferencesStore::Find(const std::string& key) const {
  const auto it = mValues.find(key);
  return it == mValues.end() ? nullptr : &it->second;
}

void CPreferencesStore::Set(const std::string& key, PreferenceValue value) {
  mValues[key] = value;
  mPending[key] = std::move(value);
}

bool CPreferencesStore::Synchronize() {
  // A file that cannot be read back leaves the values held as the base, so the
  // rewrite never drops what this store already has.
  Load(mPath, &mValues, "keeping the values in memory");
  for (const auto& [key, value] : mPending) mValues[key] = value;
  if (mPending.empty()) return true;
  if (mPath.empty() || !WriteAtomically(mPath, Serialise(mValues))) return false;
  mPending.clear();
  return true;
}

}  // namespace platform

#pragma once
// Makes a locale with a decimal comma current for the whole process while the
// object lives, so tests can show that numbers are still read and written with
// a point. When no such locale is installed, one is compiled with localedef into
// a temporary folder; when that is impossible too, Active() is false and the
// test should skip.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport {

class CDecimalCommaLocale {
public:
  CDecimalCommaLocale() {
    mActive = TryInstalled() || TryCompiled();
  }
  ~CDecimalCommaLocale() { setlocale(LC_ALL, "C"); }
  CDecimalCommaLocale(const CDecimalCommaLocale&) = delete;
  CDecimalCommaLocale& operator=(const CDecimalCommaLocale&) = delete;

  bool Active() const { return mActive; }

private:
  static bool HasComma() { return std::strcmp(localeconv()->decimal_point, ",") == 0; }

  static bool TryInstalled() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
      if (setlocale(LC_ALL, name) && HasComma()) return true;
    }
    setlocale(LC_ALL, "C");
    return false;
  }

  // A folder removed when the process ends.
  struct STempFolder {
    std::string path;
    ~STempFolder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };

  // Compiled once per process, kept until the process ends.
  static bool TryCompiled() {
    static STempFolder folder;
    static const bool compiled = [] {
      char pattern[] = "/tmp/pv-locale-XXXXXX";
      if (!mkdtemp(pattern)) return false;
      folder.path = pattern;
      const std::string command = "localedef -i de_DE -f UTF-8 " + folder.path + "/de_DE.UTF-8 >/dev/null 2>&1";
      return std::system(command.c_str()) == 0;
    }();
    if (!compiled) return false;
    setenv("LOCPATH", folder.path.c_str(), 1);
    if (setlocale(LC_ALL, "de_DE.UTF-8") && HasComma()) return true;
    setlocale(LC_ALL, "C");
    return false;
  }

  bool mActive = false;
};

}  // namespace testsupport

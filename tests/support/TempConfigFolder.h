#pragma once
// A fresh configuration folder for preference tests: XDG_CONFIG_HOME points at
// a new temporary folder while the object lives; the folder is removed after.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace testsupport {

class CTempConfigFolder {
public:
  CTempConfigFolder() {
    if (const char* old = getenv("XDG_CONFIG_HOME")) mPrevious = old;
    char pattern[] = "/tmp/pv-config-XXXXXX";
    if (mkdtemp(pattern)) mPath = pattern;
    setenv("XDG_CONFIG_HOME", mPath.c_str(), 1);
  }
  ~CTempConfigFolder() {
    if (mPrevious) setenv("XDG_CONFIG_HOME", mPrevious->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(mPath, ignored);
  }
  CTempConfigFolder(const CTempConfigFolder&) = delete;
  CTempConfigFolder& operator=(const CTempConfigFolder&) = delete;

  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
  std::optional<std::string> mPrevious;
};

}  // namespace testsupport

#pragma once
// A fresh temporary folder for a test, removed with everything in it when the
// object goes; files are written into it with Put.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class CTempFolder {
public:
  CTempFolder() {
    char pattern[] = "/tmp/pv-test-XXXXXX";
    if (mkdtemp(pattern)) mPath = pattern;
  }
  ~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  // The path of a name inside the folder.
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }
  // Writes the bytes to a file of that name (folders made as needed); its path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string path = *this / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

private:
  std::string mPath;
};

}  // namespace testsupport

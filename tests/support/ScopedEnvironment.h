#pragma once
// Environment variables a test sets for its own scope: each one's value from
// before is put back (or the variable removed again) when the object goes.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CScopedEnvironment {
public:
  CScopedEnvironment() = default;
  ~CScopedEnvironment() {
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
  CScopedEnvironment(const CScopedEnvironment&) = delete;
  CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

private:
  void Save(const std::string& name) {
    for (const auto& saved : mSaved) {
      if (saved.first == name) return;  // the first value is the one to restore
    }
    const char* value = getenv(name.c_str());
    mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

}  // namespace testsupport

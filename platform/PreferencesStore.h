#pragma once
// The user's preferences for one application domain: one file per domain in
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), holding
// integer, real and string values under string keys. Changes stay pending in
// memory until Synchronize, which merges them into the file on disk and
// replaces the file atomically, so a failed write leaves the old file intact.
// Tests point the store at a folder of their own through XDG_CONFIG_HOME.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

using PreferenceValue = std::variant<int64_t, double, std::string>;

class CPreferencesStore {
public:
  // Reads the domain's file. A missing file gives an empty store; an unreadable
  // or corrupt one an empty store and a message on standard error.
  explicit CPreferencesStore(const std::string& domain);

  // The value under the key, pending changes included; null when none.
  const PreferenceValue* Find(const std::string& key) const;

  // Sets a value; it reaches the file at the next Synchronize.
  void Set(const std::string& key, PreferenceValue value);

  // Rereads the file, applies the pending changes and, when there were any,
  // writes the file atomically. A file that cannot be read back or is corrupt
  // leaves the values held as they were (with a message on standard error), so
  // the rewrite keeps them. False (with a message, the changes kept pending)
  // when the file could not be written.
  bool Synchronize();

  // The file that holds the domain; empty when no configuration folder is known.
  const std::string& FilePath() const { return mPath; }

private:
  std::string mPath;
  std::map<std::string, PreferenceValue> mValues;   // as last read, pending applied
  std::map<std::string, PreferenceValue> mPending;  // not yet written
};

// The folder that holds the preference files; empty when none can be found.
std::string PreferencesFolder();

}  // namespace platform

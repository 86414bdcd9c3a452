#pragma once
// Key/value access to the user's preferences for one application domain.
// Reading never fails loudly: a closed store, a missing key or value, a value
// of another kind or one that does not fit give the default. Writes stay
// pending until Close() (or Synchronize()) writes them to disk.

#include <cstdint>
#include <memory>

namespace platform {
class CPreferencesStore;
}

class CHfcPreferences {
public:
  CHfcPreferences();
  virtual ~CHfcPreferences();
  CHfcPreferences(const CHfcPreferences&) = delete;
  CHfcPreferences& operator=(const CHfcPreferences&) = delete;

  // Opens the store of the domain (closing an open one first); false when no
  // domain is given.
  bool Open(const char* domain);
  // Synchronises and closes; nothing when closed.
  void Close();
  // Writes pending changes; false when open and the file could not be written.
  bool Synchronize();

  // The stored number when it converts exactly to a signed 32-bit integer.
  int32_t ReadInteger(const char* key, int32_t defaultValue);
  // The same for the long number type, 32 bits wide like the integer.
  int32_t ReadLong(const char* key, int32_t defaultValue);
  // `length` is the buffer's size, the terminating zero included. The stored
  // string when it fits whole; otherwise the default, cut to length - 1 bytes
  // and zero-padded. A stored value is never truncated.
  void ReadString(const char* key, char* buffer, int32_t length, const char* defaultValue);

  void WriteInteger(const char* key, int32_t value);
  void WriteLong(const char* key, int32_t value);
  void WriteString(const char* key, const char* value);

  // The stored string into the buffer; false (buffer empty) when there is none
  // or it does not fit.
  bool GetKey(const char* key, char* buffer, int32_t length);
  // Stores a string; true when written.
  bool SetKey(const char* key, const char* value);

private:
  bool ReadNumber(const char* key, int32_t* value) const;
  bool WriteNumber(const char* key, int32_t value);

  std::unique_ptr<platform::CPreferencesStore> mDomain;  // null while closed
};

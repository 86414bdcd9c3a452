/*
 * Reads and writes numbers and texts in the preferences store of one domain, held from Open to
 * Close. Integer and long calls share ReadNumber and WriteNumber, and the string calls go through
 * GetKey and SetKey. While no domain is open, reads fall back to the default and writes do
 * nothing.
 */
#include "foundation/HfcPreferences.h"

#include "platform/PreferencesStore.h"

#include <cmath>
#include <cstring>
#include <string>

CHfcPreferences::CHfcPreferences() = default;

CHfcPreferences::~CHfcPreferences() { Close(); }

bool CHfcPreferences::Open(const char* domain) {
  Close();
  // The previous domain is already closed here, so a null name leaves the object closed.
  if (!domain) return false;
  mDomain = std::make_unique<platform::CPreferencesStore>(domain);
  return true;
}

void CHfcPreferences::Close() {
  if (!mDomain) return;
  mDomain->Synchronize();  // a failure is reported on standard error
  mDomain.reset();
}

// Having no open domain counts as success, since nothing is waiting to be written.
bool CHfcPreferences::Synchronize() { return !mDomain || mDomain->Synchronize(); }

bool CHfcPreferences::ReadNumber(const char* key, int32_t* value) const {
  if (!mDomain || !key) return false;
  const platform::PreferenceValue* stored = mDomain->Find(key);
  if (!stored) return false;
  if (const int64_t* integer = std::get_if<int64_t>(stored)) {
    // Tested in 64 bits before narrowing: a stored 3000000000 is refused, and the caller gets its
    // default instead of a wrapped value.
    if (*integer < INT32_MIN || *integer > INT32_MAX) return false;
    *value = static_cast<int32_t>(*integer);
    return true;
  }
  // A stored 5.0 reads as 5, while 5.5 is refused. The range test is negated so that NaN, which
  // fails every comparison, is refused too.
  if (const double* real = std::get_if<double>(stored)) {
    // Only a whole number inside the range converts exactly.
    if (!(*real >= INT32_MIN && *real <= INT32_MAX) || std::trunc(*real) != *real) return false;
    *value = static_cast<int32_t>(*real);
    return true;
  }
  return false;
}

int32_t CHfcPreferences::ReadInteger(const char* key, int32_t defaultValue) {
  int32_t value;
  // ReadNumber leaves value unset when it fails, so it is used only on true.
  return ReadNumber(key, &value) ? value : defaultValue;
}

int32_t CHfcPreferences::ReadLong(const char* key, int32_t defaultValue) {
  return ReadInteger(key, defaultValue);
}

void CHfcPreferences::ReadString(const char* key, char* buffer, int32_t length, const char* defaultValue) {
  if (!buffer || length <= 0) return;
  // A stored text that does not fit is not cut; the default replaces it. The default itself is
  // cut: "abcdef" with length 4 gives "abc".
  if (GetKey(key, buffer, length)) return;
  // strncpy zero-pads up to length - 1 bytes; the last byte ends the text.
  strncpy(buffer, defaultValue ? defaultValue : "", static_cast<size_t>(length - 1));
  buffer[length - 1] = '\0';
}

bool CHfcPreferences::WriteNumber(const char* key, int32_t value) {
  if (!mDomain || !key) return false;
  mDomain->Set(key, int64_t{value});
  return true;
}

void CHfcPreferences::WriteInteger(const char* key, int32_t value) { WriteNumber(key, value); }

void CHfcPreferences::WriteLong(const char* key, int32_t value) { WriteNumber(key, value); }

void CHfcPreferences::WriteString(const char* key, const char* value) { SetKey(key, value); }

bool CHfcPreferences::GetKey(const char* key, char* buffer, int32_t length) {
  if (!buffer || length <= 0) return false;
  // Emptied first, so after a later failure the caller still holds a terminated string.
  buffer[0] = '\0';
  if (!mDomain || !key) return false;
  const platform::PreferenceValue* stored = mDomain->Find(key);
  // A value stored as a number gives null here and counts as not found.
  const std::string* text = stored ? std::get_if<std::string>(stored) : nullptr;
  // A text with a zero byte inside cannot be handed out whole as a C string.
  if (!text || text->size() >= static_cast<size_t>(length) || text->find('\0') != std::string::npos) {
    return false;
  }
  memcpy(buffer, text->c_str(), text->size() + 1);
  return true;
}

bool CHfcPreferences::SetKey(const char* key, const char* value) {
  if (!mDomain || !key || !value) return false;
  mDomain->Set(key, std::string(value));
  return true;
}

#include "foundation/HfcMacCompat.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

void HfcMacC2PStringCopy(unsigned char* out, const char* text) {
  if (!out) return;
  // Stopping at 255 keeps the length within its one byte: 300 characters are stored as 255. Null
  // text gives length 0.
  const size_t length = text ? strnlen(text, 255) : 0;
  out[0] = static_cast<unsigned char>(length);
  if (length) memcpy(out + 1, text, length);
}

void HfcMacP2CStringCopy(char* out, const unsigned char* counted) {
  if (!out) return;
  const size_t length = counted ? counted[0] : 0;
  if (length) memcpy(out, counted + 1, length);
  out[length] = '\0';
}

namespace {

// The canonical path of an existing file or folder.
int32_t Resolve(const char* path, char* resolved, bool* isDirectory) {
  char buffer[PATH_MAX];
  if (!realpath(path, buffer)) return kHfcFileNotFoundErr;
  struct stat info;
  if (stat(buffer, &info) != 0) return kHfcFileNotFoundErr;
  // The longest path accepted is 1023 bytes, leaving room for the zero that strcpy adds. The
  // outputs are written only past this point.
  if (strlen(buffer) >= sizeof(tagHfcFileSpec::path)) return kHfcParamErr;
  strcpy(resolved, buffer);
  if (isDirectory) *isDirectory = S_ISDIR(info.st_mode);
  return kHfcNoErr;
}

}  // namespace

int32_t FSPathMakeSpec(const char* path, tagHfcFileSpec* record, bool* isDirectory) {
  if (!record || !path) return kHfcParamErr;
  return Resolve(path, record->path, isDirectory);
}

int32_t FSSpecMakePath(const tagHfcFileSpec* record, char* path, uint32_t length) {
  if (!record || !path) return kHfcParamErr;
  char resolved[sizeof(tagHfcFileSpec::path)];
  // Resolved again because the file may have gone since the record was made.
  const int32_t status = Resolve(record->path, resolved, nullptr);
  if (status != kHfcNoErr) return status;
  if (strlen(resolved) >= length) return kHfcParamErr;
  strcpy(path, resolved);
  return kHfcNoErr;
}

void* HfcGetResource(uint32_t /*type*/, int16_t /*id*/) { return nullptr; }

void HfcLockResource(void* /*handle*/) {}

void HfcUnlockResource(void* /*handle*/) {}

#pragma once
// The classic helpers the framework keeps for older code: length-prefixed
// strings, file records made from paths, and classic resources. Nothing in
// the editor uses the file records or resources.

#include <cstdint>

// Length-prefixed string: a length byte, then up to 255 bytes.
typedef unsigned char HfcPString[256];

// Zero-terminated text to a length-prefixed string, cut to 255 bytes.
void HfcMacC2PStringCopy(unsigned char* out, const char* text);
// Length-prefixed string to zero-terminated text (out holds 256 bytes).
void HfcMacP2CStringCopy(char* out, const unsigned char* counted);

// The file record: an absolute path to an existing file or folder.
struct tagHfcFileSpec {
  char path[1024];
};

enum : int32_t {
  kHfcNoErr = 0,
  kHfcFileNotFoundErr = -43,
  kHfcParamErr = -50,
};

// Makes the record of an existing file or folder; isDirectory (optional)
// receives whether it is a folder. kHfcParamErr when no record or path is given
// or the path is too long, kHfcFileNotFoundErr when nothing is there.
int32_t FSPathMakeSpec(const char* path, tagHfcFileSpec* record, bool* isDirectory);
// The record's path into the buffer; kHfcParamErr when no record is given or
// the buffer is too small, kHfcFileNotFoundErr when the file is gone.
int32_t FSSpecMakePath(const tagHfcFileSpec* record, char* path, uint32_t length);

// Classic resources do not exist here: no resource is ever found, and locking
// or unlocking a handle does nothing.
void* HfcGetResource(uint32_t type, int16_t id);
void HfcLockResource(void* handle);
void HfcUnlockResource(void* handle);

#pragma once
// The MD5 message digest (RFC 1321).

#include <cstdint>

// The 16-byte digest of `length` bytes. With a non-null initialState the
// chaining values A, B, C, D start from its 16 bytes (four 32-bit words in host
// order) instead of the standard values.
void HfcMd5Calc(const void* data, uint32_t length, uint8_t* digest, const void* initialState);

// HfcMd5Calc over the text without its terminating zero.
void HfcMd5CalcFromCString(const char* text, uint8_t* digest, const void* initialState);

// The digest as 32 lowercase hexadecimal digits and a terminating zero (33 bytes).
void HfcMd5ToCString(const uint8_t* digest, char* text);

#pragma once
// The framework's small system services: the millisecond clock, temporary file
// names, processor queries, the primary network hardware address and the debug
// output hooks.

#include <cstdint>

// Milliseconds from the low 32 bits of the system's microsecond count, so the
// value runs from 0 to 4,294,967 and wraps to 0 about every 71.6 minutes.
// For short intervals only; any thread may call it.
uint32_t HfcGetSystemTimeMs();

// "/tmp/" into the buffer when it holds at least 6 bytes, else false.
bool HfcGetTempDirectory(char* buffer, int32_t length);

// "/tmp/" + prefix + "_" + HfcGetSystemTimeMs() as 8 lowercase hex digits +
// the optional suffix; false when prefix or buffer is missing or it does not fit.
bool HfcCreateTempFileName(const char* prefix, char* buffer, int32_t size, const char* suffix);

int32_t HfcGetCpuType();     // always 1
uint32_t HfcGetCpuSupport();  // the constant feature mask 0x4D

// Non-zero when the processor has the 128-bit vector unit (SSE2 on x86).
int32_t HfcMacIsAltiVecAvailable();

// The hardware address of the primary network interface (the interface of the
// default route, else the first one that is not loopback) into 6 bytes, which
// are zero-filled first; true on success.
bool MacGetPrimaryMacAddress(uint8_t* address);

// The framework's debug prints go here and produce nothing.
void HfcDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the text and a line end to standard output.
void HfcDebugStr(const char* text);

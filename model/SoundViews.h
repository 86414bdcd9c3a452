#pragma once
// The views behind ISound, IBank and IBankList: slices of memory that the owner
// keeps (the memory image, preset data), held as values in vectors. Pointers
// from GetAt stay valid until the same bank or list is appended to; owners
// append only while they are built.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ISound.h"

class CSoundImpl : public Z52407::ISound {
public:
  void Init(void* data, uint32_t size);

  // The longest prefix of printable bytes (0x20-0x7F), at most 24 and never
  // past the record.
  std::string GetName() const override;
  uint32_t RawSize() const override { return mSize; }
  uint32_t RawGet(void* dst, uint32_t offset, uint32_t n) const override;
  uint32_t RawPut(const void* src, uint32_t offset, uint32_t n) override;

private:
  uint8_t* mData = nullptr;
  uint32_t mSize = 0;
};

class CBankImpl : public Z52407::IBank, public std::vector<CSoundImpl> {
public:
  // Sets the name (null counts as empty), then AddSounds.
  uint32_t Init(const char* name, uint32_t count, void* data, uint32_t bytes);
  // Appends count sounds of bytes / count bytes each, back to back from data;
  // answers the size of one (0 when count is 0).
  uint32_t AddSounds(uint32_t count, void* data, uint32_t bytes);

  std::string GetName() const override { return mName; }
  uint32_t GetCount() const override { return static_cast<uint32_t>(size()); }
  Z52407::ISound* GetAt(uint32_t index) override;

private:
  std::string mName;
};

class CBankListImpl : public Z52407::IBankList, public std::vector<CBankImpl> {
public:
  // Appends count banks of bytes / count bytes each, back to back from data,
  // each holding soundsPerBank sounds. names is a run of NUL-terminated
  // strings, one per new bank. Answers the byte count of one bank.
  uint32_t AddBanks(uint32_t count, uint32_t soundsPerBank, const char* names, void* data,
                    uint32_t bytes);

  uint32_t GetCount() const override { return static_cast<uint32_t>(size()); }
  Z52407::IBank* GetAt(uint32_t index) override;
};

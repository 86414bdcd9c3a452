#pragma once
// Views of stored sounds: one record, a named bank of records, the banks of one
// kind. The views point into memory their owner keeps; they never copy records.

#include <cstdint>
#include <string>

namespace Z52407 {

class ISound {
public:
  virtual ~ISound() = default;
  virtual std::string GetName() const = 0;
  virtual uint32_t RawSize() const = 0;
  // Copies min(n, size - offset) bytes; 0 when offset is at or past the end.
  virtual uint32_t RawGet(void* dst, uint32_t offset, uint32_t n) const = 0;
  virtual uint32_t RawPut(const void* src, uint32_t offset, uint32_t n) = 0;
};

class IBank {
public:
  virtual ~IBank() = default;
  virtual std::string GetName() const = 0;
  virtual uint32_t GetCount() const = 0;
  // Null when index >= count.
  virtual ISound* GetAt(uint32_t index) = 0;
};

class IBankList {
public:
  virtual ~IBankList() = default;
  virtual uint32_t GetCount() const = 0;
  // Null when index >= count.
  virtual IBank* GetAt(uint32_t index) = 0;
};

}  // namespace Z52407

#pragma once
// Readers and writers of one value inside a record of instrument data.
//
// An accessor holds only the description of a field (its bits and, for a few
// kinds, a constant); the record and the field's byte offset come with every
// call, so one accessor serves every descriptor with the same storage rule.

#include <cstdint>
#include <string>

class IAccessor {
 public:
  virtual ~IAccessor() = default;
};

// An integer field. Raw values are the instrument's own codes (what a
// parameter-change message carries); editor values are what converters show,
// which differ from raw values only for enumerations (list position vs code).
// Every write returns the value read back, so the caller learns what was stored.
class IAccessorI : public IAccessor {
 public:
  virtual int32_t GetRaw(const void* data, uint32_t offset) const = 0;
  virtual int32_t PutRaw(void* data, uint32_t offset, int32_t value) const = 0;
  virtual int32_t Get(const void* data, uint32_t offset) const { return GetRaw(data, offset); }
  virtual int32_t Put(void* data, uint32_t offset, int32_t value) const {
    return PutRaw(data, offset, value);
  }
};

// A fixed-length text field.
class IAccessorS : public IAccessor {
 public:
  virtual std::string Get(const void* data, uint32_t offset) const = 0;
  virtual std::string Put(void* data, uint32_t offset, const char* text) const = 0;
};

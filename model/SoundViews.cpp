/*
 * Carves a caller's memory block into banks and sounds without copying it. AddBanks gives each
 * bank an equal slice, and the bank's Init passes that slice to AddSounds, which hands every sound
 * its pointer and size. Raw writes through a sound therefore land directly in the caller's block,
 * which must outlive the views.
 */
#include "model/SoundViews.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMaxNameLength = 24;

// The bytes of a record that lie at and after offset, at most n of them.
uint32_t ClampedCount(uint32_t size, uint32_t offset, uint32_t n) {
  // The first test keeps size - offset from wrapping below zero. With size 100, offset 90 and n 20
  // the answer is 10.
  return offset >= size ? 0 : std::min(n, size - offset);
}

}  // namespace

void CSoundImpl::Init(void* data, uint32_t size) {
  mData = static_cast<uint8_t*>(data);
  mSize = size;
}

std::string CSoundImpl::GetName() const {
  const uint32_t limit = std::min(kMaxNameLength, mSize);
  uint32_t length = 0;
  // A sound that was never initialised has size 0, so the loop ends before it reads the null
  // pointer.
  while (length < limit && mData[length] >= 0x20 && mData[length] <= 0x7F) {
    ++length;
  }
  return length == 0 ? std::string() : std::string(reinterpret_cast<const char*>(mData), length);
}

uint32_t CSoundImpl::RawGet(void* dst, uint32_t offset, uint32_t n) const {
  const uint32_t count = ClampedCount(mSize, offset, n);
  if (count != 0) {
    std::memcpy(dst, mData + offset, count);
  }
  return count;
}

uint32_t CSoundImpl::RawPut(const void* src, uint32_t offset, uint32_t n) {
  const uint32_t count = ClampedCount(mSize, offset, n);
  if (count != 0) {
    std::memcpy(mData + offset, src, count);
  }
  return count;
}

uint32_t CBankImpl::Init(const char* name, uint32_t count, void* data, uint32_t bytes) {
  mName = name ? name : "";
  return AddSounds(count, data, bytes);
}

uint32_t CBankImpl::AddSounds(uint32_t count, void* data, uint32_t bytes) {
  if (count == 0) {
    return 0;
  }
  // The division drops any remainder: 100 bytes for 3 sounds gives 33 each, and the last byte
  // belongs to none.
  const uint32_t each = bytes / count;
  uint8_t* at = static_cast<uint8_t*>(data);
  reserve(size() + count);
  for (uint32_t i = 0; i < count; ++i, at += each) {
    emplace_back().Init(at, each);
  }
  return each;
}

Z52407::ISound* CBankImpl::GetAt(uint32_t index) {
  return index < size() ? &(*this)[index] : nullptr;
}

uint32_t CBankListImpl::AddBanks(uint32_t count, uint32_t soundsPerBank, const char* names,
                                 void* data, uint32_t bytes) {
  if (count == 0) {
    return 0;
  }
  const uint32_t each = bytes / count;
  uint8_t* at = static_cast<uint8_t*>(data);
  const char* name = names;
  reserve(size() + count);
  for (uint32_t i = 0; i < count; ++i, at += each) {
    emplace_back().Init(name, soundsPerBank, at, each);
    // Steps over the terminator to the next bank's name. Null names leave every new bank with an
    // empty name.
    if (name) {
      name += std::strlen(name) + 1;
    }
  }
  return each;
}

Z52407::IBank* CBankListImpl::GetAt(uint32_t index) {
  return index < size() ? &(*this)[index] : nullptr;
}

#pragma once
// The list of sub-sections a sound section returns from GetTrack (the timbres
// of a combination, the tracks of a multi). The sub-sections are held by value
// in the list itself; the owning section initialises each one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ISection.h"
#include "model/ISectionList.h"

template <class T>
class CSectionListImplBaseT : public Z52407::ISectionList, public std::vector<T> {
public:
  // count default-constructed sub-sections (sections cannot be copied or moved).
  explicit CSectionListImplBaseT(size_t count = 0) : std::vector<T>(count) {}

  uint32_t GetCount() const override { return static_cast<uint32_t>(this->size()); }

  Z52407::ISection* GetAt(uint32_t index) override {
    return index < this->size() ? static_cast<Z52407::ISection*>(&(*this)[index]) : nullptr;
  }
};

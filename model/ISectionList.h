#pragma once
// A list of sub-sections: the 16 timbres of a combination, the 16 tracks of a multi.

#include <cstdint>

namespace Z52407 {

class ISection;

class ISectionList {
public:
  virtual ~ISectionList() = default;
  virtual uint32_t GetCount() const = 0;
  // Null when index is not below the count.
  virtual ISection* GetAt(uint32_t index) = 0;
};

}  // namespace Z52407

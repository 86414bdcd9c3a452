#pragma once
// A timbre's or track's filter of the controllers it receives. The timbre
// sections implement it; the realtime-control section asks it before it moves
// a timbre's volume, pan or sends for a received controller.

#include <cstdint>

namespace Z52407 {

class IControlChangeFilter {
public:
  virtual ~IControlChangeFilter() = default;
  // Whether the timbre takes controller 0-127.
  virtual bool IsEnableControlChange(int32_t controller) const = 0;
};

}  // namespace Z52407

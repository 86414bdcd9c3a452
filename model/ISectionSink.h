#pragma once
// The observer of a section. Always called on the main thread, in the order the
// sinks joined, while the section holds its sink-list lock.

#include <cstdint>

namespace Z52407 {

class ISection;

class ISectionSink {
public:
  virtual ~ISectionSink() = default;
  // The whole record or its layout changed: read every bound value again.
  virtual void OnSectionReinitialized(ISection* section) = 0;
  // A parameter's descriptor (state, range, value list) changed.
  virtual void OnSectionParamPropsChanged(ISection* section, int32_t id) = 0;
  virtual void OnSectionParamChanged(ISection* section, int32_t id) = 0;
};

}  // namespace Z52407

#pragma once
// The uniform interface of every block of instrument data: its parameters, their
// descriptors and values (as integers or as two-part text), the raw bytes of
// its record, and the observers told of changes.
//
// Ids are the table ids plus the section's id base; -1 is no parameter. Puts
// take the flags of SectionTypes.h and the origin of the change.

#include <cstdint>
#include <string>

#include "model/SParamDesc.h"
#include "model/SectionTypes.h"

namespace Z52407 {

class ISectionSink;

class ISection {
public:
  virtual ~ISection() = default;

  // False for null or for a sink already present.
  virtual bool AdviseSink(ISectionSink* sink) = 0;
  // False for null or for a sink not present.
  virtual bool UnadviseSink(ISectionSink* sink) = 0;

  // Table entries, layout entries included.
  virtual uint32_t GetParamCount() const = 0;
  // -1 for a layout entry or an index out of range.
  virtual int32_t GetParamIDByIndex(uint32_t index) const = 0;
  // -1 when the section has no such parameter.
  virtual int32_t GetIndexByParamID(int32_t id) const = 0;
  // The descriptor as it applies now; false when out of range.
  virtual bool GetParamDescByIndex(uint32_t index, SParamDesc* desc) const = 0;
  virtual bool GetParamDesc(int32_t id, SParamDesc* desc) const = 0;

  // The current value clamped to the range; 0 for an unknown id or a layout entry.
  virtual int32_t GetParamI(int32_t id) const = 0;
  // The stored value without the section's own descriptor adjustments and
  // without clamping, for use while a descriptor is being prepared.
  virtual int32_t GetParamI_AvoidToCallISectionsPrepareParamDesc(int32_t id) const = 0;
  // PutParamIEx(id, value, kPutDefault, eChgSourceEditor).
  virtual int32_t PutParamI(int32_t id, int32_t value) = 0;
  // The value as stored (read back); 0 when refused.
  virtual int32_t PutParamIEx(int32_t id, int32_t value, uint32_t flags, eChgSource source) = 0;

  // The two-part text of the current value; two NULs for an unknown id.
  virtual std::string GetParamS(int32_t id) const = 0;
  // PutParamSEx(id, text, kPutDefault, eChgSourceEditor).
  virtual std::string PutParamS(int32_t id, const char* text) = 0;
  // The stored value as text; two NULs when refused.
  virtual std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                                  eChgSource source) = 0;

  virtual uint32_t RawSize() const = 0;
  // Copies record bytes out, clamped to the record; returns the count.
  virtual uint32_t RawGet(void* dst, uint32_t offset, uint32_t size) const = 0;
  // Copies bytes in, clamped to the record, and reinitialises the section.
  virtual uint32_t RawPut(const void* src, uint32_t offset, uint32_t size) = 0;

  // The oscillator mode of the sound shown; sound sections answer their own.
  virtual int32_t GetOSCMode() const { return 0; }
};

}  // namespace Z52407

#pragma once
// Shares one accessor per distinct storage description for the life of the
// process. Tables are completed on the main thread and on the MIDI receive
// thread, so lookup and insertion are serialised.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/Accessor.h"
#include "model/SParamDesc.h"

class CAccessorPool {
 public:
  CAccessorPool();
  ~CAccessorPool();
  CAccessorPool(const CAccessorPool&) = delete;
  CAccessorPool& operator=(const CAccessorPool&) = delete;

  // The accessor of the description, made on first request; null where the
  // value kind has no stored value or the ATYPE no accessor. An IAccessorI for
  // PTYPE 5 to 10, an IAccessorS for PTYPE 4. `format` (the model's variant)
  // gives the stored codes of enumerations (PTYPE 6 to 8).
  IAccessor* Get(uint8_t modelId, PTYPE ptype, ATYPE atype, uint32_t firstBit, uint32_t lastBit,
                 const char* format);

 private:
  std::mutex mLock;
  // Key: model id, PTYPE, ATYPE, first bit, last bit, then an enumeration's codes.
  std::map<std::vector<int32_t>, std::unique_ptr<IAccessor>> mAccessors;
};

#pragma once
// Shares one converter per (model id, value kind, range, format text) for the
// life of the process. Tables are completed on the main thread and on the MIDI
// receive thread, so lookup and insertion are serialised.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "model/SParamDesc.h"
#include "model/StringConverter.h"

class CStringConverterPool {
 public:
  struct SCDESC {
    uint8_t modelId;
    uint8_t ptype;
    int32_t min;
    int32_t max;
    const char* format;
    // "modelId,ptype,min,max," followed by the format text.
    std::string tostring() const;
  };

  CStringConverterPool();
  ~CStringConverterPool();
  CStringConverterPool(const CStringConverterPool&) = delete;
  CStringConverterPool& operator=(const CStringConverterPool&) = delete;

  // The converter of the value kind: text for PTYPE 4, continuous for 5, 9 and
  // 10, enumeration for 6 to 8; null for layout entries and unknown kinds.
  IStringConverter* Get(uint8_t modelId, PTYPE ptype, int32_t min, int32_t max, const char* format);

 private:
  std::mutex mLock;
  std::map<std::string, std::unique_ptr<IStringConverter>> mConverters;
};

// What is wrong with a format text for a value kind and range, empty when
// nothing is: a printed line whose printf text uses a conversion the language
// does not have or more conversions than the line has expressions. Such a
// converter still works, showing the values of the faulty line as plain numbers.
std::string ValueFormatFault(PTYPE ptype, int32_t min, int32_t max, const char* format);

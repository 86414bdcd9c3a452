/*
 * Chooses a converter class by value kind and keeps each converter in a map keyed by the text of
 * its arguments. Equal arguments give back the same object, which the map owns, so callers must
 * not delete it. The format check at the end builds its own temporary converter and leaves the map
 * and its lock alone.
 */
#include "model/ConverterPool.h"

#include <string>

#include "model/StringConverters.h"

namespace {

bool Continuous(PTYPE ptype) { return ptype == 5 || ptype == 9 || ptype == 10; }
bool Enumerated(PTYPE ptype) { return ptype >= 6 && ptype <= 8; }

}  // namespace

std::string CStringConverterPool::SCDESC::tostring() const {
  // Every completed row asks for its key: built without a formatted print.
  std::string key;
  for (const int32_t field : {int32_t{modelId}, int32_t{ptype}, min, max}) {
    key += std::to_string(field);
    key += ',';
  }
  // The format goes last, so its own commas cannot blur the numbers: 1, 5, 0, 127 and "%d" give
  // "1,5,0,127,%d". Null and empty formats share a key.
  return key + (format ? format : "");
}

CStringConverterPool::CStringConverterPool() = default;
CStringConverterPool::~CStringConverterPool() = default;

IStringConverter* CStringConverterPool::Get(uint8_t modelId, PTYPE ptype, int32_t min, int32_t max,
                                            const char* format) {
  // Past this test the kind is 4 to 10, so the narrowing cast below loses nothing and the final
  // else means 6 to 8.
  if (ptype != 4 && !Continuous(ptype) && !Enumerated(ptype)) return nullptr;
  const std::string key =
      SCDESC{modelId, static_cast<uint8_t>(ptype), min, max, format}.tostring();

  std::lock_guard<std::mutex> hold(mLock);
  auto found = mConverters.find(key);
  if (found != mConverters.end()) return found->second.get();
  std::unique_ptr<IStringConverter> made;
  if (ptype == 4)
    made = std::make_unique<CStringConverterStr>();
  else if (Continuous(ptype))
    made = std::make_unique<CStringConverterCont>(min, max, format);
  else
    made = std::make_unique<CStringConverterEnum>(format);
  // Taken before the move, which leaves made null.
  IStringConverter* result = made.get();
  mConverters.emplace(key, std::move(made));
  return result;
}

std::string ValueFormatFault(PTYPE ptype, int32_t min, int32_t max, const char* format) {
  if (!Continuous(ptype)) return std::string();
  return CStringConverterCont(min, max, format).Fault();
}

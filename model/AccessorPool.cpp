/*
 * Finds or builds the accessor for a storage description and hands out a plain pointer to it. Text
 * kinds come from a fixed set of static objects, while integer kinds go through a locked map whose
 * key holds what the built accessor depends on. Enumerations wrap the same storage class that the
 * plain kinds use and add their list of codes. Callers don't own the result: integer accessors
 * live as long as the pool.
 */
#include "model/AccessorPool.h"

#include <type_traits>

#include "foundation/mathutl.h"
#include "model/Accessors.h"

namespace {

// Calls make with the class of every ATYPE that also exists as an enumeration.
template <class Make>
std::unique_ptr<IAccessorI> ForMappableAtype(ATYPE atype, Make make) {
  // The tag passed to make carries only a class, so one switch serves both the plain and the
  // mapped build.
  switch (atype) {
    case 2: return make(std::type_identity<CAccessorUBF8>{});
    case 3: return make(std::type_identity<CAccessorUBF8SF2>{});
    case 4: return make(std::type_identity<CAccessorUBF8DP>{});
    case 5: return make(std::type_identity<CAccessorUBF8DM>{});
    case 6: return make(std::type_identity<CAccessorCMBSTS>{});
    case 7: return make(std::type_identity<CAccessorSBF8>{});
    case 8: return make(std::type_identity<CAccessorSBF8C64>{});
    case 9: return make(std::type_identity<CAccessorSBF8C2>{});
    case 10: return make(std::type_identity<CAccessorUBF8FXBUS1>{});
    case 11: return make(std::type_identity<CAccessorUBF8FXBUS2>{});
    case 12: return make(std::type_identity<CAccessorUBF8FXBUS3>{});
    case 13: return make(std::type_identity<CAccessorUBF8FOOTSW>{});
    case 14: return make(std::type_identity<CAccessorUBF8FOOTPEDAL>{});
    case 15: return make(std::type_identity<CAccessorUBF8MFX1TYPE>{});
    case 16: return make(std::type_identity<CAccessorUBF8MFX2TYPE>{});
    case 17: return make(std::type_identity<CAcccessorU16SampleNumWithDKIT>{});
    case 18: return make(std::type_identity<CAccessorUBF16B>{});
    case 19: return make(std::type_identity<CAccessorSBF16B>{});
    case 21: return make(std::type_identity<CAccessorUBF32B>{});
    case 22: return make(std::type_identity<CAccessorUBF32BSF4>{});
    case 23: return make(std::type_identity<CAccessorSBF32B>{});
    case 25: return make(std::type_identity<CAccessorUBF16L>{});
    case 26: return make(std::type_identity<CAccessorSBF16L>{});
    case 27: return make(std::type_identity<CAccessorUBF24L>{});
    case 28: return make(std::type_identity<CAccessorSBF24L>{});
    default: return nullptr;
  }
}

IAccessorS* StringAccessor(ATYPE atype) {
  static CAccessorStr<16> str16;
  static CAccessorStr<24> str24;
  static CAccessorStrVZ<32> strVZ32;
  static CAccessorStrV<256> strV256;
  switch (atype) {
    case 1: return &str16;
    case 31: return &str24;
    case 32: return &strVZ32;
    case 33: return &strV256;
    default: return nullptr;
  }
}

}  // namespace

CAccessorPool::CAccessorPool() = default;
CAccessorPool::~CAccessorPool() = default;

IAccessor* CAccessorPool::Get(uint8_t modelId, PTYPE ptype, ATYPE atype, uint32_t firstBit,
                              uint32_t lastBit, const char* format) {
  // Text accessors take no bit range and need no lock, since function-local statics are
  // initialised once even when threads race.
  if (ptype == 4) return StringAccessor(atype);
  const bool plain = ptype == 5 || ptype == 9 || ptype == 10;
  const bool mapped = ptype == 6 || ptype == 7 || ptype == 8;
  if (!plain && !mapped) return nullptr;

  std::vector<int32_t> key{modelId, ptype, atype, static_cast<int32_t>(firstBit),
                           static_cast<int32_t>(lastBit)};
  std::vector<int> codes;
  if (mapped) {
    // The key takes the parsed codes and not the text, so formats that yield the same codes share
    // an accessor. Parsing happens before the lock to keep the hold short.
    mathutl::breakenumstring(format, &codes, nullptr, nullptr);
    key.insert(key.end(), codes.begin(), codes.end());
  }

  // Held from the search to the insertion, so two threads asking for the same new key can't both
  // build it.
  std::lock_guard<std::mutex> hold(mLock);
  auto found = mAccessors.find(key);
  if (found != mAccessors.end()) return found->second.get();

  std::unique_ptr<IAccessorI> made;
  if (mapped) {
    made = ForMappableAtype(atype, [&](auto type) -> std::unique_ptr<IAccessorI> {
      using X = typename decltype(type)::type;
      return std::make_unique<CAccessorMapped<X>>(modelId, firstBit, lastBit, codes);
    });
  } else if (atype == 20) {
    // ATYPE 20 and 24 are built only here, for plain kinds; as enumerations they match no case in
    // ForMappableAtype and give null.
    made = std::make_unique<CAccessorUBF24B>(modelId, firstBit, lastBit);
  } else if (atype == 24) {
    made = std::make_unique<CAccessorBNKPGM>(modelId, firstBit, lastBit);
  } else {
    made = ForMappableAtype(atype, [&](auto type) -> std::unique_ptr<IAccessorI> {
      using X = typename decltype(type)::type;
      return std::make_unique<X>(modelId, firstBit, lastBit);
    });
  }
  // A failed request leaves no entry in the map.
  if (!made) return nullptr;
  // Taken before the move empties made. The object itself stays where it is on the heap, so the
  // pointer survives later insertions.
  IAccessor* result = made.get();
  mAccessors.emplace(std::move(key), std::move(made));
  return result;
}

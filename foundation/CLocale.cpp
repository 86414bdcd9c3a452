#include "foundation/CLocale.h"

#include <cstdlib>

locale_t HfcCLocale() {
  // Created once and kept for the life of the process; "C" always exists.
  static const locale_t cLocale = [] {
    locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) std::abort();
    return loc;
  }();
  return cLocale;
}

CHfcCLocaleScope::CHfcCLocaleScope() : mPrevious(uselocale(HfcCLocale())) {}

CHfcCLocaleScope::~CHfcCLocaleScope() { uselocale(mPrevious); }

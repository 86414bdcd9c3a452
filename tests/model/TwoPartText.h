#pragma once
// The texts converters and sections give for a value: a long and a short
// form, each ended by a zero byte.

#include <string>

namespace twopart {

inline std::string TwoPart(const std::string& longText, const std::string& shortText) {
  return longText + '\0' + shortText + '\0';
}

// The same text as both forms.
inline std::string Both(const std::string& text) { return TwoPart(text, text); }

}  // namespace twopart

#pragma once
// Whether a run's output holds a piece of text.

#include <string>

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

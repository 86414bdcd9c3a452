#pragma once
// A number as the user reads it in every message of the program and of the
// plug-in: decimal digits with a comma between groups of three ("2,170,002",
// "-1,137"), whatever the sentence and whoever writes it.

#include <cstdint>
#include <string>

namespace platform {

std::string GroupedDigits(int64_t value);

}  // namespace platform

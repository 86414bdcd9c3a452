#pragma once
// What the simulated instrument received, as short readable steps: "Mode 2",
// "PC 5", "Dump 15 1" (type and bank of a dump), "Req 17 2", "Cur 0",
// "ReqCur 1", "Store 2", "State?", "CC122 0". Bank selects, All Sound Off and
// the messages of the connection search are left out; the many messages of
// one song set become one "Songs", the requests of all songs one "Songs?".

#include <cstdint>
#include <string>
#include <vector>

#include "midilink/SysExMessages.h"

inline std::vector<std::string> InstrumentTrace(const std::vector<std::vector<uint8_t>>& messages) {
  using namespace Z52407;
  std::vector<std::string> out;
  for (const auto& m : messages) {
    if (m.empty()) continue;
    std::string step;
    const uint8_t status = m[0];
    if ((status & 0xF0) == 0xC0 && m.size() >= 2) {
      step = "PC " + std::to_string(m[1]);
    } else if (status == 0xF3 && m.size() >= 2) {
      step = "SS " + std::to_string(m[1]);
    } else if ((status & 0xF0) == 0xB0 && m.size() >= 3) {
      if (m[1] == 0 || m[1] == 32 || m[1] == 120) continue;
      step = "CC" + std::to_string(m[1]) + " " + std::to_string(m[2]);
    } else if (status == 0xF0 && m.size() > 7 && m[1] == 0x42) {
      const uint8_t function = m[6];
      const std::string type = std::to_string(m[7]);
      switch (function) {
        case kSXModeAndStateRequest: step = "State?"; break;
        case kSXModeChange: step = "Mode " + type; break;
        case kSXDumpRequest:
          if (m[7] == kDumpSongTimbre || m[7] == kDumpSongControl || m[7] == kDumpSongEvent) {
            step = "Songs?";
            break;
          }
          step = "Req " + type + (m.size() > 9 && m[7] != kDumpGlobal && m[7] != kDumpArpPatternAll
                                      ? " " + std::to_string(m[8]) : "");
          break;
        case kSXDump:
          if (m[7] == kDumpSongTimbre || m[7] == kDumpSongControl || m[7] == kDumpSongEvent) {
            step = "Songs";
          } else {
            step = "Dump " + type + (m[7] != kDumpGlobal && m[7] != kDumpArpPatternAll
                                         ? " " + std::to_string(m[8]) : "");
          }
          break;
        case kSXCurDumpRequest: step = "ReqCur " + type; break;
        case kSXCurDump: step = "Cur " + type; break;
        case kSXStoreRequest: step = "Store " + type; break;
        case kSXWriteRequest: step = "Write " + type; break;
        default: continue;  // the SysEx filter and anything of the search
      }
    } else {
      continue;
    }
    if ((step == "Songs" || step == "Songs?") && !out.empty() && out.back() == step) continue;
    out.push_back(step);
  }
  return out;
}

// The steps from the first one equal to first on.
inline std::vector<std::string> From(const std::vector<std::string>& trace, const std::string& first) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (trace[i] == first) return std::vector<std::string>(trace.begin() + static_cast<long>(i), trace.end());
  return {};
}

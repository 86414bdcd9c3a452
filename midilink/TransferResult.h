#pragma once
// The result codes of the MIDI link's operations. The instrument's own result
// statuses arrive as 0xC00000xx (kResultStatusBase | status).

#include <cstdint>

constexpr int32_t kResultOK = 0;
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80000001);
constexpr int32_t kResultCancelled = static_cast<int32_t>(0x80000002);
constexpr int32_t kResultBusy = static_cast<int32_t>(0x80000003);
constexpr int32_t kResultTimeout = static_cast<int32_t>(0x80000004);
constexpr int32_t kResultQueueFull = static_cast<int32_t>(0x80000005);
constexpr int32_t kResultStatusBase = static_cast<int32_t>(0xC0000000);

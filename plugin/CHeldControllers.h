#pragma once
// The last value of each controller, channel pressure and pitch bend of the
// sixteen channels, kept where a queue had no room for it. A later value of
// the same controller replaces the one held, so a full queue costs the values
// in between and never the last one.
//
// A fixed table of atomics: holding and releasing never allocate, lock or
// enter the kernel, and one thread may hold while another releases.

#include <atomic>
#include <cstdint>

class CHeldControllers {
public:
  // Control change, channel pressure and pitch bend are held here.
  static bool Holds(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xB0 || kind == 0xD0 || kind == 0xE0;
  }

  // True while a value of this message's controller is held.
  bool IsHeld(uint8_t status, uint8_t data1) const {
    return (mSlots[Slot(status, data1)].load(std::memory_order_acquire) & kHeld) != 0;
  }

  // True while any value may be held.
  bool Any() const { return mAny.load(std::memory_order_acquire); }

  // Keeps the message's value; true when it replaced a value held before.
  bool Hold(uint8_t status, uint8_t data1, uint8_t data2) {
    const uint16_t value = Value(status, data1, data2);
    const bool replaced = (mSlots[Slot(status, data1)].exchange(kHeld | value, std::memory_order_acq_rel) & kHeld) != 0;
    mAny.store(true, std::memory_order_release);
    return replaced;
  }

  // Hands every held message to send(status, data1, data2), which answers
  // whether it took it. A refused value stays held unless a newer one came
  // meanwhile; returns how many refused values a newer one replaced.
  template <class Send>
  uint32_t Release(Send&& send) {
    if (!mAny.exchange(false, std::memory_order_acq_rel)) return 0;
    uint32_t replaced = 0;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
      const uint16_t held = mSlots[slot].exchange(0, std::memory_order_acq_rel);
      if ((held & kHeld) == 0) continue;
      const uint8_t channel = static_cast<uint8_t>(slot / kPerChannel);
      const int32_t controller = slot % kPerChannel;
      uint8_t status = 0xB0, data1 = static_cast<uint8_t>(controller), data2 = held & 0x7F;
      if (controller == kPressure) {
        status = 0xD0, data1 = held & 0x7F, data2 = 0;
      } else if (controller == kBend) {
        status = 0xE0, data1 = held & 0x7F, data2 = (held >> 7) & 0x7F;
      }
      if (send(static_cast<uint8_t>(status | channel), data1, data2)) continue;
      uint16_t empty = 0;
      if (!mSlots[slot].compare_exchange_strong(empty, held, std::memory_order_acq_rel)) ++replaced;
      mAny.store(true, std::memory_order_release);
    }
    return replaced;
  }

private:
  static constexpr int32_t kPressure = 128;
  static constexpr int32_t kBend = 129;
  static constexpr int32_t kPerChannel = 130;
  static constexpr int32_t kSlots = 16 * kPerChannel;
  static constexpr uint16_t kHeld = 0x8000;

  static int32_t Slot(uint8_t status, uint8_t data1) {
    const int32_t channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0xD0: return channel * kPerChannel + kPressure;
      case 0xE0: return channel * kPerChannel + kBend;
      default: return channel * kPerChannel + (data1 & 0x7F);
    }
  }
  // Pitch bend keeps both bytes; the others one.
  static uint16_t Value(uint8_t status, uint8_t data1, uint8_t data2) {
    switch (status & 0xF0) {
      case 0xD0: return data1 & 0x7F;
      case 0xE0: return static_cast<uint16_t>((data1 & 0x7F) | (data2 & 0x7F) << 7);
      default: return data2 & 0x7F;
    }
  }

  std::atomic<uint16_t> mSlots[kSlots]{};
  std::atomic<bool> mAny{false};
};

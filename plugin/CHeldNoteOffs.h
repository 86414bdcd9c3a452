#pragma once
// Note-offs the instrument's link refused (it takes nothing while it
// transfers), kept until it takes messages again: a lost note-off would leave
// the note sounding. One slot per channel and note, keeping the message as it
// came: a note-off with its velocity, or a note-on of velocity 0.
//
// One thread only (the router's worker). A fixed table, so holding and
// releasing never allocate.

#include <cstdint>

class CHeldNoteOffs {
public:
  static bool IsNoteOff(uint8_t status, uint8_t velocity) {
    const uint8_t kind = status & 0xF0;
    return kind == 0x80 || (kind == 0x90 && velocity == 0);
  }

  CHeldNoteOffs() {
    for (auto& channel : mSlots) {
      for (uint8_t& slot : channel) slot = kEmpty;
    }
  }

  bool Any() const { return mCount > 0; }

  // Keeps a note-off; a later one of the same note replaces it, since one
  // ends the note as well as two.
  void Hold(uint8_t status, uint8_t note, uint8_t velocity) {
    uint8_t& slot = mSlots[status & 0x0F][note & 0x7F];
    if (slot == kEmpty) ++mCount;
    slot = (status & 0xF0) == 0x90 ? kNoteOnZero : static_cast<uint8_t>(velocity & 0x7F);
  }

  // Hands the held note-offs, by channel and note, to send(status, note,
  // velocity), which answers whether it took it. The first refused one stops
  // the release and it and those after it stay held: a link that starts
  // taking messages again in the middle of a release would otherwise take
  // the later ones before the earlier.
  template <class Send>
  void Release(Send&& send) {
    if (mCount == 0) return;
    for (uint8_t channel = 0; channel < 16; ++channel) {
      for (uint8_t note = 0; note < 128; ++note) {
        const uint8_t slot = mSlots[channel][note];
        if (slot == kEmpty) continue;
        const bool noteOnZero = slot == kNoteOnZero;
        const uint8_t status = static_cast<uint8_t>((noteOnZero ? 0x90 : 0x80) | channel);
        if (!send(status, note, noteOnZero ? uint8_t{0} : slot)) return;
        mSlots[channel][note] = kEmpty;
        --mCount;
      }
    }
  }

private:
  static constexpr uint8_t kNoteOnZero = 0x80;
  static constexpr uint8_t kEmpty = 0xFF;
  uint8_t mSlots[16][128];
  int32_t mCount = 0;
};

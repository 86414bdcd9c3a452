#include "platform/MidiUniqueIds.h"

namespace platform {
namespace {

// The key's n-th id (n from 0).
int32_t Candidate(std::string_view key, uint32_t n) {
  // FNV-1a over the key and then the sequence number: cheap, and the same on
  // every run and machine.
  uint32_t hash = 2166136261u;
  auto mix = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : key) mix(static_cast<uint8_t>(c));
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(n >> shift));
  const int32_t id = static_cast<int32_t>(hash & 0x7FFFFFFFu);
  return id != 0 ? id : 1;
}

}  // namespace

int32_t CMidiUniqueIds::Take(std::string_view key) {
  for (uint32_t n = 0;; ++n) {
    const int32_t id = Candidate(key, n);
    if (mHeld.insert(id).second) return id;
  }
}

}  // namespace platform

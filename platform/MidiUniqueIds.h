#pragma once
// Unique ids for a MIDI system's endpoints. An id is a hash of a key that
// names the endpoint (its device's and its own names, its direction...), so
// that the same endpoint gets the same id whenever it comes back; where
// another endpoint present holds that id (two ports that read alike), the
// next one in a fixed sequence of the key is taken. Ids are positive.

#include <cstdint>
#include <set>
#include <string_view>

namespace platform {

class CMidiUniqueIds {
public:
  // The first id of the key's sequence that no endpoint holds now; held
  // until Release.
  int32_t Take(std::string_view key);
  void Release(int32_t id) { mHeld.erase(id); }

private:
  std::set<int32_t> mHeld;
};

}  // namespace platform

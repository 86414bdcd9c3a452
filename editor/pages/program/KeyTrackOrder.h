#pragma once
// The order of a keyboard track's three break keys (low <= center <= high),
// kept by the pages that show a track whoever changed a key: only the key
// that moved is pulled back to the neighbour it crossed, and only when it
// crossed one, so the corrected write's own notice finds the order intact.

#include <initializer_list>

class XESynthLayer;

namespace keytrack {

// The value the key may keep: 0 the low key, 1 the center, 2 the high key.
int OrderedKey(int which, int value, int low, int center, int high);

// When the id is one of the three keys of a track whose low key has one of
// the given ids (center and high follow it), writes the key's ordered value
// in the page's mode (notify and send) if it differs from the stored one.
void KeepOrder(const XESynthLayer* page, std::initializer_list<int> lowKeyIds, int id);

}  // namespace keytrack

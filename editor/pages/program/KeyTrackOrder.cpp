#include "editor/pages/program/KeyTrackOrder.h"

#include "editor/shell/XESynthLayer.h"

#include <algorithm>

namespace keytrack {

int OrderedKey(int which, int value, int low, int center, int high) {
  switch (which) {
    case 0:
      return std::min(value, center);
    case 1:
      return std::min(std::max(value, low), high);
    case 2:
      return std::max(value, center);
    default:
      return value;
  }
}

void KeepOrder(const XESynthLayer* page, std::initializer_list<int> lowKeyIds, int id) {
  const eMode mode = page->GetTargetMode();
  for (const int low : lowKeyIds) {
    if (id < low || id > low + 2) continue;
    const int current = page->GetParamValue(mode, id);
    const int ordered = OrderedKey(id - low, current, page->GetParamValue(mode, low), page->GetParamValue(mode, low + 1),
                                   page->GetParamValue(mode, low + 2));
    if (ordered != current) page->PutParamValue(mode, id, ordered);
    return;
  }
}

}  // namespace keytrack

#pragma once
// The flavour set of a drag from another program over a window, built once
// when the drag enters and handed to every tracking call and to the drop, so
// that a drag of many items costs its copy once, not at every move. Its data
// is a copy of the drag's, which lives as long as the set.

#include "gui/HfcDrag.h"
#include "platform/WindowHost.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHfcReceivedDrag {
public:
  CHfcReceivedDrag() = default;
  ~CHfcReceivedDrag();
  CHfcReceivedDrag(const CHfcReceivedDrag&) = delete;
  CHfcReceivedDrag& operator=(const CHfcReceivedDrag&) = delete;

  // The set of a drag that enters: built anew.
  CHfcDragFlavor* Enter(const platform::SHostDrag& drag);
  // The set of the drag over the window: the one built when it entered, or
  // built now when none is kept.
  CHfcDragFlavor* Current(const platform::SHostDrag& drag);
  // The drag has left: the set goes once the handlers running now are done,
  // since a drop follows its leave at once.
  void ReleaseSoon();
  // The set goes now.
  void Release();

private:
  std::unique_ptr<CHfcDragFlavor> mFlavor;
  std::vector<std::vector<uint8_t>> mBuffers;
  uint64_t mDeferred = 0;  // the deferred release, 0 when none waits
};

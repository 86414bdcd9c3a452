#pragma once
// An alert drawn by us on the X display: a dialog window transient for a
// window of ours, the icon of its kind, the wrapped text and a row of buttons.
// Return chooses the default button, Escape the cancel button (when there is
// one); closing the window counts as Escape, or as Return without a cancel
// button. The run loop goes on while it is shown.

#include "platform/Alert.h"

#include <cstdint>

namespace platform {

// The item the user chose, the window's closing when the run was ended from
// outside; 0 when the display cannot be opened or went away.
// transientFor: the window the dialog belongs to (0: none).
int32_t RunX11Alert(const SAlertRequest& request, const char* displayName, uint64_t transientFor);

}  // namespace platform

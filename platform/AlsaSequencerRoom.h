#pragma once
// Room in another sequencer client's input queue. The kernel empties a
// client's whole queue once it finds that an event did not fit, so a sender
// that must lose nothing looks before it sends. (Kept apart from the
// library's headers: the question is asked of the kernel directly, as the
// library asks it only for the caller's own client.)

#include <cstddef>

namespace platform {

// True when client's input queue has room for cells more event cells, with
// a margin for other senders (or the whole queue, when it is smaller than
// that); also true when it cannot be told, as for a driver's client, which
// has no such queue. fd is a descriptor of an open sequencer client.
bool SequencerHasRoom(int fd, int client, size_t cells);

}  // namespace platform

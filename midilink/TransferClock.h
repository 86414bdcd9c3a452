#pragma once
// The MIDI link's view of time, read from the platform clock (platform/Clock.h)
// so that tests can drive every deadline of the link by hand.

#include <cstdint>

// Milliseconds of the monotonic clock, never wrapping.
uint64_t LinkNowMs();
// The same clock in microseconds: the output queue sends each message once
// it reads the message's stamp, not a whole millisecond ahead of it.
int64_t LinkNowMicros();

// The time stamp the link gives its own channel messages: the millisecond count
// cut to 32 bits, times 1000, in microseconds. It wraps about every 71.6
// minutes; the output queue places such stamps next to now (CMIDIOut).
int64_t LinkTimeStampNow();

// The monotonic time in microseconds of a time stamp of that form: the stamp is
// taken as the nearest such moment to now (within about 24.8 days either way),
// so stamps made on either side of a wrap keep their order and due time.
int64_t LinkTimeStampToMicros(int64_t timeStamp);

/*
 * Builds a port's key from its own copies of the name and identity bytes, so comparing keys never
 * depends on the caller's buffers.
 */
#include "foundation/MIDIDevKey.h"

MIDIDevKey::MIDIDevKey(eDevType keyType, const char* keyName, const void* identity, unsigned int length)
    : type(keyType), name(keyName ? keyName : "") {
  if (identity && length != 0) {
    const uint8_t* bytes = static_cast<const uint8_t*>(identity);
    inst.assign(bytes, bytes + length);
  }
}

bool MIDIDevKey::operator==(const MIDIDevKey& other) const {
  return type == other.type && name == other.name && inst == other.inst;
}

#pragma once
// The identity of one MIDI port as the port search finds it: what kind of
// device it is, its display name ("device:endpoint") and the raw bytes of the
// system's endpoint reference.

#include <cstdint>
#include <string>
#include <vector>

enum eDevType : int32_t {
  kDevTypeOther = 0,       // not the instrument
  kDevTypeInstrument = 1,  // the instrument's own port
};

struct MIDIDevKey {
  // A null name gives an empty name; the identity bytes are copied when given.
  MIDIDevKey(eDevType type, const char* name, const void* identity, unsigned int length);

  // Same type, same name (case-sensitive) and the same identity bytes.
  bool operator==(const MIDIDevKey& other) const;

  eDevType type;
  std::string name;
  std::vector<uint8_t> inst;
};

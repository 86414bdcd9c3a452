#pragma once
// Where a parameter change the instrument reports lands: the message's kind
// byte is the mode code of the edit buffer or data it addresses, and names
// one of these sections. The editor's remote-instrument object and anything
// that keeps the instrument's own memory route changes the same way.

#include <cstdint>

#include "sections/CombiPlaySectionImpl.h"
#include "sections/GlobalSectionImpl.h"
#include "sections/MultiSectionImpl.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgPlaySectionImpl.h"

struct SParamChangeSections {
  Z52407CCombiPlaySectionImpl& combi;
  Z52407CProgPlaySectionImpl& progPlay;
  Z52407CProgEditSectionImpl& progEdit;
  CMultiSectionImpl& multi;
  CGlobalSectionImpl& global;

  // Puts the value into the section the kind names, as the instrument's own
  // change; a kind that names none changes nothing.
  void Take(uint8_t kind, int32_t id, int32_t value) const;
};

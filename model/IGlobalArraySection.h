#pragma once
// A section over an array of records with a current entry: drum kits, arpeggio
// patterns, external-control sets.

#include "model/ISection.h"

namespace Z52407 {

class IBank;

class IGlobalArraySection : public ISection {
public:
  // {entry index, sub-index}; the sub-index is the key for the drum kits, else 0.
  struct Selection {
    uint32_t index;
    uint32_t sub;
  };

  // Makes an entry (and key) current, clamped to the array, posts the
  // reinitialised event and answers the new selection.
  virtual Selection Select(uint32_t index, uint32_t sub) = 0;
  virtual Selection GetSelection() const = 0;
  virtual uint32_t GetCurSel() const = 0;
  // Select(index, 0), answering the entry index.
  virtual uint32_t PutCurSel(uint32_t index) = 0;
  // The entries as a bank of named items.
  virtual IBank* GetNames() = 0;
  virtual uint32_t GetCurrentDataSize() = 0;
  virtual const void* GetCurrentData() = 0;
  // The step being edited in an arpeggio pattern; 0 for the other arrays.
  virtual int32_t GetCurStep() = 0;
};

}  // namespace Z52407

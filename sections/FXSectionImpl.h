#pragma once
// The section over one effect slot's 64-byte parameter block. Its parameter
// table is that of the slot's effect type and follows the type; it keeps the
// "time over" indicators of the tempo-synchronised delays and the band labels
// of the graphic equaliser current. Sound sections embed one per slot and
// re-bind it when the slot's type changes.

#include <cstdint>

#include "model/ISection.h"
#include "model/SectionImplBaseT.h"

class CFXSectionImpl : public CSectionImplBaseT<CFXSectionImpl, Z52407::ISection> {
public:
  // set: the slot's effect set, whose first 64 bytes are the parameter block.
  // A type above 134 (unsigned) selects the table and initial block of 134.
  void Init(IHostProxy* host, uint32_t type, eMode mode, int32_t idBase, void* set);
  // Re-binds the table and initial block to another type; data, id base and
  // mode byte stay. The caller copies the type's initial block first.
  void InitFXType(uint32_t type);
  uint32_t GetFXType() const { return mType; }

  // Whether a delay tap is longer than limit samples: the tap of note value
  // `note` (an index of the 1/32 ... 1/1 list) taken `times` times at the
  // tempo parameter, or at systemTempo when that parameter is below 4000,
  // lengthened by adjust hundredths of a percent. False for a note value
  // outside the list or a tempo of 0.
  static bool timeoverhelper(int64_t limit, int32_t systemTempo, int32_t tempoParam, int32_t note,
                             int32_t times, int32_t adjust);

  // Hooks of the section template.
  void OnReinitialized(Z52407::SModeChangeInfo* info);
  void OnParamChanged(int32_t id, eChgSource source);
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;

private:
  // The raw code of the block's parameter with this table id; 0 without one.
  int32_t RawValue(int32_t lowByte) const;
  // Recomputes the time-over indicators of the bound delay type.
  void updatetimeoverhelper();

  uint32_t mType = 0;
};
